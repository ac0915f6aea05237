// The one display of the application: it sets the screen up windowed or full screen over
// the platform's display device, owns the primary surface, the back buffer and the draw
// buffer that every frame is drawn into (with the screen image on it), describes the
// display's pixel layout to the images through its NativeDisplay base, presents each
// finished frame, and holds the display lock that the loader and cursor threads share
// with the primary thread. The 3-D layer, the software surface drawing and the software
// cursor's drawing steps plug in through the three seams below; the display's own
// software drawing and cursor are there unless replaced.
#pragma once

#include "core/CritSect.h"
#include "core/Ratio.h"
#include "graphics/DDResult.h"
#include "graphics/NativeDisplay.h"
#include "core/Rect.h"
#include "platform/video/Point.h"
#include "platform/window/WinCodes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace platform
{
class DisplayDevice;
class DisplayHost;
class Surface;
class Window;
struct PixelFormat;
struct SurfaceDesc;
} // namespace platform

namespace Dudi
{

class CursorPainter;
class DDImage;
class Display3D;
class DisplayOwner;
class Image;
class ImageHost;
class MemoryImage;
class SurfaceRenderer;

// Set by every surface creation: whether the primary's masks run blue < green < red.
// The surface images' blitters take their fast paths on it.
extern std::atomic<bool> gRGBChannelOrder;

class DDInterface : public NativeDisplay
{
public:
    // The owner gives the settings of every Init; images the display makes belong to
    // the image host (the application); the display host must outlive the display.
    DDInterface(DisplayOwner& owner, ImageHost* imageHost, platform::DisplayHost& host);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // Sets the display up for the window, windowed or full screen; a DDResult. What a
    // failed set-up created stays until the next Init or Cleanup.
    int Init(const platform::Window* window, bool windowed);
    void Cleanup();
    // Presents the frame: the whole draw buffer into the presentation rectangle (rect
    // null), or that rectangle of it. False when not initialised or the present failed;
    // the application then sets the display up again.
    bool Redraw(const Rect* rect);

    // Replaced by every Init and SetVideoOnlyDraw: fetch it again afterwards.
    DDImage* GetScreenImage() const { return mScreenImage.get(); }
    // Draws the screen image straight into the video-memory secondary surface, or not.
    void SetVideoOnlyDraw(bool videoOnly);
    // A surface of the display's format; fails when the display has no primary surface
    // of 16 or 32 bits per pixel.
    platform::HResult CreateSurface(const platform::SurfaceDesc& desc,
                                    std::shared_ptr<platform::Surface>& out);
    void ClearSurface(platform::Surface* surface);
    void AddDDImage(DDImage* image);
    void RemoveDDImage(DDImage* image);
    void Remove3DData(MemoryImage* image);

    // False for a success; otherwise records "what: name" in mErrorString and is true.
    bool CheckDXError(const char* what, platform::HResult result);
    static std::string ResultToString(int result);

    // Software cursor: its image (null for none; false when it is the image already)
    // and the mouse position, which moves the cursor on the screen between presents.
    bool SetCursorImage(Image* image);
    void SetCursorPos(int x, int y);

    ImageHost* GetImageHost() const { return mImageHost; }
    // Where the top-left pixel of the window's client area is on the desktop; (0, 0)
    // without a window.
    platform::Point ScreenOrigin() const;
    CritSect& GetCritSect() { return mCritSect; }

    // The seams: the 3-D device is null until it is set; the software surface drawing and
    // the software cursor are the display's own unless replaced (null: no cursor is
    // drawn). Set them before the first Init.
    std::unique_ptr<Display3D> mD3DInterface;
    std::unique_ptr<SurfaceRenderer> mSurfaceRenderer;
    std::unique_ptr<CursorPainter> mCursorPainter;

    // Drawing into the draw buffer goes through the 3-D layer.
    bool mIs3D = false;
    std::atomic<bool> mInRedraw{false};

    std::shared_ptr<platform::DisplayDevice> mDD;
    std::shared_ptr<platform::Surface> mPrimarySurface;
    // The back buffer in full screen; windowed, a video-memory surface of the draw
    // buffer's size.
    std::shared_ptr<platform::Surface> mSecondarySurface;
    std::shared_ptr<platform::Surface> mDrawSurface;

    int mWidth = 0; // the draw buffer: the application's logical screen
    int mHeight = 0;
    Ratio mAspect;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    Ratio mDesktopAspect;
    // Full screen at the desktop's size with the frame stretched into the presentation
    // rectangle (3-D on a desktop wider than the logical screen).
    bool mLetterbox = false;
    int mDisplayWidth = 0; // what the frame is presented on: the mode or the window
    int mDisplayHeight = 0;
    Ratio mDisplayAspect;
    // Where on the display the whole draw buffer is presented.
    Rect mPresentationRect;
    int mFullscreenBits = 0;
    bool mAllowPageFlip = true;
    int mRefreshRate = 60;
    std::atomic<uint32_t> mMillisecondsPerFrame{16};
    // Saturation tables per channel: 2 x max + 1 entries, entry i = min(i, max).
    std::unique_ptr<int[]> mRedAddTable;
    std::unique_ptr<int[]> mGreenAddTable;
    std::unique_ptr<int[]> mBlueAddTable;
    bool mInitialized = false;
    const platform::Window* mHWnd = nullptr;
    bool mIsWindowed = true;
    std::set<DDImage*> mDDImageSet;
    bool mVideoOnlyDraw = false;

    // Software cursor: the square around the cursor's centre, the position to draw at
    // next (written by the cursor thread without the lock) and now, the image, and the
    // two work areas with the background under the cursor and a scratch copy.
    int mCursorWidth = 256;
    int mCursorHeight = 256;
    std::atomic<int> mNextCursorX{0};
    std::atomic<int> mNextCursorY{0};
    // Read by the cursor thread without the lock.
    std::atomic<int> mCursorX{0};
    std::atomic<int> mCursorY{0};
    Image* mCursorImage = nullptr;
    bool mHasOldCursorArea = false;
    std::shared_ptr<platform::Surface> mOldCursorArea;
    std::shared_ptr<platform::Surface> mNewCursorArea;
    std::unique_ptr<DDImage> mOldCursorAreaImage;
    std::unique_ptr<DDImage> mNewCursorAreaImage;

    // The last failed call: "what: name", or "3D init error: " and the 3-D layer's text.
    std::string mErrorString;

private:
    int InitWindowed(const platform::Window* window);
    int InitFullScreen(const platform::Window* window);
    // The common tail of Init: refresh rate, cursor areas, pixel layout, screen image.
    int FinishInit();
    platform::HResult CreateOffscreen(int width, int height, unsigned caps,
                                      std::shared_ptr<platform::Surface>& out);
    platform::HResult CreateDrawSurface();
    // Gives the primary a clipper tied to the window.
    bool AttachClipper(const platform::Window* window, const char* what);
    void ReadPixelLayout(const platform::PixelFormat& format);
    void BuildAddTables();
    // A surface image on the surface, forced opaque.
    std::unique_ptr<DDImage> NewOpaqueImage(const std::shared_ptr<platform::Surface>& surface);
    // Writes the debug line "<label> w x h [n:d]".
    static void ReportSize(const char* label, int width, int height, const Ratio& ratio);

    // The software cursor's steps through its painter; without one no cursor is drawn.
    void DrawCursorTo(platform::Surface* surface, bool toScreen);
    void MoveCursorTo(platform::Surface* surface, int x, int y);
    void RestoreOldCursorArea(platform::Surface* surface);

    DisplayOwner& mOwner;
    ImageHost* mImageHost;
    platform::DisplayHost& mHost;
    CritSect mCritSect;
    std::unique_ptr<DDImage> mScreenImage;
};

} // namespace Dudi
