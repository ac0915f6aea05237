// The player's hand on the grid: the hit patterns of the four tools, shots fired by a
// click, the click and drag scripts, quick collection while cells move, and what a cell
// that leaves does to every pointer held to it.
#include "GridFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace Dudi;
using namespace board_testing;

using testing::ElementsAre;

namespace
{

using Place = std::pair<int, int>;

// a b c d a      S a stone, P a part, . an empty slot
// b S d a b
// c d P b c
// d a b . d
const std::vector<std::string> kShotGrid = {"abcda", "bSdab", "cdPbc", "dab.d"};

// L a locked "a", C a timed coin, G an "a" bearing coins, S a stone.
const std::vector<std::string> kClickGrid = {"abcd", "cLdC", "dGSb"};

// Screen x of a column's centre: the grid starts at 100 px with 60 px cells, so column 2 gives 100
// + 120 + 30 = 250.
int CentreX(int col)
{
    return 100 + col * 60 + 30;
}

// The same layout down the rows; row 0 gives 130.
int CentreY(int row)
{
    return 100 + row * 60 + 30;
}

// Keeps the cells' order, so pattern tests compare order as well as membership.
std::vector<Place> Places(const std::vector<CCell*>& cells)
{
    std::vector<Place> places;
    for (const CCell* cell : cells)
        places.emplace_back(cell->GetCol(), cell->GetRow());
    return places;
}

// Compares addresses against every slot and never reads through the pointer, so a pointer to a
// removed cell is simply found nowhere.
bool InGrid(const CCellManager& manager, const CCell* cell)
{
    for (int col = 0; col < manager.GetSettings().cols; ++col)
    {
        for (int row = 0; row < manager.GetSettings().rows; ++row)
        {
            if (manager.GetCell(col, row) == cell)
                return true;
        }
    }
    return false;
}

// The hits are listed in the order GetShotCells is expected to return them.
struct ShotCase
{
    const char* name;
    int tool;
    Place target;
    std::vector<Place> hits;
};

class ShotPatternTest : public testing::TestWithParam<ShotCase>
{
};

} // namespace

TEST_P(ShotPatternTest, HitsThePatternAroundTheCellUnderThePoint)
{
    const ShotCase& c = GetParam();
    GridFixture fixture(kShotGrid);
    // The shot is aimed at the target's centre in screen pixels, as a pointer would be.
    const auto hits =
        fixture.manager->GetShotCells(CentreX(c.target.first), CentreY(c.target.second), c.tool);
    EXPECT_EQ(Places(hits), c.hits);
}

// In kShotGrid, tool 2 takes the target, then its left and right neighbours, dropping any off the
// grid or on the part at (2,2). Tool 3 takes the whole row left to right, skipping the stone at
// (1,1) and the empty slot at (3,3). Tool 4 takes the 3 by 3 block column by column, so around the
// part it keeps six cells and loses the stone, the part and the empty slot. Tools 0 and 5 hit
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Tools, ShotPatternTest,
    testing::Values(
        ShotCase{"Single", 1, {2, 0}, {{2, 0}}}, ShotCase{"SingleOnAStone", 1, {1, 1}, {}},
        ShotCase{"BigAtTheLeftEdge", 2, {0, 2}, {{0, 2}, {1, 2}}},
        ShotCase{"Big", 2, {1, 0}, {{1, 0}, {0, 0}, {2, 0}}},
        ShotCase{"BigBesideAPart", 2, {3, 2}, {{3, 2}, {4, 2}}},
        ShotCase{"LinePastAStone", 3, {4, 1}, {{0, 1}, {2, 1}, {3, 1}, {4, 1}}},
        ShotCase{"LineOverAnEmptySlot", 3, {0, 3}, {{0, 3}, {1, 3}, {2, 3}, {4, 3}}},
        ShotCase{"BombInACorner", 4, {0, 0}, {{0, 0}, {0, 1}, {1, 0}}},
        ShotCase{"BombOnAnEdge", 4, {4, 1}, {{3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}}},
        ShotCase{"BombAroundAPart", 4, {2, 2}, {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}}},
        ShotCase{"NoSuchTool", 5, {2, 0}, {}}, ShotCase{"NoTool", 0, {2, 0}, {}}),
    [](const testing::TestParamInfo<ShotCase>& info) { return info.param.name; });

TEST(ShotPatternTest, NothingIsHitBesideTheGrid)
{
    GridFixture fixture(kShotGrid);
    // (50, 50) lies above and left of the 100 px origin. The second aim is the empty slot at
    // (3,3), where even the bomb hits nothing although its neighbours are cells.
    EXPECT_TRUE(fixture.manager->GetShotCells(50, 50, 4).empty());
    EXPECT_TRUE(fixture.manager->GetShotCells(CentreX(3), CentreY(3), 4).empty());
}

TEST(ShotTest, AnArmedToolFiresWhereThePointerIsAndIsSpent)
{
    GridFixture fixture(kShotGrid);
    // The shot goes where the host says the pointer is; the click lands on the same cell here.
    fixture.host.armedTool = 2;
    fixture.host.mouseX = CentreX(1);
    fixture.host.mouseY = CentreY(2);
    fixture.Click(1, 2);
    // Tool 2 at (1,2) destroys the d there, then the c on its left; the part on its right, named
    // "anchor", stays.
    EXPECT_THAT(fixture.host.Destroyed(), ElementsAre("d", "c"));
    EXPECT_EQ(fixture.At(1, 2), nullptr);
    EXPECT_EQ(fixture.At(2, 2)->GetConfig().name, "anchor");
    // The tool is disarmed, one player charge clear is counted, the shoot sound plays and the grid
    // goes on to resolve.
    EXPECT_EQ(fixture.host.armedTool, 0);
    EXPECT_EQ(fixture.host.playerChargeClears, 1);
    EXPECT_THAT(fixture.presentation.Sounds(), ElementsAre("SOUND_SHOOT"));
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Resolving);
}

// Aimed at a cell that stands up to it, the board is told so it can say why; aimed beside
// the grid, nothing is said.
TEST(ShotTest, AShotThatHitsNothingKeepsTheToolArmed)
{
    GridFixture fixture(kShotGrid);
    fixture.host.armedTool = 1;
    fixture.host.mouseX = CentreX(1);
    fixture.host.mouseY = CentreY(1);
    // Tool 1 on the stone at (1,1) hits nothing. Nothing changes except one refusal reported to
    // the host.
    fixture.Click(1, 1);
    EXPECT_TRUE(fixture.host.destroyed.empty());
    EXPECT_EQ(fixture.host.armedTool, 1);
    EXPECT_EQ(fixture.host.playerChargeClears, 0);
    EXPECT_TRUE(fixture.presentation.Sounds().empty());
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Waiting);
    EXPECT_EQ(fixture.host.shotsRefused, 1);

    // Now the pointer is beside the grid while the click still lands on (1,1). The shot follows
    // the pointer, hits nothing and is not reported as refused.
    fixture.host.mouseX = 50;
    fixture.host.mouseY = 50;
    fixture.Click(1, 1);
    EXPECT_EQ(fixture.host.armedTool, 1);
    EXPECT_EQ(fixture.host.shotsRefused, 1);
}

TEST(ShotTest, AShotDoesNotEndThePlayersTurn)
{
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.hasOpponent = true;
    // With an opponent in play, the single shot takes the b at (3,2).
    GridFixture fixture({"abaa", "bcdb", "cdab"}, settings);
    fixture.host.armedTool = 1;
    fixture.host.mouseX = CentreX(3);
    fixture.host.mouseY = CentreY(2);
    fixture.Click(3, 2);
    EXPECT_THAT(fixture.host.Destroyed(), ElementsAre("b"));
    // After the shot has settled, the player still holds the turn.
    ASSERT_TRUE(fixture.RunUntilPlayerWaits());
    EXPECT_TRUE(fixture.manager->IsPlayerTurn());
}

TEST(ShotTest, ALockedCellOnlyLosesItsLock)
{
    GridFixture fixture(kClickGrid);
    // Tool 1 on the locked a leaves the very same cell in place, unlocked, and reports the broken
    // lock by its kind.
    CCell* locked = fixture.At(1, 1);
    fixture.host.armedTool = 1;
    fixture.host.mouseX = CentreX(1);
    fixture.host.mouseY = CentreY(1);
    fixture.Click(1, 1);
    EXPECT_EQ(fixture.At(1, 1), locked);
    EXPECT_FALSE(locked->GetConfig().locked);
    EXPECT_THAT(fixture.host.locksBroken, ElementsAre("a"));
}

TEST(ShotTest, TheArmedToolsCellsWiggleUnderThePointer)
{
    GridFixture fixture(kShotGrid);
    fixture.host.armedTool = 3;
    fixture.host.mouseX = CentreX(2);
    fixture.host.mouseY = CentreY(0);
    // One update with the tool armed builds the preview: the line tool aimed at (2,0) covers all
    // five cells of the top row.
    fixture.Step();
    EXPECT_EQ(Places(fixture.manager->GetToolPreview()),
              (std::vector<Place>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // The next update shakes the previewed cells while the row below stays still.
    fixture.Step();
    float moved = 0;
    for (const CCell* cell : fixture.manager->GetToolPreview())
        moved += std::abs(cell->GetWiggleOffset().x) + std::abs(cell->GetWiggleOffset().y);
    EXPECT_GT(moved, 0);
    EXPECT_FLOAT_EQ(fixture.At(0, 1)->GetWiggleOffset().x, 0);
    // Disarming empties the preview at the next update.
    fixture.host.armedTool = 0;
    fixture.Step();
    EXPECT_TRUE(fixture.manager->GetToolPreview().empty());
}

TEST(RemovalTest, ACellThatLeavesTakesEveryPointerToItAlong)
{
    GridFixture fixture({"aaba", "bcdc", "cdcd", "dcdc"});
    // One update in the Refilling state is expected to produce a hint on this grid; the test then
    // selects the hinted cell.
    fixture.manager->SetState(CellManagerState::Refilling);
    fixture.Step();
    ASSERT_TRUE(fixture.manager->GetHintAny().IsComplete());
    CCell* hinted = fixture.manager->GetHintAny().first;
    fixture.Click(hinted->GetCol(), hinted->GetRow());
    ASSERT_EQ(fixture.manager->GetSelected(), hinted);

    // With the bomb armed over the selected hint cell, the second click fires the shot instead of
    // acting on the selection. It removes the hint cell and its neighbours.
    fixture.host.armedTool = 4;
    fixture.host.mouseX = CentreX(hinted->GetCol());
    fixture.host.mouseY = CentreY(hinted->GetRow());
    fixture.Step();
    ASSERT_FALSE(fixture.manager->GetToolPreview().empty());
    fixture.Click(hinted->GetCol(), hinted->GetRow());
    // After the removal, no selection, hint or preview entry may still point at a removed cell.
    EXPECT_EQ(fixture.manager->GetSelected(), nullptr);
    EXPECT_FALSE(fixture.manager->GetHintAny().Holds(hinted));
    for (const CCell* cell : fixture.manager->GetToolPreview())
        EXPECT_TRUE(InGrid(*fixture.manager, cell));
    // The host saw the hinted cell among the removals, and as many removals as destroyed cells.
    EXPECT_NE(std::find(fixture.host.removedCells.begin(), fixture.host.removedCells.end(), hinted),
              fixture.host.removedCells.end());
    EXPECT_EQ(fixture.host.removedCells.size(), fixture.host.destroyed.size());
    ASSERT_TRUE(fixture.RunUntilPlayerWaits());
}

namespace
{

// The code defaults to 1. The scripts use -1 and 3 to clear the selection, 2 to select, and 5 as a
// code that does nothing.
struct Click
{
    int col;
    int row;
    int code = 1;
};

struct ClickCase
{
    const char* name;
    std::vector<Click> clicks;
    // The selected cell afterwards, col -1 for none.
    Place selected;
    // Whether the top-left cell was swapped away.
    bool swapped;
    CellManagerState state;
    std::vector<std::string> sounds;
};

class ClickScriptTest : public testing::TestWithParam<ClickCase>
{
};

} // namespace

TEST_P(ClickScriptTest, SelectsSwapsAndCollectsAsTheClicksSay)
{
    const ClickCase& c = GetParam();
    GridFixture fixture(kClickGrid);
    CCell* first = fixture.At(0, 0);
    for (const Click& click : c.clicks)
        fixture.Click(click.col, click.row, click.code);
    const CCell* selected = fixture.manager->GetSelected();
    EXPECT_EQ(selected,
              c.selected.first < 0 ? nullptr : fixture.At(c.selected.first, c.selected.second));
    // A swap shows as the top-left slot holding another cell, so only scripts that touch (0,0) can
    // report one.
    EXPECT_EQ(fixture.At(0, 0) != first, c.swapped);
    EXPECT_EQ(fixture.manager->GetState(), c.state);
    EXPECT_EQ(fixture.presentation.Sounds(), c.sounds);
}

// In kClickGrid a swap of two neighbours goes on to resolve. A locked cell, the stone, a click
// beside the grid or an unknown code leave the selection and make no sound, and right and middle
// clicks clear silently. Clicking the coin C clears the selection. Clicking the bearer G collects
// it and resolves; when another cell was selected, it also takes the selection, with three
// selection sounds in all.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ClickScriptTest,
    testing::Values(ClickCase{"OneClickSelects",
                              {{0, 0}},
                              {0, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}},
                    ClickCase{"ANeighbourSwaps",
                              {{0, 0}, {1, 0}},
                              {-1, 0},
                              true,
                              CellManagerState::Resolving,
                              {"SOUND_SELECTION", "SOUND_MOVE"}},
                    ClickCase{"TheNeighbourBelowSwaps",
                              {{0, 0}, {0, 1}},
                              {-1, 0},
                              true,
                              CellManagerState::Resolving,
                              {"SOUND_SELECTION", "SOUND_MOVE"}},
                    ClickCase{"ADiagonalMovesTheSelection",
                              {{2, 1}, {3, 0, 2}},
                              {3, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION", "SOUND_SELECTION"}},
                    ClickCase{"AgainOnTheSelectedCell",
                              {{0, 0}, {0, 0}},
                              {0, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION", "SOUND_SELECTION"}},
                    ClickCase{"ALockedCellDoesNothing",
                              {{0, 0}, {1, 1}},
                              {0, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}},
                    ClickCase{"AStoneDoesNothing",
                              {{3, 0}, {2, 2}},
                              {3, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}},
                    ClickCase{"ARightClickClears",
                              {{0, 0}, {2, 0, -1}},
                              {-1, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}},
                    ClickCase{"AMiddleClickClears",
                              {{0, 0}, {3, 2, 3}},
                              {-1, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}},
                    ClickCase{"AnUnknownCodeDoesNothing",
                              {{0, 0}, {1, 0, 5}},
                              {0, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}},
                    ClickCase{"ACoinClearsTheSelectionAndExpires",
                              {{2, 1}, {3, 1}},
                              {-1, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}},
                    ClickCase{"ABearerIsCollected",
                              {{1, 2}},
                              {-1, 0},
                              false,
                              CellManagerState::Resolving,
                              {"SOUND_SELECTION"}},
                    ClickCase{"ABearerFarFromTheSelectionIsSelectedAndCollected",
                              {{3, 0}, {1, 2}},
                              {1, 2},
                              false,
                              CellManagerState::Resolving,
                              {"SOUND_SELECTION", "SOUND_SELECTION", "SOUND_SELECTION"}},
                    ClickCase{"BesideTheGrid",
                              {{0, 0}, {7, 7}},
                              {0, 0},
                              false,
                              CellManagerState::Waiting,
                              {"SOUND_SELECTION"}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST(ClickTest, AClickedCoinIsRemovedAtTheNextUpdateWithoutDecidingTheTurn)
{
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.hasOpponent = true;
    GridFixture fixture(kClickGrid, settings);
    fixture.Click(3, 1);
    // The click zeroes the coin's timer at once; the removal waits for the next update.
    EXPECT_FLOAT_EQ(fixture.At(3, 1)->GetTimeLeft(), 0);
    EXPECT_TRUE(fixture.At(3, 1)->GetConfig().timerStarted);
    // That update removes the coin and settles the grid, and the player still has the turn even
    // with an opponent.
    fixture.Step();
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Settling);
    EXPECT_THAT(fixture.host.Destroyed(), ElementsAre("coin"));
    ASSERT_TRUE(fixture.RunUntilPlayerWaits());
    EXPECT_TRUE(fixture.manager->IsPlayerTurn());
}

TEST(ClickTest, ClicksAreInScreenPixels)
{
    GridFixture fixture(kClickGrid);
    // A host scale other than 1 must not change which cell the click picks.
    fixture.host.scale = 0.78125f;
    fixture.Click(2, 0);
    EXPECT_EQ(fixture.manager->GetSelected(), fixture.At(2, 0));
}

TEST(ClickTest, CoinsAreTakenAtOnceWhileCellsStillFall)
{
    GridFixture fixture(kClickGrid);
    // FallTo sets the top-left cell moving so the grid is not settled, yet coin and bearer clicks
    // are still handled right away.
    fixture.At(0, 0)->FallTo(0, 0, 500, true, true);
    ASSERT_FALSE(fixture.manager->AllSettled());
    fixture.Click(3, 1);
    EXPECT_FLOAT_EQ(fixture.At(3, 1)->GetTimeLeft(), 0);
    // Cleared so only the bearer click's sounds are compared.
    fixture.presentation.Clear();
    fixture.Click(1, 2);
    EXPECT_TRUE(fixture.At(1, 2)->GetConfig().collected);
    EXPECT_THAT(fixture.presentation.Sounds(), ElementsAre("SOUND_SELECTION", "SOUND_SELECTION"));
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Resolving);
}

TEST(ClickTest, ExplosionCellsSoundWhileSelected)
{
    // X is an explosion cell. Selecting it starts its looping sound once and a right click stops
    // it once; the Steps in between show the loop is not sent again each update.
    GridFixture fixture({"Xbc", "cab"});
    fixture.Click(0, 0);
    fixture.Step(3);
    fixture.Click(1, 1, -1);
    fixture.Step(3);
    EXPECT_EQ(fixture.presentation.Names(PresentationEvent::LoopOn),
              std::vector<std::string>{"SOUND_SCAT_SELECTED"});
    EXPECT_EQ(fixture.presentation.Names(PresentationEvent::LoopOff),
              std::vector<std::string>{"SOUND_SCAT_SELECTED"});
}

namespace
{

struct DragCase
{
    const char* name;
    // Pointer movement from the press point, in pixels.
    int dx;
    int dy;
    // The cell the selected one swaps with, col -1 for none.
    Place partner;
};

class DragTest : public testing::TestWithParam<DragCase>
{
};

} // namespace

TEST_P(DragTest, ADragFromTheSelectedCellSwapsWithTheNeighbourItPointsAt)
{
    const DragCase& c = GetParam();
    GridFixture fixture(kClickGrid);
    CCell* dragged = fixture.At(2, 1);
    CCell* partner = c.partner.first < 0 ? nullptr : fixture.At(c.partner.first, c.partner.second);
    // Pressed 5 px right and 4 px up from the centre of (2,1) with no mouse-up, so the move is a
    // drag with the button held.
    fixture.manager->OnClick(CentreX(2) + 5, CentreY(1) - 4, 1);
    fixture.manager->MouseMove(CentreX(2) + 5 + c.dx, CentreY(1) - 4 + c.dy);
    // With no partner expected, the cell stays, the grid waits and the selection made by the press
    // remains.
    if (partner == nullptr)
    {
        EXPECT_EQ(fixture.At(2, 1), dragged);
        EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Waiting);
        EXPECT_EQ(fixture.manager->GetSelected(), dragged);
        return;
    }
    // With a partner, the two cells trade slots, the grid resolves and the selection is cleared.
    EXPECT_EQ(fixture.At(2, 1), partner);
    EXPECT_EQ(fixture.At(c.partner.first, c.partner.second), dragged);
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Resolving);
    EXPECT_EQ(fixture.manager->GetSelected(), nullptr);
}

// A move of 9 px swaps nothing, while 10 px right swaps with the coin C at (3,1). A move of 12
// right and 3 down follows the larger axis, and 10 by 10 swaps nothing. A move of 12 up swaps with
// (2,0). Moves onto the locked (1,1) or the stone at (2,2) are refused.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    testing::Values(DragCase{"NinePixels", 9, 0, {-1, 0}},
                    DragCase{"TenPixelsRight", 10, 0, {3, 1}},
                    DragCase{"MostlyRight", 12, 3, {3, 1}}, DragCase{"Diagonal", 10, 10, {-1, 0}},
                    DragCase{"Up", 2, -12, {2, 0}}, DragCase{"LeftOntoALock", -15, 0, {-1, 0}},
                    DragCase{"DownOntoAStone", 0, 20, {-1, 0}}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST(DragTest, NoDragOnceTheButtonIsUp)
{
    GridFixture fixture(kClickGrid);
    CCell* dragged = fixture.At(2, 1);
    fixture.Click(2, 1);
    // After a full click the button is up, so a 30 px move drags nothing.
    fixture.manager->MouseMove(CentreX(2) + 30, CentreY(1));
    EXPECT_EQ(fixture.At(2, 1), dragged);
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Waiting);
}
