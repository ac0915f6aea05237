/*
 * Pins what Clamp, Approach, NormalizeVector2 and ZoomInScale give at chosen inputs, including
 * reversed bounds, zero vectors and the ends of the zoom.
 */
#include "game/base/FloatHelpers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

TEST(FloatHelpers, ClampTestsTheHighBoundFirst)
{
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Clamp(2, 0, 3), 2);
    // With the low bound 3 above the high bound 1, the high test runs first: 2 is above 1 and
    // gives 1, while 0 is not and falls to the low test, giving 3.
    EXPECT_EQ(Clamp(2, 3, 1), 1);
    EXPECT_EQ(Clamp(0, 3, 1), 3);
}

TEST(FloatHelpers, ApproachStepsTowardTheTargetAndStopsOnIt)
{
    // A target nearer than the step is reached exactly: 1.0 stepping 0.1 toward 1.05 ends on 1.05.
    EXPECT_FLOAT_EQ(Approach(1.0f, 1.05f, 0.1f), 1.05f);
    EXPECT_FLOAT_EQ(Approach(1.0f, 2.0f, 0.1f), 1.1f);
    EXPECT_FLOAT_EQ(Approach(2.0f, 1.0f, 0.1f), 1.9f);
    // Exactly a step away still steps.
    EXPECT_EQ(Approach(0.0f, 2.0f, 2.0f), 2.0f);
    EXPECT_EQ(Approach(255.0f, 0.0f, 2.0f), 253.0f);
}

TEST(FloatHelpers, NormalizeVector2)
{
    const Vector2 unit = NormalizeVector2({3, -4});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, -0.8f);
    const Vector2 zero = NormalizeVector2({0, 0});
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(FloatHelpers, ZoomInScaleRisesOvershootsAndSettles)
{
    const float duration = 0.5f;
    EXPECT_EQ(ZoomInScale(0, duration), 0);
    // 0.2 of a 0.5 duration gives 0.55, 0.4 overshoots to 1.1, 0.5 settles at 1.0, and twice the
    // duration gives 0.5.
    EXPECT_FLOAT_EQ(ZoomInScale(0.2f, duration), 0.55f);
    EXPECT_FLOAT_EQ(ZoomInScale(0.8f * duration, duration), 1.1f);
    EXPECT_FLOAT_EQ(ZoomInScale(duration, duration), 1.0f);
    EXPECT_NEAR(ZoomInScale(2 * duration, duration), 0.5f, 1e-6);
}

} // namespace
