// The processor's time-stamp counter and the monotonic performance counter, the two
// clocks the measuring tools read.
#pragma once

#include <cstdint>

namespace platform
{

// Time-stamp cycles: the processor's counter on x86-64, nanoseconds of the monotonic
// clock elsewhere.
uint64_t CycleCount();

// The monotonic performance counter and its ticks per second.
uint64_t PerformanceCount();
uint64_t PerformanceFrequency();

// Installs a cycle counter of the caller's (tests give one that moves only when told);
// null restores the processor's.
void SetCycleCounter(uint64_t (*counter)());

} // namespace platform
