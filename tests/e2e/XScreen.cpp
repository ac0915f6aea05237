/*
 * Answers end-to-end tests about what an X server shows and does, over one Xlib connection that
 * the constructor opens and the destructor closes. Window lookups walk the tree down from the root
 * window's children, match WM_NAME byte for byte, and turn each match into a screen rectangle
 * through XTranslateCoordinates. Most queries call XSync first, so that requests still queued on
 * the connection are done before the server is asked. The remaining members drive the server's
 * screen saver, the screen-saver extension and the CLIPBOARD selection, while a process-wide error
 * handler keeps a window that vanishes mid-walk from ending the program.
 */
#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>
#include <chrono>
#include <climits>
#include <thread>

namespace
{
// The direct children of the window in the server's stacking order, bottom to top; empty when the
// query fails, for instance because the window has gone.
std::vector<Window> Children(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    // The Xlib-owned list is copied out so it can be freed at once; the guard below covers a null
    // list when there are no children.
    std::vector<Window> found(children, children + count);
    if (children)
        XFree(children);
    return found;
}

// Whether the window's WM_NAME is the title, in whichever encoding it was set: SDL's
// message boxes set it as UTF-8, which XFetchName does not read.
bool HasTitle(Display* display, Window window, const std::string& title)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* name = nullptr;
    // Reads at most 1024 32-bit units, so 4096 bytes of the name; any property type is accepted
    // and only an 8-bit format is compared, which covers both STRING and UTF8_STRING names, and a
    // title longer than that can never match.
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &name) != Success ||
        !name)
        return false;
    const bool matches = format == 8 && title == std::string(reinterpret_cast<char*>(name), count);
    XFree(name);
    return matches;
}

// Whether the window or one of the windows inside it has the title; the one found.
bool FindTitled(Display* display, Window window, const std::string& title, Window& found)
{
    if (HasTitle(display, window, title))
    {
        found = window;
        return true;
    }
    // Depth first in stacking order: the first match on the way down wins, and found is left
    // unchanged when nothing matches.
    for (const Window child : Children(display, window))
    {
        if (FindTitled(display, child, title, found))
            return true;
    }
    return false;
}
// Every window at or below the window that has the title.
void CollectTitled(Display* display, Window window, const std::string& title,
                   std::vector<Window>& found)
{
    if (HasTitle(display, window, title))
        found.push_back(window);
    for (const Window child : Children(display, window))
        CollectTitled(display, child, title, found);
}

// IsUnmapped and any value not named here both read as unmapped.
const char* MapStateName(int state)
{
    switch (state)
    {
    case IsViewable:
        return "viewable";
    case IsUnviewable:
        return "unviewable";
    default:
        return "unmapped";
    }
}

// The window's attributes and where it lies on the screen; false when it has gone.
bool PlaceOnScreen(Display* display, Window window, XWindowAttributes& attributes,
                   platform::Rect& place)
{
    Window child = 0;
    // The translated origin is the inside corner of the window, so place.x and place.y lie within
    // any border; either call failing is taken to mean the window has gone.
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.x,
                               &place.y, &child))
        return false;
    place.width = attributes.width;
    place.height = attributes.height;
    return true;
}

// The window's property as the 32-bit items Xlib hands over in longs, when it has one
// of that type; empty otherwise.
std::vector<unsigned long> LongsProperty(Display* display, Window window, const char* name,
                                         Atom type, long maxItems)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, maxItems, False,
                           type, &actualType, &format, &count, &after, &data) != Success ||
        !data)
        return items;
    // A property of another type or format is freed and reads as empty; with format 32 Xlib stores
    // each item in an unsigned long, which is 64 bits on LP64, so the data cannot be read as
    // 32-bit values.
    if (actualType == type && format == 32)
    {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        items.assign(longs, longs + count);
    }
    XFree(data);
    return items;
}

// Windows come and go while the tree is walked: one that went is skipped, not fatal.
int IgnoreError(Display*, XErrorEvent*)
{
    // Returning 0 stands in for Xlib's default handler, which prints the error and exits the
    // process.
    return 0;
}
} // namespace

XScreen::XScreen() : mDisplay(XOpenDisplay(nullptr))
{
    // The handler is global to the process, not tied to this display, and it is set even when
    // XOpenDisplay gave null.
    XSetErrorHandler(IgnoreError);
}

XScreen::XScreen(const std::string& display) : mDisplay(XOpenDisplay(display.c_str()))
{
    XSetErrorHandler(IgnoreError);
}

XScreen::~XScreen()
{
    // mDisplay is null when the open failed, which IsOpen reports.
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

std::vector<uint32_t> XScreen::Read(const platform::Rect& area) const
{
    std::vector<uint32_t> pixels;
    // Waits until the server has done every queued request, such as PaintDesktop's drawing, so the
    // pixels read include it.
    XSync(mDisplay, False);
    XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), area.x, area.y,
                              unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap);
    // XGetImage fails, and the result is empty, when the area does not lie wholly inside the root
    // window.
    if (!image)
        return pixels;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

std::vector<platform::Rect> XScreen::ShownWindows(const std::string& title) const
{
    std::vector<platform::Rect> found;
    XSync(mDisplay, False);
    const Window root = DefaultRootWindow(mDisplay);
    // Only the root's direct children are tried, bottom to top, so a titled window inside a window
    // manager's frame is not found here; FramedWindows looks below the frame.
    for (const Window window : Children(mDisplay, root))
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(mDisplay, window, &attributes) ||
            attributes.map_state != IsViewable || !HasTitle(mDisplay, window, title))
            continue;
        int x = 0;
        int y = 0;
        Window child = 0;
        if (XTranslateCoordinates(mDisplay, window, root, 0, 0, &x, &y, &child))
            found.push_back(platform::Rect{x, y, attributes.width, attributes.height});
    }
    return found;
}

void XScreen::PaintDesktop(uint32_t rgb)
{
    const Window root = DefaultRootWindow(mDisplay);
    // The number is set as the root's background pixel value, not looked up as a colour.
    XSetWindowBackground(mDisplay, root, rgb);
    XClearWindow(mDisplay, root);
    XSync(mDisplay, False);
}

bool XScreen::WindowManagerRuns() const
{
    // A window manager announces itself by putting one window id in this root property; exactly
    // one item of type WINDOW counts as running.
    return LongsProperty(mDisplay, DefaultRootWindow(mDisplay), "_NET_SUPPORTING_WM_CHECK",
                         XA_WINDOW, 1)
               .size() == 1;
}

std::vector<XScreen::FramedWindow> XScreen::FramedWindows(const std::string& title) const
{
    std::vector<FramedWindow> found;
    XSync(mDisplay, False);
    const Window root = DefaultRootWindow(mDisplay);
    for (const Window frame : Children(mDisplay, root))
    {
        XWindowAttributes outer;
        Window client = 0;
        // A top-level is kept only when it is viewable and the title lies on a window below it,
        // not on itself: client == frame means there is no frame around it.
        if (!XGetWindowAttributes(mDisplay, frame, &outer) || outer.map_state != IsViewable ||
            !FindTitled(mDisplay, frame, title, client) || client == frame)
            continue;
        XWindowAttributes inside;
        platform::Rect place;
        if (PlaceOnScreen(mDisplay, client, inside, place))
            found.push_back(
                FramedWindow{client, place,
                             platform::Rect{outer.x, outer.y, outer.width + 2 * outer.border_width,
                                            outer.height + 2 * outer.border_width}});
    }
    return found;
}

XScreen::Icon XScreen::WindowIcon(const std::string& title) const
{
    XSync(mDisplay, False);
    Window window = 0;
    // The first viewable top-level in stacking order that holds the title supplies the window;
    // window stays 0 when none does.
    for (const Window topLevel : Children(mDisplay, DefaultRootWindow(mDisplay)))
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(mDisplay, topLevel, &attributes) &&
            attributes.map_state == IsViewable && FindTitled(mDisplay, topLevel, title, window))
            break;
    }
    Icon icon;
    if (!window)
        return icon;
    // The width, the height, then the pixels; more pictures may follow.
    const std::vector<unsigned long> items =
        LongsProperty(mDisplay, window, "_NET_WM_ICON", XA_CARDINAL, 1 << 20);
    // Two size items must be followed by at least width times height pixels, so a 16x16 icon needs
    // 258 items; only that first picture is copied.
    if (items.size() < 2 || items.size() - 2 < items[0] * items[1])
        return icon;
    icon.width = int(items[0]);
    icon.height = int(items[1]);
    for (unsigned long i = 0; i < items[0] * items[1]; ++i)
        icon.argb.push_back(uint32_t(items[2 + i]));
    return icon;
}

unsigned long XScreen::FocusedWindow() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(mDisplay, &focus, &revert);
    // PointerRoot means the focus follows the pointer; like None, it is reported as 0.
    return focus == PointerRoot ? 0 : focus;
}

std::vector<XScreen::TitledWindow> XScreen::TitledWindows(const std::string& title) const
{
    std::vector<TitledWindow> found;
    XSync(mDisplay, False);
    const Window root = DefaultRootWindow(mDisplay);
    for (const Window topLevel : Children(mDisplay, root))
    {
        std::vector<Window> titled;
        CollectTitled(mDisplay, topLevel, title, titled);
        for (const Window window : titled)
        {
            XWindowAttributes attributes;
            platform::Rect place;
            if (PlaceOnScreen(mDisplay, window, attributes, place))
                found.push_back(
                    TitledWindow{window, MapStateName(attributes.map_state), place, topLevel});
        }
    }
    return found;
}

XScreen::Pointer XScreen::PointerState() const
{
    Pointer pointer;
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &pointer.x, &pointer.y,
                  &windowX, &windowY, &buttons);
    // child is the root's child under the pointer, or None (0) over the desktop; x and y are root
    // coordinates.
    pointer.topLevel = child;
    return pointer;
}

void XScreen::SetScreenSaverTimeout(int seconds)
{
    // An interval of 0 means no cycling; the XSync makes the new timeout hold before the call
    // returns.
    XSetScreenSaver(mDisplay, seconds, 0, DontPreferBlanking, AllowExposures);
    XSync(mDisplay, False);
}

void XScreen::ForceScreenSaver(bool on)
{
    // ScreenSaverReset ends a running saver and restarts its wait, as input would.
    XForceScreenSaver(mDisplay, on ? ScreenSaverActive : ScreenSaverReset);
    XSync(mDisplay, False);
}

void XScreen::ResetScreenSaver()
{
    XResetScreenSaver(mDisplay);
    XSync(mDisplay, False);
}

namespace
{
XScreenSaverInfo SaverInfo(Display* display)
{
    XScreenSaverInfo info = {};
    XScreenSaverInfo* answer = XScreenSaverAllocInfo();
    // Stays zeroed when the extension query fails, so ScreenSaverRuns gives false and IdleMs gives
    // 0.
    if (answer && XScreenSaverQueryInfo(display, DefaultRootWindow(display), answer))
        info = *answer;
    XFree(answer);
    return info;
}
} // namespace

bool XScreen::ScreenSaverRuns() const
{
    return SaverInfo(mDisplay).state == ScreenSaverOn;
}

unsigned long XScreen::IdleMs() const
{
    return SaverInfo(mDisplay).idle;
}

std::string XScreen::ClipboardText() const
{
    const Atom clipboard = XInternAtom(mDisplay, "CLIPBOARD", False);
    // With no owner, the result is empty at once, without any waiting.
    if (XGetSelectionOwner(mDisplay, clipboard) == None)
        return "";
    const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
    const Atom into = XInternAtom(mDisplay, "XSCREEN_CLIPBOARD", False);
    // A 1x1 window that is never mapped: the owner needs a window to write its answer onto, and
    // this one is destroyed on every path from here on.
    const Window asker =
        XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
    // Asks the owner to write UTF8_STRING into the XSCREEN_CLIPBOARD property of that window and
    // then send SelectionNotify; the flush sends the request out.
    XConvertSelection(mDisplay, clipboard, utf8, into, asker, CurrentTime);
    XFlush(mDisplay);
    // The owner answers in its own time: every 20 ms for at most five seconds.
    XEvent answer;
    bool answered = false;
    for (int check = 0; check < 250 && !answered; ++check)
    {
        // XCheckTypedWindowEvent does not block, so the loop polls, and other events stay queued.
        answered = XCheckTypedWindowEvent(mDisplay, asker, SelectionNotify, &answer);
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string text;
    // A property of None in the answer means the owner refused the conversion.
    if (answered && answer.xselection.property != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The True argument deletes the property as it is read; only 8-bit data is taken, so an
        // answer in another format gives an empty string.
        if (XGetWindowProperty(mDisplay, asker, into, 0, LONG_MAX / 4, True, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
    }
    XDestroyWindow(mDisplay, asker);
    return text;
}
