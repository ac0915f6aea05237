// One cell: placement, falls with their landing bounce, swaps, birth delay, the six
// seconds of a timed cell, hit tests and the cel of its picture.
#include "GridFixture.h"

#include "core/MersenneTwister.h"
#include "graphics/AnimInfo.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Dudi;
using namespace board_testing;

namespace
{

// Builds free-standing cells from the configs of a small grid's manager and runs them update by
// update, with no board moving them.
class CellTest : public testing::Test
{
protected:
    // A cell of kind "a" on a grid of 60-pixel cells at (100, 100).
    std::unique_ptr<CCell> MakeCell(const std::string& path = "data/cells/a.xml", int col = 2,
                                    int row = 3)
    {
        // The cell takes its kind from the manager's config for the path, then the size and origin
        // that place its slot.
        auto cell =
            std::make_unique<CCell>(fixture.manager.get(), fixture.manager->GetConfig(path));
        cell->SetSize(60);
        cell->SetOrigin(100, 100);
        cell->SetColRow(col, row);
        return cell;
    }

    // Updates until the cell rests; the highest point (smallest y) it reaches after it
    // first arrives at its slot.
    float RunToRest(CCell& cell)
    {
        const float slotY = cell.GetSlotPosition().y;
        float highest = slotY;
        bool arrived = false;
        // The cap of 2000 updates ends the loop for a cell that never rests.
        for (int count = 0; cell.IsMoving() && count < 2000; ++count)
        {
            cell.Update();
            // Arrival is the first update at or below the slot. The bounce after it lifts y above
            // the slot, and the minimum records how far.
            arrived = arrived || cell.GetPosition().y >= slotY;
            if (arrived)
                highest = std::min(highest, cell.GetPosition().y);
        }
        return highest;
    }

    // A 3 by 2 grid, whose manager and host serve every cell made here.
    GridFixture fixture{{"abc", "bca"}};
};

} // namespace

TEST_F(CellTest, SitsOnItsSlotAndIsHitOnlyStrictlyInside)
{
    auto cell = MakeCell();
    // Column 2 and row 3 on 60-pixel cells from (100, 100) give x 100 + 2 * 60 = 220 and y 100 + 3
    // * 60 = 280.
    EXPECT_FLOAT_EQ(cell->GetPosition().x, 220);
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 280);
    EXPECT_FLOAT_EQ(cell->GetCenter().x, 250);
    // The hit area is strictly inside the square: 221 to 279 counts, while the edges 220 and 280,
    // and 340 below, do not.
    EXPECT_TRUE(cell->Contains(221, 281));
    EXPECT_TRUE(cell->Contains(279, 339));
    EXPECT_FALSE(cell->Contains(220, 300));
    EXPECT_FALSE(cell->Contains(280, 300));
    EXPECT_FALSE(cell->Contains(250, 340));
    EXPECT_FALSE(cell->IsMoving());
}

TEST_F(CellTest, GridHitTestFindsNoCellOnTheLineBetweenTwo)
{
    CCellManager& manager = *fixture.manager;
    EXPECT_EQ(manager.CellAt(130, 130), fixture.At(0, 0));
    EXPECT_EQ(manager.CellAt(219, 219), fixture.At(1, 1));
    // With 60-pixel cells from 100, x 160 is the edge shared by columns 0 and 1 and belongs to
    // neither; 400 lies right of the three columns.
    EXPECT_EQ(manager.CellAt(160, 130), nullptr);
    EXPECT_EQ(manager.CellAt(130, 160), nullptr);
    EXPECT_EQ(manager.CellAt(50, 50), nullptr);
    EXPECT_EQ(manager.CellAt(400, 130), nullptr);
}

TEST_F(CellTest, NeighboursAreOneStepAcrossOrDown)
{
    auto cell = MakeCell("data/cells/a.xml", 2, 3);
    // One step right or one step up is a neighbour. A diagonal, the same slot and two steps across
    // are not.
    EXPECT_TRUE(cell->IsNeighbour(*MakeCell("data/cells/b.xml", 3, 3)));
    EXPECT_TRUE(cell->IsNeighbour(*MakeCell("data/cells/b.xml", 2, 2)));
    EXPECT_FALSE(cell->IsNeighbour(*MakeCell("data/cells/b.xml", 3, 4)));
    EXPECT_FALSE(cell->IsNeighbour(*MakeCell("data/cells/b.xml", 2, 3)));
    EXPECT_FALSE(cell->IsNeighbour(*MakeCell("data/cells/b.xml", 4, 3)));
}

struct BounceCase
{
    const char* name;
    int fromRow;
    int toRow;
    // How far above the target slot, in pixels, the landing bounce reaches.
    float rise;
};

class CellBounceTest : public CellTest, public testing::WithParamInterface<BounceCase>
{
};

TEST_P(CellBounceTest, ALandingRisesByTheFallDistance)
{
    const BounceCase& c = GetParam();
    auto cell = MakeCell("data/cells/a.xml", 1, c.fromRow);
    cell->FallTo(1, c.toRow, 500, false, true);
    // The target slot's y, from the origin at 100 and 60-pixel rows.
    const float slotY = 100 + 60.0f * c.toRow;
    EXPECT_FLOAT_EQ(RunToRest(*cell) - slotY, -c.rise);
    EXPECT_FLOAT_EQ(cell->GetPosition().y, slotY);
}

// A fall of one row rises 2 pixels, and falls of two and five rows both rise 3, so the rise stops
// growing past two rows.
INSTANTIATE_TEST_SUITE_P(Falls, CellBounceTest,
                         testing::Values(BounceCase{"OneRow", 2, 3, 2},
                                         BounceCase{"TwoRows", 1, 3, 3},
                                         BounceCase{"FiveRows", 0, 5, 3}),
                         [](const testing::TestParamInfo<BounceCase>& info)
                         { return info.param.name; });

TEST_F(CellTest, TheTailOfTheBounceCountsAsSettled)
{
    auto cell = MakeCell("data/cells/a.xml", 1, 0);
    cell->FallTo(1, 2, 500, false, true);
    int updates = 0;
    while (!cell->IsSettled())
    {
        cell->Update();
        ++updates;
    }
    // The cell counts as settled before the bounce is over: it is still moving but already sits on
    // its slot at y 220.
    EXPECT_TRUE(cell->IsMoving());
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 220);
    // From half speed, 2.5 units an update, faster by 0.05 each update: 120 units take
    // 36 updates.
    EXPECT_EQ(updates, 36);
}

TEST_F(CellTest, ASwapMovesWithoutBouncing)
{
    auto cell = MakeCell("data/cells/a.xml", 1, 1);
    cell->MoveTo(1, 2, 500);
    // A plain move reaches its slot without going above it, so the highest point is the slot
    // itself.
    EXPECT_FLOAT_EQ(RunToRest(*cell), 220);
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 220);
    EXPECT_EQ(cell->GetRow(), 2);
}

TEST_F(CellTest, ACellFromAboveStartsOneCellOverTheGridAndIsEnteringUntilItLands)
{
    auto cell = MakeCell("data/cells/a.xml", 1, 0);
    cell->FallTo(1, 3, 500, true, true);
    // The cell starts at y 40, one cell height above the grid top at 100, and stays entering until
    // it lands on row 3 at y 280.
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 40);
    EXPECT_TRUE(cell->IsEntering());
    RunToRest(*cell);
    EXPECT_FALSE(cell->IsEntering());
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 280);
}

TEST_F(CellTest, ABirthDelayHoldsTheCellAndEndsWithTheBirthSound)
{
    auto cell = MakeCell("data/cells/a.xml", 1, 0);
    cell->FallTo(1, 2, 500, true, true);
    cell->SetBirthDelay(0.3f);
    int updates = 0;
    while (fixture.presentation.Sounds().empty() && updates < 100)
    {
        cell->Update();
        ++updates;
        if (fixture.presentation.Sounds().empty())
        {
            // While the delay runs, the cell holds its start position.
            EXPECT_FLOAT_EQ(cell->GetPosition().y, 40) << updates;
        }
    }
    // At 0.01 s an update, 0.3 s takes about 30 updates, with one update of slack.
    EXPECT_NEAR(updates, 30, 1);
    EXPECT_EQ(fixture.presentation.Sounds(), std::vector<std::string>{"SOUND_BIRTH"});
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 40);
    cell->Update();
    // The cell starts falling only on the update after its birth sound.
    EXPECT_GT(cell->GetPosition().y, 40);

    auto now = MakeCell("data/cells/b.xml", 2, 0);
    now->FallTo(2, 2, 500, true, true);
    now->Update();
    // A cell with no delay is born without a sound, so the count stays at one.
    EXPECT_EQ(fixture.presentation.Sounds().size(), 1u);
}

TEST_F(CellTest, ATimedCellLivesSixSecondsAndAClickEndsThemAtOnce)
{
    auto plain = MakeCell();
    plain->Expire();
    // Expire on a cell that is not timed leaves its time at 100 and its timer not started.
    EXPECT_FLOAT_EQ(plain->GetTimeLeft(), 100);
    EXPECT_FALSE(plain->GetConfig().timerStarted);

    // The coin kind becomes timed by editing a copy of its config and handing that copy to the
    // cell.
    CellConfig coin = fixture.manager->GetConfig("data/cells/coin.xml");
    coin.timed = true;
    auto timed = MakeCell("data/cells/coin.xml");
    timed->SetConfig(coin);
    EXPECT_FLOAT_EQ(timed->GetTimeLeft(), 6);
    // At 0.01 s an update, 599 updates leave a little of the six seconds; the 600th uses them up.
    for (int update = 0; update < 599; ++update)
        timed->Update();
    EXPECT_GT(timed->GetTimeLeft(), 0);
    timed->Update();
    EXPECT_LE(timed->GetTimeLeft(), 0.0001f);

    auto clicked = MakeCell("data/cells/coin.xml");
    clicked->SetConfig(coin);
    clicked->Expire();
    EXPECT_FLOAT_EQ(clicked->GetTimeLeft(), 0);
    EXPECT_TRUE(clicked->GetConfig().timerStarted);
}

TEST_F(CellTest, FallingOutGoesStraightDownOutOfTheScreenAndStops)
{
    auto cell = MakeCell("data/cells/stone.xml", 1, 1);
    cell->FallTo(1, 5, 500, false, true);
    // One update first puts the cell mid-fall when FallOut takes over.
    cell->Update();
    cell->FallOut();
    EXPECT_EQ(cell->GetCol(), -1);
    EXPECT_EQ(cell->GetRow(), -1);
    int updates = 0;
    const float x = cell->GetPosition().x;
    float lowest = cell->GetPosition().y;
    while (cell->IsMoving() && updates < 1000)
    {
        cell->Update();
        // The cell never rises on its way out and ends at y 1000 in its own column.
        EXPECT_GE(cell->GetPosition().y, lowest);
        lowest = cell->GetPosition().y;
        ++updates;
    }
    EXPECT_FALSE(cell->IsMoving());
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 1000);
    EXPECT_FLOAT_EQ(cell->GetPosition().x, x);
}

TEST_F(CellTest, APartIsCreditedWhenItPassesLowOnItsWayOutOnly)
{
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.areaY = 400;
    GridFixture tall({"Pa", "bc", "ab", "ca", "bc", "Pd"}, settings);
    CCell* low = tall.At(0, 5);
    // With the area moved down to y 400, the bottom part starts below y 690.
    ASSERT_GT(low->GetPosition().y, 690);
    // A move back onto its own slot keeps the part on the grid, so however low it sits, no credit
    // follows.
    low->MoveTo(0, 5, 500);
    tall.Step(5);
    EXPECT_TRUE(tall.host.destroyed.empty());

    // In Settling the bottom part leaves and a new cell takes its slot. Only that one 'anchor' is
    // credited, while the part at the top of column 0 stays on the grid.
    tall.manager->SetState(CellManagerState::Settling);
    tall.Step();
    EXPECT_NE(tall.At(0, 5), low);
    tall.Step(300);
    EXPECT_EQ(tall.host.Destroyed(), std::vector<std::string>{"anchor"});
}

TEST_F(CellTest, NoPictureDrawsNoRandomNumberAndGivesNoCel)
{
    SRand(9);
    const unsigned expected = Rand(1000u);
    // Reseeding and comparing the next draw shows that building a cell with no picture consumed no
    // random number.
    SRand(9);
    auto cell = MakeCell();
    EXPECT_EQ(Rand(1000u), expected);
    EXPECT_EQ(cell->GetImage(), nullptr);
    EXPECT_EQ(cell->GetFrameRect().mWidth, 0);
}

TEST_F(CellTest, TheCelFollowsTheBoardsUpdatesFromARandomStart)
{
    MemoryImage sheet;
    sheet.mWidth = 400;
    sheet.mHeight = 100;
    sheet.mNumCols = 4;
    sheet.mNumRows = 2;
    sheet.mAnimInfo = std::make_unique<AnimInfo>();
    sheet.mAnimInfo->mFrameDelay = 3;
    fixture.host.images["IMAGE_CELL_A"] = &sheet;
    SRand(5);
    // The cell draws its start cel with the same Rand(8) call, so reseeding to 5 predicts the
    // cell's value.
    const int start = static_cast<int>(Rand(8u));
    SRand(5);
    auto cell = MakeCell();
    for (const int updates : {0, 2, 3, 7, 23, 100})
    {
        fixture.host.updateCount = updates;
        // The cel advances once every three board updates from the random start. For example, a
        // start of 6 after 7 updates gives (2 + 6) % 8 = 0, the top-left 100 by 50 rectangle.
        const int cel = (updates / 3 + start) % 8;
        const Rect rect = cell->GetFrameRect();
        EXPECT_EQ(rect.mX, (cel % 4) * 100) << updates;
        EXPECT_EQ(rect.mY, (cel / 4) * 50) << updates;
        EXPECT_EQ(rect.mWidth, 100);
        EXPECT_EQ(rect.mHeight, 50);
    }
    // Several cels without animation data change every update.
    sheet.mAnimInfo.reset();
    fixture.host.updateCount = 10;
    const int before = cell->GetFrameRect().mX;
    fixture.host.updateCount = 11;
    // Without animation data the cel steps by one 100-pixel column each update, wrapping at 400.
    EXPECT_EQ(cell->GetFrameRect().mX, (before + 100) % 400);
}

TEST_F(CellTest, AMirroredKindShowsItsMirroredPictureCountedFromTheRight)
{
    MemoryImage sheet;
    sheet.mWidth = 200;
    sheet.mHeight = 50;
    sheet.mNumCols = 2;
    MemoryImage mirrored;
    mirrored.mWidth = 200;
    mirrored.mHeight = 50;
    mirrored.mNumCols = 2;
    fixture.host.images["IMAGE_CELL_MIRROR"] = &sheet;
    fixture.host.mirroredImages["mirror"] = &mirrored;
    int seenMirrored = 0;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SRand(seed);
        // The cell's two draws are predicted in order: first the start cel, then whether it is
        // mirrored, which is true above 50 out of 100.
        const int start = static_cast<int>(Rand(2u));
        const bool mirror = Rand(100u) > 50;
        SRand(seed);
        auto cell = MakeCell("data/cells/mirror.xml");
        EXPECT_EQ(cell->IsMirrored(), mirror) << seed;
        EXPECT_EQ(cell->GetImage(), mirror ? &mirrored : &sheet) << seed;
        fixture.host.updateCount = 0;
        // The mirrored sheet counts its cels from the right, so start cel 0 shows column 1.
        const int col = mirror ? 1 - start : start;
        EXPECT_EQ(cell->GetFrameRect().mX, col * 100) << seed;
        seenMirrored += mirror ? 1 : 0;
    }
    // Twenty seeds must produce both mirrored and plain cells.
    EXPECT_GT(seenMirrored, 0);
    EXPECT_LT(seenMirrored, 20);
}

// A reshuffled cell fades in over 100 updates; a won level's cell fades out, reaching
// nothing after 2.04 seconds. Without either the cell draws unfaded.
TEST_F(CellTest, FadesInAfterAReshuffleAndOutAfterAWin)
{
    auto cell = MakeCell();
    // A value of -1 means the cell draws without fading.
    EXPECT_EQ(cell->GetFadeAlpha(), -1);
    cell->StartReshuffleFade();
    // The alpha climbs about 2.55 each update, so 50 updates give 127; once the fade ends it
    // returns to -1.
    const std::pair<int, int> fadeIn[] = {{0, 0}, {1, 2}, {50, 127}, {99, 252}, {102, -1}};
    int done = 0;
    for (const auto& [updates, alpha] : fadeIn)
    {
        for (; done < updates; ++done)
            cell->Update();
        EXPECT_NEAR(cell->GetFadeAlpha(), alpha, 1) << "after " << updates << " updates";
    }

    auto leaving = MakeCell();
    leaving->StartFadeOut();
    // The alpha falls linearly over 204 updates: after 100 it is 255 * 104 / 204, about 130, and
    // it stays at 0 once there.
    const std::pair<int, int> fadeOut[] = {{0, 255}, {100, 130}, {200, 5}, {204, 0}, {400, 0}};
    done = 0;
    for (const auto& [updates, alpha] : fadeOut)
    {
        for (; done < updates; ++done)
            leaving->Update();
        EXPECT_NEAR(leaving->GetFadeAlpha(), alpha, 1) << "after " << updates << " updates";
    }
}

// The selection frames turn with the cell's own updates, whatever the board counts.
TEST_F(CellTest, SpinsOnlyWhileBornAndUpdated)
{
    auto cell = MakeCell();
    cell->SetBirthDelay(0.1f);
    for (int i = 0; i < 30; ++i)
        cell->Update();
    // The first 10 updates wait out the 0.1 s delay, and the remaining 20, at 0.01 s each, give a
    // spin of 0.2.
    EXPECT_NEAR(cell->GetSpin(), 0.2f, 0.011f);
}
