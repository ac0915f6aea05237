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
