#include "VideoStart.h"

#include "DisplayLoss.h"

#include "platform/system/Headless.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform
{

namespace
{
std::mutex gFailureLock;
std::string gFailure;
// Primary thread only, as everything of SDL's video.
Display* gXConnection = nullptr;

// SDL's drivers that draw nowhere: a run that did not ask for one of them must not
// land on it.
bool ShowsNothing(const char* driver)
{
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The displays the environment names, and that none of them could be reached.
std::string UnreachedDisplays()
{
    const std::string x11 = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty())
        return "neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no desktop to show on";
    const std::string x11Named = "the X display \"" + x11 + "\" (DISPLAY)";
    const std::string waylandNamed = "the Wayland display \"" + wayland + "\" (WAYLAND_DISPLAY)";
    if (wayland.empty())
        return x11Named + " does not answer, and WAYLAND_DISPLAY is not set";
    if (x11.empty())
        return waylandNamed + " does not answer, and DISPLAY is not set";
    return x11Named + " and " + waylandNamed + " do not answer";
}

// SDL's drivers for the desktop displays that the environment names, as a hint lists them.
std::string DesktopDrivers()
{
    std::string drivers;
    if (!Variable("DISPLAY").empty())
        drivers = "x11";
    if (!Variable("WAYLAND_DISPLAY").empty())
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

bool Fail(const std::string& reason)
{
    std::lock_guard<std::mutex> hold(gFailureLock);
    gFailure = reason;
    return false;
}
} // namespace

bool StartVideo()
{
    const bool headless = IsHeadless();
    const std::string named = NamedVideoDriver();
    if (!headless && named.empty())
    {
        // Only the displays the environment names: SDL would go on to a console's or to
        // one that shows nothing. The hint holds for this start only, so that later
        // starts see no name.
        const std::string drivers = DesktopDrivers();
        if (drivers.empty())
            return Fail(UnreachedDisplays());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!headless && named.empty())
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started)
    {
        if (named.empty())
            return Fail(UnreachedDisplays());
        return Fail("the video driver \"" + named + "\" (SDL_VIDEODRIVER) cannot start (" +
                    SDL_GetError() + "); " + UnreachedDisplays());
    }
    if (!headless && ShowsNothing(SDL_GetCurrentVideoDriver()))
    {
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fail("SDL's video driver \"" + driver +
                    "\" shows nothing; SDL_VIDEODRIVER=dummy runs without a window on purpose");
    }
    if (!headless)
        WatchDisplayConnections();
    std::lock_guard<std::mutex> hold(gFailureLock);
    gFailure.clear();
    return true;
}

void StopVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        gXConnection = nullptr;
}

Display* VideoXConnection()
{
    return gXConnection;
}

void NoteVideoWindow(SDL_Window* window)
{
    if (gXConnection)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        gXConnection = info.info.x11.display;
}

std::string VideoFailure()
{
    std::lock_guard<std::mutex> hold(gFailureLock);
    return gFailure;
}

} // namespace platform
