// Software surface drawing: rectangle fills, normal and additive, and scan-line fills with
// a coverage map. Each routine turns the colour into the surface's layout in its own way,
// and the differences show: an opaque white fill is full white on a 16-bit surface but
// 254 in every channel of a 32-bit one.
#include "graphics/SoftwareSurfaceRenderer.h"

#include "graphics/SurfaceBlend.h"

#include <algorithm>

namespace Dudi
{
namespace
{

using SurfaceBlend::Channels;
using SurfaceBlend::FromColor;

// Replaces every pixel p of the rectangle by op(p).
template <typename Op>
void EachPixel(const SurfaceTarget& target, const Rect& rect, Op op)
{
    WithPixelType(target.layout,
                  [&](auto zero)
                  {
                      using Pixel = decltype(zero);
                      for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                      {
                          Pixel* row = target.Row<Pixel>(y) + rect.mX;
                          for (int x = 0; x < rect.mWidth; ++x)
                              row[x] = Pixel(op(uint32_t(row[x])));
                      }
                  });
}

} // namespace

void SoftwareSurfaceRenderer::NormalFillRect(const SurfaceTarget& target, const Rect& rect,
                                             const Color& color)
{
    const SurfaceLayout& layout = target.layout;
    const uint32_t alpha = uint32_t(color.mAlpha);
    const bool narrow = layout.Is16();
    if (alpha == 255)
    {
        // 16-bit channels scale c + 1, so 255 fills the whole mask; 32-bit ones scale c.
        const uint32_t fill =
            FromColor(layout, color,
                      [narrow](uint32_t c, uint32_t mask) { return ((c + narrow) * mask) >> 8; });
        WithPixelType(layout,
                      [&](auto zero)
                      {
                          using Pixel = decltype(zero);
                          for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                              std::fill_n(target.Row<Pixel>(y) + rect.mX, rect.mWidth, Pixel(fill));
                      });
        return;
    }
    // The colour premultiplied by its alpha, rounded up a little more on 16 bits.
    const uint32_t round = narrow ? 128 : 127;
    const uint32_t premultiplied = FromColor(
        layout, color,
        [&](uint32_t c, uint32_t mask) { return ((((alpha * c + round) >> 8) + 1) * mask) >> 8; });
    const uint32_t keep = 256 - alpha;
    if (narrow)
    {
        // The mask itself is added before the shift.
        EachPixel(target, rect,
                  [&](uint32_t d)
                  {
                      return premultiplied +
                             Channels(layout, [&](const SurfaceChannel& c)
                                      { return (((d & c.mask) * keep + c.mask) >> 8) & c.mask; });
                  });
    }
    else
    {
        EachPixel(target, rect,
                  [&](uint32_t d)
                  { return premultiplied + SurfaceBlend::ScaleDest(layout, d, keep); });
    }
}

void SoftwareSurfaceRenderer::AdditiveFillRect(const SurfaceTarget& target, const Rect& rect,
                                               const Color& color)
{
    const SurfaceLayout& layout = target.layout;
    const SurfaceBlend::AddScales add = SurfaceBlend::ChannelAdds(layout, color);
    EachPixel(target, rect,
              [&](uint32_t d)
              { return SurfaceBlend::AddChannels(layout, d, add.red, add.green, add.blue); });
}

void SoftwareSurfaceRenderer::FillCoverage(const SurfaceTarget& target, const Span spans[],
                                           int numSpans, const Color& color,
                                           const uint8_t* coverage, int coverX, int coverY,
                                           int coverWidth)
{
    const SurfaceLayout& layout = target.layout;
    const uint32_t fill =
        FromColor(layout, color, [](uint32_t c, uint32_t mask) { return (c * mask) >> 8; });
    const uint32_t alpha = uint32_t(color.mAlpha);
    WithPixelType(
        layout,
        [&](auto zero)
        {
            using Pixel = decltype(zero);
            for (int i = 0; i < numSpans; ++i)
            {
                const Span& span = spans[i];
                Pixel* row = target.Row<Pixel>(span.mY) + span.mX;
                const uint8_t* cover =
                    coverage + ptrdiff_t(span.mY - coverY) * coverWidth + (span.mX - coverX);
                for (int x = 0; x < span.mWidth; ++x)
                {
                    const uint32_t a = ((uint32_t(cover[x]) + 1) * alpha) >> 8;
                    const uint32_t d = row[x];
                    row[x] = Pixel(Channels(
                        layout,
                        [&](const SurfaceChannel& c) {
                            return (((fill & c.mask) * a + (d & c.mask) * (256 - a)) >> 8) & c.mask;
                        }));
                }
            }
        });
}

} // namespace Dudi
