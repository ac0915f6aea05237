// Where two ARGB frames of the same size differ, so that a window is sent only the part
// of a frame that changed since the one it shows.
#pragma once

#include "Rect.h"

#include <cstdint>

namespace platform
{

// The smallest area holding every pixel in which after differs from before; empty when
// the frames are alike. Both are width x height, rows packed.
Rect ChangedArea(const uint32_t* before, const uint32_t* after, int width, int height);

} // namespace platform
