#include "SdlDisplayHost.h"

#include "FrameChanges.h"
#include "Surface.h"
#include "VideoStart.h"
#include "platform/system/Clock.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>

namespace platform
{

namespace
{
// SDL cannot say how much display memory there is; the surfaces live in ordinary
// memory, so the budget only has to be generous and fixed.
constexpr uint64_t kVideoMemoryBytes = uint64_t(256) << 20;
// What a display that does not tell its refresh rate is taken to show.
constexpr int kAssumedRefreshRate = 60;

DesktopInfo ReadDesktop()
{
    DesktopInfo desktop;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return desktop;
    desktop.width = mode.w;
    desktop.height = mode.h;
    desktop.refreshRate = mode.refresh_rate;
    int bits = 0;
    Uint32 red = 0, green = 0, blue = 0, alpha = 0;
    if (SDL_PixelFormatEnumToMasks(mode.format, &bits, &red, &green, &blue, &alpha))
    {
        // A 24-bit X desktop keeps its pixels in 32-bit words: that is a 32-bit display.
        const int bytes = SDL_BYTESPERPIXEL(mode.format);
        desktop.format = PixelFormat{bytes * 8, red, green, blue, 0};
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        desktop.workArea = Rect{usable.x, usable.y, usable.w, usable.h};
    else
        desktop.workArea = Rect{0, 0, mode.w, mode.h};
    return desktop;
}
} // namespace

SdlDisplayHost::SdlDisplayHost() : mPrimaryThread(std::this_thread::get_id())
{
    mVideoStarted = StartVideo();
    if (mVideoStarted)
        mDesktop = ReadDesktop();
}

SdlDisplayHost::~SdlDisplayHost()
{
    if (mVideoStarted)
        StopVideo();
}

bool SdlDisplayHost::HasDisplay() const
{
    return mVideoStarted && Desktop().width > 0;
}

DesktopInfo SdlDisplayHost::Desktop() const
{
    std::lock_guard<std::mutex> hold(mLock);
    if (mVideoStarted && OnPrimaryThread())
        mDesktop = ReadDesktop();
    return mDesktop;
}

Point SdlDisplayHost::ClientOrigin(const Window& window) const
{
    return window.ClientOrigin();
}

bool SdlDisplayHost::SetDisplayMode(const DisplayMode& mode)
{
    // The mode is only the size of the frames that SDL scales onto the desktop, so any
    // size will do; the depths are those a display mode can have.
    return mode.width > 0 && mode.height > 0 &&
           (mode.format.bitCount == 16 || mode.format.bitCount == 32);
}

void SdlDisplayHost::RestoreDisplayMode()
{
    // The desktop's own mode was never changed.
}

uint64_t SdlDisplayHost::VideoMemoryBytes() const
{
    return kVideoMemoryBytes;
}

void SdlDisplayHost::Present(const Window* window, const Surface& screen, const Rect& area)
{
    if (!window || area.IsEmpty())
        return;
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (window->Id() != mFrameWindow || area.width != mFrameWidth ||
            area.height != mFrameHeight)
        {
            mFrame.resize(size_t(area.width) * size_t(area.height));
            mFrameWindow = 0;
            if (screen.ReadArgb(area, mFrame.data(), area.width) != DisplayResult::Ok)
                return;
            mChanged = Rect{0, 0, area.width, area.height};
        }
        else
        {
            // Row by row into the kept frame: most rows are as they were, and a row read
            // into a small buffer is compared while it is still in the cache.
            mRow.resize(size_t(area.width));
            for (int y = 0; y < area.height; ++y)
            {
                if (screen.ReadArgb(Rect{area.x, area.y + y, area.width, 1}, mRow.data(),
                                    area.width) != DisplayResult::Ok)
                    return;
                uint32_t* kept = mFrame.data() + size_t(y) * size_t(area.width);
                const Rect changed = ChangedArea(kept, mRow.data(), area.width, 1);
                if (changed.IsEmpty())
                    continue;
                std::copy(mRow.begin() + changed.x, mRow.begin() + changed.Right(),
                          kept + changed.x);
                mChanged = mChanged.Union(Rect{changed.x, y, changed.width, 1});
            }
        }
        mFrameWindow = window->Id();
        mFrameWidth = area.width;
        mFrameHeight = area.height;
        mPendingWindow = window->Id();
    }
    if (OnPrimaryThread())
        ShowPending();
}

void SdlDisplayHost::ShowPending()
{
    std::lock_guard<std::mutex> hold(mLock);
    if (!mPendingWindow || !OnPrimaryThread())
        return;
    // No more frames than the display can show: a later one waits for the next pass.
    const uint32_t now = GetClock().TimerMs();
    const int rate = mDesktop.refreshRate > 0 ? mDesktop.refreshRate : kAssumedRefreshRate;
    const uint32_t period = uint32_t((1000 + rate - 1) / rate);
    if (mShownAny && now - mLastShown < period)
        return;
    Window* window = Window::FromId(mPendingWindow);
    mPendingWindow = 0;
    if (!window)
        return;
    if (window->ShowFrame(mFrame.data(), mFrameWidth, mFrameHeight, mChanged))
        mChanged = Rect{};
    mShownAny = true;
    mLastShown = now;
}

} // namespace platform
