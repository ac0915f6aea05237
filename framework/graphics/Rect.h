// An integer rectangle: columns x .. x + width - 1, rows y .. y + height - 1.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Dudi
{

class Rect
{
public:
    constexpr Rect() = default;
    constexpr Rect(int32_t x, int32_t y, int32_t width, int32_t height)
        : mX(x), mY(y), mWidth(width), mHeight(height)
    {
    }

    // The overlap of the two rectangles. Rectangles that only touch give an empty
    // rectangle at the touching position; rectangles apart from each other give all zeros.
    constexpr Rect Intersection(const Rect& other) const
    {
        const int32_t left = std::max(mX, other.mX);
        const int32_t right = std::min(mX + mWidth, other.mX + other.mWidth);
        const int32_t top = std::max(mY, other.mY);
        const int32_t bottom = std::min(mY + mHeight, other.mY + other.mHeight);
        if (right - left < 0 || bottom - top < 0)
            return Rect();
        return Rect(left, top, right - left, bottom - top);
    }

    constexpr bool operator==(const Rect& other) const
    {
        return mX == other.mX && mY == other.mY && mWidth == other.mWidth &&
               mHeight == other.mHeight;
    }
    constexpr bool operator!=(const Rect& other) const { return !(*this == other); }

    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace Dudi
