// One corner of a textured triangle; triangles travel as consecutive groups of three.
#pragma once

#include <cstdint>

namespace Dudi
{

struct TriVertex
{
    float x = 0; // destination pixels, before the caller's offset
    float y = 0;
    float u = 0; // texture coordinates, 0..1 across the texture's full size
    float v = 0;
    uint32_t color = 0; // 0xAARRGGBB; 0 means the vertex has no colour
};

} // namespace Dudi
