// Pictures that frame something the game draws into them at the Parts' offsets: a tip's
// text inside its pill, and the Next button inside its frame on the level map.
#include "GameRun.h"

#include "game/base/UIScale.h"

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/ImageTestSupport.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

// A tip writes its text with the baseline 15 pixels below the top of its box: the ink of
// every tip the game shows keeps two rows or more from the pill's rim above and below, and
// stands about the pill's middle.
TEST(FramingArt, ATipsTextStandsInsideItsPillClearOfTheRim)
{
    GameRun run;
    ASSERT_TRUE(run.StartWithProfile(L"Ann"));
    Font* font = run.app.GetScaledFont("FONT_TEXT_HINTS");
    auto* piece = dynamic_cast<MemoryImage*>(run.app.GetResImage("IMAGE_TIPS_BACK_CENTER"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(piece, nullptr);
    // The pill's light inside, down the piece's middle column.
    int inTop = piece->mHeight;
    int inBottom = -1;
    for (int y = 0; y < piece->mHeight; ++y)
    {
        const uint32_t p = piece->GetBits()[y * piece->mWidth + piece->mWidth / 2];
        if ((p >> 24) > 200 && int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF) > 3 * 200)
        {
            inTop = std::min(inTop, y);
            inBottom = std::max(inBottom, y);
        }
    }
    ASSERT_LT(inTop, inBottom);

    int inkTop = 1000;
    int inkBottom = -1;
    for (int id : {1170, 1171, 1172, 1052, 1053, 1120, 1130, 1140, 1150, 1151, 1160, 1161, 1180})
    {
        MemoryImage canvas(nullptr);
        imagetest::FillWith(canvas, 600, 40, 0x00000000u);
        Graphics g(&canvas);
        g.SetFont(font);
        g.SetColor(Color(0, 0, 0, 255));
        g.DrawString(run.app.GetText(id), 2, int(15 * gUIScale));
        for (int y = 0; y < canvas.mHeight; ++y)
            for (int x = 0; x < canvas.mWidth; ++x)
                if ((imagetest::PixelAt(canvas, x, y) >> 24) > 64)
                {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
    }
    ASSERT_LE(inkTop, inkBottom);
    EXPECT_GE(inkTop - inTop, 2) << "ink from row " << inkTop << ", pill from " << inTop;
    EXPECT_GE(inBottom - inkBottom, 2) << "ink to row " << inkBottom << ", pill to " << inBottom;
    EXPECT_LE(std::abs((inkTop + inkBottom) - (inTop + inBottom)), 6);
}

// The level map draws the frame at (452, 644) and the Next button at (460, 652): the frame is
// the button's size and eight pixels more on every side, so the button sits in its middle.
TEST(FramingArt, TheNextButtonSitsInTheMiddleOfItsFrame)
{
    GameRun run;
    ASSERT_TRUE(run.StartWithProfile(L"Ann"));
    Image* frame = run.app.GetImage("images/menu/next_level/next_level_button_under");
    Image* next = run.app.GetResImage("IMAGE_BUTTON_NEXT");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(452 * 2 + frame->GetWidth(), 460 * 2 + next->GetWidth());
    EXPECT_EQ(644 * 2 + frame->GetHeight(), 652 * 2 + next->GetHeight());
}

} // namespace
