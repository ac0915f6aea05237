/*
 * Converts performance-counter ticks between Start and Stop, or up to now, into milliseconds.
 */
#include "core/PerfTimer.h"

#include "platform/system/CycleCounter.h"

namespace Dudi
{

PerfTimer gPerfTimer;

void PerfTimer::Start()
{
    mRunning = true;
    mStartCount = platform::PerformanceCount();
}

void PerfTimer::Stop()
{
    if (!mRunning)
        return;
    CalcDuration();
    mRunning = false;
}

double PerfTimer::GetDuration()
{
    if (mRunning)
        CalcDuration();
    return mDuration;
}

void PerfTimer::CalcDuration()
{
    // Multiplying by 1000 before dividing keeps whole ticks in milliseconds.
    const uint64_t elapsed = (platform::PerformanceCount() - mStartCount) * 1000;
    mDuration = double(elapsed) / double(platform::PerformanceFrequency());
}

} // namespace Dudi
