// Where the program's window messages come from: the desktop's events for its windows
// (SDL's), turned into the messages and numbers of WinCodes.h as the window procedure
// expects them, with the characters that typing makes, the windows' timers, the
// requests to close the program and the end of the user's session. Messages can also be posted, by
// the program itself or by a test, and they come out in turn with the rest.
//
// The source keeps its own keyboard and mouse state from the events it has seen (the
// keys and buttons held, where the mouse is and over which window), since the desktop's
// own state does not follow events that were posted rather than typed.
//
// Primary thread only.
#pragma once

#include "platform/video/Point.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>

union SDL_Event;

namespace platform
{

class Window;

struct Message
{
    // Null: a message for the program as a whole, which its main window takes.
    Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

class MessageSource
{
public:
    MessageSource();
    ~MessageSource();
    MessageSource(const MessageSource&) = delete;
    MessageSource& operator=(const MessageSource&) = delete;

    // Takes the oldest waiting message; false when none waits. Never waits itself. A
    // timer message comes only when nothing else waits, and a message for a window that
    // has closed meanwhile is dropped.
    bool Next(Message& message);
    // Queues a message behind those already waiting.
    void Post(const Message& message);
    // From now on the window gets a Timer message with this id every interval ms (by
    // the clock's tick), one at a time: a late timer does not catch up. Setting it again
    // restarts it; it ends with the window.
    void SetTimer(const Window& window, uint32_t id, uint32_t intervalMs);

    // Where the mouse was last seen on the desktop, and the id of the window it was over
    // (0 for none).
    Point MousePosition() const { return mMousePosition; }
    uint32_t MouseWindow() const { return mMouseWindow; }

private:
    struct Waiting
    {
        uint32_t window; // 0: the program's
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    struct Timer
    {
        uint32_t intervalMs;
        uint32_t dueMs;
    };

    bool TakeEvent(SDL_Event& event);
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event);
    void TranslateText(const SDL_Event& event);
    void TranslateMouse(const SDL_Event& event);
    bool TakeDueTimer(Message& message);
    void Queue(uint32_t window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Notes a mouse position of an event in the window's client area.
    void NoteMouse(uint32_t window, int x, int y);
    uintptr_t MouseKeys() const;
    bool Held(int virtualKey) const { return mKeyDown[std::size_t(virtualKey)]; }

    bool mEventsStarted = false;
    std::deque<Waiting> mWaiting;
    // By (window id, timer id).
    std::map<std::pair<uint32_t, uint32_t>, Timer> mTimers;
    std::array<bool, 256> mKeyDown{};
    uint32_t mButtons = 0; // MouseKey button bits
    Point mMousePosition;
    uint32_t mMouseWindow = 0;
};

} // namespace platform
