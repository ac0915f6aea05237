// The span routines for 32-bit destinations, as one routine template instantiated per
// destination layout and mode: ARGB destinations keep a real alpha channel and blend with
// it; XRGB destinations ignore their top byte, blend by weights that add up to 255 and
// write 0xFF there. Every mode decides its arithmetic at compile time, so the pixel loops
// test nothing but alpha thresholds.
#pragma once

#include "raster/SWTriFrame.h"
#include "raster/SWTriRecords.h"
#include "raster/SWTriTexelShader.h"

#include <cstdint>

namespace Dudi
{

namespace SWTriPixel32
{

constexpr uint32_t kOpaque = 0xFF000000u;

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
            ((weightedSource >> shift) & 0xFF) + SWTri_Modulate((dest >> shift) & 0xFF, 255 - w);
        result |= (sum & 0xFF) << shift;
    }
    return result;
}

constexpr uint32_t BlendXrgbStraight(uint32_t dest, uint32_t source, uint32_t w)
{
    return BlendXrgb(dest, SWTri_ModulateRgb(source, w, w, w), w);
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
// textured ones write the shade of their mode opaque from weight 240 up or blend it below.
template <SWTriDest kDest, unsigned kMode>
struct SWTriPixelOp32
{
    static_assert(kDest == SWTriDest::ARGB || kDest == SWTriDest::XRGB, "32-bit layouts only");
    static constexpr bool kTex = (kMode & SWTRI_TEX) != 0;

    SWTriTexelShader<kMode> shader;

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
            const uint32_t weighted = SWTri_Modulate(r >> 16, sa) << 16 |
                                      SWTri_Modulate(g >> 16, sa) << 8 |
                                      SWTri_Modulate(b >> 16, sa);
            pixel = BlendXrgb(pixel, weighted, sa);
        }
    }

    void Textured(uint32_t& pixel, const SWTriFixedVertex& q) const
    {
        using namespace SWTriPixel32;
        SWTriShade shade;
        if (!shader(q, shade))
        {
            return;
        }
        if (shade.weight >= 240)
        {
            pixel = kOpaque | shade.colour;
            return;
        }
        // Filtered texels come premultiplied by their weight; point texels are straight.
        constexpr bool kBilinear = SWTriTexelShader<kMode>::kBilinear;
        if constexpr (kDest == SWTriDest::ARGB && kBilinear)
        {
            pixel = BlendArgbPremultiplied(pixel, shade.colour, shade.weight);
        }
        else if constexpr (kDest == SWTriDest::ARGB)
        {
            pixel = BlendArgbStraight(pixel, shade.colour, shade.weight);
        }
        else if constexpr (kBilinear)
        {
            pixel = BlendXrgb(pixel, shade.colour, shade.weight);
        }
        else
        {
            pixel = BlendXrgbStraight(pixel, shade.colour, shade.weight);
        }
    }
};

// One 32-bit span routine: the frame with the attributes the mode needs and the mode's
// pixel operation.
template <SWTriDest kDest, unsigned kMode>
void SWTriSpan32(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                 const SWTriTexInfo* texInfo, const SWTriTint* tint)
{
    using Shader = SWTriTexelShader<kMode>;
    static_assert(kDest == SWTriDest::ARGB || (kMode & SWTRI_TEX) == 0 || Shader::kAlpha ||
                      Shader::kFactors,
                  "XRGB destinations use the ARGB routines for opaque texture copies");
    SWTriFrameForMode<uint32_t, kMode>(vertices, bits, pitch, tint,
                                       SWTriPixelOp32<kDest, kMode>{{texInfo, tint}});
}

} // namespace Dudi
