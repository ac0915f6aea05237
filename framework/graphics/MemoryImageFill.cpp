// Memory images: rectangle fills, clears and scan-line fills with a coverage map.
#include "graphics/MemoryImage.h"

#include "graphics/PixelBlend.h"

#include <algorithm>

namespace Dudi
{

// The draw mode is ignored, and the rectangle is used without clipping, so it must already lie
// inside the image.
void MemoryImage::FillRect(const Rect& rect, const Color& color, int)
{
    // Every fill blends normally, whatever the draw mode.
    uint32_t* words = GetBits();
    const uint32_t alpha = uint32_t(color.mAlpha);
    // An opaque colour overwrites the pixels, and alpha 0 changes nothing, yet BitsChanged still
    // runs at the end.
    if (alpha == 255)
    {
        const uint32_t packed = color.ToInt();
        for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
        {
            uint32_t* row = words + size_t(y) * size_t(mWidth) + size_t(rect.mX);
            std::fill_n(row, rect.mWidth, packed);
        }
    }
    else if (alpha != 0)
    {
        for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
        {
            uint32_t* row = words + size_t(y) * size_t(mWidth) + size_t(rect.mX);
            for (int x = 0; x < rect.mWidth; ++x)
                row[x] = Blend::FillBlend(row[x], uint32_t(color.mRed), uint32_t(color.mGreen),
                                          uint32_t(color.mBlue), alpha);
        }
    }
    BitsChanged();
}

// Sets every pixel of the rectangle to 0, which is transparent black.
void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* words = GetBits();
    for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
    {
        uint32_t* row = words + size_t(y) * size_t(mWidth) + size_t(rect.mX);
        std::fill_n(row, rect.mWidth, 0u);
    }
    BitsChanged();
}

// The coverage map is coverWidth bytes per row, with its corner at (coverX, coverY); its height is
// not used.
void MemoryImage::FillScanLinesWithCoverage(const Span spans[], int numSpans, const Color& color,
                                            int, const uint8_t* coverage, int coverX, int coverY,
                                            int coverWidth, int)
{
    uint32_t* words = GetBits();
    const uint32_t alpha = uint32_t(color.mAlpha);
    for (int i = 0; i < numSpans; ++i)
    {
        const Span& span = spans[i];
        uint32_t* row = words + size_t(span.mY) * size_t(mWidth) + size_t(span.mX);
        const uint8_t* cover = coverage + (span.mY - coverY) * coverWidth + (span.mX - coverX);
        for (int x = 0; x < span.mWidth; ++x)
        {
            // Coverage c scales the alpha by (c + 1) / 256. For example, alpha 255 with c 255
            // gives 255, with c 127 gives 127, and with c 0 gives 0, which the next line skips.
            const uint32_t a = alpha * (uint32_t(cover[x]) + 1) / 256;
            if (a != 0)
                row[x] = Blend::FillBlend(row[x], uint32_t(color.mRed), uint32_t(color.mGreen),
                                          uint32_t(color.mBlue), a);
        }
    }
    BitsChanged();
}

} // namespace Dudi
