// The entry into the software triangle rasteriser: a strip of float vertices is cut into
// triangles, each clipped to the clip rectangle, converted to 16.16 fixed point and drawn
// as a fan through the routine table. The front end knows nothing of image classes: the
// caller hands it raw destination pixels and the texture's texels and flags.
#pragma once

#include "raster/SWTriRecords.h"

#include <cstdint>

namespace Dudi
{

// One strip vertex: destination pixels, texture coordinates as fractions of the texture's
// width and height, and a colour 0xAARRGGBB read only when vertex colours are asked for.
struct SWTriVertex
{
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint32_t color = 0;
};

// The texture of a strip: texels row after row, and whether any of them is partly or
// wholly transparent (the image's flags, brought up to date by the caller).
struct SWTriTexture
{
    const uint32_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    bool hasTrans = false;
};

// Destination pixels that may be touched: columns x to x + width - 1, rows y to
// y + height - 1, lying inside the destination.
struct SWTriClipRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Draws triangle k of the strip from vertices (k, k+1, k+2), with the last two exchanged
// for odd k. A tint other than opaque white modulates; no texture draws untextured
// triangles, which only vertex colours make visible; the linear-blend flag filters the
// texture and always blends. bits addresses the destination's pixel (0, 0), pitch is in
// bytes and format is one of the SWTRI_FORMAT codes (any other code draws as ARGB8888).
// Triangles with a coordinate that is not a finite number are skipped.
void SWTri_DrawStrip(const SWTriClipRect& clip, const SWTriTint& colour,
                     const SWTriVertex* vertices, int count, const SWTriTexture* texture,
                     void* bits, int32_t pitch, int format, bool linearBlend, bool vertexColours);

} // namespace Dudi
