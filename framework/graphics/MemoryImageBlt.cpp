// Memory images: straight and mirrored blits from another memory image in the normal and
// additive modes, untinted or tinted by a colour. The destination area and the source rectangle
// arrive inside their images.
#include "graphics/MemoryImage.h"

#include "graphics/DrawMode.h"
#include "graphics/PixelBlend.h"
#include "graphics/SourcePixels.h"

#include <algorithm>

namespace Dudi
{
namespace
{

// Where one blit reads and writes: rows of the destination area and of the source rect.
struct BlitArea
{
    // The destination image's ARGB words; rows are destWidth words apart.
    uint32_t* destWords;
    size_t destWidth;
    // Top-left corner of the destination area, in destination pixels; the area has the source
    // rectangle's width and height.
    int x;
    int y;
    // The source image's width, used as its row stride; the source rectangle's own width only sets
    // how many pixels a row copies.
    size_t srcWidth;
    Rect src;
    // The source row is laid down from right to left.
    bool mirrored;

    // Index of the area's first pixel in the given row. For example, y 2, row 1, destWidth 100 and
    // x 5 give 305.
    uint32_t* DestRow(int row) const { return destWords + size_t(y + row) * destWidth + size_t(x); }
    // Index into the source's pixels, not a pointer, so one value serves every kind of source
    // accessor. For example, src.mY 3, row 0, srcWidth 64 and src.mX 10 give 202.
    size_t SourceRow(int row) const { return size_t(src.mY + row) * srcWidth + size_t(src.mX); }
};

// Calls blend(destination word, source word) -> new word for every pixel of the area.
template <typename Source, typename BlendPixel>
void BlitEach(const BlitArea& area, const Source& source, BlendPixel blend)
{
    for (int row = 0; row < area.src.mHeight; ++row)
    {
        uint32_t* dest = area.DestRow(row);
        const size_t first = area.SourceRow(row);
        if (area.mirrored)
        {
            // Source column col lands at last - col, so with width 4 the source's column 0 goes to
            // dest[3].
            uint32_t* last = dest + area.src.mWidth - 1;
            for (int col = 0; col < area.src.mWidth; ++col)
                *(last - col) = blend(*(last - col), source(first + size_t(col)));
            continue;
        }
        for (int col = 0; col < area.src.mWidth; ++col)
            dest[col] = blend(dest[col], source(first + size_t(col)));
    }
}

// Onto an opaque destination the source's alpha runs are copied, skipped or blended whole.
template <typename Source>
void BlitRuns(const BlitArea& area, const Source& source, const uint8_t* runs)
{
    for (int row = 0; row < area.src.mHeight; ++row)
    {
        uint32_t* dest = area.DestRow(row);
        const size_t first = area.SourceRow(row);
        const int last = area.src.mWidth - 1;
        const auto to = [&](int col) -> uint32_t&
        { return dest[area.mirrored ? last - col : col]; };
        int col = 0;
        while (col < area.src.mWidth)
        {
            const size_t at = first + size_t(col);
            // Entries count to the end of the source image's row and stop at 255, so the run is
            // cut to what is left of the rectangle. For example, width 10, col 7 and entry 200
            // give 3. Each entry is at least 1, so the loop always advances.
            const int run = std::min<int>(runs[at], area.src.mWidth - col);
            // Every pixel of a run shares one alpha class (0, 255 or other), so the first pixel's
            // alpha decides for the whole run.
            const uint32_t alpha = Blend::AlphaOf(source(at));
            if (alpha == 255 && !area.mirrored)
            {
                // An opaque run in straight order is copied in one call.
                source.Copy(dest + col, at, run);
            }
            else if (alpha == 255)
            {
                for (int k = 0; k < run; ++k)
                    to(col + k) = source(at + size_t(k));
            }
            else if (alpha != 0)
            {
                // Partly transparent runs are blended pixel by pixel. Runs of alpha 0 fall through
                // all branches and leave the destination untouched.
                for (int k = 0; k < run; ++k)
                    to(col + k) = Blend::OpaqueBlend(to(col + k), source(at + size_t(k)));
            }
            col += run;
        }
    }
}

template <typename Source>
void NormalBlit(const BlitArea& area, const Source& source, const Color& color,
                const uint8_t* opaqueDestRuns)
{
    // Any tint takes this path, even when opaqueDestRuns was given.
    if (!color.IsWhite())
    {
        const uint32_t tintAlpha = uint32_t(color.mAlpha);
        const uint32_t red = uint32_t(color.mRed);
        const uint32_t green = uint32_t(color.mGreen);
        const uint32_t blue = uint32_t(color.mBlue);
        // The source alpha scaled by the tint's alpha. For example, source alpha 200 and tint
        // alpha 128 give 25600 / 255 = 100.
        auto scaledAlpha = [tintAlpha](uint32_t s) { return Blend::AlphaOf(s) * tintAlpha / 255; };
        // A grey tint needs only one channel factor, so red stands for all three.
        if (red == green && green == blue)
        {
            BlitEach(area, source,
                     [&](uint32_t d, uint32_t s)
                     {
                         const uint32_t a = scaledAlpha(s);
                         // A pixel whose scaled alpha is 0 leaves the destination word as it was.
                         return a == 0 ? d : Blend::GreyTintBlend(d, s, red, a);
                     });
        }
        else
        {
            BlitEach(area, source,
                     [&](uint32_t d, uint32_t s)
                     {
                         const uint32_t a = scaledAlpha(s);
                         return a == 0 ? d : Blend::ColorTintBlend(d, s, red, green, blue, a);
                     });
        }
        return;
    }
    // Runs are passed only for an untinted blit onto an opaque destination; otherwise the general
    // blend below is used.
    if (opaqueDestRuns)
    {
        BlitRuns(area, source, opaqueDestRuns);
        return;
    }
    BlitEach(area, source,
             [](uint32_t d, uint32_t s)
             { return Blend::AlphaOf(s) == 0 ? d : Blend::BlitBlend(d, s); });
}

template <typename Source>
void AdditiveBlit(const BlitArea& area, const Source& source, const Color& color, bool partialAlpha)
{
    using Blend::AlphaOf;
    using Blend::BlueOf;
    using Blend::GreenOf;
    using Blend::RedOf;
    // The destination's alpha is kept.
    constexpr auto add = Blend::AddColor;
    if (color.IsWhite())
    {
        // partialAlpha is the source's mHasAlpha flag, so images without partial alpha skip the
        // per-pixel alpha scaling below.
        if (partialAlpha)
        {
            BlitEach(area, source,
                     [&](uint32_t d, uint32_t s)
                     {
                         const uint32_t a = AlphaOf(s);
                         // The channel is scaled by alpha / 256, so even an opaque pixel loses a
                         // little. For example, red 200 at alpha 255 adds 51000 / 256 = 199.
                         return add(d, RedOf(s) * a / 256, GreenOf(s) * a / 256,
                                    BlueOf(s) * a / 256);
                     });
        }
        else
        {
            // Without partial alpha the colour is added whatever the pixel's alpha.
            BlitEach(area, source,
                     [&](uint32_t d, uint32_t s)
                     { return add(d, RedOf(s), GreenOf(s), BlueOf(s)); });
        }
        return;
    }
    // Each tint channel is combined with the tint alpha into one factor that later divides by 256.
    const uint32_t red = Blend::AdditiveFactor(color.mAlpha, color.mRed);
    const uint32_t green = Blend::AdditiveFactor(color.mAlpha, color.mGreen);
    const uint32_t blue = Blend::AdditiveFactor(color.mAlpha, color.mBlue);
    if (partialAlpha)
    {
        BlitEach(area, source,
                 [&](uint32_t d, uint32_t s)
                 {
                     const uint32_t a = AlphaOf(s);
                     // Blue is truncated after each factor, while red and green are divided once
                     // by 65536.
                     return add(d, RedOf(s) * red * a / 65536, GreenOf(s) * green * a / 65536,
                                a * (blue * BlueOf(s) / 256) / 256);
                 });
    }
    else
    {
        BlitEach(area, source,
                 [&](uint32_t d, uint32_t s) {
                     return add(d, RedOf(s) * red / 256, GreenOf(s) * green / 256,
                                BlueOf(s) * blue / 256);
                 });
    }
}

} // namespace

void MemoryImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                      int drawMode)
{
    // The source is marked as drawn before any check, so this happens even when nothing below is
    // drawn.
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    // A source that is not a memory image, or one HasSourcePixels rejects, draws nothing and
    // leaves the destination's caches alone.
    if (!source || !HasSourcePixels(*source))
        return;
    if (drawMode == DRAWMODE_NORMAL)
        NormalBlt(source, x, y, srcRect, color, false);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveBlt(source, x, y, srcRect, color, false);
    else
        return;
    // The destination's words changed, so its native and run-length caches are dropped.
    BitsChanged();
}

void MemoryImage::BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                            int drawMode)
{
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source || !HasSourcePixels(*source))
        return;
    if (drawMode == DRAWMODE_NORMAL)
        NormalBlt(source, x, y, srcRect, color, true);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveBlt(source, x, y, srcRect, color, true);
    else
        return;
    BitsChanged();
}

void MemoryImage::NormalBlt(MemoryImage* image, int x, int y, const Rect& srcRect,
                            const Color& color, bool mirrored)
{
    // An untinted blit onto an opaque destination walks the source's alpha runs.
    CommitBits();
    const uint8_t* runs =
        !mHasTrans && !mHasAlpha && color.IsWhite() ? image->GetRLAlphaData() : nullptr;
    // GetBits restores the destination's ARGB words from whichever form holds them, so the blit
    // can write them directly.
    const BlitArea area{GetBits(), size_t(mWidth), x, y, size_t(image->mWidth), srcRect, mirrored};
    // The generic lambda instantiates NormalBlit for whatever accessor type WithSource passes.
    WithSource(*image, [&](const auto& source) { NormalBlit(area, source, color, runs); });
}

void MemoryImage::AdditiveBlt(MemoryImage* image, int x, int y, const Rect& srcRect,
                              const Color& color, bool mirrored)
{
    // The source's flags are refreshed here because its mHasAlpha chooses the additive formula;
    // the destination's flags play no part.
    image->CommitBits();
    const bool partialAlpha = image->mHasAlpha;
    const BlitArea area{GetBits(), size_t(mWidth), x, y, size_t(image->mWidth), srcRect, mirrored};
    WithSource(*image,
               [&](const auto& source) { AdditiveBlit(area, source, color, partialAlpha); });
}

} // namespace Dudi
