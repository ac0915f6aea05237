// The built program's crash report on a desktop with a window manager (openbox on a
// 1280 x 1024 X server under Xvfb). A fault at any moment of a run, however busy the
// program is with its own desktop connection, leaves the whole report (with the game's
// own lines) and shows it in a "Fatal Error!" window that fits the screen, whose "Close
// Now" ends the program with 128 plus the signal's number.
#include "E2eSupport.h"
#include "GameProgram.h"
#include "WindowManagerDesktop.h"
#include "XScreen.h"

#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

using e2e::Slurp;
using e2e::Within10Seconds;
using e2e::WithinAMinute;
using testing_support::ChildProcess;

constexpr const char* kCrashTitle = "Fatal Error!";
const platform::Rect kScreen{0, 0, 1280, 1024};

// The processes the program started (its report viewer), which a failed run leaves.
std::vector<int> ChildrenOf(int pid)
{
    std::vector<int> children;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
    {
        std::ifstream list(task.path() / "children");
        int child = 0;
        while (list >> child)
            children.push_back(child);
    }
    return children;
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

class CrashWindow : public WindowManagerDesktop
{
protected:
    // Presses the window's "Close Now", which lies in the middle of its bottom row in
    // either of its layouts.
    void PressCloseNow(const platform::Rect& window)
    {
        const std::string x = std::to_string(window.x + window.width / 2);
        const std::string y = std::to_string(window.y + 280);
        ChildProcess xdotool({XDOTOOL_PROGRAM, "mousemove", x, y, "click", "1"},
                             folder.Path() + "xdotool.txt");
        ASSERT_TRUE(xdotool.Started());
        ASSERT_EQ(xdotool.Wait(10000), 0) << folder.Read("xdotool.txt");
    }
};

TEST_F(CrashWindow, TenFaultsAtRandomMomentsEachLeaveTheWholeReportInAWindowThatFits)
{
    // The game works in its own folder once started: the report is written there.
    const std::string crashFile =
        std::filesystem::path(GAME_PROGRAM).parent_path().string() + "/crash.txt";
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 10; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        std::filesystem::remove(crashFile);
        const std::string output = folder.Path() + "game" + std::to_string(run) + ".txt";
        ChildProcess game({GAME_PROGRAM}, output, e2e::kGameEnvironment);
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(WithinAMinute([&] { return screen.FramedWindows(e2e::kGameTitle).size() == 1; }))
            << Slurp(output);
        // A moment of its own for each fault: while the game loads, draws and talks to
        // its desktop, some reads of the screen later.
        const int reads = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < reads; ++i)
            screen.FramedWindows(e2e::kGameTitle);
        ASSERT_EQ(kill(game.Pid(), SIGSEGV), 0);

        std::vector<XScreen::FramedWindow> shown;
        ASSERT_TRUE(WithinAMinute(
            [&]
            {
                shown = screen.FramedWindows(kCrashTitle);
                return shown.size() == 1;
            }))
            << Slurp(output);
        EXPECT_TRUE(Inside(shown.front().outer, kScreen)) << shown.front().outer.width << " x "
                                                          << shown.front().outer.height;
        EXPECT_TRUE(Inside(shown.front().client, kScreen));
        const std::string report = Slurp(crashFile);
        EXPECT_EQ(report.rfind("Exception: Access Violation (signal SIGSEGV) at address ", 0), 0u)
            << report;
        for (const char* line : {"\r\nRIP:", "\r\nSystem: Linux",
                                 "\r\nProduct: Azure_shoal_bazaar\r\nVersion: 1.0\r\n"})
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;

        const std::vector<int> viewers = ChildrenOf(game.Pid());
        PressCloseNow(shown.front().client);
        const int exitCode = game.Wait(60000);
        EXPECT_EQ(exitCode, 128 + SIGSEGV) << Slurp(output);
        if (exitCode == -1)
        {
            for (int viewer : viewers)
                kill(viewer, SIGKILL);
        }
        EXPECT_TRUE(Within10Seconds([&] { return screen.FramedWindows(kCrashTitle).empty(); }));
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
