#include "game/effects/CWanderMotion.h"

#include "core/MersenneTwister.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

TEST(WanderMotion, StartsStillWithAUnitDirection)
{
    SRand(5);
    const CWanderMotion wander;
    EXPECT_EQ(wander.GetOffset().x, 0);
    EXPECT_EQ(wander.GetOffset().y, 0);
    EXPECT_NEAR(std::hypot(wander.mDirection.x, wander.mDirection.y), 1, 1e-5);
}

TEST(WanderMotion, ANewDirectionTurnsAwayOnBothAxes)
{
    SRand(6);
    CWanderMotion wander;
    for (int i = 0; i < 200; ++i)
    {
        const Vector2 before = wander.mDirection;
        wander.PickDirection();
        EXPECT_LE(before.x * wander.mDirection.x, 0) << i;
        EXPECT_LE(before.y * wander.mDirection.y, 0) << i;
        EXPECT_NEAR(std::hypot(wander.mDirection.x, wander.mDirection.y), 1, 1e-5) << i;
    }
    wander.mDirection = Vector2();
    wander.Update(0.01f);
    EXPECT_NEAR(std::hypot(wander.mDirection.x, wander.mDirection.y), 1, 1e-5)
        << "a zero direction is replaced";
}

// Over a long run the offset stays near -1..1 on each axis (turning back takes a few
// updates, as the old direction blends out), turns back whenever it strays out, and
// blends into each new direction over 100 updates.
TEST(WanderMotion, DriftsWithinItsBoxAndBlendsIntoNewDirections)
{
    SRand(7);
    CWanderMotion wander;
    int turns = 0;
    float largest = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const float blend = wander.mBlend;
        wander.Update(0.01f);
        largest =
            std::max({largest, std::fabs(wander.GetOffset().x), std::fabs(wander.GetOffset().y)});
        if (wander.mBlend == 0)
            ++turns;
        else
            EXPECT_FLOAT_EQ(wander.mBlend, std::min(blend + 0.01f, 1.0f)) << i;
    }
    EXPECT_GT(turns, 10);
    EXPECT_LE(largest, 1.6f);
    EXPECT_GT(largest, 0.9f);
}

} // namespace
