// A source colour key: pixels whose colour lies in [low, high] are not copied by a keyed
// blit. The values are pixels of the surface's own layout.
#pragma once

#include <cstdint>

namespace platform
{

struct ColorKey
{
    uint32_t low = 0;
    uint32_t high = 0;
};

} // namespace platform
