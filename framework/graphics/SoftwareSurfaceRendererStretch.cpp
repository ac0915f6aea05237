// Software surface drawing: the nearest-pixel stretch, straight or mirrored, from a memory
// image's native values, and the filtered stretch onto 32-bit surfaces. Source rows and
// columns step in 16.16 fixed point; the blends are the per-channel forms on every layout.
// The filtered stretch lays its rows as the blit of an image of the stretched pixels would,
// through the filtered row routines.
#include "graphics/SoftwareSurfaceRenderer.h"

#include "core/FixedMath.h"
#include "graphics/FilteredLanes.h"
#include "graphics/MemoryImage.h"
#include "graphics/NativeDisplay.h"
#include "graphics/SurfaceBlend.h"

#include <algorithm>
#include <emmintrin.h>
#include <vector>

namespace Dudi
{
namespace
{

// The source pixel (row or column) that destination pixel i samples: the 16.16 start plus
// i steps, kept inside the source.
int32_t Sample(int64_t start, int64_t step, int32_t i, int32_t size)
{
    return int32_t(std::clamp<int64_t>((start + i * step) >> 16, 0, size - 1));
}

// Calls draw(destination row, sampled values, count) for every destination row, with the
// native values its source row gives its pixels from left to right: read once for each
// source row, however many destination rows repeat it; mirrored, laid out right to left.
template <typename Pixel, typename Draw>
void StretchRows(const SurfaceTarget& target, const MemoryImage& source, const uint32_t* native,
                 const Rect& destRect, const DoubleRect& srcArea, bool mirror, Draw draw)
{
    const int64_t startX = Fixed::Trunc(srcArea.mX * 65536);
    const int64_t startY = Fixed::Trunc(srcArea.mY * 65536);
    const int64_t stepX = Fixed::Trunc(srcArea.mWidth * 65536 / destRect.mWidth);
    const int64_t stepY = Fixed::Trunc(srcArea.mHeight * 65536 / destRect.mHeight);
    const uint8_t* indices = source.mColorTable ? source.mColorIndices.get() : nullptr;
    const int32_t last = destRect.mWidth - 1;
    std::vector<size_t> columns(size_t(destRect.mWidth));
    for (int32_t i = 0; i <= last; ++i)
        columns[size_t(mirror ? last - i : i)] = size_t(Sample(startX, stepX, i, source.mWidth));
    std::vector<uint32_t> sampled(size_t(destRect.mWidth));
    int32_t sampledRow = -1;
    for (int32_t j = 0; j < destRect.mHeight; ++j)
    {
        const int32_t sourceRow = Sample(startY, stepY, j, source.mHeight);
        if (sourceRow != sampledRow)
        {
            const size_t first = size_t(sourceRow) * size_t(source.mWidth);
            for (int32_t i = 0; i <= last; ++i)
            {
                const size_t at = first + columns[size_t(i)];
                sampled[size_t(i)] = native[indices ? indices[at] : at];
            }
            sampledRow = sourceRow;
        }
        draw(target.Row<Pixel>(destRect.mY + j) + destRect.mX, sampled.data(), destRect.mWidth);
    }
}

// Native values laid over 32-bit pixels of byte channels, four at a time: a value of alpha
// 0 leaves its pixel, one of alpha a keeps (256 - a) / 256 of the pixel's channels and
// adds itself, alpha byte included; an opaque value keeps nothing of the pixel.
void OverNative(uint32_t* d, const uint32_t* v, int count)
{
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i alphas = _mm_srli_epi32(values, 24);
        auto* to = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(255))) == 0xFFFF)
        {
            _mm_storeu_si128(to, values);
            continue;
        }
        const __m128i clear = _mm_cmpeq_epi32(alphas, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            continue;
        const __m128i dest = _mm_loadu_si128(to);
        // Two pixels' channels, each times 256 less the alpha of its value, / 256.
        const auto keep = [&](__m128i half, __m128i pixels)
        {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(half, 0xFF), 0xFF);
            return _mm_srli_epi16(
                _mm_mullo_epi16(pixels, _mm_sub_epi16(_mm_set1_epi16(256), alpha)), 8);
        };
        const __m128i kept = _mm_and_si128(dest, _mm_set1_epi32(0xFFFFFF));
        const __m128i low = keep(_mm_unpacklo_epi8(values, zero), _mm_unpacklo_epi8(kept, zero));
        const __m128i high = keep(_mm_unpackhi_epi8(values, zero), _mm_unpackhi_epi8(kept, zero));
        const __m128i laid = _mm_add_epi32(_mm_packus_epi16(low, high), values);
        _mm_storeu_si128(to,
                         _mm_or_si128(_mm_and_si128(clear, dest), _mm_andnot_si128(clear, laid)));
    }
    for (; i < count; ++i)
    {
        const uint32_t a = v[i] >> 24;
        if (a == 0)
            continue;
        const uint32_t keep = 256 - a;
        d[i] = ((((d[i] & 0xFF00FF) * keep) >> 8) & 0xFF00FF) +
               ((((d[i] & 0xFF00) * keep) >> 8) & 0xFF00) + v[i];
    }
}

// Whether native values of the display hold each 8-bit channel in a byte of its own, green
// in the middle; swapped: red in the low byte and blue in the third, against the ARGB words.
bool ByteNative(const NativeDisplay& display, bool& swapped)
{
    const bool bytes = display.mRGBBits == 32 && display.mRedBits == 8 && display.mGreenBits == 8 &&
                       display.mBlueBits == 8 && display.mGreenShift == 8;
    swapped = display.mRedShift == 0 && display.mBlueShift == 16;
    return bytes && (swapped || (display.mRedShift == 16 && display.mBlueShift == 0));
}

} // namespace

bool SoftwareSurfaceRenderer::FilteredStretch(const SurfaceTarget& target,
                                              const NativeDisplay& display, Image* image,
                                              const Rect& destRect, const Rect& srcRect,
                                              const Rect& clipRect)
{
    bool swapped = false;
    if (!target.layout.byteChannels || !ByteNative(display, swapped))
        return false;
    const Rect shown = clipRect.Intersection(destRect);
    const SurfaceRows::Vectors vectors = SurfaceRows::Widest();
    MemoryImage::FilteredStretchRows(image, destRect, srcRect, clipRect,
                                     [&](int32_t y, const uint32_t* filtered)
                                     {
                                         FilteredLanes::LayOver(
                                             vectors, target.Row<uint32_t>(shown.mY + y) + shown.mX,
                                             filtered, shown.mWidth, swapped);
                                     });
    return true;
}

void SoftwareSurfaceRenderer::NearestStretch(const SurfaceTarget& target,
                                             const NativeDisplay& display, MemoryImage& source,
                                             const Rect& destRect, const DoubleRect& srcArea,
                                             const Color& color, bool additive, bool mirror)
{
    if (source.mWidth <= 0 || source.mHeight <= 0)
        return;
    const uint32_t* native = source.GetNativeAlphaData(&display);
    if (!native)
        return;
    const SurfaceLayout& layout = target.layout;
    const bool white = color.IsWhite();
    const SurfaceBlend::AddScales scales = SurfaceBlend::ScalesOf(color);
    const uint32_t alpha = uint32_t(color.mAlpha);
    WithPixelType(
        layout,
        [&](auto zero)
        {
            using Pixel = decltype(zero);
            const auto stretch = [&](auto op)
            {
                StretchRows<Pixel>(target, source, native, destRect, srcArea, mirror,
                                   [&](Pixel* row, const uint32_t* values, int count)
                                   {
                                       for (int i = 0; i < count; ++i)
                                           row[i] = Pixel(op(uint32_t(row[i]), values[i]));
                                   });
            };
            if constexpr (sizeof(Pixel) == 4)
                if (!additive && white && layout.byteChannels)
                {
                    StretchRows<Pixel>(target, source, native, destRect, srcArea, mirror,
                                       OverNative);
                    return;
                }
            // Additive stretches skip pixels whose native value is 0, normal ones pixels
            // whose weight is 0.
            if (additive && white)
                stretch([&](uint32_t d, uint32_t v)
                        { return v == 0 ? d : SurfaceBlend::AddNative(layout, d, v); });
            else if (additive)
                stretch(
                    [&](uint32_t d, uint32_t v)
                    { return v == 0 ? d : SurfaceBlend::AddNativeScaled(layout, d, v, scales); });
            else if (white)
                stretch(
                    [&](uint32_t d, uint32_t v)
                    {
                        const uint32_t a = v >> 24;
                        return a == 0 ? d : v + SurfaceBlend::ScaleDest(layout, d, 256 - a);
                    });
            else
                stretch(
                    [&](uint32_t d, uint32_t v)
                    {
                        const uint32_t e = (v >> 24) * alpha / 255;
                        return e == 0 ? d : SurfaceBlend::TintOver(layout, d, v, 256 - e, scales);
                    });
        });
}

} // namespace Dudi
