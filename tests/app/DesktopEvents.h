// Desktop events pushed into SDL's queue as the dummy video driver's desktop would send
// them, for the application's message source to find.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <cstring>

namespace testing_support
{

// Builds SDL events with every field zeroed, sets only the fields a test passes, and pushes each
// event onto SDL's queue, where the next event poll returns it. Every helper takes the target
// window id, so tests can aim events at the application's window. Text is copied with strncpy
// limited to one byte short of the field, so the zeroed last byte always ends the string. The
// wheel sets both the precise value and the whole-notch value, which is truncated toward zero, so
// 1.5 notches give y 1 and -1.5 give -1.
inline void PushKey(uint32_t window, bool down, SDL_Keycode sym, SDL_Scancode code)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
}

inline void PushText(uint32_t window, const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

inline void PushMotion(uint32_t window, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

inline void PushButton(uint32_t window, bool down, uint8_t button, uint8_t clicks, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

inline void PushWheel(uint32_t window, float notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = window;
    event.wheel.preciseY = notches;
    event.wheel.y = int(notches);
    SDL_PushEvent(&event);
}

inline void PushWindowEvent(uint32_t window, SDL_WindowEventID what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = uint8_t(what);
    SDL_PushEvent(&event);
}

} // namespace testing_support
