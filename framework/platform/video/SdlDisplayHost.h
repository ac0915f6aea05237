// The display host of a desktop session: SDL tells the desktop, and frames reach the
// window through its streaming texture. Windowed, a frame is the window's client area;
// in full screen the window covers the desktop and the display mode becomes the logical
// size that SDL scales into it, so the desktop's own mode is never changed.
//
// SDL is used from the primary thread (the one that made the host) only: a frame
// presented from another thread is kept and shown by the next ShowPending or present
// on the primary thread. Frames are shown no more often than the display refreshes (60
// times a second when it does not say); one presented sooner waits for a later
// ShowPending. The window is sent only what changed since the frame it shows.
#pragma once

#include "DisplayHost.h"

#include <mutex>
#include <thread>
#include <vector>

namespace platform
{

class SdlDisplayHost : public DisplayHost
{
public:
    SdlDisplayHost();
    ~SdlDisplayHost() override;
    SdlDisplayHost(const SdlDisplayHost&) = delete;
    SdlDisplayHost& operator=(const SdlDisplayHost&) = delete;

    bool HasDisplay() const override;
    DesktopInfo Desktop() const override;
    Point ClientOrigin(const Window& window) const override;
    Window::Frame FrameOf(const Window& window) const override { return window.FrameExtents(); }
    bool AllowsFullScreen() const override { return true; }
    bool SetDisplayMode(const DisplayMode& mode) override;
    void RestoreDisplayMode() override;
    uint64_t VideoMemoryBytes() const override;
    int PitchPadding() const override { return 0; }
    void Present(const Window* window, const Surface& screen, const Rect& area) override;

    // Primary thread: shows the frame last presented from another thread, if any.
    void ShowPending() override;

private:
    bool OnPrimaryThread() const { return std::this_thread::get_id() == mPrimaryThread; }

    const std::thread::id mPrimaryThread;
    bool mVideoStarted = false;
    mutable std::mutex mLock;
    // Read on the primary thread, kept for the other threads.
    mutable DesktopInfo mDesktop;
    // The frame last presented and the window it went to; a row of the next on its way in.
    std::vector<uint32_t> mFrame;
    std::vector<uint32_t> mRow;
    uint32_t mFrameWindow = 0;
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    // What changed in the frame since the window last showed it.
    Rect mChanged;
    // The window whose frame waits for the primary thread; 0 when none waits.
    uint32_t mPendingWindow = 0;
    // When a frame was last shown (the clock's timer), once one was.
    bool mShownAny = false;
    uint32_t mLastShown = 0;
};

} // namespace platform
