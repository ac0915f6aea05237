// The display host: the seam between the display device and a screen. It knows the
// desktop, where a window's client area sits on it and the frame around it, whether the display can
// be taken for full screen and in which modes, how much display memory there is, and it shows what
// the screen surface holds. On a desktop it is SDL; in tests a headless host keeps the shown frames
// in memory.
#pragma once

#include "PixelFormat.h"
#include "Point.h"
#include "Rect.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <memory>

namespace platform
{

class Surface;

struct DesktopInfo
{
    int width = 0;
    int height = 0;
    PixelFormat format;
    // Hertz; 0 when the monitor does not say.
    int refreshRate = 0;
    // The desktop less task bars and panels.
    Rect workArea;
};

struct DisplayMode
{
    int width = 0;
    int height = 0;
    PixelFormat format;
};

class DisplayHost
{
public:
    virtual ~DisplayHost() = default;

    // Whether there is a display to drive at all.
    virtual bool HasDisplay() const = 0;
    virtual DesktopInfo Desktop() const = 0;
    // The desktop position of the top-left pixel of the window's client area.
    virtual Point ClientOrigin(const Window& window) const = 0;
    // What the desktop draws around the client area of the framed window (before the
    // window is shown, what it will draw). Primary thread.
    virtual Window::Frame FrameOf(const Window& window) const = 0;
    // Whether a program may take the display for itself (exclusive full screen).
    virtual bool AllowsFullScreen() const = 0;
    // Switches the display to a mode for full screen; false when it cannot show it.
    virtual bool SetDisplayMode(const DisplayMode& mode) = 0;
    virtual void RestoreDisplayMode() = 0;
    // Display memory for video-memory surfaces, in bytes.
    virtual uint64_t VideoMemoryBytes() const = 0;
    // Pixels of padding at the end of every surface row, so that pitches are wider than rows.
    virtual int PitchPadding() const = 0;
    // The screen surface changed: show the part of it in area (screen coordinates) in
    // the window, or the whole screen when there is no window. May be called from any
    // thread; the screen is not changed while this runs.
    virtual void Present(const Window* window, const Surface& screen, const Rect& area) = 0;
    // Primary thread: shows what was presented from another thread meanwhile (the
    // software cursor moved between frames), for hosts that show only from there.
    virtual void ShowPending() {}
};

// The host this process should use: the headless one when IsHeadless(), else SDL's.
std::unique_ptr<DisplayHost> CreateDisplayHost();

} // namespace platform
