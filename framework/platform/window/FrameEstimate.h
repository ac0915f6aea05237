// Asks an X window manager which frame it will draw around a window that it has not
// framed yet (it frames a window only when the window is first shown), so that a framed
// window can be placed right before it appears.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform
{

// Asks for the window's frame and waits up to timeoutMs for the answer, which SDL then
// takes in with its events. False when the desktop is not X11, its window manager does
// not answer such requests, or no answer came in time.
bool AwaitFrameEstimate(SDL_Window* window, uint32_t timeoutMs);

} // namespace platform
