// An image of one colour for tests that tell by a pixel's colour which image was drawn.
#pragma once

#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>

namespace testing_support
{

class SolidImage : public Dudi::MemoryImage
{
public:
    SolidImage(int width, int height, uint32_t argb) : MemoryImage(nullptr)
    {
        Create(width, height);
        std::fill(GetBits(), GetBits() + width * height, argb);
        BitsChanged();
    }
};

// Side by side cells of the colours, each width x height: cell i lies at (i * width, 0).
class CellStrip : public Dudi::MemoryImage
{
public:
    CellStrip(int width, int height, std::initializer_list<uint32_t> colors) : MemoryImage(nullptr)
    {
        const int count = int(colors.size());
        Create(width * count, height);
        uint32_t* bits = GetBits();
        int cell = 0;
        for (const uint32_t color : colors)
        {
            for (int y = 0; y < height; ++y)
                std::fill(bits + y * width * count + cell * width,
                          bits + y * width * count + (cell + 1) * width, color);
            ++cell;
        }
        BitsChanged();
    }
};

} // namespace testing_support
