/*
 * Each update moves the offset by a velocity blended from the previous direction to the current
 * one. When the offset leaves -1..1 on either axis, the blend restarts, the current direction
 * becomes the previous one and a new one is picked.
 */
#include "CWanderMotion.h"

#include "game/base/FloatHelpers.h"

#include "core/MersenneTwister.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{

CWanderMotion::CWanderMotion()
{
    PickDirection();
}

void CWanderMotion::PickDirection()
{
    Vector2 next(0.5f - Rand(1.0f), 0.5f - Rand(1.0f));
    // A zero component, as at the first pick, keeps the sign it was drawn with.
    if (mDirection.x != 0 && (mDirection.x > 0) == (next.x > 0))
        next.x = -next.x;
    if (mDirection.y != 0 && (mDirection.y > 0) == (next.y > 0))
        next.y = -next.y;
    mDirection = NormalizeVector2(next);
}

void CWanderMotion::Update(float dt)
{
    // Only a zero direction is this short.
    if (std::hypot(mDirection.x, mDirection.y) < 0.8f)
        PickDirection();
    mBlend = std::min(mBlend + 0.01f, 1.0f);
    const Vector2 velocity = mDirection * mBlend + mPreviousDirection * (1 - mBlend);
    mOffset = mOffset + velocity * dt;
    if (std::fabs(mOffset.x) > 1 || std::fabs(mOffset.y) > 1)
    {
        mBlend = 0;
        mPreviousDirection = mDirection;
        PickDirection();
    }
}

} // namespace Dudi
