// Developer aids: the function keys behind mDebugKeysEnabled (overlay switches, single
// steps and slow motion, the 3-D switch), numbered screenshots, the HTML report of every
// image in memory and the box with the video figures.
#include "DudiAppBase.h"

#include "core/AppDataFolder.h"
#include "core/FileHelpers.h"
#include "core/ModVal.h"
#include "core/NumberText.h"
#include "core/Profiler.h"
#include "core/StringFormat.h"
#include "core/StringHelpers.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/MemoryImage.h"
#include "graphics/TextureData.h"
#include "platform/files/FileFind.h"
#include "platform/files/FileOpen.h"
#include "platform/system/Clock.h"
#include "platform/video/DisplayDevice.h"
#include "platform/video/Surface.h"
#include "platform/window/WinCodes.h"
#include "resources/ImageLib.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

namespace Dudi
{

namespace Key = platform::VirtualKey;

namespace
{
// The function keys are taken as consecutive codes after F1, so F2 is F1 + 1 and F11 is F1 + 10.
constexpr int kF2 = Key::F1 + 1;
constexpr int kF3 = Key::F1 + 2;
constexpr int kF8 = Key::F1 + 7;
constexpr int kF10 = Key::F1 + 9;
constexpr int kF11 = Key::F1 + 10;
// The speed that Control+F10 switches to and away from.
constexpr double kSlowMotion = 0.25;
// The thumbnail is square, and its edge in pixels matches the WIDTH and HEIGHT that the report's
// IMG tags give it.
constexpr int kThumbnailSize = 64;
// The report's folder is made again until the system says it exists: a folder just
// deleted can refuse to be made for a moment.
constexpr int kDumpRetryMs = 100;
// With kDumpRetryMs this waits at most 50 × 100 ms, about five seconds, for the folder to appear.
constexpr int kDumpRetries = 50;

// Groups the digits in threes from the right. For 1234567 the first insert goes at 4, giving
// "1234,567", and the next at 1, giving "1,234,567". The test i > 0 keeps a comma off the front:
// for 123456 only i = 3 is used.
std::string Commas(uint64_t value)
{
    std::string digits = std::to_string(value);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), ",");
    return digits;
}

// An image's memory in each of its forms in memory, as the report lists them.
struct ImageUse
{
    MemoryImage* image = nullptr;
    uint64_t bits = 0;
    uint64_t palette = 0;
    uint64_t surface = 0;
    uint64_t texture = 0;
    unsigned textureFormat = 0;
    uint64_t nativeAlpha = 0;
    uint64_t rlAlpha = 0;
    uint64_t rlAdditive = 0;
    // The sum of the byte counts only; textureFormat is a format code, not a size, and is left
    // out.
    uint64_t Total() const
    {
        return bits + palette + surface + texture + nativeAlpha + rlAlpha + rlAdditive;
    }
};

// The sizes are estimates worked out from the pixel count, not asked of the image's forms. For a
// 100 × 50 image with mBits and a colour table, pixels is 5000, so bits is 20000 and palette is
// 6024.
ImageUse MeasureImage(MemoryImage* image)
{
    ImageUse use;
    use.image = image;
    const uint64_t pixels = image->PixelCount();
    if (image->mBits)
        use.bits = 4 * pixels;
    if (image->mColorTable)
        use.palette = pixels + 1024;
    // The dynamic_cast gives null for any image that is not a DDImage, so only those that hold a
    // surface count one.
    if (const auto* surfaceImage = dynamic_cast<const DDImage*>(image);
        surfaceImage && surfaceImage->mSurface)
        use.surface = 4 * pixels;
    if (const TextureData* texture = image->mD3DData)
    {
        // A negative byte count is clamped to 0 so that it cannot wrap into a huge unsigned size.
        use.texture = uint64_t(std::max<int64_t>(texture->mTextureBytes, 0));
        use.textureFormat = texture->mPixelFormat;
    }
    // Native alpha counts 1024 bytes when the image has a colour table, and otherwise 4 bytes per
    // pixel.
    if (image->mNativeAlphaData)
        use.nativeAlpha = image->mColorTable ? 1024 : 4 * pixels;
    if (image->mRLAlphaData)
        use.rlAlpha = pixels;
    if (image->mRLAdditiveData)
        use.rlAdditive = pixels;
    return use;
}

// A zero size still writes a cell, holding &nbsp;, so every row keeps the same columns.
std::string SizeCell(const char* name, uint64_t size)
{
    return size ? std::string("<TD>") + name + "<BR>" + Commas(size) + "</TD>"
                : std::string("<TD>&nbsp;</TD>");
}

// The texture formats as the reports name them.
struct TextureFormatName
{
    unsigned format;
    const char* name;
};
// Shared by both reports; this order is the order of the per-format lines in the video report.
constexpr TextureFormatName kTextureFormats[] = {{PIXELFORMAT_A8R8G8B8, "A8R8G8B8"},
                                                 {PIXELFORMAT_A4R4G4B4, "A4R4G4B4"},
                                                 {PIXELFORMAT_R5G6B5, "R5G6B5"},
                                                 {PIXELFORMAT_PALETTE8, "Palette8"}};

// A format missing from the table leaves the name empty, while the size is still shown.
std::string TextureCell(uint64_t size, unsigned format)
{
    if (!size)
        return "<TD>&nbsp;</TD>";
    const char* name = "";
    for (const TextureFormatName& entry : kTextureFormats)
        if (entry.format == format)
            name = entry.name;
    return std::string("<TD>Texture<BR>") + name + "<BR>" + Commas(size) + "</TD>";
}

std::string FlagCell(const char* name, bool on)
{
    return std::string("<TD>") + (on ? name : "&nbsp;") + "</TD>";
}

// Nearest pixel, the aspect not kept: thumbnail pixel (x, y) takes the source pixel under
// its centre.
void MakeThumbnail(const uint32_t* bits, int width, int height, ImageLib::Image& thumbnail)
{
    // Width and height must be positive; the caller checks this. For a width of 200, x = 0 takes
    // column int(0.5 × 200 / 64) = 1 and x = 63 takes int(63.5 × 200 / 64) = 198, so the index
    // stays below the width. Rows work the same way.
    thumbnail.Create(kThumbnailSize, kThumbnailSize);
    for (int y = 0; y < kThumbnailSize; ++y)
    {
        const int row = int((y + 0.5) * height / kThumbnailSize);
        for (int x = 0; x < kThumbnailSize; ++x)
        {
            const int column = int((x + 0.5) * width / kThumbnailSize);
            thumbnail.mBits[y * kThumbnailSize + x] = bits[row * width + column];
        }
    }
}

// Writes the pixels through the image writers, which take a record of their own.
void WritePixels(const std::string& path, const uint32_t* bits, int width, int height, bool png)
{
    // The record only borrows the caller's pixels; the const_cast is needed for the field's type.
    // The pointer is cleared again before the record goes out of scope.
    ImageLib::Image record;
    record.mWidth = width;
    record.mHeight = height;
    record.mBits = const_cast<uint32_t*>(bits);
    // Full pictures and screenshots are written as PNG, thumbnails as JPEG.
    if (png)
        ImageLib::WritePNGImage(path, record);
    else
        ImageLib::WriteJPEGImage(path, record);
    record.mBits = nullptr;
}
} // namespace

// Returns true for F8, F10 and F11, and false for F2, F3, R and any other key. The modifiers come
// from the widget manager's key-down table, with Alt read as Key::Menu.
bool DudiAppBase::HandleDebugKey(int key)
{
    const bool shift = mWidgetManager->mKeyDown[Key::Shift];
    const bool control = mWidgetManager->mKeyDown[Key::Control];
    const bool alt = mWidgetManager->mKeyDown[Key::Menu];
    switch (key)
    {
    case kF2:
        // F2 starts or stops the profiler. When stopping, the results box comes first and the
        // frame clock is reset after it; when starting, the clock is reset before the profiler
        // starts.
        if (Profiler::IsRunning())
        {
            Profiler::Stop();
            ShowMessageBox(Profiler::GetResults(), "Perf Results", platform::BoxType::Ok);
            ResetFrameClock();
        }
        else
        {
            ResetFrameClock();
            Profiler::Start();
        }
        return false;
    case kF3:
        // Shift+F3 forces the overlay on and flips its mode between 0 and 1. Plain F3 toggles
        // whether it shows. Either way every widget is marked for redrawing.
        if (shift)
        {
            mShowOverlay = true;
            mOverlayMode = (mOverlayMode + 1) % 2;
        }
        else
        {
            mShowOverlay = !mShowOverlay;
        }
        mWidgetManager->MarkAllDirty();
        if (mShowOverlay)
            ResetOverlayMeasure();
        return false;
    case kF8:
        // Plain F8 shows the video report. Shift+F8 flips the 3-D setting only when a display
        // exists, and then reports whatever IsHardware3D answers after the switch.
        if (!shift)
        {
            ShowVideoReport();
            return true;
        }
        if (mDisplay)
        {
            SetHardware3D(!IsHardware3D(), true);
            ShowMessageBox(StrFormat("3D-Mode: %s", IsHardware3D() ? "ON" : "OFF"), "Mode Switch",
                           platform::BoxType::Ok);
        }
        return true;
    case kF10:
        // Control is tested first. From any speed other than 0.25 it goes to 0.25, and from 0.25
        // back to 1.0. Shift+F10 clears the pause state and resets the frame clock; plain F10 sets
        // it to 1.
        if (control)
        {
            mSpeed = mSpeed == kSlowMotion ? 1.0 : kSlowMotion;
        }
        else if (shift)
        {
            mPauseState = 0;
            ResetFrameClock();
        }
        else
        {
            mPauseState = 1;
        }
        return true;
    case kF11:
        if (shift)
            WriteImageReport();
        else
            SaveScreenshot();
        return true;
    // Plain R only needs Alt to be held; every key-down flag is cleared only when the reparse
    // reports failure.
    case 'R':
        // A failed reparse showed a box that swallowed the key releases.
        if (alt && !ModVal::ReparseChangedFiles())
            std::fill(std::begin(mWidgetManager->mKeyDown), std::end(mWidgetManager->mKeyDown),
                      false);
        return false;
    default:
        return false;
    }
}

// Only file names that sscanf reads as "image" followed by a number count, and folders are
// skipped. With image3.png and image12.png present the result is 13, and with none it is 1. Gaps
// in the numbering are not filled.
int DudiAppBase::NextScreenshotNumber(const std::string& folder)
{
    int largest = 0;
    for (const platform::FoundFile& file : platform::FindFiles(folder + "*.png"))
    {
        int number = 0;
        if (!file.folder && std::sscanf(file.name.c_str(), "image%d.png", &number) == 1)
            largest = std::max(largest, number);
    }
    return largest + 1;
}

void DudiAppBase::SaveScreenshot()
{
    // Needs a display, its draw surface and the application-data folder; if any is missing,
    // nothing is written.
    if (!mDisplay || !mDisplay->mDrawSurface || !HasAppDataFolder())
        return;
    const std::string folder = GetAppDataFolder() + "_screenshots/";
    MkDir(folder);
    const std::string path = folder + StrFormat("image%d.png", NextScreenshotNumber(folder));

    platform::Surface& surface = *mDisplay->mDrawSurface;
    const int width = surface.Width();
    const int height = surface.Height();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // A zero width or height leaves the vector empty, and any nonzero result from ReadArgb counts
    // as failure; in both cases no file is written.
    if (pixels.empty() ||
        surface.ReadArgb(platform::Rect{0, 0, width, height}, pixels.data(), width) != 0)
        return;
    // The screen is opaque whatever its top byte holds.
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000;
    WritePixels(path, pixels.data(), width, height, true);
    ResetFrameClock();
}

void DudiAppBase::WriteImageReport()
{
    if (!HasAppDataFolder())
        return;
    const std::string folder = GetAppDataFolder() + "_dump/";
    // The old report folder is deleted whole, so no pictures from an earlier report remain. If the
    // retries run out without a folder, the page cannot be opened and the function returns.
    Deltree(folder);
    for (int attempt = 0; attempt < kDumpRetries && !FileExists(folder); ++attempt)
    {
        MkDir(folder);
        if (!FileExists(folder))
            platform::GetClock().SleepMs(kDumpRetryMs);
    }
    FILE* html = platform::OpenFile(folder + "imagelist.html", "w");
    if (!html)
        return;

    std::vector<ImageUse> uses;
    for (MemoryImage* image : mImageSet)
        uses.push_back(MeasureImage(image));
    // Largest total first; stable_sort keeps the set's order among images with equal totals.
    std::stable_sort(uses.begin(), uses.end(),
                     [](const ImageUse& a, const ImageUse& b) { return a.Total() > b.Total(); });
    // Only the size fields are summed; image stays null and textureFormat stays 0.
    ImageUse sums;
    for (const ImageUse& use : uses)
    {
        sums.bits += use.bits;
        sums.palette += use.palette;
        sums.surface += use.surface;
        sums.texture += use.texture;
        sums.nativeAlpha += use.nativeAlpha;
        sums.rlAlpha += use.rlAlpha;
        sums.rlAdditive += use.rlAdditive;
    }

    const std::time_t now = std::time(nullptr);
    char date[64] = "";
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", std::localtime(&now));
    std::string text = std::string("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>") + date +
                       "</B></FONT><BR>";
    text += "Total Image Allocation: " + Commas(sums.Total()) + " bytes<BR>";
    text += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";

    // The sorted position numbers each row's files, img0000.png and thumb0000.jpg, which the row
    // links to. The pixel files are written only when the copy yields bits and a positive size.
    int number = 0;
    for (const ImageUse& use : uses)
    {
        MemoryImage* image = use.image;
        const std::string picture = StrFormat("img%04d.png", number);
        const std::string thumbnail = StrFormat("thumb%04d.jpg", number);
        text += "<TR>\n";
        text +=
            "<TD><A HREF=" + picture + "><IMG SRC=" + thumbnail + " WIDTH=64 HEIGHT=64></A></TD>\n";
        text += "<TD ALIGN=RIGHT>" + StrFormat("%d x %d<BR>", image->mWidth, image->mHeight) +
                Commas(use.Total()) + " bytes</TD>\n";
        text += SizeCell("mBits", use.bits) + "\n";
        text += SizeCell("Palletized", use.palette) + "\n";
        text += SizeCell("DDSurface", use.surface) + "\n";
        text += TextureCell(use.texture, use.textureFormat) + "\n";
        text += FlagCell("Volatile", image->mIsVolatile) + "\n";
        text += FlagCell("Forced", image->mForcedMode) + "\n";
        text += FlagCell("HasAlpha", image->mHasAlpha) + "\n";
        text += FlagCell("HasTrans", image->mHasTrans) + "\n";
        text += SizeCell("NativeAlpha", use.nativeAlpha) + "\n";
        text += SizeCell("RLAlpha", use.rlAlpha) + "\n";
        text += SizeCell("RLAdditive", use.rlAdditive) + "\n";
        text += "<TD>" + (image->mFilePath.empty() ? std::string("&nbsp;") : image->mFilePath) +
                "</TD>\n";
        text += "</TR>\n";

        // A copy, so that the report leaves the image's own forms as they were.
        MemoryImage copy(*image);
        if (const uint32_t* bits = copy.GetBits(); bits && copy.mWidth > 0 && copy.mHeight > 0)
        {
            WritePixels(folder + picture, bits, copy.mWidth, copy.mHeight, true);
            ImageLib::Image small;
            MakeThumbnail(bits, copy.mWidth, copy.mHeight, small);
            WritePixels(folder + thumbnail, small.mBits, kThumbnailSize, kThumbnailSize, false);
        }
        ++number;
    }

    // The totals row puts the texture sum in a plain size cell without a format, and leaves empty
    // cells under the four flag columns and the path.
    text += "<TD>Totals</TD>";
    text += "<TD>" + Commas(sums.Total()) + "</TD>";
    text += SizeCell("mBits", sums.bits) + SizeCell("Palletized", sums.palette) +
            SizeCell("DDSurface", sums.surface) + SizeCell("Texture", sums.texture);
    text += "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>";
    text += SizeCell("NativeAlpha", sums.nativeAlpha) + SizeCell("RLAlpha", sums.rlAlpha) +
            SizeCell("RLAdditive", sums.rlAdditive) + "<TD>&nbsp;</TD>";
    text += "</TABLE></CENTER></BODY></HTML>";
    // The whole page is built in memory and written with a single fwrite.
    std::fwrite(text.data(), 1, text.size(), html);
    std::fclose(html);
}

void DudiAppBase::ShowVideoReport()
{
    // Without a device both stay 0, and the memory line then reads 0/0.
    uint64_t total = 0;
    uint64_t free = 0;
    if (mDisplay && mDisplay->mDD)
        mDisplay->mDD->GetAvailableVideoMemory(total, free);
    // Recommended is tested before Supported, so a system that is both reads Recommended.
    const char* verdict = Hardware3DRecommended() ? "Recommended"
                          : Hardware3DSupported() ? "Supported"
                                                  : "Unsupported";
    std::string text = StrFormat("3D-Mode is %s (3D is %s on this system)\r\n\r\n",
                                 IsHardware3D() ? "On" : "Off", verdict);
    text += StrFormat("Num Images: %d\r\n", int(mImageSet.size()));
    text += StrFormat("Num Sounds: %d\r\n", mSoundManager ? mSoundManager->GetNumSounds() : 0);
    // Used memory is total minus free, in whole KB. For a total of 268435456 bytes with 201326592
    // free, this gives "65,536/262,144 KB".
    text +=
        "Video Memory: " + Commas((total - free) / 1024) + "/" + Commas(total / 1024) + " KB\r\n";
    // The textures of the registered images, in all and per format.
    uint64_t textureBytes = 0;
    // One count and one byte sum per table entry. A texture whose format is not in the table still
    // adds to textureBytes but to no format line.
    int formatCounts[std::size(kTextureFormats)] = {};
    uint64_t formatBytes[std::size(kTextureFormats)] = {};
    for (MemoryImage* image : mImageSet)
    {
        if (!image->mD3DData)
            continue;
        const ImageUse use = MeasureImage(image);
        textureBytes += use.texture;
        for (size_t i = 0; i < std::size(kTextureFormats); ++i)
            if (kTextureFormats[i].format == use.textureFormat)
            {
                ++formatCounts[i];
                formatBytes[i] += use.texture;
            }
    }
    text += "Texture Memory: " + Commas(textureBytes / 1024) + " KB\r\n";
    for (size_t i = 0; i < std::size(kTextureFormats); ++i)
        text += StrFormat("%s: %d - ", kTextureFormats[i].name, formatCounts[i]) +
                Commas(formatBytes[i] / 1024) + " KB\r\n";
    ShowMessageBox(text, "Video Stats", platform::BoxType::Ok);
}

} // namespace Dudi
