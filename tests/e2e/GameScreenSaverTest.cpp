// The built program and the X server's own screen saver, on a desktop with a window
// manager (openbox on Xvfb) and the screen saver's timeout cut to a few seconds: in a
// window, once it has loaded, the game lets the screen saver start when the player has
// been away for that long, and the next input ends it; full screen, it holds the screen
// saver off.
#include "E2eSupport.h"
#include "GameProgram.h"
#include "WindowManagerDesktop.h"
#include "XScreen.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using e2e::Slurp;
using e2e::Within10Seconds;
using e2e::WithinAMinute;
using testing_support::ChildProcess;

constexpr int kTimeoutSeconds = 3;
const platform::Rect kScreen{0, 0, 1600, 1200};

class GameScreenSaver : public WindowManagerDesktop
{
protected:
    void TearDown() override
    {
        screen.SetScreenSaverTimeout(0);
        screen.ForceScreenSaver(false);
    }
};

TEST_F(GameScreenSaver, StartsOverTheLoadedGameInAWindowAndNeverOverItFullScreen)
{
    e2e::WriteGameSettings("ScreenMode=dword:0\n");
    const std::string output = folder.Path() + "game.txt";
    ChildProcess game({GAME_PROGRAM}, output, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);
    const unsigned long window = ShownFramedWindow(e2e::kGameTitle);
    ASSERT_NE(window, 0u);

    // The player walks away from the loaded game in its window.
    screen.SetScreenSaverTimeout(kTimeoutSeconds);
    screen.ResetScreenSaver();
    EXPECT_TRUE(WithinAMinute([&] { return screen.ScreenSaverRuns(); }))
        << "idle for " << screen.IdleMs() << " ms";
    // And comes back.
    const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows(e2e::kGameTitle);
    ASSERT_EQ(shown.size(), 1u);
    const platform::Rect& client = shown.front().client;
    Xdotool({"mousemove", std::to_string(client.x + client.width / 2),
             std::to_string(client.y + client.height / 2)});
    EXPECT_TRUE(Within10Seconds([&] { return !screen.ScreenSaverRuns(); }));

    // Full screen the screen saver's time comes and goes without it.
    Xdotool({"windowactivate", "--sync", std::to_string(window)});
    Xdotool({"key", "--clearmodifiers", "alt+Return"});
    ASSERT_TRUE(Within10Seconds(
        [&]
        {
            const std::vector<XScreen::FramedWindow> now = screen.FramedWindows(e2e::kGameTitle);
            return now.size() == 1 && now.front().client == kScreen;
        }));
    ASSERT_TRUE(
        WithinAMinute([&] { return screen.IdleMs() >= (kTimeoutSeconds + 1) * 1000ul; }));
    EXPECT_FALSE(screen.ScreenSaverRuns());

    game.Terminate();
    EXPECT_EQ(game.Wait(10000), 0) << Slurp(output);
}

} // namespace
