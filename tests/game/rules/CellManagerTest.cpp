// The cell manager's grid over whole moves: construction, gravity around holes and
// stones, refill with birth delays and coin bearers, the time budget of the redraw,
// the possible-move guarantee with its dialog and the reshuffle, and the hints.
#include "DebugCapture.h"
#include "GridFixture.h"

#include "core/MersenneTwister.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Dudi;
using namespace board_testing;

using testing::HasSubstr;

namespace
{

// Pictures are lists of rows with the top row first, so the column indexes into the row string;
// the arguments come in the same (col, row) order as fixture.At.
char At(const std::vector<std::string>& picture, int col, int row)
{
    return picture[row][col];
}

bool IsFiller(char symbol)
{
    // The symbols 'e' to 'h', inclusive, count as filler. Every cell dealt by a refill in these
    // tests is expected to show one of them.
    return symbol >= 'e' && symbol <= 'h';
}

} // namespace

TEST(ConstructionTest, EveryCellFallsInFromAboveWithDelaysUpItsColumn)
{
    RulesParts parts;
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.cols = 4;
    settings.rows = 5;
    // A fixed seed makes the deal the same on every run.
    SRand(11);
    CCellManager manager(parts.host, parts.presentation, settings, "level.xml");
    for (int col = 0; col < 4; ++col)
    {
        for (int row = 0; row < 5; ++row)
        {
            const CCell* cell = manager.GetCell(col, row);
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->IsEntering());
            // Every cell starts one cell height above the top of the grid: with the grid top at y
            // 100 and 60-pixel cells, that is y 40.
            EXPECT_FLOAT_EQ(cell->GetPosition().y, 100 - 60);
            // The bottom row (4) waits 0 s, and each row above waits 0.1 s more, so row 0 waits
            // 0.4 s.
            EXPECT_NEAR(cell->GetBirthDelay(), 0.1f * (4 - row), 1e-6f);
        }
    }
    std::vector<CCell*> kills;
    // The first deal must hold no ready run and at least one move, and the manager must then wait
    // for the player.
    EXPECT_FALSE(manager.FindKills(kills));
    EXPECT_TRUE(manager.GetHintAny().IsComplete());
    EXPECT_EQ(manager.GetState(), CellManagerState::Waiting);
}

TEST(ConstructionTest, StonesNeverStartInTheBottomRow)
{
    RulesParts parts;
    CellManagerSettings settings;
    settings.pool = {{"data/cells/a.xml", 1},
                     {"data/cells/b.xml", 1},
                     {"data/cells/c.xml", 1},
                     {"data/cells/stone.xml", 2}};
    SRand(5);
    CCellManager manager(parts.host, parts.presentation, settings, "level.xml");
    int oxygen = 0;
    int bottomOxygen = 0;
    // The default settings give a 10 by 10 grid, so row 9 is the bottom row.
    for (int col = 0; col < 10; ++col)
    {
        EXPECT_FALSE(manager.GetCell(col, 9)->GetConfig().stone) << col;
        bottomOxygen += manager.GetCell(col, 9)->GetConfig().name == "oxygen" ? 1 : 0;
        for (int row = 0; row < 10; ++row)
            oxygen += manager.GetCell(col, row)->GetConfig().name == "oxygen" ? 1 : 0;
    }
    // Oxygen cells are expected only in the bottom row. The count over the whole grid must equal
    // the bottom-row count, and that count must be positive.
    EXPECT_GT(bottomOxygen, 0);
    EXPECT_EQ(oxygen, bottomOxygen);
}

TEST(ConstructionTest, PlacedCellsStayAndNoRunStandsBesideThem)
{
    CellManagerSettings settings;
    settings.pool = {{"data/cells/a.xml", 2}, {"data/cells/b.xml", 1}, {"data/cells/c.xml", 1}};
    // The three locked 'a' cells sit left of, right of and below (4, 5), so an 'a' dealt there
    // would complete the row 'aaa'. The entry at (40, 40) lies outside the default grid, and
    // construction must still succeed with it.
    settings.collectCells = {{3, 5, "data/cells/a_locked.xml"},
                             {5, 5, "data/cells/a_locked.xml"},
                             {4, 6, "data/cells/a_locked.xml"},
                             {4, 0, "data/cells/anchor.xml"},
                             {40, 40, "data/cells/anchor.xml"}};
    // Fifty seeds check that placed cells keep their slots and that no deal keeps a run beside
    // them.
    for (unsigned seed = 1; seed <= 50; ++seed)
    {
        RulesParts parts;
        SRand(seed);
        CCellManager manager(parts.host, parts.presentation, settings, "level.xml");
        EXPECT_TRUE(manager.GetCell(3, 5)->GetConfig().locked) << seed;
        EXPECT_TRUE(manager.GetCell(5, 5)->GetConfig().locked) << seed;
        EXPECT_TRUE(manager.GetCell(4, 6)->GetConfig().locked) << seed;
        EXPECT_EQ(manager.GetCell(4, 0)->GetConfig().name, "anchor") << seed;
        std::vector<CCell*> kills;
        EXPECT_FALSE(manager.FindKills(kills)) << seed;
        CellPair move;
        // A move may lie in either direction, so both searches are tried.
        EXPECT_TRUE(manager.FindHorizontalMove("any", move) ||
                    manager.FindVerticalMove("any", move))
            << seed;
    }
}

TEST(ConstructionTest, AGridThatCanHoldNoMoveEndsInTheNoMovesDialog)
{
    RulesParts parts;
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.cols = 2;
    settings.rows = 2;
    DebugCapture debug;
    CCellManager manager(parts.host, parts.presentation, settings, "tiny.xml");
    // The manager writes the level path into the debug output, and only that substring is checked.
    EXPECT_THAT(debug.Text(), HasSubstr("tiny.xml"));
    // The loop stops at the first dialog. The cap of 400 updates makes a missing dialog fail
    // instead of hang.
    for (int update = 0; update < 400 && parts.host.noTurnsDialogs == 0; ++update)
        manager.Update();
    EXPECT_EQ(parts.host.noTurnsDialogs, 1);
    manager.Reshuffle();
    CellPair move;
    // Rows of two cells can never hold a line of three, so even after the reshuffle no horizontal
    // move exists.
    EXPECT_FALSE(manager.FindHorizontalMove("any", move));
}

TEST(GravityTest, CellsFallIntoTheGapAndNewCellsComeFromAbove)
{
    GridFixture fixture({"bcd", "cdb", "dbc", "aaa", "cbd"});
    // Starting in Resolving lets the ready 'aaa' row go without a player swap.
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(fixture.RunMove());
    const auto picture = fixture.Picture();
    // Each row above the run moves down one slot unchanged, and the bottom row 'cbd' stays where
    // it was.
    EXPECT_EQ(picture[1], "bcd");
    EXPECT_EQ(picture[2], "cdb");
    EXPECT_EQ(picture[3], "dbc");
    EXPECT_EQ(picture[4], "cbd");
    for (int col = 0; col < 3; ++col)
        EXPECT_TRUE(IsFiller(At(picture, col, 0))) << picture[0];
    // Falling and landing are silent; the one new cell of each column is born at once.
    EXPECT_THAT(fixture.presentation.Sounds(), testing::ElementsAre("SOUND_KILL_ANY"));
    EXPECT_TRUE(fixture.presentation.Of(PresentationEvent::Emitter).empty());
}

TEST(GravityTest, CellsStopOnAHoleAndTheSlotsBelowItFillFromAbove)
{
    GridFixture fixture({"bcd", "cdb", "d#c", "aaa", "cbd"});
    CCell* aboveHole = fixture.At(1, 1);
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(fixture.RunMove());
    const auto picture = fixture.Picture();
    // Above the hole, column 1 keeps its 'c' and 'd' in place as the same cell objects. The slot
    // below the hole still receives a new filler cell, while columns 0 and 2 each shift down one
    // row.
    EXPECT_EQ(picture[0][1], 'c');
    EXPECT_EQ(picture[1][1], 'd');
    EXPECT_EQ(fixture.At(1, 1), aboveHole);
    EXPECT_EQ(picture[2][1], '#');
    EXPECT_TRUE(IsFiller(picture[3][1]));
    EXPECT_EQ(picture[3][0], 'd');
    EXPECT_EQ(picture[3][2], 'c');
}

TEST(GravityTest, AHoleInTheBottomRowHoldsTheColumnAboveIt)
{
    GridFixture fixture({"abd", "daa", "bcb", "c#d"});
    // Swapping the 'a' at (0, 0) with the 'd' at (0, 1) puts an 'a' at the start of row 1, which
    // lines up 'aaa'.
    fixture.Click(0, 0);
    fixture.Click(0, 1);
    ASSERT_TRUE(fixture.RunMove());
    // Row 1 lined up and went; the "c" on the hole stays, the "b" above comes down to it.
    const auto picture = fixture.Picture();
    EXPECT_EQ(picture[3][1], '#');
    EXPECT_EQ(picture[2][1], 'c');
    EXPECT_EQ(picture[1][1], 'b');
    // In column 0 the swapped-up 'd' drops one row into the emptied slot, and the 'b' below the
    // run stays.
    EXPECT_EQ(picture[1][0], 'd');
    EXPECT_EQ(picture[2][0], 'b');
}

TEST(GravityTest, AStoneAboveAnEmptyBottomSlotLeavesAtOnce)
{
    GridFixture fixture({"cdb", "bSc", "aaa"});
    CCell* stone = fixture.At(1, 1);
    fixture.manager->SetState(CellManagerState::Resolving);
    // Two updates are enough for the stone to be removed and for the 'd' above it to take the
    // bottom slot of column 1.
    fixture.Step(2);
    ASSERT_NE(fixture.At(1, 2), nullptr);
    EXPECT_EQ(fixture.At(1, 2)->GetConfig().name, "d");
    EXPECT_NE(std::find(fixture.host.removedCells.begin(), fixture.host.removedCells.end(), stone),
              fixture.host.removedCells.end());
    ASSERT_TRUE(fixture.RunMove());
    EXPECT_EQ(fixture.Picture()[2][1], 'd');
    EXPECT_EQ(CountSymbol(fixture.Picture(), 'S'), 0);
    // The stone leaves without credit or sound; its column takes two new cells, and the
    // second is born after its delay.
    EXPECT_THAT(fixture.presentation.Sounds(),
                testing::ElementsAre("SOUND_KILL_ANY", "SOUND_BIRTH"));
    // Only the three 'a' cells count as destroyed; the stone appears among removedCells but earns
    // nothing.
    EXPECT_THAT(fixture.host.Destroyed(), testing::ElementsAre("a", "a", "a"));
}

TEST(GravityTest, AFallingStoneLandsInTheBottomRowAndLeavesAtTheNextPass)
{
    GridFixture fixture({"Sbc", "adb", "acd", "abc"});
    fixture.manager->SetState(CellManagerState::Resolving);
    // The run is column 0 from row 1 down. Once it goes, the stone at the top falls three rows to
    // the bottom slot.
    fixture.Step(2);
    const CCell* stone = fixture.At(0, 3);
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(stone->GetConfig().stone);
    // One more pass removes the stone from the bottom row, and a different cell takes its place.
    fixture.Step();
    EXPECT_NE(fixture.At(0, 3), stone);
    ASSERT_TRUE(fixture.RunMove());
    EXPECT_EQ(CountSymbol(fixture.Picture(), 'S'), 0);
    EXPECT_TRUE(fixture.host.Destroyed(false).empty());
}

TEST(GravityTest, APartIsCreditedOnceItHasLeftThroughTheBottom)
{
    GridFixture fixture({"cdb", "bPc", "aaa"});
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(fixture.RunMove());
    // The part leaves through the bottom under the kind name 'anchor'. Its credit arrives only
    // after further updates, so 300 steps follow the move.
    fixture.Step(300);
    EXPECT_THAT(fixture.host.Destroyed(), testing::ElementsAre("a", "a", "a", "anchor"));
}

TEST(RefillTest, NewCellsOfAColumnWaitATenthOfASecondEachAndAnnounceTheirBirth)
{
    GridFixture fixture({"abc", "acd", "abc", "abd", "bdb"});
    fixture.manager->SetState(CellManagerState::Resolving);
    // One update removes the four 'a' cells of column 0 and moves the manager into Settling.
    fixture.Step();
    ASSERT_EQ(fixture.manager->GetState(), CellManagerState::Settling);
    fixture.Step(2);
    std::vector<float> delays;
    // Rows 0 to 3 of column 0 are the four new cells. The lowest has no delay, and each one above
    // waits 0.1 s more, within 0.011.
    for (int row = 0; row < 4; ++row)
        delays.push_back(fixture.At(0, row)->GetBirthDelay());
    EXPECT_THAT(delays, testing::ElementsAre(testing::FloatNear(0.3f, 0.011f),
                                             testing::FloatNear(0.2f, 0.011f),
                                             testing::FloatNear(0.1f, 0.011f), 0.0f));
    ASSERT_TRUE(fixture.RunMove());
    const auto sounds = fixture.presentation.Sounds();
    // Only the three delayed cells announce their birth; the one without a delay is born silently.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SOUND_BIRTH"), 3);
}

TEST(RefillTest, AGridShortOfMovesGetsOneCoinBearerWithoutAnOpponentOnly)
{
    // One move is left, and "e" has six cells: a new "e" bears coins. New cells that land
    // in a run are drawn again and lose it, so some seeds end without one.
    const std::vector<std::string> picture = {"daaac", "ebceb", "cdbdc", "becde", "ecbed"};
    CellManagerSettings settings;
    settings.pool = {{"data/cells/e.xml", 1}, {"data/cells/f.xml", 1}};
    int withBearer = 0;
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        for (const bool opponent : {false, true})
        {
            settings.hasOpponent = opponent;
            // The same seed and picture run twice, with and without an opponent, so the two runs
            // differ only in that setting.
            GridFixture fixture(picture, settings, seed);
            fixture.manager->SetState(CellManagerState::Resolving);
            ASSERT_TRUE(fixture.RunUntil(
                [&]
                {
                    return fixture.manager->GetState() == CellManagerState::Waiting &&
                           fixture.manager->AllSettled();
                }));
            const int bearers = CountSymbol(fixture.Picture(), 'G');
            EXPECT_LE(bearers, opponent ? 0 : 1) << seed;
            for (int col = 0; col < 5; ++col)
            {
                const CCell* cell = fixture.At(col, 0);
                // Any coin bearer in the top row must be an 'e', the kind that already has six
                // cells.
                if (cell->GetConfig().birthCoins != 0)
                {
                    EXPECT_EQ(cell->GetConfig().name, "e");
                }
            }
            withBearer += bearers;
        }
    }
    // Over the 12 seeds without an opponent, more than half must end with a bearer, even though
    // redraws lose some.
    EXPECT_GT(withBearer, 6);
}

// A pool of almost one kind keeps dealing new cells into runs: the redraw of the new cells
// still ends, after a bounded number of tries, and play goes on to the no-moves dialog.
TEST(RefillTest, TheRedrawOfNewCellsEndsOnAGridThatKeepsDealingRuns)
{
    RulesParts parts;
    CellManagerSettings settings;
    settings.cols = 6;
    settings.rows = 6;
    // 'b' has a weight of 0.001 against 1000, so nearly every new cell is an 'a'.
    settings.pool = {{"data/cells/a.xml", 1000}, {"data/cells/b.xml", 0.001f}};
    DebugCapture debug;
    CCellManager manager(parts.host, parts.presentation, settings, "crowded.xml");
    // The cap of 3000 updates turns a redraw that never ends into a failure instead of a hang.
    // More than one dialog is allowed.
    for (int update = 0; update < 3000 && parts.host.noTurnsDialogs == 0; ++update)
        manager.Update();
    EXPECT_GE(parts.host.noTurnsDialogs, 1);
}

TEST(ReshuffleTest, NewKindsUntilAMoveExistsWhileStonesPartsAndBonusCellsStay)
{
    GridFixture fixture({"abcd", "cdab", "abSB", "cdPa"});
    CellPair move;
    ASSERT_FALSE(fixture.manager->FindHorizontalMove("any", move) ||
                 fixture.manager->FindVerticalMove("any", move));
    // Only the plain cells get new kinds; the stone, the bonus cell and the part keep their slots.
    fixture.manager->Reshuffle();
    EXPECT_TRUE(fixture.manager->FindHorizontalMove("any", move) ||
                fixture.manager->FindVerticalMove("any", move));
    const auto picture = fixture.Picture();
    EXPECT_EQ(picture[2][2], 'S');
    EXPECT_EQ(picture[2][3], 'B');
    EXPECT_EQ(picture[3][2], 'P');
    // None of 'a' to 'd' may survive, so each plain cell must have been replaced by a different
    // kind rather than moved.
    EXPECT_EQ(CountSymbol(picture, 'a') + CountSymbol(picture, 'b') + CountSymbol(picture, 'c') +
                  CountSymbol(picture, 'd'),
              0);
}

TEST(ReshuffleTest, NoMoveAfterAMoveOpensTheDialogAndTheReshuffleResumesPlay)
{
    CellManagerSettings settings;
    settings.pool = {{"data/cells/e.xml", 1}, {"data/cells/f.xml", 1}};
    // One row between holes: the swap of "b" and "c" is its only move, and whatever
    // comes into the three slots it empties can line nothing up.
    GridFixture fixture({"#bcbb#"}, settings);
    fixture.Click(1, 0);
    fixture.Click(2, 0);
    // The swap gives 'cbbb', and the three 'b' cells go. The refill then leaves no move, so the
    // dialog opens exactly once.
    ASSERT_TRUE(fixture.RunMove());
    EXPECT_EQ(fixture.host.noTurnsDialogs, 1);
    EXPECT_THAT(fixture.host.Destroyed(), testing::ElementsAre("b", "b", "b"));
    // No birth sound follows, because each emptied column takes a single new cell and that cell
    // has no delay.
    EXPECT_THAT(fixture.presentation.Sounds(),
                testing::ElementsAre("SOUND_SELECTION", "SOUND_MOVE", "SOUND_KILL_ANY"));
    fixture.manager->Reshuffle();
    CellPair move;
    EXPECT_TRUE(fixture.manager->FindHorizontalMove("any", move));
    EXPECT_TRUE(fixture.RunUntilPlayerWaits());
    // Play reaches the player's turn again without a second dialog.
    EXPECT_EQ(fixture.host.noTurnsDialogs, 1);
}

TEST(HintTest, TheOxygenMoveIsFoundBesideAnyMoveWhenAMoveEnds)
{
    GridFixture fixture({"aaab", "OOcO", "bdbd"});
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(fixture.RunMove());
    const CellPair& oxygen = fixture.manager->GetHintOxygen();
    // Row 1 reads 'OOcO': swapping the 'c' at (2, 1) with the oxygen cell to its right lines up
    // three oxygen cells, so the hint pairs that 'c' with an oxygen cell.
    ASSERT_TRUE(oxygen.IsComplete());
    EXPECT_EQ(oxygen.first, fixture.At(2, 1));
    EXPECT_EQ(oxygen.second->GetConfig().name, "oxygen");
    EXPECT_TRUE(fixture.manager->GetHintAny().IsComplete());
}

TEST(IdleTest, TheIdleTimeGrowsOnlyWhileThePlayerIsToMove)
{
    GridFixture fixture({"aaba", "bcdc", "cdcd"});
    // Each step is 0.01 s, so 700 steps make 7 seconds of idle time.
    fixture.Step(700);
    EXPECT_NEAR(fixture.manager->GetIdleTime(), 7.0f, 0.01f);
    fixture.manager->ResetIdleTimer(false);
    // ResetIdleTimer(false) leaves the 7 seconds standing, but below it clears the 1 second
    // gathered after the full reset; ResetIdleTimer(true) clears it in any case.
    EXPECT_NEAR(fixture.manager->GetIdleTime(), 7.0f, 0.01f);
    fixture.manager->ResetIdleTimer(true);
    EXPECT_FLOAT_EQ(fixture.manager->GetIdleTime(), 0);
    fixture.Step(100);
    fixture.manager->ResetIdleTimer(false);
    EXPECT_FLOAT_EQ(fixture.manager->GetIdleTime(), 0);
    fixture.Step(100);
    fixture.manager->SetState(CellManagerState::Resolving);
    fixture.Step();
    // Once the manager leaves Waiting, a single update brings the idle time back to zero.
    EXPECT_FLOAT_EQ(fixture.manager->GetIdleTime(), 0);
}
