// A top-level desktop window: an SDL window with a title, a client area of a given size
// at a given place on the desktop, shown or hidden, minimised, raised, focused, holding
// the mouse, and switched between a framed window and desktop-sized full screen. It also
// shows the frames that the SDL display host presents into it: through a streaming
// texture of SDL's renderer where a graphics card draws, else through the window's own
// surface (see PresentPath.h). What happens to it on the desktop reaches the program as window messages
// through the MessageSource, which also keeps the window's state current.
//
// Everything here runs on the primary thread, except the state queries (ClientRect,
// ClientOrigin, IsVisible, IsMinimized, IsMaximized, IsFullScreen, HasFocus), which read
// a copy that the window's own operations, SyncGeometry and the message source keep
// current, so that the display code may ask from any thread.
#pragma once

#include "FrameScaler.h"
#include "PresentPath.h"
#include "platform/video/Point.h"
#include "platform/video/Rect.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform
{

class MessageSource;
class SdlRenderer;

enum class WindowStyle
{
    // A caption with close and minimise boxes, no sizing border.
    Framed,
    // No frame, covering the desktop.
    FullScreen,
};

class Window
{
public:
    // The frame's thickness on each side of the client area.
    struct Frame
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // A window manager answers at once, unless the machine is very busy; one that does
    // not answer is not waited for longer.
    static constexpr uint32_t kFrameAnswerMs = 1000;

    // A window whose client area of width x height has its top-left pixel at (x, y) on
    // the desktop (a full-screen window covers the desktop instead); null when no window
    // can be opened, and VideoFailure() then says why when no display could be reached.
    // The title is UTF-8.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height, int x,
                                          int y, bool visible,
                                          WindowStyle style = WindowStyle::Framed);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's id, as the desktop's events name it.
    uint32_t Id() const { return mId; }
    // The open window with that id, or null.
    static Window* FromId(uint32_t id);

    void SetTitle(const std::string& title);
    std::string Title() const;
    // The picture the desktop shows for the window (in its frame, task bar and window
    // switcher): width x height pixels 0xAARRGGBB, rows from the top, copied at once.
    // A run without a desktop keeps it unseen.
    void SetIcon(const uint32_t* argb, int width, int height);
    // Puts the client area's top-left pixel at (x, y) on the desktop.
    void Move(int x, int y);
    // Shows the window, ready to draw: how its frames reach the desktop is chosen first.
    void Show();
    void Hide();
    void Raise();
    void Minimize();
    void Restore();
    // Desktop-sized full screen, or back to the framed window it was.
    bool SetFullScreen(bool fullScreen);
    // Gives the window the keyboard focus; a window that is not shown cannot take it.
    void Focus();
    // While captured, the mouse's messages come to this window wherever the mouse is.
    void CaptureMouse();
    void ReleaseMouse();
    bool HasCapture() const;
    // What the frame adds around the client area; before the window is first shown,
    // what the window manager says it will add. Zeros where the desktop draws no frame
    // or does not say, or has not said within answerMs. Primary thread.
    Frame FrameExtents(uint32_t answerMs = kFrameAnswerMs) const;

    // The owner's pointer, for the window procedure; null until set.
    void SetUserData(void* data) { mUserData = data; }
    void* UserData() const { return mUserData; }

    // The client area on the desktop.
    Rect ClientRect() const;
    Point ClientOrigin() const;
    bool IsVisible() const;
    bool IsMinimized() const;
    bool IsMaximized() const;
    bool IsFullScreen() const;
    // The window has the keyboard focus. A run without a desktop gives every new window
    // the focus, as no desktop will.
    bool HasFocus() const;
    // Reads the place and size again, after the desktop moved or resized the window;
    // a window not shown yet keeps the place it was put in.
    void SyncGeometry();

    // Shows an ARGB frame of width x height scaled into the client area, keeping its
    // proportions (bars fill the rest); false when the window cannot draw.
    bool ShowFrame(const uint32_t* argb, int width, int height);
    // The same for a frame that differs from the one shown last only within changed
    // (frame pixels): only that part is sent on, and a frame without changes is not
    // drawn again unless the desktop has exposed the window since.
    bool ShowFrame(const uint32_t* argb, int width, int height, const Rect& changed);
    // The part of the frame the last ShowFrame sent on (empty when none), and how many
    // frames the window has drawn.
    Rect LastUpload() const { return mLastUpload; }
    uint64_t FramesDrawn() const { return mFramesDrawn; }
    // How the frames reach the desktop, chosen on first use.
    PresentPath Path() const;
    // The frame pixel under a client pixel, as the mouse's messages give it: SDL's renderer
    // maps the mouse into the frame it scaled, and the surface path does the same once it
    // has shown a frame. Primary thread.
    Point ClientToFrame(const Point& client) const;
    // The renderer that shows the frames, made on first use; null when the window
    // cannot draw or shows its frames through its surface. The 3-D device draws with it
    // too.
    std::shared_ptr<SdlRenderer> Renderer() const;

private:
    friend class MessageSource;

    explicit Window(SDL_Window* window);

    // Makes the renderer, and gives it up for the surface where it draws in software.
    void ChoosePath() const;
    // SDL's OpenGL renderer makes a window that was not made for OpenGL anew, and the new
    // one appears where SDL last thought the old one was, which before the window manager
    // framed it is the frame's corner or a place the manager made up: the framed window
    // is put back where its client area was.
    void PutBackAfterRemaking() const;
    bool ShowThroughRenderer(const uint32_t* argb, int width, int height, const Rect& changed);
    bool ShowThroughSurface(const uint32_t* argb, int width, int height, const Rect& changed);

    SDL_Window* mWindow;
    uint32_t mId;
    mutable bool mPathChosen = false;
    mutable PresentPath mPath = PresentPath::Renderer;
    mutable std::shared_ptr<SdlRenderer> mRenderer;
    // The surface path: the surface the frame was last scaled into, and how.
    SDL_Surface* mSurface = nullptr;
    int mSurfaceWidth = 0;
    int mSurfaceHeight = 0;
    FrameScaler mScaler;
    // Scaled pixels on their way into a surface whose pixels are not 32-bit RGB.
    std::vector<uint32_t> mScaled;
    SDL_Texture* mTexture = nullptr;
    // The size of the frame shown last.
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    // The desktop lost what the window showed (it was exposed, or never drew): the next
    // frame is drawn whether it changed or not. Primary thread.
    bool mExposed = true;
    Rect mLastUpload;
    uint64_t mFramesDrawn = 0;

    mutable std::mutex mStateLock;
    Rect mClient;
    // The client area before full screen, given back when full screen ends.
    Rect mFramed;
    bool mVisible = false;
    bool mMinimized = false;
    bool mMaximized = false;
    bool mFullScreen = false;
    bool mFocused = false;
    bool mCaptured = false;
    void* mUserData = nullptr;
    // The window manager was asked for the frame once already.
    mutable bool mFrameAsked = false;
};

} // namespace platform
