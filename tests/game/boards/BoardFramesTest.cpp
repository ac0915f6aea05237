// Whole frames of the match board from the software renderer, compared with golden
// frames kept at a quarter of their size: the player's HUD, the opponent's HUD, the
// oxygen race, a comic strip before a level, the cells fading in after a reshuffle and
// fading out under a found object. DUDI_UPDATE_GOLDEN=1 writes them anew;
// every run leaves the full frames beside the test program for review.
#include "BoardFixture.h"

#include "support/GoldenFrame.h"

#include "game/effects/CFadeOverlay.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "raster/SWTriTable.h"
#include "resources/ImageLib.h"
#include "widgets/ButtonWidget.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace board_testing
{
namespace
{

// What happens on the slid-in board before the updates are counted.
enum class Before
{
    Nothing,
    // The player confirmed the no-moves dialog on a settled grid.
    Reshuffle,
    // The level is won and the click that ends the win shows the found object.
    FoundObject,
};

struct FrameCase
{
    const char* name;
    const char* level;
    int updates; // after the slide-in, or while the level's first strip plays
    bool comic = false;
    Before before = Before::Nothing;
};

class BoardFrames : public BoardFixture, public testing::WithParamInterface<FrameCase>
{
protected:
    BoardFrames() { Dudi::SWTri_InitTable(); }

    static void DrawButton(Dudi::Graphics& g, Dudi::ButtonWidget* button)
    {
        if (button == nullptr || !button->mVisible)
            return;
        Dudi::Graphics local(g);
        local.Translate(button->mX, button->mY);
        button->Draw(&local);
    }

    // The frame after the updates, every pixel opaque.
    std::unique_ptr<Dudi::ImageLib::Image> Render()
    {
        Dudi::MemoryImage screen(nullptr);
        screen.Create(1024, 768);
        // The fade of the level's start is over by then.
        for (int i = 0; i < 300; ++i)
            Dudi::CFadeOverlay::GetInstance()->Update();
        Dudi::Graphics g(&screen);
        mBoard->Draw(&g);
        for (int tool = 1; tool <= 4; ++tool)
            DrawButton(g, mBoard->GetToolButton(tool));
        DrawButton(g, mBoard->GetPictureButton());
        DrawButton(g, mBoard->GetBackButton());
        DrawButton(g, mBoard->GetSkipButton());
        mBoard->DrawOverlay(&g);
        auto frame = std::make_unique<Dudi::ImageLib::Image>();
        frame->Create(1024, 768);
        const uint32_t* bits = screen.GetBits();
        for (int i = 0; i < 1024 * 768; ++i)
            frame->mBits[i] = bits[i] | 0xFF000000u;
        return frame;
    }
};

TEST_P(BoardFrames, MatchTheGoldenFrame)
{
    Dudi::CBaseBoard::ResetSharedMotion();
    Open(GetParam().level, 11);
    if (!GetParam().comic)
        SlideIn();
    if (GetParam().before == Before::Reshuffle)
    {
        Settle();
        mBoard->ReshuffleCells();
    }
    if (GetParam().before == Before::FoundObject)
    {
        mBoard->mState = Dudi::MatchBoardState::Won;
        mBoard->MouseDown(500, 400, 1);
        ASSERT_EQ(mBoard->mState, Dudi::MatchBoardState::FoundObject);
    }
    for (int i = 0; i < GetParam().updates; ++i)
        mBoard->Update();
    if (GetParam().comic)
    {
        ASSERT_NE(mBoard->GetComic(), nullptr) << "the strip is still playing";
    }
    const auto frame = Render();
    testing_support::ExpectGoldenFrame(frame->mBits, frame->mWidth, frame->mHeight,
                                       std::string(DUDI_SOURCE_DIR) + "/tests/game/boards/golden/" +
                                           GetParam().name + ".png",
                                       std::string("board_frames/") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Hud, BoardFrames,
    testing::Values(
        FrameCase{"PlayerHud", "data/configs/level_3.xml", 300},
        FrameCase{"OpponentHud", "data/configs/competition/1.xml", 300},
        FrameCase{"OxygenRace", "data/configs/competition/2.xml", 300},
        // The bazaar's strip: a fish on its way, the crab and the phrase half typed.
        FrameCase{"StartComic", "data/configs/level_1.xml", 200, true},
        // Half way through the fade-in of the new kinds.
        FrameCase{"ReshuffleFade", "data/configs/level_1.xml", 50, false, Before::Reshuffle},
        // The pearl half zoomed in over a grid half faded out.
        FrameCase{"FoundObjectFade", "data/configs/level_5.xml", 100, false, Before::FoundObject}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

} // namespace
} // namespace board_testing
