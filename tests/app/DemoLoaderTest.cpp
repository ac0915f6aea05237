// Demo playback against the loader thread: the recorded run noticed the end of its
// loading at some update; playback holds its updates there until its own loader has
// finished, however much slower, and completes the loading at the same update.
#include "support/TempFolder.h"

#include "app/DudiAppBase.h"
#include "platform/system/Clock.h"

#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{

// Its loading waits until the test lets it finish.
class GatedLoaderApp : public Dudi::DudiAppBase
{
public:
    GatedLoaderApp()
    {
        mCommandLineParsed = true;
        mProductName = "DemoLoaderTest";
    }
    bool HandleChangeDir(const std::string&) override { return true; }
    void LoadingThreadProc() override { gate.get_future().wait(); }
    void LoadingThreadCompleted() override { completedAt = mUpdateCount; }

    // Steps the loop until the update count reaches the given one, or for at most the
    // given number of steps.
    void StepTo(int update, int maxSteps = 10000)
    {
        for (int step = 0; step < maxSteps && mUpdateCount < update; ++step)
            StepOnce();
    }

    std::promise<void> gate;
    int completedAt = -1;
};

TEST(DemoLoaderTest, PlaybackWaitsForItsLoaderAndCompletesAtTheRecordedUpdate)
{
    platform::FakeClock clock{70000};
    platform::SetClock(&clock);
    testing_support::TempFolder folder;
    const std::string demo = folder.Path() + "loading.dmo";

    int recordedAt = -1;
    {
        GatedLoaderApp app;
        app.mDemoFileName = demo;
        app.mRecordingDemo = true;
        app.Initialize();
        app.StartLoader();
        app.StepTo(6);
        app.gate.set_value();
        // The loader's end is noticed by a later update.
        while (!app.mLoadingComplete)
            app.StepOnce();
        recordedAt = app.completedAt;
        app.StepTo(recordedAt + 5);
        app.Quit();
    }
    ASSERT_GE(recordedAt, 6);

    GatedLoaderApp app;
    app.mDemoFileName = demo;
    app.mPlayingDemo = true;
    app.Initialize();
    app.StartLoader();
    // Far more steps than the recording needed: the updates stop where its loading ended.
    app.StepTo(recordedAt + 5, 2000);
    EXPECT_EQ(app.mUpdateCount, recordedAt);
    EXPECT_FALSE(app.mLoadingComplete);
    app.gate.set_value();
    while (!app.mLoaderFinished)
        std::this_thread::yield();
    app.StepTo(recordedAt + 5);
    EXPECT_EQ(app.completedAt, recordedAt);
    EXPECT_EQ(app.mUpdateCount, recordedAt + 5);
    app.Quit();
    app.AwaitLoader();
    platform::SetClock(nullptr);
}

} // namespace
