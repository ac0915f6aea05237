// The mouse cursor: which cursor each id shows with and without an image of the
// application's, custom cursors, demo playback, a crash or the mouse outside; the two
// built-in hands; and the window messages and timer checks that apply the cursor.
#include "DesktopEvents.h"
#include "support/SolidImage.h"
#include "support/WindowTestApp.h"

#include "graphics/DDInterface.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/Cursors.h"
#include "platform/window/WinCodes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::HeadlessCursors;
using platform::SystemCursor;
using testing_support::WindowTestApp;
namespace CursorId = Dudi::CursorId;
namespace Msg = platform::WindowMessage;

// Fixture for the cursor tests. The constructor registers the fake clock and the headless cursor
// set before Initialize, so every cursor the app makes or shows lands in `cursors`, and Shown()
// reads it back as a name. The destructor unregisters both, so the globals never outlive these
// members.
class CursorTest : public testing::Test
{
protected:
    CursorTest()
    {
        platform::SetClock(&clock);
        // This must come before Initialize: the built-in hands test finds exactly two made
        // pictures in `cursors` once the fixture is built, with mHandCursor and mDragCursor
        // pointing at them.
        platform::SetCursors(&cursors);
        // The headless display host and mNoSound let Initialize run without a real screen or audio
        // device. The display is 640 wide, as the timer test asserts.
        app.mDisplayHost = std::make_unique<platform::HeadlessDisplayHost>();
        app.mNoSound = true;
        app.Initialize();
        // This is set only after Initialize, so the mouse counts as inside. Otherwise the
        // mouse-outside rule would force the arrow in every test; the MouseOutside row shows that
        // rule.
        app.mMouseInWindow = true;
    }
    ~CursorTest() override
    {
        // Unregisters in the reverse order of the constructor.
        platform::SetCursors(nullptr);
        platform::SetClock(nullptr);
    }

    // What shows: "arrow", "ibeam", "no", ..., "hand", "drag", "hidden".
    std::string Shown() const
    {
        // Current() reports one of three kinds. A hidden cursor, a made cursor, which is named by
        // comparing its handle with the app's two hands, or a system cursor, whose enum value
        // indexes kNames.
        const HeadlessCursors::Shown shown = cursors.Current();
        if (shown.kind == HeadlessCursors::Kind::Hidden)
            return "hidden";
        if (shown.kind == HeadlessCursors::Kind::Made)
            return shown.made == app.mHandCursor   ? "hand"
                   : shown.made == app.mDragCursor ? "drag"
                                                   : "other made";
        // The names are read by int(shown.system), so their order follows SystemCursor's values
        // from the first, which shows as "arrow".
        static const char* const kNames[] = {"arrow",     "ibeam",     "no",
                                             "size all",  "size nesw", "size ns",
                                             "size nwse", "size we",   "wait"};
        return kNames[int(shown.system)];
    }

    platform::FakeClock clock{20000};
    HeadlessCursors cursors;
    // Declared before `app`, which is built with a reference to it; members are constructed in
    // declaration order.
    std::vector<std::string> journal;
    WindowTestApp app{journal};
    // A one-colour 8x8 image that the tests store by pointer as a cursor image and look for as the
    // display's software cursor.
    testing_support::SolidImage image{8, 8, 0xFF112233};
};

// One row of the choice table: the state to set, the expected Shown() name, and whether the
// display should draw `image` itself.
struct CursorCase
{
    // Also the suffix of the test instance's name, through the lambda at the end of
    // INSTANTIATE_TEST_SUITE_P, so each must be unique and usable as an identifier.
    const char* name;
    // A plain int rather than a CursorId value, so rows can pass out-of-range ids such as 40 and
    // -1.
    int cursorId;
    bool withImage; // an image is set for the id
    bool custom;
    bool playingDemo;
    bool crashed;
    bool mouseOutside;
    const char* shown;
    bool softwareCursor; // the display draws the image
};

class CursorChoice : public CursorTest, public testing::WithParamInterface<CursorCase>
{
};

// Sets every flag before SelectCursor, because the checks expect the cursor to be applied by that
// one call. mCursorId must hold the requested id even when something else shows, as in the Crashed
// row.
TEST_P(CursorChoice, FollowsTheIdTheImageAndTheState)
{
    const CursorCase& c = GetParam();
    app.mCustomCursors = c.custom;
    app.mPlayingDemo = c.playingDemo;
    app.mCrashed = c.crashed;
    app.mMouseInWindow = !c.mouseOutside;
    // The bounds check keeps ids 40 and -1 from indexing mCursorImages; those rows have withImage
    // false in any case.
    if (c.withImage && c.cursorId >= 0 && c.cursorId < CursorId::Count)
        app.mCursorImages[c.cursorId] = &image;
    app.SelectCursor(c.cursorId);
    EXPECT_EQ(app.mCursorId, c.cursorId);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(app.mDisplay->mCursorImage, c.softwareCursor ? &image : nullptr);
    app.mPlayingDemo = false;
}

// In these rows, each id with no image and no special state shows its own cursor. None, and Custom
// without an image, hide it. Unknown ids show the arrow. An image takes over, hiding the system
// cursor while the display draws it, only with custom cursors on or for the Custom id. Playback
// draws the image with the circle-slash. A crash or the mouse outside shows the arrow and no
// image.
INSTANTIATE_TEST_SUITE_P(
    Table, CursorChoice,
    testing::Values(
        CursorCase{"Pointer", CursorId::Pointer, false, false, false, false, false, "arrow", false},
        CursorCase{"Hand", CursorId::Hand, false, false, false, false, false, "hand", false},
        CursorCase{"Dragging", CursorId::Dragging, false, false, false, false, false, "drag",
                   false},
        CursorCase{"Text", CursorId::Text, false, false, false, false, false, "ibeam", false},
        CursorCase{"CircleSlash", CursorId::CircleSlash, false, false, false, false, false, "no",
                   false},
        CursorCase{"SizeAll", CursorId::SizeAll, false, false, false, false, false, "size all",
                   false},
        CursorCase{"SizeNESW", CursorId::SizeNESW, false, false, false, false, false, "size nesw",
                   false},
        CursorCase{"SizeNS", CursorId::SizeNS, false, false, false, false, false, "size ns", false},
        CursorCase{"SizeNWSE", CursorId::SizeNWSE, false, false, false, false, false, "size nwse",
                   false},
        CursorCase{"SizeWE", CursorId::SizeWE, false, false, false, false, false, "size we", false},
        CursorCase{"Wait", CursorId::Wait, false, false, false, false, false, "wait", false},
        CursorCase{"None", CursorId::None, false, false, false, false, false, "hidden", false},
        CursorCase{"CustomWithoutImage", CursorId::Custom, false, false, false, false, false,
                   "hidden", false},
        CursorCase{"UnknownId", 40, false, false, false, false, false, "arrow", false},
        CursorCase{"NegativeId", -1, false, false, false, false, false, "arrow", false},
        CursorCase{"HandImageCustomOff", CursorId::Hand, true, false, false, false, false, "hand",
                   false},
        CursorCase{"HandImageCustomOn", CursorId::Hand, true, true, false, false, false, "hidden",
                   true},
        CursorCase{"CustomImageCustomOff", CursorId::Custom, true, false, false, false, false,
                   "hidden", true},
        CursorCase{"DemoPlaybackShowsTheImageAndTheCircleSlash", CursorId::Pointer, true, false,
                   true, false, false, "no", true},
        CursorCase{"DemoPlaybackWithoutImage", CursorId::Text, false, false, true, false, false,
                   "ibeam", false},
        CursorCase{"Crashed", CursorId::Hand, true, true, false, true, false, "arrow", false},
        CursorCase{"MouseOutside", CursorId::Wait, true, true, false, false, true, "arrow", false}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

// A present is requested only when the software cursor's image changes: SetCursorBitmap on the
// selected id with custom cursors on sets mForcePresent, and an ApplyCursor that changes nothing
// leaves it false.
TEST_F(CursorTest, TheSoftwareCursorsChangeAsksForAPresent)
{
    app.UseCustomCursors(true);
    app.SelectCursor(CursorId::Hand);
    // Cleared so the next check sees only the request made by SetCursorBitmap.
    app.mForcePresent = false;
    app.SetCursorBitmap(CursorId::Hand, &image);
    EXPECT_TRUE(app.mForcePresent);
    EXPECT_EQ(app.mDisplay->mCursorImage, &image);
    app.mForcePresent = false;
    app.ApplyCursor();
    EXPECT_FALSE(app.mForcePresent);
    // Custom cursors off: the image goes, and that is a change too.
    app.UseCustomCursors(false);
    EXPECT_TRUE(app.mForcePresent);
    EXPECT_EQ(app.mDisplay->mCursorImage, nullptr);
    // With custom cursors off, the made hand shows again in place of the hidden cursor.
    EXPECT_EQ(Shown(), "hand");
}

// Ids outside 0 to Count - 1 are dropped rather than stored. The loop checks that no slot of
// mCursorImages took the image, and Custom, the id just inside the table, does store it.
TEST_F(CursorTest, IdsPastTheTableTakeNoImage)
{
    app.SetCursorBitmap(CursorId::Count, &image);
    app.SetCursorBitmap(-1, &image);
    for (Dudi::Image* stored : app.mCursorImages)
        EXPECT_EQ(stored, nullptr);
    app.SetCursorBitmap(CursorId::Custom, &image);
    EXPECT_EQ(app.mCursorImages[CursorId::Custom], &image);
}

TEST_F(CursorTest, TheBuiltInHandsAreOutlinedPicturesWithTheirHotSpots)
{
    // Made() is in creation order. The trace labels entry 0 "hand" and entry 1 "drag", and
    // `expected` follows that order.
    ASSERT_EQ(cursors.Made().size(), 2u);
    ASSERT_NE(app.mHandCursor, nullptr);
    ASSERT_NE(app.mDragCursor, nullptr);
    struct Expected
    {
        int hotX;
        int hotY;
    };
    const Expected expected[] = {{11, 4}, {15, 10}};
    for (int i = 0; i < 2; ++i)
    {
        const platform::CursorPicture& picture = cursors.Made()[size_t(i)];
        SCOPED_TRACE(i == 0 ? "hand" : "drag");
        EXPECT_EQ(picture.width, 32);
        EXPECT_EQ(picture.height, 32);
        EXPECT_EQ(picture.hotX, expected[i].hotX);
        EXPECT_EQ(picture.hotY, expected[i].hotY);
        // Pixels are row-major, 32 to a row, so (x, y) is at y * 32 + x. The hand's hot spot (11,
        // 4) is index 4 * 32 + 11 = 139.
        ASSERT_EQ(picture.pixels.size(), 32u * 32u);
        // The hot spot lies on the hand, and every white pixel is inside an outline:
        // its neighbours are never clear.
        EXPECT_NE(picture.pixels[size_t(picture.hotY * 32 + picture.hotX)],
                  platform::CursorPicture::Clear);
        int white = 0;
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                if (picture.pixels[size_t(y * 32 + x)] != platform::CursorPicture::White)
                    continue;
                ++white;
                // Each white pixel needs a neighbour on every side, so none may lie on the edge.
                // The ASSERT stops the test before the neighbour reads below could go outside the
                // 1024 pixels.
                ASSERT_TRUE(x > 0 && x < 31 && y > 0 && y < 31);
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                    EXPECT_NE(picture.pixels[size_t((y + dy) * 32 + x + dx)],
                              platform::CursorPicture::Clear)
                        << x << "," << y;
            }
        }
        // More than 100 white pixels, so a picture of outline alone, with no white inside, fails.
        EXPECT_GT(white, 100);
    }
}

TEST_F(CursorTest, TheWindowsCursorMessageShowsTheCurrentCursor)
{
    app.SelectCursor(CursorId::Text);
    // Hiding stands for the desktop having changed the cursor, so the ibeam seen next can only
    // come from the message handler.
    cursors.Hide();
    // A result of 1 tells the window system the message was handled.
    EXPECT_EQ(Dudi::MainWindowProc(app.mMainWindow, Msg::SetCursor, 0, 0), 1);
    EXPECT_EQ(Shown(), "ibeam");
    // After a crash the desktop's cursor is left alone.
    app.mCrashed = true;
    cursors.Hide();
    Dudi::MainWindowProc(app.mMainWindow, Msg::SetCursor, 0, 0);
    EXPECT_EQ(Shown(), "hidden");
    app.mCrashed = false;
}

TEST_F(CursorTest, TheMouseComingInAndGoingOutAppliesTheCursor)
{
    app.mMouseInWindow = false;
    app.SelectCursor(CursorId::Wait);
    // The Wait id is recorded but not shown while the mouse is outside.
    EXPECT_EQ(Shown(), "arrow");
    testing_support::PushMotion(app.Window(), 100, 100);
    app.Settle();
    EXPECT_TRUE(app.mMouseInWindow);
    EXPECT_EQ(Shown(), "wait");

    app.mLoopRunning = true;
    // mLoopRunning is set above, and the clock moves 600 ms before settling. The test then expects
    // the leave event to have cleared mMouseInWindow and put the arrow back.
    testing_support::PushWindowEvent(app.Window(), SDL_WINDOWEVENT_LEAVE);
    clock.Advance(600);
    app.Settle();
    EXPECT_FALSE(app.mMouseInWindow);
    EXPECT_EQ(Shown(), "arrow");
}

TEST_F(CursorTest, TheTimerTakesTheMouseAsInsideAnywhereOnTheDisplay)
{
    // A logical screen smaller than the display it is shown on: the mouse beyond the
    // logical width is still over the display.
    ASSERT_EQ(app.mDisplay->mDisplayWidth, 640);
    // The logical width is half the display's 640. In the rows shown, x = 500 stays inside and
    // only x = 700, past 640, counts as outside.
    app.mWidth = 320;
    app.mLoopRunning = true;
    testing_support::PushMotion(app.Window(), 500, 100);
    app.Settle();
    clock.Advance(600);
    app.Settle();
    EXPECT_TRUE(app.mMouseInWindow);
    testing_support::PushMotion(app.Window(), 700, 100);
    clock.Advance(600);
    app.Settle();
    EXPECT_FALSE(app.mMouseInWindow);
}

TEST_F(CursorTest, OnceQuittingTheCursorNoLongerChanges)
{
    app.SelectCursor(CursorId::Text);
    // Once mShutdown is set, SelectCursor still records the id but no longer applies it, so the
    // ibeam stays.
    app.mShutdown = true;
    app.SelectCursor(CursorId::Wait);
    EXPECT_EQ(app.mCursorId, CursorId::Wait);
    EXPECT_EQ(Shown(), "ibeam");
}

} // namespace
