/*
 * BeginSection and EndSection only append stamped records. FlushQueue folds those records into
 * per-name sections, and Stop runs it, then converts cycles to milliseconds using a CPU frequency
 * measured once, on first use. The folding time is tracked so it can be subtracted from the run's
 * total.
 */
#include "core/Profiler.h"

#include "core/StringFormat.h"
#include "core/StringHelpers.h"
#include "platform/system/CycleCounter.h"

#include <map>
#include <vector>

namespace Dudi
{
namespace Profiler
{
namespace
{

// The field calls counts every begin. The field depth counts open nested begins of the same name,
// and only the outermost pair adds time.
struct Section
{
    int calls = 0;
    int depth = 0;
    uint64_t startStamp = 0;
    uint64_t totalCycles = 0;
    double longestCycles = 0;
    double totalMs = 0;
    double longestMs = 0;
};

struct CaseBlindLess
{
    bool operator()(const std::string& a, const std::string& b) const { return StringLess(a, b); }
};

bool gRunning = false;
uint64_t gStartStamp = 0;
// The cycles spent in FlushQueue, which Stop takes off the run's length.
uint64_t gOverhead = 0;
double gTotalMs = 0;
std::vector<Record> gQueue;
// The names are compared case-blind, so "Draw" and "draw" share one section.
std::map<std::string, Section, CaseBlindLess> gSections;
uint64_t gCpuFrequency = 0;

} // namespace

void Start()
{
    gSections.clear();
    gQueue.clear();
    gOverhead = 0;
    gRunning = true;
    gStartStamp = platform::CycleCount();
}

void Stop()
{
    // The end stamp is taken before the final folding, so that folding lies outside the timed run.
    const uint64_t endStamp = platform::CycleCount();
    // Only folding done during the run is taken off it; this last one comes after its end.
    const uint64_t overheadInRun = gOverhead;
    FlushQueue();
    gRunning = false;
    // The first call may busy-wait about 10 ms to measure the frequency, after the end stamp.
    const double frequency = double(GetCpuFrequency());
    const uint64_t run = endStamp - gStartStamp;
    // The value is clamped to 0 when the recorded overhead exceeds the run.
    gTotalMs = double(run > overheadInRun ? run - overheadInRun : 0) * 1000 / frequency;
    for (auto& [name, section] : gSections)
    {
        section.totalMs = double(section.totalCycles) * 1000 / frequency;
        section.longestMs = section.longestCycles * 1000 / frequency;
    }
}

bool IsRunning()
{
    return gRunning;
}

std::string GetResults()
{
    std::string results = StrFormat("Total Time: %.2f\n", gTotalMs);
    for (const auto& [name, section] : gSections)
        results += StrFormat("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n",
                             name.c_str(), section.calls, section.totalMs / gTotalMs * 100,
                             section.totalMs, section.totalMs / section.calls, section.longestMs);
    return results;
}

void BeginSection(const char* name)
{
    gQueue.push_back({name, platform::CycleCount(), true});
}

void EndSection(const char* name)
{
    gQueue.push_back({name, platform::CycleCount(), false});
}

void FlushQueue()
{
    const uint64_t before = platform::CycleCount();
    for (const Record& record : gQueue)
        ProcessRecords(record);
    gQueue.clear();
    gOverhead += platform::CycleCount() - before;
}

void ProcessRecords(const Record& record)
{
    if (record.begin)
    {
        // A begin creates its section on first use.
        Section& section = gSections[record.name];
        ++section.calls;
        // For Begin A, Begin A, End A, End A, calls ends at 2 and the time runs from the first
        // begin to the last end.
        if (++section.depth == 1)
            section.startStamp = record.stamp;
        return;
    }
    const auto found = gSections.find(record.name);
    // An end for a name never begun is ignored.
    if (found == gSections.end())
        return;
    Section& section = found->second;
    if (--section.depth != 0)
        return;
    const uint64_t elapsed = record.stamp - section.startStamp;
    section.totalCycles += elapsed;
    if (double(elapsed) > section.longestCycles)
        section.longestCycles = double(elapsed);
}

uint64_t GetCpuFrequency()
{
    if (gCpuFrequency <= 0)
    {
        const uint64_t measured = MeasureCpuFrequency();
        // Falling back to 1 keeps Stop from dividing by zero.
        gCpuFrequency = measured > 0 ? measured : 1;
    }
    return gCpuFrequency;
}

uint64_t MeasureCpuFrequency()
{
    const uint64_t frequency = platform::PerformanceFrequency();
    if (frequency == 0)
        return 0;
    // The window is frequency / 100 ticks, which is 10 ms. Cycles counted in it times 100 give
    // cycles per second, so 3e7 cycles gives 3 GHz.
    const uint64_t target = platform::PerformanceCount() + frequency / 100;
    const uint64_t startCycles = platform::CycleCount();
    while (platform::PerformanceCount() < target)
    {
    }
    return (platform::CycleCount() - startCycles) * 100;
}

} // namespace Profiler
} // namespace Dudi
