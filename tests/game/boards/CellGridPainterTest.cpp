// Which cel the match grid's painter shows: the board's update count paced by the
// picture's frame delay, counted on from the cell's own start frame, for the cell's
// picture and for the lock and glitter over it; a timed coin turns faster as its six
// seconds run out. Each cel of the test picture is one plain colour, so the colour at a
// cell's centre names the cel that was drawn there.
#include "GridFixture.h"

#include "game/boards/CellGridPainter.h"

#include "graphics/AnimInfo.h"
#include "graphics/Graphics.h"
#include "graphics/ImageTestSupport.h"
#include "graphics/MemoryImage.h"
#include "raster/SWTriTable.h"
#include "support/ScopedWorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Dudi::CCell;
using board_testing::GridFixture;

// The test picture: 4 x 2 cels of a cell's size, a new cel every 10 updates.
constexpr int kCelSize = 60, kCols = 4, kRows = 2, kFrameDelay = 10;
constexpr int kCels = kCols * kRows;
constexpr uint32_t kCelColours[kCels] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                         0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFFFFu, 0xFF804000u};
constexpr uint32_t kBlack = 0xFF000000u, kGrey = 0xFF808080u;

// A picture of 4 x 2 cels of 60 x 60 paced at 10 updates a cel; colour(cel) paints cel.
std::unique_ptr<Dudi::MemoryImage> CelSheet(uint32_t (*colour)(int cel))
{
    const int width = kCelSize * kCols;
    imagetest::Words words;
    for (int y = 0; y < kCelSize * kRows; ++y)
    {
        for (int x = 0; x < width; ++x)
            words.push_back(colour(y / kCelSize * kCols + x / kCelSize));
    }
    auto sheet = std::make_unique<Dudi::MemoryImage>(nullptr);
    imagetest::Fill(*sheet, width, words);
    sheet->mNumCols = kCols;
    sheet->mNumRows = kRows;
    sheet->mAnimInfo = std::make_unique<Dudi::AnimInfo>();
    sheet->mAnimInfo->mFrameDelay = kFrameDelay;
    return sheet;
}

int Expected(int updates, float updatesPerCel, int startFrame)
{
    return (int(float(updates) / updatesPerCel) + startFrame) % kCels;
}

// One row of cells on an otherwise empty grid at (100, 100).
class CellGridPainterTest : public testing::Test
{
protected:
    CellGridPainterTest()
    {
        Dudi::SWTri_InitTable();
        // Every kind but "a" shows the coloured cels; "a" animates in grey under its lock
        // and glitter, so that only the overlay's colour reaches the centre.
        for (const char* id : {"IMAGE_CELL_B", "IMAGE_CELL_COIN", "IMAGE_CELL_LOCK",
                               "IMAGE_CELL_SVITOC"})
            grid.host.images[id] = coloured.get();
        grid.host.images["IMAGE_CELL_A"] = grey.get();
    }

    // A cell of the fixture's symbol in slot (col, 0), made with the pictures in place so
    // that it draws its start frame among their cels.
    CCell& Place(char symbol, int col)
    {
        Dudi::CellConfig config = grid.manager->GetConfig(GridFixture::PathOf(symbol));
        config.timed = symbol == 'C';
        auto cell = std::make_unique<CCell>(grid.manager.get(), config);
        if (symbol == 'G')
            cell->MakeCoinBearer();
        cell->SetSize(kCelSize);
        cell->SetOrigin(100, 100);
        cell->SetColRow(col, 0);
        CCell& placed = *cell;
        grid.manager->SetCell(col, 0, std::move(cell));
        return placed;
    }

    // The cel whose colour the painter left at the cell's centre, none for another colour.
    std::optional<int> CelShownAt(const CCell& cell, int boardUpdates)
    {
        grid.host.updateCount = boardUpdates;
        auto canvas = std::make_unique<Dudi::MemoryImage>(nullptr);
        imagetest::FillWith(*canvas, 400, 200, kBlack);
        Dudi::Graphics g(canvas.get());
        painter.Draw(&g, *grid.manager, grid.host, Dudi::Point{0, 0});
        const Dudi::Vector2 centre = cell.GetCenter();
        const uint32_t pixel = imagetest::PixelAt(*canvas, int(centre.x), int(centre.y));
        const uint32_t* found = std::find(std::begin(kCelColours), std::end(kCelColours), pixel);
        if (found == std::end(kCelColours))
            return std::nullopt;
        return int(found - std::begin(kCelColours));
    }

    testing_support::ScopedWorkingFolder folder{DUDI_SOURCE_DIR "/tests/game/rules"};
    std::unique_ptr<Dudi::MemoryImage> coloured = CelSheet([](int cel) { return kCelColours[cel]; });
    std::unique_ptr<Dudi::MemoryImage> grey = CelSheet([](int) { return kGrey; });
    GridFixture grid{{"...."}, GridFixture::FillerSettings(), 3};
    Dudi::CellGridPainter painter;
};

// The lock over a locked cell and the glitter over a bearer of coins run from the
// cell's own start frame, as its picture does, so neighbouring locks do not blink in step.
TEST_F(CellGridPainterTest, LockAndGlitterStartAtTheCellsOwnFrame)
{
    const std::vector<std::pair<char, std::string>> cases = {{'b', "plain picture"},
                                                             {'L', "lock"},
                                                             {'G', "glitter"}};
    std::vector<int> starts;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const CCell& cell = Place(cases[i].first, int(i));
        starts.push_back(cell.GetStartFrame());
        for (const int updates : {0, 13, 37, 95})
        {
            EXPECT_EQ(CelShownAt(cell, updates),
                      Expected(updates, float(kFrameDelay), cell.GetStartFrame()))
                << cases[i].second << " after " << updates << " updates, start frame "
                << cell.GetStartFrame();
        }
    }
    // Cel 0 for every start would not tell a painter that forgets the start frame.
    EXPECT_NE(starts[1], 0);
    EXPECT_NE(starts[2], 0);
}

// A timed coin's frame delay shrinks by 0.13333334 of itself per second of its age and
// is one update once that reaches nothing; a cell that is not timed keeps its pace.
TEST_F(CellGridPainterTest, ATimedCoinTurnsFasterAsItsTimeRunsOut)
{
    struct Case
    {
        int ageUpdates;
        float updatesPerCel;
    };
    const Case cases[] = {{0, 10}, {375, 5}, {600, 2}, {800, 1}};
    CCell& coin = Place('C', 0);
    CCell& plain = Place('b', 1);
    int aged = 0;
    for (const Case& c : cases)
    {
        for (; aged < c.ageUpdates; ++aged)
        {
            coin.Update();
            plain.Update();
        }
        // 37 updates never fall on a cel's boundary at these paces.
        EXPECT_EQ(CelShownAt(coin, 37), Expected(37, c.updatesPerCel, coin.GetStartFrame()))
            << "coin aged " << coin.GetAge() << " s";
        EXPECT_EQ(CelShownAt(plain, 37), Expected(37, float(kFrameDelay), plain.GetStartFrame()))
            << "plain cell aged " << plain.GetAge() << " s";
    }
}

} // namespace
