// The comics in the running game: the tutorial's intro pages clicked through to the level,
// and the first level's strip left by its skip button, both through the widget manager
// as the window hands the clicks over.
#include "GameRun.h"

#include "game/boards/CSimpleBoard.h"
#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/profiles/CUserManager.h"

#include "core/AppDataFolder.h"
#include "widgets/ButtonWidget.h"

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

} // namespace
