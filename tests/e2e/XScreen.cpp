#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

XScreen::XScreen() : mDisplay(XOpenDisplay(nullptr)) {}

XScreen::~XScreen()
{
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

std::vector<uint32_t> XScreen::Read(const platform::Rect& area) const
{
    std::vector<uint32_t> pixels;
    XSync(mDisplay, False);
    XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), area.x, area.y,
                              unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap);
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
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(mDisplay, root, &rootReturn, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (!XGetWindowAttributes(mDisplay, children[i], &attributes) ||
            attributes.map_state != IsViewable || !XFetchName(mDisplay, children[i], &name))
            continue;
        const bool matches = title == name;
        XFree(name);
        int x = 0;
        int y = 0;
        Window child = 0;
        if (matches && XTranslateCoordinates(mDisplay, children[i], root, 0, 0, &x, &y, &child))
            found.push_back(platform::Rect{x, y, attributes.width, attributes.height});
    }
    if (children)
        XFree(children);
    return found;
}

void XScreen::PaintDesktop(uint32_t rgb)
{
    const Window root = DefaultRootWindow(mDisplay);
    XSetWindowBackground(mDisplay, root, rgb);
    XClearWindow(mDisplay, root);
    XSync(mDisplay, False);
}
