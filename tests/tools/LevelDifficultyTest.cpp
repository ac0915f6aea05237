// The level measurements on the generated data set: which levels are measured and how,
// and that a row of seeds gives the same figures on every run, since the data's README
// keeps them.
#include "LevelDifficulty.h"
#include "TestBoardContext.h"
#include "game/boards/PrivateAppDataFolder.h"

#include "game/base/UIScale.h"

#include "app/DudiAppBase.h"
#include "support/ScopedWorkingFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using autoplay::BoardKind;

class LevelDifficulty : public testing::Test
{
protected:
    LevelDifficulty() : mContext(mApp) { Dudi::gUIScale = 1.0f; }

    testing_support::ScopedWorkingFolder mFolder{DUDI_DATA_ROOT};
    board_testing::PrivateAppDataFolder mAppData;
    Dudi::DudiAppBase mApp;
    board_testing::TestBoardContext mContext;
};

TEST_F(LevelDifficulty, TellsTheBoardKindAsTheGameChoosesIt)
{
    const std::pair<const char*, BoardKind> cases[] = {
        {"data/configs/level_1.xml", BoardKind::Match},
        {"data/configs/level_13.xml", BoardKind::Pairs},
        {"data/configs/level_15.xml", BoardKind::Puzzle},
        {"data/configs/competition/shark.xml", BoardKind::Competition},
        {"data/configs/no_such_level.xml", BoardKind::Match}};
    for (const auto& [file, kind] : cases)
        EXPECT_EQ(autoplay::KindOfLevel(file), kind) << file;
}

TEST_F(LevelDifficulty, MeasuresTheMapWithItsFollowUpsAndTheCompetitions)
{
    const std::vector<std::string> levels = autoplay::GameLevels();
    ASSERT_GE(levels.size(), 10u);
    EXPECT_EQ(levels.front(), "data/configs/level_1.xml");
    EXPECT_EQ(std::count(levels.begin(), levels.end(), "data/configs/level_0.xml"), 0);
    EXPECT_EQ(levels.back(), "data/configs/competition/shark.xml");
    const auto at = [&](const std::string& level)
    { return std::find(levels.begin(), levels.end(), level) - levels.begin(); };
    EXPECT_EQ(at("data/configs/level_5b.xml"), at("data/configs/level_5.xml") + 1);
    EXPECT_LT(at("data/configs/level_1.xml"), at("data/configs/level_2.xml"));
    EXPECT_EQ(std::count(levels.begin(), levels.end(), "data/configs/level_1.xml"), 1);
}

// The same seeds give the same runs; the figures stay within what the runs allow.
TEST_F(LevelDifficulty, ASeedRowGivesTheSameFiguresEveryTime)
{
    const auto first = autoplay::MeasureLevel(mContext, "data/configs/level_1.xml", 5, 2, 60000);
    const auto again = autoplay::MeasureLevel(mContext, "data/configs/level_1.xml", 5, 2, 60000);
    ASSERT_TRUE(first.played);
    EXPECT_EQ(first.runs, 2);
    EXPECT_EQ(first.wins, 2) << "the first level is won by the first move every time";
    EXPECT_GT(first.fewestMoves, 0);
    EXPECT_LE(first.fewestMoves, first.meanMoves);
    EXPECT_LE(first.meanMoves, first.mostMoves);
    EXPECT_GT(first.meanSeconds, 0);
    EXPECT_EQ(again.wins, first.wins);
    EXPECT_EQ(again.meanMoves, first.meanMoves);
    EXPECT_EQ(again.mostMoves, first.mostMoves);
}

// A run cut short before the level is decided counts as lost.
TEST_F(LevelDifficulty, AnUndecidedRunIsNotAWin)
{
    const auto report = autoplay::MeasureLevel(mContext, "data/configs/level_1.xml", 5, 1, 50);
    EXPECT_EQ(report.runs, 1);
    EXPECT_EQ(report.wins, 0);
    EXPECT_EQ(report.meanMoves, 0);
}

// A bubble of the level's own, which shows even with tips off, does not hold the
// auto-player up until its oxygen runs out.
TEST_F(LevelDifficulty, PlaysALevelThatOpensABubbleOfItsOwn)
{
    const auto report = autoplay::MeasureLevel(mContext, "data/configs/level_8.xml", 1, 1, 60000);
    EXPECT_EQ(report.wins, 1);
}

// The last and longest match level is still within the auto-player's reach: its anchors
// come down, the starfish are born and taken, and the run of seed 4 wins it.
TEST_F(LevelDifficulty, WinsTheHardestMatchLevel)
{
    const auto report = autoplay::MeasureLevel(mContext, "data/configs/level_30.xml", 4, 1, 60000);
    EXPECT_EQ(report.wins, 1);
}

TEST_F(LevelDifficulty, LeavesPairsAndPuzzleBoardsUnplayedAndSaysSo)
{
    std::vector<autoplay::LevelReport> reports = {
        autoplay::MeasureLevel(mContext, "data/configs/level_13.xml", 1, 3, 60000),
        autoplay::MeasureLevel(mContext, "data/configs/level_15.xml", 1, 3, 60000)};
    for (const auto& report : reports)
    {
        EXPECT_FALSE(report.played) << report.level;
        EXPECT_EQ(report.runs, 0) << report.level;
    }
    autoplay::LevelReport won;
    won.level = "data/configs/competition/3.xml";
    won.kind = BoardKind::Competition;
    won.played = true;
    won.runs = 3;
    won.wins = 2;
    won.meanMoves = 21.5;
    won.fewestMoves = 20;
    won.mostMoves = 23;
    won.meanSeconds = 40.4;
    reports.push_back(won);
    EXPECT_EQ(autoplay::FormatTable(reports),
              "| level | board | won | win rate | moves (mean) | moves (range) | play time (mean, "
              "s) |\n| --- | --- | --- | --- | --- | --- | --- |\n"
              "| level_13.xml | pairs | not played | | | | |\n"
              "| level_15.xml | puzzle | not played | | | | |\n"
              "| competition/3.xml | competition | 2/3 | 67% | 21.5 | 20-23 | 40 |\n");
}

} // namespace
