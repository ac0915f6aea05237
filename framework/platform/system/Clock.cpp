/*
 * Implements the system clock on the monotonic POSIX clocks, cutting milliseconds down to 32 bits,
 * and lets tests swap the process-wide clock through an atomic pointer.
 */
#include "Clock.h"

#include <cstdio>
#include <ctime>

namespace platform
{

namespace
{
uint64_t MonotonicMs(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    // The 64-bit value is cut to 32 bits by the callers, so readings wrap at 2^32 ms.
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

SystemClock gSystemClock;
std::atomic<Clock*> gClock{nullptr};
} // namespace

uint32_t SystemClock::TimerMs()
{
    return uint32_t(MonotonicMs(CLOCK_MONOTONIC));
}

uint32_t SystemClock::TickMs()
{
    // The coarse clock is cheaper to read but moves only at the kernel's tick.
    return uint32_t(MonotonicMs(CLOCK_MONOTONIC_COARSE));
}

void SystemClock::SleepMs(uint32_t ms)
{
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // nanosleep writes the time left back into ts, so a sleep cut short by a signal goes on for
    // what remains.
    while (nanosleep(&ts, &ts) != 0)
    {
    }
}

std::string LocalTimeOfDay()
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void FakeClock::SleepMs(uint32_t ms)
{
    // The unsigned atomic wraps at 2^32, as the system clock's 32-bit readings do.
    mNow.fetch_add(ms);
    mSlept.fetch_add(ms);
    mSleeps.fetch_add(1);
}

Clock& GetClock()
{
    Clock* clock = gClock.load();
    return clock ? *clock : gSystemClock;
}

void SetClock(Clock* clock)
{
    gClock.store(clock);
}

} // namespace platform
