// A small random drift: an offset that wanders within about -1..1 on each axis, blending
// smoothly into a new direction whenever it strays out. Win-caption letters and the
// board's picture effects sway with it.
#pragma once

#include "core/Vector2.h"

namespace Dudi
{

class CWanderMotion
{
public:
    CWanderMotion();

    // A new random unit direction that turns away from the current one on both axes.
    void PickDirection();
    void Update(float dt);
    Vector2 GetOffset() const { return mOffset; }

    Vector2 mOffset;
    Vector2 mDirection;
    Vector2 mPreviousDirection;
    // From the previous direction (0) to the current one (1), 0.01 an update.
    float mBlend = 0;
};

} // namespace Dudi
