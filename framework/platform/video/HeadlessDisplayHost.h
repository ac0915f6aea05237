// The display host without a screen: a desktop described by its settings, in which
// every windowed client area sits at a fixed origin away from the desktop's corner (so
// that an offset forgotten anywhere shows in the frames), and which keeps the last
// presented frames in memory as ARGB copies and can write one as a PNG file.
#pragma once

#include "DisplayFrame.h"
#include "DisplayHost.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace platform
{

class HeadlessDisplayHost : public DisplayHost
{
public:
    struct Settings
    {
        int desktopWidth = 1280;
        int desktopHeight = 1024;
        // Depth 16, 24 or 32 by the layout; PixelFormat::ForDepth gives the usual ones.
        PixelFormat desktopFormat = PixelFormat::Xrgb8888();
        int refreshRate = 60;
        Rect workArea{0, 0, 1280, 984};
        // Where the client area of every windowed window starts on the desktop.
        Point windowOrigin{37, 23};
        // The frame the desktop draws around every framed window; none by default.
        Window::Frame windowFrame;
        bool hasDisplay = true;
        bool allowsFullScreen = true;
        bool allowsModeChange = true;
        uint64_t videoMemoryBytes = uint64_t(64) << 20;
        int pitchPadding = 3;
        // How many of the latest frames are kept.
        size_t framesKept = 16;
    };

    HeadlessDisplayHost() = default;
    explicit HeadlessDisplayHost(const Settings& settings) : mSettings(settings) {}

    bool HasDisplay() const override { return mSettings.hasDisplay; }
    DesktopInfo Desktop() const override;
    Point ClientOrigin(const Window& window) const override;
    Window::Frame FrameOf(const Window&) const override { return mSettings.windowFrame; }
    bool AllowsFullScreen() const override { return mSettings.allowsFullScreen; }
    bool SetDisplayMode(const DisplayMode& mode) override;
    void RestoreDisplayMode() override;
    uint64_t VideoMemoryBytes() const override { return mSettings.videoMemoryBytes; }
    int PitchPadding() const override { return mSettings.pitchPadding; }
    void Present(const Window* window, const Surface& screen, const Rect& area) override;

    // The mode set for full screen, if any.
    std::optional<DisplayMode> CurrentMode() const;
    // Presents since the host was made; frames beyond framesKept are dropped oldest first.
    size_t PresentCount() const;
    // The latest frame; empty (0 x 0) before the first present.
    DisplayFrame LastFrame() const;
    std::deque<DisplayFrame> Frames() const;

    // Writes the frame as an 8-bit RGB PNG file; false when it cannot be written.
    static bool WritePng(const DisplayFrame& frame, const std::string& path);

private:
    const Settings mSettings{};
    mutable std::mutex mLock;
    std::optional<DisplayMode> mMode;
    std::deque<DisplayFrame> mFrames;
    size_t mPresents = 0;
};

} // namespace platform
