// What an X server shows, read from its root window. Kept apart from the tests because
// the X headers define macros (None, Bool, Status) that clash with other headers.
#pragma once

#include "platform/video/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

class XScreen
{
public:
    // Opens the display named by $DISPLAY.
    XScreen();
    // Opens the display of that name (":5").
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // The area as 0xRRGGBB values, row after row; empty when it cannot be read.
    std::vector<uint32_t> Read(const platform::Rect& area) const;
    // Where the shown top-level windows of that title lie on the screen, as the X server
    // has them (the inside of each window, without a frame).
    std::vector<platform::Rect> ShownWindows(const std::string& title) const;
    // Paints the desktop behind every window in the colour (0xRRGGBB), so that a window
    // that shows nothing of its own can be told from one that shows black.
    void PaintDesktop(uint32_t rgb);

    // A window manager has announced itself on the screen.
    bool WindowManagerRuns() const;
    // A shown window that a window manager has put into a frame: where its inside and
    // its whole frame lie on the screen.
    struct FramedWindow
    {
        unsigned long id = 0; // the X window of the client area
        platform::Rect client;
        platform::Rect outer;
    };
    std::vector<FramedWindow> FramedWindows(const std::string& title) const;
    // The icon that the shown window of that title gives the desktop (its _NET_WM_ICON):
    // the first picture's size and pixels 0xAARRGGBB, row after row; all empty when the
    // window gives none, or no such window is shown.
    struct Icon
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> argb;
    };
    Icon WindowIcon(const std::string& title) const;
    // The window that has the keyboard focus, 0 when none has.
    unsigned long FocusedWindow() const;

    // Every window of that title, shown or not, as the X server has it: for what a test
    // keeps when it fails.
    struct TitledWindow
    {
        unsigned long id = 0;
        // "unmapped", "unviewable" (mapped inside a window that is not) or "viewable".
        const char* state = "";
        platform::Rect place; // on the screen
        // The child of the root window that holds it: itself, or the manager's frame.
        unsigned long topLevel = 0;
    };
    std::vector<TitledWindow> TitledWindows(const std::string& title) const;
    // Where the pointer is, and the child of the root window under it (0: the desktop).
    struct Pointer
    {
        int x = 0;
        int y = 0;
        unsigned long topLevel = 0;
    };
    Pointer PointerState() const;

    // The X server's own screen saver: its timeout (0 turns it off), starting or ending
    // it at once, and restarting its wait as input does.
    void SetScreenSaverTimeout(int seconds);
    void ForceScreenSaver(bool on);
    void ResetScreenSaver();
    // What the screen-saver extension tells: whether the screen saver runs, and the time
    // since the last input in milliseconds.
    bool ScreenSaverRuns() const;
    unsigned long IdleMs() const;

    // The clipboard's text as its owner gives it (UTF-8); empty when nobody owns the
    // clipboard or its owner gives nothing within five seconds.
    std::string ClipboardText() const;

private:
    _XDisplay* mDisplay;
};
