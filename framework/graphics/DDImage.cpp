// Surface images: construction, the surface's life (made from the memory pixels,
// adopted, locked, let go), reading it back into memory, and purging and rebuilding
// around display changes.
#include "graphics/DDImage.h"

#include "core/CritSectLock.h"
#include "graphics/DDInterface.h"
#include "platform/video/Surface.h"
#include "platform/video/SurfaceDesc.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Dudi
{
namespace
{

// One channel of a surface layout: its mask, the index of its lowest bit and its width.
struct Channel
{
    explicit Channel(uint32_t channelMask)
        : mask(channelMask), shift(platform::PixelFormat::MaskShift(channelMask)),
          bits(platform::PixelFormat::MaskBits(channelMask))
    {
    }

    // The top bits of an 8-bit channel that sits at bit top - 8 of a word, put in place.
    uint32_t FromArgb(uint32_t argb, int top) const
    {
        // The shift drops the channel's unused low bits, moves the rest into place, and the mask
        // cuts off the bits of the other channels. For example, 5-bit red (mask 0xF800, shift 11)
        // from 0xFFFF0000 with top 24: 0xFFFF0000 >> 19 is 0x1FFF, << 11 then & 0xF800 gives
        // 0xF800.
        return ((argb >> (top - bits)) << shift) & mask;
    }
    // Back to 8 bits; the bits the channel lacks stay 0.
    uint32_t ToByte(uint32_t pixel) const { return ((pixel >> shift) << (8 - bits)) & 0xFF; }

    uint32_t mask;
    int shift;
    int bits;
};

// Pixels between ARGB and a surface layout. The alpha goes; channels wider than 8 bits
// do not occur on a display.
class SurfaceLayout
{
public:
    explicit SurfaceLayout(const platform::PixelFormat& format)
        : mRed(format.redMask), mGreen(format.greenMask), mBlue(format.blueMask)
    {
    }

    // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the alpha byte is
    // lost in the masks.
    uint32_t ToNative(uint32_t argb) const
    {
        return mBlue.FromArgb(argb, 8) | mGreen.FromArgb(argb, 16) | mRed.FromArgb(argb, 24);
    }
    uint32_t ToArgb(uint32_t pixel) const
    {
        // Alpha is forced to 0xFF, so pixels read back from a surface are all opaque.
        return 0xFF000000u | mRed.ToByte(pixel) << 16 | mGreen.ToByte(pixel) << 8 |
               mBlue.ToByte(pixel);
    }

private:
    Channel mRed;
    Channel mGreen;
    Channel mBlue;
};

uint32_t AlphaOf(uint32_t argb)
{
    return argb >> 24;
}

// Only 2 and 4 are handled; any other width is written as 4 bytes. memcpy lets the pixel sit at
// any byte offset without alignment or aliasing rules coming in; at 2 bytes only the low 16 bits
// of value are kept.
void Store(uint8_t* row, int x, int bytes, uint32_t value)
{
    if (bytes == 2)
    {
        const uint16_t narrow = uint16_t(value);
        std::memcpy(row + size_t(x) * 2, &narrow, 2);
    }
    else
    {
        std::memcpy(row + size_t(x) * 4, &value, 4);
    }
}

uint32_t Load(const uint8_t* row, int x, int bytes)
{
    if (bytes == 2)
    {
        uint16_t narrow;
        std::memcpy(&narrow, row + size_t(x) * 2, 2);
        return narrow;
    }
    uint32_t value;
    std::memcpy(&value, row + size_t(x) * 4, 4);
    return value;
}

// The lowest value below limit that no visible pixel's colour (as colourOf gives it) takes;
// fallback when every value is taken.
template <typename ColourOf>
uint32_t LowestUnusedColour(const uint32_t* bits, size_t count, uint32_t limit, ColourOf colourOf,
                            uint32_t fallback)
{
    // One flag per value below limit: 65,536 flags for 16-bit keys, 16,777,216 for 24-bit ones.
    // colourOf must stay below limit. Every pixel with any alpha above 0 counts as used, not just
    // the opaque ones.
    std::vector<bool> used(limit);
    for (size_t i = 0; i < count; ++i)
        if (AlphaOf(bits[i]) > 0)
            used[colourOf(i)] = true;
    const auto unused = std::find(used.begin(), used.end(), false);
    return unused == used.end() ? fallback : uint32_t(unused - used.begin());
}

} // namespace

DDImage::DDImage()
    : MemoryImage(gImageHost), mDDInterface(gImageHost ? gImageHost->GetDDInterface() : nullptr)
{
    // With no image host there is no interface, and Init registers nothing.
    Init();
}

DDImage::DDImage(DDInterface* display)
    : MemoryImage(display ? display->GetImageHost() : nullptr), mDDInterface(display)
{
    Init();
}

void DDImage::Init()
{
    // The display lists its images; the destructor removes this one again.
    if (mDDInterface)
        mDDInterface->AddDDImage(this);
}

DDImage::~DDImage()
{
    // The surface is unlocked and dropped before the image leaves the display's list.
    ReleaseSurface();
    if (mDDInterface)
        mDDInterface->RemoveDDImage(this);
}

void DDImage::ReleaseSurface()
{
    // A single Unlock, whatever the count; the count goes back to 0, so the next LockSurface locks
    // afresh.
    if (mSurface && mLockCount > 0)
        mSurface->Unlock();
    mLockCount = 0;
    mSurface.reset();
}

bool DDImage::Check3D() const
{
    // Shared pointers are compared: the image is the 3-D buffer only while it holds the display's
    // draw surface itself.
    return mDDInterface && mDDInterface->mIs3D && mSurface &&
           mSurface == mDDInterface->mDrawSurface;
}

bool DDImage::Check3DImage(Image* image)
{
    // A null image, or one that is not a DDImage, gives false.
    const auto* surfaceImage = dynamic_cast<DDImage*>(image);
    return surfaceImage && surfaceImage->Check3D();
}

platform::Surface* DDImage::GetSurface()
{
    if (!mSurface)
        GenerateDDSurface();
    return mSurface.get();
}

bool DDImage::GenerateDDSurface()
{
    if (mSurface)
        return true;
    if (!mDDInterface)
        return false;
    // Committing first brings mHasAlpha and mHasTrans up to date for the checks below.
    CommitBits();
    if (mHasAlpha)
        return false;
    // The wish is recorded even if creation fails, so PurgeBits and ReInit try again.
    mWantDDSurface = true;
    // The words, restored from a palette or whatever else holds the pixels.
    const uint32_t* bits = GetBits();

    // bits was taken while mSurface was still empty, so GetBits read memory and not the new blank
    // surface.
    platform::SurfaceDesc desc;
    desc.caps =
        mVideoMemory ? platform::SurfaceCaps::VideoMemory : platform::SurfaceCaps::SystemMemory;
    desc.width = mWidth;
    desc.height = mHeight;
    // The lock is held across creation, locking and filling.
    CritSectLock hold(mDDInterface->GetCritSect());
    if (mDDInterface->CreateSurface(desc, mSurface) != platform::DisplayResult::Ok)
    {
        mSurface.reset();
        return false;
    }
    // A surface that cannot be filled holds nothing of the image: it must not stay.
    if (!LockSurface())
    {
        ReleaseSurface();
        return false;
    }
    // The surface is keyed only when the image has transparent pixels.
    WritePixels(bits, mHasTrans);
    UnlockSurface();
    return true;
}

void DDImage::WritePixels(const uint32_t* bits, bool keyed)
{
    // A lock must be outstanding; its area and layout say where and how the pixels go.
    const platform::LockedArea& area = mLockedSurfaceDesc;
    const int bytes = area.format.bitCount / 8;
    // Layouts other than 16 or 32 bits leave the surface unfilled.
    if (bytes != 2 && bytes != 4)
        return;
    const SurfaceLayout layout(area.format);
    // Only the area that both the image and the surface cover is written.
    const int width = std::min(mWidth, area.width);
    const int height = std::min(mHeight, area.height);
    const size_t count = PixelCount();
    const auto rowOf = [&](int y) { return area.bits + size_t(y) * size_t(area.pitch); };

    if (!keyed)
    {
        for (int y = 0; y < height; ++y)
        {
            const uint32_t* source = bits + size_t(y) * size_t(mWidth);
            for (int x = 0; x < width; ++x)
                Store(rowOf(y), x, bytes, layout.ToNative(source[x]));
        }
        return;
    }

    // The key: what the first pixel that is not opaque would be, unless a visible pixel
    // would look the same; then the lowest colour no visible pixel has.
    std::vector<uint32_t> native(count);
    for (size_t i = 0; i < count; ++i)
        native[i] = layout.ToNative(bits[i]);
    const auto firstClear =
        std::find_if(bits, bits + count, [](uint32_t argb) { return AlphaOf(argb) < 255; });
    // With no pixel that is less than opaque, the key stays 0 and is still checked against the
    // visible pixels.
    uint32_t key = 0;
    bool clash = false;
    if (bytes == 2)
    {
        // At 16 bits the key is a native value. For example, if the first clear pixel and an
        // opaque black one both map to 0, that is a clash; the key becomes the lowest value no
        // visible pixel maps to, such as 1.
        if (firstClear != bits + count)
            key = native[size_t(firstClear - bits)];
        for (size_t i = 0; i < count && !clash; ++i)
            clash = AlphaOf(bits[i]) == 255 && native[i] == key;
        if (clash)
            key = LowestUnusedColour(
                bits, count, 0x10000u, [&](size_t i) { return native[i]; }, key);
    }
    else
    {
        // At 32 bits the key is compared with the pixels' 24 colour bits.
        if (firstClear != bits + count)
            key = *firstClear;
        for (size_t i = 0; i < count && !clash; ++i)
            clash = AlphaOf(bits[i]) == 255 && (bits[i] & 0xFFFFFF) == key;
        if (clash)
            key = LowestUnusedColour(
                bits, count, 0x1000000u, [&](size_t i) { return bits[i] & 0xFFFFFF; }, key);
    }
    for (int y = 0; y < height; ++y)
    {
        const size_t first = size_t(y) * size_t(mWidth);
        for (int x = 0; x < width; ++x)
            Store(rowOf(y), x, bytes,
                  AlphaOf(bits[first + size_t(x)]) == 255 ? native[first + size_t(x)] : key);
    }
    mSurface->SetSourceColorKey(platform::ColorKey{key, key});
}

bool DDImage::FitsAdoptedSurface(int width, int height) const
{
    // Images without an adopted surface accept any size; an adopted one needs its exact size.
    return !mSurfaceSet || !mSurface ||
           (width == mSurface->Width() && height == mSurface->Height());
}

void DDImage::SetBits(const uint32_t* bits, int width, int height, bool commitBits)
{
    if (FitsAdoptedSurface(width, height))
        MemoryImage::SetBits(bits, width, height, commitBits);
}

void DDImage::Create(int width, int height)
{
    if (FitsAdoptedSurface(width, height))
        MemoryImage::Create(width, height);
}

uint32_t* DDImage::GetBits()
{
    // A copy already in memory is returned without touching the surface.
    if (mBits)
        return mBits.get();
    if (!mSurface)
        return MemoryImage::GetBits();
    if (mNoLock || !LockSurface())
        return nullptr;

    const size_t count = PixelCount();
    // One word past the pixels holds kGuardWord.
    mBits.reset(new uint32_t[count + 1]);
    mBits[count] = kGuardWord;
    const platform::LockedArea& area = mLockedSurfaceDesc;
    const int bytes = area.format.bitCount / 8;
    const SurfaceLayout layout(area.format);
    for (int y = 0; y < mHeight; ++y)
    {
        const uint8_t* row = area.bits + size_t(y) * size_t(area.pitch);
        uint32_t* out = mBits.get() + size_t(y) * size_t(mWidth);
        for (int x = 0; x < mWidth; ++x)
            out[x] = layout.ToArgb(Load(row, x, bytes));
    }
    UnlockSurface();
    // The read-back stays in mBits, so later calls do not lock again.
    return mBits.get();
}

void DDImage::DeleteDDSurface()
{
    if (!mSurface)
        return;
    // The surface is read back only when no other memory form of the pixels exists.
    if (!mColorTable && !mBits && !mD3DData)
        GetBits();
    ReleaseSurface();
    // From here on the image is an ordinary one that purges and display changes may act on.
    mSurfaceSet = false;
}

void DDImage::SetSurface(std::shared_ptr<platform::Surface> surface)
{
    // A null surface is ignored; the current one stays.
    if (!surface)
        return;
    ReleaseSurface();
    mSurfaceSet = true;
    mSurface = std::move(surface);
    mWidth = mSurface->Width();
    mHeight = mSurface->Height();
    // An adopted surface may always be locked, whatever the earlier setting.
    mNoLock = false;
    // Whatever was in memory belongs to another size and other pixels.
    DeleteAllNonSurfaceData();
}

void DDImage::SetVideoMemory(bool videoMemory)
{
    if (videoMemory == mVideoMemory)
        return;
    mVideoMemory = videoMemory;
    // The pixels are brought to memory first; the next GenerateDDSurface makes the surface in the
    // new kind of memory.
    GetBits();
    DeleteDDSurface();
}

bool DDImage::LockSurface()
{
    // The 3-D draw buffer is never locked.
    if (Check3D() || mNoLock)
        return false;
    if (mLockCount == 0)
    {
        // The first lock may create the surface from the memory pixels.
        platform::Surface* surface = GetSurface();
        if (!surface)
            return false;
        mLockedSurfaceDesc = platform::LockedArea{};
        if (surface->Lock(nullptr, platform::LockFlags::Wait, mLockedSurfaceDesc) !=
            platform::DisplayResult::Ok)
            return false;
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    // Without an outstanding lock there is nothing to undo.
    if (Check3D() || mLockCount == 0)
        return false;
    if (--mLockCount == 0 && mSurface)
        mSurface->Unlock();
    return true;
}

void DDImage::DeleteAllNonSurfaceData()
{
    // Without a surface the memory copies are the only pixels, so they stay.
    if (!mSurface)
        return;
    mBits.reset();
    mNativeAlphaData.reset();
    mRLAdditiveData.reset();
    mRLAlphaData.reset();
    mColorTable.reset();
    mColorIndices.reset();
}

void DDImage::CommitBits()
{
    // With a surface, the flags that GenerateDDSurface relied on are kept.
    if (!mSurface)
        MemoryImage::CommitBits();
}

void DDImage::BitsChanged()
{
    MemoryImage::BitsChanged();
    if (!mSurface)
        return;
    if (!mSurfaceSet)
    {
        // A surface the image made itself is dropped and made again from the new pixels when
        // needed.
        ReleaseSurface();
        return;
    }
    // An adopted surface is where the image lives: the new pixels go into it.
    if (mBits && LockSurface())
    {
        WritePixels(mBits.get(), false);
        UnlockSurface();
        DeleteAllNonSurfaceData();
    }
}

void DDImage::PurgeBits()
{
    if (mSurfaceSet)
        return;
    mPurgeBits = true;
    CommitBits();
    // Under hardware 3-D the surface is read back and dropped, and only memory forms remain.
    if (mApp && mApp->IsHardware3D())
    {
        if (mSurface)
        {
            GetBits();
            DeleteDDSurface();
        }
        MemoryImage::PurgeBits();
        return;
    }
    // When the surface exists or can be made, it holds the pixels and the memory copies go.
    if (mWantDDSurface && GenerateDDSurface())
    {
        mBits.reset();
        mColorIndices.reset();
        mColorTable.reset();
        return;
    }
    MemoryImage::PurgeBits();
}

void DDImage::ReInit()
{
    MemoryImage::ReInit();
    // The surface lost with the old display is made again from memory.
    if (mWantDDSurface)
        GenerateDDSurface();
}

void DDImage::DeleteNativeData()
{
    // An adopted surface keeps the pixels, so nothing is deleted.
    if (mSurfaceSet)
        return;
    MemoryImage::DeleteNativeData();
    DeleteDDSurface();
}

void DDImage::DeleteExtraBuffers()
{
    if (mSurfaceSet)
        return;
    MemoryImage::DeleteExtraBuffers();
    DeleteDDSurface();
}

bool DDImage::Palletize()
{
    // Palletizing needs memory pixels; afterwards the surface is let go.
    if (!HasMemoryPixels() || !MemoryImage::Palletize())
        return false;
    DeleteDDSurface();
    return true;
}

} // namespace Dudi
