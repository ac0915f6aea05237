// Texel reads of the textured span routines of every destination format: the nearest texel
// and the bilinear filter. Neither wraps nor clamps per axis; only the final index is
// checked against the texture, and anything outside reads as transparent black.
#pragma once

#include "raster/FixedMath.h"
#include "raster/SWTriRecords.h"

#include <cstdint>

namespace Dudi
{

// The 16.16 floor (low 16 bits cleared, so negative values round down too).
constexpr int32_t SWTri_FixedFloor(int32_t value)
{
    return Fixed::Floor(value);
}
static_assert(SWTri_FixedFloor(0x18000) == 0x10000 && SWTri_FixedFloor(0) == 0 &&
                  SWTri_FixedFloor(-1) == -65536 && SWTri_FixedFloor(-65536) == -65536 &&
                  SWTri_FixedFloor(0x28000) == 0x20000 && SWTri_FixedFloor(-0x8000) == -0x10000,
              "the floor rounds negative values down as well");

// The texel under (u, v): both coordinates taken unsigned, so a column at or past the
// width reads into the next row and negative coordinates wrap far away.
inline uint32_t SWTri_FetchTexel(const SWTriTexInfo& tex, int32_t u, int32_t v)
{
    const uint32_t index = (uint32_t(v) >> 16) * tex.width + (uint32_t(u) >> 16);
    return index < tex.texelCount ? tex.bits[index] : 0u;
}

// The four texels around (u, v) weighted by position and by their own alpha. The result
// carries the summed weight (0..254) as its alpha and a colour already multiplied by it:
// an opaque white texel read at its corner gives 0xFEFDFDFD. Neighbours are taken in the
// texel array, so the right-hand neighbour of a row's last texel is the next row's first.
inline uint32_t SWTri_FetchBilinear(const SWTriTexInfo& tex, int32_t u, int32_t v)
{
    const int32_t uFloor = SWTri_FixedFloor(u);
    const int32_t vFloor = SWTri_FixedFloor(v);
    const uint32_t i = uint32_t(Fixed::ToInt(vFloor)) * tex.width + uint32_t(Fixed::ToInt(uFloor));
    auto tap = [&](uint32_t index) { return index < tex.texelCount ? tex.bits[index] : 0u; };
    const uint32_t t00 = tap(i);
    const uint32_t t10 = tap(i + 1);
    const uint32_t t01 = tap(i + tex.width);
    const uint32_t t11 = tap(i + tex.width + 1);

    // Odd fractions keep both a weight and its complement within 1..65535, so every weight
    // product fits in 32 bits.
    const uint32_t fu = ((uint32_t(u) - uint32_t(uFloor)) & 0xFFFE) + 1;
    const uint32_t fv = ((uint32_t(v) - uint32_t(vFloor)) & 0xFFFE) + 1;
    auto weight = [](uint32_t w, uint32_t texel) { return ((w >> 16) * (texel >> 24)) >> 16; };
    const uint32_t k00 = weight((65536 - fu) * (65536 - fv), t00);
    const uint32_t k10 = weight(fu * (65536 - fv), t10);
    const uint32_t k01 = weight((65536 - fu) * fv, t01);
    const uint32_t k11 = weight(fu * fv, t11);

    auto channel = [&](uint32_t mask)
    {
        const uint32_t sum =
            (t00 & mask) * k00 + (t10 & mask) * k10 + (t01 & mask) * k01 + (t11 & mask) * k11;
        return (sum & (mask << 8)) >> 8;
    };
    const uint32_t alpha = (k00 + k10 + k01 + k11) & 0xFF;
    return alpha << 24 | channel(0xFF0000) | channel(0xFF00) | channel(0xFF);
}

} // namespace Dudi
