/*
 * Tests the clocks. FakeClock moves only when SleepMs is called and wraps at 32 bits. SetClock
 * makes GetClock return an installed clock until it is given null. SystemClock's timer follows a
 * real sleep.
 */
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace
{

TEST(FakeClock, MovesOnlyWhenSleptOnAndWrapsAt32Bits)
{
    platform::FakeClock clock(0xFFFFFFF0u);
    EXPECT_EQ(clock.TimerMs(), 0xFFFFFFF0u);
    EXPECT_EQ(clock.TimerMs(), 0xFFFFFFF0u);
    clock.SleepMs(0x20);
    // 0xFFFFFFF0 plus 0x20 wraps to 0x10.
    EXPECT_EQ(clock.TimerMs(), 0x10u);
    // Elapsed time across the wrap is still right in unsigned arithmetic.
    EXPECT_EQ(clock.TimerMs() - 0xFFFFFFF0u, 0x20u);
    EXPECT_EQ(clock.TotalSleptMs(), 0x20u);
    EXPECT_EQ(clock.SleepCount(), 1u);
}

TEST(Clock, InstalledClockReplacesTheSystemClockUntilRemoved)
{
    platform::FakeClock fake(1234);
    platform::SetClock(&fake);
    EXPECT_EQ(platform::GetClock().TimerMs(), 1234u);
    platform::GetClock().SleepMs(6);
    EXPECT_EQ(fake.TickMs(), 1240u);
    platform::SetClock(nullptr);
    // Once the clock is removed, GetClock no longer returns the fake.
    EXPECT_NE(&platform::GetClock(), static_cast<platform::Clock*>(&fake));
}

TEST(SystemClock, SleepAdvancesTheTimer)
{
    platform::SystemClock clock;
    const uint32_t start = clock.TimerMs();
    clock.SleepMs(20);
    const uint32_t elapsed = clock.TimerMs() - start;
    // The lower bound of 19 allows for timer rounding, and the upper bound catches a timer that
    // does not measure real time.
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
