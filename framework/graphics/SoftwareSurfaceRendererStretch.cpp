// Software surface drawing: the nearest-pixel stretch, straight or mirrored, from a memory
// image's native values. Source rows and columns step in 16.16 fixed point; the blends are
// the per-channel forms on every layout.
#include "graphics/SoftwareSurfaceRenderer.h"

#include "core/FixedMath.h"
#include "graphics/MemoryImage.h"
#include "graphics/NativeDisplay.h"
#include "graphics/SurfaceBlend.h"

#include <algorithm>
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

template <typename Pixel, typename Op>
void StretchRows(const SurfaceTarget& target, const MemoryImage& source, const uint32_t* native,
                 const Rect& destRect, const DoubleRect& srcArea, bool mirror, Op op)
{
    const int64_t startX = Fixed::Trunc(srcArea.mX * 65536);
    const int64_t startY = Fixed::Trunc(srcArea.mY * 65536);
    const int64_t stepX = Fixed::Trunc(srcArea.mWidth * 65536 / destRect.mWidth);
    const int64_t stepY = Fixed::Trunc(srcArea.mHeight * 65536 / destRect.mHeight);
    const uint8_t* indices = source.mColorTable ? source.mColorIndices.get() : nullptr;
    std::vector<size_t> columns(size_t(destRect.mWidth));
    for (int32_t i = 0; i < destRect.mWidth; ++i)
        columns[size_t(i)] = size_t(Sample(startX, stepX, i, source.mWidth));
    const int32_t last = destRect.mWidth - 1;
    for (int32_t j = 0; j < destRect.mHeight; ++j)
    {
        const size_t first =
            size_t(Sample(startY, stepY, j, source.mHeight)) * size_t(source.mWidth);
        Pixel* row = target.Row<Pixel>(destRect.mY + j) + destRect.mX;
        for (int32_t i = 0; i <= last; ++i)
        {
            const size_t at = first + columns[size_t(i)];
            Pixel& d = row[mirror ? last - i : i];
            d = Pixel(op(uint32_t(d), native[indices ? indices[at] : at]));
        }
    }
}

} // namespace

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
            { StretchRows<Pixel>(target, source, native, destRect, srcArea, mirror, op); };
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
