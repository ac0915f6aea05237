/*
 * Float helpers: clamping, stepping toward a target, normalizing 2D vectors, and a zoom scale that
 * overshoots to 1.1 before settling at 1.
 */
#include "FloatHelpers.h"

#include <cmath>

namespace Dudi
{

float Clamp(float value, float low, float high)
{
    if (value > high)
        return high;
    if (value < low)
        return low;
    return value;
}

float Approach(float value, float target, float step)
{
    // Snaps to the target when within one step, so it never overshoots: 0.9 toward 1 by 0.25 gives
    // 1.
    if (std::fabs(value - target) < step)
        return target;
    return value > target ? value - step : value + step;
}

Vector2 NormalizeVector2(const Vector2& vector)
{
    const float length = std::sqrt(vector.x * vector.x + vector.y * vector.y);
    // A zero vector comes back unchanged rather than dividing by zero.
    if (length == 0)
        return vector;
    return {vector.x / length, vector.y / length};
}

float ZoomInScale(float time, float duration)
{
    const float peakTime = 0.8f * duration;
    // With duration 1, the scale rises from 0 to 1.1 by time 0.8, then falls linearly to 1.0 at
    // time 1.
    if (time < peakTime)
        return 1.1f * time / peakTime;
    return 1.1f - (1.1f - 1.0f) * (time - peakTime) / (duration - peakTime);
}

} // namespace Dudi
