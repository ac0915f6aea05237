#include "game/effects/CSwimmer.h"
#include "game/base/UIScale.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "graphics/AnimInfo.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/ImageTestSupport.h"
#include "raster/SWTriTable.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace Dudi;

// Cel c (of 2 x 2, each 8 x 8) is filled with colour kCels[c]; the left half of every
// cel is brighter, so a mirrored copy is told apart.
constexpr uint32_t kCels[4] = {0xFF800000u, 0xFF008000u, 0xFF000080u, 0xFF808000u};

std::unique_ptr<MemoryImage> CelGrid(bool withAnimation)
{
    imagetest::Words words(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            words[size_t(y * 16 + x)] = kCels[(y / 8) * 2 + x / 8] | (x % 8 < 4 ? 0x7F7F7Fu : 0);
    auto image = std::make_unique<MemoryImage>(nullptr);
    imagetest::Fill(*image, 16, words);
    image->mNumCols = 2;
    image->mNumRows = 2;
    if (withAnimation)
    {
        image->mAnimInfo = std::make_unique<AnimInfo>();
        image->mAnimInfo->mFrameDelay = 4;
    }
    return image;
}

// Channel by channel within 2: the rasteriser rounds full channels down a little.
bool Close(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 2)
            return false;
    return true;
}

class SwimmerTest : public testing::Test
{
protected:
    SwimmerTest() : mImage(CelGrid(true))
    {
        SRand(2024);
        MoveMouse(-5000, -5000);
    }
    ~SwimmerTest() override { gUIScale = 1.0f; }

    void MoveMouse(float x, float y)
    {
        mApp.mWidgetManager->mLastMouseX = int(x);
        mApp.mWidgetManager->mLastMouseY = int(y);
    }

    DudiAppBase mApp;
    std::unique_ptr<MemoryImage> mImage;
};

TEST_F(SwimmerTest, CrossesTheScreenAndStartsAgainFromASide)
{
    CSwimmer swimmer(&mApp, mImage.get());
    EXPECT_GE(swimmer.mSpeed, 15);
    EXPECT_LT(swimmer.mSpeed, 65);
    EXPECT_GE(swimmer.mScale, 0.8f);
    EXPECT_LE(swimmer.mScale, 1.0f);
    for (int crossing = 0; crossing < 3; ++crossing)
    {
        const float startY = swimmer.mPosition.y;
        EXPECT_EQ(swimmer.mPosition.x, swimmer.mMirrored ? 1100 : -100) << crossing;
        EXPECT_EQ(swimmer.mTarget.x, swimmer.mMirrored ? -100 : 1100) << crossing;
        EXPECT_LE(std::fabs(swimmer.mTarget.y - startY), 100) << crossing;
        EXPECT_GE(startY, 0);
        EXPECT_LT(startY, 768);
        const Vector2 target = swimmer.mTarget;
        const Vector2 along = target - swimmer.mPosition;
        const int expected = int(std::ceil(std::hypot(along.x, along.y) / (swimmer.mSpeed / 100)));
        // Updates until the jump back to a side: the arrival starts the next crossing.
        int updates = 0;
        float x = swimmer.mPosition.x;
        while (updates < 20000)
        {
            swimmer.Update(1, true);
            ++updates;
            if (std::fabs(swimmer.mPosition.x - x) > 500)
                break;
            x = swimmer.mPosition.x;
            EXPECT_TRUE(x >= -100 && x <= 1100) << x;
        }
        EXPECT_EQ(updates, expected) << crossing;
    }
}

TEST_F(SwimmerTest, WithoutRepickItFinishesTenTimesFasterAndStays)
{
    CSwimmer swimmer(&mApp, mImage.get());
    const Vector2 target = swimmer.mTarget;
    const int expected = int(std::ceil(1200 / (swimmer.mSpeed / 10)));
    int updates = 0;
    while (swimmer.IsMoving() && updates < 10000)
    {
        swimmer.Update(10, false);
        ++updates;
    }
    EXPECT_NEAR(updates, expected, expected / 50 + 2);
    EXPECT_EQ(swimmer.mPosition.x, target.x);
    EXPECT_EQ(swimmer.mPosition.y, target.y);
    for (int i = 0; i < 50; ++i)
        swimmer.Update(10, false);
    EXPECT_EQ(swimmer.mPosition.x, target.x);
    EXPECT_EQ(swimmer.mTarget.x, target.x);
}

TEST_F(SwimmerTest, DodgesThePointerAndSettlesWhenItHasGone)
{
    gUIScale = 0.5f;
    CSwimmer swimmer(&mApp, mImage.get());
    swimmer.mPosition = Vector2(500, 400);
    swimmer.mTarget = Vector2(swimmer.mMirrored ? -100 : 1100, 400);
    for (int update = 1; update <= 15; ++update)
    {
        // The pointer 10 layout units above the swimmer, in screen pixels.
        MoveMouse(swimmer.mPosition.x * 0.5f, (swimmer.mPosition.y - 10) * 0.5f);
        swimmer.Update(1, true);
        EXPECT_EQ(swimmer.mDodge.y, std::min(10.0f * float(update), 100.0f)) << update;
        EXPECT_EQ(swimmer.mSpeedFactor, std::min(1.0f + float(update), 5.0f)) << update;
    }
    EXPECT_GT(swimmer.mPosition.y, 400) << "it swerved down, away from the pointer";
    // Below it, the pointer pushes the other way.
    MoveMouse(swimmer.mPosition.x * 0.5f, (swimmer.mPosition.y + 10) * 0.5f);
    swimmer.Update(1, true);
    EXPECT_EQ(swimmer.mDodge.y, 90);

    MoveMouse(-5000, -5000);
    int updates = 0;
    while ((swimmer.mSpeedFactor != 1 || swimmer.mDodge.y != 0) && updates < 1000)
    {
        swimmer.Update(1, true);
        ++updates;
    }
    EXPECT_LE(updates, 100);
    EXPECT_GE(updates, 80);
}

// The cel grid's frames follow one another at the frame delay, faster while fleeing;
// a grid without animation information moves a cel an update instead of failing.
TEST_F(SwimmerTest, AnimatesThroughItsCels)
{
    CSwimmer swimmer(&mApp, mImage.get());
    swimmer.mAnimPosition = 0;
    for (int i = 0; i < 4; ++i)
        swimmer.Update(1, true);
    EXPECT_FLOAT_EQ(swimmer.mAnimPosition, 1);
    for (int i = 0; i < 12; ++i)
        swimmer.Update(1, true);
    EXPECT_FLOAT_EQ(swimmer.mAnimPosition, 0) << "wrapped after four cels";

    auto bare = CelGrid(false);
    CSwimmer plain(&mApp, bare.get());
    plain.mAnimPosition = 0;
    plain.Update(1, true);
    EXPECT_FLOAT_EQ(plain.mAnimPosition, 1);
    CSwimmer empty(&mApp, nullptr);
    empty.Update(1, true);
    EXPECT_EQ(empty.mAnimPosition, 0);
}

// Drawn at its position with the cel of its animation; crossing leftwards it draws from
// a mirrored copy, whose cel columns count from the right.
TEST_F(SwimmerTest, DrawsItsCelAtItsPosition)
{
    SWTri_InitTable();
    for (const bool mirrored : {false, true})
    {
        CSwimmer swimmer(&mApp, mImage.get());
        while (swimmer.mMirrored != mirrored)
            swimmer.PickTarget();
        swimmer.mPosition = Vector2(20, 20);
        swimmer.mHeading = 0;
        swimmer.mScale = 2;
        swimmer.mAnimPosition = 2.5f; // cel 2: row 1, column 0
        MemoryImage screen(nullptr);
        imagetest::FillWith(screen, 40, 40, 0xFF000000u);
        Graphics g(&screen);
        swimmer.Draw(&g);
        // A 16 x 16 picture centred on (20, 20): its dim half on the right when straight.
        const uint32_t dimSide = imagetest::PixelAt(screen, mirrored ? 14 : 25, 20);
        const uint32_t brightSide = imagetest::PixelAt(screen, mirrored ? 25 : 14, 20);
        EXPECT_PRED2(Close, dimSide, kCels[2]) << mirrored;
        EXPECT_PRED2(Close, brightSide, kCels[2] | 0x7F7F7Fu) << mirrored;
        EXPECT_EQ(imagetest::PixelAt(screen, 20, 2), 0xFF000000u) << mirrored;
        EXPECT_EQ(imagetest::PixelAt(screen, 20, 37), 0xFF000000u) << mirrored;
        EXPECT_NE(imagetest::PixelAt(screen, 20, 13), 0xFF000000u) << mirrored;
        swimmer.Release();
        swimmer.Draw(&g);
    }
}

} // namespace
