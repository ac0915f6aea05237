// Elapsed milliseconds on the performance counter, for the debug overlays.
#pragma once

#include <cstdint>

namespace Dudi
{

class PerfTimer
{
public:
    void Start();
    void Stop();
    // While running, the time so far; after Stop, the time between Start and Stop.
    double GetDuration();

private:
    void CalcDuration();

    uint64_t mStartCount = 0;
    double mDuration = 0;
    bool mRunning = false;
};

extern PerfTimer gPerfTimer;

} // namespace Dudi
