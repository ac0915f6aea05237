#include "game/effects/CFadeOverlay.h"
#include "game/base/UIScale.h"

#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

// The screen at a layout scale of 1/16: 64 x 48 pixels of white.
class FadeOverlayTest : public testing::Test
{
protected:
    FadeOverlayTest() : mScreen(nullptr)
    {
        gUIScale = 1.0f / 16;
        mScreen.Create(64, 48);
        mOverlay = CFadeOverlay::GetInstance();
    }
    ~FadeOverlayTest() override
    {
        CFadeOverlay::DestroyInstance();
        gUIScale = 1.0f;
    }

    // The screen drawn afresh with the overlay over it; the pixels that changed.
    int DrawnPixels()
    {
        std::fill_n(mScreen.GetBits(), 64 * 48, 0xFFFFFFFFu);
        mScreen.BitsChanged();
        Graphics g(&mScreen);
        mOverlay->Draw(&g);
        return int(std::count_if(mScreen.GetBits(), mScreen.GetBits() + 64 * 48,
                                 [](uint32_t word) { return word != 0xFFFFFFFFu; }));
    }
    uint32_t Overlay() { return mOverlay->GetImage()->GetBits()[3]; }

    MemoryImage mScreen;
    CFadeOverlay* mOverlay;
};

TEST_F(FadeOverlayTest, StartsOpaqueBlackOverTheWholeScreen)
{
    EXPECT_EQ(mOverlay->GetImage()->GetWidth(), 2);
    EXPECT_EQ(Overlay(), 0xFF000000u);
    EXPECT_EQ(DrawnPixels(), 64 * 48);
    EXPECT_EQ(mScreen.GetBits()[64 * 47 + 63] & 0xFFFFFFu, 0u);
}

// 255 down by 2 an update: the image carries every whole alpha on the way, the last
// one at the 127th update, and is clear at the 128th, when drawing stops.
TEST_F(FadeOverlayTest, FadesOverOneHundredAndTwentyEightUpdates)
{
    for (int update = 1; update <= 127; ++update)
    {
        mOverlay->Update();
        ASSERT_EQ(mOverlay->GetFilledAlpha(), 255 - 2 * update) << update;
        ASSERT_EQ(Overlay() >> 24, uint32_t(255 - 2 * update)) << update;
    }
    const int faint = DrawnPixels();
    EXPECT_GT(faint, 0) << "alpha 1 still draws";
    mOverlay->Update();
    EXPECT_EQ(mOverlay->GetAlpha(), 0);
    EXPECT_EQ(mOverlay->GetFilledAlpha(), 0);
    EXPECT_EQ(Overlay(), 0u);
    EXPECT_EQ(DrawnPixels(), 0);
    for (int update = 0; update < 10; ++update)
        mOverlay->Update();
    EXPECT_EQ(mOverlay->GetAlpha(), 0);
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(FadeOverlayTest, HalfWayTheScreenIsHalfDarkAndARestartMakesItBlackAgain)
{
    for (int update = 0; update < 64; ++update)
        mOverlay->Update();
    EXPECT_EQ(mOverlay->GetFilledAlpha(), 127);
    DrawnPixels();
    const uint32_t grey = mScreen.GetBits()[100];
    EXPECT_NEAR(double(grey & 0xFF), 128, 3);
    mOverlay->Restart();
    EXPECT_EQ(mOverlay->GetFilledAlpha(), 255);
    EXPECT_EQ(DrawnPixels(), 64 * 48);
    EXPECT_EQ(mScreen.GetBits()[100] & 0xFFFFFFu, 0u);
    mOverlay->Update();
    EXPECT_EQ(mOverlay->GetFilledAlpha(), 253);
}

} // namespace
