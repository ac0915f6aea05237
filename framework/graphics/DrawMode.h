// How drawing combines with the destination. Images receive the mode as a plain int and
// draw nothing for values they do not know.
#pragma once

#include <cstdint>

namespace Dudi
{

enum DrawMode : int32_t
{
    DRAWMODE_NORMAL = 0,   // source-over alpha blending
    DRAWMODE_ADDITIVE = 1, // colour added to the destination, saturating at 255
};

} // namespace Dudi
