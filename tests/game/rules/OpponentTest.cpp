// The computer opponent: which kinds it tries in which order, shots and swaps, the think
// time, its turn under the turn rule, and what it does when it finds nothing.
#include "GridFixture.h"

#include "core/MersenneTwister.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace Dudi;
using namespace board_testing;

using testing::ElementsAre;

namespace
{

// Moves: "a" (2,0)-(3,0) first of all; "b" (2,1)-(2,2); oxygen (2,3)-(3,3). No fours.
const std::vector<std::string> kKindsGrid = {"aacad", "dbcbc", "cdbdb", "OOdOc"};
// The first line-of-three move is "b" (2,1)-(2,2); the first line-of-four "a" (2,2)-(1,2).
const std::vector<std::string> kFourGrid = {"bbacb", "ddabb", "dabdd", "bcaca"};

// Filler settings with the opponent switched on. Tests change seeCoeff, seeFourCoeff or thinkTime
// on this copy before building a grid.
CellManagerSettings Competition()
{
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.hasOpponent = true;
    return settings;
}

// The first seed whose first draw of Rand(100) passes the test.
unsigned SeedWhereFirstDraw(const std::function<bool(unsigned)>& test)
{
    // Tries seeds from 1 upward, reseeding the shared generator and taking one Rand(100) draw each
    // time, and loops until a seed passes. The generator is left past that draw, so callers reseed
    // with the result just before the call that should see it.
    for (unsigned seed = 1;; ++seed)
    {
        SRand(seed);
        if (test(Rand(100u)))
            return seed;
    }
}

// Compares the opponent's chosen pair with the expected gap cell (first) and partner (second) by
// address.
void ExpectPair(const GridFixture& fixture, int gapCol, int gapRow, int partnerCol, int partnerRow)
{
    const CellPair& pair = fixture.manager->GetOpponentPair();
    EXPECT_EQ(pair.first, fixture.At(gapCol, gapRow));
    EXPECT_EQ(pair.second, fixture.At(partnerCol, partnerRow));
}

// The player lines up three "a" in the top row, which hands the turn to the opponent.
void PlayerPassesTheTurn(GridFixture& fixture)
{
    // The top row of kKindsGrid reads a a c a d; swapping the c at (2,0) with the a at (3,0) makes
    // a a a, and the helper waits until the turn has left the player.
    fixture.Click(2, 0);
    fixture.Click(3, 0);
    ASSERT_TRUE(fixture.RunUntil([&] { return !fixture.manager->IsPlayerTurn(); }));
}

} // namespace

TEST(OpponentChoiceTest, ShortOfOxygenItLooksForOxygenFirst)
{
    GridFixture fixture(kKindsGrid, Competition());
    // With oxygen at 40 and "b" as the only goal, the expected choice is the oxygen swap
    // (2,3)-(3,3), as a swap and not a shot. Choosing also switches to the opponent's turn cursor.
    fixture.host.opponentOxygen = 40;
    fixture.host.aiKindsLeft = {"b"};
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    EXPECT_FALSE(fixture.manager->IsOpponentShooting());
    ExpectPair(fixture, 2, 3, 3, 3);
    EXPECT_EQ(fixture.presentation.Names(PresentationEvent::Cursor),
              std::vector<std::string>{"images/cursors/ai_turn.png"});
}

TEST(OpponentChoiceTest, WithFullSightItPursuesItsGoals)
{
    CellManagerSettings settings = Competition();
    // With seeCoeff at 100 the goal "b" swap (2,1)-(2,2) wins over the first move of all, the "a"
    // swap in the top row.
    settings.seeCoeff = 100;
    GridFixture fixture(kKindsGrid, settings);
    fixture.host.aiKindsLeft = {"b"};
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    ExpectPair(fixture, 2, 1, 2, 2);
}

TEST(OpponentChoiceTest, WithoutSightItTakesItsGoalsOnlyWhenTheDrawIsZero)
{
    GridFixture fixture(kKindsGrid, Competition());
    fixture.host.aiKindsLeft = {"b"};
    // With the filler's sight the goal depends on one Rand(100) draw. A seed whose first draw is 0
    // gives the "b" move, and one whose first draw is 1 falls back to the first move, (2,0)-(3,0).
    SRand(SeedWhereFirstDraw([](unsigned draw) { return draw == 0; }));
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    ExpectPair(fixture, 2, 1, 2, 2);
    SRand(SeedWhereFirstDraw([](unsigned draw) { return draw == 1; }));
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    ExpectPair(fixture, 2, 0, 3, 0);
}

TEST(OpponentChoiceTest, WithFullSightOfFoursItPrefersALineOfFour)
{
    CellManagerSettings settings = Competition();
    GridFixture three(kFourGrid, settings);
    SRand(SeedWhereFirstDraw([](unsigned) { return true; }));
    // Draws above 0 for the goals and the fours leave the line of three.
    SRand(7);
    ASSERT_TRUE(three.manager->ChooseAiMove());
    ExpectPair(three, 2, 1, 2, 2);

    // With seeFourCoeff at 100 the second fixture takes the line-of-four swap (2,2)-(1,2); column
    // 2 reads a a b a, so no reseed is needed.
    settings.seeFourCoeff = 100;
    GridFixture four(kFourGrid, settings);
    ASSERT_TRUE(four.manager->ChooseAiMove());
    ExpectPair(four, 2, 2, 1, 2);
}

TEST(OpponentChoiceTest, AShotAimsAtItsGoalsAndElseAtTheTopLeftCell)
{
    // The seed is found before the grid is built and the generator is reseeded right before each
    // ChooseAiMove. That call's first draw is then above 70, which these tests expect to make the
    // opponent shoot.
    const unsigned shooting = SeedWhereFirstDraw([](unsigned draw) { return draw > 70; });
    GridFixture fixture(kKindsGrid, Competition());
    fixture.host.aiCanShoot = true;
    fixture.host.aiShotLevel = 1;
    fixture.host.opponentOxygen = 40;
    fixture.host.aiKindsLeft = {"d"};
    SRand(shooting);
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    EXPECT_TRUE(fixture.manager->IsOpponentShooting());
    // A level-1 shot at goal "d" is expected to hit (0,1) rather than the d at (4,0), so the aim
    // goes down each column before moving right.
    EXPECT_THAT(fixture.manager->GetOpponentShot(), ElementsAre(fixture.At(0, 1)));

    // With a goal no cell has and level 2, the shot falls back to the top-left cell and takes it
    // with its right neighbour.
    fixture.host.aiKindsLeft = {"nowhere"};
    fixture.host.aiShotLevel = 2;
    SRand(shooting);
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    EXPECT_THAT(fixture.manager->GetOpponentShot(),
                ElementsAre(fixture.At(0, 0), fixture.At(1, 0)));

    // At oxygen 5 the level-1 shot goes to the O at (0,3) instead of the top-left fallback.
    fixture.host.opponentOxygen = 5;
    fixture.host.aiShotLevel = 1;
    SRand(shooting);
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    EXPECT_THAT(fixture.manager->GetOpponentShot(), ElementsAre(fixture.At(0, 3)));
}

TEST(OpponentChoiceTest, ItFindsNothingOnAGridWithoutMoves)
{
    GridFixture fixture({"abcdb", "bacbd", "cdbac"}, Competition());
    // Finding no move, ChooseAiMove returns false and the opponent pair is left incomplete rather
    // than half filled.
    EXPECT_FALSE(fixture.manager->ChooseAiMove());
    EXPECT_FALSE(fixture.manager->GetOpponentPair().IsComplete());
}

TEST(OpponentTurnTest, ItThinksThenSwapsAndItsRunsCountForItself)
{
    CellManagerSettings settings = Competition();
    settings.thinkTime = 0.5f;
    GridFixture fixture(kKindsGrid, settings);
    // Oxygen is set well above the 40 at which the oxygen move was preferred.
    fixture.host.opponentOxygen = 100;
    PlayerPassesTheTurn(fixture);
    // The player's charges are copied after the player's run of three, so a later change could
    // only come from the opponent's run.
    const std::vector<int> playerCharges = fixture.host.playerCharges;
    EXPECT_EQ(playerCharges.front(), 3);
    ASSERT_TRUE(fixture.RunUntil(
        [&] { return fixture.manager->GetState() == CellManagerState::OpponentThinking; }));
    const CellPair chosen = fixture.manager->GetOpponentPair();
    ASSERT_TRUE(chosen.IsComplete());
    // Counts the updates spent thinking, capped at 100 so a think that never ends fails the count
    // instead of hanging. Expecting about 50 updates for 0.5 s means each Step advances roughly a
    // hundredth of a second.
    int thinking = 0;
    while (fixture.manager->GetState() == CellManagerState::OpponentThinking && thinking < 100)
    {
        fixture.Step();
        ++thinking;
        // Partway through the think, the chosen gap cell is expected to show its selection
        // highlight.
        if (thinking == 10)
        {
            EXPECT_GT(chosen.first->GetSelectionAlpha(), 0);
        }
    }
    EXPECT_NEAR(thinking, 50, 1);
    // When thinking ends, the swap has already begun: the gap cell is moving.
    EXPECT_TRUE(chosen.first->IsMoving());
    ASSERT_TRUE(fixture.RunUntilPlayerWaits());
    // The opponent's run adds to its own charges and leaves the player's as copied.
    EXPECT_FALSE(fixture.host.aiCharges.empty());
    EXPECT_EQ(fixture.host.playerCharges, playerCharges);
    // The cursor went to the opponent's image and an animated frame, and is back on the pointer
    // once the player may move.
    const auto cursors = fixture.presentation.Names(PresentationEvent::Cursor);
    EXPECT_THAT(cursors, testing::Contains("images/cursors/ai_turn.png"));
    EXPECT_THAT(cursors, testing::Contains("image_ai_cursor_1"));
    EXPECT_EQ(cursors.back(), "images/cursors/pointer.png");
}

TEST(OpponentTurnTest, ClicksDoNothingWhileItIsTheOpponentsTurn)
{
    GridFixture fixture(kKindsGrid, Competition());
    PlayerPassesTheTurn(fixture);
    // Cleared so the sound check sees only what the two clicks produce: a left click on an O and a
    // right click on the c beside it.
    fixture.presentation.Clear();
    fixture.Click(0, 3);
    fixture.Click(4, 3, -1);
    EXPECT_EQ(fixture.manager->GetSelected(), nullptr);
    EXPECT_TRUE(fixture.presentation.Sounds().empty());
}

TEST(OpponentTurnTest, AShotThatHitsNothingCostsOnlyTheThinkTime)
{
    const unsigned shooting = SeedWhereFirstDraw([](unsigned draw) { return draw > 70; });
    GridFixture fixture(kKindsGrid, Competition());
    fixture.host.aiCanShoot = true;
    // At level 0 the shot is expected to hit no cell.
    fixture.host.aiShotLevel = 0;
    SRand(shooting);
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    ASSERT_TRUE(fixture.manager->IsOpponentShooting());
    // Entering the thinking state directly runs the chosen shot without the player passing the
    // turn.
    fixture.manager->SetState(CellManagerState::OpponentThinking);
    ASSERT_TRUE(fixture.RunUntil(
        [&] { return fixture.manager->GetState() != CellManagerState::OpponentThinking; }));
    EXPECT_TRUE(fixture.host.destroyed.empty());
    EXPECT_EQ(fixture.host.aiChargeClears, 0);
    EXPECT_TRUE(fixture.presentation.Sounds().empty());
}

TEST(OpponentTurnTest, AShotRemovesItsCellsAtOnceAndSpendsTheCharge)
{
    const unsigned shooting = SeedWhereFirstDraw([](unsigned draw) { return draw > 70; });
    GridFixture fixture(kKindsGrid, Competition());
    fixture.host.aiCanShoot = true;
    // At level 4, aimed at goal "b", the shot picks nine cells.
    fixture.host.aiShotLevel = 4;
    fixture.host.aiKindsLeft = {"b"};
    SRand(shooting);
    ASSERT_TRUE(fixture.manager->ChooseAiMove());
    EXPECT_EQ(fixture.manager->GetOpponentShot().size(), 9u);
    fixture.manager->SetState(CellManagerState::OpponentThinking);
    // Two updates into the think, the b at (1,1) is expected to shake before the shot lands.
    fixture.Step(2);
    const float wiggle = std::abs(fixture.At(1, 1)->GetWiggleOffset().x) +
                         std::abs(fixture.At(1, 1)->GetWiggleOffset().y);
    EXPECT_GT(wiggle, 0);
    ASSERT_TRUE(fixture.RunUntil(
        [&] { return fixture.manager->GetState() != CellManagerState::OpponentThinking; }));
    // When thinking ends, all nine are destroyed together, one opponent charge clear is counted
    // and the shoot sound plays.
    EXPECT_EQ(fixture.host.Destroyed().size(), 9u);
    EXPECT_EQ(fixture.host.aiChargeClears, 1);
    EXPECT_THAT(fixture.presentation.Sounds(), testing::Contains("SOUND_SHOOT"));
}

TEST(OpponentTurnTest, ACoinRunningOutInterruptsTheThoughtAndTheOpponentChoosesAgain)
{
    CellManagerSettings settings = Competition();
    // A think of 20 outlasts the timed coin C in the bottom row, and the second wait allows 700
    // updates for the coin to run out.
    settings.thinkTime = 20;
    GridFixture fixture({"aacad", "dbcbc", "cdbdb", "OOdOC"}, settings);
    PlayerPassesTheTurn(fixture);
    ASSERT_TRUE(fixture.RunUntil(
        [&] { return fixture.manager->GetState() == CellManagerState::OpponentThinking; }));
    ASSERT_TRUE(fixture.RunUntil(
        [&] { return fixture.manager->GetState() != CellManagerState::OpponentThinking; }, 700));
    EXPECT_THAT(fixture.host.Destroyed(), testing::Contains("coin"));
    ASSERT_TRUE(fixture.RunUntil(
        [&] { return fixture.manager->GetState() == CellManagerState::OpponentThinking; }));
    const auto cursors = fixture.presentation.Names(PresentationEvent::Cursor);
    // The turn cursor is set once per choice, so two of them show that the opponent chose again
    // after the coin.
    EXPECT_EQ(std::count(cursors.begin(), cursors.end(), "images/cursors/ai_turn.png"), 2);
}

TEST(OpponentTurnTest, AnOpponentWithoutAMoveGivesTheTurnBack)
{
    // A single row with holes at both ends. Swapping the b at (1,0) with the c at (2,0) gives # c
    // b b b #, and after that run the test waits for the host's no-turns dialog.
    GridFixture fixture({"#bcbb#"}, Competition());
    fixture.Click(1, 0);
    fixture.Click(2, 0);
    ASSERT_TRUE(fixture.RunUntil([&] { return fixture.host.noTurnsDialogs > 0; }));
    // The turn has already passed to the opponent when the dialog is shown.
    ASSERT_FALSE(fixture.manager->IsPlayerTurn());
    // The board would pause here; going on regardless, the opponent finds nothing.
    fixture.manager->SetState(CellManagerState::Waiting);
    // Finding no move, the opponent hands the turn back without a second dialog, and the state
    // stays Waiting.
    ASSERT_TRUE(fixture.RunUntil([&] { return fixture.manager->IsPlayerTurn(); }));
    EXPECT_EQ(fixture.host.noTurnsDialogs, 1);
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Waiting);
    EXPECT_EQ(fixture.presentation.Names(PresentationEvent::Cursor).back(),
              "images/cursors/pointer.png");
}
