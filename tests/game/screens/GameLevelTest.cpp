// A level played in the game started in this process on the generated data: the "Game"
// group loads behind the loading screen, the level's board is built and shown, the
// auto-player wins it, the results sheet takes the player back, and the rank lands in
// the profiles file; the exit dialog leaves a level, the lose dialog restarts it.
#include "AutoPlay.h"

#include "game/base/UIScale.h"
#include "game/boards/CSimpleBoard.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCellManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CExitDialog.h"
#include "game/screens/CLoseDialog.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/CSelectLevelScreen.h"
#include "game/screens/CStatsDialog.h"
#include "game/screens/GameBoardContext.h"

#include "platform/window/WinCodes.h"
#include "widgets/DialogButton.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

class GameLevel : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(run.StartWithProfileDuringLogos(L"Ann")); }
    CSimpleBoard* Open(const std::string& levelFile)
    {
        return dynamic_cast<CSimpleBoard*>(run.OpenLevel(levelFile, true));
    }
    // Play on the main menu, clicked until it takes the click once the logos are over;
    // the level map after its first update, null when it has gone again.
    CSelectLevelScreen* OpenMap()
    {
        const bool left = run.UpdateUntil(
            [&]
            {
                CMainMenuScreen* menu = run.app.GetMainMenu();
                if (menu)
                    run.ClickCentre(menu->GetButton(CMainMenuScreen::kPlay));
                return run.app.GetMainMenu() == nullptr;
            },
            1500);
        EXPECT_TRUE(left);
        run.Updates(1);
        return run.app.GetSelectLevelScreen();
    }
    // Points at the level's icon, lets the map see it under the pointer and clicks it.
    void ClickLevel(const LevelMapEntry& level)
    {
        const int x = int(level.x * gUIScale);
        const int y = int(level.y * gUIScale);
        run.app.mWidgetManager->MouseMove(x, y);
        run.Draw();
        run.Click(x, y);
    }
    bool OnScreen(Widget* widget)
    {
        return widget != nullptr && run.app.mWidgetManager->HasWidget(widget);
    }
    GameRun run;
};

TEST_F(GameLevel, AFreshProfileGoesFromTheMapStraightIntoTheTutorial)
{
    CSelectLevelScreen* map = OpenMap();
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(run.app.GetFlowState(), GameFlowState::Level);
    EXPECT_EQ(run.app.GetLevelFile(), "data\\configs\\level_0.xml");
    EXPECT_EQ(run.app.GetUserManager()->GetFlag("tutorial"), 1);
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300));
    // The next visit shows the map.
    run.Key(platform::VirtualKey::Escape);
    auto* exit = dynamic_cast<CExitDialog*>(run.app.FindDialog(DialogId::ExitLevel));
    ASSERT_NE(exit, nullptr);
    run.Updates(60);
    run.ClickCentre(exit->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 60));
    run.Updates(1);
    EXPECT_NE(run.app.GetSelectLevelScreen(), nullptr);
}

TEST_F(GameLevel, TheMapShowsRanksLocksLaterLevelsAndStartsTheCurrentOne)
{
    CUserManager* users = run.app.GetUserManager();
    users->SetFlag("tutorial", 1);
    users->SetLevelRank("data/configs/level_1.xml", L"silver");
    CSelectLevelScreen* map = OpenMap();
    ASSERT_NE(map, nullptr);
    run.Draw();
    const std::vector<LevelMapEntry>& levels = map->GetLevels();
    ASSERT_GE(levels.size(), 10u);
    EXPECT_EQ(map->GetCurrentLevel(), levels[1].levelFile);
    EXPECT_FALSE(map->GetNextButton()->mDisabled);
    // A locked level is never hovered.
    run.app.mWidgetManager->MouseMove(int(levels[3].x * gUIScale), int(levels[3].y * gUIScale));
    run.Draw();
    EXPECT_EQ(map->GetHoveredLevel(), "");
    // The current level pulses between 1.0 and 1.15.
    float smallest = 2;
    float largest = 0;
    run.app.mWidgetManager->MouseMove(0, 0);
    for (int i = 0; i < 200; ++i)
    {
        run.Updates(1);
        smallest = std::min(smallest, map->GetLevels()[1].scale);
        largest = std::max(largest, map->GetLevels()[1].scale);
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_NEAR(largest, 1.15f, 0.01f);
    // Next starts the current level.
    run.ClickCentre(map->GetNextButton());
    EXPECT_EQ(run.app.GetSelectLevelScreen(), nullptr);
    EXPECT_EQ(run.app.GetLevelFile(), levels[1].levelFile);
    ASSERT_TRUE(run.AwaitLoader());
}

// What a click on the map starts follows the profile and the pointer as they change, not
// the last drawn frame: a recorded run and its playback draw at other times.
TEST_F(GameLevel, TheMapFindsItsCurrentAndPointedLevelsWithoutBeingDrawn)
{
    CUserManager* users = run.app.GetUserManager();
    users->SetFlag("tutorial", 1);
    CSelectLevelScreen* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const std::vector<LevelMapEntry>& levels = map->GetLevels();
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(map->GetCurrentLevel(), levels[0].levelFile);
    // From here on the map is updated and handed input, never drawn.
    users->SetLevelRank(levels[0].levelFile, L"gold");
    run.app.TryFrameUpdate();
    EXPECT_EQ(map->GetCurrentLevel(), levels[1].levelFile);
    run.app.mWidgetManager->MouseMove(int(levels[1].x * gUIScale), int(levels[1].y * gUIScale));
    EXPECT_EQ(map->GetHoveredLevel(), levels[1].levelFile);
    run.app.mWidgetManager->MouseMove(int(levels[2].x * gUIScale), int(levels[2].y * gUIScale));
    EXPECT_EQ(map->GetHoveredLevel(), "");
    run.ClickCentre(map->GetNextButton());
    EXPECT_EQ(run.app.GetSelectLevelScreen(), nullptr);
    EXPECT_EQ(run.app.GetLevelFile(), levels[1].levelFile);
    ASSERT_TRUE(run.AwaitLoader());
}

TEST_F(GameLevel, AWonLevelShowsItsResultsAndRecordsTheRankOnTheWayBackToTheMap)
{
    run.app.GetUserManager()->SetFlag("tutorial", 1);
    CSelectLevelScreen* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const std::string level = map->GetLevels().front().levelFile;
    ASSERT_EQ(level, "data/configs/level_1.xml");
    ClickLevel(map->GetLevels().front());
    ASSERT_EQ(run.app.GetSelectLevelScreen(), nullptr);
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300));
    auto* board = dynamic_cast<CSimpleBoard*>(run.app.GetBoard());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(run.app.GetResourceGroup(), "Game");
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Level);
    EXPECT_EQ(run.app.GetLoadScreen(), nullptr);
    EXPECT_EQ(run.app.GetPreviousLevelPath(), "data/configs/level_0.xml");

    ASSERT_TRUE(game_testing::PlayOut(run, board, 20000));
    ASSERT_EQ(board->GetState(), MatchBoardState::Won);
    const std::wstring medal = board->GetMedal();
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.FindDialog(DialogId::Stats); }, 2000));
    auto* stats = dynamic_cast<CStatsDialog*>(run.app.FindDialog(DialogId::Stats));
    ASSERT_NE(stats, nullptr);
    // A click on the sheet ends the count with the full values.
    run.Updates(60);
    run.ClickCentre(stats);
    EXPECT_EQ(stats->GetCountState(), 5);
    EXPECT_FLOAT_EQ(stats->GetShownScore(), float(board->GetScore()));
    run.Updates(1);
    run.ClickCentre(stats->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 80));
    EXPECT_EQ(run.app.GetBoard(), nullptr);
    EXPECT_EQ(run.app.GetResourceGroup(), "Menu");
    run.Updates(2);
    run.Draw();
    // The map has moved on to the next level.
    EXPECT_EQ(run.app.GetSelectLevelScreen()->GetCurrentLevel(), "data/configs/level_2.xml");

    CUserManager reread(&run.app);
    reread.Load();
    reread.SetActiveUser(L"Ann", false);
    EXPECT_EQ(reread.GetLevelRank(level), medal);
    EXPECT_FALSE(medal.empty());
}

TEST_F(GameLevel, TheExitDialogResumesOnCancelAndLeavesForTheMapOnOk)
{
    CSimpleBoard* board = Open("data/configs/level_2.xml");
    ASSERT_NE(board, nullptr);
    run.Updates(150);
    ASSERT_EQ(run.app.mWidgetManager->mFocusWidget, board);
    ASSERT_FALSE(board->IsPaused());
    run.Key(platform::VirtualKey::Escape);
    auto* exit = dynamic_cast<CExitDialog*>(run.app.FindDialog(DialogId::ExitLevel));
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(board->IsPaused());
    EXPECT_FALSE(exit->LeadsToCompetition());
    // Escape again does nothing; Space is Cancel.
    run.Updates(60);
    run.Key(platform::VirtualKey::Escape);
    EXPECT_FALSE(exit->IsClosing());
    run.Key(platform::VirtualKey::Space);
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::ExitLevel); }, 60));
    EXPECT_FALSE(board->IsPaused());
    EXPECT_TRUE(OnScreen(board));

    run.Key(platform::VirtualKey::Escape);
    exit = dynamic_cast<CExitDialog*>(run.app.FindDialog(DialogId::ExitLevel));
    ASSERT_NE(exit, nullptr);
    run.Updates(60);
    run.ClickCentre(exit->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 60));
    EXPECT_EQ(run.app.GetBoard(), nullptr);
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Menu);
}

TEST_F(GameLevel, TheLoseDialogRestartsTheLevelOnTheSameBoard)
{
    CSimpleBoard* board = Open("data/configs/level_1.xml");
    ASSERT_NE(board, nullptr);
    run.Updates(150);
    board->SetPaused(true);
    run.app.GetBoardContext().ShowLoseDialog(1031);
    auto* lose = dynamic_cast<CLoseDialog*>(run.app.FindDialog(DialogId::Lose));
    ASSERT_NE(lose, nullptr);
    EXPECT_GE(lose->GetLineCount(), 1);
    run.Updates(60);
    // Escape is OK here and opens no exit dialog.
    run.Key(platform::VirtualKey::Escape);
    EXPECT_EQ(run.app.FindDialog(DialogId::ExitLevel), nullptr);
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Lose); }, 60));
    EXPECT_EQ(run.app.GetBoard(), board);
    EXPECT_TRUE(OnScreen(board));
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(board->GetState(), MatchBoardState::Playing);
}

struct PreviousLevel
{
    const char* name;
    const char* level;
    const char* previous;
};

class PreviousLevelPath : public testing::TestWithParam<PreviousLevel>
{
};

TEST_P(PreviousLevelPath, IsTheFileNumberedOneBelow)
{
    EXPECT_EQ(PreviousLevelFile(GetParam().level), GetParam().previous);
}

// Names without a number read as level 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, PreviousLevelPath,
    testing::Values(
        PreviousLevel{"Twelve", "data/configs/level_12.xml", "data/configs/level_11.xml"},
        PreviousLevel{"One", "data/configs/level_1.xml", "data/configs/level_0.xml"},
        PreviousLevel{"Zero", "data/configs/level_0.xml", "data/configs/level_-1.xml"},
        PreviousLevel{"Competition", "data/configs/competition/2.xml", "data/configs/level_-1.xml"},
        PreviousLevel{"Follow", "data/configs/level_5b.xml", "data/configs/level_4.xml"}),
    [](const testing::TestParamInfo<PreviousLevel>& info) { return std::string(info.param.name); });

} // namespace
