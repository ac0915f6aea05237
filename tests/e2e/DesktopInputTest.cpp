// End to end on an X server (run under Xvfb): clicks and keys that xdotool sends to the
// application's real window reach its widgets as the same calls that the desktop-free
// tests expect, and Alt+Enter switches to full screen and back to the same window.
//
// Xvfb runs no window manager: windows have no frame, and only the window's own size
// makes a full-screen window cover the screen. The desktop also repeats a mouse
// position when the mouse enters or leaves a window, so a move or a drag may be heard
// twice in a row; the journals are compared with such repeats folded.
#include "XScreen.h"

#include "support/ChildProcess.h"
#include "support/InputWidget.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"
#include "support/WindowTestApp.h"

#include "platform/system/Clock.h"
#include "platform/window/Window.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;

constexpr const char* kTitle = "Desktop input";

class DesktopInput : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SharedScreen().IsOpen()) << "no X server: run under xvfb-run";
        app.mTitle = L"Desktop input";
        app.Initialize();
        widget.Resize(20, 10, 400, 300);
        app.mWidgetManager->AddWidget(&widget);
        app.mWidgetManager->SetFocus(&widget);
        // The mouse starts off the window.
        Xdotool({"mousemove", "0", "0"});
        app.ShowMainWindow();
        ASSERT_TRUE(PumpUntil([&] { return app.mMainWindow->HasFocus(); }));
        journal.clear();
    }
    void TearDown() override { app.mWidgetManager->RemoveWidget(&widget); }

    // One connection for the whole run: an X server resets when its last client leaves.
    static XScreen& SharedScreen()
    {
        static XScreen screen;
        return screen;
    }

    // Input passes until the condition holds, for at most five seconds.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500; ++i)
        {
            app.Settle();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Runs xdotool with the arguments and waits for it.
    void Xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{XDOTOOL_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess xdotool(command, folder.Path() + "xdotool.txt");
        ASSERT_TRUE(xdotool.Started());
        ASSERT_EQ(xdotool.Wait(10000), 0) << folder.Read("xdotool.txt");
    }
    // Where a point of the client area is on the screen.
    std::vector<std::string> At(int x, int y)
    {
        const platform::Point origin = app.mMainWindow->ClientOrigin();
        return {"mousemove", std::to_string(origin.x + x), std::to_string(origin.y + y)};
    }
    // Sends the input and pumps until the journal has grown to the expected length;
    // the journal with repeats in a row folded.
    Journal Send(const std::vector<std::string>& arguments, size_t expected)
    {
        journal.clear();
        Xdotool(arguments);
        PumpUntil([&] { return Folded().size() >= expected; });
        // Anything that arrives late still shows.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        app.Settle();
        return Folded();
    }
    Journal Folded() const
    {
        Journal folded;
        for (const std::string& entry : journal)
        {
            if (folded.empty() || folded.back() != entry)
                folded.push_back(entry);
        }
        return folded;
    }
    std::vector<std::string> Then(std::vector<std::string> first,
                                  const std::vector<std::string>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    TempFolder folder;
    Journal journal;
    WindowTestApp app{journal};
    InputWidget widget{journal};
};

TEST_F(DesktopInput, ClicksDoubleClicksRightClicksAndTheWheel)
{
    EXPECT_EQ(Send(Then(At(120, 60), {"click", "1"}), 5),
              (Journal{"enter", "move 100,50", "down 100,50 1", "drag 100,50", "up 100,50 1"}));
    // Long enough after the first click not to make it a double click.
    EXPECT_EQ(Send({"sleep", "0.7", "click", "--repeat", "2", "--delay", "80", "1"}, 6),
              (Journal{"down 100,50 1", "drag 100,50", "up 100,50 1", "down 100,50 2",
                       "drag 100,50", "up 100,50 1"}));
    EXPECT_EQ(Send(Then(At(130, 70), {"click", "3"}), 4),
              (Journal{"move 110,60", "down 110,60 -1", "drag 110,60", "up 110,60 -1"}));
    EXPECT_EQ(Send({"click", "4", "click", "5", "click", "4"}, 3),
              (Journal{"wheel 1", "wheel -1", "wheel 1"}));
}

TEST_F(DesktopInput, ADragOutOfTheWindowStaysWithThePressedWidget)
{
    EXPECT_EQ(Send(Then(At(120, 60), {"mousedown", "1"}), 3),
              (Journal{"enter", "move 100,50", "down 100,50 1"}));
    EXPECT_TRUE(app.mMainWindow->HasCapture());
    EXPECT_EQ(Send(At(-30, 60), 2), (Journal{"drag -50,50", "leave"}));
    EXPECT_EQ(Send({"mouseup", "1"}, 2), (Journal{"drag -50,50", "up -50,50 1"}));
    EXPECT_FALSE(app.mMainWindow->HasCapture());
}

TEST_F(DesktopInput, KeysAndTheCharactersTheyMake)
{
    // xdotool lets go of the modifier first.
    EXPECT_EQ(Send({"key", "a", "ctrl+v", "BackSpace", "shift+b"}, 16),
              (Journal{"key down 65", "char 97", "key up 65", "key down 17", "key down 86",
                       "char 22", "key up 17", "key up 86", "key down 8", "char 8", "key up 8",
                       "key down 16", "key down 66", "char 66", "key up 16", "key up 66"}));
}

TEST_F(DesktopInput, AltEnterSwitchesToFullScreenAndBackToTheSameWindow)
{
    XScreen& screen = SharedScreen();
    const platform::Rect windowed = app.mMainWindow->ClientRect();
    // Centred on the 1024 x 768 screen, at the golden section down.
    EXPECT_EQ(windowed, (platform::Rect{192, 110, 640, 480}));
    EXPECT_EQ(screen.ShownWindows(kTitle), std::vector<platform::Rect>{windowed});

    Xdotool({"key", "alt+Return"});
    ASSERT_TRUE(PumpUntil([&] { return !app.mCurrentlyWindowed && app.mMainWindow->HasFocus(); }));
    EXPECT_TRUE(app.mMainWindow->IsFullScreen());
    const platform::Rect full{0, 0, 1024, 768};
    EXPECT_EQ(app.mMainWindow->ClientRect(), full);
    EXPECT_EQ(screen.ShownWindows(kTitle), std::vector<platform::Rect>{full});

    Xdotool({"key", "alt+Return"});
    ASSERT_TRUE(PumpUntil([&] { return app.mCurrentlyWindowed && app.mMainWindow->HasFocus(); }));
    EXPECT_EQ(app.mMainWindow->ClientRect(), windowed);
    EXPECT_EQ(screen.ShownWindows(kTitle), std::vector<platform::Rect>{windowed});
    // Input reaches the new window.
    const Journal typed = Send({"key", "x"}, 3);
    ASSERT_GE(typed.size(), 3u);
    EXPECT_EQ(Journal(typed.end() - 3, typed.end()),
              (Journal{"key down 88", "char 120", "key up 88"}));
}

TEST_F(DesktopInput, AltF4AsksTheApplicationToClose)
{
    app.allowClose = false;
    // The releases came while the close waited in the queue: nothing overtakes a close.
    EXPECT_EQ(Send({"key", "alt+F4"}, 3), (Journal{"key down 18", "key down 115", "can close?"}));
    app.allowClose = true;
    Send({"key", "alt+F4"}, 3);
    EXPECT_TRUE(app.mShutdown);
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
