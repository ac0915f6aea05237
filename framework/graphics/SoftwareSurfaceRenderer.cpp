// Software surface drawing: the frame every call shares (lock the destination, draw,
// unlock, answer whether the surface took the call), the choice of routine by draw mode,
// the stretch by surface blit, and matrix and triangle drawing through the rasteriser.
#include "graphics/SoftwareSurfaceRenderer.h"

#include "core/FixedMath.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/DrawMode.h"
#include "platform/video/Surface.h"
#include "raster/SWTriRecords.h"

namespace Dudi
{
namespace
{

// The destination locked for one call; the lock nests inside any lock its caller holds.
class SurfaceLock
{
public:
    explicit SurfaceLock(DDImage& image) : mImage(image), mLocked(image.LockSurface()) {}
    ~SurfaceLock()
    {
        if (mLocked)
            mImage.UnlockSurface();
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Locked() const { return mLocked; }
    SurfaceTarget Target() const
    {
        return SurfaceTarget(mImage.mLockedSurfaceDesc, gRGBChannelOrder);
    }

private:
    DDImage& mImage;
    bool mLocked;
};

// The rasteriser's destination format for the surface's layout; 0 for a layout it cannot
// write, which is then drawn in memory.
int TriangleFormat(const SurfaceLayout& layout)
{
    const uint32_t red = layout.red.mask;
    const uint32_t green = layout.green.mask;
    const uint32_t blue = layout.blue.mask;
    if (layout.bitCount == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF)
        return SWTRI_FORMAT_XRGB8888;
    if (layout.bitCount == 16 && red == 0xF800 && green == 0x07E0 && blue == 0x001F)
        return SWTRI_FORMAT_RGB565;
    if (layout.bitCount == 16 && red == 0x7C00 && green == 0x03E0 && blue == 0x001F)
        return SWTRI_FORMAT_RGB555;
    return 0;
}

// Locks the destination and runs draw(target, format) with the rasteriser's format for
// its layout; false when it cannot be locked or the rasteriser cannot write the layout.
template <typename Draw>
bool WithTriangleFormat(DDImage& dest, Draw draw)
{
    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    const SurfaceTarget target = lock.Target();
    const int format = TriangleFormat(target.layout);
    if (format == 0)
        return false;
    draw(target, format);
    return true;
}

platform::Rect ToPlatform(const Rect& rect)
{
    return platform::Rect{rect.mX, rect.mY, rect.mWidth, rect.mHeight};
}

// A clipped stretch that takes whole source pixels one to one: a step of exactly one
// pixel from a whole-pixel start.
bool IsPlainCopy(const Rect& dest, const DoubleRect& source)
{
    return source.mWidth == dest.mWidth && source.mHeight == dest.mHeight &&
           source.mX == double(int(source.mX)) && source.mY == double(int(source.mY));
}

} // namespace

bool SoftwareSurfaceRenderer::FillRect(DDImage& dest, const Rect& rect, const Color& color,
                                       int drawMode)
{
    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    if (drawMode == DRAWMODE_NORMAL)
        NormalFillRect(lock.Target(), rect, color);
    else
        AdditiveFillRect(lock.Target(), rect, color);
    return true;
}

bool SoftwareSurfaceRenderer::DrawLine(DDImage& dest, double startX, double startY, double endX,
                                       double endY, const Color& color, int drawMode,
                                       bool antiAlias)
{
    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    // There is no additive antialiased line: it draws nothing.
    if (antiAlias && drawMode == DRAWMODE_NORMAL)
        NormalDrawLineAA(lock.Target(), startX, startY, endX, endY, color);
    else if (!antiAlias && drawMode == DRAWMODE_NORMAL)
        NormalDrawLine(lock.Target(), startX, startY, endX, endY, color);
    else if (!antiAlias)
        AdditiveDrawLine(lock.Target(), startX, startY, endX, endY, color);
    return true;
}

bool SoftwareSurfaceRenderer::FillScanLinesWithCoverage(DDImage& dest, const Span spans[],
                                                        int numSpans, const Color& color, int,
                                                        const uint8_t* coverage, int coverX,
                                                        int coverY, int coverWidth, int)
{
    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    FillCoverage(lock.Target(), spans, numSpans, color, coverage, coverX, coverY, coverWidth);
    return true;
}

bool SoftwareSurfaceRenderer::Blt(DDImage& dest, Image* image, int x, int y, const Rect& srcRect,
                                  const Color& color, int drawMode, bool mirror)
{
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return true;
    source->CommitBits();
    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    if (drawMode == DRAWMODE_NORMAL)
        NormalBlt(lock.Target(), *dest.mDDInterface, *source, x, y, srcRect, color, mirror);
    else
        AdditiveBlt(lock.Target(), *dest.mDDInterface, *source, x, y, srcRect, color, mirror);
    return true;
}

bool SoftwareSurfaceRenderer::StretchBlt(DDImage& dest, Image* image, const Rect& destRect,
                                         const Rect& srcRect, const Rect& clipRect,
                                         const Color& color, int drawMode, bool mirror)
{
    Rect clipped;
    DoubleRect srcArea;
    const bool shown =
        mirror ? MemoryImage::ClipStretchRectsMirror(destRect, clipped, srcRect, clipRect, srcArea)
               : MemoryImage::ClipStretchRects(destRect, clipped, srcRect, clipRect, srcArea);

    // A plain copy from another surface image is stretched by the surface blit, onto the
    // whole source pixels that the clipped area touches.
    auto* surfaceSource = dynamic_cast<DDImage*>(image);
    if (!mirror && surfaceSource && color.IsWhite() && drawMode == DRAWMODE_NORMAL)
    {
        surfaceSource->CommitBits();
        if (!surfaceSource->mHasAlpha && surfaceSource->GetSurface())
        {
            platform::Surface* surface = dest.GetSurface();
            if (!surface)
                return false;
            if (!shown)
                return true;
            const int32_t left = Fixed::Trunc(srcArea.mX);
            const int32_t top = Fixed::Trunc(srcArea.mY);
            const platform::Rect from{left, top, Fixed::Trunc(srcArea.mX + srcArea.mWidth) - left,
                                      Fixed::Trunc(srcArea.mY + srcArea.mHeight) - top};
            // A blit the surface refuses draws nothing; it is not tried another way.
            dest.BlitFromSurface(*surface, ToPlatform(clipped), *surfaceSource, from);
            return true;
        }
    }

    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source || !shown)
        return true;
    if (IsPlainCopy(clipped, srcArea) && !mirror && color.IsWhite() &&
        drawMode == DRAWMODE_NORMAL && !source->mIsVolatile && lock.Target().layout.byteChannels)
    {
        // A stretch to the image's own size samples each source pixel once, as a blit
        // does, and on byte channels with the same blend (16-bit blits round another
        // way); the blit skips the clear runs and copies the opaque ones.
        source->CommitBits();
        NormalBlt(lock.Target(), *dest.mDDInterface, *source, clipped.mX, clipped.mY,
                  Rect(int(srcArea.mX), int(srcArea.mY), clipped.mWidth, clipped.mHeight), color,
                  false);
        return true;
    }
    NearestStretch(lock.Target(), *dest.mDDInterface, *source, clipped, srcArea, color,
                   drawMode != DRAWMODE_NORMAL, mirror);
    return true;
}

bool SoftwareSurfaceRenderer::FilteredStretchBlt(DDImage& dest, Image* image, const Rect& destRect,
                                                 const Rect& srcRect, const Rect& clipRect)
{
    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    return FilteredStretch(lock.Target(), *dest.mDDInterface, image, destRect, srcRect, clipRect);
}

bool SoftwareSurfaceRenderer::BltRotated(DDImage& dest, Image* image, float x, float y,
                                         const Rect& srcRect, const Rect& clipRect,
                                         const Color& color, int drawMode, double rot,
                                         float rotCenterX, float rotCenterY)
{
    SurfaceLock lock(dest);
    if (!lock.Locked())
        return false;
    DoubleRect box;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source &&
        MemoryImage::GetRotatedBounds(x, y, srcRect, clipRect, box, rotCenterX, rotCenterY, rot))
        RotatedBlt(lock.Target(), *source, box, x, y, srcRect, color, drawMode != DRAWMODE_NORMAL,
                   rot, rotCenterX, rotCenterY);
    return true;
}

bool SoftwareSurfaceRenderer::BltMatrix(DDImage& dest, Image* image, float x, float y,
                                        const Matrix3& matrix, const Rect& clipRect,
                                        const Color& color, int, const Rect& srcRect, bool blend)
{
    return WithTriangleFormat(dest,
                              [&](const SurfaceTarget& target, int format)
                              {
                                  MemoryImage::BltMatrixHelper(srcRect, image, x, y, matrix,
                                                               clipRect, color, target.bits,
                                                               target.pitch, format, blend);
                              });
}

bool SoftwareSurfaceRenderer::BltTrianglesTex(DDImage& dest, Image* texture,
                                              const TriVertex triangles[][3], int numTriangles,
                                              const Rect& clipRect, const Color& color, int,
                                              float tx, float ty, bool blend)
{
    return WithTriangleFormat(dest,
                              [&](const SurfaceTarget& target, int format)
                              {
                                  MemoryImage::BltTrianglesTexHelper(
                                      texture, numTriangles, triangles, clipRect, color,
                                      target.bits, target.pitch, format, tx, ty, blend);
                              });
}

} // namespace Dudi
