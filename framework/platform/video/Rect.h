// A pixel rectangle of the platform layer: surface areas, the desktop's work area and a
// window's client area on the desktop. Right and bottom are exclusive.
#pragma once

#include <algorithm>

namespace platform
{

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }

    bool Contains(const Rect& inner) const
    {
        return inner.x >= x && inner.y >= y && inner.Right() <= Right() &&
               inner.Bottom() <= Bottom();
    }

    // The common part; empty rectangles come out as all zeros.
    Rect Intersect(const Rect& other) const
    {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int right = std::min(Right(), other.Right());
        const int bottom = std::min(Bottom(), other.Bottom());
        if (right <= left || bottom <= top)
            return Rect{};
        return Rect{left, top, right - left, bottom - top};
    }

    bool operator==(const Rect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
};

} // namespace platform
