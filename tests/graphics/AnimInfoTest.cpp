/*
 * Checks how AnimInfo::Compute turns a cel count, begin and end delays and the fields already set
 * into a frame map, a frame count, per-frame delays and a total time, and how SetPerFrameDelay
 * grows its list of delays.
 */
#include "graphics/AnimInfo.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::AnimInfo;
using Frames = std::vector<int32_t>;

TEST(AnimInfo, PingPongRunsUpAndBackWithoutRepeatingTheEnds)
{
    AnimInfo info;
    info.mAnimType = Dudi::ANIM_PINGPONG;
    info.mFrameDelay = 7;
    // Four cels run 0 to 3 and back down through 2 and 1 only, giving six frames, each held for
    // the frame delay of 7.
    info.Compute(4, 0, 0);
    EXPECT_EQ(info.mFrameMap, Frames({0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(info.mNumCels, 6);
    EXPECT_EQ(info.mTotalAnimTime, 6 * 7);
    EXPECT_TRUE(info.mPerFrameDelay.empty());
}

TEST(AnimInfo, PingPongOfOneCelHasNoFrameMap)
{
    AnimInfo info;
    info.mAnimType = Dudi::ANIM_PINGPONG;
    info.Compute(1, 0, 0);
    EXPECT_TRUE(info.mFrameMap.empty());
    EXPECT_EQ(info.mNumCels, 1);
    EXPECT_EQ(info.mTotalAnimTime, 1);
}

TEST(AnimInfo, BeginAndEndDelaysFillTheGapsWithTheFrameDelay)
{
    AnimInfo info;
    info.mAnimType = Dudi::ANIM_LOOP;
    info.mFrameDelay = 3;
    // Five frames: 10 for the first, 20 for the last and 3 for each of the three between, so 10 +
    // 9 + 20 = 39.
    info.Compute(5, 10, 20);
    EXPECT_EQ(info.mPerFrameDelay, Frames({10, 3, 3, 3, 20}));
    EXPECT_EQ(info.mTotalAnimTime, 39);
}

TEST(AnimInfo, NothingToCountStillGivesOneFrame)
{
    AnimInfo info;
    info.mFrameDelay = 0;
    info.Compute(0, 0, 0);
    EXPECT_EQ(info.mNumCels, 1);
    EXPECT_EQ(info.mFrameDelay, 1);
    EXPECT_EQ(info.mTotalAnimTime, 1);
}

TEST(AnimInfo, AnExplicitFrameMapSetsTheFrameCountAndTrimsDelays)
{
    AnimInfo info;
    info.mAnimType = Dudi::ANIM_ONCE;
    info.mFrameDelay = 2;
    info.mFrameMap = {3, 3, 0};
    info.SetPerFrameDelay(4, 9); // beyond the three frames: dropped
    info.SetPerFrameDelay(1, 5);
    // The map's three entries set the frame count, not the 4 cels passed; the delays are 2 + 5 + 2
    // = 9.
    info.Compute(4, 0, 0);
    EXPECT_EQ(info.mNumCels, 3);
    EXPECT_EQ(info.mPerFrameDelay, Frames({2, 5, 2}));
    EXPECT_EQ(info.mTotalAnimTime, 9);
}

TEST(AnimInfo, PerFrameDelaysGrowWithZerosAndIgnoreNegativeFrames)
{
    AnimInfo info;
    info.SetPerFrameDelay(2, 8);
    EXPECT_EQ(info.mPerFrameDelay, Frames({0, 0, 8}));
    info.SetPerFrameDelay(0, 4);
    info.SetPerFrameDelay(-1, 6);
    EXPECT_EQ(info.mPerFrameDelay, Frames({4, 0, 8}));
}

} // namespace
