// One frame as the screen showed it: the presented area as opaque ARGB pixels, row after
// row without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform
{

struct DisplayFrame
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

} // namespace platform
