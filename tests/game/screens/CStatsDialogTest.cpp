// The results sheet's count ends on the very figures the level earned, whether it runs
// out by itself or a click cuts it short.
#include "GameRun.h"

#include "game/screens/CStatsDialog.h"
#include "game/screens/GameBoardContext.h"
#include "game/screens/GameFlow.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

class StatsCount : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.StartWithProfile(L"Ann"));
        // The sheet's pictures and fonts come with the level's resources.
        ASSERT_NE(run.OpenLevel("data/configs/level_3.xml", true), nullptr);
    }
    CStatsDialog* Open(float playTime, int score)
    {
        run.app.GetBoardContext().ShowStatsDialog(playTime, score, L"gold");
        return dynamic_cast<CStatsDialog*>(run.app.FindDialog(DialogId::Stats));
    }
    void CloseSheet() { run.app.CloseDialog(DialogId::Stats); }

    game_testing::GameRun run;
};

struct Result
{
    float playTime;
    int score;
};

// Scores whose two hundred steps of score / 200 fall short of the whole in floats.
constexpr Result kResults[] = {{41.37f, 345}, {52.9f, 410}, {83.4f, 12480}, {7.0f, 1},
                               {119.99f, 999}, {30.0f, 0}};

TEST_F(StatsCount, ACountThatRunsOutShowsTheExactScoreAndTime)
{
    for (const Result& result : kResults)
    {
        CStatsDialog* stats = Open(result.playTime, result.score);
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(run.UpdateUntil([&] { return stats->GetCountState() == 5; }, 1000));
        EXPECT_EQ(int(stats->GetShownScore()), result.score) << "score " << result.score;
        EXPECT_EQ(CStatsDialog::FormatTime(stats->GetShownTime()),
                  CStatsDialog::FormatTime(result.playTime))
            << "time " << result.playTime;
        CloseSheet();
    }
}

TEST_F(StatsCount, AClickInTheMiddleOfTheCountShowsTheExactScore)
{
    for (const Result& result : kResults)
    {
        CStatsDialog* stats = Open(result.playTime, result.score);
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(run.UpdateUntil([&] { return stats->GetCountState() >= 3; }, 1000));
        run.Updates(37);
        stats->MouseDown(10, 10, 1);
        EXPECT_EQ(int(stats->GetShownScore()), result.score) << "score " << result.score;
        CloseSheet();
    }
}

} // namespace
