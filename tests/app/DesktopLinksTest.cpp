// The application's clipboard in Latin-1 over the desktop's UTF-8, and the web page it
// opens: launched once while pending, judged opened when the application goes to the
// background and failed when it stays in front.
#include "DesktopEvents.h"
#include "support/TempFolder.h"
#include "support/WindowTestApp.h"

#include "platform/window/Clipboard.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;

// Tests the application's clipboard conversion and its launching of web pages. LinkApp records
// each UrlOpened and UrlOpenFailed call in a shared journal before passing it on, so tests read
// outcomes as ordered strings. The fixture installs a fake clock and puts a do-nothing xdg-open
// script alone on PATH, restoring PATH afterwards; NoOpener points PATH at a folder with no
// opener. PendingUrlTest sets the launch time, the timer-resume tick and the active flag directly,
// then calls CheckPendingUrl once to see whether the pending address is judged opened, failed or
// still pending.
class LinkApp : public WindowTestApp
{
public:
    using WindowTestApp::WindowTestApp;
    void UrlOpened(const std::string& url) override
    {
        mJournal.push_back("opened " + url);
        WindowTestApp::UrlOpened(url);
    }
    void UrlOpenFailed(const std::string& url) override
    {
        mJournal.push_back("failed " + url);
        WindowTestApp::UrlOpenFailed(url);
    }
};

class DesktopLinksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        app.Initialize();
        app.Settle();
        // An opener that does nothing; PATH leads only to it.
        const std::string opener = folder.Write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
        // owner_all makes the script executable; without execute permission it could not be run as
        // the opener.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (folder.Path() + "bin").c_str(), 1);
    }
    // The fake clock is detached here because it is destroyed along with the fixture.
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        platform::SetClock(nullptr);
    }
    void NoOpener() { setenv("PATH", (folder.Path() + "nowhere").c_str(), 1); }

    platform::FakeClock clock{20000};
    TempFolder folder;
    std::string oldPath;
    Journal journal;
    // app is declared after journal, and members are built in declaration order, so the journal it
    // is given already exists.
    LinkApp app{journal};
};

TEST_F(DesktopLinksTest, TheClipboardHoldsLatinOneTextAsUtf8)
{
    // CopyTextToClipboard takes Latin-1: the single byte E9 becomes the UTF-8 pair C3 A9 on the
    // desktop, and pasting turns it back.
    app.CopyTextToClipboard("Caf\xE9");
    EXPECT_EQ(platform::GetClipboardText(), "Caf\xC3\xA9");
    EXPECT_EQ(app.PasteTextFromClipboard(), "Caf\xE9");
    // A snowman and a character beyond 16 bits: one "?" each.
    platform::SetClipboardText("\xE2\x98\x83\xF0\x9F\x90\x9F!");
    EXPECT_EQ(app.PasteTextFromClipboard(), "?" "?!");
}

TEST_F(DesktopLinksTest, ThePendingAddressIsNotLaunchedAgain)
{
    ASSERT_TRUE(app.LaunchUrl("http://example.org", false));
    // Without an opener a second launch would fail: it succeeds only by not launching.
    NoOpener();
    EXPECT_TRUE(app.LaunchUrl("http://example.org", false));
    // The repeat launch reports nothing, neither opened nor failed, while the address stays
    // pending.
    EXPECT_TRUE(journal.empty());
    // A different address is launched, fails for lack of an opener and is reported failed;
    // mOpeningUrl ends false.
    EXPECT_FALSE(app.LaunchUrl("http://example.org/other", false));
    EXPECT_EQ(journal, Journal{"failed http://example.org/other"});
    EXPECT_FALSE(app.mOpeningUrl);
}

TEST_F(DesktopLinksTest, AnAddressThatIsNotAWebPageFails)
{
    // Only web addresses are launched; a file: address is reported failed.
    EXPECT_FALSE(app.LaunchUrl("file:///etc/passwd", false));
    EXPECT_EQ(journal, Journal{"failed file:///etc/passwd"});
}

TEST_F(DesktopLinksTest, GoingToTheBackgroundOpensThePageAndQuitsWhenAsked)
{
    ASSERT_TRUE(app.LaunchUrl("https://example.org", true));
    // The focus-lost event reaches the application through SDL's queue, as the desktop would send
    // it.
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_FOCUS_LOST);
    app.Settle();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "opened https://example.org"),
              journal.end());
    // The true passed to LaunchUrl asked the application to shut down once the page opened.
    EXPECT_TRUE(app.mShutdown);
}

// outcome is the journal's first entry after one check, or "pending" when the journal is empty.
struct PendingCase
{
    const char* name;
    bool active;
    uint32_t calmMs;   // since the timer last resumed
    uint32_t launchMs; // since the launch
    const char* outcome;
};

class PendingUrlTest : public DesktopLinksTest, public testing::WithParamInterface<PendingCase>
{
};

TEST_P(PendingUrlTest, IsJudgedAfterACalmPeriod)
{
    const PendingCase& c = GetParam();
    ASSERT_TRUE(app.LaunchUrl("http://example.org", false));
    // Both times are set relative to mUrlOpenTime, so each row controls the time since launch and
    // the time since the timer resumed exactly.
    const uint32_t now = app.mUrlOpenTime + c.launchMs;
    app.mTimerResumeTick = now - c.calmMs;
    app.mActive = c.active;
    app.CheckPendingUrl(now);
    EXPECT_EQ(journal.empty() ? std::string("pending") : journal.front(), std::string(c.outcome));
}

// While inactive, a launch 8001 ms old with 6000 ms of calm is judged opened, but not at 8000 ms,
// nor with only 5000 ms of calm; while active, 12001 ms gives failed and 10000 ms stays pending.
INSTANTIATE_TEST_SUITE_P(
    Rules, PendingUrlTest,
    testing::Values(
        PendingCase{"InactiveAfterEightSeconds", false, 6000, 8001, "opened http://example.org"},
        PendingCase{"InactiveTooSoon", false, 6000, 8000, "pending"},
        PendingCase{"InactiveButTimerJustResumed", false, 5000, 9000, "pending"},
        PendingCase{"ActiveAfterTwelveSeconds", true, 6000, 12001, "failed http://example.org"},
        PendingCase{"ActiveAfterTenSeconds", true, 6000, 10000, "pending"}),
    [](const testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

} // namespace
