// An integer point; the vertex of polygon fills.
#pragma once

#include <cstdint>

namespace Dudi
{

struct Point
{
    int32_t mX = 0;
    int32_t mY = 0;
};

} // namespace Dudi
