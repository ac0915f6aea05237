// Software surface drawing: lines by a Bresenham walk in the normal and additive modes, and
// antialiased lines by a Wu walk with a 16.16 accumulator. The end points arrive clipped
// to the surface; coordinates are truncated toward zero.
#include "graphics/SoftwareSurfaceRenderer.h"

#include "core/FixedMath.h"
#include "graphics/SurfaceBlend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Dudi
{
namespace
{

using Fixed::Trunc;
using SurfaceBlend::Channels;
using SurfaceBlend::FromColor;

// Replaces the pixel p at (x, y) by op(p).
template <typename Op>
void Plot(const SurfaceTarget& target, int x, int y, Op op)
{
    WithPixelType(target.layout,
                  [&](auto zero)
                  {
                      using Pixel = decltype(zero);
                      Pixel& pixel = target.Row<Pixel>(y)[x];
                      pixel = Pixel(op(uint32_t(pixel)));
                  });
}

// Walks from one end point to the other one pixel per step along the major axis (x when
// |dx| > |dy|, else y), plotting the first pixel too. The decision value is seeded with the
// start's minor fraction, and the walk stops at a minor step that would leave the box of the
// end points, taken as doubles.
template <typename Visit>
void WalkLine(double startX, double startY, double endX, double endY, Visit visit)
{
    const double minX = std::min(startX, endX);
    const double maxX = std::max(startX, endX);
    const double minY = std::min(startY, endY);
    const double maxY = std::max(startY, endY);
    const auto outside = [&](int x, int y) { return x < minX || y < minY || x > maxX || y > maxY; };

    const bool shallow = std::fabs(endX - startX) > std::fabs(endY - startY);
    double startMajor = shallow ? startX : startY;
    double startMinor = shallow ? startY : startX;
    double endMajor = shallow ? endX : endY;
    double endMinor = shallow ? endY : endX;
    if (endMajor - startMajor < 0)
    {
        std::swap(startMajor, endMajor);
        std::swap(startMinor, endMinor);
    }
    const double majorDiff = endMajor - startMajor;
    double minorDiff = endMinor - startMinor;
    int minorStep = 1;
    if (minorDiff < 0)
    {
        minorStep = -1;
        minorDiff = -minorDiff;
    }
    const auto at = [shallow, &visit](int major, int minor)
    {
        if (shallow)
            visit(major, minor);
        else
            visit(minor, major);
    };

    int minor = Trunc(startMinor);
    at(Trunc(startMajor), minor);
    const int32_t straight = Trunc(2 * minorDiff);
    const int32_t diagonal = Trunc(2 * (minorDiff - majorDiff));
    int32_t decision = Trunc((startMinor - minor) * straight + Trunc(2 * minorDiff - majorDiff));
    for (int major = Trunc(startMajor) + 1; major <= endMajor; ++major)
    {
        if (decision > 0)
        {
            minor += minorStep;
            if (shallow ? outside(major, minor) : outside(minor, major))
                return;
            decision = Fixed::WrapAdd(decision, diagonal);
        }
        else
        {
            decision = Fixed::WrapAdd(decision, straight);
        }
        at(major, minor);
    }
}

} // namespace

void SoftwareSurfaceRenderer::NormalDrawLine(const SurfaceTarget& target, double startX,
                                             double startY, double endX, double endY,
                                             const Color& color)
{
    const SurfaceLayout& layout = target.layout;
    const uint32_t alpha = uint32_t(color.mAlpha);
    if (alpha == 255)
    {
        const uint32_t line = FromColor(
            layout, color, [](uint32_t c, uint32_t mask) { return (c * mask + (mask >> 1)) >> 8; });
        WalkLine(startX, startY, endX, endY,
                 [&](int x, int y) { Plot(target, x, y, [line](uint32_t) { return line; }); });
        return;
    }
    const uint32_t premultiplied =
        FromColor(layout, color,
                  [alpha](uint32_t c, uint32_t mask)
                  { return (((alpha * c + 128) >> 8) * mask + (mask >> 1)) >> 8; });
    const uint32_t keep = 256 - alpha;
    const auto blend = [&](uint32_t d)
    {
        return premultiplied +
               Channels(layout, [&](const SurfaceChannel& c)
                        { return (((d & c.mask) * keep + (c.mask >> 1)) >> 8) & c.mask; });
    };
    WalkLine(startX, startY, endX, endY, [&](int x, int y) { Plot(target, x, y, blend); });
}

void SoftwareSurfaceRenderer::AdditiveDrawLine(const SurfaceTarget& target, double startX,
                                               double startY, double endX, double endY,
                                               const Color& color)
{
    const SurfaceLayout& layout = target.layout;
    const SurfaceBlend::AddScales adds = SurfaceBlend::ChannelAdds(layout, color);
    const auto add = [&](uint32_t d)
    { return SurfaceBlend::AddChannels(layout, d, adds.red, adds.green, adds.blue); };
    WalkLine(startX, startY, endX, endY, [&](int x, int y) { Plot(target, x, y, add); });
}

void SoftwareSurfaceRenderer::NormalDrawLineAA(const SurfaceTarget& target, double startX,
                                               double startY, double endX, double endY,
                                               const Color& color)
{
    const SurfaceLayout& layout = target.layout;
    int startCol = Trunc(startX);
    int startRow = Trunc(startY);
    int endCol = Trunc(endX);
    int endRow = Trunc(endY);
    if (startRow > endRow)
    {
        std::swap(startX, endX);
        std::swap(startY, endY);
        std::swap(startCol, endCol);
        std::swap(startRow, endRow);
    }
    int columns = endCol - startCol;
    int xDir = 1;
    double width = endX - startX;
    if (columns < 0)
    {
        xDir = -1;
        columns = -columns;
        width = -width;
    }
    const int rows = endRow - startRow;

    // The weight w (0..255) is the colour's share in the pixel; the pixel keeps 256 - w.
    const uint32_t fill =
        FromColor(layout, color, [](uint32_t c, uint32_t mask) { return (c * mask) >> 8; });
    const uint32_t alpha = uint32_t(color.mAlpha);
    const uint32_t packed = layout.packedMask;
    const auto mix = [&](uint32_t d, uint32_t w) -> uint32_t
    {
        if (layout.bitCount == 32)
            return ((((fill & 0xFF00FF) * w + (d & 0xFF00FF) * (256 - w)) >> 8) & 0xFF00FF) |
                   ((((fill & 0xFF00) * w + (d & 0xFF00) * (256 - w)) >> 8) & 0xFF00);
        if (packed)
            return SurfaceBlend::ScalePacked(fill, w >> 3, packed) +
                   SurfaceBlend::ScalePacked(d, (256 - w) >> 3, packed);
        return Channels(layout,
                        [&](const SurfaceChannel& c) {
                            return (((d & c.mask) * (256 - w) + (fill & c.mask) * w) >> 8) & c.mask;
                        });
    };
    // The accumulator's steps can carry the minor axis one pixel past the line's end: such
    // pixels, and any other outside the surface, are left alone as on a memory image.
    const auto blend = [&](int x, int y, uint32_t w)
    {
        if (x < 0 || y < 0 || x >= target.width || y >= target.height)
            return;
        if (alpha < 255)
            w = (w * (alpha + 1)) >> 8;
        Plot(target, x, y, [&](uint32_t d) { return mix(d, w); });
    };
    const auto weight = [](int32_t accumulator)
    { return 255 - ((uint32_t(accumulator) >> 8) & 0xFF); };

    // The accumulator is how far the line has moved off the current minor pixel.
    int32_t accumulator =
        Trunc(std::fabs(startY - startRow) * std::fabs(startX - startCol) * 65536);
    int x = startCol;
    int y = startRow;
    blend(x, y, weight(accumulator));
    if (columns >= rows)
    {
        const int32_t step = Trunc((endY - startY) / std::fabs(width) * 65536);
        for (int i = 1; i < columns; ++i)
        {
            x += xDir;
            accumulator = Fixed::WrapAdd(accumulator, step);
            if (accumulator >= Fixed::kOne)
            {
                accumulator &= 0xFFFF;
                ++y;
            }
            const uint32_t w = weight(accumulator);
            blend(x, y, w);
            blend(x, y + 1, 255 - w);
        }
    }
    else
    {
        const int32_t step = Trunc(std::fabs(width) / (endY - startY) * 65536);
        for (int i = 1; i < rows; ++i)
        {
            accumulator = Fixed::WrapAdd(accumulator, step);
            if (accumulator >= Fixed::kOne)
            {
                accumulator &= 0xFFFF;
                x += xDir;
            }
            ++y;
            const uint32_t w = weight(accumulator);
            blend(x, y, w);
            blend(x + xDir, y, 255 - w);
        }
    }
    blend(endCol, endRow, weight(accumulator));
}

} // namespace Dudi
