/*
 * Pins the project's MersenneTwister and the global Rand and SRand helpers to std::mt19937. Each
 * Next value equals the standard output with bit 31 cleared, so values lie between 0 and
 * 2147483647. The Random fixture's TearDown reseeds the global generator with 4357, the seed it
 * holds at load, so each test sees the same starting sequence.
 */
#include "core/MersenneTwister.h"

#include <gtest/gtest.h>
#include <random>

namespace
{

using Dudi::MersenneTwister;

// Every test leaves gRandom as it is at load.
class Random : public testing::Test
{
protected:
    void TearDown() override { Dudi::SRand(4357); }
};

TEST_F(Random, FollowsTheReferenceSequenceWithTheTopBitCleared)
{
    MersenneTwister fromSeed5489(5489);
    // 3499211612, the first std::mt19937 output for seed 5489, less 2^31.
    EXPECT_EQ(fromSeed5489.Next(), 1351727964);

    // Past several regenerations of the 624-word state.
    for (unsigned seed : {5489u, 4357u, 1u, 0xFFFFFFFFu})
    {
        MersenneTwister generator(seed);
        std::mt19937 reference(seed);
        // 2000 draws cross three regenerations of the 624-word state, at draws 624, 1248 and 1872.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(uint32_t(generator.Next()), reference() & 0x7fffffffu)
                << "seed " << seed << " value " << i;
    }
}

TEST_F(Random, SeedZeroStandsFor4357AndReseedingRestarts)
{
    MersenneTwister zero(0);
    MersenneTwister reseeded(5489);
    reseeded.Next();
    // Seed(0) after a draw must restart the 4357 sequence from its beginning, dropping the
    // position already used.
    reseeded.Seed(0);
    std::mt19937 reference(4357);
    for (int i = 0; i < 700; ++i)
    {
        const int expected = int(reference() & 0x7fffffffu);
        ASSERT_EQ(zero.Next(), expected) << i;
        ASSERT_EQ(reseeded.Next(), expected) << i;
    }
}

TEST_F(Random, TheGlobalGeneratorStartsFromSeed4357)
{
    MersenneTwister atLoad(4357);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(Dudi::Rand(), atLoad.Next()) << i;

    Dudi::SRand(77);
    MersenneTwister reseeded(77);
    EXPECT_EQ(Dudi::Rand(), reseeded.Next());
}

TEST_F(Random, RangesAndFloatsDrawOneValueEach)
{
    Dudi::SRand(5489);
    MersenneTwister twin(5489);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Dudi::Rand(1u), 0u);
    for (int i = 0; i < 1000; ++i)
        twin.Next();

    for (unsigned range : {2u, 6u, 1000u, 0x80000000u, 0xFFFFFFFFu})
    {
        const unsigned drawn = Dudi::Rand(range);
        // A range is applied as a plain modulo of one draw. For ranges of 2^31 and above the draw
        // is already smaller, so it comes back unchanged.
        EXPECT_EQ(drawn, unsigned(twin.Next()) % range) << range;
    }

    for (int i = 0; i < 1000; ++i)
    {
        const float value = Dudi::Rand(10.0f);
        // Rand(max) scales one draw by max / 2147483647, so a draw of 2147483647 gives exactly
        // max.
        const double share = twin.Next() / 2147483647.0;
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 10.0f);
        ASSERT_NEAR(value, 10.0 * share, 1e-5) << i;
    }
    EXPECT_EQ(Dudi::Rand(0.0f), 0.0f);
}

} // namespace
