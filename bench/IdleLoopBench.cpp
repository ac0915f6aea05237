// What an idle run costs: the application started headless on the system clock, its
// loop run for 10 seconds (1,000 updates) with nothing to draw. Google Benchmark prints
// the process's CPU time beside the wall time; the baseline is the least a loop of 100
// steps a second can cost, 1,000 sleeps of 10 ms.
#include "app/DudiAppBase.h"
#include "platform/system/Clock.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_IdleHeadlessRun(benchmark::State& state)
{
    for (auto _ : state)
    {
        Dudi::DudiAppBase app;
        app.mProductName = "IdleLoopBench";
        app.mCommandLineParsed = true;
        app.mStopAfterUpdates = 1000;
        app.Initialize();
        app.RunUntilQuit();
        state.counters["updates"] = app.mUpdateCount;
        state.counters["presents"] = app.mDrawCount.load();
    }
}
BENCHMARK(BM_IdleHeadlessRun)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_Baseline_SleepTenMsSteps(benchmark::State& state)
{
    platform::SystemClock clock;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
            clock.SleepMs(10);
    }
}
BENCHMARK(BM_Baseline_SleepTenMsSteps)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
