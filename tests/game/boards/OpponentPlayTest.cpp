// Competitions played on the match board against the computer opponent: the cursor
// that thinks with it and comes back with the turn, the tool cursor beside it, a win
// that records gold and leads to the competition screen, and every shipped competition
// played to its end by a scripted player.
#include "BoardFixture.h"
#include "CompetitionPlayer.h"

#include "game/rules/CCellManager.h"

#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace board_testing
{
namespace
{

using Dudi::CellManagerState;
using Dudi::MatchBoardState;

class Competition : public BoardFixture
{
protected:
    // One update, then the scripted player's move when one is due: a tool fired at its
    // target, or a swap clicked cell by cell. The no-moves dialog is confirmed as its
    // button does.
    void Step()
    {
        if (mContext.openDialogs.erase(Dudi::DIALOG_NO_TURNS) != 0)
        {
            mBoard->SetPaused(false);
            mBoard->ReshuffleCells();
        }
        mBoard->Update();
        opponentMoved = opponentMoved || !mBoard->GetCellManager()->IsPlayerTurn();
        PlannedMove plan;
        if (!PlanMove(*mBoard, plan))
            return;
        if (plan.tool == 0)
        {
            Click(*plan.swap.first);
            Click(*plan.swap.second);
            return;
        }
        mBoard->OnButtonClick(plan.tool);
        const Dudi::Vector2 centre = plan.target->GetCenter();
        mApp.mWidgetManager->MouseMove(int(centre.x), int(centre.y));
        Click(*plan.target);
        ++shots;
    }
    int PlayOut(int maxUpdates)
    {
        int updates = 0;
        for (; updates < maxUpdates && mBoard->GetState() == MatchBoardState::Playing; ++updates)
            Step();
        return updates;
    }
    // The thinking frame the arrow cursor shows, -1 for any other picture.
    int ArrowFrame()
    {
        if (frames.empty())
        {
            for (int frame = 0; frame < 36; ++frame)
                frames[mContext.GetImage("image_ai_cursor_" + std::to_string(frame))] = frame;
        }
        const auto found = frames.find(mApp.mCursorImages[0]);
        return found == frames.end() ? -1 : found->second;
    }

    bool opponentMoved = false;
    int shots = 0;
    std::map<Dudi::Image*, int> frames;
};

// While the opponent's turn lasts, its think time and its move's cascades, the arrow
// cursor shows its thinking frames; the pointer comes back with the player's turn.
TEST_F(Competition, TheCursorThinksWithTheOpponentAndComesBackWithTheTurn)
{
    Open("data/configs/competition/1.xml", 3);
    SlideIn();
    Dudi::Image* pointer = mContext.GetImage("images/cursors/pointer.png");
    Dudi::CCellManager* cells = mBoard->GetCellManager();
    std::set<int> framesSeen;
    bool thought = false;
    bool resolvedOnItsTurn = false;
    int turnsBack = 0;
    for (int update = 0; update < 20000 && turnsBack < 3; ++update)
    {
        const bool opponentsTurn = !cells->IsPlayerTurn();
        Step();
        ASSERT_EQ(mBoard->GetState(), MatchBoardState::Playing) << Describe();
        if (!cells->IsPlayerTurn())
        {
            thought = thought || cells->GetState() == CellManagerState::OpponentThinking;
            resolvedOnItsTurn = resolvedOnItsTurn ||
                                (thought && (cells->GetState() == CellManagerState::Resolving));
            if (!thought)
                continue;
            ASSERT_EQ(mApp.mCursorId, 0) << "update " << update;
            const int frame = ArrowFrame();
            ASSERT_GE(frame, 0) << "update " << update << ", state " << int(cells->GetState());
            framesSeen.insert(frame);
        }
        else if (opponentsTurn && thought)
        {
            ++turnsBack;
            thought = false;
            EXPECT_EQ(mApp.mCursorImages[0], pointer);
            EXPECT_EQ(mApp.mCursorId, 0);
        }
    }
    EXPECT_EQ(turnsBack, 3) << Describe();
    EXPECT_TRUE(resolvedOnItsTurn);
    // A think of two seconds runs through twenty of the frames.
    EXPECT_GE(framesSeen.size(), 20u);
}

// An armed tool shows its own cursor without taking the arrow's picture; disarmed, the
// arrow is back as it was.
TEST_F(Competition, AToolHasACursorOfItsOwnBesideTheArrow)
{
    Open("data/configs/level_3.xml");
    SlideIn();
    Dudi::Image* pointer = mContext.GetImage("images/cursors/pointer.png");
    ASSERT_NE(pointer, nullptr);
    mContext.ShowArrowCursor();
    mBoard->ToggleTool(2);
    mBoard->Update();
    EXPECT_EQ(mApp.mCursorId, 4);
    EXPECT_EQ(mApp.mCursorImages[4], mContext.GetImage("images/cursors/big_shoot"));
    EXPECT_EQ(mApp.mCursorImages[0], pointer);
    mBoard->MouseDown(400, 300, -1);
    mBoard->Update();
    EXPECT_EQ(mApp.mCursorId, 0);
    EXPECT_EQ(mApp.mCursorImages[0], pointer);
}

// In an oxygen race the opponent's count of oxygen is no goal that ends the level: once it
// has taken as many oxygen cells as its goal names, the turns go on until the player wins
// or runs out of oxygen (which of the two depends on the grids dealt).
TEST_F(Competition, AnOxygenRaceGoesOnAfterTheOpponentsCountIsReached)
{
    const std::string file = mTemp.Write(
        "competition/race_count.xml",
        "<Root_Element max_oxygen=\"30\" dec_oxygen_speed=\"2.0\">"
        "<LevelGoals><Collect><Cell name=\"yellow\" count=\"400\"/></Collect></LevelGoals>"
        "<AiSettings think_time=\"0.2\" see_coeff=\"100\"><CollectGoals>"
        "<Cell name=\"oxygen\" count=\"1\"/></CollectGoals></AiSettings>"
        "<CellManagerSettings x_cells_count=\"8\" y_cells_count=\"8\" cell_size=\"60\" "
        "game_arey_x_start=\"245\" game_arey_y_start=\"120\"><CellsConfigs>"
        "<Cell config=\"data/cells/yellow.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/rak.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/blue.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/crab.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/oxygen.xml\" prob=\"1\"/>"
        "</CellsConfigs></CellManagerSettings></Root_Element>");
    Open(file);
    ASSERT_TRUE(mBoard->IsOxygenRace());
    SlideIn();
    const int updates = PlayOut(60000);
    EXPECT_NE(mBoard->GetState(), MatchBoardState::Playing) << "after " << updates << Describe();
    EXPECT_TRUE(opponentMoved);
}

// A competition won after the opponent has had its turns is gold whatever the time, is
// kept in the profiles file, and at the player's click goes back to the competition
// screen without the statistics.
TEST_F(Competition, AWinRecordsGoldAndTheClickLeadsToTheCompetitionScreen)
{
    const std::string file = mTemp.Write(
        "competition/race.xml",
        "<Root_Element max_oxygen=\"100\" gold_time=\"1\" silver_time=\"2\">"
        "<LevelGoals><Collect><Cell name=\"yellow\" count=\"15\"/></Collect></LevelGoals>"
        "<AiSettings think_time=\"0.5\"><CollectGoals><Cell name=\"blue\" count=\"200\"/>"
        "</CollectGoals></AiSettings>"
        "<CellManagerSettings x_cells_count=\"9\" y_cells_count=\"9\" cell_size=\"60\" "
        "game_arey_x_start=\"245\" game_arey_y_start=\"120\"><CellsConfigs>"
        "<Cell config=\"data/cells/yellow.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/rak.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/blue.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/crab.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/shell.xml\" prob=\"1\"/>"
        "<Cell config=\"data/cells/yellow_tang.xml\" prob=\"1\"/>"
        "</CellsConfigs></CellManagerSettings></Root_Element>");
    Open(file);
    ASSERT_TRUE(mBoard->GetCellManager()->HasAi());
    ASSERT_TRUE(mBoard->IsCompetition());
    SlideIn();
    const int updates = PlayOut(20000);
    ASSERT_EQ(mBoard->GetState(), MatchBoardState::Won) << "after " << updates << Describe();
    EXPECT_TRUE(opponentMoved) << updates << " shots " << shots << Describe();
    EXPECT_GT(mBoard->GetPlayTime(), 2);
    EXPECT_EQ(mBoard->GetMedal(), L"gold");

    Dudi::CUserManager reread(&mApp);
    reread.Load();
    reread.SetActiveUser(L"tester", false);
    EXPECT_EQ(reread.GetLevelRank(file), L"gold");

    mContext.events.clear();
    mBoard->MouseDown(500, 400, 1);
    EXPECT_EQ(mContext.events, (std::vector<std::string>{"board removed", "competition"}));
}

struct ShippedCompetition
{
    const char* name;
    const char* file;
};

class ShippedCompetitions : public Competition,
                            public testing::WithParamInterface<ShippedCompetition>
{
};

// Each competition the screen offers plays to its end against the scripted player
// within a bounded number of updates, with both sides moving, and ends for the reason
// the board gives.
TEST_P(ShippedCompetitions, PlayToTheirEnd)
{
    Open(GetParam().file, 1);
    ASSERT_TRUE(mBoard->GetCellManager()->HasAi());
    SlideIn();
    const int updates = PlayOut(40000);
    ASSERT_NE(mBoard->GetState(), MatchBoardState::Playing) << Describe();
    EXPECT_TRUE(opponentMoved);
    if (mBoard->GetState() == MatchBoardState::Won)
    {
        EXPECT_TRUE(mBoard->PlayerCollectedAll());
        return;
    }
    ASSERT_EQ(mBoard->GetState(), MatchBoardState::Lost);
    if (!mBoard->IsOxygenRace() && mBoard->AiCollectedAll())
    {
        EXPECT_EQ(mContext.loseMessage, 1032);
        return;
    }
    EXPECT_LE(mBoard->GetOxygen(), 0) << "after " << updates;
    EXPECT_EQ(mContext.loseMessage, 1031);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, ShippedCompetitions,
    testing::Values(ShippedCompetition{"First", "data/configs/competition/1.xml"},
                    ShippedCompetition{"OxygenRace", "data/configs/competition/2.xml"},
                    ShippedCompetition{"Third", "data/configs/competition/3.xml"},
                    ShippedCompetition{"Fourth", "data/configs/competition/4.xml"},
                    ShippedCompetition{"Fifth", "data/configs/competition/5.xml"},
                    ShippedCompetition{"Sixth", "data/configs/competition/6.xml"},
                    ShippedCompetition{"Seventh", "data/configs/competition/7.xml"},
                    ShippedCompetition{"Shark", "data/configs/competition/shark.xml"}),
    [](const testing::TestParamInfo<ShippedCompetition>& info) { return info.param.name; });

} // namespace
} // namespace board_testing
