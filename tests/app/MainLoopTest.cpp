// The main loop against a fake clock: update rate, presents, catch-up after stalls,
// speed, loader pacing, quitting from another thread, deferred deletion, timer wrap, the
// screen-saver pause, and presents through the display on a headless desktop with the
// recovery of a display that was lost.
#include "ChangeableDesktop.h"

#include "app/DudiAppBase.h"
#include "graphics/DDInterface.h"
#include "graphics/DisplayTestSupport.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/IdleMonitor.h"
#include "platform/video/DisplayDevice.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Dudi::DudiAppBase;
using Dudi::Widget;
using HostSettings = platform::HeadlessDisplayHost::Settings;

// A fake clock that also notes each sleep in the loop's event log.
class LoggingClock : public platform::FakeClock
{
public:
    explicit LoggingClock(uint32_t start) : FakeClock(start) {}
    // Appends 'S' only while an application's log is attached, records every length in sleeps
    // regardless, and still passes the sleep on to FakeClock.
    void SleepMs(uint32_t ms) override
    {
        if (mLog)
            *mLog += 'S';
        sleeps.push_back(ms);
        FakeClock::SleepMs(ms);
    }
    // Points at the running LoopApp's mLog; null before one is made and after it is destroyed.
    std::string* mLog = nullptr;
    std::vector<uint32_t> sleeps;
};

// The application as the loop sees it, with every pass noted in mLog:
// I input pass, U update, D draw pass, P present, S sleep.
class LoopApp : public DudiAppBase
{
public:
    // Attaches the clock to this application's log; the tests set the loader flags themselves, so
    // the run is told not to start a loader.
    explicit LoopApp(LoggingClock& clock) : mClock(clock)
    {
        mStartLoaderOnRun = false;
        clock.mLog = &mLog;
    }
    // The clock is a fixture member that outlives the application, so the pointer is cleared to
    // keep later sleeps from writing into a destroyed string.
    ~LoopApp() override { mClock.mLog = nullptr; }

    // Quits once mRunFor milliseconds have passed since mStart; the unsigned difference holds
    // across timer wrap: started at 0xFFFFFFFF - 4000, a reading of 999 five seconds later gives
    // 999 - start = 5000.
    bool InputPass() override
    {
        mLog += 'I';
        if (onInput)
            onInput();
        if (mClock.TimerMs() - mStart >= mRunFor)
            Quit();
        return false;
    }
    // The hook runs after the base update, so it can advance the clock to make the update seem to
    // take time.
    void FrameUpdate() override
    {
        mLog += 'U';
        DudiAppBase::FrameUpdate();
        if (onUpdate)
            onUpdate();
    }
    bool DrawIfNeeded() override
    {
        mLog += 'D';
        return DudiAppBase::DrawIfNeeded();
    }
    // Every present is logged and timed; with scriptedDisplay the result is presentWorks and no
    // display is touched.
    bool PresentDisplay(const Dudi::Rect* area) override
    {
        mLog += 'P';
        presents.push_back(mClock.TimerMs());
        return scriptedDisplay ? presentWorks : DudiAppBase::PresentDisplay(area);
    }
    // Counts every set-up, scripted or real.
    int InitDisplay() override
    {
        ++displayInits;
        return scriptedDisplay ? initResult : DudiAppBase::InitDisplay();
    }
    bool HandleChangeDir(const std::string&) override { return true; }
    // Moves the test's 3D layer into the display once; later set-ups find layer3D empty and do
    // nothing here.
    void OnBeforeDisplayInit() override
    {
        if (layer3D)
            mDisplay->mD3DInterface = std::move(layer3D);
    }
    void LoadingThreadCompleted() override { ++loadingCompletions; }

    // Runs the loop for the given stretch of simulated time.
    void RunFor(uint32_t ms)
    {
        mStart = mClock.TimerMs();
        mRunFor = ms;
        RunUntilQuit();
    }

    LoggingClock& mClock;
    std::string mLog;
    uint32_t mStart = 0;
    uint32_t mRunFor = 0;
    std::function<void()> onInput;
    std::function<void()> onUpdate;
    std::vector<uint32_t> presents;
    // Presents and set-ups answered by the test rather than by a display.
    bool scriptedDisplay = true;
    bool presentWorks = true;
    int initResult = 0;
    // Goes into the display before its first set-up.
    std::unique_ptr<Dudi::Display3D> layer3D;
    int displayInits = 0;
    int loadingCompletions = 0;
};

// A widget that redraws itself on every update and reports its deletion.
class BusyWidget : public Widget
{
public:
    // deleted may be null; the destruction then goes unreported.
    explicit BusyWidget(bool* deleted = nullptr) : mDeleted(deleted) {}
    ~BusyWidget() override
    {
        if (mDeleted)
            *mDeleted = true;
    }
    // Marking itself dirty on every update gives each draw pass something to draw, which the tests
    // of presents rely on.
    void Update() override
    {
        Widget::Update();
        MarkDirty();
    }
    bool* mDeleted;
};

class MainLoopTest : public testing::Test
{
protected:
    // The clock and debug sink go in before a test body makes any application; TearDown removes
    // them so nothing later writes into this fixture.
    void SetUp() override
    {
        platform::SetClock(&mClock);
        platform::SetDebugSink([this](const std::string& line) { mDebug += line; });
    }
    void TearDown() override
    {
        platform::SetDebugSink(nullptr);
        platform::SetClock(nullptr);
    }
    void Start(uint32_t ms) { mClock.Set(ms); }

    // Starts at 100000 ms, far from either wrap point used below.
    LoggingClock mClock{100000};
    std::string mDebug;
};

size_t Count(const std::string& text, char c)
{
    return size_t(std::count(text.begin(), text.end(), c));
}

// The longest run of updates with no draw pass between them.
int LongestUpdateRun(const std::string& log)
{
    int longest = 0;
    int run = 0;
    for (const char c : log)
    {
        if (c == 'U')
            longest = std::max(longest, ++run);
        else if (c == 'D')
            run = 0;
    }
    return longest;
}

// Between two updates there is always an input pass.
bool InputBetweenUpdates(const std::string& log)
{
    bool updateSinceInput = false;
    for (const char c : log)
    {
        if (c == 'I')
            updateSinceInput = false;
        else if (c == 'U')
        {
            if (updateSinceInput)
                return false;
            updateSinceInput = true;
        }
    }
    return true;
}

class IdleRun : public MainLoopTest, public testing::WithParamInterface<uint32_t>
{
};

// At 10 ms per update, 10005 ms hold 1000 updates; an idle screen is presented once a second,
// first 1000 ms after the start, so presents sit at start + 1000 up to start + 10000, the expected
// times wrapping as the timer does.
TEST_P(IdleRun, TenSecondsGiveAThousandUpdatesAndTenPresents)
{
    Start(GetParam());
    LoopApp app(mClock);
    app.RunFor(10005);
    EXPECT_EQ(app.mUpdateCount, 1000);
    EXPECT_EQ(app.mDrawCount, 10);
    ASSERT_EQ(app.presents.size(), 10u);
    for (size_t i = 0; i < app.presents.size(); ++i)
        EXPECT_EQ(app.presents[i], GetParam() + 1000u * uint32_t(i + 1)) << "present " << i;
    // Ahead of time the loop sleeps for the rest of each step.
    EXPECT_EQ(app.mSleepCount, 1001);
    EXPECT_TRUE(InputBetweenUpdates(app.mLog));
    EXPECT_NE(mDebug.find("Seconds       = 10.01\r\n"), std::string::npos) << mDebug;
    EXPECT_NE(mDebug.find("Sleep Count   = 1001\r\nUpdate Count  = 1000\r\nDraw Count    = 10\r\n"
                          "Draw Time     = 0\r\nScreen Blt    = 0\r\n"),
              std::string::npos)
        << mDebug;
}

// The second start wraps the 32-bit timer about four seconds in, the third crosses 0x7FFFFFFF five
// seconds in; the counts and times must match the first.
INSTANTIATE_TEST_SUITE_P(StartTimes, IdleRun,
                         testing::Values(100000u, 0xFFFFFFFFu - 4000u, 0x7FFFFFFFu - 5000u));

// Update rate scales with speed: at 1.0 an update every 10 ms, 100 a second, and 200 ms of
// catch-up is 20 updates; at 0.25 it is 25 and 5, at 2.0 it is 200 and 40.
struct SpeedCase
{
    double speed;
    int updatesPerSecond;
    int catchUpUpdates; // after a long stall: 200 ms of game time
    // The longest run of catch-up updates with no draw pass between them.
    int updatesBetweenDraws;
};

class SpeedRun : public MainLoopTest, public testing::WithParamInterface<SpeedCase>
{
};

TEST_P(SpeedRun, AStallCostsAtMostTwoHundredMillisecondsOfCatchUp)
{
    const SpeedCase c = GetParam();
    LoopApp app(mClock);
    app.mSpeed = c.speed;
    // Loading is marked complete so the catch-up may draw, unlike the test that follows.
    app.mLoadingComplete = true;
    bool stalled = false;
    size_t stallAt = 0;
    // At the first input pass one second in, the clock jumps 5000 ms with nothing run, once only.
    app.onInput = [&]
    {
        if (!stalled && mClock.TimerMs() - app.mStart >= 1000)
        {
            stalled = true;
            stallAt = app.mLog.size();
            // Every update due before this moment has run.
            EXPECT_EQ(app.mUpdateCount, c.updatesPerSecond - 1);
            mClock.Advance(5000); // the window is dragged, nothing runs
        }
    };
    app.RunFor(7000);

    // The log from the stall up to the first sleep is the catch-up burst; after it the loop is
    // ahead again and sleeps.
    const std::string afterStall = app.mLog.substr(stallAt);
    const size_t firstSleep = afterStall.find('S');
    ASSERT_NE(firstSleep, std::string::npos);
    EXPECT_EQ(int(Count(afterStall.substr(0, firstSleep), 'U')), c.catchUpUpdates) << afterStall;
    EXPECT_EQ(LongestUpdateRun(afterStall.substr(0, firstSleep)), c.updatesBetweenDraws);
    EXPECT_TRUE(InputBetweenUpdates(app.mLog));
    // A second's worth before the stall and after it, and the catch-up.
    EXPECT_EQ(app.mUpdateCount, 2 * (c.updatesPerSecond - 1) + c.catchUpUpdates);
}

// Names the cases Speed100, Speed25 and Speed200.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedRun,
                         testing::Values(SpeedCase{1.0, 100, 20, 9}, SpeedCase{0.25, 25, 5, 2},
                                         SpeedCase{2.0, 200, 40, 19}),
                         [](const testing::TestParamInfo<SpeedCase>& info)
                         { return "Speed" + std::to_string(int(info.param.speed * 100)); });

// Nothing marks loading complete here, so all 20 catch-up updates run before any draw pass or
// sleep.
TEST_F(MainLoopTest, BeforeLoadingCompletesACatchUpRunsWithoutDrawing)
{
    LoopApp app(mClock);
    size_t stallAt = 0;
    app.onInput = [&]
    {
        // The stall comes at the input pass after the tenth update; stallAt is then nonzero, so it
        // happens once.
        if (stallAt == 0 && app.mUpdateCount == 10)
        {
            stallAt = app.mLog.size();
            mClock.Advance(5000);
        }
    };
    app.RunFor(6000);
    const std::string afterStall = app.mLog.substr(stallAt);
    const std::string burst = afterStall.substr(0, afterStall.find_first_of("DS"));
    EXPECT_EQ(Count(burst, 'U'), 20u) << afterStall;
    EXPECT_TRUE(InputBetweenUpdates(app.mLog));
}

TEST_F(MainLoopTest, WhileLoadingPresentsArePacedAndTheLoaderGetsTime)
{
    LoopApp app(mClock);
    // The busy widget keeps the screen dirty, so each draw pass has a frame to present.
    Widget* busy = new BusyWidget();
    app.mWidgetManager->AddWidget(busy);
    // A loader is at work: started, not finished.
    app.mLoaderStarted = true;
    app.mLoaderRunning = true;
    uint32_t finishedAt = 0;
    // Each update costs 2 ms of clock; at update 150 the loader is marked finished and the time
    // noted, splitting presents into those while loading and after.
    app.onUpdate = [&]
    {
        mClock.Advance(2); // each update works 2 ms
        if (app.mUpdateCount == 150)
        {
            app.mLoaderFinished = true;
            finishedAt = mClock.TimerMs();
        }
    };
    app.RunFor(3000);

    // While loading a busy screen is presented every max(draw time, 15) + 35 ms.
    std::vector<uint32_t> loading;
    std::vector<uint32_t> loaded;
    for (const uint32_t present : app.presents)
        (present <= finishedAt ? loading : loaded).push_back(present);
    ASSERT_GT(loading.size(), 10u);
    // Each present comes at the first draw pass of its 50 ms slot.
    for (size_t i = 1; i < loading.size(); ++i)
        EXPECT_EQ((loading[i] - loading[0]) / 50, i) << "present " << i;
    // Each timing pass that worked 2 ms gives the loader 4 ms.
    EXPECT_NE(std::find(mClock.sleeps.begin(), mClock.sleeps.end(), 4u), mClock.sleeps.end());
    // The finished loader is handled once: one completion, loading complete, loader no longer
    // running.
    EXPECT_EQ(app.loadingCompletions, 1);
    EXPECT_TRUE(app.mLoadingComplete);
    EXPECT_FALSE(app.mLoaderRunning);
    // Once loading is done the busy screen is presented after every update.
    ASSERT_GT(loaded.size(), 10u);
    // The last ten gaps are 10 ms: one present per update at 100 updates a second.
    for (size_t i = loaded.size() - 10; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i] - loaded[i - 1], 10u) << "present " << i;
    // The manager holds the raw pointer, so the widget leaves it before being deleted.
    app.mWidgetManager->RemoveWidget(busy);
    delete busy;
}

TEST_F(MainLoopTest, TheLoaderYieldIsCappedAtAQuarterSecond)
{
    LoopApp app(mClock);
    app.mLoaderStarted = true;
    app.mLoaderRunning = true;
    // Each update works 300 ms, which at twice the work would earn 600 ms; the yield stops at 250
    // ms, reached at least once and never exceeded.
    app.onUpdate = [&] { mClock.Advance(300); };
    app.RunFor(2000);
    EXPECT_NE(std::find(mClock.sleeps.begin(), mClock.sleeps.end(), 250u), mClock.sleeps.end());
    for (const uint32_t sleep : mClock.sleeps)
        EXPECT_LE(sleep, 250u);
}

TEST_F(MainLoopTest, AFailedLoadQuitsWhenItsCompletionIsHandled)
{
    LoopApp app(mClock);
    app.mLoaderStarted = true;
    app.mLoaderRunning = true;
    // Failure and finish are set together in update 5, so handling the completion ends the run
    // before a sixth update.
    app.onUpdate = [&]
    {
        if (app.mUpdateCount == 5)
        {
            app.mLoadingFailed = true;
            app.mLoaderFinished = true;
        }
    };
    app.RunFor(5000);
    EXPECT_EQ(app.loadingCompletions, 1);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.mUpdateCount, 5);
}

TEST_F(MainLoopTest, TheLoaderThreadRunsTheLoadingWorkAndReportsProgress)
{
    class LoadingApp : public LoopApp
    {
    public:
        using LoopApp::LoopApp;
        // Writes 37 of 50, signals the test, then blocks until let go, so the loader is still
        // running when StartLoader is called again.
        void LoadingThreadProc() override
        {
            mLoadingTotal = 50;
            mLoadingProgress = 37;
            loaded.set_value();
            mayFinish.get_future().wait();
        }
        std::promise<void> loaded;
        std::promise<void> mayFinish;
    };
    LoadingApp app(mClock);
    EXPECT_DOUBLE_EQ(app.LoaderProgress(), 0.0);
    app.StartLoader();
    app.loaded.get_future().wait();
    // 37 / 50 = 0.74.
    EXPECT_DOUBLE_EQ(app.LoaderProgress(), 0.74);
    app.StartLoader(); // a second start while one runs does nothing
    app.mayFinish.set_value();
    app.AwaitLoader();
    EXPECT_TRUE(app.mLoaderFinished);
    EXPECT_NE(mDebug.find("Resource Loading Time: "), std::string::npos);
    // Once the run handles the completion, progress reads 1.0 whatever mLoadingProgress holds.
    app.mLoadingProgress = 10;
    app.RunFor(100);
    EXPECT_EQ(app.loadingCompletions, 1);
    EXPECT_DOUBLE_EQ(app.LoaderProgress(), 1.0);
}

TEST_F(MainLoopTest, AQuitFromAnotherThreadEndsTheLoopAndDeletesEveryDeferredWidget)
{
    class QuitApp : public LoopApp
    {
    public:
        using LoopApp::LoopApp;
        // Records which thread runs the quit, to show it is the primary one.
        void OnQuitStart() override { quitThread = std::this_thread::get_id(); }
        std::thread::id quitThread;
    };
    QuitApp app(mClock);
    // Marks the test thread as primary, so a Quit from the other thread is only a request.
    app.mPrimaryThreadId = std::this_thread::get_id();
    app.mStopAfterUpdates = 1000000; // a safety net, should the request be lost
    bool earlyDeleted = false;
    bool lateDeleted = false;
    // Queued outside any step: it outlives every step and goes when the loop ends.
    app.DeferDelete(new BusyWidget(&earlyDeleted));
    std::thread other;
    app.onUpdate = [&]
    {
        if (app.mUpdateCount == 50)
        {
            app.DeferDelete(new BusyWidget(&lateDeleted));
            // Joining right away makes the request happen before the checks below and before the
            // next pass.
            other = std::thread([&] { app.Quit(); });
            other.join();
            // The other thread only asked; the primary thread quits at its next timing pass.
            EXPECT_FALSE(app.mShutdown);
            EXPECT_TRUE(app.mQuitRequested);
        }
    };
    app.RunFor(100000);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.quitThread, std::this_thread::get_id());
    // No update runs after the one that made the request.
    EXPECT_EQ(app.mUpdateCount, 50);
    EXPECT_TRUE(earlyDeleted);
    EXPECT_TRUE(lateDeleted);
    // Both deferred widgets were deleted by the end of the loop, leaving the queue empty.
    EXPECT_TRUE(app.mDeferredDeletes.empty());
}

TEST_F(MainLoopTest, ADeferredWidgetIsDeletedWhenItsOwnStepEnds)
{
    LoopApp app(mClock);
    bool outerDeleted = false;
    bool innerDeleted = false;
    bool sawNested = false;
    app.onUpdate = [&]
    {
        if (app.mUpdateCount == 3)
        {
            // A modal wait inside an update: nested steps until one runs an update.
            app.DeferDelete(new BusyWidget(&outerDeleted));
            bool updated = false;
            // Each nested StepOnce is a full step; the loop stops after the step that ran update
            // 4, which has deleted that update's widget by the time it returns.
            while (!updated)
                ASSERT_TRUE(app.StepOnce(&updated));
            sawNested = true;
            EXPECT_TRUE(innerDeleted) << "the nested step's pass has ended";
            EXPECT_FALSE(outerDeleted) << "the outer update is still running";
        }
        else if (app.mUpdateCount == 4)
        {
            app.DeferDelete(new BusyWidget(&innerDeleted));
            EXPECT_FALSE(innerDeleted);
        }
        else if (app.mUpdateCount == 5)
        {
            // The outer step has ended before update 5, taking the outer widget with it.
            EXPECT_TRUE(outerDeleted);
        }
    };
    app.RunFor(100);
    EXPECT_TRUE(sawNested);
    EXPECT_TRUE(outerDeleted);
}

TEST_F(MainLoopTest, ALostDisplayIsRecoveredAndRepainted)
{
    LoopApp app(mClock);
    Widget* widget = new BusyWidget();
    app.mWidgetManager->AddWidget(widget);
    int drawsAtLoss = 0;
    int drawsAtReturn = 0;
    // Presents fail from update 20 to update 40, about 200 ms of the run.
    app.onUpdate = [&]
    {
        if (app.mUpdateCount == 20)
        {
            app.presentWorks = false;
            drawsAtLoss = app.mDrawCount;
        }
        if (app.mUpdateCount == 40)
        {
            app.presentWorks = true;
            drawsAtReturn = app.mDrawCount;
        }
    };
    app.RunFor(1000);
    // Each draw pass while the display is lost retries the present and re-initialises.
    EXPECT_GE(app.displayInits, 19);
    // Across the lost stretch the draw count moves by one only; more than 50 draws follow after
    // the return.
    EXPECT_EQ(drawsAtReturn, drawsAtLoss + 1);
    EXPECT_GT(app.mDrawCount, drawsAtReturn + 50);
    app.mWidgetManager->RemoveWidget(widget);
    delete widget;
}

TEST_F(MainLoopTest, AScreenThatCannotBeWindowedAnyMoreGoesFullScreenOrEnds)
{
    // The desktop cannot hold the window; mode changes and fatal errors are recorded instead of
    // acted on.
    class TightDesktopApp : public LoopApp
    {
    public:
        using LoopApp::LoopApp;
        bool ScreenFitsInWindow() override { return false; }
        void ChangeScreenMode(bool windowed) override { modes.push_back(windowed); }
        void ShowFatalError(const std::string& text) override { errors.push_back(text); }
        void ShowFatalError(const std::wstring& text) override
        {
            errors.push_back(std::string(text.begin(), text.end()));
        }
        std::vector<bool> modes;
        std::vector<std::string> errors;
    };
    TightDesktopApp app(mClock);
    // Declared after app, busy is destroyed before it, so it is taken out of each manager before
    // the test ends.
    BusyWidget busy;
    app.mWidgetManager->AddWidget(&busy);
    app.presentWorks = false;
    app.RunFor(100);
    app.mWidgetManager->RemoveWidget(&busy);
    // Failing presents with no room for a window force full screen: the first mode change asks for
    // windowed = false, and no error is shown.
    EXPECT_TRUE(app.mForceFullScreen);
    ASSERT_FALSE(app.modes.empty());
    EXPECT_FALSE(app.modes.front());
    EXPECT_TRUE(app.errors.empty());

    TightDesktopApp refused(mClock);
    refused.mWidgetManager->AddWidget(&busy);
    refused.presentWorks = false;
    // With full screen refused as well, the run ends with exactly one fatal error.
    refused.mNoFullScreen = true;
    refused.RunFor(5000);
    refused.mWidgetManager->RemoveWidget(&busy);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0], "Please set your desktop color depth to 16 bit.");
    EXPECT_TRUE(refused.mShutdown);
}

// The loop presenting through the application's display on a headless desktop.
class DisplayLoopTest : public MainLoopTest
{
protected:
    // Starts the application on the desktop, with a widget that redraws every update.
    void SetUp() override
    {
        MainLoopTest::SetUp();
        mApp = std::make_unique<LoopApp>(mClock);
    }
    // The widget leaves the manager, then the application goes while the fake clock is still
    // installed.
    void TearDown() override
    {
        mApp->mWidgetManager->RemoveWidget(&busy);
        mApp.reset();
        MainLoopTest::TearDown();
    }
    // The desktop moves into the application and is kept by reference, valid while the application
    // owns it; clearing scriptedDisplay sends presents and set-ups to the real display.
    testing_support::ChangeableDesktop& Start(const HostSettings& settings = {})
    {
        LoopApp& app = *mApp;
        auto desktop = std::make_unique<testing_support::ChangeableDesktop>(settings);
        testing_support::ChangeableDesktop& kept = *desktop;
        app.mDisplayHost = std::move(desktop);
        app.scriptedDisplay = false;
        app.mCommandLineParsed = true;
        app.mNoSound = true;
        app.mProductName = "DisplayLoopTest";
        app.Initialize();
        app.mWidgetManager->AddWidget(&busy);
        return kept;
    }

    // The last frame the desktop showed is the whole logical screen, black.
    static void ExpectBlackFrame(const testing_support::ChangeableDesktop& desktop, int width,
                                 int height)
    {
        // Only the low 24 bits are checked, so alpha does not matter.
        const platform::DisplayFrame frame = desktop.LastFrame();
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        for (uint32_t pixel : frame.pixels)
            ASSERT_EQ(pixel & 0xFFFFFF, 0u);
    }

    BusyWidget busy;
    // Made once the fake clock is in place.
    std::unique_ptr<LoopApp> mApp;
};

TEST_F(DisplayLoopTest, FramesReachTheDesktopThroughTheDisplay)
{
    LoopApp& app = *mApp;
    const testing_support::ChangeableDesktop& desktop = Start();
    app.RunFor(1000);
    // Every present the loop made reached the desktop.
    EXPECT_EQ(desktop.PresentCount(), app.presents.size());
    EXPECT_GT(app.presents.size(), 50u);
    ExpectBlackFrame(desktop, 640, 480);
}

TEST_F(DisplayLoopTest, ALostDisplayIsSetUpAgainAndPresentsGoOn)
{
    LoopApp& app = *mApp;
    const testing_support::ChangeableDesktop& desktop = Start();
    size_t presentsAtLoss = 0;
    uint32_t lossTime = 0;
    app.onUpdate = [&]
    {
        if (app.mUpdateCount != 20)
            return;
        presentsAtLoss = desktop.PresentCount();
        lossTime = mClock.TimerMs();
        // Losing all surfaces makes the next present fail and the loop set the display up again.
        app.mDisplay->mDD->LoseAllSurfaces();
    };
    app.RunFor(1000);
    // The start and one recovery.
    EXPECT_EQ(app.displayInits, 2);
    EXPECT_GE(app.mLastDisplayChangeTime, lossTime);
    EXPECT_TRUE(app.mDisplay->mInitialized);
    // After the set-up the widget manager draws into the new display's screen image.
    EXPECT_EQ(app.mWidgetManager->mScreenImage, app.mDisplay->GetScreenImage());
    // Only the present that found the display lost is missing.
    EXPECT_EQ(desktop.PresentCount(), app.presents.size() - 1);
    EXPECT_GT(desktop.PresentCount(), presentsAtLoss + 50);
    ExpectBlackFrame(desktop, 640, 480);
}

TEST_F(DisplayLoopTest, ADisplayLostToADepthThatCannotBeWindowedComesBackFullScreen)
{
    LoopApp& app = *mApp;
    // Full screen runs at 32 bits; at update 20 the desktop turns 24-bit and the surfaces are
    // lost.
    app.mFullScreenBitDepth = 32;
    testing_support::ChangeableDesktop& desktop = Start();
    std::optional<platform::DisplayMode> modeWhileRunning;
    app.onUpdate = [&]
    {
        if (app.mUpdateCount == 20)
        {
            desktop.mDepth = 24;
            app.mDisplay->mDD->LoseAllSurfaces();
        }
        else if (app.mUpdateCount == 60)
        {
            modeWhileRunning = desktop.CurrentMode();
        }
    };
    app.RunFor(1000);
    EXPECT_TRUE(app.mForceFullScreen);
    EXPECT_FALSE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mDisplay->mInitialized);
    ASSERT_TRUE(modeWhileRunning.has_value());
    // Forty updates after the loss the desktop is in the game's 32-bit mode.
    EXPECT_EQ(modeWhileRunning->format.bitCount, 32);
    // Full screen shows the whole mode; quitting gives the desktop its own mode back.
    ExpectBlackFrame(desktop, 640, 480);
    // After the run the desktop has its own mode back.
    EXPECT_FALSE(desktop.CurrentMode().has_value());
}

TEST_F(DisplayLoopTest, A3DFailureDuringTheRunSetsTheDisplayUpWithout3D)
{
    LoopApp& app = *mApp;
    // NiceMock keeps unexpected calls quiet; the 3D layer's set-up always succeeds, and ErrorText
    // returns whatever failure holds, which update 20 sets to a message.
    auto layer = std::make_unique<testing::NiceMock<displaytest::MockDisplay3D>>();
    std::string failure;
    ON_CALL(*layer, InitFromDDInterface).WillByDefault(testing::Return(true));
    ON_CALL(*layer, ErrorText).WillByDefault([&] { return failure; });
    app.layer3D = std::move(layer);
    const testing_support::ChangeableDesktop& desktop = Start();
    app.SetHardware3D(true, true);
    ASSERT_TRUE(app.IsHardware3D());
    size_t presentsAtFailure = 0;
    app.onUpdate = [&]
    {
        if (app.mUpdateCount != 20)
            return;
        presentsAtFailure = desktop.PresentCount();
        failure = "DrawPrimitive (Tri) 1: DDERR_GENERIC";
    };
    app.RunFor(1000);
    // After the failure the display runs without 3D and presents go on.
    EXPECT_FALSE(app.IsHardware3D());
    EXPECT_TRUE(app.mDisplay->mInitialized);
    EXPECT_EQ(app.displayInits, 3);
    EXPECT_GT(desktop.PresentCount(), presentsAtFailure + 50);
}

TEST_F(DisplayLoopTest, WaitingForTheVerticalBlankKeepsPresentsADisplayFrameApart)
{
    LoopApp& app = *mApp;
    app.mWaitForVSync = true;
    HostSettings settings;
    settings.refreshRate = 60;
    Start(settings);
    // At 60 Hz a display frame is 1000 / 60, truncated to 16 ms.
    ASSERT_EQ(app.mDisplay->mMillisecondsPerFrame, 16u);
    app.RunFor(1000);
    ASSERT_GT(app.presents.size(), 30u);
    for (size_t i = 1; i < app.presents.size(); ++i)
        EXPECT_GE(app.presents[i] - app.presents[i - 1], 16u) << "present " << i;
}

// Reports the screen saver on with a timeout of 3, the last input at lastInput and no screen saver
// running, and keeps the last allowance given.
class ScriptedIdle : public platform::IdleMonitor
{
public:
    platform::ScreenSaverSettings ReadScreenSaverSettings() override { return {true, 3}; }
    bool LastInputTime(uint32_t& timerMs) override
    {
        timerMs = lastInput;
        return true;
    }
    bool ScreenSaverRunning() override { return false; }
    void AllowScreenSaver(bool allowed) override { screenSaverAllowed = allowed; }
    uint32_t lastInput = 0;
    std::optional<bool> screenSaverAllowed;
};

TEST_F(MainLoopTest, TheScreenSaverPausesUpdatesAndPresentsUntilTheUserIsBack)
{
    ScriptedIdle idle;
    // The user is idle from the start of the run.
    idle.lastInput = mClock.TimerMs();
    platform::SetIdleMonitor(&idle);
    LoopApp app(mClock);
    Widget* widget = new BusyWidget();
    app.mWidgetManager->AddWidget(widget);
    int pausedUpdates = -1;
    size_t pausedPresents = 0;
    app.onInput = [&]
    {
        const uint32_t elapsed = mClock.TimerMs() - app.mStart;
        // The first input pass at 3 s notes how far updates and presents got.
        if (elapsed >= 3000 && pausedUpdates < 0)
        {
            pausedUpdates = app.mUpdateCount;
            pausedPresents = app.presents.size();
        }
        if (elapsed >= 6000)
        {
            // From 6 s on, until the user's input is moved, nothing may have advanced since that
            // note; after that lastInput follows the clock.
            if (idle.lastInput == app.mStart)
            {
                EXPECT_EQ(app.mUpdateCount, pausedUpdates);
                EXPECT_EQ(app.presents.size(), pausedPresents);
            }
            idle.lastInput = mClock.TimerMs(); // the user is back and busy
        }
    };
    app.RunFor(9000);
    platform::SetIdleMonitor(nullptr);
    // The timeout less two seconds: the game paused after about one second idle, and
    // it notices the user's return within a second.
    EXPECT_GT(pausedUpdates, 90);
    EXPECT_LT(pausedUpdates, 250);
    EXPECT_GT(app.mUpdateCount, pausedUpdates + 150);
    EXPECT_GT(app.presents.size(), pausedPresents + 150);
    // While paused the loop still took input and slept instead of spinning.
    EXPECT_GT(app.mSleepCount, 500);
    app.mWidgetManager->RemoveWidget(widget);
    delete widget;
}

// Each case changes one of windowed, loaded and screen-saver mode from the first, which is the
// only one allowed.
struct AllowanceCase
{
    const char* name;
    bool windowed;
    bool loaded;
    bool screenSaverMode;
    bool allowed;
};

class ScreenSaverAllowance : public MainLoopTest, public testing::WithParamInterface<AllowanceCase>
{
};

TEST_P(ScreenSaverAllowance, OnlyALoadedWindowedGameLetsTheDesktopsScreenSaverStart)
{
    ScriptedIdle idle;
    platform::SetIdleMonitor(&idle);
    LoopApp app(mClock);
    app.mCurrentlyWindowed = GetParam().windowed;
    app.mLoadingComplete = GetParam().loaded;
    app.mScreenSaverMode = GetParam().screenSaverMode;
    // A single idle check at the current time sets the allowance.
    app.TrackIdleTime(mClock.TimerMs());
    platform::SetIdleMonitor(nullptr);
    EXPECT_EQ(idle.screenSaverAllowed, std::optional<bool>(GetParam().allowed));
}

INSTANTIATE_TEST_SUITE_P(
    States, ScreenSaverAllowance,
    testing::Values(AllowanceCase{"WindowedAndLoaded", true, true, false, true},
                    AllowanceCase{"Loading", true, false, false, false},
                    AllowanceCase{"FullScreen", false, true, false, false},
                    AllowanceCase{"RunningAsTheScreenSaver", true, true, true, false}),
    [](const testing::TestParamInfo<AllowanceCase>& info) { return std::string(info.param.name); });

} // namespace
