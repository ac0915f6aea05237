// Cell files, the kind ids and cache, the grid settings of a level file, the pool of new
// cells with its limits and dynamic difficulty, and what bad files fall back to.
#include "DebugCapture.h"
#include "GridFixture.h"

#include "core/MersenneTwister.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Dudi;
using namespace board_testing;

using testing::HasSubstr;

namespace
{

// Walks the whole grid by the settings' size and skips empty places; counting by name joins every
// file that shares a kind.
int CountName(const CCellManager& manager, const std::string& name)
{
    int count = 0;
    for (int col = 0; col < manager.GetSettings().cols; ++col)
    {
        for (int row = 0; row < manager.GetSettings().rows; ++row)
        {
            const CCell* cell = manager.GetCell(col, row);
            count += cell != nullptr && cell->GetConfig().name == name ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST(CellFileTest, ReadsTheRootAttributesAndTheElementsAtAnyDepth)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Write(
        "crab.xml", "<Root_Element name=\"crab\" scores=\"25\" locked=\"1\" collectPart=\"0\" "
                    "can_mirror=\"3\" bonus=\"1\"><deep><oxigen value=\"7.5\"/></deep>"
                    "<birth_coins count=\"4\"/><stone/><explosion/></Root_Element>");
    const CellConfig config = CCellManager::LoadCellConfig(path);
    EXPECT_EQ(config.file, path);
    EXPECT_EQ(config.name, "crab");
    EXPECT_EQ(config.scores, 25);
    EXPECT_TRUE(config.locked);
    EXPECT_FALSE(config.collectPart);
    EXPECT_TRUE(config.canMirror);
    EXPECT_TRUE(config.bonus);
    // The value 7.5 comes back as 7, so the oxygen number is read as a whole number;
    // can_mirror="3" shows any nonzero flag counts as true.
    EXPECT_FLOAT_EQ(config.oxygen, 7.0f);
    EXPECT_EQ(config.birthCoins, 4);
    EXPECT_TRUE(config.stone);
    EXPECT_TRUE(config.explosion);
    // LoadCellConfig assigns no ids; a config gets its kind and file ids only through a manager's
    // GetConfig.
    EXPECT_EQ(config.kindId, -1);
    EXPECT_EQ(config.fileId, -1);
}

TEST(CellFileTest, AFileThatNamesNoKindGivesAConfigWithoutAKindAndSaysWhichFileAndWhy)
{
    testing_support::TempFolder folder;
    const struct
    {
        const char* name;
        std::string path;
        const char* fault;
    } cases[] = {
        {"Missing", "data/cells/nowhere.xml", "cannot be opened"},
        {"Empty", folder.Write("empty.xml", ""), "names no kind"},
        {"RootWithoutAName", folder.Write("nameless.xml", "<Root_Element scores=\"5\"/>"),
         "names no kind"},
        {"Garbage", folder.Write("garbage.xml", "\x01\x02 not xml <<"), "names no kind"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DebugCapture debug;
        const CellConfig config = CCellManager::LoadCellConfig(c.path);
        EXPECT_EQ(config.file, c.path);
        EXPECT_EQ(config.name, "");
        EXPECT_FALSE(config.stone);
        EXPECT_THAT(debug.Text(), HasSubstr("Cell file " + c.path + ": " + c.fault));
    }
}

TEST(CellKindTest, FilesOfOneNameShareTheKindAndAreCountedApart)
{
    GridFixture fixture({"aLb", "Lad", "bcd"});
    CCellManager& manager = *fixture.manager;
    const CellConfig& plain = manager.GetConfig("data/cells/a.xml");
    const CellConfig& locked = manager.GetConfig("data/cells/a_locked.xml");
    EXPECT_EQ(plain.kindId, locked.kindId);
    EXPECT_NE(plain.fileId, locked.fileId);
    // CountKind gives the same number for both files, because it counts the shared kind rather
    // than the file; a file with no cell on the board counts 0.
    EXPECT_EQ(manager.CountKind("data/cells/a.xml"), 2);
    EXPECT_EQ(manager.CountKind("data/cells/a_locked.xml"), 2);
    EXPECT_EQ(manager.CountKind("data/cells/e.xml"), 0);
}

TEST(CellKindTest, ANewTextGetsTheNextNumberAndKeepsIt)
{
    GridFixture fixture({"abc"});
    CCellManager& manager = *fixture.manager;
    const int first = manager.GetKindId("a text never seen");
    const int second = manager.GetKindId("another one");
    // Ids for new texts are handed out one after another and remembered, so a text seen again
    // keeps its number.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(manager.GetKindId("a text never seen"), first);
    // The config cache hands out the same ids again and does not read the file twice.
    const CellConfig& config = manager.GetConfig("data/cells/c.xml");
    EXPECT_EQ(manager.GetConfig("data/cells/c.xml").fileId, config.fileId);
    // The kind id of c.xml equals the id of its name "c", so kinds are keyed by the name inside
    // the file.
    EXPECT_EQ(manager.GetKindId("c"), config.kindId);
}

TEST(GridSettingsTest, ReadsEverySectionOfTheLevelFile)
{
    testing_support::TempFolder folder;
    const std::string level = folder.Write("level.xml", R"(<Root_Element>
  <CellManagerSettings x_cells_count="7" y_cells_count="6" cell_size="50" game_arey_x_start="230" game_arey_y_start="120">
    <CollectCells><Cell x="2" y="0" config="data/cells/anchor.xml"/></CollectCells>
    <FreeCells><Cell x="3" y="5" config="ignored"/><Cell x="4"/></FreeCells>
    <CellsConfigs>
      <Cell config="data/cells/a.xml" prob="2.5"/>
      <Cell config="data/cells/b.xml"/>
      <Cell config="data/cells/a.xml" prob="1"/>
    </CellsConfigs>
    <MaxEquals stone="4" oxygen="2"/>
    <DynamicDifficulty><Cell config="data/cells/oxygen.xml" prob="0.5"/><Cell config="data/cells/oxygen.xml" prob="2"/></DynamicDifficulty>
  </CellManagerSettings>
  <Bonuses>
    <Bonus count="5" collect_name="any" bonus_config="data/cells/star.xml"/>
    <Bonus count="0" collect_name="a" bonus_config="data/cells/star.xml"/>
    <Bonus collect_name="b" bonus_config="data/cells/star.xml"/>
  </Bonuses>
  <AiSettings see_coeff="40" think_time="0.75" see_four_coeff="30"/>
</Root_Element>)");
    const CellManagerSettings settings = CCellManager::LoadSettings(level);
    EXPECT_EQ(settings.cols, 7);
    EXPECT_EQ(settings.rows, 6);
    EXPECT_EQ(settings.cellSize, 50);
    EXPECT_EQ(settings.areaX, 230);
    EXPECT_EQ(settings.areaY, 120);
    ASSERT_EQ(settings.collectCells.size(), 1u);
    EXPECT_EQ(settings.collectCells[0].x, 2);
    EXPECT_EQ(settings.collectCells[0].config, "data/cells/anchor.xml");
    ASSERT_EQ(settings.freeCells.size(), 2u);
    EXPECT_EQ(settings.freeCells[0].y, 5);
    // The config attribute of a free cell is dropped, and a missing coordinate reads as 0.
    EXPECT_EQ(settings.freeCells[0].config, "");
    EXPECT_EQ(settings.freeCells[1].x, 4);
    EXPECT_EQ(settings.freeCells[1].y, 0);
    ASSERT_EQ(settings.pool.size(), 3u);
    EXPECT_FLOAT_EQ(settings.pool[0].prob, 2.5f);
    // Pool entries keep duplicates of one file apart, and an entry without prob gets weight 1.
    EXPECT_FLOAT_EQ(settings.pool[1].prob, 1.0f);
    EXPECT_EQ(settings.pool[2].config, "data/cells/a.xml");
    // MaxEquals attribute names become cell file paths under data/cells, so stone="4" limits
    // data/cells/stone.xml.
    EXPECT_EQ(settings.maxEquals.at("data/cells/stone.xml"), 4);
    EXPECT_EQ(settings.maxEquals.at("data/cells/oxygen.xml"), 2);
    // Of two DynamicDifficulty entries for the same file, the later one, 2, is kept.
    EXPECT_FLOAT_EQ(settings.dynamicDifficulty.at("data/cells/oxygen.xml"), 2.0f);
    // Bonuses with count 0 or with no count are left out; only the one with count 5 remains.
    ASSERT_EQ(settings.bonuses.size(), 1u);
    EXPECT_EQ(settings.bonuses[0].collectName, "any");
    EXPECT_EQ(settings.bonuses[0].count, 5);
    // An AiSettings element alone turns the opponent on; the next test shows an empty one keeps
    // think time 1.5 and both coefficients 0.
    EXPECT_TRUE(settings.hasOpponent);
    EXPECT_FLOAT_EQ(settings.seeCoeff, 40);
    EXPECT_FLOAT_EQ(settings.thinkTime, 0.75f);
    EXPECT_FLOAT_EQ(settings.seeFourCoeff, 30);
}

TEST(GridSettingsTest, AnOpponentWithoutAttributesKeepsItsDefaults)
{
    testing_support::TempFolder folder;
    const CellManagerSettings settings = CCellManager::LoadSettings(
        folder.Write("level.xml", "<Root_Element><AiSettings/></Root_Element>"));
    EXPECT_TRUE(settings.hasOpponent);
    EXPECT_FLOAT_EQ(settings.seeCoeff, 0);
    EXPECT_FLOAT_EQ(settings.thinkTime, 1.5f);
    EXPECT_FLOAT_EQ(settings.seeFourCoeff, 0);
}

TEST(GridSettingsTest, AFileThatCannotBeReadKeepsTheDefaultsAndSaysWhichFile)
{
    DebugCapture debug;
    const CellManagerSettings settings = CCellManager::LoadSettings("data/configs/missing.xml");
    // A level file that cannot be read leaves a 10 by 10 grid of 60-pixel cells, an empty pool and
    // no opponent.
    EXPECT_EQ(settings.cols, 10);
    EXPECT_EQ(settings.rows, 10);
    EXPECT_EQ(settings.cellSize, 60);
    EXPECT_EQ(settings.areaX, 100);
    EXPECT_TRUE(settings.pool.empty());
    EXPECT_FALSE(settings.hasOpponent);
    EXPECT_THAT(debug.Text(), HasSubstr("data/configs/missing.xml"));
}

// The sizes given to the constructor, the sizes it keeps, and whether the level file is named in
// the debug output.
struct GridSizeCase
{
    const char* name;
    int cellSize, cols, rows;
    int wantCellSize, wantCols, wantRows;
    bool reported;
};

class GridSizeTest : public testing::TestWithParam<GridSizeCase>
{
};

TEST_P(GridSizeTest, AGridAlwaysFitsTheScreen)
{
    const GridSizeCase& c = GetParam();
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.cellSize = c.cellSize;
    settings.cols = c.cols;
    settings.rows = c.rows;
    DebugCapture debug;
    RulesParts rules;
    CCellManager manager(rules.host, rules.presentation, settings, "sizes.xml");
    EXPECT_EQ(manager.GetSettings().cellSize, c.wantCellSize);
    EXPECT_EQ(manager.GetSettings().cols, c.wantCols);
    EXPECT_EQ(manager.GetSettings().rows, c.wantRows);
    EXPECT_EQ(debug.Text().find("sizes.xml") != std::string::npos, c.reported) << debug.Text();
    // The corner cell at the kept sizes exists, so the grid was built from the corrected numbers
    // and not from the ones given.
    EXPECT_NE(manager.GetCell(c.wantCols - 1, c.wantRows - 1), nullptr);
}

// A column or row count of zero, below zero or far too large falls back to 10 and the other count
// stays; rows that do not fit the screen at 100 pixels are cut to 7 and the cell size stays; a
// cell size of 0 or 5000 falls back to 60.
INSTANTIATE_TEST_SUITE_P(
    BadSizes, GridSizeTest,
    testing::Values(GridSizeCase{"Fits", 60, 17, 12, 60, 17, 12, false},
                    GridSizeCase{"NoColumns", 60, 0, 8, 60, 10, 8, true},
                    GridSizeCase{"NegativeRows", 60, 8, -3, 60, 8, 10, true},
                    GridSizeCase{"HugeColumns", 60, 100000, 8, 60, 10, 8, true},
                    GridSizeCase{"TallerThanTheScreen", 100, 6, 10, 100, 6, 7, true},
                    GridSizeCase{"NoCellSize", 0, 8, 8, 60, 8, 8, true},
                    GridSizeCase{"CellLargerThanTheScreen", 5000, 1, 1, 60, 1, 1, true},
                    GridSizeCase{"LargestCells", 256, 4, 3, 256, 4, 3, false}),
    [](const testing::TestParamInfo<GridSizeCase>& info) { return info.param.name; });

// A grid corner, one placement used as both a free and a collect cell, the corner that is kept,
// whether the placement survives, and the text reported, where empty means no output at all.
struct PlacementCase
{
    const char* name;
    int areaX, areaY;
    CellPlacement placement;
    int wantAreaX, wantAreaY;
    bool kept;
    const char* report;
};

class PlacementTest : public testing::TestWithParam<PlacementCase>
{
};

// Numbers far outside the grid must never reach the grid's arithmetic.
TEST_P(PlacementTest, CornersAndCellsOutsideTheGridAreReportedAndLeftOut)
{
    const PlacementCase& c = GetParam();
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.cols = 8;
    settings.rows = 6;
    settings.areaX = c.areaX;
    settings.areaY = c.areaY;
    settings.freeCells = {c.placement};
    settings.collectCells = {{c.placement.x, c.placement.y, "data/cells/e.xml"}};
    DebugCapture debug;
    RulesParts rules;
    CCellManager manager(rules.host, rules.presentation, settings, "placed.xml");
    EXPECT_EQ(manager.GetSettings().areaX, c.wantAreaX);
    EXPECT_EQ(manager.GetSettings().areaY, c.wantAreaY);
    EXPECT_EQ(manager.GetSettings().freeCells.size(), c.kept ? 1u : 0u);
    EXPECT_EQ(manager.GetSettings().collectCells.size(), c.kept ? 1u : 0u);
    if (*c.report)
    {
        EXPECT_THAT(debug.Text(), HasSubstr("Level file placed.xml: "));
        EXPECT_THAT(debug.Text(), HasSubstr(c.report));
    }
    else
        EXPECT_EQ(debug.Text(), "");
}

// The grid is 8 by 6, so (7, 5) is the last cell and x 8 is one past it; a corner off the screen
// falls back to 100 on that axis alone, and the placement inside the grid is still kept.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PlacementTest,
    testing::Values(
        PlacementCase{"InsideTheGrid", 230, 120, {7, 5, ""}, 230, 120, true, ""},
        PlacementCase{"CellAtTheLargestInt", 230, 120, {2147483647, 0, ""}, 230, 120, false,
                      "at 2147483647,0 is outside the grid"},
        PlacementCase{"CellAtTheSmallestInt", 230, 120, {0, -2147483647 - 1, ""}, 230, 120,
                      false, "at 0,-2147483648 is outside the grid"},
        PlacementCase{"CellJustPastTheLastColumn", 230, 120, {8, 0, ""}, 230, 120, false,
                      "at 8,0 is outside the grid"},
        PlacementCase{"CornerAtTheLargestInt", 2147483647, 120, {1, 1, ""}, 100, 120, true,
                      "game_arey_x_start 2147483647 is off the screen; using 100"},
        PlacementCase{"CornerAboveTheScreen", 230, -2147483647 - 1, {1, 1, ""}, 230, 100, true,
                      "game_arey_y_start -2147483648 is off the screen; using 100"}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(CellPoolTest, ANegativeProbabilityCountsAsZeroAndIsReported)
{
    CellManagerSettings settings;
    settings.pool = {{"data/cells/a.xml", 1}, {"data/cells/b.xml", -5}, {"data/cells/c.xml", 1}};
    DebugCapture debug;
    RulesParts rules;
    CCellManager manager(rules.host, rules.presentation, settings, "negative.xml");
    EXPECT_THAT(debug.Text(), HasSubstr("negative.xml"));
    EXPECT_THAT(debug.Text(), HasSubstr("data/cells/b.xml"));
    // Weight -5 acts as 0, so "b" never appears and "a" and "c" fill all 100 cells of the default
    // grid.
    EXPECT_EQ(CountName(manager, "b"), 0);
    EXPECT_EQ(CountName(manager, "a") + CountName(manager, "c"), 100);
}

struct PoolCase
{
    const char* name;
    std::vector<PoolEntry> pool;
};

class FallbackPoolTest : public testing::TestWithParam<PoolCase>
{
};

TEST_P(FallbackPoolTest, APoolThatCannotMakeMovesIsReplacedAndReported)
{
    CellManagerSettings settings;
    settings.pool = GetParam().pool;
    DebugCapture debug;
    RulesParts rules;
    CCellManager manager(rules.host, rules.presentation, settings, "poor.xml");
    EXPECT_THAT(debug.Text(), HasSubstr("poor.xml"));
    const int fallback = CountName(manager, "rak") + CountName(manager, "yellow") +
                         CountName(manager, "yellow_tang") + CountName(manager, "oxygen");
    // The replacement pool fills all 100 cells with its four names, and the board it deals has at
    // least one move.
    EXPECT_EQ(fallback, 100);
    CellPair move;
    EXPECT_TRUE(manager.FindHorizontalMove("any", move) || manager.FindVerticalMove("any", move));
}

// Each pool fails in its own way: no entries, a single kind, one kind spread over two files,
// nothing with weight, a stone beside a single kind, or files that name no kind.
INSTANTIATE_TEST_SUITE_P(
    PoorPools, FallbackPoolTest,
    testing::Values(
        PoolCase{"Empty", {}}, PoolCase{"OneKind", {{"data/cells/a.xml", 1}}},
        PoolCase{"OneKindInTwoFiles", {{"data/cells/a.xml", 1}, {"data/cells/a_locked.xml", 1}}},
        PoolCase{"AllWeightsZero", {{"data/cells/a.xml", 0}, {"data/cells/b.xml", 0}}},
        PoolCase{"StonesDoNotMatch", {{"data/cells/a.xml", 1}, {"data/cells/stone.xml", 1}}},
        PoolCase{"MissingFiles", {{"data/cells/x1.xml", 1}, {"data/cells/x2.xml", 1}}}),
    [](const testing::TestParamInfo<PoolCase>& info) { return info.param.name; });

TEST(CellPoolTest, AKindAtItsLimitIsDrawnAgain)
{
    CellManagerSettings settings;
    settings.cols = 6;
    settings.rows = 6;
    // "a" carries 20 of 23 parts of the weight and would take most of the 36 cells, so the limit
    // of 3 is what keeps it down, at the first deal and after a reshuffle.
    settings.pool = {{"data/cells/a.xml", 20},
                     {"data/cells/b.xml", 1},
                     {"data/cells/c.xml", 1},
                     {"data/cells/d.xml", 1}};
    settings.maxEquals["data/cells/a.xml"] = 3;
    RulesParts rules;
    SRand(7);
    CCellManager manager(rules.host, rules.presentation, settings, "limits.xml");
    EXPECT_LE(manager.CountKind("data/cells/a.xml"), 3);
    manager.Reshuffle();
    EXPECT_LE(manager.CountKind("data/cells/a.xml"), 3);
}

TEST(CellPoolTest, EveryKindAtItsLimitStillFillsTheGrid)
{
    CellManagerSettings settings;
    settings.cols = 5;
    settings.rows = 5;
    settings.pool = {{"data/cells/a.xml", 1}, {"data/cells/b.xml", 1}};
    settings.maxEquals["data/cells/a.xml"] = 1;
    settings.maxEquals["data/cells/b.xml"] = 1;
    RulesParts rules;
    CCellManager manager(rules.host, rules.presentation, settings, "limits.xml");
    // Two kinds limited to one cell each cannot fill 25 cells, yet none is left empty: the grid
    // fills anyway with the same two kinds.
    EXPECT_EQ(CountName(manager, "a") + CountName(manager, "b"), 25);
}

TEST(CellPoolTest, DynamicDifficultyRaisesTheWeightWithEachRestart)
{
    CellManagerSettings settings;
    settings.pool = {{"data/cells/a.xml", 1}, {"data/cells/b.xml", 1}, {"data/cells/c.xml", 1}};
    settings.dynamicDifficulty["data/cells/c.xml"] = 2;
    settings.dynamicDifficulty["data/cells/d.xml"] = 50;
    RulesParts rules;
    SRand(3);
    CCellManager manager(rules.host, rules.presentation, settings, "restarts.xml");
    // Weights 1, 1, 1 + 2 x 4: "c" comes nine times in eleven; "d" is in no pool.
    manager.ScaleDynamicDifficulty(4);
    int c = 0;
    for (int shuffle = 0; shuffle < 10; ++shuffle)
    {
        manager.Reshuffle();
        c += CountName(manager, "c");
    }
    // Ten reshuffles of 100 cells give 1000 cells, and 9/11 is about 0.82.
    EXPECT_NEAR(c / 1000.0, 9.0 / 11.0, 0.05);
    // "d" has a dynamic weight but no pool entry, so scaling never brings it onto the board.
    EXPECT_EQ(CountName(manager, "d"), 0);
}
