// The span routines for 32-bit destinations, as one routine template instantiated per
// destination layout and mode: ARGB destinations keep a real alpha channel and blend with
// it; XRGB destinations ignore their top byte, blend by weights that add up to 255 and
// write 0xFF there. Every mode decides its arithmetic at compile time, so the pixel loops
// test nothing but alpha thresholds.
#pragma once

#include "raster/SWTriFrame.h"
#include "raster/SWTriRecords.h"
#include "raster/SWTriTexels.h"

#include <cstdint>

namespace Dudi
{

enum class SWTriDest
{
    ARGB,
    XRGB
};

namespace SWTriPixel32
{

constexpr uint32_t kOpaque = 0xFF000000u;

// (c * m) >> 8 modulo 256 for one channel value.
constexpr uint32_t Scale(uint32_t c, uint32_t m)
{
    return ((c * m) >> 8) & 0xFF;
}

// Red, green and blue each scaled by its own factor in its own byte (the products wrap at
// 32 bits); the alpha byte comes out as 0.
constexpr uint32_t Modulate(uint32_t colour, uint32_t red, uint32_t green, uint32_t blue)
{
    return ((((colour & 0xFF0000) * red) & 0xFF000000) | (((colour & 0xFF00) * green) & 0xFF0000) |
            (((colour & 0xFF) * blue) & 0xFF00)) >>
           8;
}

// Over an ARGB pixel with its own alpha: the result alpha is L - 1 with
// L = 256 - (256 - da)(256 - sa) / 256, and each channel the weighted sum divided by L.
// The source terms are given in the byte above their channel. With nothing on either side
// (L = 0) the pixel stays as it was.
constexpr uint32_t BlendArgb(uint32_t dest, uint32_t redTerm, uint32_t greenTerm, uint32_t blueTerm,
                             uint32_t sa)
{
    const uint32_t da = dest >> 24;
    const uint32_t l = 256 - (((256 - da) * (256 - sa)) >> 8);
    if (l == 0)
    {
        return dest;
    }
    auto destTerm = [&](uint32_t m) { return ((((dest & m) * da) >> 8) & m) * (256 - sa); };
    return (l - 1) << 24 | (((destTerm(0xFF0000) + redTerm) / l) & 0xFF0000) |
           (((destTerm(0xFF00) + greenTerm) / l) & 0xFF00) |
           (((destTerm(0xFF) + blueTerm) / l) & 0xFF);
}

// A straight source: its channels are weighted by sa here.
constexpr uint32_t BlendArgbStraight(uint32_t dest, uint32_t source, uint32_t sa)
{
    return BlendArgb(dest, ((source & 0xFF0000) * sa) & 0xFF000000,
                     ((source & 0xFF00) * sa) & 0xFF0000, ((source & 0xFF) * sa) & 0xFF00, sa);
}

// A premultiplied source (a filtered texel): its channels already carry their weight.
constexpr uint32_t BlendArgbPremultiplied(uint32_t dest, uint32_t source, uint32_t sa)
{
    return BlendArgb(dest, (source & 0xFF0000) << 8, (source & 0xFF00) << 8, (source & 0xFF) << 8,
                     sa);
}

// Over an XRGB pixel: each channel is the already weighted source plus the destination
// scaled by 255 - w. The destination's top byte is never read and always written as 0xFF.
constexpr uint32_t BlendXrgb(uint32_t dest, uint32_t weightedSource, uint32_t w)
{
    uint32_t result = kOpaque;
    for (unsigned shift = 0; shift < 24; shift += 8)
    {
        const uint32_t sum =
            ((weightedSource >> shift) & 0xFF) + Scale((dest >> shift) & 0xFF, 255 - w);
        result |= (sum & 0xFF) << shift;
    }
    return result;
}

constexpr uint32_t BlendXrgbStraight(uint32_t dest, uint32_t source, uint32_t w)
{
    return BlendXrgb(dest, Modulate(source, w, w, w), w);
}

static_assert(BlendArgbStraight(0xFF0000FF, 0x80FF0000, 128) == 0xFF7F007F,
              "half-transparent red over opaque blue");
static_assert(BlendArgbStraight(0x00000000, 0x80FF0000, 128) == 0x7FFE0000,
              "half-transparent red over nothing keeps its colour at alpha 127");
static_assert(BlendArgbStraight(0x00123456, 0xFFFFFFFF, 0) == 0x00123456,
              "nothing over nothing leaves the pixel");
static_assert(BlendXrgbStraight(0x000000FF, 0x80FF0000, 128) == 0xFF7F007E &&
                  BlendXrgbStraight(0x800000FF, 0x80FF0000, 128) == 0xFF7F007E,
              "XRGB ignores the destination's top byte");
static_assert(BlendXrgbStraight(0x00FFFFFF, 0xFFFFFFFF, 0) == 0xFFFEFEFE,
              "weight 0 still darkens by 255/256");

} // namespace SWTriPixel32

// The pixel operation of one 32-bit routine. Untextured routines apply the Gouraud rule;
// textured ones read a texel (or a filtered one), modulate it by the mode's factors and
// write it opaque from weight 240 up or blend it below.
template <SWTriDest kDest, unsigned kMode>
struct SWTriPixelOp32
{
    static constexpr bool kTex = (kMode & SWTRI_TEX) != 0;
    static constexpr bool kAlpha = (kMode & SWTRI_ALPHA) != 0;
    static constexpr bool kGouraud = (kMode & SWTRI_GOURAUD) != 0;
    static constexpr bool kTint = (kMode & SWTRI_TINT) != 0;
    static constexpr bool kBilinear = (kMode & SWTRI_BILINEAR) != 0;
    static constexpr bool kFactors = kGouraud || kTint;

    const SWTriTexInfo* texInfo;
    const SWTriTint* tint;

    void operator()(uint32_t& pixel, const SWTriFixedVertex& q) const
    {
        if constexpr (kTex)
        {
            Textured(pixel, q);
        }
        else
        {
            Gouraud(pixel, q);
        }
    }

    // Above 240.0 the colour is written opaque; above 8.0 it is blended by the alpha's
    // whole part; at 8.0 or below the pixel stays. The alpha is compared unsigned, so a
    // value that rounding took below zero writes opaque.
    static void Gouraud(uint32_t& pixel, const SWTriFixedVertex& q)
    {
        using namespace SWTriPixel32;
        const uint32_t a = uint32_t(q.a);
        const uint32_t r = uint32_t(q.r);
        const uint32_t g = uint32_t(q.g);
        const uint32_t b = uint32_t(q.b);
        if (a > 0xF00000)
        {
            pixel = kOpaque | (r & 0xFF0000) | ((g >> 8) & 0xFF00) | ((b >> 16) & 0xFF);
            return;
        }
        if (a <= 0x80000)
        {
            return;
        }
        const uint32_t sa = a >> 16;
        if constexpr (kDest == SWTriDest::ARGB)
        {
            pixel = BlendArgb(pixel, (r * sa) & 0xFF000000, ((g >> 8) * sa) & 0xFF0000,
                              ((b >> 16) * sa) & 0xFF00, sa);
        }
        else
        {
            const uint32_t weighted =
                Scale(r >> 16, sa) << 16 | Scale(g >> 16, sa) << 8 | Scale(b >> 16, sa);
            pixel = BlendXrgb(pixel, weighted, sa);
        }
    }

    struct Factors
    {
        uint32_t red;
        uint32_t green;
        uint32_t blue;
        uint32_t alpha;
    };

    // The tint, the interpolated vertex colour, or both multiplied together (which on top
    // of the tinted vertices makes the tint count twice).
    Factors FactorsAt(const SWTriFixedVertex& q) const
    {
        if constexpr (kGouraud && kTint)
        {
            auto tinted = [](int32_t channel, int32_t value)
            { return (uint32_t(channel) * uint32_t(value)) >> 24; };
            return {tinted(tint->red, q.r), tinted(tint->green, q.g), tinted(tint->blue, q.b),
                    tinted(tint->alpha, q.a)};
        }
        else if constexpr (kGouraud)
        {
            return {uint32_t(q.r) >> 16, uint32_t(q.g) >> 16, uint32_t(q.b) >> 16,
                    uint32_t(q.a) >> 16};
        }
        else
        {
            return {uint32_t(tint->red), uint32_t(tint->green), uint32_t(tint->blue),
                    uint32_t(tint->alpha)};
        }
    }

    void Textured(uint32_t& pixel, const SWTriFixedVertex& q) const
    {
        using namespace SWTriPixel32;
        uint32_t texel;
        if constexpr (kBilinear)
        {
            texel = SWTri_FetchBilinear(*texInfo, q.u, q.v);
        }
        else
        {
            texel = SWTri_FetchTexel(*texInfo, q.u, q.v);
        }
        if constexpr (!kAlpha && !kFactors)
        {
            pixel = texel | kOpaque;
            return;
        }
        const uint32_t texelAlpha = texel >> 24;
        if constexpr (kAlpha)
        {
            if (texelAlpha <= 8)
            {
                return;
            }
        }
        uint32_t source = texel;
        uint32_t sa = texelAlpha;
        if constexpr (kFactors)
        {
            const Factors f = FactorsAt(q);
            source = Modulate(texel, f.red, f.green, f.blue);
            if constexpr (kBilinear)
            {
                source = Modulate(source, f.alpha, f.alpha, f.alpha);
            }
            if constexpr (kAlpha)
            {
                sa = (f.alpha * texelAlpha) >> 8;
            }
            else
            {
                sa = (f.alpha * 255) >> 8;
            }
        }
        if (sa >= 240)
        {
            pixel = kOpaque | (source & 0xFFFFFF);
            return;
        }
        // Filtered texels come premultiplied by their weight; point texels are straight.
        if constexpr (kDest == SWTriDest::ARGB && kBilinear)
        {
            pixel = BlendArgbPremultiplied(pixel, source, sa);
        }
        else if constexpr (kDest == SWTriDest::ARGB)
        {
            pixel = BlendArgbStraight(pixel, source, sa);
        }
        else if constexpr (kBilinear)
        {
            pixel = BlendXrgb(pixel, source, sa);
        }
        else
        {
            pixel = BlendXrgbStraight(pixel, source, sa);
        }
    }
};

// One 32-bit span routine: the frame with the attributes the mode needs and the mode's
// pixel operation. Gouraud-tint modes tint a copy of the vertices first.
template <SWTriDest kDest, unsigned kMode>
void SWTriSpan32(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                 const SWTriTexInfo* texInfo, const SWTriTint* tint)
{
    using Op = SWTriPixelOp32<kDest, kMode>;
    static_assert(Op::kTex || (Op::kGouraud && !Op::kAlpha && !Op::kBilinear),
                  "untextured routines are Gouraud ones and ignore alpha and filtering");
    static_assert(kDest == SWTriDest::ARGB || !Op::kTex || Op::kAlpha || Op::kFactors,
                  "XRGB destinations use the ARGB routines for opaque texture copies");
    constexpr unsigned kAttrs = (Op::kTex ? SWTRI_ATTR_TEXCOORD : 0u) |
                                (Op::kGouraud ? SWTRI_ATTR_COLOUR : 0u) |
                                (Op::kTex && Op::kBilinear ? SWTRI_ATTR_HALF_TEXEL : 0u);
    const Op op{texInfo, tint};
    if constexpr (Op::kGouraud && Op::kTint)
    {
        SWTriFixedVertex tinted[3] = {vertices[0], vertices[1], vertices[2]};
        SWTri_TintVertices(tinted, *tint);
        SWTriFrame<uint32_t, kAttrs>(tinted, bits, pitch, op);
    }
    else
    {
        SWTriFrame<uint32_t, kAttrs>(vertices, bits, pitch, op);
    }
}

} // namespace Dudi
