// Framed windows on a desktop with a window manager (openbox on a 1280 x 800 X server
// under Xvfb). A window knows the frame it will get before it is shown, and appears
// where it was put. The built program, started as a user who prefers a window would
// start it, fits its window on the screen with that frame, ends in order with its
// place saved when the session ends, and comes back to that very place every time.
#include "E2eSupport.h"
#include "WindowManagerDesktop.h"
#include "XScreen.h"

#include "platform/files/Folders.h"
#include "platform/window/Window.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using e2e::Slurp;
using e2e::kTenSecondsMs;
using e2e::Within10Seconds;
using testing_support::ChildProcess;

// The game's title, text -1 of its text table.
constexpr const char* kTitle = "Azure Shoal Bazaar";
const platform::Rect kScreen{0, 0, 1280, 800};

std::string SettingsFile()
{
    return platform::SettingsRoot("Quillbrook", "Coralia") + "settings.cfg";
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

// A number of the settings file, which keeps them as unsigned 32-bit words.
int StoredNumber(const std::string& settings, const std::string& name)
{
    const std::string key = "\n" + name + "=dword:";
    const size_t at = settings.find(key);
    return at == std::string::npos ? 0
                                   : int(uint32_t(std::stoul(settings.substr(at + key.size()))));
}

class WindowPlacement : public WindowManagerDesktop
{
protected:
    void SetUp() override
    {
        WindowManagerDesktop::SetUp();
        if (HasFatalFailure())
            return;
        // The user left the game in a window last time.
        std::filesystem::create_directories(platform::SettingsRoot("Quillbrook", "Coralia"));
        std::ofstream(SettingsFile()) << "ScreenMode=dword:0\n";
    }

    // Starts the game, notes where its window is, lets the user do something with it,
    // and ends the session under it.
    XScreen::FramedWindow RunOnce(int start, const std::function<void(unsigned long)>& use = {})
    {
        const std::string output = folder.Path() + "game" + std::to_string(start) + ".txt";
        // SDL's software renderer: its OpenGL one loads and unloads Mesa's driver, whose
        // allocations the leak checker cannot name.
        ChildProcess game({GAME_PROGRAM}, output,
                          {"SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                           "SDL_FRAMEBUFFER_ACCELERATION=0"});
        EXPECT_TRUE(game.Started());
        std::vector<XScreen::FramedWindow> shown;
        EXPECT_TRUE(Within10Seconds(
            [&]
            {
                shown = screen.FramedWindows(kTitle);
                return shown.size() == 1;
            }))
            << Slurp(output);
        EXPECT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);
        if (!shown.empty() && use)
        {
            use(shown.front().id);
            shown = screen.FramedWindows(kTitle);
        }
        game.Terminate();
        EXPECT_EQ(game.Wait(10000), 0) << Slurp(output);
        return shown.empty() ? XScreen::FramedWindow{} : shown.front();
    }

    // Moves the window's frame to (x, y), as the user dragging it would, and waits
    // until the screen shows it there. The game need not have taken the move in yet:
    // the end of its session reads the window's place from the window itself.
    void MoveWindow(unsigned long id, int x, int y)
    {
        ChildProcess xdotool({XDOTOOL_PROGRAM, "windowmove", "--sync", std::to_string(id),
                              std::to_string(x), std::to_string(y)},
                             folder.Path() + "xdotool.txt");
        ASSERT_TRUE(xdotool.Started());
        ASSERT_EQ(xdotool.Wait(10000), 0) << folder.Read("xdotool.txt");
        ASSERT_TRUE(Within10Seconds(
            [&]
            {
                const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows(kTitle);
                return shown.size() == 1 && shown.front().outer.x == x &&
                       shown.front().outer.y == y;
            }));
    }

    // Alt+Enter as the user presses it in the game's window, which has the focus.
    void PressAltEnter()
    {
        ChildProcess xdotool({XDOTOOL_PROGRAM, "key", "--clearmodifiers", "alt+Return"},
                             folder.Path() + "xdotool.txt");
        ASSERT_TRUE(xdotool.Started());
        ASSERT_EQ(xdotool.Wait(10000), 0) << folder.Read("xdotool.txt");
    }
    // Waits until the game's one window has this client area; whether it came to.
    bool ShownAt(const platform::Rect& client)
    {
        return Within10Seconds(
            [&]
            {
                const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows(kTitle);
                return shown.size() == 1 && shown.front().client == client;
            });
    }
};

TEST_F(WindowPlacement, AWindowKnowsItsFrameBeforeItIsShownAndAppearsWhereItWasPut)
{
    auto window = platform::Window::Create("Frame probe", 400, 300, 64, 64, false);
    ASSERT_NE(window, nullptr);
    // On a machine kept busy the window manager may be slow to answer; it must answer.
    const platform::Window::Frame frame = window->FrameExtents(kTenSecondsMs);
    EXPECT_GT(frame.top, 0);
    EXPECT_GE(frame.left, 0);
    window->Move(200, 150);
    window->Show();
    std::vector<XScreen::FramedWindow> shown;
    ASSERT_TRUE(Within10Seconds(
        [&]
        {
            shown = screen.FramedWindows("Frame probe");
            return shown.size() == 1;
        }));
    EXPECT_EQ(shown.front().client, (platform::Rect{200, 150, 400, 300}));
    EXPECT_EQ(shown.front().outer,
              (platform::Rect{200 - frame.left, 150 - frame.top, 400 + frame.left + frame.right,
                              300 + frame.top + frame.bottom}));
}

TEST_F(WindowPlacement, TheFramedWindowFitsOnTheScreenAndComesBackWhereItWasLeft)
{
    // Centred on the first start, with all of its frame on the screen.
    const XScreen::FramedWindow first = RunOnce(1);
    EXPECT_EQ(first.client.width, 1024);
    EXPECT_EQ(first.client.height, 768);
    EXPECT_GT(first.outer.height, first.client.height);
    EXPECT_TRUE(Inside(first.client, first.outer));
    EXPECT_TRUE(Inside(first.outer, kScreen)) << first.outer.x << "," << first.outer.y << " "
                                              << first.outer.width << "x" << first.outer.height;
    EXPECT_NE(Slurp(SettingsFile()).find("InProgress=dword:0"), std::string::npos);
    const XScreen::FramedWindow second = RunOnce(2);
    EXPECT_EQ(second.client, first.client);
    EXPECT_EQ(second.outer, first.outer);

    // Moved by the user (to a place inside the work area's margin of four pixels), it
    // is kept where it was left, to the pixel.
    const XScreen::FramedWindow moved =
        RunOnce(3, [&](unsigned long id) { MoveWindow(id, 200, 5); });
    EXPECT_EQ(moved.outer.x, 200);
    EXPECT_EQ(moved.outer.y, 5);
    const std::string settings = Slurp(SettingsFile());
    EXPECT_EQ(StoredNumber(settings, "PreferredX"), 200) << settings;
    EXPECT_EQ(StoredNumber(settings, "PreferredY"), 5) << settings;
    for (int start = 4; start <= 5; ++start)
    {
        const XScreen::FramedWindow again = RunOnce(start);
        EXPECT_EQ(again.client, moved.client) << "start " << start;
        EXPECT_EQ(again.outer, moved.outer) << "start " << start;
    }
}

TEST_F(WindowPlacement, FullScreenAndBackLeavesTheWindowWhereItWasNowAndAtTheNextStart)
{
    platform::Rect before{};
    const XScreen::FramedWindow left = RunOnce(
        1,
        [&](unsigned long id)
        {
            MoveWindow(id, 131, 6);
            const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows(kTitle);
            ASSERT_EQ(shown.size(), 1u);
            before = shown.front().client;
            for (int trip = 1; trip <= 4; ++trip)
            {
                PressAltEnter();
                ASSERT_TRUE(ShownAt(kScreen)) << "full screen, trip " << trip;
                PressAltEnter();
                ASSERT_TRUE(ShownAt(before)) << "back in the window, trip " << trip;
            }
        });
    EXPECT_EQ(left.client, before);
    const XScreen::FramedWindow again = RunOnce(2);
    EXPECT_EQ(again.client, before);
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
