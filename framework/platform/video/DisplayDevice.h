// The display device: the object through which the display code reaches the screen.
// It sets the cooperative level (windowed or exclusive full screen) and the display
// mode, makes surfaces and clippers, keeps account of display memory, reports the
// monitor's frequency, and can be told to lose every surface, as a display does when
// another program takes it. What the primary surface shows reaches the screen through
// the display host.
#pragma once

#include "Clipper.h"
#include "DisplayHost.h"
#include "PixelFormat.h"
#include "Surface.h"
#include "SurfaceDesc.h"
#include "platform/window/WinCodes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform
{

class Window;

enum class CooperativeLevel
{
    // Windowed: the primary is the whole desktop; clippers keep blits in the window.
    Normal,
    // The program owns the display: display modes and flipping primaries are allowed.
    ExclusiveFullScreen,
};

class DisplayDevice : public std::enable_shared_from_this<DisplayDevice>
{
public:
    // Fails with NoDirectDrawHw when the host has no display. The host must outlive
    // the device and all its surfaces.
    static HResult Create(DisplayHost& host, std::shared_ptr<DisplayDevice>& out);
    ~DisplayDevice();
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    DisplayHost& Host() const { return mHost; }

    // Exclusive full screen needs a window and a host that allows it. Leaving it
    // restores the desktop's display mode. The window must outlive its use here.
    HResult SetCooperativeLevel(const Window* window, CooperativeLevel level);
    // Exclusive full screen only. The mode's layout is the desktop's when the depth is
    // the desktop's, else the usual one for the depth (PixelFormat::ForDepth).
    HResult SetDisplayMode(int width, int height, int bitsPerPixel);
    HResult RestoreDisplayMode();
    // Unsupported when the monitor does not report a frequency.
    HResult GetMonitorFrequency(int& hertz) const;
    // Makes the primary show the storage it started with again (for system dialogs).
    HResult FlipToGdiSurface();

    HResult CreateSurface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out);
    HResult CreateClipper(std::shared_ptr<Clipper>& out);

    // Display memory of the host and what video-memory surfaces leave of it.
    HResult GetAvailableVideoMemory(uint64_t& total, uint64_t& free) const;
    // The layout of the screen now: the display mode's, else the desktop's.
    PixelFormat DisplayFormat() const;

    // Every surface of this device is lost until it is restored.
    void LoseAllSurfaces();

private:
    friend class Surface;

    explicit DisplayDevice(DisplayHost& host) : mHost(host) {}

    HResult CheckNewSurface(const SurfaceDesc& desc) const;
    std::shared_ptr<Surface> NewSurface(unsigned caps, int width, int height, int pitch,
                                        const PixelFormat& format);
    bool IsExclusive() const;
    void Forget(const Surface* surface);
    // The window's client area on the desktop while windowed, for clipping and showing.
    std::optional<Rect> WindowArea(const Window* window) const;
    std::optional<Rect> ClipArea(const Surface& surface) const;
    void ShowScreen(const Surface& screen);

    DisplayHost& mHost;
    // Re-entrant: showing the screen during a flip to the desktop's storage reads state.
    mutable std::recursive_mutex mLock;
    std::vector<Surface*> mSurfaces;
    uint64_t mVideoBytesUsed = 0;
    const Window* mWindow = nullptr;
    std::optional<CooperativeLevel> mLevel;
    std::optional<DisplayMode> mMode;
};

} // namespace platform
