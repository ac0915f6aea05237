/*
 * Turns SDL events, close requests, the session's end and timers into window messages, handed out
 * one at a time by Next. Next tries its sources in a fixed order: session end, then queued
 * messages, then a close request, then one SDL event, which is translated into queued messages
 * before the loop repeats, and last a due timer. Translation keeps state across events: which
 * virtual keys are down, the mouse buttons held, the window under the mouse and the mouse's last
 * position. These give the modifier flags, the choice of system keys and the wheel's position.
 * Queued messages name windows by id and are resolved only at delivery.
 */
#include "MessageSource.h"

#include "WinCodes.h"
#include "Window.h"
#include "platform/system/Clock.h"
#include "platform/system/CloseRequest.h"
#include "platform/system/Utf.h"

#include <SDL.h>
#include <cmath>

namespace platform
{

namespace
{

// Letters follow the keyboard layout, as their key codes do; everything else is named
// by its place on the keyboard.
int VirtualKeyFor(const SDL_Keysym& key)
{
    // The key code comes first: on a layout whose key in the Q place types a, that key gives 'A'.
    // Keys whose code is not a letter fall to their scancode.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 'A' + (key.sym - SDLK_a);
    const SDL_Scancode code = key.scancode;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return 'A' + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return '1' + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return VirtualKey::F1 + (code - SDL_SCANCODE_F1);
    // F13 to F24 continue past F12: F13 gives F1 + 12.
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return VirtualKey::F1 + 12 + (code - SDL_SCANCODE_F13);
    // SDL orders keypad 1 to 9 before keypad 0, so keypad 0 is handled in the switch below.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return VirtualKey::Numpad0 + 1 + (code - SDL_SCANCODE_KP_1);
    switch (code)
    {
    // SDL orders the 0 key after 9, outside the range above.
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return VirtualKey::Return;
    case SDL_SCANCODE_ESCAPE:
        return VirtualKey::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return VirtualKey::Back;
    case SDL_SCANCODE_TAB:
        return VirtualKey::Tab;
    case SDL_SCANCODE_SPACE:
        return VirtualKey::Space;
    case SDL_SCANCODE_MINUS:
        return VirtualKey::Minus;
    case SDL_SCANCODE_EQUALS:
        return VirtualKey::Plus;
    case SDL_SCANCODE_LEFTBRACKET:
        return VirtualKey::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VirtualKey::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return VirtualKey::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return VirtualKey::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return VirtualKey::Apostrophe;
    case SDL_SCANCODE_GRAVE:
        return VirtualKey::Grave;
    case SDL_SCANCODE_COMMA:
        return VirtualKey::Comma;
    case SDL_SCANCODE_PERIOD:
        return VirtualKey::Period;
    case SDL_SCANCODE_SLASH:
        return VirtualKey::Slash;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return VirtualKey::NonUsBackslash;
    case SDL_SCANCODE_CAPSLOCK:
        return VirtualKey::Capital;
    case SDL_SCANCODE_PRINTSCREEN:
        return VirtualKey::Snapshot;
    case SDL_SCANCODE_SCROLLLOCK:
        return VirtualKey::Scroll;
    case SDL_SCANCODE_PAUSE:
        return VirtualKey::Pause;
    case SDL_SCANCODE_INSERT:
        return VirtualKey::Insert;
    case SDL_SCANCODE_HOME:
        return VirtualKey::Home;
    case SDL_SCANCODE_PAGEUP:
        return VirtualKey::Prior;
    case SDL_SCANCODE_DELETE:
        return VirtualKey::Delete;
    case SDL_SCANCODE_END:
        return VirtualKey::End;
    case SDL_SCANCODE_PAGEDOWN:
        return VirtualKey::Next;
    case SDL_SCANCODE_RIGHT:
        return VirtualKey::Right;
    case SDL_SCANCODE_LEFT:
        return VirtualKey::Left;
    case SDL_SCANCODE_DOWN:
        return VirtualKey::Down;
    case SDL_SCANCODE_UP:
        return VirtualKey::Up;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return VirtualKey::NumLock;
    case SDL_SCANCODE_KP_DIVIDE:
        return VirtualKey::Divide;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VirtualKey::Multiply;
    case SDL_SCANCODE_KP_MINUS:
        return VirtualKey::Subtract;
    case SDL_SCANCODE_KP_PLUS:
        return VirtualKey::Add;
    case SDL_SCANCODE_KP_0:
        return VirtualKey::Numpad0;
    case SDL_SCANCODE_KP_PERIOD:
        return VirtualKey::Decimal;
    case SDL_SCANCODE_APPLICATION:
        return VirtualKey::Apps;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VirtualKey::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VirtualKey::Control;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VirtualKey::Menu;
    case SDL_SCANCODE_LGUI:
        return VirtualKey::LeftWindows;
    case SDL_SCANCODE_RGUI:
        return VirtualKey::RightWindows;
    // Zero marks an unmapped key; TranslateKey drops it.
    default:
        return 0;
    }
}

// x goes in the low 16 bits and y in the high 16 bits, each cut to 16 bits: x = -1, y = 2 gives
// 0x0002FFFF.
intptr_t PackPoint(int x, int y)
{
    return intptr_t(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
}

} // namespace

MessageSource::MessageSource()
{
    // Signals and the last closed window are the program's to answer (CloseRequest, the
    // Close message), not reasons for SDL to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // If the events subsystem fails to start, Next never touches SDL's events and delivers only
    // queued messages, close requests and timers; the destructor quits only a start that
    // succeeded.
    mEventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

MessageSource::~MessageSource()
{
    if (mEventsStarted)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Never blocks: false only when nothing is queued, no SDL event is waiting and no timer is due.
bool MessageSource::Next(Message& message)
{
    for (;;)
    {
        // Nothing waiting matters once the session ends.
        if (TakeSessionEnd())
        {
            // The desktop's last changes to the windows (a move, say) reach their state,
            // so that what is saved at the end is where they are.
            if (mEventsStarted)
                SDL_PumpEvents();
            // Returned ahead of everything queued, with the same wParam of 1 that
            // SDL_APP_TERMINATING queues; the queue keeps its messages.
            message = Message{nullptr, WindowMessage::EndSession, 1, 0};
            return true;
        }
        if (!mWaiting.empty())
        {
            // Window id 0 means no window; a message whose window no longer resolves is dropped,
            // and the loop goes on.
            const Waiting waiting = mWaiting.front();
            mWaiting.pop_front();
            Window* window = nullptr;
            if (waiting.window != 0)
            {
                window = Window::FromId(waiting.window);
                if (!window)
                    continue;
            }
            message = Message{window, waiting.message, waiting.wParam, waiting.lParam};
            return true;
        }
        if (TakeCloseRequest())
        {
            // The next pass delivers it from the queue, as it does a Close from SDL.
            Queue(0, WindowMessage::Close, 0, 0);
            continue;
        }
        SDL_Event event;
        if (mEventsStarted && TakeEvent(event))
        {
            // Only one event is taken per pass: its messages are delivered before the next event
            // is taken, so messages keep the events' order.
            Translate(event);
            continue;
        }
        // Timers are looked at only when nothing else is waiting, so a steady stream of events
        // delays them.
        return TakeDueTimer(message);
    }
}

bool MessageSource::TakeEvent(SDL_Event& event)
{
    // Every event waiting, also those queued after the last look: a poll would leave
    // those for a later pass.
    const auto take = [&]
    { return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; };
    if (take())
        return true;
    // Pumping moves events the system has pending into SDL's queue, for the second try.
    SDL_PumpEvents();
    return take();
}

void MessageSource::Post(const Message& message)
{
    // Posted messages join the translated ones in one queue, so they are dropped if their window
    // is gone before delivery.
    Queue(message.window ? message.window->Id() : 0, message.message, message.wParam,
          message.lParam);
}

void MessageSource::SetTimer(const Window& window, uint32_t id, uint32_t intervalMs)
{
    // Setting an id the window already uses replaces that timer; the first tick falls one interval
    // from now.
    mTimers[{window.Id(), id}] = Timer{intervalMs, GetClock().TickMs() + intervalMs};
}

bool MessageSource::TakeDueTimer(Message& message)
{
    const uint32_t now = GetClock().TickMs();
    for (auto timer = mTimers.begin(); timer != mTimers.end();)
    {
        // Timers of windows that are gone are erased as they are met.
        Window* window = Window::FromId(timer->first.first);
        if (!window)
        {
            timer = mTimers.erase(timer);
            continue;
        }
        // The signed difference survives the millisecond tick wrapping: due 0xFFFFFFF0 and now
        // 0x10 differ by 0x20, so the timer is due. One timer fires per call, and the next tick is
        // counted from now, so missed ticks are not made up.
        if (int32_t(now - timer->second.dueMs) >= 0)
        {
            timer->second.dueMs = now + timer->second.intervalMs;
            message = Message{window, WindowMessage::Timer, timer->first.second, 0};
            return true;
        }
        ++timer;
    }
    return false;
}

void MessageSource::Queue(uint32_t window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    mWaiting.push_back(Waiting{window, message, wParam, lParam});
}

void MessageSource::Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        TranslateMouse(event);
        break;
    case SDL_DISPLAYEVENT:
        // Only connecting and disconnecting a display is reported; other display events are
        // dropped.
        if (event.display.event == SDL_DISPLAYEVENT_CONNECTED ||
            event.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
            Queue(0, WindowMessage::DisplayChange, 0, 0);
        break;
    case SDL_QUIT:
        Queue(0, WindowMessage::Close, 0, 0);
        break;
    case SDL_APP_TERMINATING:
        Queue(0, WindowMessage::EndSession, 1, 0);
        break;
    default:
        break;
    }
}

void MessageSource::TranslateWindowEvent(const SDL_Event& event)
{
    const SDL_WindowEvent& change = event.window;
    Window* window = Window::FromId(change.windowID);
    if (!window)
        return;
    const uint32_t id = change.windowID;
    switch (change.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
    {
        // The flags here and below are written under the window's state lock.
        std::lock_guard<std::mutex> hold(window->mStateLock);
        window->mVisible = change.event == SDL_WINDOWEVENT_SHOWN;
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        window->mExposed = true;
        Queue(id, WindowMessage::Paint, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        // Geometry is refreshed when the event is translated, before the Move message is
        // delivered.
        window->SyncGeometry();
        Queue(id, WindowMessage::Move, 0, PackPoint(change.data1, change.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->SyncGeometry();
        window->mExposed = true;
        // While minimized, a size change is not reported as Restored; the Minimized message has
        // said so already.
        if (!window->IsMinimized())
            Queue(id, WindowMessage::Size, SizeKind::Restored,
                  PackPoint(change.data1, change.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    {
        // Each of these events sets both flags, so a restore clears both. The size sent is the
        // window's client rect read now, not taken from the event.
        uintptr_t kind = SizeKind::Restored;
        {
            std::lock_guard<std::mutex> hold(window->mStateLock);
            window->mMinimized = change.event == SDL_WINDOWEVENT_MINIMIZED;
            window->mMaximized = change.event == SDL_WINDOWEVENT_MAXIMIZED;
            if (window->mMinimized)
                kind = SizeKind::Minimized;
            else if (window->mMaximized)
                kind = SizeKind::Maximized;
        }
        const Rect client = window->ClientRect();
        Queue(id, WindowMessage::Size, kind, PackPoint(client.width, client.height));
        break;
    }
    case SDL_WINDOWEVENT_ENTER:
        // SetCursor is queued so that the window under the mouse can choose its cursor.
        mMouseWindow = id;
        Queue(id, WindowMessage::SetCursor, 0, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (mMouseWindow == id)
            mMouseWindow = 0;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    {
        const bool gained = change.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        {
            std::lock_guard<std::mutex> hold(window->mStateLock);
            window->mFocused = gained;
        }
        // Keys and buttons let go of elsewhere are never reported here.
        if (!gained)
        {
            // Cleared so that modifiers and buttons do not stay held after focus returns.
            mKeyDown.fill(false);
            mButtons = 0;
        }
        Queue(id, WindowMessage::ActivateApp, gained ? 1 : 0, 0);
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        Queue(id, WindowMessage::Close, 0, 0);
        break;
    default:
        break;
    }
}

void MessageSource::TranslateKey(const SDL_Event& event)
{
    const SDL_KeyboardEvent& key = event.key;
    const int virtualKey = VirtualKeyFor(key.keysym);
    if (virtualKey == 0)
        return;
    const bool down = event.type == SDL_KEYDOWN;
    mKeyDown[size_t(virtualKey)] = down;
    // The key's own state is stored first, so pressing Alt already counts it as held. Alt+F4 gives
    // SysKeyDown, while Ctrl+Alt+X gives KeyDown.
    const bool alt = Held(VirtualKey::Menu);
    const bool control = Held(VirtualKey::Control);
    // Keys go to the system while Alt is held without Control, and so does Alt itself.
    const bool system = (alt && !control) || virtualKey == VirtualKey::Menu;
    uint32_t message;
    if (down)
        message = system ? WindowMessage::SysKeyDown : WindowMessage::KeyDown;
    else
        message = system ? WindowMessage::SysKeyUp : WindowMessage::KeyUp;
    Queue(key.windowID, message, uintptr_t(virtualKey), 0);
    if (!down)
        return;

    // The characters that keys make without being text: editing keys and Control with
    // a letter.
    wchar_t character = 0;
    // These characters follow presses only. Backspace gives 0x08, or 0x7F with Control; Return
    // gives 0x0D, or 0x0A with Control; Control+C gives 3.
    if (virtualKey == VirtualKey::Back)
        character = control ? 0x7F : 0x08;
    else if (virtualKey == VirtualKey::Tab)
        character = 0x09;
    else if (virtualKey == VirtualKey::Return)
        character = control ? 0x0A : 0x0D;
    else if (virtualKey == VirtualKey::Escape)
        character = 0x1B;
    else if (control && !alt && virtualKey >= 'A' && virtualKey <= 'Z')
        character = wchar_t(virtualKey - 'A' + 1);
    if (character != 0)
        Queue(key.windowID, alt && !control ? WindowMessage::SysChar : WindowMessage::Char,
              uintptr_t(character), 0);
}

void MessageSource::TranslateText(const SDL_Event& event)
{
    const bool system = Held(VirtualKey::Menu) && !Held(VirtualKey::Control);
    // Each UTF-16 unit is its own message, so a character outside the basic plane gives two.
    for (const wchar_t unit : Utf8ToUtf16(event.text.text))
        Queue(event.text.windowID, system ? WindowMessage::SysChar : WindowMessage::Char,
              uintptr_t(unit), 0);
}

uintptr_t MessageSource::MouseKeys() const
{
    // The buttons held, plus Shift and Control as flags.
    uintptr_t keys = mButtons;
    if (Held(VirtualKey::Shift))
        keys |= MouseKey::Shift;
    if (Held(VirtualKey::Control))
        keys |= MouseKey::Control;
    return keys;
}

void MessageSource::NoteMouse(uint32_t window, int x, int y)
{
    Window* target = Window::FromId(window);
    if (!target)
        return;
    // The client origin is offset by the point given; the wheel later reports this position.
    const Point origin = target->ClientOrigin();
    mMousePosition = Point{origin.x + x, origin.y + y};
    // Outside the client area the mouse is over another window, unless this one holds it.
    const Rect client = target->ClientRect();
    // Only points within the client size make this the mouse's window.
    if (x >= 0 && y >= 0 && x < client.width && y < client.height)
        mMouseWindow = window;
    else if (mMouseWindow == window)
        mMouseWindow = 0;
}

namespace
{
// Where in the frame that the window shows the mouse is.
Point InFrame(uint32_t window, int x, int y)
{
    const Window* target = Window::FromId(window);
    // With no known window, the point passes through unchanged.
    return target ? target->ClientToFrame(Point{x, y}) : Point{x, y};
}
} // namespace

void MessageSource::TranslateMouse(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION)
    {
        // Converted into frame coordinates before it is stored and queued.
        const Point at = InFrame(event.motion.windowID, event.motion.x, event.motion.y);
        NoteMouse(event.motion.windowID, at.x, at.y);
        Queue(event.motion.windowID, WindowMessage::MouseMove, MouseKeys(), PackPoint(at.x, at.y));
        return;
    }
    if (event.type == SDL_MOUSEWHEEL)
    {
        const SDL_MouseWheelEvent& wheel = event.wheel;
        // A flipped wheel is negated so that one direction always gives the same sign. 1.5 notches
        // gives 1.5 × kWheelDelta, rounded.
        float notches = wheel.preciseY;
        if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        const int delta = int(std::lround(notches * kWheelDelta));
        // The delta goes in the high 16 bits of wParam as a 16-bit two's complement value, with
        // the mouse keys in the low bits.
        Queue(wheel.windowID, WindowMessage::MouseWheel,
              uintptr_t(uint16_t(delta)) << 16 | MouseKeys(),
              PackPoint(mMousePosition.x, mMousePosition.y));
        return;
    }

    const SDL_MouseButtonEvent& button = event.button;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A click that follows another quickly and closely enough counts on; every second
    // press of a series is a double click.
    const bool doubleClick = down && button.clicks >= 2 && button.clicks % 2 == 0;
    uintptr_t bit;
    uint32_t message;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        bit = MouseKey::LButton;
        message = !down         ? WindowMessage::LButtonUp
                  : doubleClick ? WindowMessage::LButtonDblClk
                                : WindowMessage::LButtonDown;
        break;
    case SDL_BUTTON_RIGHT:
        bit = MouseKey::RButton;
        message = !down         ? WindowMessage::RButtonUp
                  : doubleClick ? WindowMessage::RButtonDblClk
                                : WindowMessage::RButtonDown;
        break;
    case SDL_BUTTON_MIDDLE:
        bit = MouseKey::MButton;
        message = !down         ? WindowMessage::MButtonUp
                  : doubleClick ? WindowMessage::MButtonDblClk
                                : WindowMessage::MButtonDown;
        break;
    // Other buttons are neither reported nor tracked.
    default:
        return;
    }
    // Updated before MouseKeys, so a press reports its own button and a release does not.
    if (down)
        mButtons |= uint32_t(bit);
    else
        mButtons &= ~uint32_t(bit);
    const Point at = InFrame(button.windowID, button.x, button.y);
    NoteMouse(button.windowID, at.x, at.y);
    Queue(button.windowID, message, MouseKeys(), PackPoint(at.x, at.y));
}

} // namespace platform
