// The application's own threads where they meet the primary thread: the loader thread
// runs the loading work and its completion is handled on the primary thread; the cursor
// thread moves the software cursor on the screen while the primary thread presents.
#include "support/WindowTestApp.h"

#include "app/DemoCommand.h"
#include "app/DemoEvent.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/video/Surface.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using testing_support::WindowTestApp;

class LoadingApp : public WindowTestApp
{
public:
    using WindowTestApp::WindowTestApp;
    void LoadingThreadProc() override
    {
        loaderThread = std::this_thread::get_id();
        mLoadingTotal = 4;
        for (int i = 0; i < 4; ++i)
            ++mLoadingProgress;
        ++loadingRuns;
    }
    void LoadingThreadCompleted() override
    {
        completedOn = std::this_thread::get_id();
        ++completions;
    }

    std::thread::id loaderThread;
    std::thread::id completedOn;
    std::atomic<int> loadingRuns{0};
    int completions = 0;
};

TEST(LoaderThread, LoadsOffThePrimaryThreadAndCompletesOnIt)
{
    std::vector<std::string> journal;
    LoadingApp app(journal);
    app.mStartLoaderOnRun = false;
    EXPECT_DOUBLE_EQ(app.LoaderProgress(), 0.0);
    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE(testing::Message() << "loading run " << run);
        app.StartLoader();
        EXPECT_TRUE(app.mLoaderRunning);
        app.AwaitLoader();
        EXPECT_EQ(app.loadingRuns, run);
        EXPECT_NE(app.loaderThread, std::this_thread::get_id());
        EXPECT_TRUE(app.mLoaderFinished);
        EXPECT_EQ(app.completions, run - 1); // not before the primary thread polls

        EXPECT_TRUE(app.TryFrameUpdate());
        EXPECT_EQ(app.completions, run);
        EXPECT_EQ(app.completedOn, std::this_thread::get_id());
        EXPECT_FALSE(app.mLoaderRunning);
        EXPECT_DOUBLE_EQ(app.LoaderProgress(), 1.0);

        // Started again only once the flags are cleared.
        app.StartLoader();
        app.AwaitLoader();
        EXPECT_EQ(app.loadingRuns, run);
        app.mLoaderStarted = false;
        app.mLoaderFinished = false;
        app.mLoadingComplete = false;
        app.mLoadingProgress = 0;
    }
}

// A headless application of a 200 x 150 screen with its display set up and a 32 x 32
// cursor image. Every blit onto the screen is presented: the desktop is kept small.
class CursorThreadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::HeadlessDisplayHost::Settings desktop;
        desktop.desktopWidth = 320;
        desktop.desktopHeight = 240;
        desktop.workArea = platform::Rect{0, 0, 320, 240};
        desktop.framesKept = 1;
        app.mDisplayHost = std::make_unique<platform::HeadlessDisplayHost>(desktop);
        app.mWidth = 200;
        app.mHeight = 150;
        app.Initialize();
        ASSERT_NE(app.mDisplay, nullptr);
        display = app.mDisplay;
        cursor = std::make_unique<Dudi::DDImage>(display);
        std::vector<uint32_t> red(32 * 32, 0xFFFF0000);
        cursor->SetBits(red.data(), 32, 32);
        display->SetCursorImage(cursor.get());
    }
    void TearDown() override
    {
        app.Quit();
        display->SetCursorImage(nullptr);
    }

    // The red pixels of the window's client area on the screen.
    std::vector<std::pair<int, int>> RedOnScreen()
    {
        platform::Surface& primary = *display->mPrimarySurface;
        std::vector<uint32_t> pixels(size_t(primary.Width()) * size_t(primary.Height()));
        EXPECT_EQ(primary.ReadArgb(platform::Rect{0, 0, primary.Width(), primary.Height()},
                                   pixels.data(), primary.Width()),
                  platform::DisplayResult::Ok);
        const platform::Point origin = display->ScreenOrigin();
        std::vector<std::pair<int, int>> red;
        for (int y = 0; y < app.mHeight; ++y)
            for (int x = 0; x < app.mWidth; ++x)
            {
                const size_t at =
                    size_t(y + origin.y) * size_t(primary.Width()) + size_t(x + origin.x);
                if (at < pixels.size() && pixels[at] == 0xFFFF0000)
                    red.emplace_back(x, y);
            }
        return red;
    }

    std::vector<std::string> journal;
    WindowTestApp app{journal};
    Dudi::DDInterface* display = nullptr;
    std::unique_ptr<Dudi::DDImage> cursor;
};

TEST_F(CursorThreadTest, FollowsTheMouseWhilePresentsGoOnAndEndsWithTheApplication)
{
    app.StartCursorThread();
    EXPECT_TRUE(app.mCursorThreadRunning);
    // The primary thread presents and moves the mouse while the cursor thread moves the
    // cursor on the screen between presents.
    for (int i = 0; i < 60; ++i)
    {
        app.mMouseX = 20 + (i * 7) % 160;
        app.mMouseY = 20 + (i * 5) % 110;
        if (i % 3 == 0)
            display->Redraw(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Let the presents stop so that the cursor thread draws the last position itself.
    app.mNextPresentTime = platform::GetClock().TimerMs() - 1000;
    app.mMouseX = 100;
    app.mMouseY = 90;
    for (int wait = 0; wait < 500 && (display->mCursorX != 100 || display->mCursorY != 90); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(display->mCursorX, 100);
    ASSERT_EQ(display->mCursorY, 90);

    app.Quit();
    EXPECT_FALSE(app.mCursorThreadRunning);
    // One cursor, at the last place, and no trail of the others.
    const auto red = RedOnScreen();
    ASSERT_EQ(red.size(), 32u * 32u);
    EXPECT_EQ(red.front(), std::make_pair(84, 74));
    EXPECT_EQ(red.back(), std::make_pair(115, 105));
}

TEST_F(CursorThreadTest, FollowsTheReplayedMouseDuringDemoPlayback)
{
    app.mPlayingDemo = true;
    app.mNextPresentTime = platform::GetClock().TimerMs() - 1000;
    app.StartCursorThread();
    // The primary thread replays recorded moves while the cursor thread follows them.
    Dudi::DemoEvent move = Dudi::DemoEvent::Long(Dudi::DemoCommand::MouseMove);
    for (int i = 0; i < 200; ++i)
    {
        move.x = 20 + (i * 7) % 160;
        move.y = 20 + (i * 5) % 110;
        Dudi::WriteDemoEvent(app.mDemoBuffer, move);
        app.DemoReplayStep();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    move.x = 120;
    move.y = 70;
    Dudi::WriteDemoEvent(app.mDemoBuffer, move);
    app.DemoReplayStep();
    ASSERT_EQ(app.mDemoMouseX, 120);
    for (int wait = 0; wait < 500 && (display->mCursorX != 120 || display->mCursorY != 70); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(display->mCursorX, 120);
    EXPECT_EQ(display->mCursorY, 70);
    app.Quit();
}

TEST_F(CursorThreadTest, WhileAPresentIsDueTheNextPresentDrawsThePosition)
{
    app.mNextPresentTime = platform::GetClock().TimerMs() + 100000;
    // A present paced far ahead (while loading) counts as none due soon: drawn at once.
    app.StartCursorThread();
    app.mMouseX = 50;
    app.mMouseY = 60;
    for (int wait = 0; wait < 500 && display->mCursorX != 50; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(display->mCursorX, 50);
    // A present just made, on a display so slow that the next one is always due soon:
    // the position only waits for it.
    display->mMillisecondsPerFrame = 1000000;
    app.mNextPresentTime = platform::GetClock().TimerMs();
    app.mMouseX = 70;
    for (int wait = 0; wait < 500 && display->mNextCursorX != 70; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(display->mNextCursorX, 70);
    EXPECT_EQ(display->mCursorX, 50);
    app.Quit();
}

} // namespace
