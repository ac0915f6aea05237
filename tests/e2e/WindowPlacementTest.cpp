// Framed windows on a desktop with a window manager (openbox on a 1600 x 1200 X server
// under Xvfb), read back from the X server. A window knows the frame it will get before
// it is shown, and appears where it was put, wherever it draws its first frame. The
// built program, started as a player starts it (SDL's own choice of renderer, OpenGL),
// fits its window on the screen with that frame, centred at first, and comes back to
// the very place it was left: at the next start, after full screen and back, and in the
// playback of a recorded run; it ends in order with its place saved when the session
// ends.
#include "E2eSupport.h"
#include "GameProgram.h"
#include "WindowManagerDesktop.h"
#include "XScreen.h"

#include "platform/window/Window.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using e2e::kTenSecondsMs;
using e2e::Slurp;
using e2e::Within10Seconds;
using testing_support::ChildProcess;

// The game's title, text -1 of its text table.
constexpr const char* kTitle = "Azure Shoal Bazaar";
const platform::Rect kScreen{0, 0, 1600, 1200};
// The game keeps its window this far inside the work area, which is the whole screen here.
constexpr int kMargin = 4;

bool Inside(const platform::Rect& inner, const platform::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

std::string Describe(const XScreen::FramedWindow& window)
{
    std::ostringstream text;
    text << "client " << window.client.x << "," << window.client.y << " " << window.client.width
         << "x" << window.client.height << ", frame " << window.outer.x << "," << window.outer.y
         << " " << window.outer.width << "x" << window.outer.height;
    return text.str();
}

// A framed window (not full screen) whose whole frame is centred across the screen and
// at the golden section down.
bool Centred(const XScreen::FramedWindow& window)
{
    return window.outer.height > window.client.height &&
           window.outer.x == (kScreen.width - window.outer.width) / 2 &&
           window.outer.y == int((kScreen.height - window.outer.height) * 0.382);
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
        e2e::WriteGameSettings("ScreenMode=dword:0\n");
    }

    // Starts the game with these arguments, notes where its window first appears, lets
    // the user do something with it, and ends the session under it.
    XScreen::FramedWindow RunOnce(int start, const std::function<void(unsigned long)>& use = {},
                                  const std::vector<std::string>& arguments = {})
    {
        const std::string output = folder.Path() + "game" + std::to_string(start) + ".txt";
        std::vector<std::string> command{GAME_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess game(command, output, {"SDL_AUDIODRIVER=dummy"});
        EXPECT_TRUE(game.Started());
        std::vector<XScreen::FramedWindow> shown;
        EXPECT_TRUE(e2e::WithinAMinute(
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
        Xdotool({"windowmove", "--sync", std::to_string(id), std::to_string(x), std::to_string(y)});
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Within10Seconds(
            [&]
            {
                const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows(kTitle);
                return shown.size() == 1 && shown.front().outer.x == x &&
                       shown.front().outer.y == y;
            }));
    }

    // Alt+Enter as the user presses it in the game's window, once that has the focus: a
    // window made anew may be shown a while before the game gives it the focus.
    void PressAltEnter()
    {
        ASSERT_TRUE(Within10Seconds(
            [&]
            {
                const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows(kTitle);
                return shown.size() == 1 && screen.FocusedWindow() == shown.front().id;
            }));
        Xdotool({"key", "--clearmodifiers", "alt+Return"});
    }
    // Waits until the game's one window is as wanted; whether it came to be, and what
    // was seen last.
    bool ShownSo(const std::function<bool(const XScreen::FramedWindow&)>& wanted,
                 XScreen::FramedWindow& seen)
    {
        return Within10Seconds(
            [&]
            {
                const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows(kTitle);
                if (shown.size() != 1)
                    return false;
                seen = shown.front();
                return wanted(seen);
            });
    }
    // Waits until the game's one window has this client area; whether it came to.
    bool ShownAt(const platform::Rect& client)
    {
        XScreen::FramedWindow seen;
        return ShownSo([&](const XScreen::FramedWindow& window) { return window.client == client; },
                       seen);
    }
};

// When a window draws its first frame: SDL's OpenGL renderer, made then, makes the
// window anew.
struct FirstFrameCase
{
    const char* name;
    bool beforeShown;
};

class FramedWindow : public WindowPlacement, public testing::WithParamInterface<FirstFrameCase>
{
};

TEST_P(FramedWindow, KnowsItsFrameBeforeItIsShownAndAppearsWhereItWasPut)
{
    auto window = platform::Window::Create("Frame probe", 400, 300, 64, 64, false);
    ASSERT_NE(window, nullptr);
    // On a machine kept busy the window manager may be slow to answer; it must answer.
    const platform::Window::Frame frame = window->FrameExtents(kTenSecondsMs);
    EXPECT_GT(frame.top, 0);
    EXPECT_GE(frame.left, 0);
    window->Move(200, 150);
    const std::vector<uint32_t> black(400 * 300, 0xFF000000u);
    if (GetParam().beforeShown)
    {
        EXPECT_TRUE(window->ShowFrame(black.data(), 400, 300));
    }
    window->Show();
    if (!GetParam().beforeShown)
    {
        EXPECT_TRUE(window->ShowFrame(black.data(), 400, 300));
    }
    const platform::Rect client{200, 150, 400, 300};
    const platform::Rect outer{200 - frame.left, 150 - frame.top, 400 + frame.left + frame.right,
                               300 + frame.top + frame.bottom};
    XScreen::FramedWindow seen;
    EXPECT_TRUE(Within10Seconds(
        [&]
        {
            const std::vector<XScreen::FramedWindow> shown = screen.FramedWindows("Frame probe");
            if (shown.size() != 1)
                return false;
            seen = shown.front();
            return seen.client == client && seen.outer == outer;
        }))
        << Describe(seen);
    EXPECT_EQ(window->ClientRect(), client);
}

INSTANTIATE_TEST_SUITE_P(FirstFrames, FramedWindow,
                         testing::Values(FirstFrameCase{"DrawnBeforeItIsShown", true},
                                         FirstFrameCase{"DrawnOnceItIsShown", false}),
                         [](const testing::TestParamInfo<FirstFrameCase>& info)
                         { return std::string(info.param.name); });

TEST_F(WindowPlacement, TheFramedWindowFitsOnTheScreenAndComesBackWhereItWasLeft)
{
    // Centred on the first start, with all of its frame on the screen.
    const XScreen::FramedWindow first = RunOnce(1);
    EXPECT_EQ(first.client.width, 1024);
    EXPECT_EQ(first.client.height, 768);
    EXPECT_GT(first.outer.height, first.client.height);
    EXPECT_TRUE(Inside(first.client, first.outer));
    EXPECT_TRUE(Inside(first.outer, kScreen)) << Describe(first);
    EXPECT_TRUE(Centred(first)) << Describe(first);
    const std::string kept = Slurp(e2e::GameSettingsFile());
    EXPECT_NE(kept.find("InProgress=dword:0"), std::string::npos);
    EXPECT_EQ(StoredNumber(kept, "PreferredX"), first.outer.x) << kept;
    EXPECT_EQ(StoredNumber(kept, "PreferredY"), first.outer.y) << kept;
    const XScreen::FramedWindow second = RunOnce(2);
    EXPECT_EQ(second.client, first.client);
    EXPECT_EQ(second.outer, first.outer);

    // Moved by the user (to a place inside the work area's margin of four pixels), it
    // is kept where it was left, to the pixel.
    const XScreen::FramedWindow moved =
        RunOnce(3, [&](unsigned long id) { MoveWindow(id, 200, 5); });
    EXPECT_EQ(moved.outer.x, 200);
    EXPECT_EQ(moved.outer.y, 5);
    const std::string settings = Slurp(e2e::GameSettingsFile());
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
    const XScreen::FramedWindow left =
        RunOnce(1,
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

TEST_F(WindowPlacement, AFirstStartInFullScreenGoesToACentredWindowAndKeepsItThere)
{
    // A new player: no settings, so the game starts full screen.
    std::filesystem::remove(e2e::GameSettingsFile());
    XScreen::FramedWindow windowed;
    const XScreen::FramedWindow left =
        RunOnce(1,
                [&](unsigned long)
                {
                    ASSERT_TRUE(ShownAt(kScreen)) << "full screen at the start";
                    PressAltEnter();
                    ASSERT_TRUE(ShownSo(Centred, windowed)) << Describe(windowed);
                    EXPECT_TRUE(Inside(windowed.outer, kScreen)) << Describe(windowed);
                    for (int trip = 1; trip <= 2; ++trip)
                    {
                        PressAltEnter();
                        ASSERT_TRUE(ShownAt(kScreen)) << "full screen, trip " << trip;
                        PressAltEnter();
                        XScreen::FramedWindow back;
                        ASSERT_TRUE(ShownSo([&](const XScreen::FramedWindow& window)
                                            { return window.outer == windowed.outer; },
                                            back))
                            << "trip " << trip << ": " << Describe(back) << " instead of "
                            << Describe(windowed);
                        EXPECT_EQ(back.client, windowed.client) << "trip " << trip;
                    }
                });
    EXPECT_EQ(left.client, windowed.client);
    // The place kept is the frame's corner on the screen.
    const std::string settings = Slurp(e2e::GameSettingsFile());
    EXPECT_EQ(StoredNumber(settings, "ScreenMode"), 0) << settings;
    EXPECT_EQ(StoredNumber(settings, "PreferredX"), windowed.outer.x) << settings;
    EXPECT_EQ(StoredNumber(settings, "PreferredY"), windowed.outer.y) << settings;
    const XScreen::FramedWindow again = RunOnce(2);
    EXPECT_EQ(again.client, windowed.client) << Describe(again);
    EXPECT_EQ(again.outer, windowed.outer) << Describe(again);
}

// A place kept in the settings, and where the window's frame then appears: there, or
// pushed inside the work area's margin when the place, from an older run or an edited
// file, would leave part of the frame off the screen.
struct StoredPlaceCase
{
    const char* name;
    int storedX, storedY;
    // The frame's corner for a frame of this size.
    std::function<platform::Point(const platform::Rect& outer)> expected;
};

class StoredPlace : public WindowPlacement, public testing::WithParamInterface<StoredPlaceCase>
{
};

TEST_P(StoredPlace, TheWindowOpensWithItsFrameThereAndInAPlaybackToo)
{
    const StoredPlaceCase& test = GetParam();
    const std::string place = "PreferredX=dword:" + std::to_string(uint32_t(test.storedX)) +
                              "\nPreferredY=dword:" + std::to_string(uint32_t(test.storedY)) + "\n";
    e2e::WriteGameSettings("ScreenMode=dword:0\n" + place);
    const XScreen::FramedWindow windowed = RunOnce(1);
    const platform::Point expected = test.expected(windowed.outer);
    EXPECT_EQ(windowed.outer.x, expected.x) << Describe(windowed);
    EXPECT_EQ(windowed.outer.y, expected.y) << Describe(windowed);
    EXPECT_TRUE(Inside(windowed.outer, kScreen)) << Describe(windowed);

    // A run recorded full screen plays back in a window, which the player's own
    // settings place.
    e2e::WriteGameSettings("ScreenMode=dword:1\n");
    const XScreen::FramedWindow recorded = RunOnce(2, {}, {"-record"});
    EXPECT_EQ(recorded.client, kScreen);
    e2e::WriteGameSettings("ScreenMode=dword:1\n" + place);
    const XScreen::FramedWindow played = RunOnce(3, {}, {"-play"});
    EXPECT_EQ(played.client, windowed.client) << Describe(played);
    EXPECT_EQ(played.outer, windowed.outer) << Describe(played);
    // The playback leaves the settings as they were.
    const std::string settings = Slurp(e2e::GameSettingsFile());
    EXPECT_EQ(StoredNumber(settings, "PreferredX"), test.storedX) << settings;
    EXPECT_EQ(StoredNumber(settings, "PreferredY"), test.storedY) << settings;
}

INSTANTIATE_TEST_SUITE_P(
    Places, StoredPlace,
    testing::Values(
        StoredPlaceCase{"OnTheScreen", 62, 80,
                        [](const platform::Rect&) {
                            return platform::Point{62, 80};
                        }},
        // Where a frame's size too much was once kept for a window left in the corner.
        StoredPlaceCase{"AboveTheMargin", 1, 20,
                        [](const platform::Rect&) {
                            return platform::Point{kMargin, 20};
                        }},
        StoredPlaceCase{
            "OffTheScreen", -500, 5000,
            [](const platform::Rect& outer) {
                return platform::Point{kMargin, kScreen.height - kMargin - outer.height};
            }}),
    [](const testing::TestParamInfo<StoredPlaceCase>& info)
    { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
