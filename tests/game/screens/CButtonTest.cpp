// The game's menu button: each look of the framework's button, with the pressed look
// falling back to the over or normal image one pixel down and right.
#include "game/screens/CButton.h"

#include "graphics/Graphics.h"
#include "support/MemoryScreen.h"
#include "support/SolidImage.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::CButton;
using Dudi::Graphics;
using testing_support::MemoryScreen;
using testing_support::SolidImage;

constexpr uint32_t kNormal = 0xFF0000FF;
constexpr uint32_t kOver = 0xFF00FF00;
constexpr uint32_t kDown = 0xFFFF0000;
constexpr uint32_t kDisabled = 0xFF808080;

// Opaque colours as drawn: blending through full white loses one step in a channel.
testing::AssertionResult Drawn(uint32_t pixel, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int got = int((pixel >> shift) & 0xFF);
        const int want = int((expected >> shift) & 0xFF);
        if (got < want - 1 || got > want)
            return testing::AssertionFailure() << std::hex << pixel << " is not " << expected;
    }
    return testing::AssertionSuccess();
}

class CButtonDraw : public testing::Test
{
protected:
    CButtonDraw() : button(1, nullptr)
    {
        button.mButtonImage = &normal;
        button.mOverImage = &over;
        button.mDownImage = &down;
        button.mDisabledImage = &disabled;
        button.Resize(0, 0, 8, 8);
    }
    uint32_t DrawnAt(int x, int y)
    {
        screen.Clear();
        Graphics g(screen.Image());
        g.Translate(2, 2);
        button.Draw(&g);
        return screen.Pixel(x + 2, y + 2);
    }

    SolidImage normal{8, 8, kNormal};
    SolidImage over{8, 8, kOver};
    SolidImage down{8, 8, kDown};
    SolidImage disabled{8, 8, kDisabled};
    MemoryScreen screen{12, 12};
    CButton button;
};

TEST_F(CButtonDraw, ShowsTheLookOfItsState)
{
    EXPECT_TRUE(Drawn(DrawnAt(4, 4), kNormal));
    button.mIsOver = true;
    EXPECT_TRUE(Drawn(DrawnAt(4, 4), kOver));
    button.mIsDown = true;
    EXPECT_TRUE(Drawn(DrawnAt(4, 4), kDown));
    button.mIsOver = false;
    button.mIsDown = false;
    button.mDisabled = true;
    EXPECT_TRUE(Drawn(DrawnAt(4, 4), kDisabled));
}

// A screen lets a click on a faded button go by; until it would take one, the button
// looks as if the mouse were elsewhere. The looks are told apart by their strongest
// channel, as a faded button shows them dimmed.
TEST_F(CButtonDraw, AFadedButtonShowsTheHoveredAndPressedLooksOnlyOnceItTakesClicks)
{
    const auto look = [&]
    {
        const uint32_t pixel = DrawnAt(4, 4);
        const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        if (blue > green && blue > red)
            return kNormal;
        return green > red ? kOver : kDown;
    };
    button.mIsOver = true;
    const std::pair<float, bool> cases[] = {
        {20, false}, {199.9f, false}, {CButton::kClickableAlpha, true}, {255, true}};
    for (const auto& [alpha, clickable] : cases)
    {
        button.mAlpha = alpha;
        EXPECT_EQ(button.IsClickable(), clickable) << alpha;
        button.mIsDown = false;
        EXPECT_EQ(look(), clickable ? kOver : kNormal) << alpha;
        button.mIsDown = true;
        EXPECT_EQ(look(), clickable ? kDown : kNormal) << alpha;
    }
}

TEST_F(CButtonDraw, APressedButtonWithoutADownImageShiftsTheOverImage)
{
    button.mDownImage = nullptr;
    button.mIsOver = true;
    button.mIsDown = true;
    EXPECT_EQ(DrawnAt(0, 0), 0u);
    EXPECT_TRUE(Drawn(DrawnAt(1, 1), kOver));
    EXPECT_TRUE(Drawn(DrawnAt(8, 8), kOver));
    button.mOverImage = nullptr;
    EXPECT_TRUE(Drawn(DrawnAt(8, 8), kNormal));
}

} // namespace
