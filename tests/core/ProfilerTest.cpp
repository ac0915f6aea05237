#include "core/Profiler.h"
#include "core/PerfTimer.h"
#include "platform/system/CycleCounter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace Dudi;

uint64_t gCycles = 0;

uint64_t FakeCycles()
{
    return gCycles;
}

// The counter stands still unless a test moves it, so the one frequency measurement
// of the process finds no cycles and falls back to one per second: every cycle of
// these runs reads as 1000 ms.
class ProfilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCycles = 0;
        platform::SetCycleCounter(FakeCycles);
    }
    void TearDown() override { platform::SetCycleCounter(nullptr); }

    static void At(uint64_t cycles) { gCycles = cycles; }
};

TEST_F(ProfilerTest, RunWithoutSectionsReportsOnlyItsTotal)
{
    At(1000);
    Profiler::Start();
    EXPECT_TRUE(Profiler::IsRunning());
    At(1003);
    Profiler::Stop();
    EXPECT_FALSE(Profiler::IsRunning());
    EXPECT_EQ(Profiler::GetCpuFrequency(), 1u);
    EXPECT_EQ(Profiler::GetResults(), "Total Time: 3000.00\n");
}

TEST_F(ProfilerTest, SectionsReportCallsSharesAndLongestInCaseBlindOrder)
{
    Profiler::Start();
    At(10);
    Profiler::BeginSection("Update");
    At(40);
    Profiler::EndSection("Update");
    At(50);
    Profiler::BeginSection("update");
    At(60);
    Profiler::EndSection("UPDATE");
    // Nested calls of one section count each call but time only the outer pair.
    Profiler::BeginSection("Draw");
    At(65);
    Profiler::BeginSection("Draw");
    At(70);
    Profiler::EndSection("Draw");
    At(90);
    Profiler::EndSection("draw");
    // An end without a begin changes nothing.
    Profiler::EndSection("Never");
    At(100);
    Profiler::Stop();

    EXPECT_EQ(Profiler::GetResults(),
              "Total Time: 100000.00\n"
              "Draw (2 calls, %30.00 time): 30000.00 (15000.00 avg, 30000.00 longest)\n"
              "Update (2 calls, %40.00 time): 40000.00 (20000.00 avg, 30000.00 longest)\n");
}

TEST_F(ProfilerTest, StartForgetsThePreviousRun)
{
    Profiler::Start();
    Profiler::BeginSection("Old");
    At(5);
    Profiler::EndSection("Old");
    Profiler::Stop();

    Profiler::Start();
    At(7);
    Profiler::Stop();
    EXPECT_EQ(Profiler::GetResults(), "Total Time: 2000.00\n");
}

// Counter readings handed out in turn, the last one over and over.
std::vector<uint64_t> gReadings;
size_t gNextReading = 0;

uint64_t ScriptedCycles()
{
    const uint64_t reading = gReadings[std::min(gNextReading, gReadings.size() - 1)];
    ++gNextReading;
    return reading;
}

TEST_F(ProfilerTest, OnlyFoldingWithinTheRunIsTakenOffItsTotal)
{
    platform::SetCycleCounter(ScriptedCycles);
    // Start at 100; a fold in the run from 110 to 150; the stop at 200, whose own fold
    // takes 1000 cycles, longer than the whole run.
    gReadings = {100, 110, 150, 200, 300, 1300};
    gNextReading = 0;
    Profiler::Start();
    Profiler::FlushQueue();
    Profiler::Stop();
    EXPECT_EQ(Profiler::GetResults(), "Total Time: 60000.00\n");

    // A run shorter than its stop's fold.
    gReadings = {100, 103, 200, 1200};
    gNextReading = 0;
    Profiler::Start();
    Profiler::Stop();
    EXPECT_EQ(Profiler::GetResults(), "Total Time: 3000.00\n");
}

TEST(ProfilerFrequency, MeasuresTheProcessorCounterAgainstThePerformanceCounter)
{
    // Any real time-stamp counter runs at least at megahertz rates.
    EXPECT_GT(Profiler::MeasureCpuFrequency(), 1000000u);
}

TEST(PerfTimer, RunsUntilStoppedAndThenHoldsItsDuration)
{
    PerfTimer timer;
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.Start();
    double first = timer.GetDuration();
    while (first <= 0)
        first = timer.GetDuration();
    double later = timer.GetDuration();
    while (later <= first)
        later = timer.GetDuration();
    timer.Stop();
    const double held = timer.GetDuration();
    EXPECT_GE(held, later);
    EXPECT_EQ(timer.GetDuration(), held);
    timer.Stop();
    EXPECT_EQ(timer.GetDuration(), held);
}

} // namespace
