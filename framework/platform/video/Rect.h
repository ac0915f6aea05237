// A pixel rectangle of the platform layer: surface areas, the desktop's work area and a
// window's client area on the desktop. Right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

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

    // Edges in 64 bits: rectangles reaching past the int limits compare as drawn.
    bool Contains(const Rect& inner) const
    {
        return inner.x >= x && inner.y >= y && End(inner.x, inner.width) <= End(x, width) &&
               End(inner.y, inner.height) <= End(y, height);
    }

    // The common part; empty rectangles come out as all zeros. A width or height beyond
    // the int range is cut to its largest value.
    Rect Intersect(const Rect& other) const
    {
        const int64_t left = std::max(x, other.x);
        const int64_t top = std::max(y, other.y);
        const int64_t right = std::min(End(x, width), End(other.x, other.width));
        const int64_t bottom = std::min(End(y, height), End(other.y, other.height));
        if (right <= left || bottom <= top)
            return Rect{};
        return Rect{int(left), int(top), int(std::min<int64_t>(right - left, INT32_MAX)),
                    int(std::min<int64_t>(bottom - top, INT32_MAX))};
    }

    // The smallest rectangle holding both; an empty one adds nothing.
    Rect Union(const Rect& other) const
    {
        if (other.IsEmpty())
            return IsEmpty() ? Rect{} : *this;
        if (IsEmpty())
            return other;
        const int left = std::min(x, other.x);
        const int top = std::min(y, other.y);
        return Rect{left, top, int(std::max(End(x, width), End(other.x, other.width)) - left),
                    int(std::max(End(y, height), End(other.y, other.height)) - top)};
    }

    bool operator==(const Rect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }

private:
    static int64_t End(int start, int length) { return int64_t(start) + length; }
};

} // namespace platform
