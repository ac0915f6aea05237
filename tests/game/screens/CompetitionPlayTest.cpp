// A competition played in the game started in this process on the generated data: its
// button on the competition screen loads and shows the level against the computer
// opponent, a scripted player races it to the end, and the end, won or lost, or left by
// Escape, comes back to the competition screen, a win by way of its end strip; a win is
// kept in the profiles file. The pointer turns while the opponent thinks. The
// level map says once per profile that the competitions have opened.
#include "GameRun.h"

#include "game/boards/CompetitionPlayer.h"

#include "game/base/UIScale.h"
#include "game/boards/CSimpleBoard.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCellManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CCompetitionScreen.h"
#include "game/screens/CExitDialog.h"
#include "game/screens/CHelpDialog.h"
#include "game/screens/CLoseDialog.h"
#include "game/screens/CSelectLevelScreen.h"

#include "core/AppDataFolder.h"
#include "core/MersenneTwister.h"
#include "graphics/DDInterface.h"
#include "platform/window/WinCodes.h"
#include "support/ScopedWorkingFolder.h"
#include "widgets/DialogButton.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

class CompetitionPlay : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(GetAppDataFolder() + "data.dat");
        ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
        run.app.GetUserManager()->SetLevelRank("data/configs/level_6.xml", L"gold");
        run.Updates(10);
        run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kCompetition));
        run.Updates(1);
        ASSERT_NE(run.app.GetCompetitionScreen(), nullptr);
    }
    // Clicks the competition's button and runs until its board is on the screen, the
    // random stream started again from seed just before the board is built.
    CSimpleBoard* Start(int id, unsigned seed)
    {
        run.ClickCentre(run.app.GetCompetitionScreen()->GetButton(id));
        EXPECT_EQ(run.app.GetCompetitionScreen(), nullptr);
        EXPECT_EQ(run.app.GetFlowState(), GameFlowState::Level);
        EXPECT_EQ(run.app.GetLevelFile(), CCompetitionScreen::CompetitionLevel(id));
        EXPECT_NE(run.app.GetLoadScreen(), nullptr);
        EXPECT_TRUE(run.AwaitLoader());
        SRand(seed);
        EXPECT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300));
        return dynamic_cast<CSimpleBoard*>(run.app.GetBoard());
    }
    bool OnScreen(Widget* widget)
    {
        return widget != nullptr && run.app.mWidgetManager->HasWidget(widget);
    }
    void ClickCell(CSimpleBoard* board, const CCell& cell)
    {
        const Vector2 centre = cell.GetCenter();
        run.Click(board->mX + int(centre.x * gUIScale), board->mY + int(centre.y * gUIScale));
    }
    // The scripted player clicks its tools and cells until the board leaves Playing;
    // false when the updates run out first.
    bool PlayOut(CSimpleBoard* board, int maxUpdates)
    {
        // The player's mouse is over the window, where the game draws its own pointer.
        run.app.mMouseInWindow = true;
        run.app.ApplyCursor();
        for (int i = 0; i < maxUpdates && board->GetState() == MatchBoardState::Playing; ++i)
        {
            if (run.app.FindDialog(DialogId::NoTurns) || run.app.FindDialog(DialogId::Help))
                run.Key(platform::VirtualKey::Space);
            opponentMoved = opponentMoved || !board->GetCellManager()->IsPlayerTurn();
            NoteCursor(*board);
            board_testing::PlannedMove plan;
            if (board_testing::PlanMove(*board, plan))
            {
                if (plan.tool != 0)
                {
                    run.ClickCentre(board->GetToolButton(plan.tool));
                    ClickCell(board, *plan.target);
                }
                else
                {
                    ClickCell(board, *plan.swap.first);
                    ClickCell(board, *plan.swap.second);
                }
            }
            run.Updates(1);
        }
        return board->GetState() != MatchBoardState::Playing;
    }
    // What the pointer shows while the opponent thinks over its move, and while the
    // player's move is awaited without a tool; not while a dialog pauses the board (it
    // shows the arrow then, up to the first update after it has closed).
    void NoteCursor(CSimpleBoard& board)
    {
        const bool paused = board.IsPaused() || pausedBefore;
        pausedBefore = board.IsPaused();
        if (paused)
            return;
        const CCellManager& cells = *board.GetCellManager();
        const Image* shown = run.app.mDisplay ? run.app.mDisplay->mCursorImage : nullptr;
        if (cells.GetState() == CellManagerState::OpponentThinking)
        {
            bool turning = false;
            for (int frame = 0; frame < 36; ++frame)
                turning = turning ||
                          shown == run.app.GetImage("image_ai_cursor_" + std::to_string(frame));
            if (!turning)
                ++wrongCursor;
        }
        else if (cells.GetState() == CellManagerState::Waiting && cells.IsPlayerTurn())
        {
            ++(shown == run.app.GetImage("images/cursors/pointer.png") ? playerCursor
                                                                        : wrongCursor);
        }
    }
    // The rank of the level as the profiles file holds it.
    std::wstring SavedRank(const std::string& level)
    {
        CUserManager reread(&run.app);
        reread.Load();
        reread.SetActiveUser(L"Ann", false);
        return reread.GetLevelRank(level);
    }
    bool BackOnTheCompetitionScreen()
    {
        return run.UpdateUntil([&] { return OnScreen(run.app.GetCompetitionScreen()); }, 1000);
    }

    GameRun run;
    bool opponentMoved = false;
    int playerCursor = 0;
    int wrongCursor = 0;
    bool pausedBefore = false;
};

class CompetitionEnd : public CompetitionPlay, public testing::WithParamInterface<unsigned>
{
};

// Won or lost, the end comes back to the competition screen; only a win is kept, as gold
// whatever the time. The scripted player wins on seed 2 and loses on seed 4; the board's
// own tests hold each ending on levels made for it.
TEST_P(CompetitionEnd, ComesBackToTheCompetitionScreen)
{
    CSimpleBoard* board = Start(1, GetParam());
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->GetCellManager()->HasAi());
    EXPECT_TRUE(board->IsCompetition());
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Contests);
    const std::string level = CCompetitionScreen::CompetitionLevel(1);

    ASSERT_TRUE(PlayOut(board, 30000));
    EXPECT_TRUE(opponentMoved);
    // The pointer says whose turn it is: the turning bubbles whenever the opponent is seen
    // thinking on an unpaused board. Whether it is seen so depends on the tests run before
    // in the same process, so only a wrong pointer fails here.
    EXPECT_GT(playerCursor, 0);
    EXPECT_EQ(wrongCursor, 0);
    const bool won = board->GetState() == MatchBoardState::Won;
    if (won)
    {
        EXPECT_EQ(SavedRank(level), L"gold");
        run.Updates(100);
        // The player's click ends the level, without the statistics of a map level: the
        // contest's end strip tells the result, and its bubble says it.
        run.Click(run.app.mWidth / 2, run.app.mHeight / 2);
        EXPECT_EQ(run.app.FindDialog(DialogId::Stats), nullptr);
        ASSERT_EQ(board->GetState(), MatchBoardState::EndComic);
        CHelpDialog* result = nullptr;
        ASSERT_TRUE(run.UpdateUntil(
            [&]
            {
                result = dynamic_cast<CHelpDialog*>(run.app.FindDialog(DialogId::Help));
                if (result == nullptr && run.app.GetBoard() == board)
                    run.Click(run.app.mWidth / 2, run.app.mHeight / 2);
                return result != nullptr;
            },
            3000));
        EXPECT_EQ(result->GetText(), run.app.GetText(2203));
        EXPECT_EQ(run.app.GetCompetitionScreen(), nullptr) << "the result waits for the player";
        run.Updates(60);
        run.Key(platform::VirtualKey::Space);
        EXPECT_EQ(run.app.FindDialog(DialogId::Stats), nullptr);
    }
    else
    {
        ASSERT_EQ(board->GetState(), MatchBoardState::Lost);
        auto* lose = dynamic_cast<CLoseDialog*>(run.app.FindDialog(DialogId::Lose));
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->GetMessage(), run.app.GetText(board->AiCollectedAll() ? 1032 : 1031));
        run.Updates(60);
        run.ClickCentre(lose->GetOkButton());
    }
    ASSERT_TRUE(BackOnTheCompetitionScreen());
    EXPECT_EQ(run.app.GetBoard(), nullptr);
    EXPECT_EQ(run.app.GetResourceGroup(), "Menu");
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Menu);
    if (!won)
    {
        EXPECT_EQ(SavedRank(level), L"") << "a lost competition records nothing";
    }
    // The screen is shown afresh, with the same locks.
    CCompetitionScreen* screen = run.app.GetCompetitionScreen();
    EXPECT_FALSE(screen->GetButton(1)->mDisabled);
    EXPECT_TRUE(screen->GetButton(3)->mDisabled);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CompetitionEnd, testing::Values(2u, 4u),
                         [](const testing::TestParamInfo<unsigned>& info)
                         { return "Seed" + std::to_string(info.param); });

TEST_F(CompetitionPlay, EscapeLeavesACompetitionForTheCompetitionScreen)
{
    CSimpleBoard* board = Start(2, 1);
    ASSERT_NE(board, nullptr);
    run.Updates(300);
    run.Key(platform::VirtualKey::Escape);
    auto* exit = dynamic_cast<CExitDialog*>(run.app.FindDialog(DialogId::ExitLevel));
    ASSERT_NE(exit, nullptr);
    run.Updates(60);
    run.ClickCentre(exit->GetOkButton());
    ASSERT_TRUE(BackOnTheCompetitionScreen());
    EXPECT_EQ(SavedRank(CCompetitionScreen::CompetitionLevel(2)), L"");
}

} // namespace

// The level map opens at least one competition, and each it opens is a level against
// the computer opponent that the game can read.
TEST(CompetitionData, TheMapOpensCompetitionsAgainstTheOpponent)
{
    testing_support::ScopedWorkingFolder inside(DUDI_GAME_FOLDER);
    std::set<std::string> onTheMap;
    for (const LevelMapEntry& entry : ReadLevelMap("data/levels.xml"))
        onTheMap.insert(entry.levelFile);
    int opened = 0;
    for (int id = 1; id <= CCompetitionScreen::kCompetitionCount; ++id)
    {
        if (onTheMap.count(CCompetitionScreen::UnlockingLevel(id)) == 0)
            continue;
        ++opened;
        std::string file = CCompetitionScreen::CompetitionLevel(id);
        std::replace(file.begin(), file.end(), '\\', '/');
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_TRUE(CCellManager::LoadSettings(file).hasOpponent) << file;
    }
    EXPECT_GE(opened, 1);
}

class CompetitionHelp : public testing::Test, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(GetAppDataFolder() + "data.dat");
        ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
        users = run.app.GetUserManager();
        users->SetFlag("tutorial", 1);
    }
    // Play on the main menu, clicked once the menu takes it; the map after its first
    // update.
    CSelectLevelScreen* OpenMap()
    {
        EXPECT_TRUE(run.UpdateUntil(
            [&]
            {
                if (CMainMenuScreen* menu = run.app.GetMainMenu())
                    run.ClickCentre(menu->GetButton(CMainMenuScreen::kPlay));
                return run.app.GetMainMenu() == nullptr;
            },
            1500));
        run.Updates(1);
        return run.app.GetSelectLevelScreen();
    }

    GameRun run;
    CUserManager* users = nullptr;
};

// After the level that opens the competitions has been won, the next visit of the map
// tells of them once, centred, unless tips are off; either way it is not told again.
TEST_P(CompetitionHelp, TheMapTellsOnceThatTheCompetitionsAreOpen)
{
    const bool tipsOff = GetParam();
    users->SetFlag("disable_tips", tipsOff ? 1 : 0);
    ASSERT_NE(OpenMap(), nullptr);
    EXPECT_EQ(run.app.FindDialog(DialogId::Help), nullptr) << "not before the level is won";
    run.Key(platform::VirtualKey::Escape);
    run.Updates(1);

    users->SetLevelRank("data/configs/level_6.xml", L"gold");
    ASSERT_NE(OpenMap(), nullptr);
    auto* help = dynamic_cast<CHelpDialog*>(run.app.FindDialog(DialogId::Help));
    EXPECT_EQ(users->GetFlag("competition_open_help"), 1);
    if (tipsOff)
    {
        EXPECT_EQ(help, nullptr);
    }
    else
    {
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->mX + help->mWidth / 2, run.app.mWidth / 2);
        // The map waits under the bubble.
        run.Updates(600);
        EXPECT_FLOAT_EQ(run.app.GetSelectLevelScreen()->GetButtonAlpha(), 255);
        run.ClickCentre(help->GetOkButton());
        ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Help); }, 200));
    }
    run.Key(platform::VirtualKey::Escape);
    run.Updates(1);
    ASSERT_NE(OpenMap(), nullptr);
    run.Updates(5);
    EXPECT_EQ(run.app.FindDialog(DialogId::Help), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tips, CompetitionHelp, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Off" : "On"; });
