// Demo playback against the loader thread: the recorded run noticed the end of its
// loading at some update; playback holds its updates there until its own loader has
// finished, however much slower, and completes the loading at the same update. A later
// loading run, finished sooner in the playback, also completes where it did.
#include "support/TempFolder.h"

#include "app/DudiAppBase.h"
#include "platform/system/Clock.h"

#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Each of its loading runs waits until the test lets it finish; the updates at which
// the runs were completed are kept.
class GatedLoaderApp : public Dudi::DudiAppBase
{
public:
    GatedLoaderApp()
    {
        mCommandLineParsed = true;
        mProductName = "DemoLoaderTest";
    }
    bool HandleChangeDir(const std::string&) override { return true; }
    void LoadingThreadProc() override { gates[run++].get_future().wait(); }
    void LoadingThreadCompleted() override { completedAt.push_back(mUpdateCount); }

    // Steps the loop until the update count reaches the given one, or for at most the
    // given number of steps.
    void StepTo(int update, int maxSteps = 10000)
    {
        for (int step = 0; step < maxSteps && mUpdateCount < update; ++step)
            Step();
    }

    void Step()
    {
        StepOnce();
        ++steps;
    }

    // Lets the loading run finish and waits until it has.
    void Finish(int gate)
    {
        gates[gate].set_value();
        while (!mLoaderFinished)
            std::this_thread::yield();
    }

    std::promise<void> gates[2];
    int run = 0;
    int steps = 0;
    std::vector<int> completedAt;
};

TEST(DemoLoaderTest, PlaybackWaitsForItsLoaderAndCompletesAtTheRecordedUpdate)
{
    platform::FakeClock clock{70000};
    platform::SetClock(&clock);
    testing_support::TempFolder folder;
    const std::string demo = folder.Path() + "loading.dmo";

    int recordedAt = -1;
    int recordingSteps = 0;
    {
        GatedLoaderApp app;
        app.mDemoFileName = demo;
        app.mRecordingDemo = true;
        app.Initialize();
        app.StartLoader();
        app.StepTo(6);
        app.gates[0].set_value();
        // The loader's end is noticed by a later update.
        while (!app.mLoadingComplete)
            app.Step();
        recordedAt = app.completedAt.front();
        app.StepTo(recordedAt + 5);
        recordingSteps = app.steps;
        app.Quit();
    }
    ASSERT_GE(recordedAt, 6);

    GatedLoaderApp app;
    app.mDemoFileName = demo;
    app.mPlayingDemo = true;
    app.Initialize();
    app.StartLoader();
    // Far more steps than the recording needed (a slow loader under load makes that many):
    // the updates stop where its loading ended.
    app.StepTo(recordedAt + 5, 2 * recordingSteps + 2000);
    EXPECT_EQ(app.mUpdateCount, recordedAt);
    EXPECT_FALSE(app.mLoadingComplete);
    app.Finish(0);
    app.StepTo(recordedAt + 5);
    EXPECT_EQ(app.completedAt, std::vector<int>{recordedAt});
    EXPECT_EQ(app.mUpdateCount, recordedAt + 5);
    app.Quit();
    app.AwaitLoader();
    platform::SetClock(nullptr);
}

TEST(DemoLoaderTest, ALaterLoadingRunCompletesAtItsRecordedUpdateToo)
{
    platform::FakeClock clock{70000};
    platform::SetClock(&clock);
    testing_support::TempFolder folder;
    const std::string demo = folder.Path() + "two_runs.dmo";

    std::vector<int> recorded;
    {
        GatedLoaderApp app;
        app.mDemoFileName = demo;
        app.mRecordingDemo = true;
        app.Initialize();
        app.StartLoader();
        app.Finish(0);
        app.StepTo(10);
        // The second run takes its time: the updates go on meanwhile.
        app.StartLoadingGroup("second");
        app.StepTo(30);
        app.Finish(1);
        while (app.completedAt.size() < 2)
            app.StepOnce();
        recorded = app.completedAt;
        app.StepTo(recorded.back() + 5);
        app.Quit();
        app.AwaitLoader();
    }
    ASSERT_EQ(recorded.size(), 2u);
    ASSERT_GE(recorded[1], 30);

    GatedLoaderApp app;
    app.mDemoFileName = demo;
    app.mPlayingDemo = true;
    app.Initialize();
    app.StartLoader();
    app.Finish(0);
    app.StepTo(10);
    app.StartLoadingGroup("second");
    // This time the second run is done at once; it still completes where it did.
    app.Finish(1);
    app.StepTo(recorded[1] + 5);
    EXPECT_EQ(app.completedAt, recorded);
    app.Quit();
    app.AwaitLoader();
    platform::SetClock(nullptr);
}

} // namespace
