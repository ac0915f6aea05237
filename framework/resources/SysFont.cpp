// System fonts: the face fontconfig finds for the name, measured and drawn with
// FreeType; text reaches the destination as an image of colour and coverage alpha.
#include "resources/SysFont.h"

#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/ImageHost.h"
#include "graphics/MemoryImage.h"
#include "resources/FreeTypeFace.h"
#include "resources/SystemFontMatch.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Dudi
{

namespace
{

// Desktops under X report 96 dots per inch, the resolution the game's layouts assume.
constexpr int kDotsPerInch = 96;

// One coverage over another, as drawing the same text twice antialiased gives.
void CoverOver(std::vector<uint8_t>& under, const std::vector<uint8_t>& over)
{
    // Adds the second coverage into the room the first leaves, rounded: 128 over 128 gives 128 +
    // (128·127 + 127)/255 = 192. over must be at least as long as under, since it is read at every
    // index of under.
    for (size_t i = 0; i < under.size(); ++i)
        under[i] = uint8_t(under[i] + (over[i] * (255u - under[i]) + 127) / 255);
}

} // namespace

int PointsToPixels(int pointSize, int dotsPerInch)
{
    // The product is taken in 64 bits so a large point size cannot overflow int, and 36 is half of
    // 72, so halves round away from zero: 8 points at 96 dots per inch is 768/72 = 10.67, giving
    // 11, and -8 gives -11.
    const int64_t product = int64_t(pointSize) * dotsPerInch;
    const int64_t rounded = (std::llabs(product) + 36) / 72;
    return int(product < 0 ? -rounded : rounded);
}

SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italic, bool underline)
    : mApp(gImageHost), mUnderline(underline)
{
    mPixelSize = PointsToPixels(pointSize, kDotsPerInch);
    SystemFontMatch match;
    // When no face is found mFile stays empty, so Open leaves ascent and height at zero and
    // DrawString draws nothing.
    if (FindSystemFont(faceName, bold, italic, match))
    {
        mFamily = match.mFamily;
        mFile = match.mFile;
        mIndex = match.mIndex;
        // Set only when a style was asked for that the found face lacks; both flags go to the
        // face's Open along with the file.
        mEmbolden = bold && !match.mBold;
        mSlant = italic && !match.mItalic;
    }
    Open();
}

SysFont::SysFont(const std::string& faceName, ImageHost* app, int pointSize, int /*charSet*/)
    : SysFont(faceName, pointSize)
{
    // Set after the delegated constructor, which took gImageHost; the character set is ignored.
    mApp = app;
}

SysFont::SysFont(const SysFont& other)
    : Font(other), mApp(other.mApp), mFamily(other.mFamily), mFile(other.mFile),
      mIndex(other.mIndex), mPixelSize(other.mPixelSize), mEmbolden(other.mEmbolden),
      mSlant(other.mSlant), mUnderline(other.mUnderline)
{
    // Each copy opens its own face from the copied file, index and size instead of sharing mFace.
    Open();
}

SysFont::~SysFont() = default;

void SysFont::Open()
{
    mFace = std::make_unique<FreeTypeFace>();
    // Zeroed first so that a failed or skipped open leaves a font of height zero.
    mAscent = mHeight = 0;
    if (mFile.empty() || !mFace->Open(mFile, mIndex, mPixelSize, mEmbolden, mSlant))
        return;
    mAscent = mFace->GetAscent();
    // The sum is the height of the bitmap RenderText fills, and the ascent is the row of the
    // baseline in it.
    mHeight = mFace->GetAscent() + mFace->GetDescent();
}

Font* SysFont::Duplicate() const
{
    // The caller owns the new font; the copy constructor leaves mDrawShadow and mSimulateBold
    // false.
    return new SysFont(*this);
}

int SysFont::StringWidth(const std::wstring& text)
{
    return mFace->TextWidth(text);
}

void SysFont::RenderText(const std::wstring& text, const Color& color, int width, uint32_t* pixels)
{
    const int height = mHeight;
    const size_t count = size_t(width) * size_t(height);
    auto coverage = [&](int x, int y)
    {
        // Each pass renders into a fresh zeroed buffer of width x height bytes, with the baseline
        // at row mAscent + y.
        std::vector<uint8_t> cover(count, 0);
        mFace->RenderText(text, x, mAscent + y, cover.data(), width, height);
        if (mSimulateBold)
        {
            std::vector<uint8_t> again(count, 0);
            mFace->RenderText(text, x + 1, mAscent + y, again.data(), width, height);
            CoverOver(cover, again);
        }
        if (mUnderline)
        {
            // The underline position is added to the baseline row; its rows are clipped to the
            // bitmap and filled from x to the right edge.
            const int top = mAscent + y + mFace->GetUnderlinePosition();
            for (int row = std::max(0, top);
                 row < std::min(height, top + mFace->GetUnderlineThickness()); ++row)
                std::fill_n(cover.begin() + ptrdiff_t(row) * width + std::min(x, width),
                            std::max(0, width - x), uint8_t(255));
        }
        return cover;
    };
    const std::vector<uint8_t> glyphs = coverage(0, 0);
    // The shadow is the same coverage, bold and underline included, shifted one pixel right and
    // down.
    const std::vector<uint8_t> shadow = mDrawShadow ? coverage(1, 1) : std::vector<uint8_t>();

    const uint32_t red = uint32_t(std::clamp(color.mRed, 0, 255));
    const uint32_t green = uint32_t(std::clamp(color.mGreen, 0, 255));
    const uint32_t blue = uint32_t(std::clamp(color.mBlue, 0, 255));
    for (size_t i = 0; i < count; ++i)
    {
        // The text over its black shadow: the shadow adds coverage, not colour.
        const uint32_t textCover = glyphs[i];
        const uint32_t shadowCover = mDrawShadow ? shadow[i] : 0;
        const uint32_t alpha = textCover + (shadowCover * (255 - textCover) + 127) / 255;
        if (alpha == 0)
        {
            pixels[i] = 0;
            continue;
        }
        // Colour is not premultiplied: each channel is scaled by the text's share of alpha, so the
        // shadow adds black. Text coverage 128 over shadow 255 gives alpha 255 and red 255 becomes
        // (255·128 + 127)/255 = 128.
        auto channel = [&](uint32_t value) { return (value * textCover + alpha / 2) / alpha; };
        pixels[i] = alpha << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
    }
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                         const Rect& /*clipRect*/)
{
    Image* dest = g->mDestImage;
    if (!dest || dest == &gEmptyImage)
        return;
    // The bitmap is as wide as the text measures and mHeight tall; the clip rectangle is not used.
    const int width = StringWidth(text);
    if (width <= 0 || mHeight <= 0 || !MemoryImage::IsValidSize(width, mHeight))
        return;

    const bool surface = dynamic_cast<DDImage*>(dest) != nullptr;
    MemoryImage image(mApp);
    // A new image is made and rendered on every call; its bits are marked changed and committed
    // before it is drawn.
    image.Create(width, mHeight);
    RenderText(text, color, width, image.GetBits());
    image.BitsChanged();
    image.CommitBits();
    if (!surface)
    {
        // y is the baseline, so the image's top is mAscent above it.
        g->DrawImage(&image, x, y - mAscent);
        return;
    }
    // Text on a surface is drawn as the system draws it there: untinted, in the normal
    // mode, its box one pixel lower.
    g->PushState();
    g->SetColorizeImages(false);
    g->SetDrawMode(DRAWMODE_NORMAL);
    g->DrawImage(&image, x, y - mAscent + 1);
    g->PopState();
}

} // namespace Dudi
