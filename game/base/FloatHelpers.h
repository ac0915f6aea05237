// Small float helpers of the game's motion and fades: clamp, approach, unit vectors and
// the dialogs' zoom-in curve.
#pragma once

#include "core/Vector2.h"

namespace Dudi
{

// The high bound is tested first, so with low > high a value above high gives high.
float Clamp(float value, float low, float high);

// The target when it is closer than step; otherwise value moved by step toward it.
float Approach(float value, float target, float step);

// The vector divided by its length; a zero vector comes back unchanged.
Vector2 NormalizeVector2(const Vector2& vector);

// Rises from 0 to 1.1 at 80 percent of the duration and falls back to 1.0 at the full
// duration; it keeps falling after it (0.5 at twice the duration). A duration of 0 has
// no meaning.
float ZoomInScale(float time, float duration);

} // namespace Dudi
