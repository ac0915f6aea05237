// The built program on an X server (run under Xvfb), as a user would start it: it opens
// its window over the whole 1024 x 768 screen (too small for a framed window of the
// logical screen), presents its frames through the display into it, and ends in order
// with its settings saved when Alt+F4 asks it to close.
#include "E2eSupport.h"
#include "XScreen.h"

#include "platform/files/Folders.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

using e2e::Slurp;
using e2e::Within10Seconds;
using testing_support::ChildProcess;

// The program's window title until the game names it.
constexpr const char* kTitle = "DudiApp";
constexpr uint32_t kDesktopColour = 0x3060A0;

bool AllBlack(const std::vector<uint32_t>& pixels)
{
    return !pixels.empty() &&
           std::all_of(pixels.begin(), pixels.end(), [](uint32_t pixel) { return pixel == 0; });
}

TEST(GameWindow, OpensFullScreenPresentsItsFramesAndEndsInOrderOnAltF4)
{
    XScreen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    screen.PaintDesktop(kDesktopColour);
    const platform::Rect whole{0, 0, 1024, 768};
    ASSERT_EQ(screen.Read(platform::Rect{512, 384, 1, 1}), std::vector<uint32_t>{kDesktopColour});

    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    // SDL's software renderer: its OpenGL one loads and unloads Mesa's driver, whose
    // allocations the leak checker cannot name.
    ChildProcess game(
        {GAME_PROGRAM}, output,
        {"SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"});
    ASSERT_TRUE(game.Started());

    // The window covers the screen and is black where the desktop was; with nothing to
    // draw the program still presents its frame once a second.
    EXPECT_TRUE(Within10Seconds(
        [&] { return screen.ShownWindows(kTitle) == std::vector<platform::Rect>{whole}; }))
        << Slurp(output);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_TRUE(AllBlack(screen.Read(whole)));

    ChildProcess xdotool({XDOTOOL_PROGRAM, "key", "alt+F4"}, folder.Path() + "xdotool.txt");
    ASSERT_TRUE(xdotool.Started());
    EXPECT_EQ(xdotool.Wait(10000), 0);
    EXPECT_EQ(game.Wait(10000), 0) << Slurp(output);

    const std::string log = Slurp(output);
    EXPECT_NE(log.find("Display is           1024 x  768 [ 4: 3]"), std::string::npos) << log;
    // A present a second while the window was up.
    const size_t draws = log.find("Draw Count    = ");
    ASSERT_NE(draws, std::string::npos) << log;
    EXPECT_GE(std::stoi(log.substr(draws + 16)), 2) << log;
    const std::string settings =
        Slurp(platform::SettingsRoot("Quillbrook", "Coralia") + "settings.cfg");
    EXPECT_NE(settings.find("InProgress=dword:0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ScreenMode=dword:1"), std::string::npos) << settings;
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
