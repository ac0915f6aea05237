// The built program's crash report on a desktop with a window manager (openbox on a
// 1280 x 1024 X server under Xvfb), with the renderer a player gets. A fault at any
// moment of a run, full screen or in a window, however busy the program is with its own
// desktop connection, leaves the whole report (with the game's own lines) and shows it in
// a "Fatal Error!" window that fits the screen and stays where it first appears, with the
// report on the clipboard meanwhile. One
// press and release on its "Close Now" ends the program with 128 plus the signal's
// number: also when that click is what gives the window the focus, and when the focus
// and the click reach a viewer too busy to take them in at once.
//
// Neither the faulting program nor the viewer runs the leak checker: both leave through
// _exit, so OpenGL's driver may be loaded as a player's would be.
#include "E2eSupport.h"
#include "GameProgram.h"
#include "WindowManagerDesktop.h"
#include "XScreen.h"

#include "platform/window/Window.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using e2e::Slurp;
using e2e::Within10Seconds;
using e2e::WithinAMinute;
using testing_support::ChildProcess;

constexpr const char* kCrashTitle = "Fatal Error!";
const platform::Rect kScreen{0, 0, 1280, 1024};

// The process's state as the kernel has it (R running, S sleeping, T stopped, Z ended
// but not awaited), and what it waits in.
std::string ProcessState(int pid)
{
    const std::string folder = "/proc/" + std::to_string(pid) + "/";
    const std::string stat = Slurp(folder + "stat");
    const size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 2 >= stat.size())
        return "gone";
    return std::string(1, stat[name + 2]) + " in " + Slurp(folder + "wchan");
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

std::string Text(const platform::Rect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
           std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

// One run of the game up to its report's window.
struct Fault
{
    std::unique_ptr<ChildProcess> game;
    std::string output;
    // The report's window where it was first seen viewable.
    XScreen::FramedWindow shown;
    std::vector<int> viewers;
};

class CrashWindow : public WindowManagerDesktop
{
protected:
    // Starts the game (full screen, as on a first start, or in a window), lets `reads`
    // reads of the screen pass once its window is there, faults it, and waits for the
    // report's window.
    void StartAndFault(const std::string& name, bool windowed, int reads, Fault& fault)
    {
        mName = name;
        std::filesystem::remove(kCrashFile);
        std::filesystem::remove(e2e::GameSettingsFile());
        if (windowed)
            e2e::WriteGameSettings("ScreenMode=dword:0\n");
        fault.output = folder.Path() + name + ".txt";
        fault.game =
            std::make_unique<ChildProcess>(std::vector<std::string>{GAME_PROGRAM}, fault.output,
                                           std::vector<std::string>{"SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(fault.game->Started());
        Note("started the game, " + std::string(windowed ? "in a window" : "full screen"));
        ASSERT_TRUE(
            WithinAMinute([&] { return screen.FramedWindows(e2e::kGameTitle).size() == 1; }))
            << Slurp(fault.output);
        for (int i = 0; i < reads; ++i)
            screen.FramedWindows(e2e::kGameTitle);
        ASSERT_EQ(kill(fault.game->Pid(), SIGSEGV), 0);
        Note("faulted it after " + std::to_string(reads) + " reads of the screen");

        std::vector<XScreen::FramedWindow> shown;
        ASSERT_TRUE(WithinAMinute(
            [&]
            {
                shown = screen.FramedWindows(kCrashTitle);
                return shown.size() == 1;
            }))
            << Slurp(fault.output) << Evidence(fault);
        fault.shown = shown.front();
        fault.viewers = e2e::ChildrenOf(fault.game->Pid());
        std::ostringstream seen;
        seen << "report window viewable: client " << Text(fault.shown.client) << ", frame "
             << Text(fault.shown.outer);
        Note(seen.str());
    }

    // The report's window where it stands now; it must stand where it was first seen.
    void ExpectStillWhereFirstSeen(const Fault& fault)
    {
        const std::vector<XScreen::FramedWindow> now = screen.FramedWindows(kCrashTitle);
        ASSERT_EQ(now.size(), 1u) << Evidence(fault);
        EXPECT_EQ(Text(now.front().client), Text(fault.shown.client)) << Evidence(fault);
        EXPECT_EQ(Text(now.front().outer), Text(fault.shown.outer)) << Evidence(fault);
    }

    // Gives the focus to a window of the test's own, away from the report's window.
    void FocusElsewhere(const Fault& fault)
    {
        mElsewhere = platform::Window::Create("Elsewhere", 200, 100, 1000, 800, true);
        ASSERT_NE(mElsewhere, nullptr);
        const unsigned long elsewhere = ShownFramedWindow("Elsewhere");
        ASSERT_NE(elsewhere, 0u) << Evidence(fault);
        Activate(elsewhere, fault);
    }

    // Activates the window as a pager or a task bar would, and waits until it has the
    // focus.
    void Activate(unsigned long id, const Fault& fault)
    {
        Xdotool({"windowactivate", std::to_string(id)});
        ASSERT_TRUE(Within10Seconds([&] { return screen.FocusedWindow() == id; }))
            << Evidence(fault);
        Note("focus on window " + std::to_string(id));
    }

    // One press and release of the window's "Close Now", which lies in the middle of its
    // bottom row in either of its layouts.
    void PressCloseNow(const Fault& fault)
    {
        const platform::Rect& window = fault.shown.client;
        const std::string x = std::to_string(window.x + window.width / 2);
        const std::string y = std::to_string(window.y + 280);
        Xdotool({"mousemove", x, y, "click", "1"});
        const XScreen::Pointer pointer = screen.PointerState();
        Note("clicked at " + x + "," + y + "; the pointer is at " + std::to_string(pointer.x) +
             "," + std::to_string(pointer.y) + " over top-level window " +
             std::to_string(pointer.topLevel));
    }

    // The program ends with 128 plus the signal's number, and its report's window goes.
    // Otherwise the test keeps what the screen showed and the state of both processes,
    // then ends the viewer.
    void ExpectEndedByTheSignal(Fault& fault)
    {
        const int exitCode = fault.game->Wait(int(kAMinuteMs));
        if (exitCode != 128 + SIGSEGV)
        {
            ADD_FAILURE() << "exit code " << exitCode << ", not " << 128 + SIGSEGV << "\n"
                          << Evidence(fault) << Slurp(fault.output);
            for (int viewer : fault.viewers)
                kill(viewer, SIGKILL);
        }
        EXPECT_TRUE(Within10Seconds([&] { return screen.FramedWindows(kCrashTitle).empty(); }));
    }

    void ExpectTheWholeReport()
    {
        const std::string report = Slurp(kCrashFile);
        EXPECT_EQ(report.rfind("Exception: Access Violation (signal SIGSEGV) at address ", 0), 0u)
            << report;
        for (const char* line : {"\r\nRIP:", "\r\nSystem: Linux",
                                 "\r\nProduct: Azure_shoal_bazaar\r\nVersion: 1.0\r\n"})
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }

    // While the report's window shows, the desktop's clipboard holds the report: the
    // crash file but for its last line break.
    void ExpectTheReportOnTheClipboard()
    {
        const std::string report = Slurp(kCrashFile);
        std::string copied;
        EXPECT_TRUE(Within10Seconds(
            [&]
            {
                copied = screen.ClipboardText();
                return !copied.empty();
            }));
        EXPECT_EQ(copied + "\r\n", report);
    }

    void Note(const std::string& line)
    {
        const auto now = std::chrono::steady_clock::now();
        mTrace << std::chrono::duration_cast<std::chrono::milliseconds>(now - mStart).count()
               << " ms: " << line << "\n";
    }

    // What a failed run leaves to look at: the steps so far, the windows of both
    // programs and the pointer as the X server has them, the processes, and a picture
    // of the whole screen.
    std::string Evidence(const Fault& fault)
    {
        std::ostringstream text;
        text << "Steps:\n" << mTrace.str() << "Windows now:\n";
        for (const char* title : {kCrashTitle, e2e::kGameTitle, "Elsewhere"})
            for (const XScreen::TitledWindow& window : screen.TitledWindows(title))
                text << "  \"" << title << "\" " << window.id << " " << window.state << " at "
                     << Text(window.place) << " in top-level " << window.topLevel << "\n";
        const XScreen::Pointer pointer = screen.PointerState();
        text << "Pointer at " << pointer.x << "," << pointer.y << " over top-level "
             << pointer.topLevel << "; focus on " << screen.FocusedWindow() << "\n";
        if (fault.game)
            text << "Game " << fault.game->Pid() << ": " << ProcessState(fault.game->Pid()) << "\n";
        for (int viewer : fault.viewers)
            text << "Viewer " << viewer << ": " << ProcessState(viewer) << "\n";
        std::filesystem::create_directories(ARTEFACT_FOLDER);
        const std::string picture = std::string(ARTEFACT_FOLDER "/crash_window_") +
                                    testing::UnitTest::GetInstance()->current_test_info()->name() +
                                    "_" + mName + ".png";
        e2e::KeepScreenshot(screen.Read(kScreen), kScreen.width, kScreen.height, picture);
        text << "The screen: " << picture << "\n";
        return text.str();
    }

    // The game works in its own folder once started: the report is written there.
    const std::string kCrashFile =
        std::filesystem::path(GAME_PROGRAM).parent_path().string() + "/crash.txt";
    const std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    std::ostringstream mTrace;
    std::string mName;
    std::unique_ptr<platform::Window> mElsewhere;
};

TEST_F(CrashWindow, TenFaultsAtRandomMomentsEachLeaveTheWholeReportInAWindowThatFitsAndStays)
{
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 10; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        // A moment of its own for each fault: while the game loads, draws and talks to
        // its desktop, some reads of the screen later.
        const int reads = std::uniform_int_distribution<int>(0, 60)(random);
        Fault fault;
        StartAndFault("run" + std::to_string(run), run % 2 == 1, reads, fault);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(Inside(fault.shown.outer, kScreen)) << Text(fault.shown.outer);
        EXPECT_TRUE(Inside(fault.shown.client, kScreen)) << Text(fault.shown.client);
        ExpectTheWholeReport();
        ExpectTheReportOnTheClipboard();
        ExpectStillWhereFirstSeen(fault);
        PressCloseNow(fault);
        ExpectEndedByTheSignal(fault);
    }
}

TEST_F(CrashWindow, AClickThatGivesTheReportWindowTheFocusClosesIt)
{
    Fault fault;
    StartAndFault("refocused", false, 0, fault);
    if (HasFatalFailure())
        return;
    FocusElsewhere(fault);
    PressCloseNow(fault);
    ExpectEndedByTheSignal(fault);
}

// The focus and the click arrive while the viewer is held up (as on a machine kept busy
// with other work) and are taken in together.
TEST_F(CrashWindow, AClickThatArrivesWithTheFocusWhileTheViewerIsBusyClosesIt)
{
    Fault fault;
    StartAndFault("busy", false, 0, fault);
    if (HasFatalFailure())
        return;
    FocusElsewhere(fault);
    for (int viewer : fault.viewers)
        kill(viewer, SIGSTOP);
    Note("viewer stopped");
    Activate(fault.shown.id, fault);
    PressCloseNow(fault);
    for (int viewer : fault.viewers)
        kill(viewer, SIGCONT);
    Note("viewer going on");
    ExpectEndedByTheSignal(fault);
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
