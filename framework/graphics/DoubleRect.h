// The double-precision rectangle of float, rotated and stretched drawing.
#pragma once

#include <algorithm>

namespace Dudi
{

// Position and size in doubles; the default-constructed rectangle is all zero.
class DoubleRect
{
public:
    constexpr DoubleRect() = default;
    constexpr DoubleRect(double x, double y, double width, double height)
        : mX(x), mY(y), mWidth(width), mHeight(height)
    {
    }

    // As Rect::Intersection, on doubles.
    constexpr DoubleRect Intersection(const DoubleRect& other) const
    {
        const double left = std::max(mX, other.mX);
        const double right = std::min(mX + mWidth, other.mX + other.mWidth);
        const double top = std::max(mY, other.mY);
        const double bottom = std::min(mY + mHeight, other.mY + other.mHeight);
        // Rectangles that only touch give a zero-width or zero-height result on the shared edge;
        // only a negative span gives the empty rectangle at the origin. For example, (0,0,10,10)
        // and (10,0,5,5) give (10,0,0,5).
        if (right - left < 0 || bottom - top < 0)
            return DoubleRect();
        return DoubleRect(left, top, right - left, bottom - top);
    }

    double mX = 0;
    double mY = 0;
    double mWidth = 0;
    double mHeight = 0;
};

} // namespace Dudi
