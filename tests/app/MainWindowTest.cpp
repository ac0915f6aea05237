// The main window and the screen modes without a desktop: where a framed window goes in
// the work area and where it comes back to, the answer to each result of the display's
// set-up, the 3-D switch, and the "ScreenMode" setting.
#include "DesktopEvents.h"
#include "support/WindowTestApp.h"

#include "graphics/DDResult.h"
#include "platform/HeadlessDisplayHost.h"
#include "platform/WinCodes.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;

// Display results to answer with, in turn; the display's own set-up once they run out.
class ScriptedDisplayApp : public WindowTestApp
{
public:
    using WindowTestApp::WindowTestApp;
    int InitDisplay() override
    {
        mJournal.push_back(mCurrentlyWindowed ? "init windowed" : "init full screen");
        if (results.empty())
            return DudiAppBase::InitDisplay();
        const int result = results.front();
        results.pop_front();
        return result;
    }
    std::deque<int> results;
};

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override { platform::SetClock(&clock); }
    void TearDown() override { platform::SetClock(nullptr); }
    // A desktop whose work area lies away from its corner.
    void UseWorkArea(platform::Rect work)
    {
        platform::HeadlessDisplayHost::Settings settings;
        settings.workArea = work;
        app.mDisplayHost = std::make_unique<platform::HeadlessDisplayHost>(settings);
    }
    void AltEnter()
    {
        PushKey(app.Window(), true, SDLK_LALT, SDL_SCANCODE_LALT);
        PushKey(app.Window(), true, SDLK_RETURN, SDL_SCANCODE_RETURN);
        PushKey(app.Window(), false, SDLK_RETURN, SDL_SCANCODE_RETURN);
        PushKey(app.Window(), false, SDLK_LALT, SDL_SCANCODE_LALT);
        app.Settle();
    }

    platform::FakeClock clock{30000};
    Journal journal;
    ScriptedDisplayApp app{journal};
};

struct PlacementCase
{
    const char* name;
    platform::Rect work;
    int width, height;
    int preferredX, preferredY;
    platform::Point expected;
};

class WindowPlacement : public MainWindowTest, public testing::WithParamInterface<PlacementCase>
{
};

TEST_P(WindowPlacement, KeepsTheWindowInsideTheWorkArea)
{
    const PlacementCase& test = GetParam();
    UseWorkArea(test.work);
    app.mWidth = test.width;
    app.mHeight = test.height;
    app.mPreferredX = test.preferredX;
    app.mPreferredY = test.preferredY;
    app.Initialize();
    ASSERT_TRUE(app.mCurrentlyWindowed);
    EXPECT_EQ(app.mMainWindow->ClientRect(),
              (platform::Rect{test.expected.x, test.expected.y, test.width, test.height}));
}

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
            "ReachingTheMarginIsPushedIn", {0, 0, 1280, 984}, 640, 480, 637, 501, {636, 500}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheWindowComesBackWhereTheUserMovedIt)
{
    app.Initialize();
    journal.clear();
    app.mMainWindow->Move(345, 234);
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MOVED);
    app.Settle();
    EXPECT_EQ(app.mPreferredX, 345);
    EXPECT_EQ(app.mPreferredY, 234);

    AltEnter();
    // Full screen is no place to remember.
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MOVED);
    app.Settle();
    EXPECT_EQ(app.mPreferredX, 345);
    AltEnter();
    EXPECT_EQ(journal,
              (Journal{"mode full screen", "init full screen", "mode windowed", "init windowed"}));
    EXPECT_EQ(app.mMainWindow->ClientRect(), (platform::Rect{345, 234, 640, 480}));
}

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
    int mode = -1;
    ASSERT_TRUE(app.RegReadInt("ScreenMode", mode));
    EXPECT_EQ(mode, 0);
}

TEST_F(MainWindowTest, ASetUpMapsTheWholeLogicalScreen)
{
    app.Initialize();
    EXPECT_EQ(app.mScreenBounds, Dudi::Rect(0, 0, 640, 480));
    EXPECT_EQ(app.mWidgetManager->mWidth, 640);
    EXPECT_EQ(app.mWidgetManager->mHeight, 480);
    EXPECT_TRUE(app.mActive);
    EXPECT_FALSE(app.IsHardware3D());
    EXPECT_FALSE(app.Hardware3DSupported());
    EXPECT_FALSE(app.Hardware3DRecommended());
}

TEST_F(MainWindowTest, AScreenTooBigForAWindowIsFullScreenAndStaysSo)
{
    UseWorkArea({0, 0, 1024, 740});
    app.mWidth = 1024;
    app.mHeight = 700;
    app.Initialize();
    EXPECT_TRUE(app.mForceFullScreen);
    EXPECT_FALSE(app.mCurrentlyWindowed);
    AltEnter();
    EXPECT_FALSE(app.mCurrentlyWindowed);
    // The refused mode is not even asked for.
    EXPECT_EQ(journal, (Journal{"init full screen"}));
}

TEST_F(MainWindowTest, ADesktopColourDepthThatWontDoGoesFullScreen)
{
    app.results = {Dudi::RESULT_INVALID_COLORDEPTH};
    app.Initialize();
    EXPECT_EQ(journal, (Journal{"init windowed", "mode full screen", "init full screen"}));
    EXPECT_TRUE(app.mForceFullScreen);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_FALSE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mMainWindow->IsFullScreen());
}

TEST_F(MainWindowTest, ABadColourDepthWithFullScreenRefusedEndsTheProgram)
{
    app.results = {Dudi::RESULT_INVALID_COLORDEPTH};
    app.mNoFullScreen = true;
    EXPECT_EXIT(app.Initialize(), testing::ExitedWithCode(1),
                "FATAL ERROR: Please set your desktop color depth to 16 bit\\.");
}

class FullScreenRefused : public MainWindowTest, public testing::WithParamInterface<int>
{
};

TEST_P(FullScreenRefused, GoesOnWindowedAndAltEnterDoesNothing)
{
    app.mWindowed = false;
    app.results = {GetParam()};
    app.Initialize();
    EXPECT_EQ(journal, (Journal{"init full screen", "mode windowed", "init windowed"}));
    EXPECT_TRUE(app.mNoFullScreen);
    EXPECT_TRUE(app.mWindowed);
    EXPECT_TRUE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mMainWindow->IsVisible());
    journal.clear();
    AltEnter();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(app.mCurrentlyWindowed);
}

INSTANTIATE_TEST_SUITE_P(Results, FullScreenRefused,
                         testing::Values(Dudi::RESULT_EXCLUSIVE_FAIL,
                                         Dudi::RESULT_DISPCHANGE_FAIL));

class FailureWith3DOn : public MainWindowTest, public testing::WithParamInterface<int>
{
};

TEST_P(FailureWith3DOn, Turns3DOffSetsUpAgainAndGoesOn)
{
    app.SetHardware3D(true, false);
    app.results = {GetParam()};
    app.Initialize();
    EXPECT_EQ(journal, (Journal{"init windowed", "init windowed"}));
    EXPECT_FALSE(app.IsHardware3D());
    EXPECT_TRUE(app.m3DChangedThisRun);
    EXPECT_TRUE(app.mCurrentlyWindowed);
    // The window goes on as any other: its timer runs.
    app.mLoopRunning = true;
    clock.Advance(10);
    app.Settle();
    EXPECT_EQ(app.mLastTimerTick, clock.TickMs());
}

INSTANTIATE_TEST_SUITE_P(Results, FailureWith3DOn,
                         testing::Values(Dudi::RESULT_3D_INIT_FAIL, Dudi::RESULT_SURFACE_FAIL));

TEST_F(MainWindowTest, AnyOtherFailureWithout3DEndsTheProgram)
{
    app.results = {Dudi::RESULT_SURFACE_FAIL};
    EXPECT_EXIT(app.Initialize(), testing::ExitedWithCode(1),
                "FATAL ERROR: Failed to initialize DirectDraw: RESULT_SURFACE_FAIL ");
}

TEST_F(MainWindowTest, Switching3DOnWithNo3DDeviceLeavesItOffAndTheDisplayWorking)
{
    app.Initialize();
    journal.clear();
    app.SetHardware3D(true, true);
    EXPECT_EQ(journal, (Journal{"init windowed", "init windowed"}));
    EXPECT_FALSE(app.IsHardware3D());
    EXPECT_TRUE(app.m3DChangedThisRun);
    EXPECT_EQ(app.mScreenBounds, Dudi::Rect(0, 0, 640, 480));
}

TEST_F(MainWindowTest, Switching3DOffWhenTheDisplayCannotBeSetUpEndsTheProgram)
{
    app.Initialize();
    app.SetHardware3D(true, false);
    app.results = {Dudi::RESULT_DD_CREATE_FAIL};
    EXPECT_EXIT(app.SetHardware3D(false, true), testing::ExitedWithCode(1),
                "Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL");
}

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

TEST_F(MainWindowTest, TheWindowTimerTicksEveryUpdatePeriod)
{
    app.Initialize();
    app.mLoopRunning = true;
    app.Settle();
    clock.Advance(10);
    app.Settle();
    EXPECT_EQ(app.mLastTimerTick, clock.TickMs());
    clock.Advance(9);
    app.Settle();
    EXPECT_EQ(app.mLastTimerTick, clock.TickMs() - 9);
}

} // namespace
