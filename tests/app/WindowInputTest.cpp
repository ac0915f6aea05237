// Desktop events through the window procedure and the deferred queue to the widgets:
// clicks, double clicks, the wheel, drags that hold the mouse, keys and the characters
// they make, Alt+Enter and Alt+F4, minimising (and staying an icon while disabled),
// losing the focus with keys held, closing, the timer's mouse check, the queue's
// coalescing and screen-saver mode.
#include "DesktopEvents.h"
#include "support/InputWidget.h"
#include "support/WindowTestApp.h"

#include "support/TempFolder.h"

#include "platform/files/Folders.h"
#include "platform/window/WinCodes.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;
namespace Msg = platform::WindowMessage;

// Each test builds a fresh application and input widget that write into one shared journal, so the
// expected vectors give the order in which both saw events. Members are built in declaration
// order, so the clock and journal exist before the app and widget that are built from them.
class WindowInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fake clock is installed before Start, so anything Initialize reads from the clock
        // comes from it.
        platform::SetClock(&clock);
        Start();
    }
    void TearDown() override
    {
        // The widget lives in the fixture, so it is taken out of the manager before the members
        // are destroyed.
        app.mWidgetManager->RemoveWidget(&widget);
        // Unhooks the clock before the fixture, and the clock with it, goes away.
        platform::SetClock(nullptr);
    }
    // Starts the application with the widget at (20, 10) taking the keys.
    void Start()
    {
        app.Initialize();
        // Placing the widget at (20, 10) makes its coordinates the window's minus that offset: a
        // press at window (120, 60) reaches it as 100,50.
        widget.Resize(20, 10, 400, 300);
        app.mWidgetManager->AddWidget(&widget);
        app.mWidgetManager->SetFocus(&widget);
        // Settling and then clearing the journal drops whatever startup produced, so each test's
        // expected journal starts with its own events.
        app.Settle();
        journal.clear();
    }
    // A press and a release at one point with the same click count; as the double-click tests
    // show, only the press reports the count.
    void Click(uint8_t button, uint8_t clicks, int x, int y)
    {
        PushButton(app.Window(), true, button, clicks, x, y);
        PushButton(app.Window(), false, button, clicks, x, y);
    }
    void Key(bool down, SDL_Keycode sym, SDL_Scancode code)
    {
        PushKey(app.Window(), down, sym, code);
    }

    // The clock starts at tick 20000 rather than zero.
    platform::FakeClock clock{20000};
    Journal journal;
    WindowTestApp app{journal};
    InputWidget widget{journal};
};

TEST_F(WindowInputTest, AClickArrivesAsMoveThenDownAndUp)
{
    Click(SDL_BUTTON_LEFT, 1, 120, 60);
    app.Settle();
    // The press first moves the mouse into the window, hence enter and move before down, and a
    // drag is reported at the press point before the release.
    EXPECT_EQ(journal,
              (Journal{"enter", "move 100,50", "down 100,50 1", "drag 100,50", "up 100,50 1"}));
    EXPECT_TRUE(app.mMouseInWindow);
    // Capture is let go once no button is held.
    EXPECT_FALSE(app.mMainWindow->HasCapture());
}

TEST_F(WindowInputTest, ADoubleClickIsTheSecondPressWithCodeTwo)
{
    Click(SDL_BUTTON_LEFT, 1, 120, 60);
    Click(SDL_BUTTON_LEFT, 2, 120, 60);
    app.Settle();
    // The second press carries 2; its release is still reported with 1.
    EXPECT_EQ(journal, (Journal{"enter", "move 100,50", "down 100,50 1", "drag 100,50",
                                "up 100,50 1", "down 100,50 2", "drag 100,50", "up 100,50 1"}));
}

TEST_F(WindowInputTest, RightAndMiddleClicksHaveTheirCodes)
{
    Click(SDL_BUTTON_RIGHT, 1, 30, 20);
    Click(SDL_BUTTON_RIGHT, 2, 30, 20);
    Click(SDL_BUTTON_MIDDLE, 1, 30, 20);
    // The middle button's double click is not taken at all, and its release finds no
    // press to end.
    Click(SDL_BUTTON_MIDDLE, 2, 30, 20);
    app.Settle();
    // Right presses have negative codes, -1 single and -2 double, and the middle button has 3;
    // window (30, 20) minus the widget's (20, 10) gives 10,10. Only three downs and three ups
    // appear, since the middle double click adds nothing.
    EXPECT_EQ(journal, (Journal{"enter", "move 10,10", "down 10,10 -1", "drag 10,10", "up 10,10 -1",
                                "down 10,10 -2", "drag 10,10", "up 10,10 -1", "down 10,10 3",
                                "drag 10,10", "up 10,10 3"}));
    EXPECT_FALSE(app.mMainWindow->HasCapture());
}

TEST_F(WindowInputTest, TheWheelTurnsTheFocusWidgetInWholeNotches)
{
    PushWheel(app.Window(), 1.0f);
    PushWheel(app.Window(), -3.0f);
    // A fine wheel's half notch is no notch yet.
    PushWheel(app.Window(), 0.5f);
    app.Settle();
    // Each wheel event reaches the widget, the half notch as a turn of 0.
    EXPECT_EQ(journal, (Journal{"wheel 1", "wheel -3", "wheel 0"}));
}

// Window x -30 is 50 left of the widget's edge at 20, so the drag is reported at -50,50, with
// leave after the move out. Releasing the left button while the right is still down keeps the
// capture.
TEST_F(WindowInputTest, ADragHoldsTheMouseUntilTheLastButtonIsLetGoOf)
{
    PushButton(app.Window(), true, SDL_BUTTON_LEFT, 1, 120, 60);
    PushMotion(app.Window(), -30, 60); // out of the window
    PushButton(app.Window(), true, SDL_BUTTON_RIGHT, 1, -30, 60);
    PushButton(app.Window(), false, SDL_BUTTON_LEFT, 1, -30, 60);
    app.Settle();
    EXPECT_TRUE(app.mMainWindow->HasCapture());
    EXPECT_EQ(journal, (Journal{"enter", "move 100,50", "down 100,50 1", "drag -50,50", "leave",
                                "drag -50,50", "down -50,50 -1", "drag -50,50", "up -50,50 1"}));
    journal.clear();
    // Letting go of the last held button ends the capture.
    PushButton(app.Window(), false, SDL_BUTTON_RIGHT, 1, -30, 60);
    app.Settle();
    EXPECT_FALSE(app.mMainWindow->HasCapture());
    EXPECT_EQ(journal, (Journal{"drag -50,50", "up -50,50 -1"}));
}

TEST_F(WindowInputTest, KeysAndTheCharactersTheyMakeReachTheFocusWidget)
{
    Key(true, SDLK_a, SDL_SCANCODE_A);
    PushText(app.Window(), "a");
    Key(false, SDLK_a, SDL_SCANCODE_A);
    Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    Key(true, SDLK_v, SDL_SCANCODE_V);
    app.Settle();
    EXPECT_TRUE(app.mCtrlDown);
    Key(false, SDLK_v, SDL_SCANCODE_V);
    Key(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    Key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
    PushText(app.Window(), "\xC3\x89");
    app.Settle();
    EXPECT_FALSE(app.mCtrlDown);
    // Keys arrive as virtual key codes (A 65, Ctrl 17, V 86, Backspace 8, Shift 16) and text as
    // characters. Ctrl+V makes character 22, which is 86 with only its low five bits kept;
    // Backspace makes character 8 with no text event; the two bytes of text make the single
    // character 201.
    EXPECT_EQ(journal, (Journal{"key down 65", "char 97", "key up 65", "key down 17", "key down 86",
                                "char 22", "key up 86", "key up 17", "key down 8", "char 8",
                                "key down 16", "char 201"}));
    // Shift was never released, so it still counts as held.
    EXPECT_TRUE(app.mWidgetManager->mKeyDown[16]);
}

TEST_F(WindowInputTest, AltEnterSwitchesToFullScreenAndBackToTheSameWindow)
{
    // Kept to check that switching back restores the same client area.
    const platform::Rect windowed = app.mMainWindow->ClientRect();
    Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
    app.Settle();
    // Enter with Alt held never reaches the widget as a key down; it switches to full screen
    // instead and clears both windowed flags.
    EXPECT_FALSE(app.mWindowed);
    EXPECT_FALSE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mMainWindow->IsFullScreen());
    // The keys were forgotten with the switch: Alt's release is still heard.
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[18]);
    EXPECT_FALSE(app.mAltDown);
    // Enter's release still reaches the widget, and a new Enter press before Alt is released
    // switches back, even though mAltDown was cleared.
    Key(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
    Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
    Key(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
    Key(false, SDLK_LALT, SDL_SCANCODE_LALT);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"key down 18", "mode full screen", "key up 13", "mode windowed",
                                "key up 13", "key up 18"}));
    EXPECT_TRUE(app.mCurrentlyWindowed);
    EXPECT_FALSE(app.mMainWindow->IsFullScreen());
    EXPECT_EQ(app.mMainWindow->ClientRect(), windowed);
}

TEST_F(WindowInputTest, AltEnterIsAnOrdinaryKeyOnceAModeWasRefused)
{
    // With full screen refused, Alt+Enter falls through to the widget and the windowed flag stays
    // set.
    app.mNoFullScreen = true;
    Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"key down 18", "key down 13"}));
    EXPECT_TRUE(app.mWindowed);
}

TEST_F(WindowInputTest, MinimisingSilencesAndStopsTheWidgetsAndRestoringRepaints)
{
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MINIMIZED);
    app.PumpWindowMessages();
    // Known to the window procedure at once, to the rest when the queue gets there.
    EXPECT_TRUE(app.mMinimizedNow);
    EXPECT_FALSE(app.mMinimized);
    app.Settle();
    EXPECT_TRUE(app.mMinimized);
    EXPECT_EQ(app.mAutoMuteCount, 2); // minimised, and inactive
    EXPECT_EQ(journal, (Journal{"lost focus", "app lost focus"}));
    // While minimised, a frame update must not update the widget, so its update count is compared
    // before and after.
    const int updates = widget.mUpdateCount;
    app.FrameUpdate();
    EXPECT_EQ(widget.mUpdateCount, updates);

    // Drawing first means the dirty mark checked at the end comes from the restore.
    app.mWidgetManager->DrawScreen();
    journal.clear();
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_RESTORED);
    app.Settle();
    EXPECT_FALSE(app.mMinimized);
    EXPECT_FALSE(app.mMinimizedNow);
    // Both mute counts are back to zero after the restore.
    EXPECT_EQ(app.mAutoMuteCount, 0);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(journal, (Journal{"got focus", "app got focus"}));
    EXPECT_TRUE(widget.mDirty);
}

TEST_F(WindowInputTest, ADisabledWindowStaysAnIconUntilItIsEnabledAgain)
{
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MINIMIZED);
    app.Settle();
    ASSERT_TRUE(app.mMinimized);

    // While disabled, the restore event is ignored: both minimised flags and the two automatic
    // mutes stay.
    app.mWindowDisabled = true;
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_RESTORED);
    app.Settle();
    EXPECT_TRUE(app.mMinimizedNow);
    EXPECT_TRUE(app.mMinimized);
    EXPECT_EQ(app.mAutoMuteCount, 2);

    app.mWindowDisabled = false;
    // Enabling alone does not restore; a fresh restore event is needed.
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_RESTORED);
    app.Settle();
    EXPECT_FALSE(app.mMinimizedNow);
    EXPECT_FALSE(app.mMinimized);
}

TEST_F(WindowInputTest, MaximisingSwitchesToFullScreen)
{
    // Maximising is taken as a request for full screen rather than a larger window.
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MAXIMIZED);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"mode full screen"}));
    EXPECT_FALSE(app.mCurrentlyWindowed);
}

TEST_F(WindowInputTest, LosingTheFocusReleasesHeldKeysAndButtons)
{
    Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    Key(true, SDLK_a, SDL_SCANCODE_A);
    PushButton(app.Window(), true, SDL_BUTTON_LEFT, 1, 120, 60);
    app.Settle();
    journal.clear();
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_FOCUS_LOST);
    app.PumpWindowMessages();
    // The window procedure clears mActive at once, before the queue runs.
    EXPECT_FALSE(app.mActive);
    app.Settle();
    // Held keys are released first, in the order they were pressed, then the focus change is
    // reported, and the held button's release comes last.
    EXPECT_EQ(journal,
              (Journal{"key up 16", "key up 65", "lost focus", "app lost focus", "up 100,50 1"}));
    EXPECT_FALSE(app.mMainWindow->HasCapture());
    // One automatic mute, for being inactive; minimising adds a second.
    EXPECT_EQ(app.mAutoMuteCount, 1);

    journal.clear();
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_FOCUS_GAINED);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"got focus", "app got focus"}));
    EXPECT_EQ(app.mAutoMuteCount, 0);
}

TEST_F(WindowInputTest, CloseAsksTheApplicationAndNothingOvertakesIt)
{
    // With the close refused, the application is asked and keeps running.
    app.allowClose = false;
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_CLOSE);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"can close?"}));
    EXPECT_FALSE(app.mShutdown);

    journal.clear();
    app.allowClose = true;
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_CLOSE);
    Key(true, SDLK_a, SDL_SCANCODE_A);
    app.PumpWindowMessages();
    // The key pressed after the close is not queued behind it: the queue holds only the close, and
    // the widget never sees the key.
    EXPECT_EQ(app.mDeferredMessages.size(), 1u);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"can close?"}));
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mDemoClosing);
}

// The ways a desktop session can end under the program.
struct SessionEndCase
{
    const char* name;
    void (*end)();
};

class SessionEnd : public WindowInputTest, public testing::WithParamInterface<SessionEndCase>
{
};

TEST_P(SessionEnd, QuitsWithoutAskingAndSavesTheSettings)
{
    // Removing the settings first means anything read later was written by this run.
    const std::string settings =
        platform::SettingsRoot("Quillbrook", "SessionEndTest") + "settings.cfg";
    std::filesystem::remove(settings);
    app.mRegistryKey = "Quillbrook\\SessionEndTest";
    // The game answers close requests with a dialog of its own, which a logout must not
    // wait for.
    app.allowClose = false;
    // The user moved the window just before; the move is still in the queue.
    app.mMainWindow->Move(345, 234);
    // The move event is still queued when the session ends, yet the saved position is the new one.
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_MOVED);
    GetParam().end();
    app.Settle();
    // Nothing is asked, not even the close question, and the widget hears nothing.
    EXPECT_EQ(journal, Journal{});
    EXPECT_TRUE(app.mShutdown);
    std::ifstream saved(settings);
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("InProgress=dword:0"), std::string::npos) << text;
    // The newlines around each entry keep it from matching a longer line, such as
    // PreferredX=dword:3450.
    for (const char* place : {"\nPreferredX=dword:345\n", "\nPreferredY=dword:234\n"})
        EXPECT_NE(text.find(place), std::string::npos) << place << text;
}

// The name function makes each case's name the suffix of its test name, such as HungUp.
INSTANTIATE_TEST_SUITE_P(Ways, SessionEnd,
                         testing::Values(SessionEndCase{"Terminated", [] { std::raise(SIGTERM); }},
                                         SessionEndCase{"HungUp", [] { std::raise(SIGHUP); }},
                                         SessionEndCase{"TerminatedByTheSystem",
                                                        []
                                                        {
                                                            // Zeroed so that only the type is set.
                                                            SDL_Event event{};
                                                            event.type = SDL_APP_TERMINATING;
                                                            SDL_PushEvent(&event);
                                                        }}),
                         [](const testing::TestParamInfo<SessionEndCase>& info)
                         { return std::string(info.param.name); });

TEST_F(WindowInputTest, AltF4Closes)
{
    Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    Key(true, SDLK_F4, SDL_SCANCODE_F4);
    app.Settle();
    // Alt and F4 both reach the widget as key downs, and then the close is asked for.
    EXPECT_EQ(journal, (Journal{"key down 18", "key down 115", "can close?"}));
    EXPECT_TRUE(app.mShutdown);
}

TEST_F(WindowInputTest, TheQueueKeepsOneTimerInARowAndOneColourChange)
{
    platform::Window* window = app.mMainWindow;
    for (int i = 0; i < 3; ++i)
        Dudi::MainWindowProc(window, Msg::Timer, 100, 0);
    EXPECT_EQ(app.mDeferredMessages.size(), 1u);
    Dudi::MainWindowProc(window, Msg::DisplayChange, 0, 0);
    Dudi::MainWindowProc(window, Msg::Timer, 100, 0);
    Dudi::MainWindowProc(window, Msg::SysColorChange, 0, 0);
    Dudi::MainWindowProc(window, Msg::DisplayChange, 0, 0);
    // The later timer follows a display change, so it is kept; the display and system colour
    // changes end up as one entry, which reaches the widgets once as colours, three entries in
    // all.
    EXPECT_EQ(app.mDeferredMessages.size(), 3u);
    app.mWidgetManager->DrawScreen();
    app.Settle();
    EXPECT_EQ(journal, (Journal{"colours"}));
    // The colour change marks the widget for repainting after the draw above.
    EXPECT_TRUE(widget.mDirty);
}

TEST_F(WindowInputTest, TheTimerNoticesTheMouseLeavingTheWindow)
{
    app.mLoopRunning = true;
    PushMotion(app.Window(), 120, 60);
    app.Settle();
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_LEAVE);
    app.Settle();
    // The leave event alone does not clear mMouseInWindow; the timer's check does it later.
    EXPECT_TRUE(app.mMouseInWindow);
    // 600 ticks later the timer runs, finds the mouse outside and clears the flag.
    clock.Advance(600);
    app.Settle();
    EXPECT_FALSE(app.mMouseInWindow);
    EXPECT_EQ(app.mLastTimerTick, clock.TickMs());
    // The timer had been held up: it notes when it came back.
    EXPECT_EQ(app.mTimerResumeTick, clock.TickMs());
    PushMotion(app.Window(), 121, 60);
    app.Settle();
    // Coming back brings enter and move again, at 121 - 20 = 101.
    EXPECT_EQ(journal, (Journal{"enter", "move 100,50", "leave", "enter", "move 101,50"}));
    // Over the window again, the mouse stays in at the next tick.
    clock.Advance(10);
    app.Settle();
    EXPECT_TRUE(app.mMouseInWindow);
    // The timer was not held up this time, so the resume tick stays where it was, 10 ticks back.
    EXPECT_EQ(app.mTimerResumeTick, clock.TickMs() - 10);
}

TEST_F(WindowInputTest, InAModalBoxNothingIsDeferredAndInterceptedKeysGoNoFurther)
{
    // With a modal box up, the key press is neither deferred nor delivered.
    app.mInModalPopup = true;
    Key(true, SDLK_a, SDL_SCANCODE_A);
    app.Settle();
    EXPECT_TRUE(journal.empty());
    app.mInModalPopup = false;

    Journal asked;
    app.interceptKeyDown = [&](int key, bool control, bool alt)
    {
        asked.push_back(std::to_string(key) + (control ? " ctrl" : "") + (alt ? " alt" : ""));
        // Returning true for Q claims that key; the others go on to the widget.
        return key == 'Q';
    };
    Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    Key(true, SDLK_q, SDL_SCANCODE_Q);
    Key(false, SDLK_q, SDL_SCANCODE_Q);
    Key(true, SDLK_w, SDL_SCANCODE_W);
    app.Settle();
    // Only key presses are offered, each with the Ctrl state; Q's release is not asked about.
    EXPECT_EQ(asked, (Journal{"17 ctrl", "81 ctrl", "87 ctrl"}));
    // The character the key made was already on its way.
    EXPECT_EQ(journal, (Journal{"key down 17", "char 17", "key up 81", "key down 87", "char 23"}));
}

TEST_F(WindowInputTest, TheNotificationOfASecondCopyRaisesTheWindow)
{
    app.mMainWindow->Minimize();
    // A second copy's notification is handled in the window procedure itself: the window is
    // restored and nothing is queued.
    Dudi::MainWindowProc(app.mMainWindow, app.mNotifyMessage, 0, 0);
    EXPECT_FALSE(app.mMainWindow->IsMinimized());
    EXPECT_TRUE(app.mDeferredMessages.empty());
}

TEST_F(WindowInputTest, TheScreenSaverLogStartsAfreshEachRunAndThenAppends)
{
    TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    folder.Write("ScrError.txt", "from an earlier run\n");
    // The log goes to the working folder, so the test moves into the temporary one and back.
    std::filesystem::current_path(folder.Path());
    clock.Set(4242);
    app.LogScreenSaverError("first");
    app.LogScreenSaverError("second");
    // Restored before any assertion, so a failing check cannot leave the process in the temporary
    // folder.
    std::filesystem::current_path(previous);
    // The text, the time of day and the tick, a line each; the earlier run's line is gone.
    const std::string log = folder.Read("ScrError.txt");
    const size_t firstEnd = log.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << log;
    const auto expectLine = [](const std::string& line, const std::string& text)
    {
        // For "first" (5 characters) the line is 19 long: colons at 8 and 11, and " 4242" from 14.
        ASSERT_EQ(line.size(), text.size() + std::string(" hh:mm:ss 4242").size()) << line;
        EXPECT_EQ(line.substr(0, text.size() + 1), text + " ");
        EXPECT_EQ(line.substr(text.size() + 3, 1), ":");
        EXPECT_EQ(line.substr(text.size() + 6, 1), ":");
        EXPECT_EQ(line.substr(text.size() + 9), " 4242");
    };
    expectLine(log.substr(0, firstEnd), "first");
    ASSERT_EQ(log.back(), '\n');
    // Stops before the final newline: the first line and its newline take firstEnd + 1 characters,
    // and the last newline one more.
    expectLine(log.substr(firstEnd + 1, log.size() - firstEnd - 2), "second");
}

// Replaces the fixture's SetUp so that screen-saver mode is on before Start initializes the
// application; the clock must be set again here, and TearDown is inherited.
class ScreenSaverTest : public WindowInputTest
{
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        app.mScreenSaverMode = true;
        Start();
    }
};

TEST_F(ScreenSaverTest, ThreeSmallMovesKeepItRunningAndTheFourthEndsIt)
{
    // Four motions pass with no effect; only the fifth ends the program, and it still reaches the
    // widget as enter and a move at 36 - 20 = 16 before the close is asked for.
    for (const int x : {30, 32, 32, 34})
        PushMotion(app.Window(), x, 20);
    app.Settle();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(app.mShutdown);
    PushMotion(app.Window(), 36, 20);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"enter", "move 16,10", "can close?"}));
    EXPECT_TRUE(app.mShutdown);
}

TEST_F(ScreenSaverTest, AKeyEndsItAtOnce)
{
    // The key reaches the widget first, then the close is asked for.
    Key(true, SDLK_a, SDL_SCANCODE_A);
    app.Settle();
    EXPECT_EQ(journal, (Journal{"key down 65", "can close?"}));
    EXPECT_TRUE(app.mShutdown);
}

TEST_F(ScreenSaverTest, LosingTheFocusEndsIt)
{
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_FOCUS_LOST);
    app.Settle();
    // Only the shutdown is checked here, not the journal.
    EXPECT_TRUE(app.mShutdown);
}

} // namespace
