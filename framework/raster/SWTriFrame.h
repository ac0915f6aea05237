// The scan conversion that every span routine of every destination format runs: vertex
// ordering, edge and gradient set-up in 16.16 fixed point, the upper and lower halves and
// the per-row and per-pixel stepping. A routine supplies the pixel type, the attributes it
// interpolates and its pixel operation; the frame decides which pixels are covered.
#pragma once

#include "core/FixedMath.h"
#include "raster/SWTriRecords.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace Dudi
{

// Which attributes a routine interpolates; x is always stepped.
constexpr unsigned SWTRI_ATTR_COLOUR = 1;   // a, r, g, b
constexpr unsigned SWTRI_ATTR_TEXCOORD = 2; // u, v
// u, v lowered by half a texel at each row's first pixel, centring a filter on texel centres
constexpr unsigned SWTRI_ATTR_HALF_TEXEL = 4;

namespace SWTriFrameDetail
{

template <unsigned kAttrs, typename F>
inline void ForEachAttr(F&& f)
{
    if constexpr ((kAttrs & SWTRI_ATTR_COLOUR) != 0)
    {
        f(&SWTriFixedVertex::a);
        f(&SWTriFixedVertex::r);
        f(&SWTriFixedVertex::g);
        f(&SWTriFixedVertex::b);
    }
    if constexpr ((kAttrs & SWTRI_ATTR_TEXCOORD) != 0)
    {
        f(&SWTriFixedVertex::u);
        f(&SWTriFixedVertex::v);
    }
}

// Ceiling of a 16.16 x in 64 bits, so that clamping to the triangle's extent cannot wrap.
inline int64_t CeilWide(int32_t x)
{
    return (int64_t(x) + 0xFFFF) & ~int64_t(0xFFFF);
}

} // namespace SWTriFrameDetail

// Draws the triangle of the three vertices (in any order), calling op(pixel, q) for
// every covered pixel: rows ceil(top) to ceil(bottom) - 1, and in each row the columns from
// the ceiling of the left edge up to, not including, the ceiling of the right edge. Pixels
// on a top or left edge are drawn and those on a bottom or right edge are not, so
// triangles sharing an edge cover it once. The caller has clipped the triangle to the
// destination; whatever the edge slopes do, no pixel outside the horizontal extent of the
// three vertices is touched. q holds the interpolated attributes at the pixel's integer
// coordinate (its x and y are not kept).
template <typename Pixel, unsigned kAttrs, typename PixelOp>
inline void SWTriFrame(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch, PixelOp&& op)
{
    using namespace Fixed;
    using SWTriFrameDetail::CeilWide;
    using SWTriFrameDetail::ForEachAttr;

    const SWTriFixedVertex* top = &vertices[0];
    const SWTriFixedVertex* mid = &vertices[1];
    const SWTriFixedVertex* bot = &vertices[2];
    if (top->y > mid->y)
    {
        std::swap(top, mid);
    }
    if (mid->y > bot->y)
    {
        std::swap(mid, bot);
    }
    if (top->y > mid->y)
    {
        std::swap(top, mid);
    }

    const int32_t yTop = CeilInt(top->y);
    const int32_t yMid = CeilInt(mid->y);
    const int32_t yBot = CeilInt(bot->y);
    if (yTop == yBot)
    {
        return;
    }

    const SWTriFixedVertex& t = *top;
    const SWTriFixedVertex& m = *mid;
    const SWTriFixedVertex& b = *bot;

    // Long edge, top to bottom.
    const int64_t rLong = Recip(WrapSub(bot->y, top->y));
    const int32_t slopeX = Slope(WrapSub(bot->x, top->x), rLong);
    SWTriFixedVertex slope{};
    ForEachAttr<kAttrs>([&](auto q) { slope.*q = Slope(WrapSub(b.*q, t.*q), rLong); });

    const int32_t h = WrapSub(mid->y, top->y);
    const int32_t xSplit = WrapAdd(top->x, Mul(slopeX, h));
    if (xSplit == mid->x)
    {
        return;
    }
    const bool longIsLeft = xSplit < mid->x;

    const int32_t p = WrapSub(ShiftLeft(yTop, 16), top->y);
    int32_t xLong = WrapAdd(top->x, Mul(slopeX, p));
    SWTriFixedVertex qLong{};
    ForEachAttr<kAttrs>([&](auto q) { qLong.*q = WrapAdd(t.*q, Mul(slope.*q, p)); });

    // Horizontal gradients: the middle vertex against the long edge at its height.
    const int64_t rWidth = Recip(WrapSub(mid->x, xSplit));
    SWTriFixedVertex grad{};
    ForEachAttr<kAttrs>(
        [&](auto q)
        {
            const int64_t edgeAtMid = (int64_t(slope.*q) * int64_t(h)) >> 16;
            grad.*q = Slope(int64_t(m.*q) - edgeAtMid - int64_t(t.*q), rWidth);
        });

    // Columns are kept inside the vertices' horizontal extent: a nearly horizontal edge has
    // a slope that 16.16 cannot hold and would otherwise run off sideways.
    int32_t minX = top->x;
    int32_t maxX = top->x;
    for (const SWTriFixedVertex* vertex : {mid, bot})
    {
        minX = vertex->x < minX ? vertex->x : minX;
        maxX = vertex->x > maxX ? vertex->x : maxX;
    }
    const int64_t extentLeft = CeilWide(minX);
    const int64_t extentRight = CeilWide(maxX);

    const ptrdiff_t stride = ptrdiff_t(pitch / sizeof(Pixel));
    Pixel* row = static_cast<Pixel*>(bits) + ptrdiff_t(yTop) * stride;

    auto drawRows = [&](int32_t rows, int32_t xShort, int32_t slopeShort)
    {
        for (; rows > 0; --rows)
        {
            const int32_t leftEdge = longIsLeft ? xLong : xShort;
            const int32_t rightEdge = longIsLeft ? xShort : xLong;
            int64_t left = CeilWide(leftEdge);
            int64_t right = CeilWide(rightEdge);
            left = left < extentLeft ? extentLeft : left;
            right = right > extentRight ? extentRight : right;
            if (right > left)
            {
                const int32_t dx = WrapSub(int32_t(uint32_t(uint64_t(left))), xLong);
                SWTriFixedVertex q = qLong;
                ForEachAttr<kAttrs>([&](auto k) { q.*k = WrapAdd(q.*k, Mul(grad.*k, dx)); });
                if constexpr ((kAttrs & SWTRI_ATTR_HALF_TEXEL) != 0)
                {
                    q.u = WrapSub(q.u, 0x8000);
                    q.v = WrapSub(q.v, 0x8000);
                }
                Pixel* pixel = row + ptrdiff_t(left >> 16);
                Pixel* const end = row + ptrdiff_t(right >> 16);
                for (; pixel != end; ++pixel)
                {
                    op(*pixel, q);
                    ForEachAttr<kAttrs>([&](auto k) { q.*k = WrapAdd(q.*k, grad.*k); });
                }
            }
            xLong = WrapAdd(xLong, slopeX);
            xShort = WrapAdd(xShort, slopeShort);
            ForEachAttr<kAttrs>([&](auto k) { qLong.*k = WrapAdd(qLong.*k, slope.*k); });
            row += stride;
        }
    };

    if (yMid != yTop)
    {
        const int32_t slopeShort = Slope(WrapSub(mid->x, top->x), Recip(h));
        drawRows(WrapSub(yMid, yTop), WrapAdd(top->x, Mul(slopeShort, p)), slopeShort);
    }
    if (yBot != yMid)
    {
        const int32_t slopeShort = Slope(WrapSub(bot->x, mid->x), Recip(WrapSub(bot->y, mid->y)));
        const int32_t pMid = WrapSub(ShiftLeft(yMid, 16), mid->y);
        drawRows(WrapSub(yBot, yMid), WrapAdd(mid->x, Mul(slopeShort, pMid)), slopeShort);
    }
}

// The vertex tint of the Gouraud-tint routines: a, r, g, b of each vertex scaled by the
// matching tint channel, (value * channel) >> 8 unsigned, so 255 under 255 gives 254 + 1/256.
// Routines tint their own copy; the caller's records stay as they were.
inline void SWTri_TintVertices(SWTriFixedVertex* vertices, const SWTriTint& tint)
{
    auto scale = [](int32_t value, int32_t channel)
    { return int32_t((uint32_t(value) * uint32_t(channel)) >> 8); };
    for (int i = 0; i < 3; ++i)
    {
        SWTriFixedVertex& vertex = vertices[i];
        vertex.a = scale(vertex.a, tint.alpha);
        vertex.r = scale(vertex.r, tint.red);
        vertex.g = scale(vertex.g, tint.green);
        vertex.b = scale(vertex.b, tint.blue);
    }
}

// Runs the frame for a routine of the given mode flags: texel coordinates when textured (lowered
// by half a texel when also filtered), the vertex colour when Gouraud, and for Gouraud-tint
// modes a tinted copy of the vertices.
template <typename Pixel, unsigned kMode, typename PixelOp>
inline void SWTriFrameForMode(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                              const SWTriTint* tint, PixelOp&& op)
{
    constexpr bool kTex = (kMode & SWTRI_TEX) != 0;
    constexpr bool kGouraud = (kMode & SWTRI_GOURAUD) != 0;
    static_assert(kTex || (kGouraud && (kMode & (SWTRI_ALPHA | SWTRI_BILINEAR)) == 0),
                  "untextured routines are Gouraud ones and ignore alpha and filtering");
    constexpr unsigned kAttrs =
        (kTex ? SWTRI_ATTR_TEXCOORD : 0u) | (kGouraud ? SWTRI_ATTR_COLOUR : 0u) |
        (kTex && (kMode & SWTRI_BILINEAR) != 0 ? SWTRI_ATTR_HALF_TEXEL : 0u);
    if constexpr (kGouraud && (kMode & SWTRI_TINT) != 0)
    {
        SWTriFixedVertex tinted[3] = {vertices[0], vertices[1], vertices[2]};
        SWTri_TintVertices(tinted, *tint);
        SWTriFrame<Pixel, kAttrs>(tinted, bits, pitch, op);
    }
    else
    {
        SWTriFrame<Pixel, kAttrs>(vertices, bits, pitch, op);
    }
}

} // namespace Dudi
