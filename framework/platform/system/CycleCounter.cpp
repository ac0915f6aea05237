/*
 * Gives a cycle count from the x86 time-stamp counter, or elsewhere steady-clock nanoseconds,
 * unless a function was installed with SetCycleCounter. PerformanceCount and PerformanceFrequency
 * pair steady-clock nanoseconds with their rate.
 */
#include "platform/system/CycleCounter.h"

#include <atomic>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform
{
namespace
{

uint64_t ProcessorCycles()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return PerformanceCount();
#endif
}

// Null selects the processor counter; the pointer is swapped atomically, so readers on other
// threads see either the old or the new function.
std::atomic<uint64_t (*)()> gCounter{nullptr};

} // namespace

uint64_t CycleCount()
{
    uint64_t (*counter)() = gCounter.load();
    return counter ? counter() : ProcessorCycles();
}

uint64_t PerformanceCount()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

uint64_t PerformanceFrequency()
{
    // PerformanceCount counts nanoseconds, so one second is 10^9 counts.
    return 1000000000ull;
}

void SetCycleCounter(uint64_t (*counter)())
{
    gCounter.store(counter);
}

} // namespace platform
