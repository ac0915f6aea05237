/*
 * Implements the display device on top of a display host, with one recursive lock guarding the
 * cooperative level, display mode, surface list and video-memory count. SetCooperativeLevel and
 * SetDisplayMode record state and forward mode changes to the host. CreateSurface validates a
 * description with CheckNewSurface, sizes it using the host's row padding, and places it in video
 * or system memory against the host's budget. NewSurface and Forget keep a list of non-owning
 * pointers to live surfaces, which LoseAllSurfaces and FlipToGdiSurface walk. ShowScreen reads the
 * window area under the lock and then calls the host's Present after releasing it.
 */
#include "DisplayDevice.h"

#include "platform/window/Window.h"

#include <algorithm>
#include <new>

namespace platform
{

namespace
{
// Beyond these a surface is refused: the pixels are real memory here.
constexpr int kMaxDimension = 32768;
// One gibibyte, compared with a surface's full size, which includes the back buffer of a flipping
// primary.
constexpr uint64_t kMaxSurfaceBytes = uint64_t(1) << 30;

bool IsUsableDepth(int bits)
{
    // The depths CheckNewSurface accepts for an offscreen surface's format.
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}
} // namespace

HResult DisplayDevice::Create(DisplayHost& host, std::shared_ptr<DisplayDevice>& out)
{
    // Cleared first, so a failed call leaves the caller holding null.
    out.reset();
    if (!host.HasDisplay())
        return DisplayResult::NoDirectDrawHw;
    // The device is owned by a shared_ptr from the start because NewSurface calls
    // shared_from_this, which needs an existing owner.
    out.reset(new DisplayDevice(host));
    return DisplayResult::Ok;
}

DisplayDevice::~DisplayDevice()
{
    // Destroying the device while a mode is set puts the desktop's mode back.
    if (mMode)
        mHost.RestoreDisplayMode();
}

HResult DisplayDevice::SetCooperativeLevel(const Window* window, CooperativeLevel level)
{
    using namespace DisplayResult;
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // Entering exclusive mode keeps any mode already set; any other level drops the mode and
    // restores the desktop's.
    if (level == CooperativeLevel::ExclusiveFullScreen)
    {
        if (!window)
            return InvalidParams;
        if (!mHost.AllowsFullScreen())
            return ExclusiveModeAlreadySet;
    }
    else if (mMode)
    {
        mHost.RestoreDisplayMode();
        mMode.reset();
    }
    // Reached only on success, so a refused exclusive request leaves the previous window and level
    // in place.
    mWindow = window;
    mLevel = level;
    return Ok;
}

bool DisplayDevice::IsExclusive() const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return mLevel == CooperativeLevel::ExclusiveFullScreen;
}

HResult DisplayDevice::SetDisplayMode(int width, int height, int bitsPerPixel)
{
    using namespace DisplayResult;
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // IsExclusive takes the lock again; the recursive mutex allows that.
    if (!IsExclusive())
        return NoExclusiveMode;
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0)
        return InvalidParams;
    const PixelFormat desktop = mHost.Desktop().format;
    // With a 32-bit desktop, a 32-bit request reuses the desktop's layout, while a 16-bit request
    // gets ForDepth(16).
    const DisplayMode mode{width, height,
                           bitsPerPixel == desktop.bitCount ? desktop
                                                            : PixelFormat::ForDepth(bitsPerPixel)};
    // A refused mode leaves mMode unchanged.
    if (!mHost.SetDisplayMode(mode))
        return InvalidMode;
    mMode = mode;
    return Ok;
}

HResult DisplayDevice::RestoreDisplayMode()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (mMode)
    {
        mHost.RestoreDisplayMode();
        mMode.reset();
    }
    return DisplayResult::Ok;
}

HResult DisplayDevice::GetMonitorFrequency(int& hertz) const
{
    // A negative rate is clamped to 0 and reported as unsupported.
    hertz = std::max(0, mHost.Desktop().refreshRate);
    return hertz > 0 ? DisplayResult::Ok : DisplayResult::Unsupported;
}

HResult DisplayDevice::FlipToGdiSurface()
{
    using namespace DisplayResult;
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // Only CreateSurface gives a surface a back buffer, and only for a flipping primary, so this
    // finds that primary.
    const auto primary =
        std::find_if(mSurfaces.begin(), mSurfaces.end(),
                     [](Surface* surface) { return surface->mBackBuffer != nullptr; });
    if (primary == mSurfaces.end())
        return NotFound;
    Surface& screen = **primary;
    // A primary that is not flipped already shows its original storage, so there is nothing to do.
    if (!screen.mFlipped)
        return Ok;
    // The swap involves both surfaces, so both must be neither lost nor locked.
    if (screen.mLost || screen.mBackBuffer->mLost)
        return SurfaceLost;
    if (screen.mLocked || screen.mBackBuffer->mLocked)
        return SurfaceBusy;
    screen.SwapWithBackBuffer();
    return Ok;
}

PixelFormat DisplayDevice::DisplayFormat() const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return mMode ? mMode->format : mHost.Desktop().format;
}

HResult DisplayDevice::CheckNewSurface(const SurfaceDesc& desc) const
{
    using namespace DisplayResult;
    const unsigned caps = desc.caps;
    // Back buffers cannot be requested directly; they come only as part of a flipping primary.
    if (((caps & SurfaceCaps::SystemMemory) && (caps & SurfaceCaps::VideoMemory)) ||
        (caps & SurfaceCaps::BackBuffer))
        return InvalidCaps;
    if (caps & SurfaceCaps::Primary)
    {
        if (caps & (SurfaceCaps::OffscreenPlain | SurfaceCaps::SystemMemory))
            return InvalidCaps;
        // A primary takes its size and format from the display, so supplying any of them is an
        // error.
        if (desc.width || desc.height || desc.format)
            return InvalidParams;
        // mLevel stays empty until SetCooperativeLevel succeeds once.
        if (!mLevel)
            return NoCooperativeLevelSet;
        if (std::any_of(mSurfaces.begin(), mSurfaces.end(),
                        [](const Surface* surface)
                        { return surface->mCaps & SurfaceCaps::Primary; }))
            return PrimarySurfaceAlreadyExists;
        // A plain primary needs 0 back buffers; a flipping primary needs exclusive mode and
        // exactly 1.
        if (!(caps & SurfaceCaps::Flip))
            return desc.backBufferCount == 0 ? Ok : InvalidParams;
        if (!IsExclusive())
            return NoExclusiveMode;
        return desc.backBufferCount == 1 ? Ok : InvalidParams;
    }
    if (caps & SurfaceCaps::Flip)
        return InvalidCaps;
    if (desc.backBufferCount != 0 || desc.width <= 0 || desc.height <= 0)
        return InvalidParams;
    // Without a format, the current display format is checked; for example, a 32-bit desktop
    // passes.
    if (!IsUsableDepth(desc.format.value_or(DisplayFormat()).bitCount))
        return InvalidPixelFormat;
    return Ok;
}

HResult DisplayDevice::CreateSurface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out)
{
    using namespace DisplayResult;
    out.reset();
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // The check and the allocation share one lock hold, so two callers cannot both pass the
    // one-primary rule.
    const HResult check = CheckNewSurface(desc);
    if (check != Ok)
        return check;

    const bool primary = desc.caps & SurfaceCaps::Primary;
    const bool flipping = desc.caps & SurfaceCaps::Flip;
    int width = desc.width;
    int height = desc.height;
    PixelFormat format = desc.format.value_or(DisplayFormat());
    if (primary)
    {
        const DesktopInfo desktop = mHost.Desktop();
        // A primary takes the mode's size when a mode is set, else the desktop's.
        width = mMode ? mMode->width : desktop.width;
        height = mMode ? mMode->height : desktop.height;
        format = DisplayFormat();
    }
    // Only the upper bounds are checked here; CheckNewSurface already required positive sizes for
    // offscreen surfaces.
    if (width > kMaxDimension)
        return TooBigWidth;
    if (height > kMaxDimension)
        return TooBigHeight;

    // Negative padding counts as 0. Example: width 640, padding 3, 4 bytes per pixel gives
    // (640+3)*4 = 2572.
    const int pitch = (width + std::max(0, mHost.PitchPadding())) * format.BytesPerPixel();
    // A flipping primary counts the front and back surfaces together: 2572*480*2 = 2,469,120
    // bytes.
    const uint64_t bytes = uint64_t(pitch) * uint64_t(height) * (flipping ? 2 : 1);
    const uint64_t budget = mHost.VideoMemoryBytes();
    // Compares against what is left of the budget instead of adding to the usage, and treats usage
    // already past the budget as not fitting.
    const bool fitsVideo = mVideoBytesUsed <= budget && bytes <= budget - mVideoBytesUsed;
    unsigned memory = SurfaceCaps::SystemMemory;
    // Primaries and explicit video requests fail if they do not fit. With neither memory flag, the
    // surface goes to video memory if it fits, else to system memory. An explicit system request
    // stays in system memory.
    if (primary || (desc.caps & SurfaceCaps::VideoMemory))
    {
        if (!fitsVideo)
            return OutOfVideoMemory;
        memory = SurfaceCaps::VideoMemory;
    }
    else if (!(desc.caps & SurfaceCaps::SystemMemory) && fitsVideo)
    {
        memory = SurfaceCaps::VideoMemory;
    }
    // The size limit applies wherever the surface is placed.
    if (bytes > kMaxSurfaceBytes)
        return OutOfMemory;

    // Only the chosen memory and Device3D pass from the request to both the front and back
    // surfaces.
    const unsigned kept = memory | (desc.caps & SurfaceCaps::Device3D);
    try
    {
        auto surface =
            NewSurface(kept | (primary ? SurfaceCaps::Primary | (desc.caps & SurfaceCaps::Flip)
                                       : SurfaceCaps::OffscreenPlain),
                       width, height, pitch, format);
        // The back buffer is registered and charged separately; each NewSurface charges
        // pitch*height, so the two charges sum to bytes.
        if (flipping)
            surface->mBackBuffer =
                NewSurface(kept | SurfaceCaps::BackBuffer, width, height, pitch, format);
        out = std::move(surface);
    }
    catch (const std::bad_alloc&)
    {
        return OutOfMemory;
    }
    return Ok;
}

std::shared_ptr<Surface> DisplayDevice::NewSurface(unsigned caps, int width, int height, int pitch,
                                                   const PixelFormat& format)
{
    std::shared_ptr<Surface> surface(
        new Surface(shared_from_this(), caps, width, height, pitch, format));
    // A non-owning pointer, removed again by Forget.
    mSurfaces.push_back(surface.get());
    if (caps & SurfaceCaps::VideoMemory)
        mVideoBytesUsed += uint64_t(pitch) * uint64_t(height);
    return surface;
}

void DisplayDevice::Forget(const Surface* surface)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // An unknown pointer is ignored, so forgetting a surface twice changes nothing.
    const auto found = std::find(mSurfaces.begin(), mSurfaces.end(), surface);
    if (found == mSurfaces.end())
        return;
    mSurfaces.erase(found);
    if (surface->mCaps & SurfaceCaps::VideoMemory)
        mVideoBytesUsed -= uint64_t(surface->mPitch) * uint64_t(surface->mHeight);
}

HResult DisplayDevice::CreateClipper(std::shared_ptr<Clipper>& out)
{
    out = std::make_shared<Clipper>();
    return DisplayResult::Ok;
}

HResult DisplayDevice::GetAvailableVideoMemory(uint64_t& total, uint64_t& free) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    total = mHost.VideoMemoryBytes();
    // Clamped to 0 when usage exceeds the total the host reports now.
    free = total > mVideoBytesUsed ? total - mVideoBytesUsed : 0;
    return DisplayResult::Ok;
}

void DisplayDevice::LoseAllSurfaces()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // Only sets flags; the surfaces stay in the list.
    for (Surface* surface : mSurfaces)
        surface->mLost = true;
}

std::optional<Rect> DisplayDevice::WindowArea(const Window* window) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // With no window, or in exclusive mode, there is no area, and callers use the whole surface.
    if (!window || IsExclusive())
        return std::nullopt;
    const Point origin = mHost.ClientOrigin(*window);
    const Rect client = window->ClientRect();
    // Example: origin (37,23) and a 640x480 client area give {37,23,640,480}.
    return Rect{origin.x, origin.y, client.width, client.height};
}

std::optional<Rect> DisplayDevice::ClipArea(const Surface& surface) const
{
    // Only a primary with a clipper that names a window gets a clip area.
    if (!(surface.mCaps & SurfaceCaps::Primary) || !surface.mClipper)
        return std::nullopt;
    const Window* window = surface.mClipper->GetWindow();
    return window ? WindowArea(window) : std::nullopt;
}

void DisplayDevice::ShowScreen(const Surface& screen)
{
    const Window* window = nullptr;
    std::optional<Rect> area;
    {
        std::lock_guard<std::recursive_mutex> hold(mLock);
        window = mWindow;
        area = WindowArea(window);
    }
    // Without a window area, the whole surface is shown.
    mHost.Present(window, screen, area.value_or(screen.Bounds()));
}

} // namespace platform
