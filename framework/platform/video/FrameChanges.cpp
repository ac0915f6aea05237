#include "FrameChanges.h"

#include <cstring>

namespace platform
{

Rect ChangedArea(const uint32_t* before, const uint32_t* after, int width, int height)
{
    Rect changed;
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
    {
        const uint32_t* was = before + size_t(y) * size_t(width);
        const uint32_t* is = after + size_t(y) * size_t(width);
        // Most rows of a frame are as they were: a whole-row compare settles them fast.
        if (std::memcmp(was, is, rowBytes) == 0)
            continue;
        int left = 0;
        while (was[left] == is[left])
            ++left;
        int right = width;
        while (was[right - 1] == is[right - 1])
            --right;
        changed = changed.Union(Rect{left, y, right - left, 1});
    }
    return changed;
}

} // namespace platform
