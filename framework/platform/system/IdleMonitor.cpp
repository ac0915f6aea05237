#include "IdleMonitor.h"

#include "Clock.h"
#include "Headless.h"

#include "platform/video/VideoStart.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <atomic>

namespace platform
{

namespace
{
DesktopIdleMonitor gDesktopMonitor;
std::atomic<IdleMonitor*> gMonitor{nullptr};

// The extension's view of the screen saver: its state and the input devices' idle time.
bool QueryInfo(Display* display, XScreenSaverInfo& info)
{
    XScreenSaverInfo* answer = XScreenSaverAllocInfo();
    if (!answer)
        return false;
    const bool answered = XScreenSaverQueryInfo(display, DefaultRootWindow(display), answer) != 0;
    if (answered)
        info = *answer;
    XFree(answer);
    return answered;
}
} // namespace

DesktopIdleMonitor::~DesktopIdleMonitor()
{
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

Display* DesktopIdleMonitor::Connection()
{
    if (mConnectionTried)
        return mDisplay;
    mConnectionTried = true;
    if (IsHeadless())
        return nullptr;
    mDisplay = XOpenDisplay(nullptr);
    int eventBase = 0;
    int errorBase = 0;
    if (mDisplay && !XScreenSaverQueryExtension(mDisplay, &eventBase, &errorBase))
    {
        XCloseDisplay(mDisplay);
        mDisplay = nullptr;
    }
    return mDisplay;
}

ScreenSaverSettings DesktopIdleMonitor::ReadScreenSaverSettings()
{
    ScreenSaverSettings settings;
    Display* display = Connection();
    if (!display)
        return settings;
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &preferBlanking, &allowExposures);
    settings.enabled = timeout > 0;
    settings.timeoutSeconds = timeout > 0 ? uint32_t(timeout) : 0;
    return settings;
}

bool DesktopIdleMonitor::LastInputTime(uint32_t& timerMs)
{
    Display* display = Connection();
    XScreenSaverInfo info;
    if (!display || !QueryInfo(display, info))
        return false;
    timerMs = GetClock().TimerMs() - uint32_t(info.idle);
    return true;
}

bool DesktopIdleMonitor::ScreenSaverRunning()
{
    Display* display = Connection();
    XScreenSaverInfo info;
    return display && QueryInfo(display, info) && info.state == ScreenSaverOn;
}

void DesktopIdleMonitor::AllowScreenSaver(bool allowed)
{
    // SDL holds the screen saver off unless told otherwise, and restarts its wait (and
    // with it the idle time) every half minute while it does.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || bool(SDL_IsScreenSaverEnabled()) == allowed)
        return;
    if (!allowed)
    {
        SDL_DisableScreenSaver();
        return;
    }
    SDL_EnableScreenSaver();
    // Where no desktop service took SDL's hold over D-Bus, SDL held the X server's own
    // screen saver off through its connection, and its enabling leaves that hold in place.
    // The server counts each connection's holds, and a lift with none is nothing to it.
    if (Display* display = VideoXConnection())
    {
        XScreenSaverSuspend(display, False);
        XFlush(display);
    }
}

IdleMonitor& GetIdleMonitor()
{
    IdleMonitor* monitor = gMonitor.load();
    return monitor ? *monitor : gDesktopMonitor;
}

void SetIdleMonitor(IdleMonitor* monitor)
{
    gMonitor.store(monitor);
}

} // namespace platform
