// The comics in the running game: the tutorial's intro pages clicked through to the level,
// the first level's strip left by its skip button, both through the widget manager as the
// window hands the clicks over, and the rival's strip after a race lost to him.
#include "GameRun.h"

#include "game/boards/CSimpleBoard.h"
#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCellManager.h"
#include "game/screens/CLoseDialog.h"

#include "core/AppDataFolder.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

class GameComics : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(run.StartWithProfile(L"Ann")); }
    CSimpleBoard* Open(const std::string& levelFile)
    {
        return dynamic_cast<CSimpleBoard*>(run.OpenLevel(levelFile, true));
    }

    game_testing::GameRun run;
};

TEST_F(GameComics, TheTutorialsIntroPagesAreClickedThroughToTheLevel)
{
    CSimpleBoard* board = Open("data/configs/level_0.xml");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetPages(), nullptr);
    // Two pages of two panels, and one click to end each page.
    const int clicks = run.ClickThroughPages([&] { return board->GetPages() != nullptr; });
    EXPECT_EQ(clicks, 6);
    ASSERT_TRUE(run.UpdateUntil([&] { return board->GetSlideOffsetValue() == 0; }, 400));
    EXPECT_EQ(board->GetState(), MatchBoardState::Playing);
}

TEST_F(GameComics, TheSkipButtonLeavesTheFirstLevelsStripForThePlay)
{
    CSimpleBoard* board = Open("data/configs/level_1.xml");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetComic(), nullptr);
    run.Updates(100);
    ASSERT_TRUE(board->GetSkipButton()->mVisible);
    EXPECT_FALSE(board->GetBackButton()->mVisible);
    run.app.mWidgetManager->MouseMove(board->GetSkipButton()->mX + 5,
                                      board->GetSkipButton()->mY + 5);
    run.ClickCentre(board->GetSkipButton());
    run.Updates(1);
    EXPECT_EQ(board->GetComic(), nullptr);
    EXPECT_FALSE(board->GetSkipButton()->mVisible);
    ASSERT_TRUE(run.UpdateUntil([&] { return board->GetSlideOffsetValue() == 0; }, 400));
    EXPECT_TRUE(board->GetBackButton()->mVisible);
    run.Updates(10);
    EXPECT_GT(board->GetPlayTime(), 0);
}

// Level 24 races a rival trader. Losing it and asking to play again records "not_win" and
// returns to the map; level 25, which has no strip of its own, then opens with the rival's.
TEST_F(GameComics, TheLevelAfterARaceLostToTheRivalOpensWithHisStrip)
{
    // No help bubble pauses the race, and the map, past its tutorial, stays on screen.
    run.app.GetUserManager()->SetFlag("disable_tips", 1);
    run.app.GetUserManager()->SetFlag("tutorial", 1);
    CSimpleBoard* race = Open("data/configs/level_24.xml");
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->GetCellManager()->HasAi());
    // A player who never moves keeps the turn and runs out of breath.
    ASSERT_TRUE(run.UpdateUntil([&] { return race->GetState() == MatchBoardState::Lost; }, 8000));
    auto* lose = dynamic_cast<CLoseDialog*>(run.app.FindDialog(DialogId::Lose));
    ASSERT_NE(lose, nullptr);
    run.Updates(60);
    run.ClickCentre(lose->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 120));
    EXPECT_EQ(run.app.GetBoard(), nullptr);
    EXPECT_EQ(run.app.GetUserManager()->GetLevelRank("data/configs/level_24.xml"), L"not_win");

    CSimpleBoard* next = Open("data/configs/level_25.xml");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->GetComic(), nullptr);
    EXPECT_EQ(next->GetComic()->GetPhraseCount(), 3u);
}

} // namespace
