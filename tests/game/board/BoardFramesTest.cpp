// Whole frames of the match board from the software renderer, compared with golden
// frames kept at a quarter of their size: the player's HUD, the opponent's HUD and the
// oxygen race. DUDI_UPDATE_GOLDEN=1 writes them anew; every run leaves the full frames
// beside the test program for review.
#include "BoardFixture.h"

#include "game/app/CFadeOverlay.h"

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

constexpr int kScale = 4;

struct FrameCase
{
    const char* name;
    const char* level;
    int updates; // after the slide-in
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
        mBoard->DrawOverlay(&g);
        auto frame = std::make_unique<Dudi::ImageLib::Image>();
        frame->Create(1024, 768);
        const uint32_t* bits = screen.GetBits();
        for (int i = 0; i < 1024 * 768; ++i)
            frame->mBits[i] = bits[i] | 0xFF000000u;
        return frame;
    }
};

// Each channel averaged over squares of kScale pixels.
std::unique_ptr<Dudi::ImageLib::Image> Shrink(const Dudi::ImageLib::Image& frame)
{
    auto small = std::make_unique<Dudi::ImageLib::Image>();
    small->Create(frame.mWidth / kScale, frame.mHeight / kScale);
    for (int y = 0; y < small->mHeight; ++y)
    {
        for (int x = 0; x < small->mWidth; ++x)
        {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kScale; ++dy)
            {
                for (int dx = 0; dx < kScale; ++dx)
                {
                    const uint32_t pixel =
                        frame.mBits[(y * kScale + dy) * frame.mWidth + x * kScale + dx];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += pixel >> (c * 8) & 0xFF;
                }
            }
            uint32_t average = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                average |= (sum[c] / (kScale * kScale)) << (c * 8);
            small->mBits[y * small->mWidth + x] = average;
        }
    }
    return small;
}

TEST_P(BoardFrames, MatchTheGoldenFrame)
{
    Dudi::CBaseBoard::ResetSharedMotion();
    Open(GetParam().level, 11);
    SlideIn();
    for (int i = 0; i < GetParam().updates; ++i)
        mBoard->Update();
    const auto frame = Render();
    std::filesystem::create_directories("board_frames");
    Dudi::ImageLib::WritePNGImage(std::string("board_frames/") + GetParam().name + ".png", *frame);

    const auto small = Shrink(*frame);
    const std::string golden =
        std::string(DUDI_SOURCE_DIR) + "/tests/game/board/golden/" + GetParam().name + ".png";
    const char* update = std::getenv("DUDI_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1")
    {
        ASSERT_TRUE(Dudi::ImageLib::WritePNGImage(golden, *small));
        return;
    }
    const auto expected = Dudi::ImageLib::ReadPNGImage(golden);
    ASSERT_NE(expected, nullptr) << golden;
    ASSERT_EQ(expected->mWidth, small->mWidth);
    ASSERT_EQ(expected->mHeight, small->mHeight);
    // The data set is drawn by the build's cairo and libpng: a channel may move a little.
    int differing = 0;
    int worst = 0;
    for (int i = 0; i < small->mWidth * small->mHeight; ++i)
    {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
        {
            const int a = int(small->mBits[i] >> (c * 8) & 0xFF);
            const int b = int(expected->mBits[i] >> (c * 8) & 0xFF);
            largest = std::max(largest, std::abs(a - b));
        }
        worst = std::max(worst, largest);
        differing += largest > 8 ? 1 : 0;
    }
    EXPECT_LE(differing, small->mWidth * small->mHeight / 2000)
        << "pixels of the quarter-size frame off by more than 8; worst " << worst;
}

INSTANTIATE_TEST_SUITE_P(
    Hud, BoardFrames,
    testing::Values(FrameCase{"PlayerHud", "data/configs/level_3.xml", 300},
                    FrameCase{"OpponentHud", "data/configs/competition/1.xml", 300},
                    FrameCase{"OxygenRace", "data/configs/competition/2.xml", 300}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

} // namespace
} // namespace board_testing
