#include "Window.h"

#include "FrameEstimate.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/Headless.h"
#include "platform/video/GlStrings.h"
#include "platform/video/SdlRenderer.h"
#include "platform/video/VideoStart.h"

#include <SDL.h>

namespace platform
{

namespace
{
// SDL window data key under which each SDL window finds its Window.
constexpr const char* kWindowKey = "platform.Window";

Window::Frame BordersOf(SDL_Window* window)
{
    Window::Frame frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return Window::Frame{};
    return frame;
}

bool IsEmpty(const Window::Frame& frame)
{
    return frame.left == 0 && frame.top == 0 && frame.right == 0 && frame.bottom == 0;
}
} // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, int x,
                                       int y, bool visible, WindowStyle style)
{
    if (!StartVideo())
        return nullptr;
    // A click that gives a window the focus reaches the window too. SDL would drop a press
    // taken in within 10 ms of the focus, and a window manager that focuses on click
    // passes the press on right behind the focus; a program held up for a moment takes
    // both in at once as well. A player's click on "Close Now" would go nowhere.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A window to be shown is shown once it is ready to draw (see Show).
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style == WindowStyle::FullScreen)
    {
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Covering the desktop from the start: a desktop without a window manager does
        // not make it do so.
        SDL_Rect desktop;
        if (SDL_GetDisplayBounds(0, &desktop) == 0)
        {
            x = desktop.x;
            y = desktop.y;
            width = desktop.w;
            height = desktop.h;
        }
    }
    SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!sdlWindow)
    {
        DebugOutput(std::string("Window cannot open: ") + SDL_GetError() + "\n");
        StopVideo();
        return nullptr;
    }
    NoteVideoWindow(sdlWindow);
    std::unique_ptr<Window> window(new Window(sdlWindow));
    window->mFullScreen = style == WindowStyle::FullScreen;
    window->mClient = Rect{x, y, width, height};
    window->SyncGeometry();
    if (visible)
        window->Show();
    window->mFocused = IsHeadless() || SDL_GetKeyboardFocus() == sdlWindow;
    return window;
}

Window::Window(SDL_Window* window) : mWindow(window), mId(SDL_GetWindowID(window))
{
    SDL_SetWindowData(mWindow, kWindowKey, this);
}

Window::~Window()
{
    ReleaseMouse();
    if (mTexture)
        SDL_DestroyTexture(mTexture);
    if (mRenderer)
        mRenderer->Destroy();
    SDL_DestroyWindow(mWindow);
    StopVideo();
}

Window* Window::FromId(uint32_t id)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(id);
    return sdlWindow ? static_cast<Window*>(SDL_GetWindowData(sdlWindow, kWindowKey)) : nullptr;
}

void Window::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(mWindow, title.c_str());
}

std::string Window::Title() const
{
    return SDL_GetWindowTitle(mWindow);
}

void Window::SetIcon(const uint32_t* argb, int width, int height)
{
    // The surface only lends SDL the pixels, which it copies into its own icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
    {
        DebugOutput(std::string("The window's icon cannot be set: ") + SDL_GetError() + "\n");
        return;
    }
    SDL_SetWindowIcon(mWindow, icon);
    SDL_FreeSurface(icon);
}

void Window::Move(int x, int y)
{
    SDL_SetWindowPosition(mWindow, x, y);
    {
        std::lock_guard<std::mutex> hold(mStateLock);
        mClient.x = x;
        mClient.y = y;
    }
    SyncGeometry();
}

void Window::Show()
{
    // Made now, while the window is not shown yet, the renderer cannot make the window
    // jump when it makes it anew. Without a desktop nothing is drawn.
    if (!IsHeadless())
        ChoosePath();
    SDL_ShowWindow(mWindow);
    std::lock_guard<std::mutex> hold(mStateLock);
    mVisible = true;
}

void Window::Hide()
{
    SDL_HideWindow(mWindow);
    std::lock_guard<std::mutex> hold(mStateLock);
    mVisible = false;
}

void Window::Raise()
{
    SDL_RaiseWindow(mWindow);
}

void Window::Minimize()
{
    SDL_MinimizeWindow(mWindow);
    std::lock_guard<std::mutex> hold(mStateLock);
    mMinimized = true;
}

void Window::Restore()
{
    SDL_RestoreWindow(mWindow);
    std::lock_guard<std::mutex> hold(mStateLock);
    mMinimized = false;
    mMaximized = false;
}

bool Window::SetFullScreen(bool fullScreen)
{
    const Rect framed = ClientRect();
    if (SDL_SetWindowFullscreen(mWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        DebugOutput(std::string("Full screen cannot change: ") + SDL_GetError() + "\n");
        return false;
    }
    bool wasFullScreen;
    {
        std::lock_guard<std::mutex> hold(mStateLock);
        wasFullScreen = mFullScreen;
        if (fullScreen && !wasFullScreen)
            mFramed = framed;
        mFullScreen = fullScreen;
    }
    // Not every desktop gives the window its old place and size back by itself.
    if (wasFullScreen && !fullScreen)
    {
        SDL_SetWindowSize(mWindow, mFramed.width, mFramed.height);
        SDL_SetWindowPosition(mWindow, mFramed.x, mFramed.y);
    }
    SyncGeometry();
    return true;
}

void Window::Focus()
{
    SDL_RaiseWindow(mWindow);
    SDL_SetWindowInputFocus(mWindow);
}

void Window::CaptureMouse()
{
    // The desktop may refuse (a window without the focus, a desktop without capture);
    // the messages still come here while a button is held.
    SDL_CaptureMouse(SDL_TRUE);
    std::lock_guard<std::mutex> hold(mStateLock);
    mCaptured = true;
}

void Window::ReleaseMouse()
{
    {
        std::lock_guard<std::mutex> hold(mStateLock);
        if (!mCaptured)
            return;
        mCaptured = false;
    }
    SDL_CaptureMouse(SDL_FALSE);
}

bool Window::HasCapture() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return mCaptured;
}

Window::Frame Window::FrameExtents(uint32_t answerMs) const
{
    Frame frame = BordersOf(mWindow);
    if (IsEmpty(frame) && !mFrameAsked)
    {
        // Not framed yet: the window manager tells what it will draw.
        mFrameAsked = true;
        if (AwaitFrameEstimate(mWindow, answerMs))
            frame = BordersOf(mWindow);
    }
    return frame;
}

Rect Window::ClientRect() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return mClient;
}

Point Window::ClientOrigin() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return Point{mClient.x, mClient.y};
}

bool Window::IsVisible() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return mVisible;
}

bool Window::IsMinimized() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return mMinimized;
}

bool Window::IsMaximized() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return mMaximized;
}

bool Window::HasFocus() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return mFocused;
}

bool Window::IsFullScreen() const
{
    std::lock_guard<std::mutex> hold(mStateLock);
    return mFullScreen;
}

void Window::SyncGeometry()
{
    Rect client;
    SDL_GetWindowPosition(mWindow, &client.x, &client.y);
    SDL_GetWindowSize(mWindow, &client.width, &client.height);
    std::lock_guard<std::mutex> hold(mStateLock);
    // Until the window manager has framed a window, SDL reports where the frame's corner
    // was asked to go, or a place the manager made up when it told the frame: the client
    // area will appear where it was put.
    if (!mVisible)
    {
        client.x = mClient.x;
        client.y = mClient.y;
    }
    mClient = client;
}

bool Window::ShowFrame(const uint32_t* argb, int width, int height)
{
    return ShowFrame(argb, width, height, Rect{0, 0, width, height});
}

bool Window::ShowFrame(const uint32_t* argb, int width, int height, const Rect& changed)
{
    ChoosePath();
    if (mPath == PresentPath::Surface)
        return ShowThroughSurface(argb, width, height, changed);
    return ShowThroughRenderer(argb, width, height, changed);
}

bool Window::ShowThroughRenderer(const uint32_t* argb, int width, int height, const Rect& changed)
{
    const std::shared_ptr<SdlRenderer> holder = Renderer();
    SDL_Renderer* renderer = holder ? holder->Get() : nullptr;
    if (!renderer)
        return false;
    const Rect whole{0, 0, width, height};
    Rect upload = changed.Intersect(whole);
    if (!mTexture || mFrameWidth != width || mFrameHeight != height)
    {
        if (mTexture)
            SDL_DestroyTexture(mTexture);
        mTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!mTexture)
        {
            DebugOutput(std::string("Window cannot draw: ") + SDL_GetError() + "\n");
            return false;
        }
        mFrameWidth = width;
        mFrameHeight = height;
        upload = whole;
    }
    mLastUpload = Rect{};
    if (upload.IsEmpty() && !mExposed)
        return true;
    if (!upload.IsEmpty())
    {
        const SDL_Rect area{upload.x, upload.y, upload.width, upload.height};
        const uint32_t* first = argb + size_t(upload.y) * size_t(width) + size_t(upload.x);
        if (SDL_UpdateTexture(mTexture, &area, first, width * 4) != 0)
        {
            // What the texture holds is no longer known: the next frame fills a new one.
            SDL_DestroyTexture(mTexture);
            mTexture = nullptr;
            return false;
        }
        mLastUpload = upload;
    }
    // The 3-D device may be drawing into a texture of its own meanwhile.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetLogicalSize(renderer, width, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, mTexture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, target);
    mExposed = false;
    ++mFramesDrawn;
    return true;
}

namespace
{
// Black wherever the client area shows no frame.
void FillBars(SDL_Surface* surface, const Rect& frame)
{
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[4] = {
        {0, 0, surface->w, frame.y},
        {0, frame.Bottom(), surface->w, surface->h - frame.Bottom()},
        {0, frame.y, frame.x, frame.height},
        {frame.Right(), frame.y, surface->w - frame.Right(), frame.height},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(surface, &bar, black);
}

bool IsRgb32(const SDL_PixelFormat& format)
{
    return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0xFF00 &&
           format.Bmask == 0xFF;
}
} // namespace

bool Window::ShowThroughSurface(const uint32_t* argb, int width, int height, const Rect& changed)
{
    // Called every time: SDL makes a new surface after the window changed its size.
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (!surface)
    {
        DebugOutput(std::string("Window cannot draw: ") + SDL_GetError() + "\n");
        return false;
    }
    if (surface != mSurface || surface->w != mSurfaceWidth || surface->h != mSurfaceHeight ||
        width != mFrameWidth || height != mFrameHeight)
    {
        mSurface = surface;
        mSurfaceWidth = surface->w;
        mSurfaceHeight = surface->h;
        mFrameWidth = width;
        mFrameHeight = height;
        mScaler.Fit(width, height, surface->w, surface->h);
        mExposed = true;
    }
    const Rect whole{0, 0, width, height};
    const Rect upload = mExposed ? whole : changed.Intersect(whole);
    mLastUpload = Rect{};
    if (upload.IsEmpty())
        return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    if (mExposed)
        FillBars(surface, mScaler.Placement());
    const Rect area = mScaler.ClientArea(upload);
    uint8_t* out = static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(area.y) * surface->pitch +
                   ptrdiff_t(area.x) * surface->format->BytesPerPixel;
    if (IsRgb32(*surface->format))
    {
        mScaler.Scale(argb, area, out, surface->pitch, surface->format->Amask);
    }
    else if (!area.IsEmpty())
    {
        mScaled.resize(size_t(area.width) * size_t(area.height));
        mScaler.Scale(argb, area, reinterpret_cast<uint8_t*>(mScaled.data()), area.width * 4,
                      0xFF000000u);
        SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_ARGB8888, mScaled.data(),
                          area.width * 4, surface->format->format, out, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    const SDL_Rect shown = mExposed ? SDL_Rect{0, 0, surface->w, surface->h}
                                    : SDL_Rect{area.x, area.y, area.width, area.height};
    if (shown.w > 0 && shown.h > 0 && SDL_UpdateWindowSurfaceRects(mWindow, &shown, 1) != 0)
    {
        DebugOutput(std::string("Window cannot draw: ") + SDL_GetError() + "\n");
        mExposed = true;
        return false;
    }
    mLastUpload = upload;
    mExposed = false;
    ++mFramesDrawn;
    return true;
}

Point Window::ClientToFrame(const Point& client) const
{
    const Rect place = mScaler.Placement();
    if (mPath != PresentPath::Surface || place.IsEmpty())
        return client;
    // Toward zero, as SDL's renderer does.
    return Point{int(double(client.x - place.x) * mFrameWidth / place.width),
                 int(double(client.y - place.y) * mFrameHeight / place.height)};
}

PresentPath Window::Path() const
{
    ChoosePath();
    return mPath;
}

void Window::ChoosePath() const
{
    if (mPathChosen)
        return;
    mPathChosen = true;
    // A window surface that SDL backs with a renderer of its own draws no cheaper.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool madeForOpenGl = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_OPENGL) != 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        renderer = SDL_CreateRenderer(mWindow, -1, 0);
    if (!madeForOpenGl && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_OPENGL) != 0)
        PutBackAfterRemaking();
    SDL_RendererInfo info{};
    const std::string name =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
    const std::string gl = name.compare(0, 6, "opengl") == 0 ? ReadGlStrings().renderer : "";
    if (ChoosePresentPath(name, gl) == PresentPath::Surface)
    {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (SDL_GetWindowSurface(mWindow))
        {
            mPath = PresentPath::Surface;
            return;
        }
        DebugOutput(std::string("Window has no surface: ") + SDL_GetError() + "\n");
        renderer = SDL_CreateRenderer(mWindow, -1, 0);
    }
    if (!renderer)
    {
        DebugOutput(std::string("Window cannot draw: ") + SDL_GetError() + "\n");
        return;
    }
    mRenderer = std::make_shared<SdlRenderer>(renderer, nullptr);
}

void Window::PutBackAfterRemaking() const
{
    Rect client;
    bool fullScreen;
    {
        std::lock_guard<std::mutex> hold(mStateLock);
        client = mClient;
        fullScreen = mFullScreen;
    }
    if (fullScreen)
        return;
    // The new window's frame is not the old one's until the window manager says so.
    mFrameAsked = false;
    FrameExtents();
    SDL_SetWindowPosition(mWindow, client.x, client.y);
}

std::shared_ptr<SdlRenderer> Window::Renderer() const
{
    ChoosePath();
    return mRenderer;
}

} // namespace platform
