// The tutorial level and the cell tips in the game started in this process: the level's
// first bubble leads to the oxygen tip, the demonstrated swap waits for clicks on its two
// cells and makes the swap, and a cell tip is shown once for a profile.
#include "GameRun.h"

#include "game/base/UIScale.h"
#include "game/boards/CSimpleBoard.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"
#include "game/screens/CHelpDialog.h"

#include "core/AppDataFolder.h"
#include "platform/window/WinCodes.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

class TutorialHelp : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(GetAppDataFolder() + "data.dat");
        ASSERT_TRUE(run.StartWithProfileDuringLogos(L"Ann"));
    }
    // A level started again finds the game's resources loaded.
    // The level's pages or comic strip come first; the player skips them.
    CSimpleBoard* Open(const std::string& levelFile, bool first = true)
    {
        auto* board = dynamic_cast<CSimpleBoard*>(run.OpenLevel(levelFile, first));
        if (board == nullptr || (board->GetPages() == nullptr && board->GetComic() == nullptr))
            return board;
        EXPECT_TRUE(run.ClickThroughPages([&] { return board->GetPages() != nullptr; }) >= 0);
        if (board->GetComic() != nullptr)
        {
            ButtonWidget* skip = board->GetSkipButton();
            EXPECT_TRUE(run.UpdateUntil([&] { return skip->mVisible; }, 200));
            run.app.mWidgetManager->MouseMove(skip->mX + 5, skip->mY + 5);
            run.ClickCentre(skip);
            run.Updates(1);
        }
        EXPECT_EQ(board->GetComic(), nullptr);
        return board;
    }
    CHelpDialog* Bubble() { return dynamic_cast<CHelpDialog*>(run.app.FindDialog(DialogId::Help)); }
    // Updates until a bubble leading to the step is open; null when none comes.
    CHelpDialog* AwaitBubble(const std::string& linkTo, int limit = 2000)
    {
        run.UpdateUntil([&] { return Bubble() && Bubble()->GetLinkTo() == linkTo; }, limit);
        CHelpDialog* bubble = Bubble();
        return bubble && bubble->GetLinkTo() == linkTo ? bubble : nullptr;
    }
    // Lets the bubble finish opening, then closes it with Space and waits for it to go.
    void CloseWithSpace(CHelpDialog* bubble)
    {
        run.Updates(60);
        run.Key(platform::VirtualKey::Space);
        EXPECT_TRUE(run.UpdateUntil([&] { return Bubble() != bubble; }, 60));
    }
    void ClickCell(CSimpleBoard* board, const CCell* cell)
    {
        const Vector2 centre = cell->GetCenter();
        run.Click(board->mX + int(centre.x * gUIScale), board->mY + int(centre.y * gUIScale));
    }

    GameRun run;
};

TEST_F(TutorialHelp, TheTutorialExplainsOxygenAndDemonstratesASwapOnTheClickedCells)
{
    CSimpleBoard* board = Open("data/configs/level_0.xml");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->IsMouseInputLocked()) << "the tutorial's grid waits for its help";

    CHelpDialog* welcome = AwaitBubble("start_oxygen_help");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(board->GetCellManager()->AllSettled())
        << "the bubble stops the board: cells still falling would stand overlapping under it";
    EXPECT_TRUE(welcome->IsAnchored());
    EXPECT_TRUE(board->IsPaused());
    EXPECT_FALSE(welcome->WaitsForCellClick());
    CloseWithSpace(welcome);
    EXPECT_FALSE(board->IsPaused());

    // The general oxygen tip opens first and the tutorial's own replaces it at once.
    CHelpDialog* oxygen = AwaitBubble("start_sample_move", 200);
    ASSERT_NE(oxygen, nullptr);
    ASSERT_NE(oxygen->GetTargetCell(), nullptr);
    EXPECT_EQ(oxygen->GetTargetCell()->GetConfig().name, "oxygen");
    EXPECT_EQ(run.app.GetUserManager()->GetFlag("oxygen_help_flag"), 1);
    CloseWithSpace(oxygen);

    CHelpDialog* first = AwaitBubble("sample_move_step_2", 200);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->WaitsForCellClick());
    CCell* from = board->GetSampleMoveCell(0);
    CCell* to = board->GetSampleMoveCell(1);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(first->GetTargetCell(), from);
    EXPECT_TRUE(from->IsNeighbour(*to));
    // Only a click on the cell it points at closes it.
    run.Updates(60);
    run.Key(platform::VirtualKey::Space);
    ClickCell(board, board->GetCellManager()->GetCell(0, 0) == from
                         ? board->GetCellManager()->GetCell(7, 7)
                         : board->GetCellManager()->GetCell(0, 0));
    run.Updates(60);
    ASSERT_EQ(Bubble(), first);
    ClickCell(board, from);

    CHelpDialog* second = AwaitBubble("sample_move_step_2_end", 200);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(board->GetCellManager()->GetSelected(), from) << "the board picked the first cell";
    EXPECT_EQ(second->GetTargetCell(), to);
    EXPECT_TRUE(board->IsMouseInputLocked());
    run.Updates(60);
    ClickCell(board, to);
    ASSERT_TRUE(run.UpdateUntil([&] { return Bubble() == nullptr; }, 60));

    EXPECT_FALSE(board->IsMouseInputLocked()) << "the player plays on";
    EXPECT_TRUE(run.UpdateUntil([&] { return board->GetScore() > 0; }, 300))
        << "the demonstrated swap lines up a run";
    EXPECT_TRUE(board->GetTimedHelp().empty());
}

TEST_F(TutorialHelp, ACellTipIsShownOncePerProfileAndKeptInTheProfilesFile)
{
    CUserManager* users = run.app.GetUserManager();
    users->SetFlag("tutorial", 1);
    CSimpleBoard* board = Open("data/configs/level_1.xml");
    ASSERT_NE(board, nullptr);
    CHelpDialog* tip = nullptr;
    ASSERT_TRUE(run.UpdateUntil(
        [&]
        {
            tip = Bubble();
            return tip != nullptr;
        },
        2000));
    ASSERT_NE(tip->GetTargetCell(), nullptr);
    const std::string kind = tip->GetTargetCell()->GetConfig().name;
    EXPECT_EQ(users->GetFlag(kind + "_help_flag"), 1);
    CloseWithSpace(tip);

    // Read back from "data.dat" as the next start of the game would.
    CUserManager saved(&run.app);
    saved.Load();
    saved.SetActiveUser(L"Ann", false);
    EXPECT_EQ(saved.GetFlag(kind + "_help_flag"), 1);

    board->LeaveBoard();
    run.Updates(1);
    board = Open("data/configs/level_1.xml", false);
    ASSERT_NE(board, nullptr);
    for (const DynamicHelpRecord& waiting : board->GetDynamicHelp())
        EXPECT_NE(waiting.cellName, kind);
}

TEST_F(TutorialHelp, WithTipsOffTheTutorialOpensNoBubbleAndLetsThePlayerPlay)
{
    run.app.GetUserManager()->SetFlag("disable_tips", 1);
    CSimpleBoard* board = Open("data/configs/level_0.xml");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->GetTimedHelp().empty());
    run.Updates(1);
    EXPECT_FALSE(board->IsMouseInputLocked());
    run.Updates(1000);
    EXPECT_EQ(Bubble(), nullptr);
}

} // namespace
