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
    // Edges are computed in 64 bits, so rectangles reaching past the int limits overlap as
    // drawn; a width or height beyond the int range is cut to its largest value.
    constexpr Rect Intersection(const Rect& other) const
    {
        const int64_t left = std::max(mX, other.mX);
        const int64_t right = std::min(int64_t(mX) + mWidth, int64_t(other.mX) + other.mWidth);
        const int64_t top = std::max(mY, other.mY);
        const int64_t bottom = std::min(int64_t(mY) + mHeight, int64_t(other.mY) + other.mHeight);
        if (right - left < 0 || bottom - top < 0)
            return Rect();
        return Rect(int32_t(left), int32_t(top), Clamp32(right - left), Clamp32(bottom - top));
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

private:
    static constexpr int32_t Clamp32(int64_t value)
    {
        return value > INT32_MAX ? INT32_MAX : int32_t(value);
    }
};

} // namespace Dudi
