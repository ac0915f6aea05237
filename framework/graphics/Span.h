// One horizontal run of a scan-line fill: row y, from column x, width pixels.
#pragma once

#include <cstdint>

namespace Dudi
{

struct Span
{
    int32_t mY = 0;
    int32_t mX = 0;
    int32_t mWidth = 0;
};

} // namespace Dudi
