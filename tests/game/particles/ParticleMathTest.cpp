#include "game/particles/ParticleMath.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

// The sequence is the classic one: seed * 214013 + 2531011, its upper 16 bits scaled
// so that both ends of the range occur.
TEST(ParticleRandom, FollowsTheLinearCongruentialSequenceFromItsSeed)
{
    SeedParticleRandom(1);
    uint32_t seed = 1;
    for (int i = 0; i < 5; ++i)
    {
        seed = seed * 214013u + 2531011u;
        EXPECT_EQ(ParticleRandom(0, 65535), float(seed >> 16)) << i;
    }
    // Over a long run both ends of the range occur: the range is closed.
    SeedParticleRandom(1);
    float low = 10, high = -10;
    for (int i = 0; i < 1000000; ++i)
    {
        const float r = ParticleRandom(-1, 1);
        low = std::min(low, r);
        high = std::max(high, r);
        ASSERT_TRUE(r >= -1 && r <= 1) << r;
    }
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, 1);
    SeedParticleRandom(7);
    const float reversed = ParticleRandom(5, 2);
    EXPECT_TRUE(reversed >= 2 && reversed <= 5) << reversed;
}

TEST(ParticleRandom, SeedZeroTakesTheFrameworksGenerator)
{
    SeedParticleRandom(0);
    const float first = ParticleRandom(0, 1);
    SeedParticleRandom(0);
    EXPECT_NE(ParticleRandom(0, 1), first) << "two seeds drawn from the generator";
}

TEST(ParticleVectors, FastInverseRootIsWithinAFewThousandthsEverywhere)
{
    for (float x : {1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 3.0f, 100.0f, 12345.0f, 1e9f})
        EXPECT_NEAR(FastInvSqrt(x) * std::sqrt(x), 1.0f, 0.002f) << x;
    const Vector2 unit = NormalizeVector2Fast(Vector2(3, -4));
    EXPECT_NEAR(unit.x, 0.6f, 0.002f);
    EXPECT_NEAR(unit.y, -0.8f, 0.002f);
    const Vector2 zero = NormalizeVector2Fast(Vector2());
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(ParticleVectors, AngleOfOneVectorOrBetweenTwo)
{
    const float pi = 3.14159265f;
    EXPECT_FLOAT_EQ(AngleBetween(Vector2(0, 1), nullptr), pi / 2);
    EXPECT_FLOAT_EQ(AngleBetween(Vector2(-1, 0), nullptr), pi);
    const Vector2 up(0, -5);
    EXPECT_NEAR(AngleBetween(Vector2(2, 0), &up), pi / 2, 0.01f);
    // Equal directions: the approximate lengths must not push acos out of its domain.
    for (const Vector2 v : {Vector2(1, 0), Vector2(3, 3), Vector2(0.001f, 7)})
    {
        const float angle = AngleBetween(v, &v);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, 0, 0.1f);
    }
}

struct ArgbCase
{
    float red, green, blue, alpha;
    uint32_t packed;
};

class ColorToArgbTest : public testing::TestWithParam<ArgbCase>
{
};

TEST_P(ColorToArgbTest, PacksTruncatedChannelsWithoutClamping)
{
    const ArgbCase& c = GetParam();
    EXPECT_EQ(ColorToArgb(c.red, c.green, c.blue, c.alpha), c.packed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorToArgbTest,
                         testing::Values(ArgbCase{1, 1, 1, 1, 0xFFFFFFFFu}, ArgbCase{0, 0, 0, 0, 0},
                                         ArgbCase{0.5f, 0.25f, 0.999f, 0.5f, 0x7F7F3FFEu},
                                         // Red of 2 is 510: its ninth bit lands in the alpha byte.
                                         ArgbCase{2, 0, 0, 0, 0x01FE0000u},
                                         // A negative blue borrows from every channel above it.
                                         ArgbCase{0, 0, -0.01f, 1, 0xFEFFFFFEu}));

TEST(ParticleBounds, StartsAtTheFirstPointAndGrowsToTheOthers)
{
    ParticleBounds box;
    box.Extend(5, -3);
    EXPECT_FALSE(box.mEmpty);
    EXPECT_EQ(box.mMinX, 5);
    EXPECT_EQ(box.mMaxY, -3);
    box.Extend(-1, 10);
    box.Extend(2, 0);
    EXPECT_EQ(box.mMinX, -1);
    EXPECT_EQ(box.mMaxX, 5);
    EXPECT_EQ(box.mMinY, -3);
    EXPECT_EQ(box.mMaxY, 10);
}

} // namespace
