// The game's arrow as the display draws it: its tip is where the mouse is, so a click at
// the tip the player sees lands on the widget under it.
#include "GameRun.h"

#include "game/screens/CButton.h"
#include "game/screens/CMainMenuScreen.h"

#include "core/AppDataFolder.h"
#include "core/CritSectLock.h"
#include "graphics/CursorPainter.h"
#include "graphics/DDInterface.h"
#include "platform/video/Surface.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace Dudi;

std::vector<uint32_t> ReadFrame(platform::Surface& surface)
{
    std::vector<uint32_t> pixels(size_t(surface.Width()) * size_t(surface.Height()));
    EXPECT_EQ(surface.ReadArgb(platform::Rect{0, 0, surface.Width(), surface.Height()},
                               pixels.data(), surface.Width()),
              0);
    return pixels;
}

TEST(Pointer, AClickAtTheDrawnTipLandsOnTheWidgetUnderIt)
{
    game_testing::GameRun run;
    // A first start: no profile yet, whatever a test before this one left.
    run.app.UseAppDataFolder();
    std::filesystem::remove(GetAppDataFolder() + "data.dat");
    ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
    run.Updates(100);
    CButton* options = run.app.GetMainMenu()->GetButton(CMainMenuScreen::kOptions);
    ASSERT_NE(options, nullptr);
    // The mouse just inside the button's top left corner, as the window reports it.
    const int mouseX = options->mX + 3;
    const int mouseY = options->mY + 3;
    run.app.mMouseInWindow = true;
    run.app.mWidgetManager->MouseMove(mouseX, mouseY);
    run.app.SelectCursor(0);
    DDInterface* display = run.app.GetDDInterface();
    ASSERT_NE(display->mCursorImage, nullptr);
    run.Draw();
    platform::Surface& frame = *display->mDrawSurface;
    const std::vector<uint32_t> before = ReadFrame(frame);
    std::vector<uint32_t> after;
    {
        // The cursor thread moves the cursor only under the display's lock.
        CritSectLock lock(display->GetCritSect());
        display->mCursorX = mouseX;
        display->mCursorY = mouseY;
        display->mCursorPainter->DrawCursorTo(*display, &frame, false);
        after = ReadFrame(frame);
        display->mCursorPainter->RestoreOldCursorArea(*display, &frame);
    }
    // The arrow points to the upper left: its tip is the changed pixel nearest that way.
    int tipX = -1;
    int tipY = -1;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
        {
            const size_t at = size_t(y) * size_t(frame.Width()) + size_t(x);
            if (before[at] != after[at] && (tipX < 0 || x + y < tipX + tipY))
            {
                tipX = x;
                tipY = y;
            }
        }
    ASSERT_GE(tipX, 0) << "no cursor was drawn";
    EXPECT_NEAR(tipX, mouseX, 2);
    EXPECT_NEAR(tipY, mouseY, 2);
    int inX = 0;
    int inY = 0;
    EXPECT_EQ(run.app.mWidgetManager->GetWidgetAt(tipX, tipY, &inX, &inY), options);
    run.Click(tipX, tipY);
    EXPECT_TRUE(run.UpdateUntil([&] { return run.app.FindDialog(DialogId::Options) != nullptr; },
                                100));
}

} // namespace
