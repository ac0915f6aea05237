// Coordinate arithmetic of the drawing context that holds for any input: float
// positions truncated into 64 bits with saturation, and rectangles cut to a clip in 64
// bits, so that nothing overflows however far off the destination a caller draws.
#pragma once

#include "core/Rect.h"

#include <cmath>
#include <cstdint>

namespace Dudi
{
namespace graphicsmath
{

// Far beyond any image, yet far inside 64 bits: sums of a few such values never wrap.
constexpr int64_t kFar = int64_t(1) << 40;

// Toward zero; NaN gives 0 and values past kFar saturate there.
inline int64_t Truncate(double value)
{
    if (!(value == value))
        return 0;
    if (value >= double(kFar))
        return kFar;
    if (value <= -double(kFar))
        return -kFar;
    return int64_t(value);
}

// The same into an int: what goes on to an image routine's integer coordinates.
inline int32_t Truncate32(double value)
{
    const int64_t wide = Truncate(value);
    return wide > INT32_MAX ? INT32_MAX : wide < INT32_MIN ? INT32_MIN : int32_t(wide);
}

inline int32_t Saturate32(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}

// The rectangle (x, y, width, height) cut to clip: the clip's own rules (an empty
// overlap is all zeros, touching gives an empty rectangle at the touching place).
inline Rect Clip(int64_t x, int64_t y, int64_t width, int64_t height, const Rect& clip)
{
    const int64_t left = x > clip.mX ? x : clip.mX;
    const int64_t top = y > clip.mY ? y : clip.mY;
    const int64_t clipRight = int64_t(clip.mX) + clip.mWidth;
    const int64_t clipBottom = int64_t(clip.mY) + clip.mHeight;
    const int64_t right = x + width < clipRight ? x + width : clipRight;
    const int64_t bottom = y + height < clipBottom ? y + height : clipBottom;
    if (right - left < 0 || bottom - top < 0)
        return Rect();
    return Rect(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
}

} // namespace graphicsmath
} // namespace Dudi
