// The fixture of the tests of framed windows: a desktop with a window manager (openbox)
// on the test's X server. One connection and one window manager serve the whole test
// program, since an X server resets when its last client leaves; each test starts once
// the manager answers requests, with a folder of its own for what it keeps.
#pragma once

#include "E2eSupport.h"
#include "XScreen.h"

#include "platform/window/Window.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

class WindowManagerDesktop : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sScreen = new XScreen();
        sWindowManager = new testing_support::ChildProcess(
            {OPENBOX_PROGRAM}, sWindowManagerOutput.Path() + "openbox.txt");
    }
    static void TearDownTestSuite()
    {
        delete sWindowManager;
        delete sScreen;
    }

    void SetUp() override
    {
        ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
        ASSERT_TRUE(sWindowManager->Started());
        ASSERT_TRUE(e2e::Within10Seconds([&] { return screen.WindowManagerRuns(); }))
            << sWindowManagerOutput.Read("openbox.txt");
        // Announced is not yet at work: on a busy machine its start goes on for a while,
        // until it tells a window of the test's own what frame it will give it.
        const auto probe = platform::Window::Create("Window manager probe", 16, 16, 0, 0, false);
        ASSERT_NE(probe, nullptr);
        ASSERT_GT(probe->FrameExtents(kAMinuteMs).top, 0)
            << sWindowManagerOutput.Read("openbox.txt");
    }

    static constexpr uint32_t kAMinuteMs = 60000;
    inline static XScreen* sScreen = nullptr;
    inline static testing_support::TempFolder sWindowManagerOutput;
    inline static testing_support::ChildProcess* sWindowManager = nullptr;
    XScreen& screen = *sScreen;
    testing_support::TempFolder folder;
};
