// Row routines of the filtered stretch: the mix of two horizontally resampled source rows
// into a destination row, and the lay of the filtered pixels over a 32-bit surface. Each
// has an SSE2 form and an AVX2 form that leave the same pixels; the stretch takes the
// widest the processor has.
#pragma once

#include "graphics/SurfaceRows.h"

#include <cstddef>
#include <cstdint>

namespace Dudi
{
namespace FilteredLanes
{

// pixels (a multiple of four) filtered pixels: each 16-bit channel sum of top times
// topWeight plus the same of bottom times bottomWeight, shifted down by 16, as the bytes
// of the pixel's word. Both rows hold four sums per pixel; the weights add up to at most
// 256, so that every channel comes out below 256.
void MixRows(SurfaceRows::Vectors vectors, uint32_t* out, const uint16_t* top, uint16_t topWeight,
             const uint16_t* bottom, uint16_t bottomWeight, size_t pixels);

// count filtered pixels (straight channels c and alpha a, blue in the low byte) laid over
// 32-bit pixels of byte channels: the pixel keeps (256 - a) / 256 of its colour and adds
// c x a / 256 x (a + 1) / 256 of each channel with a in the top byte, as the blit of an
// image of the filtered pixels would; alpha 0 leaves the pixel as it is. swapped: the
// surface holds red in the low byte and blue in the third.
void LayOver(SurfaceRows::Vectors vectors, uint32_t* dest, const uint32_t* filtered, int count,
             bool swapped);

} // namespace FilteredLanes
} // namespace Dudi
