// The main window and the screen modes without a desktop: where a framed window goes in
// the work area and where it comes back to, how the display is set up for it and how
// each failure of that set-up (from desktops that refuse a mode, a colour depth, video
// memory or 3-D) is answered, the 3-D switch, the "ScreenMode" setting, and an icon
// that cannot be read.
#include "ChangeableDesktop.h"
#include "DesktopEvents.h"
#include "support/WindowTestApp.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/DisplayTestSupport.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"
#include "resources/ImageLib.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;
using HostSettings = platform::HeadlessDisplayHost::Settings;

// Notes every set-up of the display; a 3-D layer given to it goes into the display
// before its first set-up.
class DisplayApp : public WindowTestApp
{
public:
    using WindowTestApp::WindowTestApp;
    // Failures as the display names them and the call that failed.
    int InitDisplay() override
    {
        // The journal entry goes in before the base set-up runs, so a failing attempt shows as its
        // "init" line followed by its failure line. The "mode" lines the tests expect are not
        // written by this class.
        mJournal.push_back(mCurrentlyWindowed ? "init windowed" : "init full screen");
        const int result = DudiAppBase::InitDisplay();
        // A refused colour depth is journalled as the bare result name. Every other failure gets
        // the display's error string after a space, as in "RESULT_DISPCHANGE_FAIL SetDisplayMode
        // FullScreen: DDERR_INVALIDMODE".
        if (result == Dudi::RESULT_INVALID_COLORDEPTH)
            mJournal.push_back(Dudi::DDInterface::ResultToString(result));
        else if (result != Dudi::RESULT_OK)
            mJournal.push_back(Dudi::DDInterface::ResultToString(result) + " " +
                               mDisplay->mErrorString);
        return result;
    }
    // Without a layer of the test's own or the application's, the display has no 3-D
    // device.
    void OnBeforeDisplayInit() override
    {
        // The layer is handed over on the first set-up only, because moving it out leaves layer3D
        // empty. After that, layerGiven stops the reset below, so later set-ups keep whatever 3-D
        // interface the display then holds.
        if (layer3D)
        {
            mDisplay->mD3DInterface = std::move(layer3D);
            layerGiven = true;
        }
        else if (!layerGiven && !applicationLayer)
        {
            // The 3-D interface is dropped before each set-up. That is why turning 3-D on without
            // a layer journals "RESULT_UNKNOWN 3D init error: no 3-D device".
            mDisplay->mD3DInterface.reset();
        }
    }
    // A layer for the test to fill in before Initialize. It is consumed by the first display
    // set-up.
    std::unique_ptr<Dudi::Display3D> layer3D;
    // Set once the layer has been moved into the display, and never cleared.
    bool layerGiven = false;
    // When true, the display keeps the 3-D interface it was built with, instead of having it
    // removed.
    bool applicationLayer = false;
};

// A 3-D layer that sets up and draws without complaint; its capability test reports
// a new verdict or not.
std::unique_ptr<Dudi::Display3D> Willing3DLayer(bool newVerdict)
{
    // NiceMock lets the display call any other member of the layer without gmock warnings. Only
    // the two calls below get set answers.
    auto layer = std::make_unique<testing::NiceMock<displaytest::MockDisplay3D>>();
    ON_CALL(*layer, TestCapability).WillByDefault(testing::Return(newVerdict));
    ON_CALL(*layer, InitFromDDInterface).WillByDefault(testing::Return(true));
    return layer;
}

// What video memory a desktop of these settings needs for its primary surface.
uint64_t PrimaryBytes(const HostSettings& settings)
{
    // Row width with padding, times bytes per pixel, times rows. For example, 640 wide with no
    // padding at 2 bytes per pixel and 480 rows gives 614,400 bytes. The uint64_t casts keep the
    // product from overflowing int.
    return uint64_t(settings.desktopWidth + settings.pitchPadding) *
           uint64_t(settings.desktopFormat.BytesPerPixel()) * uint64_t(settings.desktopHeight);
}

class MainWindowTest : public testing::Test
{
protected:
    // The fixture's fake clock is installed for each test. TearDown removes it, because the clock
    // dies with the fixture and a later test must not see it.
    void SetUp() override { platform::SetClock(&clock); }
    void TearDown() override { platform::SetClock(nullptr); }
    // Must be called before Initialize. The returned reference stays valid while app owns the
    // desktop, so a test can change the desktop later, as the test that removes the display does.
    ChangeableDesktop& UseDesktop(const HostSettings& settings)
    {
        auto desktop = std::make_unique<ChangeableDesktop>(settings);
        ChangeableDesktop& kept = *desktop;
        app.mDisplayHost = std::move(desktop);
        return kept;
    }
    // A desktop whose work area lies away from its corner, and whose window manager
    // draws the frame around framed windows.
    void UseWorkArea(platform::Rect work, platform::Window::Frame frame = {})
    {
        // Every other setting keeps the headless host's default.
        HostSettings settings;
        settings.workArea = work;
        settings.windowFrame = frame;
        UseDesktop(settings);
    }
    // Alt down, Enter down, Enter up, Alt up, in that order. Settle then handles the queued keys,
    // so the mode switch they ask for has finished when this returns.
    void AltEnter()
    {
        PushKey(app.Window(), true, SDLK_LALT, SDL_SCANCODE_LALT);
        PushKey(app.Window(), true, SDLK_RETURN, SDL_SCANCODE_RETURN);
        PushKey(app.Window(), false, SDLK_RETURN, SDL_SCANCODE_RETURN);
        PushKey(app.Window(), false, SDLK_LALT, SDL_SCANCODE_LALT);
        app.Settle();
    }

    // The fake clock starts at 30000 rather than zero.
    platform::FakeClock clock{30000};
    Journal journal;
    // The app keeps a reference to journal, so journal must be declared above it and therefore
    // constructed first.
    DisplayApp app{journal};
};

// A frame like a small window manager's: a caption of 20 rows and a border of one pixel.
const platform::Window::Frame kCaptionFrame{1, 20, 1, 1};

// One placement on one desktop. A preferred position of -1, -1 asks for centring. Otherwise the
// preferred position is the outer corner of the window, frame included, while expected is the
// client area's corner.
struct PlacementCase
{
    const char* name;
    platform::Rect work;
    int width, height;
    int preferredX, preferredY;
    // Where the client area goes.
    platform::Point expected;
    platform::Window::Frame frame{};
};

class WindowPlacement : public MainWindowTest, public testing::WithParamInterface<PlacementCase>
{
};

// Each case sets the work area, size and preferred position before Initialize. It then checks the
// client rectangle the window ended up with.
TEST_P(WindowPlacement, KeepsTheWindowInsideTheWorkArea)
{
    const PlacementCase& test = GetParam();
    UseWorkArea(test.work, test.frame);
    app.mWidth = test.width;
    app.mHeight = test.height;
    app.mPreferredX = test.preferredX;
    app.mPreferredY = test.preferredY;
    app.Initialize();
    ASSERT_TRUE(app.mCurrentlyWindowed);
    EXPECT_EQ(app.mMainWindow->ClientRect(),
              (platform::Rect{test.expected.x, test.expected.y, test.width, test.height}));
}

// Worked cases. Offset area: 200 + (1080 − 640) / 2 = 420 across, and 30 + 0.382 × (994 − 480) =
// 226 down. Margin: a window may end 4 pixels short of the work area's edge, so 635 + 640 = 1275
// stays, while 637 is pulled back to 636. Framed: the whole window is 1026 × 789. Centred, its
// corner is (127, 4), and the client area starts 1 across and 20 down from it.
INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowPlacement,
    testing::Values(
        // Centred across, at the golden section down: 125 and 227 x 0.382 = 86.7.
        PlacementCase{"Centred", {0, 0, 1280, 1024}, 1030, 797, -1, -1, {125, 86}},
        PlacementCase{
            "CentredInAnOffsetWorkArea", {200, 30, 1080, 994}, 640, 480, -1, -1, {420, 226}},
        PlacementCase{"Preferred", {0, 0, 1280, 984}, 640, 480, 300, 200, {300, 200}},
        PlacementCase{"PushedInFromTheTopLeft", {100, 50, 1180, 934}, 640, 480, 20, 10, {104, 54}},
        // The right and bottom edges keep four pixels too.
        PlacementCase{"PushedInFromTheBottomRight",
                      {100, 50, 1180, 934},
                      640,
                      480,
                      -500,
                      5000,
                      {104, 50 + 934 - 4 - 480}},
        PlacementCase{
            "JustInsideTheMarginStays", {0, 0, 1280, 984}, 640, 480, 635, 499, {635, 499}},
        PlacementCase{
            "ReachingTheMarginIsPushedIn", {0, 0, 1280, 984}, 640, 480, 637, 501, {636, 500}},
        // The whole window, frame included, is centred and kept inside: the client area
        // lies inside the frame.
        PlacementCase{"CentredWithItsFrame",
                      {0, 0, 1280, 800},
                      1024,
                      768,
                      -1,
                      -1,
                      {127 + 1, 4 + 20},
                      kCaptionFrame},
        PlacementCase{"FramePushedInFromTheTopLeft",
                      {0, 0, 1280, 800},
                      640,
                      480,
                      0,
                      0,
                      {4 + 1, 4 + 20},
                      kCaptionFrame},
        PlacementCase{"FramePushedInFromTheBottomRight",
                      {0, 0, 1280, 800},
                      1024,
                      768,
                      400,
                      100,
                      {1280 - 4 - 1026 + 1, 800 - 4 - 789 + 20},
                      kCaptionFrame}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Without a frame the client corner and the remembered position coincide. A user's move is only
// taken in when the desktop reports it with a MOVED event.
TEST_F(MainWindowTest, TheWindowComesBackWhereTheUserMovedIt)
{
    app.Initialize();
    journal.clear();
    app.mMainWindow->Move(345, 234);
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MOVED);
    app.Settle();
    EXPECT_EQ(app.mPreferredX, 345);
    EXPECT_EQ(app.mPreferredY, 234);

    // The first Alt+Enter goes to full screen. The MOVED event that follows must not overwrite
    // 345, 234 with the full-screen corner.
    AltEnter();
    // Full screen is no place to remember.
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MOVED);
    app.Settle();
    EXPECT_EQ(app.mPreferredX, 345);
    // Back to windowed, the window returns to the remembered corner. Only the "init" lines come
    // from DisplayApp.
    AltEnter();
    EXPECT_EQ(journal,
              (Journal{"mode full screen", "init full screen", "mode windowed", "init windowed"}));
    EXPECT_EQ(app.mMainWindow->ClientRect(), (platform::Rect{345, 234, 640, 480}));
}

// With the caption frame, the client area at (128, 24) corresponds to a remembered outer corner of
// (127, 4).
TEST_F(MainWindowTest, AFramedWindowComesBackToTheVeryPlaceItWasLeftIn)
{
    UseWorkArea({0, 0, 1280, 800}, kCaptionFrame);
    app.mWidth = 1024;
    app.mHeight = 768;
    app.Initialize();
    const platform::Rect first = app.mMainWindow->ClientRect();
    ASSERT_EQ(first, (platform::Rect{128, 24, 1024, 768}));
    // Three further starts in a row. If storing the position or placing the window counted the
    // frame twice, the window would drift by (1, 20) on each pass, and the checks would catch it.
    for (int start = 2; start <= 4; ++start)
    {
        SCOPED_TRACE(start);
        // Where the window is kept for the next start, and that start.
        PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MOVED);
        app.Settle();
        EXPECT_EQ(app.mPreferredX, 127);
        EXPECT_EQ(app.mPreferredY, 4);
        app.ChangeScreenMode();
        EXPECT_EQ(app.mMainWindow->ClientRect(), first);
    }
}

// The user's move is never reported here, so the position has to be read from the window itself
// when it gives way to full screen.
TEST_F(MainWindowTest, AMoveNotYetTakenInIsKeptWhenTheWindowGivesWayToFullScreen)
{
    UseWorkArea({0, 0, 1280, 800}, kCaptionFrame);
    app.Initialize();
    // The desktop has not told of the user's move yet when Alt+Enter comes.
    app.mMainWindow->Move(301, 220);
    // The client area at (301, 220), less the frame's 1 across and 20 down, gives the stored outer
    // corner (300, 200).
    AltEnter();
    EXPECT_EQ(app.mPreferredX, 300);
    EXPECT_EQ(app.mPreferredY, 200);
    AltEnter();
    EXPECT_EQ(app.mMainWindow->ClientRect(), (platform::Rect{301, 220, 640, 480}));
}

// A work area, and whether a 1024 × 768 client area with the caption frame may open windowed
// there.
struct FitCase
{
    const char* name;
    platform::Rect work;
    bool windowed;
};

class ScreenFit : public MainWindowTest, public testing::WithParamInterface<FitCase>
{
};

// A work area that cannot hold the window forces full screen. mForceFullScreen and
// mCurrentlyWindowed must then disagree.
TEST_P(ScreenFit, TheLargestClientAreaIsTheWorkAreaLessTheFrame)
{
    UseWorkArea(GetParam().work, kCaptionFrame);
    app.mWidth = 1024;
    app.mHeight = 768;
    app.Initialize();
    EXPECT_EQ(app.mCurrentlyWindowed, GetParam().windowed);
    EXPECT_EQ(app.mForceFullScreen, !GetParam().windowed);
}

// With the frame the whole window is 1026 × 789. A 1027 × 790 area is accepted. An area exactly
// 1026 wide or 789 high is refused.
INSTANTIATE_TEST_SUITE_P(Desktops, ScreenFit,
                         testing::Values(FitCase{"Fits", {0, 0, 1280, 800}, true},
                                         FitCase{"JustFits", {0, 0, 1027, 790}, true},
                                         FitCase{"TooTallWithTheCaption", {0, 0, 1280, 789}, false},
                                         FitCase{
                                             "TooWideWithTheBorders", {0, 0, 1026, 800}, false}),
                         displaytest::CaseName());

// A stored ScreenMode of 1 starts in full screen at x 0. After Alt+Enter and Quit, the windowed
// mode is stored as 0.
TEST_F(MainWindowTest, TheScreenModeSettingChoosesTheStartAndKeepsTheLastMode)
{
    app.mRegistryKey = "Quillbrook\\MainWindowTest";
    ASSERT_TRUE(app.RegWriteInt("ScreenMode", 1));
    app.Initialize();
    EXPECT_FALSE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mMainWindow->IsFullScreen());
    EXPECT_EQ(app.mMainWindow->ClientRect().x, 0);
    AltEnter();
    EXPECT_TRUE(app.mCurrentlyWindowed);
    app.Quit();
    // Starts at -1 so that only a successful read can make it 0.
    int mode = -1;
    ASSERT_TRUE(app.RegReadInt("ScreenMode", mode));
    EXPECT_EQ(mode, 0);
}

// A plain start uses 640 × 480. The refresh rate comes from the desktop's 75. Because DisplayApp
// removes the 3-D interface, none of the three 3-D queries is true.
TEST_F(MainWindowTest, TheDisplayIsSetUpForTheWindowAndTheWidgetsDrawIntoIt)
{
    HostSettings settings;
    settings.refreshRate = 75;
    UseDesktop(settings);
    app.Initialize();
    ASSERT_NE(app.mDisplay, nullptr);
    EXPECT_TRUE(app.mDisplay->mInitialized);
    EXPECT_TRUE(app.mDisplay->mIsWindowed);
    EXPECT_EQ(app.mDisplay->mHWnd, app.mMainWindow);
    EXPECT_EQ(app.mScreenBounds, Dudi::Rect(0, 0, 640, 480));
    EXPECT_EQ(app.mWidgetManager->mWidth, 640);
    EXPECT_EQ(app.mWidgetManager->mHeight, 480);
    ASSERT_NE(app.mWidgetManager->mScreenImage, nullptr);
    EXPECT_EQ(app.mWidgetManager->mScreenImage, app.mDisplay->GetScreenImage());
    EXPECT_EQ(app.mRefreshRate, 75);
    EXPECT_TRUE(app.mActive);
    EXPECT_FALSE(app.IsHardware3D());
    EXPECT_FALSE(app.Hardware3DSupported());
    EXPECT_FALSE(app.Hardware3DRecommended());
}

// 768 rows are scaled to 1080, a factor of 1.40625, so 1024 columns become 1440. The picture is
// centred at (1920 − 1440) / 2 = 240. The mouse at (960, 540) therefore maps back to (720 /
// 1.40625, 540 / 1.40625) = (512, 384).
TEST_F(MainWindowTest, ALetterboxedFullScreenMapsTheMouseFromWhereTheFrameIsShown)
{
    HostSettings settings;
    settings.desktopWidth = 1920;
    settings.desktopHeight = 1080;
    settings.workArea = {0, 0, 1920, 1040};
    UseDesktop(settings);
    app.mWidth = 1024;
    app.mHeight = 768;
    app.mWindowed = false;
    auto layer = std::make_unique<testing::NiceMock<displaytest::MockDisplay3D>>();
    // The capability test marks the display as 3-D but gives no new verdict, so 3-D is on from the
    // first set-up.
    ON_CALL(*layer, TestCapability)
        .WillByDefault(
            [](Dudi::DDInterface& display, const platform::Window*)
            {
                display.mIs3D = true;
                return false;
            });
    ON_CALL(*layer, InitFromDDInterface).WillByDefault(testing::Return(true));
    app.layer3D = std::move(layer);
    app.Initialize();
    ASSERT_TRUE(app.IsHardware3D());
    EXPECT_FALSE(app.mCurrentlyWindowed);
    EXPECT_EQ(app.mDisplay->mPresentationRect, Dudi::Rect(240, 0, 1440, 1080));
    EXPECT_EQ(app.mScreenBounds, Dudi::Rect(0, 0, 1024, 768));
    int x = 240 + 720;
    int y = 540;
    app.mWidgetManager->RemapMouse(x, y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
}

// The work area is exactly 1024 wide, which is no wider than the client area, so no window is
// tried.
TEST_F(MainWindowTest, AScreenTooBigForAWindowIsFullScreenAndStaysSo)
{
    UseWorkArea({0, 0, 1024, 740});
    app.mWidth = 1024;
    app.mHeight = 700;
    app.Initialize();
    EXPECT_TRUE(app.mForceFullScreen);
    EXPECT_FALSE(app.mCurrentlyWindowed);
    // Alt+Enter is ignored once full screen is forced. The journal is never cleared here, so it
    // shows no windowed set-up happened at all.
    AltEnter();
    EXPECT_FALSE(app.mCurrentlyWindowed);
    // The refused mode is not even asked for.
    EXPECT_EQ(journal, (Journal{"init full screen"}));
}

// A 24-bit desktop is refused for windowed drawing. The app then turns windowed off for good and
// sets the display up again in full screen at its own depth of 32.
TEST_F(MainWindowTest, ADesktopColourDepthThatWontDoGoesFullScreen)
{
    HostSettings settings;
    settings.desktopFormat = platform::PixelFormat::Rgb888();
    ChangeableDesktop& desktop = UseDesktop(settings);
    app.mFullScreenBitDepth = 32;
    app.Initialize();
    EXPECT_EQ(journal, (Journal{"init windowed", "RESULT_INVALID_COLORDEPTH", "mode full screen",
                                "init full screen"}));
    EXPECT_TRUE(app.mForceFullScreen);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_FALSE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mMainWindow->IsFullScreen());
    // The display takes the application's colour depth for its mode.
    ASSERT_TRUE(desktop.CurrentMode().has_value());
    EXPECT_EQ(desktop.CurrentMode()->format.bitCount, 32);
    EXPECT_TRUE(app.mDisplay->mInitialized);
    EXPECT_EQ(app.mDisplay->mRGBBits, 32u);
}

// With full screen forbidden, the depth failure leaves no mode. EXPECT_EXIT runs Initialize in a
// child process and matches the message as a regular expression, which is why the final dot is
// escaped.
TEST_F(MainWindowTest, ABadColourDepthWithFullScreenRefusedEndsTheProgram)
{
    HostSettings settings;
    settings.desktopFormat = platform::PixelFormat::Rgb888();
    UseDesktop(settings);
    app.mNoFullScreen = true;
    EXPECT_EXIT(app.Initialize(), testing::ExitedWithCode(1),
                "FATAL ERROR: Please set your desktop color depth to 16 bit\\.");
}

// Desktops that refuse the window and full screen, in either order.
struct NoModeCase
{
    const char* name;
    platform::Rect work;
    bool depthRefused;
};

class NoModeLeft : public MainWindowTest, public testing::WithParamInterface<NoModeCase>
{
};

// Both ways of losing the windowed mode end with the same colour-depth message and exit code 1,
// even when the depth itself was fine.
TEST_P(NoModeLeft, EndsTheProgramWithAFailure)
{
    HostSettings settings;
    settings.workArea = GetParam().work;
    if (GetParam().depthRefused)
        settings.desktopFormat = platform::PixelFormat::Rgb888();
    settings.allowsFullScreen = false;
    UseDesktop(settings);
    app.mWidth = 1024;
    app.mHeight = 768;
    EXPECT_EXIT(app.Initialize(), testing::ExitedWithCode(1),
                "FATAL ERROR: Please set your desktop color depth to 16 bit\\.");
}

// The first case is refused on depth, the second on size. In both, full screen is then refused
// too.
INSTANTIATE_TEST_SUITE_P(Desktops, NoModeLeft,
                         testing::Values(
                             // A colour depth no window can show; then full screen is refused.
                             NoModeCase{"DepthThenFullScreenRefused", {0, 0, 1280, 984}, true},
                             // A logical screen too big for a window; then full screen is refused.
                             NoModeCase{"TooBigThenFullScreenRefused", {0, 0, 1024, 740}, false}),
                         displaytest::CaseName());

// A desktop that refuses something, and what the set-up of the display reports there.
struct DesktopCase
{
    const char* name;
    HostSettings desktop;
    const char* expected;
};

// The usual headless desktop with one change.
HostSettings Desktop(void (*change)(HostSettings&))
{
    // The lambdas in the cases capture nothing, so each one converts to this plain function
    // pointer.
    HostSettings settings;
    change(settings);
    return settings;
}

class DesktopTest : public MainWindowTest, public testing::WithParamInterface<DesktopCase>
{
};

using FullScreenRefused = DesktopTest;

// The app is asked to start in full screen. When the desktop refuses it, the app marks full screen
// as unavailable, sets up windowed and journals the refusal in between.
TEST_P(FullScreenRefused, GoesOnWindowedAndAltEnterDoesNothing)
{
    UseDesktop(GetParam().desktop);
    app.mWindowed = false;
    app.Initialize();
    EXPECT_EQ(journal,
              (Journal{"init full screen", GetParam().expected, "mode windowed", "init windowed"}));
    EXPECT_TRUE(app.mNoFullScreen);
    EXPECT_TRUE(app.mWindowed);
    EXPECT_TRUE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mMainWindow->IsVisible());
    EXPECT_TRUE(app.mDisplay->mInitialized);
    EXPECT_TRUE(app.mDisplay->mIsWindowed);
    // With mNoFullScreen set, Alt+Enter must start no set-up at all, so the cleared journal stays
    // empty.
    journal.clear();
    AltEnter();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(app.mCurrentlyWindowed);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FullScreenRefused,
    testing::Values(
        DesktopCase{"ExclusiveUseRefused",
                    Desktop([](HostSettings& desktop) { desktop.allowsFullScreen = false; }),
                    "RESULT_EXCLUSIVE_FAIL SetCooperativeLevel FullScreen: "
                    "DDERR_EXCLUSIVEMODEALREADYSET"},
        DesktopCase{"ModeRefused",
                    Desktop([](HostSettings& desktop) { desktop.allowsModeChange = false; }),
                    "RESULT_DISPCHANGE_FAIL SetDisplayMode FullScreen: DDERR_INVALIDMODE"}),
    displaytest::CaseName());

using FailureWith3DOn = DesktopTest;

// With false as the second argument, SetHardware3D sets up nothing itself; the next
// ChangeScreenMode does. Its first windowed set-up fails with 3-D on. 3-D is then switched off and
// the set-up is repeated once.
TEST_P(FailureWith3DOn, Turns3DOffSetsUpAgainAndGoesOn)
{
    UseDesktop(GetParam().desktop);
    app.Initialize();
    journal.clear();
    app.SetHardware3D(true, false);
    app.ChangeScreenMode();
    EXPECT_EQ(journal,
              (Journal{"mode windowed", "init windowed", GetParam().expected, "init windowed"}));
    EXPECT_FALSE(app.IsHardware3D());
    EXPECT_TRUE(app.m3DChangedThisRun);
    EXPECT_TRUE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mDisplay->mInitialized);
    EXPECT_EQ(app.mWidgetManager->mScreenImage, app.mDisplay->GetScreenImage());
    // The window goes on as any other: its timer runs.
    app.mLoopRunning = true;
    clock.Advance(10);
    app.Settle();
    EXPECT_EQ(app.mLastTimerTick, clock.TickMs());
}

// The second case leaves 640 × 480 = 307,200 bytes beyond the primary surface. The journal shows
// the 3-D draw surface cannot be created in that space.
INSTANTIATE_TEST_SUITE_P(
    Desktops, FailureWith3DOn,
    testing::Values(
        DesktopCase{"No3DDevice", HostSettings(), "RESULT_UNKNOWN 3D init error: no 3-D device"},
        // Room for the desktop's surface but not for a draw buffer in video memory.
        DesktopCase{"NoVideoMemoryFor3DDrawing",
                    Desktop([](HostSettings& desktop)
                            { desktop.videoMemoryBytes = PrimaryBytes(desktop) + 640 * 480; }),
                    "RESULT_SURFACE_FAIL CreateSurface Windowed DrawSurface: "
                    "DDERR_OUTOFVIDEOMEMORY"}),
    displaytest::CaseName());

using FailureWithout3D = DesktopTest;

// Without 3-D there is nothing to fall back on, so a failed set-up ends the program. The expected
// text only has to occur somewhere in the output, so the second case can omit the "FATAL ERROR:"
// prefix.
TEST_P(FailureWithout3D, EndsTheProgramNamingTheResultAndTheCall)
{
    UseDesktop(GetParam().desktop);
    EXPECT_EXIT(app.Initialize(), testing::ExitedWithCode(1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FailureWithout3D,
    testing::Values(
        DesktopCase{"NoDisplay", Desktop([](HostSettings& desktop) { desktop.hasDisplay = false; }),
                    "FATAL ERROR: Failed to initialize DirectDraw: "
                    "RESULT_DD_CREATE_FAIL DirectDrawCreate: DDERR_NODIRECTDRAWHW"},
        DesktopCase{"NoVideoMemory",
                    Desktop([](HostSettings& desktop) { desktop.videoMemoryBytes = 0; }),
                    "Failed to initialize DirectDraw: RESULT_SURFACE_FAIL "
                    "CreateSurface Windowed Primary: DDERR_OUTOFVIDEOMEMORY"}),
    displaytest::CaseName());

TEST_F(MainWindowTest, Switching3DOnWithNo3DDeviceLeavesItOffAndTheDisplayWorking)
{
    app.Initialize();
    journal.clear();
    // With true as the second argument, the display is set up again at once. It fails without a
    // 3-D device and is set up once more with 3-D off.
    app.SetHardware3D(true, true);
    EXPECT_EQ(journal, (Journal{"init windowed", "RESULT_UNKNOWN 3D init error: no 3-D device",
                                "init windowed"}));
    EXPECT_FALSE(app.IsHardware3D());
    EXPECT_TRUE(app.m3DChangedThisRun);
    EXPECT_EQ(app.mScreenBounds, Dudi::Rect(0, 0, 640, 480));
    EXPECT_TRUE(app.mDisplay->mInitialized);
    EXPECT_EQ(app.mWidgetManager->mScreenImage, app.mDisplay->GetScreenImage());
}

// Willing3DLayer(false) succeeds in setting up but reports no new verdict. The single journal line
// shows the 3-D set-up succeeded at the first attempt.
TEST_F(MainWindowTest, Switching3DOnWithA3DLayerDrawsThroughIt)
{
    app.layer3D = Willing3DLayer(false);
    app.Initialize();
    journal.clear();
    app.SetHardware3D(true, true);
    EXPECT_EQ(journal, (Journal{"init windowed"}));
    EXPECT_TRUE(app.IsHardware3D());
    const auto* screen = dynamic_cast<Dudi::DDImage*>(app.mWidgetManager->mScreenImage);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Check3D());
}

// 3-D is recorded as on without a set-up. The display is then taken away, so the set-up that
// switching 3-D off starts cannot even create DirectDraw.
TEST_F(MainWindowTest, Switching3DOffWhenTheDisplayCannotBeSetUpEndsTheProgram)
{
    ChangeableDesktop& desktop = UseDesktop(HostSettings());
    app.Initialize();
    app.SetHardware3D(true, false);
    desktop.mHasDisplay = false;
    EXPECT_EXIT(app.SetHardware3D(false, true), testing::ExitedWithCode(1),
                "Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL DirectDrawCreate: "
                "DDERR_NODIRECTDRAWHW");
}

// With applicationLayer set, OnBeforeDisplayInit leaves the display's own 3-D interface in place,
// so turning 3-D on needs no test layer.
TEST_F(MainWindowTest, TheApplicationsOwn3DLayerDrawsTheScreenThroughTheRenderer)
{
    app.applicationLayer = true;
    app.Initialize();
    app.SetHardware3D(true, true);
    ASSERT_TRUE(app.IsHardware3D());
    auto* screen = dynamic_cast<Dudi::DDImage*>(app.mWidgetManager->mScreenImage);
    ASSERT_NE(screen, nullptr);
    // Columns 10 to 14 and rows 20 to 24 are filled. Pixel (12, 22) lies inside and must be opaque
    // green. Pixel (15, 22) is just past the right edge and must stay black. The index is row ×
    // 640 + column.
    screen->FillRect(Dudi::Rect(10, 20, 5, 5), Dudi::Color(0, 255, 0), 0);
    ASSERT_TRUE(app.PresentDisplay(nullptr));
    const std::vector<uint32_t> frame = displaytest::SurfacePixels(*app.mDisplay->mDrawSurface);
    EXPECT_EQ(frame[size_t(22 * 640 + 12)], 0xFF00FF00u);
    EXPECT_EQ(frame[size_t(22 * 640 + 15)], 0xFF000000u);
    // No capability test ran: no verdict to answer from.
    EXPECT_FALSE(app.Hardware3DSupported());
}

// storedBefore writes Is3D as false before the run. answer is the scripted reply, boxes the number
// of boxes expected. storedAfter says whether Is3D can be read back, and storedValue is the value
// expected then.
struct ShutdownCase
{
    const char* name;
    bool storedBefore;
    int answer;
    size_t boxes;
    bool storedAfter;
    bool storedValue;
};

class Hardware3DAtShutdown : public MainWindowTest, public testing::WithParamInterface<ShutdownCase>
{
};

// 3-D switched on during the run, no recommendation from a capability test.
TEST_P(Hardware3DAtShutdown, KeepsTheChoiceOrAsksOnce)
{
    // Messages go to the headless boxes, which answer with the scripted reply.
    const ShutdownCase& c = GetParam();
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    boxes.Script(c.answer);
    {
        // This app lives only inside the block, so whatever it asks or stores at its end is done
        // before the box history and the registry are read below.
        Journal ownJournal;
        DisplayApp closing(ownJournal);
        closing.mRegistryKey = "Quillbrook\\ShutdownTest";
        // Removes any Is3D left by an earlier case, so each case starts from the state it
        // describes.
        closing.RegDeleteEntry(L"Is3D");
        if (c.storedBefore)
        {
            ASSERT_TRUE(closing.RegWriteFlag("Is3D", false));
        }
        closing.layer3D = Willing3DLayer(false);
        closing.Initialize();
        closing.SetHardware3D(true, true);
        ASSERT_TRUE(closing.IsHardware3D());
    }
    platform::SetMessageBoxes(nullptr);
    const auto shown = boxes.History();
    ASSERT_EQ(shown.size(), c.boxes);
    if (!shown.empty())
    {
        EXPECT_EQ(shown[0].caption, " Hardware Acceleration Confirmation");
        EXPECT_EQ(shown[0].text.find("Hardware Acceleration was switched on"), 0u);
    }
    DisplayApp reader(journal);
    reader.mRegistryKey = "Quillbrook\\ShutdownTest";
    // Starts as the opposite of the expected value, so a read that leaves it untouched cannot
    // pass.
    bool is3D = !c.storedValue;
    EXPECT_EQ(reader.RegReadFlag("Is3D", is3D), c.storedAfter);
    if (c.storedAfter)
    {
        EXPECT_EQ(is3D, c.storedValue);
    }
}

// When a choice is already stored, 3-D is written as true without asking. With nothing stored, one
// box asks. Yes stores true; No leaves nothing stored.
INSTANTIATE_TEST_SUITE_P(
    Choices, Hardware3DAtShutdown,
    testing::Values(ShutdownCase{"StoredIsWrittenWithoutAsking", true, 0, 0, true, true},
                    ShutdownCase{"AskedAndKept", false, platform::BoxAnswer::Yes, 1, true, true},
                    ShutdownCase{"AskedAndNotKept", false, platform::BoxAnswer::No, 1, false,
                                 false}),
    displaytest::CaseName());

struct VerdictCase
{
    const char* name;
    bool newVerdict;
    bool storedValueKept;
};

class ThreeDVerdict : public MainWindowTest, public testing::WithParamInterface<VerdictCase>
{
};

// A stored Is3D of true is kept only when the capability test reports no new verdict. A new
// verdict removes it, so the read then fails.
TEST_P(ThreeDVerdict, OnlyANewOneClearsTheStoredChoice)
{
    app.mRegistryKey = "Quillbrook\\ThreeDVerdictTest";
    ASSERT_TRUE(app.RegWriteFlag("Is3D", true));
    app.layer3D = Willing3DLayer(GetParam().newVerdict);
    app.Initialize();
    bool is3D = false;
    EXPECT_EQ(app.RegReadFlag("Is3D", is3D), GetParam().storedValueKept);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, ThreeDVerdict,
                         testing::Values(VerdictCase{"New", true, false},
                                         VerdictCase{"AsRecorded", false, true}),
                         displaytest::CaseName());

// With an argument, the call keeps the same window and journals only a mode line. Without one, it
// makes a new window and sets the display up again. The time of that change is taken from the fake
// clock's timer.
TEST_F(MainWindowTest, OnlyTheFormWithoutArgumentsMakesTheWindowAnewInTheSameMode)
{
    app.Initialize();
    const uint32_t first = app.Window();
    journal.clear();
    app.ChangeScreenMode(true);
    EXPECT_EQ(app.Window(), first);
    app.ChangeScreenMode();
    EXPECT_NE(app.Window(), first);
    EXPECT_TRUE(app.mCurrentlyWindowed);
    EXPECT_EQ(journal, (Journal{"mode windowed", "mode windowed", "init windowed"}));
    EXPECT_EQ(app.mLastDisplayChangeTime, clock.TimerMs());
}

// The click is deferred while still naming the old window. ChangeScreenMode keeps the message but
// clears its window, so handling it later does not give the new window the mouse capture.
TEST_F(MainWindowTest, InputLeftForAReplacedWindowNoLongerNamesIt)
{
    app.Initialize();
    platform::Window* old = app.mMainWindow;
    Dudi::MainWindowProc(old, platform::WindowMessage::LButtonDown, 0, 0);
    app.ChangeScreenMode();
    ASSERT_EQ(app.mDeferredMessages.size(), 1u);
    EXPECT_EQ(app.mDeferredMessages.front().mWindow, nullptr);
    app.Settle();
    EXPECT_FALSE(app.mMainWindow->HasCapture());
}

// The icon the application names for its main window, and how many lines say that it
// cannot be read, over a start and a window made anew.
struct IconCase
{
    // The case name used for the test's label.
    const char* name;
    // In a folder that holds only the picture "icon.png"; empty for none named.
    const char* file;
    // How many debug lines mentioning "icon" are expected, counted over Initialize and one remade
    // window.
    size_t lines;
};

class MainWindowIcon : public MainWindowTest, public testing::WithParamInterface<IconCase>
{
};

TEST_P(MainWindowIcon, AnIconThatCannotBeReadIsSaidOnceAndEveryWindowOpensAllTheSame)
{
    // The 16 × 16 picture is written as a PNG so that "icon.png" is a readable icon. A missing
    // file is then simply one not in the folder.
    testing_support::TempFolder folder;
    Dudi::ImageLib::Image picture;
    ASSERT_TRUE(picture.Create(16, 16));
    std::fill(picture.mBits, picture.mBits + 16 * 16, 0x80FF6F61u);
    ASSERT_TRUE(Dudi::ImageLib::WritePNGImage(folder.Path() + "icon.png", picture));
    const std::string file = GetParam().file;
    if (!file.empty())
        app.mIconFile = folder.Path() + file;
    std::vector<std::string> lines;
    // Only debug lines containing "icon" are counted. The sink is removed before any check, so
    // failures do not feed it.
    platform::SetDebugSink(
        [&lines](const std::string& line)
        {
            if (line.find("icon") != std::string::npos)
                lines.push_back(line);
        });
    app.Initialize();
    const uint32_t first = app.Window();
    // A second window is made with the same icon file. The "Missing" case still expects one line,
    // so the failure is reported once and not for every window.
    app.ChangeScreenMode();
    platform::SetDebugSink(nullptr);
    EXPECT_NE(app.Window(), first);
    ASSERT_EQ(lines.size(), GetParam().lines);
    // Every line counted must name the full path that could not be read.
    for (const std::string& line : lines)
        EXPECT_NE(line.find(app.mIconFile), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Files, MainWindowIcon,
                         testing::Values(IconCase{"Readable", "icon.png", 0},
                                         IconCase{"Missing", "missing.png", 1},
                                         IconCase{"NoneNamed", "", 0}),
                         displaytest::CaseName());

// The first Settle runs once the loop is marked as running. After it, a 10 ms step records a tick
// at the clock's time.
TEST_F(MainWindowTest, TheWindowTimerTicksEveryUpdatePeriod)
{
    app.Initialize();
    app.mLoopRunning = true;
    app.Settle();
    clock.Advance(10);
    app.Settle();
    EXPECT_EQ(app.mLastTimerTick, clock.TickMs());
    // A further 9 ms brings no tick, so the last tick stays 9 ms behind the clock.
    clock.Advance(9);
    app.Settle();
    EXPECT_EQ(app.mLastTimerTick, clock.TickMs() - 9);
}

} // namespace
