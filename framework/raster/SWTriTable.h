// The routine table of the triangle rasteriser: one span routine per destination format
// group and mode, filled once at start-up, and the dispatch that the front end calls for
// every triangle.
#pragma once

#include "raster/SWTriRecords.h"

#include <cstdint>

namespace Dudi
{

constexpr int kSWTriTableSize = 128;

// Index = group * 32 + mode flags; group 1 for XRGB8888, 2 for RGB565, 3 for RGB555 and 0
// for every other format code. Empty entries draw nothing.
extern SWTriFunc gSWTriFuncs[kSWTriTableSize];

// The table index of a mode and format, the same for registration and dispatch.
constexpr int SWTri_TableIndex(bool textured, bool alpha, bool gouraud, bool tint, int format,
                               bool bilinear)
{
    const int group = format == SWTRI_FORMAT_XRGB8888 ? 1
                      : format == SWTRI_FORMAT_RGB565 ? 2
                      : format == SWTRI_FORMAT_RGB555 ? 3
                                                      : 0;
    const unsigned mode = (textured ? SWTRI_TEX : 0u) | (alpha ? SWTRI_ALPHA : 0u) |
                          (gouraud ? SWTRI_GOURAUD : 0u) | (tint ? SWTRI_TINT : 0u) |
                          (bilinear ? SWTRI_BILINEAR : 0u);
    return group * 32 + int(mode);
}

// The routine of untextured triangles without vertex colours: the software path never fills
// a flat-coloured untextured triangle.
void SWTri_Null(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                const SWTriTexInfo* texInfo, const SWTriTint* tint);

// Fills every entry: untextured entries without Gouraud hold SWTri_Null in every group, the
// 32-bit groups hold their span routines, and the 16-bit groups' drawing entries stay empty
// until routines for them exist.
void SWTri_InitTable();

// Stores a routine at the entry of that mode and format and returns the entry's index.
int SWTri_RegisterVariant(bool textured, bool alpha, bool gouraud, bool tint, int format,
                          bool bilinear, SWTriFunc routine);

// Draws one triangle with the routine of its mode and format, when the entry holds one.
void SWTri_Dispatch(bool textured, bool alpha, bool gouraud, bool tint,
                    const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                    const SWTriTexInfo* texInfo, const SWTriTint* colour, int format,
                    bool bilinear);

} // namespace Dudi
