// The display's set-up and clean-up: the device, the cooperative level and display mode,
// the primary, back and draw surfaces, the cursor work areas, the pixel layout and the
// add tables, the screen image, and surface creation in the display's format.
#include "graphics/DDInterface.h"

#include "core/CritSectLock.h"
#include "graphics/DDImage.h"
#include "graphics/Display3D.h"
#include "graphics/DisplayOwner.h"
#include "platform/system/DebugOutput.h"
#include "platform/video/DisplayDevice.h"
#include "platform/video/Surface.h"
#include "platform/video/SurfaceDesc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Dudi
{
namespace
{

namespace Caps = platform::SurfaceCaps;
using platform::HResult;

// Only 16 and 32 bits per pixel pass. Any other depth fails set-up with RESULT_INVALID_COLORDEPTH,
// and CreateSurface answers it with InvalidPixelFormat.
bool IsUsableDepth(int bits)
{
    return bits == 16 || bits == 32;
}

// Builds a saturating sum table for one channel of the given width. The index is the sum of two
// channel values, each at most max, and the entry is that sum clamped to max. For 5 bits, max is
// 31 and the table has 63 entries: entry 20 holds 20 and entry 40 holds 31.
std::unique_ptr<int[]> AddTable(int bits)
{
    const int max = (1 << bits) - 1;
    std::unique_ptr<int[]> table(new int[size_t(2 * max + 1)]);
    for (int i = 0; i <= 2 * max; ++i)
        table[size_t(i)] = std::min(i, max);
    return table;
}

} // namespace

void DDInterface::ReportSize(const char* label, int width, int height, const Ratio& ratio)
{
    // snprintf cuts the line at 95 characters. The label is padded to 20 columns, each size to 4
    // and each ratio term to 2.
    char line[96];
    std::snprintf(line, sizeof(line), "%-20s %4lu x %4lu [%2d:%2d]\n", label,
                  static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                  ratio.mNumerator, ratio.mDenominator);
    platform::DebugOutput(line);
}

// Tears down any earlier set-up first, so Init can run again, and mInitialized stays false until
// FinishInit succeeds. The device's creation result is checked only after the size fields are
// filled in and reported, so the request is logged even when creation fails.
int DDInterface::Init(const platform::Window* window, bool windowed)
{
    CritSectLock hold(mCritSect);
    mInitialized = false;
    Cleanup();

    const HResult created = platform::DisplayDevice::Create(mHost, mDD);
    // The capability test runs before the settings are read, and it may change mIs3D, which picks
    // the surface caps further down.
    if (mD3DInterface && mD3DInterface->TestCapability(*this, window))
        mOwner.On3DTestFinished();

    const DisplaySettings settings = mOwner.GetDisplaySettings();
    mHWnd = window;
    mWidth = settings.width;
    mHeight = settings.height;
    mAspect.Set(mWidth, mHeight);
    const platform::DesktopInfo desktop = mHost.Desktop();
    mDesktopWidth = desktop.width;
    mDesktopHeight = desktop.height;
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    // Display size and presentation rectangle start as the logical screen; only the full-screen
    // letterbox changes them.
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    // The owner is told the whole logical screen here; the letterbox rectangle set later in
    // InitFullScreen is not passed to it.
    mOwner.SetScreenBounds(mPresentationRect);
    mFullscreenBits = settings.fullScreenBits;
    mAllowPageFlip = settings.allowPageFlip;
    mIsWindowed = windowed;
    mHasOldCursorArea = false;
    mLetterbox = false;
    ReportSize("Application requests", mWidth, mHeight, mAspect);

    if (CheckDXError("DirectDrawCreate", created))
        return RESULT_DD_CREATE_FAIL;
    // FinishInit runs only when the windowed or full-screen step returns RESULT_OK; otherwise that
    // step's result is returned as it is.
    const int result = windowed ? InitWindowed(window) : InitFullScreen(window);
    return result == RESULT_OK ? FinishInit() : result;
}

int DDInterface::InitWindowed(const platform::Window* window)
{
    ReportSize("Window is", mDisplayWidth, mDisplayHeight, mDisplayAspect);
    // Windowed mode shares the desktop: normal cooperative level with its result unchecked, no
    // display mode change, and a primary without back buffer.
    mDD->SetCooperativeLevel(window, platform::CooperativeLevel::Normal);

    platform::SurfaceDesc primary;
    primary.caps = Caps::Primary | (mIs3D ? Caps::Device3D : 0u);
    const HResult made = CreateSurface(primary, mPrimarySurface);
    // This InvalidPixelFormat comes from CreateSurface's depth check, so it maps to the
    // colour-depth result rather than a surface failure.
    if (made == platform::DisplayResult::InvalidPixelFormat)
        return RESULT_INVALID_COLORDEPTH;
    if (CheckDXError("CreateSurface Windowed Primary", made))
        return RESULT_SURFACE_FAIL;
    if (CheckDXError("CreateSurface Windowed DrawSurface", CreateDrawSurface()))
        return RESULT_SURFACE_FAIL;
    return AttachClipper(window, "CreateClipper Windowed") ? RESULT_OK : RESULT_FAIL;
}

int DDInterface::InitFullScreen(const platform::Window* window)
{
    ReportSize("Desktop is", mDesktopWidth, mDesktopHeight, mDesktopAspect);
    // 3-D can stretch the frame: a desktop wider than the logical screen keeps its own
    // mode, and the frame is centred in it at the desktop's height.
    if (mIs3D && mDesktopAspect.IsGreaterThan(mAspect))
    {
        mLetterbox = true;
        mDisplayWidth = mDesktopWidth;
        mDisplayHeight = mDesktopHeight;
        mDisplayAspect = mDesktopAspect;
        // Example: a 640x480 screen on a 1920x1080 desktop gives width 640*1080/480 = 1440 and x
        // (1920-1440)/2 = 240, so the frame fills columns 240 to 1679 at full height.
        const int width = mWidth * mDesktopHeight / mHeight;
        mPresentationRect = Rect((mDesktopWidth - width) / 2, 0, width, mDesktopHeight);
    }
    ReportSize("Display is", mDisplayWidth, mDisplayHeight, mDisplayAspect);

    if (CheckDXError(
            "SetCooperativeLevel FullScreen",
            mDD->SetCooperativeLevel(window, platform::CooperativeLevel::ExclusiveFullScreen)))
        return RESULT_EXCLUSIVE_FAIL;
    // The mode is the display size, which is the desktop's when letterboxed, at the application's
    // bit depth.
    if (CheckDXError("SetDisplayMode FullScreen",
                     mDD->SetDisplayMode(mDisplayWidth, mDisplayHeight, mFullscreenBits)))
        return RESULT_DISPCHANGE_FAIL;

    platform::SurfaceDesc primary;
    // A flipping chain with one back buffer, which GetBackBuffer then hands out as
    // mSecondarySurface.
    primary.caps = Caps::Primary | Caps::Flip | (mIs3D ? Caps::Device3D : 0u);
    primary.backBufferCount = 1;
    if (CheckDXError("CreateSurface FullScreen Primary", CreateSurface(primary, mPrimarySurface)))
        return RESULT_SURFACE_FAIL;
    if (CheckDXError("GetAttachedSurface", mPrimarySurface->GetBackBuffer(mSecondarySurface)))
        return RESULT_SURFACE_FAIL;
    // The letterboxed frame covers only the middle columns, so both buffers are zero-filled first
    // and the side strips start as zero bytes.
    if (mLetterbox)
    {
        ClearSurface(mPrimarySurface.get());
        ClearSurface(mSecondarySurface.get());
    }
    if (CheckDXError("CreateSurface FullScreen DrawSurface", CreateDrawSurface()))
        return RESULT_SURFACE_FAIL;
    if (!AttachClipper(window, "CreateClipper FullScreen"))
        return RESULT_FAIL;
    // Without page flipping, the primary is made the visible buffer, because Redraw then blits
    // straight onto it.
    if (!mAllowPageFlip)
        mDD->FlipToGdiSurface();
    return RESULT_OK;
}

// Returns false only when no clipper can be created. When the clipper cannot be bound to the
// window, the primary gets none and the result is still true; otherwise the primary takes over the
// clipper.
bool DDInterface::AttachClipper(const platform::Window* window, const char* what)
{
    std::shared_ptr<platform::Clipper> clipper;
    if (CheckDXError(what, mDD->CreateClipper(clipper)))
        return false;
    if (clipper->SetWindow(window) == platform::DisplayResult::Ok)
        mPrimarySurface->SetClipper(std::move(clipper));
    return true;
}

int DDInterface::FinishInit()
{
    ReportSize("Draw buffer is", mWidth, mHeight, mAspect);

    int hertz = 0;
    // A failed query or a rate below 60 gives 60, and rates above 100 are capped. For example, 75
    // Hz gives 1000/75 = 13 ms per frame, and 144 Hz gives 100 and 10 ms.
    if (mDD->GetMonitorFrequency(hertz) != platform::DisplayResult::Ok || hertz < 60)
        mRefreshRate = 60;
    else
        mRefreshRate = std::min(hertz, 100);
    mMillisecondsPerFrame = 1000u / unsigned(mRefreshRate);

    // The || stops at the first failure, so the new area is not made when the old one fails.
    if (CheckDXError(
            "CreateSurface OldCursorArea",
            CreateOffscreen(mCursorWidth, mCursorHeight, Caps::SystemMemory, mOldCursorArea)) ||
        CheckDXError(
            "CreateSurface NewCursorArea",
            CreateOffscreen(mCursorWidth, mCursorHeight, Caps::SystemMemory, mNewCursorArea)))
        return RESULT_SURFACE_FAIL;
    mOldCursorAreaImage = NewOpaqueImage(mOldCursorArea);
    mNewCursorAreaImage = NewOpaqueImage(mNewCursorArea);

    // The depth is checked again on the primary before its masks are read. ReadPixelLayout must
    // run before BuildAddTables, which sizes each table from the channel bit counts it fills in.
    const platform::PixelFormat format = mPrimarySurface->Format();
    if (!IsUsableDepth(format.bitCount))
        return RESULT_INVALID_COLORDEPTH;
    ReadPixelLayout(format);
    BuildAddTables();
    // Re-applies the current flag so that mScreenImage wraps one of the surfaces just made.
    SetVideoOnlyDraw(mVideoOnlyDraw);

    // 3-D set-up comes last, after every surface exists. When mIs3D is set but there is no layer,
    // set-up fails with the text "no 3-D device", and mInitialized stays false.
    if (mIs3D && !(mD3DInterface && mD3DInterface->InitFromDDInterface(*this)))
    {
        mErrorString = "3D init error: " +
                       (mD3DInterface ? mD3DInterface->ErrorText() : std::string("no 3-D device"));
        return RESULT_3D_INIT_FAIL;
    }
    mInitialized = true;
    return RESULT_OK;
}

void DDInterface::ReadPixelLayout(const platform::PixelFormat& format)
{
    mRGBBits = format.bitCount;
    mRedMask = format.redMask;
    mGreenMask = format.greenMask;
    mBlueMask = format.blueMask;
    mRedShift = platform::PixelFormat::MaskShift(mRedMask);
    mGreenShift = platform::PixelFormat::MaskShift(mGreenMask);
    mBlueShift = platform::PixelFormat::MaskShift(mBlueMask);
    mRedBits = platform::PixelFormat::MaskBits(mRedMask);
    mGreenBits = platform::PixelFormat::MaskBits(mGreenMask);
    mBlueBits = platform::PixelFormat::MaskBits(mBlueMask);
}

void DDInterface::BuildAddTables()
{
    // Each table has 2*max+1 entries for its channel's max, so a 6-bit green gets 127 while 5-bit
    // red and blue get 63.
    mRedAddTable = AddTable(mRedBits);
    mGreenAddTable = AddTable(mGreenBits);
    mBlueAddTable = AddTable(mBlueBits);
}

std::unique_ptr<DDImage>
DDInterface::NewOpaqueImage(const std::shared_ptr<platform::Surface>& surface)
{
    // The image refers back to this display and shares the surface with the member that holds it.
    auto image = std::make_unique<DDImage>(this);
    image->SetSurface(surface);
    image->SetImageMode(false, false);
    return image;
}

// Releases in dependency order: the 3-D layer first, then the images before the surfaces they
// wrap, and the surfaces before the device. The device is returned to normal cooperation before it
// is released. With nothing set up, every reset is of an empty pointer and the device step is
// skipped.
void DDInterface::Cleanup()
{
    CritSectLock hold(mCritSect);
    mInitialized = false;
    if (mD3DInterface)
        mD3DInterface->Cleanup();
    mOldCursorAreaImage.reset();
    mNewCursorAreaImage.reset();
    mOldCursorArea.reset();
    mNewCursorArea.reset();
    mScreenImage.reset();
    mDrawSurface.reset();
    mSecondarySurface.reset();
    mPrimarySurface.reset();
    if (mDD)
    {
        mDD->SetCooperativeLevel(mHWnd, platform::CooperativeLevel::Normal);
        mDD.reset();
    }
}

// On any failure out is left empty. When the primary itself is being made, out is mPrimarySurface,
// so the checks below read the surface just created. Each success also recomputes
// gRGBChannelOrder.
HResult DDInterface::CreateSurface(const platform::SurfaceDesc& desc,
                                   std::shared_ptr<platform::Surface>& out)
{
    CritSectLock hold(mCritSect);
    if (!mDD)
    {
        out.reset();
        return platform::SystemResult::NotInitialized;
    }
    const HResult made = mDD->CreateSurface(desc, out);
    if (made != platform::DisplayResult::Ok)
        return made;
    // Every surface must have a layout the images can draw in: the primary's, which
    // is the surface just made when it is the primary.
    if (!mPrimarySurface)
    {
        out.reset();
        return platform::DisplayResult::InvalidPixelFormat;
    }
    const platform::PixelFormat& format = mPrimarySurface->Format();
    // True when the masks rise blue < green < red, for example blue 0xFF, green 0xFF00 and red
    // 0xFF0000.
    gRGBChannelOrder = format.blueMask < format.greenMask && format.greenMask < format.redMask;
    // A surface other than the primary is also dropped when the primary's depth is unusable.
    if (!IsUsableDepth(format.bitCount))
    {
        out.reset();
        return platform::DisplayResult::InvalidPixelFormat;
    }
    return made;
}

HResult DDInterface::CreateOffscreen(int width, int height, unsigned caps,
                                     std::shared_ptr<platform::Surface>& out)
{
    platform::SurfaceDesc desc;
    desc.caps = Caps::OffscreenPlain | caps;
    desc.width = width;
    desc.height = height;
    return CreateSurface(desc, out);
}

HResult DDInterface::CreateDrawSurface()
{
    // The 3-D device draws into video memory; software drawing is faster in system memory.
    return CreateOffscreen(mWidth, mHeight,
                           mIs3D ? Caps::VideoMemory | Caps::Device3D : Caps::SystemMemory,
                           mDrawSurface);
}

// Picks the surface the screen image draws into. Whenever mSecondarySurface is empty, which in
// windowed mode it is, a video-memory surface of logical size is made whatever the flag; if that
// fails, video-only drawing is turned off. The screen image is rebuilt on every call and stays
// null when the chosen target does not exist.
void DDInterface::SetVideoOnlyDraw(bool videoOnly)
{
    CritSectLock hold(mCritSect);
    mVideoOnlyDraw = videoOnly;
    if (!mSecondarySurface)
    {
        platform::SurfaceDesc desc;
        desc.caps = Caps::VideoMemory;
        desc.width = mWidth;
        desc.height = mHeight;
        if (CreateSurface(desc, mSecondarySurface) != platform::DisplayResult::Ok)
            mVideoOnlyDraw = false;
    }
    mScreenImage.reset();
    const std::shared_ptr<platform::Surface>& target =
        mVideoOnlyDraw ? mSecondarySurface : mDrawSurface;
    if (!target)
        return;
    mScreenImage = NewOpaqueImage(target);
    mScreenImage->mNoLock = mVideoOnlyDraw;
    mScreenImage->mVideoMemory = mVideoOnlyDraw;
}

// Does nothing on a null surface or a failed lock.
void DDInterface::ClearSurface(platform::Surface* surface)
{
    if (!surface)
        return;
    platform::LockedArea locked;
    if (surface->Lock(nullptr, platform::LockFlags::Wait | platform::LockFlags::WriteOnly,
                      locked) != platform::DisplayResult::Ok)
        return;
    // Only each row's pixel bytes are zeroed, stepping by pitch so that row padding is left alone.
    // For example, 1920 pixels at 32 bits is 7680 bytes per row.
    const size_t rowBytes = size_t(locked.width) * size_t(locked.format.bitCount / 8);
    for (int y = 0; y < locked.height; ++y)
        std::memset(locked.bits + size_t(y) * size_t(locked.pitch), 0, rowBytes);
    surface->Unlock();
}

} // namespace Dudi
