// The records that pass between the triangle front end, the routine table and the span
// routines: fixed-point vertices, the tint, the texture description, the routine form,
// the mode flags that select a routine and the destination format codes.
#pragma once

#include <cstdint>

namespace Dudi
{

// One triangle corner in 16.16 fixed point. x, y are destination pixels; a, r, g, b the
// vertex colour (0..255.0), filled only for Gouraud triangles; u, v texel positions,
// filled only for textured ones.
struct SWTriFixedVertex
{
    int32_t x;
    int32_t y;
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t u;
    int32_t v;
};

// The drawing colour, 0..255 per channel; opaque white means no tint.
struct SWTriTint
{
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
};

// The texture a textured routine reads: 32-bit ARGB texels row after row with no gaps.
struct SWTriTexInfo
{
    const uint32_t* bits;
    uint32_t width;
    uint32_t texelCount;
};

// Every span routine draws one triangle in one fixed mode. The destination points at its
// pixel (0, 0) (32-bit or 16-bit pixels, as the routine's format says); the pitch is in
// bytes. Routines never change the vertices they are given.
using SWTriFunc = void (*)(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                           const SWTriTexInfo* texInfo, const SWTriTint* tint);

// Mode flags: a routine-table index is group * 32 + these bits.
constexpr unsigned SWTRI_BILINEAR = 1;
constexpr unsigned SWTRI_TINT = 2;
constexpr unsigned SWTRI_GOURAUD = 4;
constexpr unsigned SWTRI_ALPHA = 8;
constexpr unsigned SWTRI_TEX = 16;

// Destination format codes. Any code that is none of the last three draws as ARGB8888.
constexpr int SWTRI_FORMAT_ARGB8888 = 0x8888;
constexpr int SWTRI_FORMAT_XRGB8888 = 0x888;
constexpr int SWTRI_FORMAT_RGB565 = 0x565;
constexpr int SWTRI_FORMAT_RGB555 = 0x555;

} // namespace Dudi
