// The desktop's events as window messages: virtual keys, the characters that typing
// makes, system keys under Alt, mouse buttons with their double clicks, wheel notches,
// window changes, timers and posted messages.
#include "platform/window/MessageSource.h"
#include "platform/system/Clock.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

namespace Msg = platform::WindowMessage;
using platform::Message;

// One message as these tests compare it: only its kind and wParam, so lParam, the window and any
// other field play no part in equality.
struct Seen
{
    uint32_t message;
    uintptr_t wParam;
    bool operator==(const Seen& other) const
    {
        return message == other.message && wParam == other.wParam;
    }
};

// Lets gtest print a Seen when a comparison of vectors fails: the message kind in hex, then wParam
// in decimal.
std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "{0x" << std::hex << seen.message << ", " << std::dec << seen.wParam << "}";
}

class MessageSourceTest : public testing::Test
{
protected:
    // The fake clock is installed before the window is made, so the window is created with the
    // fake clock already in place.
    void SetUp() override
    {
        platform::SetClock(&mClock);
        mWindow = platform::Window::Create("source", 200, 100, 30, 40, true);
        ASSERT_NE(mWindow, nullptr);
        // Whatever making the window queued.
        Message ignored;
        // Draining here leaves the queue empty, so each test's Drain sees only the events that
        // test pushed.
        while (mSource.Next(ignored))
        {
        }
    }
    // The clock is a member that dies with the fixture; clearing the pointer keeps code running
    // after the test from reaching it.
    void TearDown() override { platform::SetClock(nullptr); }

    // Pushes a synthetic key event addressed to the test window by its id; sym is the layout's key
    // and code its physical place, which the key cases below set apart.
    void Key(bool down, SDL_Keycode sym, SDL_Scancode code)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = mWindow->Id();
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = code;
        SDL_PushEvent(&event);
    }
    // strncpy stops one byte short of the buffer and the zeroed event supplies the terminator, so
    // text longer than the buffer is cut rather than left unterminated.
    void Text(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = mWindow->Id();
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    // clicks is SDL's count of presses in a series; the double-click test shows the source
    // choosing a plain press or a double click from it.
    void Button(bool down, uint8_t button, uint8_t clicks, int x, int y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = mWindow->Id();
        event.button.button = button;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void Motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = mWindow->Id();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // Only the kind of window event is set; its data fields stay zero.
    void WindowEvent(SDL_WindowEventID what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = mWindow->Id();
        event.window.event = uint8_t(what);
        SDL_PushEvent(&event);
    }
    // Pulls messages until Next reports none, keeping the kind and wParam of each in arrival
    // order; an empty result means nothing was waiting, timers included.
    std::vector<Seen> Drain()
    {
        std::vector<Seen> seen;
        Message message;
        while (mSource.Next(message))
            seen.push_back({message.message, message.wParam});
        return seen;
    }

    // The fake clock reads 5000 until a test advances it.
    platform::FakeClock mClock{5000};
    platform::MessageSource mSource;
    // Declared after the source, so it is destroyed before the source.
    std::unique_ptr<platform::Window> mWindow;
};

// One keyboard case: the keys in held are pressed and their messages thrown away, then sym and
// code are pressed and only that press's messages are compared.
struct KeyCase
{
    const char* name;
    std::vector<std::pair<SDL_Keycode, SDL_Scancode>> held; // pressed first, in order
    SDL_Keycode sym;
    SDL_Scancode code;
    std::vector<Seen> expected; // for the last key's press
};

class KeysBecomeMessages : public MessageSourceTest, public testing::WithParamInterface<KeyCase>
{
};

// Held keys are never released; the fixture, source included, is rebuilt for each case, so their
// state does not carry into the next one.
TEST_P(KeysBecomeMessages, WithTheCharactersTheyMake)
{
    const KeyCase& test = GetParam();
    for (const auto& [sym, code] : test.held)
        Key(true, sym, code);
    // Discards the held keys' own messages, such as SysKeyDown 18 for Alt, so the expectation
    // covers the last press alone.
    Drain();
    Key(true, test.sym, test.code);
    EXPECT_EQ(Drain(), test.expected);
}

// The modifiers the cases hold down: the right Control key here and the left Alt key below.
const std::pair<SDL_Keycode, SDL_Scancode> kControl{SDLK_RCTRL, SDL_SCANCODE_RCTRL};
const std::pair<SDL_Keycode, SDL_Scancode> kAlt{SDLK_LALT, SDL_SCANCODE_LALT};

// In these cases a plain letter gives only KeyDown with its upper-case virtual key, its character
// coming from text input instead; keys with a control character of their own add Char. Control
// maps a letter to its place in the alphabet (C is 3, Z is 26), Backspace to 127 and Enter to 10,
// while Tab stays 9. Alt turns the messages into the Sys kinds, and a key the source does not know
// yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeysBecomeMessages,
    testing::Values(
        KeyCase{"Letter", {}, SDLK_q, SDL_SCANCODE_Q, {{Msg::KeyDown, 'Q'}}},
        // A French layout's A sits where a US Q is: letters follow the layout.
        KeyCase{"LetterByLayout", {}, SDLK_a, SDL_SCANCODE_Q, {{Msg::KeyDown, 'A'}}},
        // Digits go by their place: the French 1 key makes '&'.
        KeyCase{"DigitByPlace", {}, SDLK_AMPERSAND, SDL_SCANCODE_1, {{Msg::KeyDown, '1'}}},
        KeyCase{"Shift", {}, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, {{Msg::KeyDown, 16}}},
        KeyCase{"Backspace",
                {},
                SDLK_BACKSPACE,
                SDL_SCANCODE_BACKSPACE,
                {{Msg::KeyDown, 8}, {Msg::Char, 8}}},
        KeyCase{"ControlBackspace",
                {kControl},
                SDLK_BACKSPACE,
                SDL_SCANCODE_BACKSPACE,
                {{Msg::KeyDown, 8}, {Msg::Char, 127}}},
        KeyCase{"Tab", {}, SDLK_TAB, SDL_SCANCODE_TAB, {{Msg::KeyDown, 9}, {Msg::Char, 9}}},
        KeyCase{"ControlTab",
                {kControl},
                SDLK_TAB,
                SDL_SCANCODE_TAB,
                {{Msg::KeyDown, 9}, {Msg::Char, 9}}},
        KeyCase{
            "Enter", {}, SDLK_RETURN, SDL_SCANCODE_RETURN, {{Msg::KeyDown, 13}, {Msg::Char, 13}}},
        KeyCase{"KeypadEnter",
                {},
                SDLK_KP_ENTER,
                SDL_SCANCODE_KP_ENTER,
                {{Msg::KeyDown, 13}, {Msg::Char, 13}}},
        KeyCase{"ControlEnter",
                {kControl},
                SDLK_RETURN,
                SDL_SCANCODE_RETURN,
                {{Msg::KeyDown, 13}, {Msg::Char, 10}}},
        KeyCase{
            "Escape", {}, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, {{Msg::KeyDown, 27}, {Msg::Char, 27}}},
        KeyCase{
            "ControlC", {kControl}, SDLK_c, SDL_SCANCODE_C, {{Msg::KeyDown, 'C'}, {Msg::Char, 3}}},
        KeyCase{
            "ControlV", {kControl}, SDLK_v, SDL_SCANCODE_V, {{Msg::KeyDown, 'V'}, {Msg::Char, 22}}},
        KeyCase{
            "ControlX", {kControl}, SDLK_x, SDL_SCANCODE_X, {{Msg::KeyDown, 'X'}, {Msg::Char, 24}}},
        KeyCase{
            "ControlZ", {kControl}, SDLK_z, SDL_SCANCODE_Z, {{Msg::KeyDown, 'Z'}, {Msg::Char, 26}}},
        KeyCase{"AltItself", {}, SDLK_LALT, SDL_SCANCODE_LALT, {{Msg::SysKeyDown, 18}}},
        KeyCase{"AltEnter",
                {kAlt},
                SDLK_RETURN,
                SDL_SCANCODE_RETURN,
                {{Msg::SysKeyDown, 13}, {Msg::SysChar, 13}}},
        KeyCase{"AltF4", {kAlt}, SDLK_F4, SDL_SCANCODE_F4, {{Msg::SysKeyDown, 0x73}}},
        // With Control as well the key is the program's, as AltGr's characters are.
        KeyCase{"ControlAltKey", {kControl, kAlt}, SDLK_e, SDL_SCANCODE_E, {{Msg::KeyDown, 'E'}}},
        KeyCase{"Unknown", {}, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, {}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(MessageSourceTest, TextBecomesUtf16CharactersAndAltMakesThemTheSystems)
{
    // Text input is split into UTF-16 units, one Char each: 'a' and 0xE9 take one unit apiece,
    // while the last two units, 0xD83D and 0xDE00, are a surrogate pair for one character beyond
    // 0xFFFF.
    Text("a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Drain(),
              (std::vector<Seen>{
                  {Msg::Char, 'a'}, {Msg::Char, 0xE9}, {Msg::Char, 0xD83D}, {Msg::Char, 0xDE00}}));
    // While Alt is down, text becomes SysChar and the key messages SysKeyDown and SysKeyUp; once
    // Alt is released, text is plain Char again.
    Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    Key(true, SDLK_r, SDL_SCANCODE_R);
    Text("r");
    Key(false, SDLK_r, SDL_SCANCODE_R);
    Key(false, SDLK_LALT, SDL_SCANCODE_LALT);
    Text("b");
    EXPECT_EQ(Drain(), (std::vector<Seen>{{Msg::SysKeyDown, 18},
                                          {Msg::SysKeyDown, 'R'},
                                          {Msg::SysChar, 'r'},
                                          {Msg::SysKeyUp, 'R'},
                                          {Msg::SysKeyUp, 18},
                                          {Msg::Char, 'b'}}));
}

// Within a series, clicks 1 gives a press, 2 a double click and 3 a press again, so even counts
// are double clicks; the X1 press gives no message, which is why eight pushes yield seven
// messages.
TEST_F(MessageSourceTest, EverySecondPressOfASeriesIsADoubleClick)
{
    Button(true, SDL_BUTTON_LEFT, 1, 10, 20);
    Button(false, SDL_BUTTON_LEFT, 1, 10, 20);
    Button(true, SDL_BUTTON_LEFT, 2, 10, 20);
    Button(true, SDL_BUTTON_LEFT, 3, 10, 20);
    Button(true, SDL_BUTTON_RIGHT, 2, 10, 20);
    Button(true, SDL_BUTTON_MIDDLE, 1, 10, 20);
    Button(true, SDL_BUTTON_MIDDLE, 2, 10, 20);
    Button(true, SDL_BUTTON_X1, 1, 10, 20);
    const auto seen = Drain();
    const std::vector<uint32_t> expected{Msg::LButtonDown,  Msg::LButtonUp,     Msg::LButtonDblClk,
                                         Msg::LButtonDown,  Msg::RButtonDblClk, Msg::MButtonDown,
                                         Msg::MButtonDblClk};
    // ASSERT stops the test here, so the loop below never indexes past the shorter vector.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].message, expected[i]) << "message " << i;
    // The buttons held and the Control key ride along, as the mouse keys of wParam.
    EXPECT_EQ(seen.back().wParam, platform::MouseKey::LButton | platform::MouseKey::RButton |
                                      platform::MouseKey::MButton);
}

// The client area starts at (30, 40) on the desktop, so client (-5, 300) is desktop (25, 340) and
// client (7, 9) is desktop (37, 49).
TEST_F(MessageSourceTest, MousePositionsArePackedSignedAndFollowedOnTheDesktop)
{
    Button(true, SDL_BUTTON_LEFT, 1, -5, 300);
    Message message;
    ASSERT_TRUE(mSource.Next(message));
    EXPECT_EQ(message.window, mWindow.get());
    // lParam packs x in the low 16 bits and y in the next 16, each signed, so -5 comes back only
    // when read as int16_t.
    EXPECT_EQ(int16_t(message.lParam & 0xFFFF), -5);
    EXPECT_EQ(int16_t((message.lParam >> 16) & 0xFFFF), 300);
    // Outside the client area the mouse is over no window of ours.
    EXPECT_EQ(mSource.MousePosition(), (platform::Point{25, 340}));
    // x -5 is left of the client area and y 300 is below its 100 rows, so MouseWindow reports 0.
    EXPECT_EQ(mSource.MouseWindow(), 0u);

    Motion(7, 9);
    ASSERT_TRUE(mSource.Next(message));
    EXPECT_EQ(message.message, Msg::MouseMove);
    // Motion carries the held buttons too: the left button is still down from the press at the
    // start.
    EXPECT_EQ(message.wParam, platform::MouseKey::LButton);
    EXPECT_EQ(mSource.MousePosition(), (platform::Point{37, 49}));
    EXPECT_EQ(mSource.MouseWindow(), mWindow->Id());
    WindowEvent(SDL_WINDOWEVENT_LEAVE);
    // LEAVE alone clears the window under the mouse, with no motion event.
    Drain();
    EXPECT_EQ(mSource.MouseWindow(), 0u);
}

// A window that shows a smaller frame scaled with bars gives the mouse in frame pixels,
// as SDL's renderer does when it scales the frame: the 80 x 50 frame fills the 200 x 100
// client area from x = 20, two client pixels to a frame pixel.
TEST_F(MessageSourceTest, TheMouseComesInPixelsOfTheFrameTheWindowShows)
{
    // Mouse scaling is checked on the surface path, where the window itself scales the frame into
    // its client area.
    ASSERT_EQ(mWindow->Path(), platform::PresentPath::Surface);
    const std::vector<uint32_t> frame(80 * 50, 0xFF102030u);
    ASSERT_TRUE(mWindow->ShowFrame(frame.data(), 80, 50));
    // Scale 2 and offset 20: (120 - 20) / 2 = 50 and 61 / 2 = 30, truncated.
    Button(true, SDL_BUTTON_LEFT, 1, 120, 61);
    // (179 - 20) / 2 = 79 and 99 / 2 = 49, the frame's last column and row.
    Motion(179, 99);
    Message message;
    ASSERT_TRUE(mSource.Next(message));
    EXPECT_EQ(message.message, Msg::LButtonDown);
    EXPECT_EQ(int16_t(message.lParam & 0xFFFF), 50);
    EXPECT_EQ(int16_t((message.lParam >> 16) & 0xFFFF), 30);
    ASSERT_TRUE(mSource.Next(message));
    EXPECT_EQ(message.message, Msg::MouseMove);
    EXPECT_EQ(int16_t(message.lParam & 0xFFFF), 79);
    EXPECT_EQ(int16_t((message.lParam >> 16) & 0xFFFF), 49);
}

TEST_F(MessageSourceTest, TheWheelTurnsInNotchesOf120)
{
    // For 0.5 the integer y is 0, yet 60 is expected, so the delta comes from preciseY times 120.
    for (const float turn : {1.0f, -2.0f, 0.5f})
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = mWindow->Id();
        event.wheel.preciseY = turn;
        event.wheel.y = int(turn);
        SDL_PushEvent(&event);
    }
    const auto seen = Drain();
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& wheel : seen)
        EXPECT_EQ(wheel.message, Msg::MouseWheel);
    // The delta sits in the high word of wParam, signed: 1 gives 120 and -2 gives -240.
    EXPECT_EQ(int16_t(seen[0].wParam >> 16), 120);
    EXPECT_EQ(int16_t(seen[1].wParam >> 16), -240);
    EXPECT_EQ(int16_t(seen[2].wParam >> 16), 60);
}

TEST_F(MessageSourceTest, WindowChangesKeepTheWindowsStateAndBecomeMessages)
{
    // Window events both update the window's own flags and post Size with a SizeKind in wParam.
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{Msg::Size, platform::SizeKind::Minimized}}));
    EXPECT_TRUE(mWindow->IsMinimized());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{Msg::Size, platform::SizeKind::Restored},
                                          {Msg::Size, platform::SizeKind::Maximized}}));
    EXPECT_FALSE(mWindow->IsMinimized());
    EXPECT_TRUE(mWindow->IsMaximized());

    // The messages HIDDEN produces are not checked; only the visibility flag is asserted.
    WindowEvent(SDL_WINDOWEVENT_HIDDEN);
    Drain();
    EXPECT_FALSE(mWindow->IsVisible());

    // Keys held when the focus goes are forgotten: they are let go of elsewhere.
    Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    // Left Alt was pressed before the focus went; after FOCUS_GAINED, Enter gives KeyDown and Char
    // rather than the Sys kinds, so Alt no longer counts as held. ActivateApp carries 0 on loss
    // and 1 on gain.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{Msg::SysKeyDown, 18},
                                          {Msg::ActivateApp, 0},
                                          {Msg::ActivateApp, 1},
                                          {Msg::KeyDown, 13},
                                          {Msg::Char, 13}}));
    EXPECT_TRUE(mWindow->HasFocus());

    // After Move, the MOVED event gives Move with wParam 0, and ClientOrigin reads back the new
    // place.
    mWindow->Move(70, 80);
    WindowEvent(SDL_WINDOWEVENT_MOVED);
    WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{Msg::Move, 0}, {Msg::Paint, 0}, {Msg::Close, 0}}));
    EXPECT_EQ(mWindow->ClientOrigin(), (platform::Point{70, 80}));
}

TEST_F(MessageSourceTest, TimersTickWhenNothingElseWaitsAndDoNotCatchUp)
{
    // Timer id 100 on the window, due every 10 units of the fake clock.
    mSource.SetTimer(*mWindow, 100, 10);
    // Nothing is due yet at 5000, so the first tick waits a full period.
    EXPECT_TRUE(Drain().empty());
    mClock.Advance(35);
    mSource.Post(Message{mWindow.get(), Msg::Paint, 0, 0});
    // After 35 units three periods have passed, yet a single Timer arrives, and only after the
    // posted Paint: ticks do not pile up and come after queued messages.
    EXPECT_EQ(Drain(), (std::vector<Seen>{{Msg::Paint, 0}, {Msg::Timer, 100}}));
    mClock.Advance(9);
    EXPECT_TRUE(Drain().empty());
    // The next tick falls 10 after the last one was delivered at 5035: 9 units are not enough, and
    // the tenth brings it at 5045.
    mClock.Advance(1);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{Msg::Timer, 100}}));

    // A window that closed takes its timer and its waiting messages with it.
    mSource.Post(Message{mWindow.get(), Msg::Paint, 0, 0});
    // Destroying the window drops its posted Paint and its timer, so 50 units later nothing is
    // delivered.
    mWindow.reset();
    mClock.Advance(50);
    EXPECT_TRUE(Drain().empty());
}

// SDL_QUIT names no window, so the Close it becomes has a null window.
TEST_F(MessageSourceTest, CloseRequestsAndQuitsAreTheProgramsCloseMessage)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Message message;
    ASSERT_TRUE(mSource.Next(message));
    EXPECT_EQ(message.window, nullptr);
    EXPECT_EQ(message.message, Msg::Close);
}

} // namespace
