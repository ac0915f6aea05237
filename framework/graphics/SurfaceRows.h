// Whole-row routines of the 32-bit surface blits that run wider than four pixels at once:
// the copy of opaque values and the additive blend. Each has an SSE2 form, which every
// x86-64 processor runs, and an AVX2 form for the processors that have it; both leave the
// same pixels, and the blits take the widest the processor has.
#pragma once

#include <array>
#include <cstdint>

namespace Dudi
{
namespace SurfaceRows
{

enum class Vectors
{
    Sse2,
    Avx2,
};

// AVX2 when the processor and the system support it, else SSE2; looked up once.
Vectors Widest();

// count values copied to dest.
void Copy(Vectors vectors, uint32_t* dest, const uint32_t* values, int count);

// The factor (0 to 255) of each byte of a value in a scaled add, byte 0 first: the byte
// is multiplied by it and shifted down by 8 before it is added.
using ByteFactors = std::array<uint16_t, 4>;

// count native values added onto 32-bit pixels whose channels are the low three bytes,
// each byte capped at 255. A black value (its low three bytes 0) leaves the destination
// pixel whole; any other leaves its top byte 0. AddScaled scales each byte of the value
// by its factor first; whether a value is black is decided before the scaling.
void Add(Vectors vectors, uint32_t* dest, const uint32_t* values, int count);
void AddScaled(Vectors vectors, uint32_t* dest, const uint32_t* values, int count,
               const ByteFactors& factors);

} // namespace SurfaceRows
} // namespace Dudi
