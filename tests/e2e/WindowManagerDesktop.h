// The fixture of the tests of framed windows: a desktop with a window manager (openbox)
// on the test's X server. One connection and one window manager serve the whole test
// program, all of its test suites, and go when it ends: an X server resets when its last
// client leaves, and refuses connections meanwhile. Each test starts once the manager
// answers requests, with a folder of its own for what it keeps.
#pragma once

#include "E2eSupport.h"
#include "XScreen.h"

#include "platform/window/Window.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class WindowManagerDesktop : public testing::Test
{
protected:
    static XScreen& SharedScreen()
    {
        static XScreen shared;
        return shared;
    }
    static testing_support::TempFolder& WindowManagerOutput()
    {
        static testing_support::TempFolder output;
        return output;
    }
    // Made after the connection, so gone before it.
    static testing_support::ChildProcess& WindowManager()
    {
        SharedScreen();
        static testing_support::ChildProcess manager({OPENBOX_PROGRAM},
                                                     WindowManagerOutput().Path() + "openbox.txt");
        return manager;
    }

    void SetUp() override
    {
        ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
        ASSERT_TRUE(WindowManager().Started());
        ASSERT_TRUE(e2e::Within10Seconds([&] { return screen.WindowManagerRuns(); }))
            << WindowManagerOutput().Read("openbox.txt");
        // Announced is not yet at work: on a busy machine its start goes on for a while,
        // until it tells a window of the test's own what frame it will give it.
        const auto probe = platform::Window::Create("Window manager probe", 16, 16, 0, 0, false);
        ASSERT_NE(probe, nullptr);
        ASSERT_GT(probe->FrameExtents(kAMinuteMs).top, 0)
            << WindowManagerOutput().Read("openbox.txt");
    }

    // The X window of the one framed window of that title, once it is shown (within ten
    // seconds); 0 when it is not.
    unsigned long ShownFramedWindow(const std::string& title)
    {
        std::vector<XScreen::FramedWindow> shown;
        if (!e2e::Within10Seconds(
                [&]
                {
                    shown = screen.FramedWindows(title);
                    return shown.size() == 1;
                }))
            return 0;
        return shown.front().id;
    }

    // Runs xdotool (XDOTOOL_PROGRAM) with the arguments and waits for it.
    void Xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{XDOTOOL_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        testing_support::ChildProcess xdotool(command, folder.Path() + "xdotool.txt");
        ASSERT_TRUE(xdotool.Started());
        ASSERT_EQ(xdotool.Wait(10000), 0) << folder.Read("xdotool.txt");
    }

    static constexpr uint32_t kAMinuteMs = 60000;
    XScreen& screen = SharedScreen();
    testing_support::TempFolder folder;
};
