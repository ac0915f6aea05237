// A pixel position: on the desktop, in a window's client area or on a surface.
#pragma once

namespace platform
{

struct Point
{
    int x = 0;
    int y = 0;

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
};

} // namespace platform
