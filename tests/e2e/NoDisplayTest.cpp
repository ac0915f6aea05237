// The built program started where no display can be reached, as a player starts it from
// a text console, over ssh without X forwarding, or with a DISPLAY whose server has
// ended: it says so on standard error and ends with the display's failure code at once,
// and a fault's report viewer does not wait on a window that no one can see. Only a run
// that names SDL's dummy driver runs without a window.
#include "E2eSupport.h"

#include "support/ChildProcess.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using e2e::Slurp;
using testing_support::ChildProcess;

// An X display number that no server holds, well above those that xvfb-run hands out to
// the tests running beside this one.
std::string UnheldDisplay()
{
    for (int number = 7301;; ++number)
    {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X" + n + "-lock") &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + n))
            return ":" + n;
    }
}

// A Wayland socket name that no compositor holds in the test's private runtime folder.
constexpr const char* kUnheldWayland = "dudi-no-compositor";

// Ends what the program started and left behind: before the change, a report viewer
// that waited for ever on a window no one saw.
void EndChildrenOf(int pid)
{
    for (const int child : e2e::ChildrenOf(pid))
        kill(child, SIGKILL);
}

struct DisplayCase
{
    const char* name;
    bool x11;     // DISPLAY names a display no server holds
    bool wayland; // WAYLAND_DISPLAY names a socket no compositor holds
    bool dummy;   // SDL_VIDEODRIVER=dummy
};

// The program's environment for the case: nothing else of the test's own names a display
// or a video driver.
std::vector<std::string> EnvironmentOf(const DisplayCase& c, const std::string& display)
{
    std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy"};
    environment.push_back(c.x11 ? "DISPLAY=" + display : "DISPLAY");
    environment.push_back(c.wayland ? std::string("WAYLAND_DISPLAY=") + kUnheldWayland
                                    : "WAYLAND_DISPLAY");
    environment.push_back(c.dummy ? "SDL_VIDEODRIVER=dummy" : "SDL_VIDEODRIVER");
    environment.push_back("LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS);
    return environment;
}

// What the message must name: each display tried, or that none is set.
std::vector<std::string> NamedIn(const DisplayCase& c, const std::string& display)
{
    if (!c.x11 && !c.wayland)
        return {"DISPLAY", "WAYLAND_DISPLAY", "is set"};
    std::vector<std::string> named;
    if (c.x11)
        named.push_back("\"" + display + "\" (DISPLAY)");
    if (c.wayland)
        named.push_back(std::string("\"") + kUnheldWayland + "\" (WAYLAND_DISPLAY)");
    return named;
}

class NoDisplay : public testing::TestWithParam<DisplayCase>
{
};

TEST_P(NoDisplay, TheGameSaysSoAndEndsOrRunsHeadlessWhenAsked)
{
    const DisplayCase& c = GetParam();
    const std::string display = UnheldDisplay();
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    const std::string errors = folder.Path() + "errors.txt";
    ChildProcess game({GAME_PROGRAM}, output, EnvironmentOf(c, display), errors);
    ASSERT_TRUE(game.Started());

    if (c.dummy)
    {
        // Headless on purpose: the game runs to its main menu and ends with its session.
        EXPECT_TRUE(e2e::MainMenuReached(errors)) << Slurp(errors);
        game.Terminate();
        EXPECT_EQ(game.Wait(10000), 0) << Slurp(errors);
        return;
    }
    const int exitCode = game.Wait(10000);
    EndChildrenOf(game.Pid());
    EXPECT_EQ(exitCode, 1) << "DISPLAY " << display << "\n" << Slurp(errors);
    const std::string said = Slurp(errors);
    const size_t message =
        said.find("FATAL ERROR: Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL ");
    ASSERT_NE(message, std::string::npos) << said;
    const std::string line = said.substr(message, said.find('\n', message) - message);
    for (const std::string& name : NamedIn(c, display))
        EXPECT_NE(line.find(name), std::string::npos) << name << " in: " << line;
    EXPECT_EQ(said.find("Main menu after "), std::string::npos) << said;
    EXPECT_EQ(Slurp(output).find("FATAL ERROR"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplay,
    testing::Values(DisplayCase{"NeitherDisplayIsSet", false, false, false},
                    DisplayCase{"DisplayNamesNoServer", true, false, false},
                    DisplayCase{"WaylandDisplayNamesNoCompositor", false, true, false},
                    DisplayCase{"BothNameNoServer", true, true, false},
                    DisplayCase{"DummyDriverAskedForDespiteADisplay", true, false, true}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST(NoDisplay, AFaultsReportViewerEndsAtOnceAndTheGameKeepsItsCrashFile)
{
    testing_support::TempFolder folder;
    testing_support::ScopedWorkingFolder inside(folder.Path());
    const std::string output = folder.Path() + "output.txt";
    ChildProcess game({GAME_PROGRAM, "-crash"}, output,
                      {"DISPLAY=" + UnheldDisplay(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                       "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    const int exitCode = game.Wait(10000);
    EndChildrenOf(game.Pid());
    EXPECT_EQ(exitCode, 128 + SIGSEGV) << Slurp(output);
    EXPECT_EQ(folder.Read("crash.txt").rfind("Exception: Access Violation (signal SIGSEGV)", 0), 0u)
        << folder.Read("crash.txt");
    // The viewer told the report where the player reads it.
    EXPECT_NE(Slurp(output).find("Fatal Error! Exception at "), std::string::npos) << Slurp(output);
}

} // namespace
