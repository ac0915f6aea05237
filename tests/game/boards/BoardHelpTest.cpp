// The board's help queues on the generated data set: timed bubbles in file order at
// their play time, cell tips that wait for their kind without holding up the others and
// are stored once per profile, the tutorial's steps, and tips switched off.
#include "BoardFixture.h"

#include "game/profiles/CUserManager.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace board_testing
{
namespace
{

// Keeps the level going for as long as a test plays.
const std::string kGoal =
    "<LevelGoals><Collect><Cell name=\"crab\" count=\"500\"/></Collect></LevelGoals>";

class BoardHelp : public BoardFixture
{
protected:
    BoardHelp() { mKeepHelp = true; }

    std::vector<std::string> WaitingKinds() const
    {
        std::vector<std::string> kinds;
        for (const Dudi::DynamicHelpRecord& record : mBoard->GetDynamicHelp())
            kinds.push_back(record.cellName);
        return kinds;
    }
    // One update; the bubble it opened, null when none.
    RecordingBubble* Update()
    {
        const size_t before = mContext.bubbles.size();
        mBoard->Update();
        return mContext.bubbles.size() > before ? mContext.bubbles.back().get() : nullptr;
    }
    int Flag(const std::string& name) { return mContext.users.GetFlag(name); }
};

TEST_F(BoardHelp, TimedBubblesOpenInFileOrderOnceTheirTimeHasComeWhilePlayStandsStill)
{
    OpenBoard& board = Open(WriteLevel(
        "", kGoal +
                "<HelpDialogs>"
                "<Dialog text=\"2\" image=\"images/help/help\" linkTo=\"400 300\" start_time=\"1\" "
                "special_marker=\"start_oxygen_help\"/>"
                "<Dialog text=\"3\" start_time=\"1\"/>"
                "<Dialog text=\"19\" image=\"images/help/help\" start_time=\"2\">"
                "<BackgroundObject name=\"IMAGE_CELL_RAK\" pos=\"10 20\"/></Dialog>"
                "</HelpDialogs>"));
    SlideIn();
    board.mPlayTime = 0.5f;
    EXPECT_EQ(Update(), nullptr);

    board.mPlayTime = 1.0f;
    RecordingBubble* first = Update();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, mContext.GetText(2));
    EXPECT_NE(first->image, nullptr);
    EXPECT_EQ(first->imageName, "images/help/help");
    EXPECT_EQ(first->anchorX, 400);
    EXPECT_EQ(first->anchorY, 300);
    EXPECT_TRUE(first->laidOut);
    EXPECT_EQ(first->linkTo, "start_oxygen_help");
    EXPECT_TRUE(board.IsPaused());

    // The second of the same time replaces it at the next update, as it is.
    RecordingBubble* second = Update();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text, mContext.GetText(3));
    EXPECT_EQ(second->image, nullptr);
    EXPECT_EQ(second->anchorX, -1);
    EXPECT_EQ(second->linkTo, "");

    // The later one waits: the paused board's play time stands still.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(Update(), nullptr);
    board.SetPaused(false);
    RecordingBubble* third = nullptr;
    for (int i = 0; i < 200 && third == nullptr; ++i)
        third = Update();
    ASSERT_NE(third, nullptr) << Describe();
    EXPECT_GE(board.GetPlayTime(), 2.0f);
    ASSERT_EQ(third->pictures.size(), 1u);
    EXPECT_EQ(third->pictures[0].name, "IMAGE_CELL_RAK");
    EXPECT_EQ(third->pictures[0].y, 20);
    EXPECT_TRUE(board.GetTimedHelp().empty());
}

TEST_F(BoardHelp, CellTipsPointAtTheirKindInTurnAndAreStoredOncePerProfile)
{
    const std::string level =
        WriteLevel("dynamic_help_wait=\"2\"",
                   kGoal + "<DynamicHelpDialogs>"
                           "<Dialog text=\"220\" image=\"images/help/help\" cellName=\"crab\"/>"
                           "<Dialog text=\"221\" image=\"images/help/help\" cellName=\"seahorse\"/>"
                           "<Dialog text=\"222\" image=\"images/help/help\" cellName=\"blue\"/>"
                           "</DynamicHelpDialogs>");
    OpenBoard& board = Open(level);
    std::vector<std::string> kinds = WaitingKinds();
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds.front(), "oxygen") << "the general tips come before the level's";
    EXPECT_EQ(kinds.back(), "blue");
    SlideIn();
    Settle();
    ASSERT_NE(board.FindCellOfKind("oxygen"), nullptr);

    board.mPlayTime = 2.0f;
    EXPECT_EQ(Update(), nullptr) << "not before the wait has passed";
    board.mPlayTime = 2.01f;
    // Kinds missing from the grid (seahorse, the chained and the rest) are passed over.
    for (const std::string kind : {"oxygen", "crab", "blue"})
    {
        RecordingBubble* tip = Update();
        ASSERT_NE(tip, nullptr) << kind;
        ASSERT_NE(tip->target, nullptr);
        EXPECT_EQ(tip->target->GetConfig().name, kind);
        EXPECT_TRUE(tip->anchoredToCell);
        EXPECT_NE(tip->image, nullptr);
        EXPECT_EQ(tip->imageName, "images/help/help");
        EXPECT_FALSE(tip->okHidden);
        EXPECT_EQ(Flag(kind + "_help_flag"), 1);
    }
    EXPECT_EQ(Update(), nullptr);
    EXPECT_EQ(Flag("seahorse_help_flag"), -1);
    kinds = WaitingKinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "seahorse"), kinds.end());

    // Another level with the same profile leaves out the general tip already seen; the
    // level's own bubbles are part of the level and come again.
    Open(WriteLevel("", ""));
    kinds = WaitingKinds();
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), "oxygen"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "stone"), kinds.end());
}

TEST_F(BoardHelp, NoBubbleOpensOnceTheLevelIsDecided)
{
    OpenBoard& board =
        Open(WriteLevel("dynamic_help_wait=\"100\"",
                        kGoal + "<HelpDialogs><Dialog text=\"2\" start_time=\"100\"/></HelpDialogs>"
                                "<DynamicHelpDialogs><Dialog text=\"220\" cellName=\"crab\"/>"
                                "</DynamicHelpDialogs>"));
    SlideIn();
    Settle();
    ASSERT_NE(board.FindCellOfKind("crab"), nullptr);
    board.mPlayTime = 200.0f;
    for (const Dudi::MatchBoardState state :
         {Dudi::MatchBoardState::Won, Dudi::MatchBoardState::FoundObject,
          Dudi::MatchBoardState::Results, Dudi::MatchBoardState::Lost})
    {
        board.mState = state;
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(Update(), nullptr) << "a bubble opened in state " << int(state);
        board.mPlayTime = 200.0f;
    }
    EXPECT_FALSE(board.IsPaused());

    // Back in play, what waited opens.
    board.mState = Dudi::MatchBoardState::Playing;
    EXPECT_NE(Update(), nullptr);
}

TEST_F(BoardHelp, WithTipsOffOnlyTheLevelsCellBubblesWaitAndTheGridIsFree)
{
    mContext.users.SetFlag("disable_tips", 1);
    OpenBoard& board = Open(WriteLevel(
        "loc_mouse_input=\"1\"", "<HelpDialogs><Dialog text=\"2\" start_time=\"1\"/></HelpDialogs>"
                                 "<DynamicHelpDialogs><Dialog text=\"220\" cellName=\"crab\"/>"
                                 "</DynamicHelpDialogs>"));
    EXPECT_TRUE(board.GetTimedHelp().empty());
    EXPECT_EQ(WaitingKinds(), std::vector<std::string>{"crab"});
    EXPECT_TRUE(board.IsMouseInputLocked());
    board.Update();
    EXPECT_FALSE(board.IsMouseInputLocked());
}

TEST_F(BoardHelp, AnUnknownStepDoesNothing)
{
    OpenBoard& board = Open(WriteLevel("", ""));
    const size_t waiting = board.GetDynamicHelp().size();
    board.mPlayTime = 30;
    board.RunHelpStep("start_oxygen_help_");
    board.RunHelpStep("");
    EXPECT_EQ(board.GetDynamicHelp().size(), waiting);
    EXPECT_EQ(board.GetPlayTime(), 30);
}

TEST_F(BoardHelp, TheSampleSwapWaitsForClicksAndEndsWhenItsPartnerHasLeftTheGrid)
{
    OpenBoard& board = Open(WriteLevel("loc_mouse_input=\"1\"", kGoal));
    board.ClearHelp();
    SlideIn();
    Settle();
    // The player's own click is ignored while the tutorial shows the swap.
    const Dudi::CCell* corner = board.GetCellManager()->GetCell(0, 0);
    Click(*corner);
    EXPECT_EQ(board.GetCellManager()->GetSelected(), nullptr);

    board.RunHelpStep("start_sample_move");
    EXPECT_EQ(board.GetPlayTime(), 4.5f);
    RecordingBubble* first = nullptr;
    for (int i = 0; i < 100 && first == nullptr; ++i)
        first = Update();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->image, nullptr);
    EXPECT_EQ(first->imageName, "images/help/help_no_button");
    EXPECT_TRUE(first->okHidden);
    EXPECT_EQ(first->linkTo, "sample_move_step_2");
    Dudi::CCell* from = board.GetSampleMoveCell(0);
    ASSERT_EQ(first->target, from);
    ASSERT_NE(board.GetSampleMoveCell(1), nullptr);
    EXPECT_TRUE(from->IsNeighbour(*board.GetSampleMoveCell(1)));

    board.SetPaused(false);
    board.CellRemoved(board.GetSampleMoveCell(1));
    board.RunHelpStep("sample_move_step_2");
    EXPECT_EQ(board.GetCellManager()->GetSelected(), from);
    ASSERT_EQ(WaitingKinds(), std::vector<std::string>{"sample_move_step_2"});
    // A bubble waiting for a click on a cell that is gone would never close.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Update(), nullptr);
    EXPECT_TRUE(board.GetDynamicHelp().empty());
    EXPECT_FALSE(board.IsMouseInputLocked());
}

} // namespace
} // namespace board_testing
