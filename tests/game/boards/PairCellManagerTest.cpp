// The pairs grid: how it is filled, how clicks turn cells over and remove pairs, and
// when the level has no pairs left.
#include "game/boards/CPairCellManager.h"

#include "support/TempFolder.h"

#include "platform/system/DebugOutput.h"

#include "core/MersenneTwister.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using Dudi::CPairCell;
using Dudi::CPairCellManager;

class FakePairHost : public Dudi::PairCellHost
{
public:
    Dudi::Image* GetResourceImage(const std::string&) override { return nullptr; }
    // Sound ids are kept in the order they were played. Tests compare the whole list, so any extra
    // sound from the grid makes them fail.
    void PlaySound(const std::string& id, float) override { sounds.push_back(id); }
    // Called once for each cell of a removed pair, so one pair adds two entries.
    void OnPairCollected(const CPairCell& cell) override { collected.push_back(cell.GetConfig()); }
    int GetUpdateCount() override { return 0; }
    Dudi::Point GetSlideOffset(int, int) override { return {}; }
    float GetUIScale() override { return 1.0f; }

    std::vector<std::string> sounds;
    std::vector<Dudi::PairCellConfig> collected;
};

struct Kind
{
    std::string file;
    std::string name;
};

// Fixture that writes cell and level files into a temporary folder and deals grids from them
// against the recording host.
class PairGrid : public testing::Test
{
protected:
    // A cell file under the temporary folder; its path is the kind's identity.
    std::string CellFile(const std::string& fileName, const std::string& name, int scores = 0,
                         int oxygen = 0)
    {
        // The name attribute is what two cells are matched by. The returned path is what the fill,
        // CountConfig and NoPairsLeft key on.
        std::string xml =
            "<Root_Element name=\"" + name + "\" scores=\"" + std::to_string(scores) + "\">";
        // The oxygen element is written only for a positive amount, so cells made with the default
        // carry no oxygen entry.
        if (oxygen > 0)
            xml += "<oxigen value=\"" + std::to_string(oxygen) + "\"/>";
        xml += "</Root_Element>";
        return mFolder.Write("cells/" + fileName, xml);
    }

    // Every level shares one layout of 50-pixel cells starting at (200, 100), so cell (c, r) lies
    // at x = 200 + 50c, y = 100 + 50r. The extra text lands inside CellManagerSettings before the
    // pool, which is where holes and MaxEquals go.
    std::string Level(int cols, int rows, const std::vector<std::string>& pool,
                      const std::string& extra = "")
    {
        std::string xml =
            "<Root_Element><PairsConfig/><CellManagerSettings x_cells_count=\"" +
            std::to_string(cols) + "\" y_cells_count=\"" + std::to_string(rows) +
            "\" cell_size=\"50\" game_arey_x_start=\"200\" game_arey_y_start=\"100\">";
        xml += extra + "<CellsConfigs>";
        for (const std::string& path : pool)
            xml += "<Cell config=\"" + path + "\"/>";
        xml += "</CellsConfigs></CellManagerSettings></Root_Element>";
        return mFolder.Write("level.xml", xml);
    }

    // The shared generator is seeded just before construction because the constructor deals the
    // grid. The same seed and level give the same layout, which tests with fixed cell positions
    // rely on.
    std::unique_ptr<CPairCellManager> Make(const std::string& level, unsigned seed = 7)
    {
        Dudi::SRand(seed);
        return std::make_unique<CPairCellManager>(mHost, level);
    }

    // Clicks land on the truncated centre of the cell, well inside its border pixels.
    static void Click(CPairCellManager& grid, const CPairCell* cell, int code = 1)
    {
        const int x = int(cell->GetCenterX());
        const int y = int(cell->GetCenterY());
        grid.OnClick(x, y, code);
    }

    // Walks column by column and skips holes, so the result is in column-major order and never
    // holds null.
    static std::vector<CPairCell*> CellsNamed(const CPairCellManager& grid, const std::string& name)
    {
        std::vector<CPairCell*> cells;
        for (int col = 0; col < grid.GetCols(); ++col)
            for (int row = 0; row < grid.GetRows(); ++row)
                if (CPairCell* cell = grid.GetCell(col, row);
                    cell && cell->GetConfig().name == name)
                    cells.push_back(cell);
        return cells;
    }

    testing_support::TempFolder mFolder;
    FakePairHost mHost;
};

TEST_F(PairGrid, ReadsGridCellFilesAndHoles)
{
    const std::string fish = CellFile("fish.xml", "blue", 25, 10);
    // The hole at (9, 9) lies outside the 4 x 3 grid and is expected to change nothing: 12 slots
    // less the one hole at (1, 2) give 11 cells.
    auto grid = Make(Level(
        4, 3, {fish}, "<FreeCells><Cell x=\"1\" y=\"2\"/><Cell x=\"9\" y=\"9\"/></FreeCells>"));
    EXPECT_EQ(4, grid->GetCols());
    EXPECT_EQ(3, grid->GetRows());
    EXPECT_TRUE(grid->IsHole(1, 2));
    EXPECT_EQ(nullptr, grid->GetCell(1, 2));
    EXPECT_EQ(11, grid->CountCells());

    const CPairCell* cell = grid->GetCell(2, 1);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ("blue", cell->GetConfig().name);
    EXPECT_EQ(25, cell->GetConfig().scores);
    EXPECT_FLOAT_EQ(10.0f, cell->GetConfig().oxygen);
    // Cell (2, 1) sits at 200 + 2·50 = 300 and 100 + 1·50 = 150.
    EXPECT_FLOAT_EQ(300.0f, cell->GetX());
    EXPECT_FLOAT_EQ(150.0f, cell->GetY());
    // The borders belong to no cell.
    EXPECT_TRUE(cell->Contains(301, 151));
    // x = 300 is the cell's left border and y = 200 is the top border of the row below, so both
    // points fall outside the cell.
    EXPECT_FALSE(cell->Contains(300, 170));
    EXPECT_FALSE(cell->Contains(320, 200));
    EXPECT_EQ(cell, grid->CellAt(325, 175));
    // x = 350 is the border between columns 2 and 3, so it hits no cell.
    EXPECT_EQ(nullptr, grid->CellAt(350, 175));
}

TEST_F(PairGrid, MissingLevelFileGivesDefaultGridOfFallbackKinds)
{
    // With no level file the grid falls back to 10 x 10 with every slot filled, and its first cell
    // sits at x = 100.
    auto grid = Make(mFolder.Path() + "/none.xml");
    EXPECT_EQ(10, grid->GetCols());
    EXPECT_EQ(10, grid->GetRows());
    EXPECT_EQ(100, grid->CountCells());
    EXPECT_FLOAT_EQ(100.0f, grid->GetCell(0, 0)->GetX());
}

TEST_F(PairGrid, SizesNoScreenCanShowFallBackToTheDefaultGrid)
{
    // Zero columns and 5000 rows are each replaced, and both sides are expected to come out at 10.
    auto grid = Make(Level(0, 5000, {"data/cells/a.xml"}));
    EXPECT_EQ(10, grid->GetCols());
    EXPECT_EQ(10, grid->GetRows());
}

// Numbers far outside the screen must never reach the arithmetic of cell positions.
TEST_F(PairGrid, CornersAndCellSizesOffTheScreenAreReportedAndReplaced)
{
    const std::string fish = CellFile("fish.xml", "blue");
    const std::string level = mFolder.Write(
        "huge.xml", "<Root_Element><PairsConfig/><CellManagerSettings x_cells_count=\"4\" "
                    "y_cells_count=\"4\" cell_size=\"2147483647\" "
                    "game_arey_x_start=\"2147483647\" game_arey_y_start=\"-2147483648\">"
                    "<CellsConfigs><Cell config=\"" + fish + "\"/></CellsConfigs>"
                    "</CellManagerSettings></Root_Element>");
    std::string log;
    // Debug lines are gathered for the log checks, and the sink is detached right after the grid
    // is built.
    platform::SetDebugSink([&](const std::string& line) { log += line; });
    auto grid = Make(level);
    platform::SetDebugSink(nullptr);
    // The replacement corner is 100 on each axis and the replacement step is 60, so cell (1, 0)
    // lands at 100 + 60. The log names the level file, the requested grid and each replaced value.
    EXPECT_EQ(10, grid->GetCols());
    EXPECT_EQ(100, grid->GetAreaX());
    EXPECT_EQ(100, grid->GetAreaY());
    EXPECT_FLOAT_EQ(100.0f + 60.0f, grid->GetCell(1, 0)->GetX());
    EXPECT_NE(log.find("Level file " + level + ": the pairs grid is 4 x 4 of 2147483647 pixels"),
              std::string::npos) << log;
    EXPECT_NE(log.find("game_arey_x_start 2147483647 is off the screen; using 100"),
              std::string::npos) << log;
    EXPECT_NE(log.find("game_arey_y_start -2147483648 is off the screen; using 100"),
              std::string::npos) << log;
}

struct FillCase
{
    const char* name;
    int cols;
    int rows;
    int kinds;
    // An XML fragment passed as the level's extra text, listing hole slots.
    const char* holes;
    unsigned seed;
};

class PairFill : public PairGrid, public testing::WithParamInterface<FillCase>
{
};

// Every free slot holds a cell, holes none, and each kind comes in pairs: at most one
// cell, the last one placed on an odd number of free slots, is left without a partner.
TEST_P(PairFill, FillsEveryFreeSlotWithPairs)
{
    const FillCase& c = GetParam();
    std::vector<std::string> pool;
    for (int k = 0; k < c.kinds; ++k)
        pool.push_back("data/cells/kind" + std::to_string(k) + ".xml");
    // Each kind is only a path, and the checks read nothing else about it.
    auto grid = Make(Level(c.cols, c.rows, pool, c.holes), c.seed);

    int free = 0;
    std::map<std::string, int> counts;
    for (int col = 0; col < c.cols; ++col)
        for (int row = 0; row < c.rows; ++row)
        {
            const CPairCell* cell = grid->GetCell(col, row);
            if (grid->IsHole(col, row))
            {
                EXPECT_EQ(nullptr, cell) << col << "," << row;
                continue;
            }
            ++free;
            ASSERT_NE(nullptr, cell) << col << "," << row;
            EXPECT_EQ(col, cell->GetCol());
            EXPECT_EQ(row, cell->GetRow());
            ++counts[cell->GetConfig().file];
        }
    // Kinds with an odd count are the cells left without a partner, so their number must equal the
    // parity of the free slots. The 13 free slots of HolesMakeItOdd give one such kind; the 36 of
    // Square give none.
    int odd = 0;
    for (const auto& count : counts)
        odd += count.second % 2;
    EXPECT_EQ(free % 2, odd);
    // Two or more free slots are expected to leave a pair after the fill, while zero or one slot
    // leaves none.
    EXPECT_EQ(free < 2, grid->NoPairsLeft());
}

// OneSlot has 1 free slot and AllHoles has none. HolesMakeItOdd leaves 16 − 3 = 13.
INSTANTIATE_TEST_SUITE_P(
    Grids, PairFill,
    testing::Values(FillCase{"Square", 6, 6, 4, "", 1}, FillCase{"OddSlots", 5, 3, 3, "", 2},
                    FillCase{"OneKind", 4, 4, 1, "", 3}, FillCase{"OneSlot", 1, 1, 2, "", 4},
                    FillCase{"HolesMakeItOdd", 4, 4, 5,
                             "<FreeCells><Cell x=\"0\" y=\"3\"/><Cell x=\"3\" y=\"0\"/>"
                             "<Cell x=\"2\" y=\"2\"/></FreeCells>",
                             5},
                    FillCase{
                        "AllHoles", 2, 1, 2,
                        "<FreeCells><Cell x=\"0\" y=\"0\"/><Cell x=\"1\" y=\"0\"/></FreeCells>", 6},
                    FillCase{"Wide", 12, 8, 6, "", 7}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(PairGrid, EqualCellsSeldomTouch)
{
    // With enough kinds the neighbour test can almost always be met.
    std::vector<std::string> pool;
    for (int k = 0; k < 8; ++k)
        pool.push_back("data/cells/kind" + std::to_string(k) + ".xml");
    auto grid = Make(Level(8, 8, pool), 11);
    int touching = 0;
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row)
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr)
                {
                    const CPairCell* a = grid->GetCell(col, row);
                    const CPairCell* b = grid->GetCell(col + dc, row + dr);
                    // Each touching pair is counted once from each side, so the bound of 4 allows
                    // two touching pairs. Neighbours off the grid are expected to come back null.
                    if ((dc != 0 || dr != 0) && b != nullptr &&
                        a->GetConfig().file == b->GetConfig().file)
                        ++touching;
                }
    EXPECT_LE(touching, 4);
}

struct MaxCase
{
    const char* name;
    int limit;
    int most;
};

class PairMaxEquals : public PairGrid, public testing::WithParamInterface<MaxCase>
{
};

// The count is taken before a cell and its partner are placed, so an odd maximum lets
// one pair more through.
TEST_P(PairMaxEquals, LimitsTheKind)
{
    const MaxCase& c = GetParam();
    // MaxEquals names the capped kind by its attribute, here coin.
    const std::string extra = "<MaxEquals coin=\"" + std::to_string(c.limit) + "\"/>";
    int reached = 0;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        auto grid = Make(Level(6, 6, {"data/cells/coin.xml", "data/cells/other.xml"}, extra), seed);
        const int coins = grid->CountConfig("data/cells/coin.xml");
        EXPECT_LE(coins, c.most) << "seed " << seed;
        reached = std::max(reached, coins);
        EXPECT_EQ(36, grid->CountCells());
    }
    // Across the 20 seeds the cap's maximum must be reached at least once, while the other kind
    // fills the slots up to 36.
    EXPECT_EQ(c.most, reached);
}

// Traced with the count taken before a pair is placed: a limit of 3 admits pairs at counts 0 and 2
// and reaches 4; a limit of 4 stops at 4 as well; 2 stops at 2; 0 admits none.
INSTANTIATE_TEST_SUITE_P(Limits, PairMaxEquals,
                         testing::Values(MaxCase{"Three", 3, 4}, MaxCase{"Four", 4, 4},
                                         MaxCase{"Two", 2, 2}, MaxCase{"Zero", 0, 0}),
                         [](const testing::TestParamInfo<MaxCase>& info)
                         { return std::string(info.param.name); });

TEST_F(PairGrid, FillEndsWhenEveryKindIsAtItsMaximum)
{
    // The two caps together allow only 4 cells, yet the fill is expected to finish and still hold
    // all 16 slots.
    auto grid = Make(Level(4, 4, {"data/cells/coin.xml", "data/cells/pearl.xml"},
                           "<MaxEquals coin=\"2\" pearl=\"2\"/>"));
    EXPECT_EQ(16, grid->CountCells());
}

TEST_F(PairGrid, PairRemovedOnceTheSecondCellIsFaceUp)
{
    const std::string fish = CellFile("fish.xml", "blue", 5, 10);
    auto grid = Make(Level(2, 1, {fish}));
    CPairCell* first = grid->GetCell(0, 0);
    CPairCell* second = grid->GetCell(1, 0);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(grid->NoPairsLeft());

    Click(*grid, first);
    Click(*grid, second);
    EXPECT_EQ(2u, grid->GetSelection().size());
    // The expected numbers fit a cover that loses 6 alpha per update. After 42 updates 255 − 252 =
    // 3 is left, so the cell is not yet uncovered, and the 43rd update removes the pair.
    for (int i = 0; i < 42; ++i)
        grid->Update();
    EXPECT_FALSE(second->IsUncovered());
    EXPECT_EQ(2, grid->CountCells());
    grid->Update();
    EXPECT_EQ(0, grid->CountCells());
    EXPECT_TRUE(grid->GetSelection().empty());
    // The host gets one report per removed cell. The sounds list holds only the two selection
    // sounds, so the removal itself plays none.
    ASSERT_EQ(2u, mHost.collected.size());
    EXPECT_EQ(5, mHost.collected[0].scores);
    EXPECT_FLOAT_EQ(10.0f, mHost.collected[1].oxygen);
    EXPECT_TRUE(grid->NoPairsLeft());
    EXPECT_EQ(std::vector<std::string>(2, "SOUND_SELECTION"), mHost.sounds);
}

TEST_F(PairGrid, ThreeCellsOfOneKindLeaveOneAfterAPair)
{
    auto grid = Make(Level(3, 1, {CellFile("fish.xml", "blue")}));
    ASSERT_EQ(3, grid->CountCells());
    Click(*grid, grid->GetCell(0, 0));
    Click(*grid, grid->GetCell(1, 0));
    // As above, 43 updates remove the clicked pair. The third cell of the kind stays, and a single
    // cell is no pair.
    for (int i = 0; i < 43; ++i)
        grid->Update();
    EXPECT_EQ(1, grid->CountCells());
    EXPECT_NE(nullptr, grid->GetCell(2, 0));
    EXPECT_TRUE(grid->NoPairsLeft());
}

struct IgnoredClick
{
    const char* name;
    int code;
};

class PairIgnoredClicks : public PairGrid, public testing::WithParamInterface<IgnoredClick>
{
};

// The fixture's Click sends code 1 by default. Right (−1), middle (3) and double (2) codes are
// expected to select nothing and play nothing.
TEST_P(PairIgnoredClicks, SelectsNothing)
{
    auto grid = Make(Level(2, 1, {"data/cells/a.xml"}));
    Click(*grid, grid->GetCell(0, 0), GetParam().code);
    EXPECT_TRUE(grid->GetSelection().empty());
    EXPECT_TRUE(mHost.sounds.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, PairIgnoredClicks,
                         testing::Values(IgnoredClick{"Right", -1}, IgnoredClick{"Middle", 3},
                                         IgnoredClick{"Double", 2}),
                         [](const testing::TestParamInfo<IgnoredClick>& info)
                         { return std::string(info.param.name); });

TEST_F(PairGrid, ClickingTheOnlySelectedCellTurnsItBack)
{
    auto grid = Make(Level(2, 1, {"data/cells/a.xml"}));
    CPairCell* cell = grid->GetCell(0, 0);
    Click(*grid, cell);
    for (int i = 0; i < 10; ++i)
        grid->Update();
    // Ten updates have started uncovering the cell.
    EXPECT_LT(cell->GetCoverAlpha(), 255.0f);
    Click(*grid, cell);
    EXPECT_TRUE(grid->GetSelection().empty());
    EXPECT_EQ(2u, mHost.sounds.size());
    grid->Update();
    // The 10 updates took 60 off the cover, and one update after the deselecting click puts 15
    // back: 255 − 60 + 15 = 210.
    EXPECT_FLOAT_EQ(255.0f - 60.0f + 15.0f, cell->GetCoverAlpha());
}

TEST_F(PairGrid, ClickBesideEveryCellKeepsTheSelection)
{
    auto grid = Make(Level(2, 1, {"data/cells/a.xml", "data/cells/b.xml"}));
    Click(*grid, grid->GetCell(0, 0));
    // (10, 10) lies above and to the left of the grid's corner at (200, 100), so no cell is hit.
    grid->OnClick(10, 10, 1);
    EXPECT_EQ(1u, grid->GetSelection().size());
    Click(*grid, grid->GetCell(1, 0));
    grid->OnClick(10, 10, 1);
    EXPECT_EQ(2u, grid->GetSelection().size());
}

class PairTwoKinds : public PairGrid
{
protected:
    void SetUp() override
    {
        // Seed 3 gives a 4 x 4 deal with at least three blue and two red cells. A failed ASSERT in
        // SetUp stops the test before its body runs.
        mGrid = Make(Level(4, 4, {CellFile("a.xml", "blue"), CellFile("b.xml", "red")}), 3);
        mBlue = CellsNamed(*mGrid, "blue");
        mRed = CellsNamed(*mGrid, "red");
        ASSERT_GE(mBlue.size(), 3u);
        ASSERT_GE(mRed.size(), 2u);
    }

    std::unique_ptr<CPairCellManager> mGrid;
    std::vector<CPairCell*> mBlue;
    std::vector<CPairCell*> mRed;
};

TEST_F(PairTwoKinds, DifferentKindsStayUpUntilTheNextClick)
{
    Click(*mGrid, mBlue[0]);
    Click(*mGrid, mRed[0]);
    // After 60 updates both cells are fully uncovered. Being of different kinds, they stay face up
    // and all 16 cells remain.
    for (int i = 0; i < 60; ++i)
        mGrid->Update();
    EXPECT_EQ(16, mGrid->CountCells());
    EXPECT_TRUE(mRed[0]->IsUncovered());

    Click(*mGrid, mBlue[1]);
    ASSERT_EQ(1u, mGrid->GetSelection().size());
    EXPECT_EQ(mBlue[1], mGrid->GetSelection()[0]);
    mGrid->Update();
    // The third click starts a new selection, and both mismatched cells begin covering again,
    // reaching 0 + 15 after one update.
    EXPECT_FLOAT_EQ(15.0f, mBlue[0]->GetCoverAlpha());
    EXPECT_FLOAT_EQ(15.0f, mRed[0]->GetCoverAlpha());
}

TEST_F(PairTwoKinds, ThirdClickRemovesAnUncoveringPairAtOnce)
{
    Click(*mGrid, mBlue[0]);
    Click(*mGrid, mBlue[1]);
    // A single update leaves the blue pair still uncovering.
    mGrid->Update();
    Click(*mGrid, mRed[0]);
    // The third click first resolves the pending pair, removing it and reporting both cells, and
    // only then selects the red cell.
    EXPECT_EQ(14, mGrid->CountCells());
    EXPECT_EQ(2u, mHost.collected.size());
    ASSERT_EQ(1u, mGrid->GetSelection().size());
    EXPECT_EQ(mRed[0], mGrid->GetSelection()[0]);
}

// The click lands on a cell that the resolution removes: nothing may be selected, and
// nothing may touch the removed cell afterwards.
TEST_F(PairTwoKinds, ClickOnARemovedPairCellSelectsNothing)
{
    const int col = mBlue[1]->GetCol();
    const int row = mBlue[1]->GetRow();
    Click(*mGrid, mBlue[0]);
    Click(*mGrid, mBlue[1]);
    // The repeated click hits blue[1], the second cell of the pending pair. Resolving removes that
    // cell before the click is placed, so the click finds an empty slot.
    Click(*mGrid, mBlue[1]);
    EXPECT_EQ(14, mGrid->CountCells());
    EXPECT_EQ(nullptr, mGrid->GetCell(col, row));
    EXPECT_TRUE(mGrid->GetSelection().empty());
    for (int i = 0; i < 50; ++i)
        mGrid->Update();
    EXPECT_EQ(14, mGrid->CountCells());
    // Only the first two clicks played a sound; the resolving click and the 50 updates add none.
    EXPECT_EQ(2u, mHost.sounds.size());
}

TEST_F(PairGrid, SameNameInTwoFilesMatchesButIsNoPairLeft)
{
    const std::string one = CellFile("a.xml", "blue");
    const std::string two = CellFile("a2.xml", "blue");
    std::unique_ptr<CPairCellManager> grid;
    // Tries seeds until the 4 x 1 deal holds two cells from each file. If no seed does, the ASSERT
    // below fails on the last grid dealt.
    for (unsigned seed = 1; seed < 100; ++seed)
    {
        grid = Make(Level(4, 1, {one, two}), seed);
        if (grid->CountConfig(one) == 2 && grid->CountConfig(two) == 2)
            break;
    }
    ASSERT_EQ(2, grid->CountConfig(one));
    CPairCell* fromOne = nullptr;
    CPairCell* fromTwo = nullptr;
    for (int col = 0; col < 4; ++col)
    {
        // Each cell not from the file one is taken as fromTwo, so after the loop both pointers
        // hold the last cell of each file.
        CPairCell* cell = grid->GetCell(col, 0);
        (cell->GetConfig().file == one ? fromOne : fromTwo) = cell;
    }
    Click(*grid, fromOne);
    Click(*grid, fromTwo);
    for (int i = 0; i < 43; ++i)
        grid->Update();
    // The mixed pair is removed because the names match. The two cells left, one per file, do not
    // count as a pair.
    EXPECT_EQ(2, grid->CountCells());
    EXPECT_EQ(1, grid->CountConfig(one));
    EXPECT_EQ(1, grid->CountConfig(two));
    EXPECT_TRUE(grid->NoPairsLeft());
}

} // namespace
