// The built program on an X server (run under Xvfb), as a user would start it: it opens
// its window over the whole 1024 x 768 screen (too small for a framed window of the
// logical screen) under the game's title and with the game's icon, loads the menus behind
// its loading screen, reaches its main menu (a screenshot of which is kept beside the
// test), and ends in order with its settings saved when Alt+F4 asks it to close there, or
// when the session ends while a message box waits for the player; that box fits the
// screen.
#include "E2eSupport.h"
#include "GameProgram.h"
#include "XScreen.h"

#include "resources/ImageLib.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using e2e::Slurp;
using e2e::Within10Seconds;
using testing_support::ChildProcess;

using e2e::kGameTitle;
constexpr uint32_t kDesktopColour = 0x3060A0;
const platform::Rect kWhole{0, 0, 1024, 768};

size_t ColourCount(const std::vector<uint32_t>& pixels)
{
    return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

// One connection for the whole run: an X server resets when its last client leaves, and
// a test that opened its own could find the server in the midst of it.
XScreen& SharedScreen()
{
    static XScreen screen;
    return screen;
}

// The program's resident memory in kilobytes, from the kernel's account of it.
long ResidentKilobytes(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

TEST(GameWindow, ReachesTheMainMenuAndEndsInOrderOnAltF4)
{
    XScreen& screen = SharedScreen();
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    screen.PaintDesktop(kDesktopColour);

    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    const auto start = std::chrono::steady_clock::now();
    ChildProcess game({GAME_PROGRAM}, output, e2e::kGameEnvironment);
    ASSERT_TRUE(game.Started());

    EXPECT_TRUE(Within10Seconds(
        [&] { return screen.ShownWindows(kGameTitle) == std::vector<platform::Rect>{kWhole}; }))
        << Slurp(output);
    ASSERT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);
    const auto reached = std::chrono::steady_clock::now();
    std::cout
        << "Main menu reached " +
               std::to_string(
                   std::chrono::duration_cast<std::chrono::milliseconds>(reached - start).count()) +
               " ms after the start; resident memory " +
               std::to_string(ResidentKilobytes(game.Pid())) + " kB\n";
    // The logos play first; then the sea with its buttons, and on this first start the
    // dialog that asks for a profile.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const std::vector<uint32_t> shown = screen.Read(kWhole);
    ASSERT_EQ(shown.size(), size_t(kWhole.width * kWhole.height));
    e2e::KeepScreenshot(shown, kWhole.width, kWhole.height, SCREENSHOT_FOLDER "/main_menu.png");
    EXPECT_GT(ColourCount(shown), 200u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kDesktopColour), 0);

    // On the menus the window closes at once.
    ChildProcess xdotool({XDOTOOL_PROGRAM, "key", "alt+F4"}, folder.Path() + "xdotool.txt");
    ASSERT_TRUE(xdotool.Started());
    EXPECT_EQ(xdotool.Wait(10000), 0);
    EXPECT_EQ(game.Wait(10000), 0) << Slurp(output);

    const std::string log = Slurp(output);
    EXPECT_NE(log.find("Display is           1024 x  768 [ 4: 3]"), std::string::npos) << log;
    const std::string settings = Slurp(e2e::GameSettingsFile());
    EXPECT_NE(settings.find("InProgress=dword:0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ScreenMode=dword:1"), std::string::npos) << settings;
}

// The window gives the desktop the game's own icon to show with it: the very picture
// that the data build drew.
TEST(GameWindow, CarriesThePictureOfTheGamesIcon)
{
    XScreen& screen = SharedScreen();
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    const std::string picturePath =
        std::filesystem::path(GAME_PROGRAM).parent_path().string() + "/images/icon.png";
    const auto picture = Dudi::ImageLib::GetImage(picturePath, false);
    ASSERT_TRUE(picture) << picturePath;

    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    ChildProcess game({GAME_PROGRAM}, output, e2e::kGameEnvironment);
    ASSERT_TRUE(game.Started());
    XScreen::Icon icon;
    ASSERT_TRUE(e2e::WithinAMinute(
        [&]
        {
            icon = screen.WindowIcon(kGameTitle);
            return !icon.argb.empty();
        }))
        << "the window gives no icon\n"
        << Slurp(output);
    ASSERT_EQ(icon.width, picture->GetWidth());
    ASSERT_EQ(icon.height, picture->GetHeight());
    const uint32_t* drawn = picture->GetBits();
    const auto differ = std::mismatch(icon.argb.begin(), icon.argb.end(), drawn);
    EXPECT_TRUE(differ.first == icon.argb.end())
        << "pixel " << (differ.first - icon.argb.begin()) << " is " << std::hex << *differ.first
        << " where the picture has " << *differ.second;
    game.Terminate();
    EXPECT_EQ(game.Wait(60000), 0) << Slurp(output);
}

// A damaged profiles file: the start says so in a box, which waits for the player. The
// box names the file's full path, in a home folder as deep as a player's, and still fits
// the screen. The session's end closes the box, and the game ends in order all the same.
TEST(GameWindow, TheDamagedProfilesBoxFitsTheScreenAndTheSessionsEndClosesIt)
{
    XScreen& screen = SharedScreen();
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    testing_support::TempFolder folder;
    const std::string dataHome = folder.Path() + "home/a-player-with-a-long-name/.local/share";
    const std::string data = dataHome + "/Quillbrook/Azure_shoal_bazaar/";
    std::filesystem::create_directories(data);
    std::ofstream(data + "data.dat", std::ios::binary) << "no profiles at all";
    std::filesystem::remove(e2e::GameSettingsFile());

    const std::string output = folder.Path() + "output.txt";
    std::vector<std::string> environment = e2e::kGameEnvironment;
    environment.push_back("XDG_DATA_HOME=" + dataHome);
    ChildProcess game({GAME_PROGRAM}, output, environment);
    ASSERT_TRUE(game.Started());
    const char* caption = "Player Profiles";
    std::vector<platform::Rect> box;
    ASSERT_TRUE(e2e::WithinAMinute(
        [&]
        {
            box = screen.ShownWindows(caption);
            return box.size() == 1;
        }))
        << Slurp(output);
    EXPECT_TRUE(box.front().x >= 0 && box.front().Right() <= kWhole.width)
        << "box at x " << box.front().x << ", " << box.front().width << " wide";
    game.Terminate();
    EXPECT_EQ(game.Wait(60000), 0) << Slurp(output);
    EXPECT_TRUE(Within10Seconds([&] { return screen.ShownWindows(caption).empty(); }));
    const std::string settings = Slurp(e2e::GameSettingsFile());
    EXPECT_NE(settings.find("InProgress=dword:0"), std::string::npos) << settings;
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
