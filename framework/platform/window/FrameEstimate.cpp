#include "FrameEstimate.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform
{

namespace
{
// How long an unanswered request for the frame waits before it is made again.
constexpr Uint32 kAskAgainMs = 250;

// The window manager lists the requests it answers on the root window.
bool WindowManagerAnswers(Display* display, Atom request)
{
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success ||
        !data)
        return false;
    bool found = false;
    if (type == XA_ATOM && format == 32)
    {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == request;
    }
    XFree(data);
    return found;
}

bool HasFrameExtents(Display* display, ::Window window, Atom extents)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success)
        return false;
    if (data)
        XFree(data);
    return type == XA_CARDINAL && count == 4;
}
} // namespace

bool AwaitFrameEstimate(SDL_Window* window, uint32_t timeoutMs)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const ::Window xWindow = info.info.x11.window;
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (!WindowManagerAnswers(display, request))
        return false;
    if (!HasFrameExtents(display, xWindow, extents))
    {
        XEvent ask = {};
        ask.xclient.type = ClientMessage;
        ask.xclient.window = xWindow;
        ask.xclient.message_type = request;
        ask.xclient.format = 32;
        const Uint32 start = SDL_GetTicks();
        Uint32 asked = 0;
        bool first = true;
        while (!HasFrameExtents(display, xWindow, extents))
        {
            const Uint32 now = SDL_GetTicks();
            if (now - start >= timeoutMs)
                return false;
            // A manager still starting up may have announced itself before it takes
            // requests, and drops what comes meanwhile: the request is made again.
            if (first || now - asked >= kAskAgainMs)
            {
                XSendEvent(display, DefaultRootWindow(display), False,
                           SubstructureRedirectMask | SubstructureNotifyMask, &ask);
                XFlush(display);
                asked = now;
                first = false;
            }
            SDL_Delay(1);
        }
    }
    // SDL learns the frame from the property's change among its events.
    SDL_PumpEvents();
    return true;
}

} // namespace platform
