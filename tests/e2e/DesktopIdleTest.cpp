// The desktop's idle monitor on an X server (run under Xvfb): it reads the X server's
// screen-saver timeout, the time since the last input and whether the screen saver
// runs, as the screen-saver pause of a windowed game needs them.
#include "XScreen.h"

#include "platform/system/Clock.h"
#include "platform/system/IdleMonitor.h"
#include "support/PrivateFolders.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{

TEST(DesktopIdle, TellsTheScreenSaversTimeoutTheIdleTimeAndWhetherItRuns)
{
    XScreen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    platform::DesktopIdleMonitor monitor;

    screen.SetScreenSaverTimeout(90);
    platform::ScreenSaverSettings settings = monitor.ReadScreenSaverSettings();
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.timeoutSeconds, 90u);
    screen.SetScreenSaverTimeout(0);
    settings = monitor.ReadScreenSaverSettings();
    EXPECT_FALSE(settings.enabled);

    // Input restarts the idle time; it then grows with the time that passes.
    screen.SetScreenSaverTimeout(90);
    screen.ResetScreenSaver();
    platform::Clock& clock = platform::GetClock();
    uint32_t lastInput = 0;
    ASSERT_TRUE(monitor.LastInputTime(lastInput));
    EXPECT_LT(clock.TimerMs() - lastInput, 250u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(monitor.LastInputTime(lastInput));
    const uint32_t idle = clock.TimerMs() - lastInput;
    EXPECT_GE(idle, 250u);
    EXPECT_LT(idle, 5000u);

    EXPECT_FALSE(monitor.ScreenSaverRunning());
    screen.ForceScreenSaver(true);
    EXPECT_TRUE(monitor.ScreenSaverRunning());
    screen.ForceScreenSaver(false);
    EXPECT_FALSE(monitor.ScreenSaverRunning());
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
