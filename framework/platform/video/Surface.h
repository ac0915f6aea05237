// An in-memory display surface: the screen (primary), its back buffer, or an off-screen
// surface, with the operations the display code performs on them: lock, blit (keyed and
// stretched), flip, colour key, clipper, and loss and restore. Every operation returns
// a display result (WinCodes.h). Surfaces are made by a DisplayDevice and keep it alive.
// One thread at a time uses a surface; the display code serialises its callers.
#pragma once

#include "ColorKey.h"
#include "LockedArea.h"
#include "PixelFormat.h"
#include "Rect.h"
#include "platform/window/WinCodes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform
{

class Clipper;
class DisplayDevice;

namespace BltFlags
{
// Accepted for the callers' sake: the stand-in never makes a blit wait.
constexpr unsigned Wait = 1u << 0;
// Skip source pixels inside the source surface's colour key.
constexpr unsigned KeySource = 1u << 1;
// A hint to filter a vertical stretch; the stand-in stretches by the nearest pixel.
constexpr unsigned ArithStretchY = 1u << 2;
} // namespace BltFlags

class Surface
{
public:
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // SurfaceCaps bits: the kind of surface and where its pixels live.
    unsigned Caps() const { return mCaps; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // Bytes from one row to the next; wider than a row by the host's padding.
    int Pitch() const { return mPitch; }
    const PixelFormat& Format() const { return mFormat; }

    // Locks the whole surface (null area) or a part of it. A surface is locked once
    // at a time; blits and flips refuse it until Unlock.
    HResult Lock(const Rect* area, unsigned lockFlags, LockedArea& out);
    HResult Unlock();
    bool IsLocked() const { return mLocked; }
    // The LockFlags of the last successful lock.
    unsigned LastLockFlags() const { return mLockFlags; }

    // Copies sourceArea of source (null: all of it) onto destArea of this surface (null:
    // all of it), stretching by the nearest pixel when the sizes differ. The source area
    // must lie inside the source; the destination is clipped to this surface and, on a
    // windowed primary with a clipper, to the window's client area. Both surfaces must
    // have the same pixel format. A blit onto the primary shows at once.
    HResult Blt(const Rect* destArea, Surface* source, const Rect* sourceArea, unsigned bltFlags);

    // Full screen: swaps the pixels of the primary and its back buffer and shows them.
    HResult Flip();
    HResult GetBackBuffer(std::shared_ptr<Surface>& out) const;

    HResult SetSourceColorKey(const ColorKey& key);
    HResult ClearSourceColorKey();
    HResult GetSourceColorKey(ColorKey& out) const;

    HResult SetClipper(std::shared_ptr<Clipper> clipper);
    std::shared_ptr<Clipper> GetClipper() const { return mClipper; }

    // SurfaceLost while the surface is lost, else Ok. A lost surface refuses to be
    // locked, blitted, flipped or read (unlocking only ends an outstanding lock) until
    // Restore, which keeps its size and format but not its pixels.
    HResult IsLost() const;
    HResult Restore();

    // The pixels of area as ARGB, outStride pixels from row to row; pixels of the area
    // outside the surface read as opaque black.
    HResult ReadArgb(const Rect& area, uint32_t* out, int outStride) const;

private:
    friend class DisplayDevice;

    Surface(std::shared_ptr<DisplayDevice> device, unsigned caps, int width, int height, int pitch,
            const PixelFormat& format);

    Rect Bounds() const { return Rect{0, 0, mWidth, mHeight}; }
    const uint8_t* PixelAt(int x, int y) const;
    uint8_t* PixelAt(int x, int y);
    // Fills the pixels with a pattern: restored memory holds nothing of its own.
    void Scramble();
    // Swaps the pixels of the primary and its back buffer, then shows the primary.
    void SwapWithBackBuffer();
    void CopyArea(const Rect& dest, const Rect& clippedDest, const Surface& source,
                  const Rect& sourceArea, const ColorKey* key);

    std::shared_ptr<DisplayDevice> mDevice;
    const unsigned mCaps;
    const int mWidth;
    const int mHeight;
    const int mPitch;
    const PixelFormat mFormat;
    std::vector<uint8_t> mPixels;
    std::shared_ptr<Surface> mBackBuffer;
    std::shared_ptr<Clipper> mClipper;
    std::optional<ColorKey> mSourceKey;
    bool mLocked = false;
    unsigned mLockFlags = 0;
    // Set while the primary shows the storage its back buffer started with.
    bool mFlipped = false;
    std::atomic<bool> mLost{false};
};

} // namespace platform
