// What a textured mode makes of the texture under one pixel, the same for every destination
// layout: the texel or the filtered sample, the alpha test, the modulation by the tint and
// the vertex colour, and the weight with which the result goes onto the destination. The
// routines of each layout only pack or blend the outcome.
#pragma once

#include "raster/SWTriRecords.h"
#include "raster/SWTriTexels.h"

#include <cstdint>

namespace Dudi
{

// The colour for one pixel as 0x00RRGGBB (already multiplied by its weight when the texture
// is filtered) and its weight 0..255: from 240 up it is written opaque, below it is blended.
struct SWTriShade
{
    uint32_t colour;
    uint32_t weight;
};

// (c * m) >> 8 modulo 256 for one channel value: a division by 256, so 255 under 255 is 254.
constexpr uint32_t SWTri_Modulate(uint32_t c, uint32_t m)
{
    return ((c * m) >> 8) & 0xFF;
}

// Red, green and blue of a colour each modulated by its own factor, in place in one word (the
// products wrap at 32 bits as the separate channel products would); the alpha byte comes out
// as 0.
constexpr uint32_t SWTri_ModulateRgb(uint32_t colour, uint32_t red, uint32_t green, uint32_t blue)
{
    return ((((colour & 0xFF0000) * red) & 0xFF000000) | (((colour & 0xFF00) * green) & 0xFF0000) |
            (((colour & 0xFF) * blue) & 0xFF00)) >>
           8;
}
static_assert(SWTri_ModulateRgb(0xFFFFFFFF, 255, 128, 0) == 0x00FE7F00 &&
                  SWTri_ModulateRgb(0x00FF00FF, 0xFFFF, 0xFFFF, 0x101) ==
                      (SWTri_Modulate(0xFF, 0xFFFF) << 16 | SWTri_Modulate(0xFF, 0x101)),
              "modulating in place matches the channel by channel product");

template <unsigned kMode>
struct SWTriTexelShader
{
    static constexpr bool kAlpha = (kMode & SWTRI_ALPHA) != 0;
    static constexpr bool kGouraud = (kMode & SWTRI_GOURAUD) != 0;
    static constexpr bool kTint = (kMode & SWTRI_TINT) != 0;
    static constexpr bool kBilinear = (kMode & SWTRI_BILINEAR) != 0;
    static constexpr bool kFactors = kGouraud || kTint;

    const SWTriTexInfo* texInfo;
    const SWTriTint* tint;

    struct Factors
    {
        uint32_t red;
        uint32_t green;
        uint32_t blue;
        uint32_t alpha;
    };

    // The tint, the interpolated vertex colour, or both multiplied together (which on top
    // of the tinted vertices makes the tint count twice). Accumulators are taken unsigned, so
    // one that rounding took below zero gives a huge factor.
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

    // The shade of the pixel whose interpolated values are q; false when the texel's (or the
    // sample's) alpha is 8 or less in an alpha mode, and the pixel is left as it is. Modes
    // without alpha weigh the texel as opaque; a filtered colour is modulated by the alpha
    // factor too, because it already carries its weight.
    bool operator()(const SWTriFixedVertex& q, SWTriShade& shade) const
    {
        uint32_t texel;
        if constexpr (kBilinear)
        {
            texel = SWTri_FetchBilinear(*texInfo, q.u, q.v);
        }
        else
        {
            texel = SWTri_FetchTexel(*texInfo, q.u, q.v);
        }
        const uint32_t texelAlpha = texel >> 24;
        if constexpr (kAlpha)
        {
            if (texelAlpha <= 8)
            {
                return false;
            }
        }
        if constexpr (kFactors)
        {
            const Factors f = FactorsAt(q);
            uint32_t colour = SWTri_ModulateRgb(texel, f.red, f.green, f.blue);
            if constexpr (kBilinear)
            {
                colour = SWTri_ModulateRgb(colour, f.alpha, f.alpha, f.alpha);
            }
            shade = {colour, (f.alpha * (kAlpha ? texelAlpha : 255u)) >> 8};
        }
        else
        {
            shade = {texel & 0xFFFFFF, kAlpha ? texelAlpha : 255u};
        }
        return true;
    }
};

} // namespace Dudi
