// Texel reads of the textured span routines of every destination format: the nearest texel
// and the bilinear filter. Neither wraps nor clamps per axis; only the final index is
// checked against the texture, and anything outside reads as transparent black.
#pragma once

#include "core/FixedMath.h"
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

    const Fixed::BilinearWeights w =
        Fixed::Bilinear(uint32_t(u) - uint32_t(uFloor), uint32_t(v) - uint32_t(vFloor));
    const uint32_t k00 = Fixed::AlphaWeight(w.w00, t00 >> 24);
    const uint32_t k10 = Fixed::AlphaWeight(w.w10, t10 >> 24);
    const uint32_t k01 = Fixed::AlphaWeight(w.w01, t01 >> 24);
    const uint32_t k11 = Fixed::AlphaWeight(w.w11, t11 >> 24);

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
