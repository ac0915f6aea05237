// A screen in memory for the widget manager to draw into: an image of 32-bit
// 0xAARRGGBB pixels, all 0 until something draws, that tests read pixel by pixel.
#pragma once

#include "graphics/MemoryImage.h"

#include <cstdint>

namespace testing_support
{

class MemoryScreen
{
public:
    MemoryScreen(int width, int height) : mImage(nullptr) { mImage.Create(width, height); }

    Dudi::MemoryImage* Image() { return &mImage; }
    uint32_t Pixel(int x, int y) { return mImage.GetBits()[y * mImage.mWidth + x]; }
    // How many pixels of the rectangle hold the colour.
    int Count(const Dudi::Rect& rect, uint32_t color)
    {
        int count = 0;
        for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
        {
            for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
                count += Pixel(x, y) == color ? 1 : 0;
        }
        return count;
    }
    // How many pixels of the rectangle lie within 2 of the colour in every channel:
    // drawing at full alpha takes 255 to 254.
    int CountNear(const Dudi::Rect& rect, uint32_t color)
    {
        int count = 0;
        for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
        {
            for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
            {
                const uint32_t pixel = Pixel(x, y);
                bool near = true;
                for (int shift = 0; shift < 32; shift += 8)
                {
                    const int difference =
                        int((pixel >> shift) & 0xFF) - int((color >> shift) & 0xFF);
                    near = near && difference >= -2 && difference <= 2;
                }
                count += near ? 1 : 0;
            }
        }
        return count;
    }
    void Clear()
    {
        uint32_t* bits = mImage.GetBits();
        for (int i = 0; i < mImage.mWidth * mImage.mHeight; ++i)
            bits[i] = 0;
    }

private:
    Dudi::MemoryImage mImage;
};

} // namespace testing_support
