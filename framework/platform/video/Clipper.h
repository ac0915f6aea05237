// A clipper tied to a window: blits onto the primary surface that carries it stay
// inside the window's client area while the display is windowed.
#pragma once

#include "platform/window/WinCodes.h"

#include <atomic>

namespace platform
{

class Window;

class Clipper
{
public:
    // Null unties the clipper from any window. The window must outlive the tie.
    HResult SetWindow(const Window* window)
    {
        mWindow.store(window);
        return DisplayResult::Ok;
    }
    const Window* GetWindow() const { return mWindow.load(); }

private:
    std::atomic<const Window*> mWindow{nullptr};
};

} // namespace platform
