// Millisecond time for the frame loop and everything that paces itself.
// The timer and the tick are 32-bit and wrap after about 49.7 days, as the loop's
// arithmetic expects; tests install a FakeClock that moves only when slept on.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace platform
{

class Clock
{
public:
    virtual ~Clock() = default;
    // Fine timer used for frame timing, pacing and presents.
    virtual uint32_t TimerMs() = 0;
    // Coarse tick used for seeds and slow checks.
    virtual uint32_t TickMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

class SystemClock : public Clock
{
public:
    uint32_t TimerMs() override;
    uint32_t TickMs() override;
    void SleepMs(uint32_t ms) override;
};

// Deterministic time: starts where it is told and advances only by SleepMs or Advance.
// Safe to read from other threads while the owner advances it.
class FakeClock : public Clock
{
public:
    explicit FakeClock(uint32_t startMs = 0) : mNow(startMs) {}
    uint32_t TimerMs() override { return mNow.load(); }
    uint32_t TickMs() override { return mNow.load(); }
    void SleepMs(uint32_t ms) override;
    void Advance(uint32_t ms) { mNow.fetch_add(ms); }
    void Set(uint32_t ms) { mNow.store(ms); }
    uint64_t TotalSleptMs() const { return mSlept.load(); }
    uint32_t SleepCount() const { return mSleeps.load(); }

private:
    std::atomic<uint32_t> mNow;
    std::atomic<uint64_t> mSlept{0};
    std::atomic<uint32_t> mSleeps{0};
};

// The local time of day, "hh:mm:ss" on the 24-hour clock.
std::string LocalTimeOfDay();

// The process-wide clock; the system clock unless a test installed another.
Clock& GetClock();
// Installs a clock (not owned); null restores the system clock.
void SetClock(Clock* clock);

} // namespace platform
