// The light plates under the score and oxygen labels belong to the HUD: while a board
// slides in they move with the labels and the numbers, and where no HUD is drawn (a
// comic strip before a level, the puzzle board) no empty plate is left on the picture.
// The plates are the only parchment-coloured pixels at the left of a board, so a frame
// shows where they are whatever draws them.
#include "PrivateAppDataFolder.h"
#include "TestBoardContext.h"

#include "game/base/UIScale.h"
#include "game/boards/CPairBoard.h"
#include "game/boards/CPuzzleBoard.h"
#include "game/boards/CSimpleBoard.h"
#include "game/effects/CFadeOverlay.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "raster/SWTriTable.h"
#include "support/ScopedWorkingFolder.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace board_testing
{
namespace
{

// The labels' baselines, and the plate under each at rest: its columns, and its rows
// around the baseline.
constexpr int kBaselines[] = {420, 465};
constexpr int kPlateLeft = 30;
constexpr int kPlateRight = 112;
constexpr int kPlateAbove = 16;
constexpr int kPlateBelow = 5;

bool IsParchment(uint32_t argb)
{
    const int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), b = int(argb & 0xFF);
    return r >= 200 && g >= 170 && b >= 110 && r - b >= 25;
}

// The share of parchment among the pixels of the columns [left, right) in both plates' rows.
double ParchmentShare(Dudi::MemoryImage& frame, int left, int right)
{
    int parchment = 0, all = 0;
    for (const int baseline : kBaselines)
        for (int y = baseline - kPlateAbove; y < baseline + kPlateBelow; ++y)
            for (int x = std::max(left, 0); x < right; ++x, ++all)
                parchment += IsParchment(frame.GetBits()[y * 1024 + x]) ? 1 : 0;
    return all == 0 ? 0 : double(parchment) / all;
}

using BoardMaker =
    std::function<std::unique_ptr<Dudi::CBaseBoard>(TestBoardContext&, const std::string&)>;

template <class Board>
BoardMaker Make()
{
    return [](TestBoardContext& context, const std::string& level)
    { return std::make_unique<Board>(context, level); };
}

class HudPlates : public testing::Test
{
protected:
    HudPlates() : mFolder(DUDI_DATA_ROOT), mContext(mApp)
    {
        Dudi::gUIScale = 1.0f;
        Dudi::SWTri_InitTable();
        mContext.users.AddUser(L"tester");
        mContext.users.SetActiveUser(L"tester", true);
        mFrame.Create(1024, 768);
    }

    ~HudPlates() override
    {
        if (mBoard)
            mApp.mWidgetManager->RemoveWidget(mBoard.get());
    }

    Dudi::CBaseBoard& Open(const BoardMaker& make, const std::string& level)
    {
        Dudi::SRand(3);
        Dudi::CBaseBoard::ResetSharedMotion();
        mBoard = make(mContext, level);
        mBoard->Resize(0, 0, 1024, 768);
        mApp.mWidgetManager->AddWidget(mBoard.get());
        mBoard->ClearHelp();
        return *mBoard;
    }

    // Updates while the board's slide offset is above the given one.
    void SlideTo(float offset)
    {
        for (int i = 0; i < 2000 && mBoard->GetSlideOffsetValue() > offset; ++i)
            mBoard->Update();
    }

    void Render()
    {
        // The fade of the level's start is over by then.
        for (int i = 0; i < 300; ++i)
            Dudi::CFadeOverlay::GetInstance()->Update();
        Dudi::Graphics g(&mFrame);
        mBoard->Draw(&g);
        mBoard->DrawOverlay(&g);
    }

    testing_support::ScopedWorkingFolder mFolder;
    PrivateAppDataFolder mAppData;
    Dudi::DudiAppBase mApp;
    TestBoardContext mContext;
    std::unique_ptr<Dudi::CBaseBoard> mBoard;
    Dudi::MemoryImage mFrame{nullptr};
};

struct SlidingHud
{
    const char* name;
    BoardMaker make;
    const char* level;
};

class SlidingHudPlates : public HudPlates, public testing::WithParamInterface<SlidingHud>
{
};

TEST_P(SlidingHudPlates, MoveWithTheLabelsAndNumbers)
{
    Open(GetParam().make, GetParam().level);
    // Far enough for the plates to have left most of their place at rest, near enough for
    // a part of them to be still on the screen.
    SlideTo(64);
    const int offset = int(mBoard->GetSlideOffsetValue());
    ASSERT_GT(offset, 50);
    Render();
    // Clear of the plates' rims and of the labels' first letters.
    EXPECT_GT(ParchmentShare(mFrame, 0, kPlateRight - offset - 6), 0.4)
        << "no plate at offset " << offset;
    EXPECT_LT(ParchmentShare(mFrame, kPlateRight - offset + 6, kPlateRight - 4), 0.02)
        << "a plate stays behind at offset " << offset;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SlidingHudPlates,
    testing::Values(SlidingHud{"Match", Make<Dudi::CSimpleBoard>(), "data/configs/level_3.xml"},
                    SlidingHud{"Pairs", Make<Dudi::CPairBoard>(), "data/configs/level_13.xml"}),
    [](const testing::TestParamInfo<SlidingHud>& info) { return info.param.name; });

TEST_F(HudPlates, AComicStripBeforeALevelLeavesNoEmptyPlate)
{
    Open(Make<Dudi::CSimpleBoard>(), "data/configs/level_1.xml");
    ASSERT_NE(static_cast<Dudi::CSimpleBoard&>(*mBoard).GetComic(), nullptr);
    for (int i = 0; i < 200; ++i)
        mBoard->Update();
    Render();
    EXPECT_LT(ParchmentShare(mFrame, kPlateLeft + 4, kPlateRight - 4), 0.02);
}

TEST_F(HudPlates, ThePuzzleBoardHasNoHudAndNoEmptyPlate)
{
    Open(Make<Dudi::CPuzzleBoard>(), "data/configs/level_15.xml");
    SlideTo(0);
    Render();
    EXPECT_LT(ParchmentShare(mFrame, kPlateLeft + 4, kPlateRight - 4), 0.02);
}

} // namespace
} // namespace board_testing
