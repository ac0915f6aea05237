// Per-section statistics in time-stamp cycles between a start and a stop, and their
// report. Sections are queued as begin and end records and folded only at the stop,
// so timing a section costs one queue entry while the run lasts. Primary thread only.
#pragma once

#include <cstdint>
#include <string>

namespace Dudi
{
namespace Profiler
{

struct Record
{
    const char* name;
    uint64_t stamp;
    bool begin;
};

void Start();
void Stop();
bool IsRunning();
// "Total Time: ..." and a line per section, sections in case-blind name order.
std::string GetResults();

// Queue a record stamped now; the name must outlive the run.
void BeginSection(const char* name);
void EndSection(const char* name);

void FlushQueue();
void ProcessRecords(const Record& record);

uint64_t GetCpuFrequency();
uint64_t MeasureCpuFrequency();

} // namespace Profiler
} // namespace Dudi
