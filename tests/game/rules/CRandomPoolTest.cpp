/*
 * Checks a weighted picker whose entries keep the order they were added in. Each entry gets a
 * range that starts where the previous one ended and is as long as its weight. Ranges stay at zero
 * after Add or AddWeight until RecomputeRanges runs or the next Pick rebuilds them. Picks draw
 * from the program-wide generator that SRand seeds.
 */
#include "game/rules/CRandomPool.h"

#include "core/MersenneTwister.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace Dudi;

// Every test leaves the program-wide generator as it is at load.
class RandomPool : public testing::Test
{
protected:
    void TearDown() override { SRand(4357); }

    // A name never picked has no key, so tests use count() or at() to tell absent from zero;
    // indexing with [] would add it at zero.
    std::map<std::string, int> Count(CRandomPool& pool, int picks)
    {
        std::map<std::string, int> counts;
        for (int i = 0; i < picks; ++i)
            ++counts[pool.Pick()];
        return counts;
    }
};

TEST_F(RandomPool, PicksInProportionToTheWeightsFromTheProgramWideGenerator)
{
    SRand(20240611);
    CRandomPool pool;
    pool.Add("rak", 1);
    pool.Add("yellow", 1);
    pool.Add("oxygen", 2);
    const int picks = 40000;
    const std::map<std::string, int> counts = Count(pool, picks);
    ASSERT_EQ(counts.size(), 3u);
    // Weights 1, 1 and 2 over a total of 4 give 0.25, 0.25 and 0.5; at 40000 picks a 0.25 share
    // spreads by about 0.002.
    EXPECT_NEAR(counts.at("rak") / double(picks), 0.25, 0.01);
    EXPECT_NEAR(counts.at("yellow") / double(picks), 0.25, 0.01);
    EXPECT_NEAR(counts.at("oxygen") / double(picks), 0.50, 0.01);

    // Each pick takes exactly one draw, r = Rand(total), from the shared generator.
    SRand(77);
    // Both streams restart at seed 77; NextFloat(4.0f) spans the total weight, and the cuts at 1
    // and 2 end the first two ranges, so a pick taking two draws falls out of step.
    MersenneTwister reference(77);
    for (int i = 0; i < 1000; ++i)
    {
        const float r = reference.NextFloat(4.0f);
        const char* expected = r < 1.0f ? "rak" : r < 2.0f ? "yellow" : "oxygen";
        ASSERT_EQ(pool.Pick(), expected) << "pick " << i << " r " << r;
    }
}

TEST_F(RandomPool, RangesFollowTheWeightsInOrder)
{
    CRandomPool pool;
    pool.Add("a", 1.5f);
    pool.Add("zero", 0);
    pool.Add("negative", -1);
    pool.Add("b", 2);
    for (const RandomPoolEntry& entry : pool.GetEntries())
    {
        EXPECT_EQ(entry.from, 0);
        EXPECT_EQ(entry.to, 0);
    }
    pool.RecomputeRanges();
    const std::vector<RandomPoolEntry>& entries = pool.GetEntries();
    // Ranges follow the running sum unclamped: "zero" is the empty [1.5, 1.5), "negative" runs
    // back to 0.5, and "b" starts there and ends at 2.5, the total.
    const float expected[][2] = {{0, 1.5f}, {1.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, 2.5f}};
    ASSERT_EQ(entries.size(), 4u);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].from, expected[i][0]) << entries[i].name;
        EXPECT_EQ(entries[i].to, expected[i][1]) << entries[i].name;
    }
    EXPECT_EQ(pool.GetTotalWeight(), 2.5f);
}

TEST_F(RandomPool, EmptyAndNegativeRangesAreNeverMatched)
{
    SRand(5);
    CRandomPool pool;
    pool.Add("zero", 0);
    pool.Add("a", 1);
    pool.Add("negative", -0.5f);
    pool.Add("b", 1);
    // The negative entry pulls "b" down to [0.5, 1.5): "a" wins where they overlap.
    const std::map<std::string, int> counts = Count(pool, 3000);
    EXPECT_EQ(counts.count("zero"), 0u);
    EXPECT_EQ(counts.count("negative"), 0u);
    // Ranges are zero [0, 0), a [0, 1), negative [1, 0.5) and b [0.5, 1.5); draws below 1 go to a,
    // the first match, the rest, 0.5 of 1.5, to b.
    EXPECT_NEAR(counts.at("a") / 3000.0, 2.0 / 3.0, 0.03);
    EXPECT_NEAR(counts.at("b") / 3000.0, 1.0 / 3.0, 0.03);
}

TEST_F(RandomPool, LastEntryWhenNoRangeIsHitAndEmptyNameFromAnEmptyPool)
{
    CRandomPool empty;
    EXPECT_EQ(empty.Pick(), "");

    CRandomPool zeros;
    zeros.Add("first", 0);
    zeros.Add("last", 0);
    // A total of 0 lets no range hold the draw, so every pick falls back to the last entry; "only"
    // covers all of [0, 1).
    EXPECT_EQ(Count(zeros, 20), (std::map<std::string, int>{{"last", 20}}));

    CRandomPool zeroLast;
    zeroLast.Add("only", 1);
    zeroLast.Add("never", 0);
    EXPECT_EQ(Count(zeroLast, 200), (std::map<std::string, int>{{"only", 200}}));
}

TEST_F(RandomPool, AddWeightChangesTheFirstEntryOfThatNameOnly)
{
    CRandomPool pool;
    pool.Add("coin", 1);
    pool.Add("rak", 1);
    pool.Add("coin", 1);
    pool.AddWeight("coin", 2.5f);
    pool.AddWeight("missing", 7);
    const std::vector<RandomPoolEntry>& entries = pool.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].weight, 3.5f);
    EXPECT_EQ(entries[1].weight, 1.0f);
    EXPECT_EQ(entries[2].weight, 1.0f);
    pool.RecomputeRanges();
    EXPECT_EQ(pool.GetTotalWeight(), 5.5f);
}

TEST_F(RandomPool, ChangesAfterAPickRebuildTheRangesAtTheNextPick)
{
    CRandomPool pool;
    pool.Add("a", 1);
    EXPECT_EQ(pool.Pick(), "a");
    EXPECT_EQ(pool.GetTotalWeight(), 1.0f);

    pool.Add("b", 1000000);
    // The new range stays unset until this Pick sees the change and puts "b" at [1, 1000001).
    EXPECT_EQ(pool.GetEntries()[1].to, 0);
    pool.Pick();
    EXPECT_EQ(pool.GetEntries()[1].from, 1.0f);
    EXPECT_EQ(pool.GetTotalWeight(), 1000001.0f);
    EXPECT_GT(Count(pool, 100)["b"], 95);

    pool.AddWeight("a", 1e9f);
    EXPECT_GT(Count(pool, 100)["a"], 95);
}

} // namespace
