// Surface images: where each drawing call goes. The 3-D draw buffer sends it to the
// display's 3-D layer; an opaque image outside 3-D drawing takes a surface blit or the
// software surface drawing; everything else, and every call the surface drawing does
// not take, draws into the memory pixels with the memory image's own routines.
#include "graphics/DDImage.h"

#include "graphics/DDInterface.h"
#include "graphics/Display3D.h"
#include "graphics/DoubleRect.h"
#include "graphics/DrawMode.h"
#include "graphics/SurfaceRenderer.h"
#include "platform/video/Surface.h"

#include <algorithm>
#include <vector>

namespace Dudi
{
namespace
{

// The modes that surface drawing knows; others change nothing.
bool IsSurfaceMode(int drawMode)
{
    // Callers test this only on paths that would otherwise reach the surface, and they return at
    // once on a false result. A fill in any other mode on an opaque image outside 3-D drawing
    // therefore draws nothing, not even into the memory pixels.
    return drawMode == DRAWMODE_NORMAL || drawMode == DRAWMODE_ADDITIVE;
}

// The conversion truncates toward zero, so 2.9 gives 2 and -0.5 gives 0. The axis-aligned line
// cases use it for their ends.
int Trunc(double value)
{
    return int(value);
}

// The fields are copied in the order x, y, width, height.
platform::Rect ToPlatform(const Rect& rect)
{
    return platform::Rect{rect.mX, rect.mY, rect.mWidth, rect.mHeight};
}

} // namespace

// This is false without an interface. When it is true, opaque images skip surface drawing on most
// paths and draw into memory pixels instead.
bool DDImage::DisplayIs3D() const
{
    return mDDInterface && mDDInterface->mIs3D;
}

// The test compares addresses against both cursor work-area images. Blt uses it to let these two
// images keep surface drawing while the display draws in 3-D.
bool DDImage::IsCursorArea() const
{
    return mDDInterface && (this == mDDInterface->mOldCursorAreaImage.get() ||
                            this == mDDInterface->mNewCursorAreaImage.get());
}

SurfaceRenderer* DDImage::Software() const
{
    // A surface that must not be locked takes no software drawing at all.
    return mDDInterface && !mNoLock ? mDDInterface->mSurfaceRenderer.get() : nullptr;
}

// The result is null without an interface or until mD3DInterface is set. Every 3-D branch tests it
// and then draws nothing when it is null.
Display3D* DDImage::Layer3D() const
{
    return mDDInterface ? mDDInterface->mD3DInterface.get() : nullptr;
}

SurfaceRenderer* DDImage::SoftwareForOpaque()
{
    // Drawing on the surface would turn a transparent image into a colour-keyed one whose
    // undrawn pixels read back opaque: such images draw into their memory pixels.
    CommitBits();
    // The opacity is read only after CommitBits has run. Unlike FillRect, this test does not check
    // DisplayIs3D. The scan-line, matrix, triangle, mirror and non-filtered stretch paths that use
    // it can therefore take surface drawing under a 3-D display.
    return IsOpaque() ? Software() : nullptr;
}

// The argument is returned unchanged, so the call can sit inside a condition. Only a true result
// calls DeleteAllNonSurfaceData first. A false result changes nothing, and the caller falls back
// to the memory pixels.
bool DDImage::DrewOnSurface(bool drew)
{
    if (drew)
        DeleteAllNonSurfaceData();
    return drew;
}

// The result is false when this is not the 3-D draw buffer or there is no layer, so the caller can
// take another path. True only means the fill was handed to the layer.
bool DDImage::PolyFill3D(const Point vertices[], int numVertices, const Rect* clipRect,
                         const Color& color, int drawMode, int tx, int ty, bool convex)
{
    Display3D* layer = Layer3D();
    if (!Check3D() || !layer)
        return false;
    layer->FillPoly(vertices, numVertices, clipRect, color, drawMode, tx, ty, convex);
    return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    // For the 3-D draw buffer the method returns even when there is no layer. Nothing is then
    // drawn, and the memory pixels are never touched.
    if (Check3D())
    {
        if (Display3D* layer = Layer3D())
            layer->FillRect(rect, color, drawMode);
        return;
    }
    CommitBits();
    if (IsOpaque() && !DisplayIs3D())
    {
        if (!IsSurfaceMode(drawMode))
            return;
        // When there is no renderer, or the renderer reports failure, control falls through to the
        // memory fill below.
        if (SurfaceRenderer* software = Software();
            software && DrewOnSurface(software->FillRect(*this, rect, color, drawMode)))
            return;
    }
    // Without memory pixels the fill is dropped.
    if (HasMemoryPixels())
        MemoryImage::FillRect(rect, color, drawMode);
}

// Clearing never goes to the surface or the 3-D layer. It only affects the memory pixels, and only
// when they exist.
void DDImage::ClearRect(const Rect& rect)
{
    if (HasMemoryPixels())
        MemoryImage::ClearRect(rect);
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                       int drawMode)
{
    DrawAnyLine(startX, startY, endX, endY, color, drawMode, false);
}

void DDImage::DrawLineAA(double startX, double startY, double endX, double endY, const Color& color,
                         int drawMode)
{
    DrawAnyLine(startX, startY, endX, endY, color, drawMode, true);
}

void DDImage::DrawAnyLine(double startX, double startY, double endX, double endY,
                          const Color& color, int drawMode, bool antiAlias)
{
    if (Check3D())
    {
        if (Display3D* layer = Layer3D())
            layer->DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    // The flags as they stand decide, before any commit.
    if (IsOpaque() && !DisplayIs3D())
    {
        // A horizontal line becomes a one-row fill. For example, x from 7.8 to 2.3 at y 4.6 gives
        // left 2 and width 7 - 2 + 1 = 6, that is Rect(2, 4, 6, 1) covering x 2 to 7. The
        // antiAlias flag plays no part here.
        if (startY == endY)
        {
            const int left = Trunc(std::min(startX, endX));
            FillRect(Rect(left, Trunc(startY), Trunc(std::max(startX, endX)) - left + 1, 1), color,
                     drawMode);
            return;
        }
        // A vertical line becomes a one-column fill in the same way. FillRect then applies its own
        // commit and draw-mode checks.
        if (startX == endX)
        {
            const int top = Trunc(std::min(startY, endY));
            FillRect(Rect(Trunc(startX), top, 1, Trunc(std::max(startY, endY)) - top + 1), color,
                     drawMode);
            return;
        }
        // Only diagonal lines commit here; the axis-aligned ones are committed inside FillRect.
        CommitBits();
        if (!IsSurfaceMode(drawMode))
            return;
        if (SurfaceRenderer* software = Software();
            software && DrewOnSurface(software->DrawLine(*this, startX, startY, endX, endY, color,
                                                         drawMode, antiAlias)))
            return;
    }
    if (!HasMemoryPixels())
        return;
    if (antiAlias)
        MemoryImage::DrawLineAA(startX, startY, endX, endY, color, drawMode);
    else
        MemoryImage::DrawLine(startX, startY, endX, endY, color, drawMode);
}

void DDImage::FillScanLinesWithCoverage(const Span spans[], int numSpans, const Color& color,
                                        int drawMode, const uint8_t* coverage, int coverX,
                                        int coverY, int coverWidth, int coverHeight)
{
    // Returning here on zero or negative counts matters, because FillCoverageThroughMemory reads
    // spans[0] without checking.
    if (numSpans <= 0)
        return;
    if (Check3D())
    {
        // In the 3-D draw buffer the spans are drawn into a memory box and blitted, rather than
        // handed to the layer.
        FillCoverageThroughMemory(spans, numSpans, color, drawMode, coverage, coverX, coverY,
                                  coverWidth, coverHeight);
        return;
    }
    // This path has no draw-mode check, so every mode is offered to the software renderer.
    if (SurfaceRenderer* software = SoftwareForOpaque();
        software && DrewOnSurface(software->FillScanLinesWithCoverage(
                        *this, spans, numSpans, color, drawMode, coverage, coverX, coverY,
                        coverWidth, coverHeight)))
        return;
    if (HasMemoryPixels())
        MemoryImage::FillScanLinesWithCoverage(spans, numSpans, color, drawMode, coverage, coverX,
                                               coverY, coverWidth, coverHeight);
}

// The method requires numSpans to be at least 1. For example, spans (x 5, y 10, width 4) and (x 3,
// y 11, width 2) give left 3, top 10, right 9 and bottom 12. That is a 6 x 2 box, with the spans
// moved to (2, 0) and (0, 1).
void DDImage::FillCoverageThroughMemory(const Span spans[], int numSpans, const Color& color,
                                        int drawMode, const uint8_t* coverage, int coverX,
                                        int coverY, int coverWidth, int coverHeight)
{
    // The box that holds every span, and the spans moved into it; the caller's stay.
    int left = spans[0].mX;
    int top = spans[0].mY;
    int right = spans[0].mX + spans[0].mWidth;
    int bottom = spans[0].mY + 1;
    for (int i = 1; i < numSpans; ++i)
    {
        left = std::min(left, spans[i].mX);
        top = std::min(top, spans[i].mY);
        right = std::max(right, spans[i].mX + spans[i].mWidth);
        bottom = std::max(bottom, spans[i].mY + 1);
    }
    // When every width is zero or negative the box is empty and nothing is drawn.
    if (right <= left)
        return;
    std::vector<Span> moved(spans, spans + numSpans);
    for (Span& span : moved)
    {
        span.mX -= left;
        span.mY -= top;
    }
    // A new box of exactly the bounding size is made on each call, and it is freed on return.
    MemoryImage box(mApp);
    box.Create(right - left, bottom - top);
    // The coverage origin is shifted by the same offset as the spans, so each span still meets the
    // same coverage values.
    box.FillScanLinesWithCoverage(moved.data(), numSpans, color, drawMode, coverage, coverX - left,
                                  coverY - top, coverWidth, coverHeight);
    // The box is a MemoryImage and not a DDImage, so Blt's surface blit declines it. Because this
    // is the 3-D draw buffer, the box then goes to the layer's Blt.
    Blt(&box, left, top, Rect(0, 0, right - left, bottom - top), Color::White, drawMode);
}

bool DDImage::BltSurface(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                         int drawMode)
{
    auto* source = dynamic_cast<DDImage*>(image);
    // Only a surface image with a surface, drawn in normal mode with white colour, is blitted.
    if (!source || !source->mSurface || drawMode != DRAWMODE_NORMAL || color != Color::White)
        return false;
    source->CommitBits();
    // The alpha flag is read after the source's commit. Sources with alpha are left to the other
    // paths.
    if (source->mHasAlpha)
        return false;
    const bool drawBuffer = Check3D();
    // A system-memory destination takes no blit from video memory.
    if (!drawBuffer && !mVideoMemory && source->mVideoMemory)
        return false;
    // The 3-D draw buffer blits onto its own surface. Other images blit onto the surface that
    // GetSurface returns, and a null result declines the blit.
    platform::Surface* dest = drawBuffer ? mSurface.get() : GetSurface();
    if (!dest)
        return false;

    // The destination rectangle has the source's size at (x, y), so the blit never stretches.
    return DrewOnSurface(BlitFromSurface(*dest,
                                         platform::Rect{x, y, srcRect.mWidth, srcRect.mHeight},
                                         *source, ToPlatform(srcRect)));
}

bool DDImage::BlitFromSurface(platform::Surface& dest, const platform::Rect& to,
                              const DDImage& source, const platform::Rect& from)
{
    // The blit cannot reach a locked surface: an outstanding lock is let go meanwhile.
    const bool locked = mLockCount > 0;
    if (locked)
        dest.Unlock();
    // Sources with transparency blit with the source colour key.
    const unsigned flags =
        platform::BltFlags::Wait | (source.mHasTrans ? platform::BltFlags::KeySource : 0u);
    const platform::HResult result = dest.Blt(&to, source.mSurface.get(), &from, flags);
    // The surface is locked again with the saved description. If that lock fails, the lock count
    // is reset to 0 so the image no longer counts as locked.
    if (locked && dest.Lock(nullptr, platform::LockFlags::Wait, mLockedSurfaceDesc) !=
                      platform::DisplayResult::Ok)
        mLockCount = 0;
    // Success depends only on the blit, not on whether the surface could be locked again.
    return result == platform::DisplayResult::Ok;
}

void DDImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (!image)
        return;
    // The source is marked as drawn before any path is chosen, even when nothing ends up drawn.
    image->mDrawn = true;
    if (Check3D())
    {
        Display3D* layer = Layer3D();
        // In 3-D the direct surface blit is tried first and the layer second. The layer receives
        // float coordinates.
        if (!BltSurface(image, x, y, srcRect, color, drawMode) && layer)
            layer->Blt(image, float(x), float(y), srcRect, color, drawMode, false);
        return;
    }
    CommitBits();
    // The cursor's work areas take surface drawing even while the display draws in 3-D.
    if (IsOpaque() && (!DisplayIs3D() || IsCursorArea()))
    {
        // Outside 3-D the order is: drop non-surface modes, then try a hardware blit, then
        // software drawing, and finally the memory pixels.
        if (!IsSurfaceMode(drawMode))
            return;
        if (BltSurface(image, x, y, srcRect, color, drawMode))
            return;
        if (SurfaceRenderer* software = Software();
            software &&
            DrewOnSurface(software->Blt(*this, image, x, y, srcRect, color, drawMode, false)))
            return;
    }
    if (HasMemoryPixels())
        MemoryImage::Blt(image, x, y, srcRect, color, drawMode);
}

void DDImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                   const Color& color, int drawMode)
{
    if (!image)
        return;
    image->mDrawn = true;
    if (!Check3D())
    {
        // Outside 3-D this goes through BltRotated with no rotation. It therefore also inherits
        // BltRotated's early return for images that must not be locked.
        BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
        return;
    }
    Display3D* layer = Layer3D();
    if (!layer)
        return;
    // For example, x 10.5 with a 20 x 10 source inside clip (0, 0, 25, 25) shows 14.5 x 10. That
    // differs from the wanted size, so BltClipF is used. A source lying fully inside the clip
    // takes the plain Blt.
    const DoubleRect wanted(x, y, srcRect.mWidth, srcRect.mHeight);
    const DoubleRect shown = wanted.Intersection(
        DoubleRect(clipRect.mX, clipRect.mY, clipRect.mWidth, clipRect.mHeight));
    if (shown.mWidth <= 0 || shown.mHeight <= 0)
        return;
    if (shown.mWidth == wanted.mWidth && shown.mHeight == wanted.mHeight)
        layer->Blt(image, x, y, srcRect, color, drawMode, true);
    else
        layer->BltClipF(image, x, y, srcRect, clipRect, color, drawMode);
}

void DDImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                         const Color& color, int drawMode, double rot, float rotCenterX,
                         float rotCenterY)
{
    // Images that must not be locked draw nothing at all, not even through the 3-D layer.
    if (mNoLock || !image)
        return;
    image->mDrawn = true;
    if (Check3D())
    {
        if (Display3D* layer = Layer3D())
            layer->BltRotated(image, x, y, srcRect, clipRect, color, drawMode, rot, rotCenterX,
                              rotCenterY);
        return;
    }
    CommitBits();
    // Nothing to draw: the memory pixels stay.
    DoubleRect bounds;
    // The bounds are computed only for this test. When it returns false, nothing is drawn.
    if (!GetRotatedBounds(x, y, srcRect, clipRect, bounds, rotCenterX, rotCenterY, rot))
        return;
    // Unlike Blt, there is no draw-mode check here, so any mode is offered to the software
    // renderer.
    if (IsOpaque() && !DisplayIs3D())
    {
        if (SurfaceRenderer* software = Software();
            software &&
            DrewOnSurface(software->BltRotated(*this, image, x, y, srcRect, clipRect, color,
                                               drawMode, rot, rotCenterX, rotCenterY)))
            return;
    }
    if (HasMemoryPixels())
        MemoryImage::BltRotated(image, x, y, srcRect, clipRect, color, drawMode, rot, rotCenterX,
                                rotCenterY);
}

void DDImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                         const Rect& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    AnyStretch(image, destRect, srcRect, clipRect, color, drawMode, fastStretch, false);
}

void DDImage::StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                               const Rect& clipRect, const Color& color, int drawMode,
                               bool fastStretch)
{
    AnyStretch(image, destRect, srcRect, clipRect, color, drawMode, fastStretch, true);
}

void DDImage::AnyStretch(Image* image, const Rect& destRect, const Rect& srcRect,
                         const Rect& clipRect, const Color& color, int drawMode, bool fastStretch,
                         bool mirror)
{
    if (!image)
        return;
    image->mDrawn = true;
    if (Check3D())
    {
        if (Display3D* layer = Layer3D())
            layer->StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch,
                              mirror);
        return;
    }
    CommitBits();
    // Clipped away: nothing is drawn and the memory pixels stay.
    Rect shown;
    DoubleRect srcArea;
    // The clip functions serve only as a test here; their results shown and srcArea are not used
    // afterwards.
    if (!(mirror ? ClipStretchRectsMirror(destRect, shown, srcRect, clipRect, srcArea)
                 : ClipStretchRects(destRect, shown, srcRect, clipRect, srcArea)))
        return;
    // The mirrored stretch is always the nearest-pixel one; the filtered stretch of an
    // opaque image is drawn in memory and blitted.
    if (!mirror && !fastStretch)
    {
        // A filtered stretch on an image that is not opaque, or under a 3-D display, goes straight
        // to the memory stretch below.
        if (IsOpaque() && !DisplayIs3D())
        {
            StretchThroughMemory(image, destRect, srcRect, clipRect, color, drawMode);
            return;
        }
    }
    else if (SurfaceRenderer* software = SoftwareForOpaque();
             software && DrewOnSurface(software->StretchBlt(*this, image, destRect, srcRect,
                                                            clipRect, color, drawMode, mirror)))
    {
        return;
    }
    if (!HasMemoryPixels())
        return;
    if (mirror)
        MemoryImage::StretchBltMirror(image, destRect, srcRect, clipRect, color, drawMode,
                                      fastStretch);
    else
        MemoryImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
}

void DDImage::StretchThroughMemory(Image* image, const Rect& destRect, const Rect& srcRect,
                                   const Rect& clipRect, const Color& color, int drawMode)
{
    // The result is the part of the destination that lies inside the clip; if it is empty, nothing
    // is drawn.
    const Rect shown = clipRect.Intersection(destRect);
    if (shown.mWidth <= 0 || shown.mHeight <= 0)
        return;
    // The software filtered stretch is tried only with white colour and normal mode. Anything else
    // is stretched band by band in memory.
    if (SurfaceRenderer* software = Software();
        software && color.IsWhite() && drawMode == DRAWMODE_NORMAL &&
        DrewOnSurface(software->FilteredStretchBlt(*this, image, destRect, srcRect, clipRect)))
        return;
    // The stretched rows are gathered into a band of a few rows and blitted band by band:
    // the blit draws each pixel on its own, so this draws what blitting the whole stretched
    // image would, without making and clearing an image of the whole size.
    constexpr int kBandPixels = 16384;
    // The band holds about 16384 pixels. A width of 300 gives 54 rows, a width of 20000 gives 0,
    // which is raised to 1, and a shown height of 10 caps it at 10.
    const int bandRows = std::clamp(kBandPixels / shown.mWidth, 1, shown.mHeight);
    MemoryImage band(mApp);
    band.Create(shown.mWidth, bandRows);
    uint32_t* words = band.GetBits();
    const size_t width = size_t(shown.mWidth);
    // The destination is moved so that the shown corner becomes the origin. For example, a
    // destination at (50, 40) shown from (60, 40) gives into at (-10, 0).
    const Rect into(destRect.mX - shown.mX, destRect.mY - shown.mY, destRect.mWidth,
                    destRect.mHeight);
    MemoryImage::SlowStretchRows(image, into, srcRect, Rect(0, 0, shown.mWidth, shown.mHeight),
                                 [&](int32_t y, const uint32_t* row)
                                 {
                                     // Row y is written into band row y % bandRows. For example,
                                     // with 54 band rows, y 60 goes into band row 6, and filled is
                                     // 7.
                                     const int filled = y % bandRows + 1;
                                     std::copy(row, row + width,
                                               words + size_t(filled - 1) * width);
                                     // The band is flushed when it is full or at the last row.
                                     // With a height of 100 and 54 band rows, it flushes 54 rows
                                     // at y 53 and 46 rows at y 99, drawn at shown.mY + 54.
                                     if (filled < bandRows && y + 1 < shown.mHeight)
                                         return;
                                     // The band's pixels were written directly, so BitsChanged
                                     // must be called before each blit.
                                     band.BitsChanged();
                                     // The band goes through this image's own Blt, which applies
                                     // the colour and draw mode and may take the surface path.
                                     Blt(&band, shown.mX, shown.mY + y + 1 - filled,
                                         Rect(0, 0, shown.mWidth, filled), color, drawMode);
                                 });
}

void DDImage::BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                        const Color& color, int drawMode, const Rect& srcRect, bool blend)
{
    if (!image)
        return;
    image->mDrawn = true;
    if (Check3D())
    {
        if (Display3D* layer = Layer3D())
            layer->BltTransformed(image, clipRect, color, drawMode, srcRect, matrix, blend, x, y,
                                  true);
        return;
    }
    // There is no commit here; SoftwareForOpaque performs it. There is also no draw-mode check.
    if (SurfaceRenderer* software = SoftwareForOpaque();
        software && DrewOnSurface(software->BltMatrix(*this, image, x, y, matrix, clipRect, color,
                                                      drawMode, srcRect, blend)))
        return;
    if (HasMemoryPixels())
        MemoryImage::BltMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, blend);
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex triangles[][3], int numTriangles,
                              const Rect& clipRect, const Color& color, int drawMode, float tx,
                              float ty, bool blend)
{
    // A null texture is still passed on to the layer or the renderer; only a non-null one is
    // marked as drawn.
    if (texture)
        texture->mDrawn = true;
    if (Check3D())
    {
        if (Display3D* layer = Layer3D())
            layer->DrawTrianglesTex(texture, triangles, numTriangles, color, drawMode, tx, ty,
                                    blend);
        return;
    }
    if (SurfaceRenderer* software = SoftwareForOpaque();
        software &&
        DrewOnSurface(software->BltTrianglesTex(*this, texture, triangles, numTriangles, clipRect,
                                                color, drawMode, tx, ty, blend)))
        return;
    if (HasMemoryPixels())
        MemoryImage::BltTrianglesTex(texture, triangles, numTriangles, clipRect, color, drawMode,
                                     tx, ty, blend);
}

void DDImage::BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                        int drawMode)
{
    // Unlike the other blits, this one leaves the source's mDrawn as it was.
    if (!image)
        return;
    if (Check3D())
    {
        if (Display3D* layer = Layer3D())
            layer->BltMirror(image, x, y, srcRect, color, drawMode);
        return;
    }
    CommitBits();
    // Outside 3-D this check applies whatever the opacity, so any mode other than normal or
    // additive also skips the memory drawing.
    if (!IsSurfaceMode(drawMode))
        return;
    if (SurfaceRenderer* software = SoftwareForOpaque();
        software &&
        DrewOnSurface(software->Blt(*this, image, x, y, srcRect, color, drawMode, true)))
        return;
    if (HasMemoryPixels())
        MemoryImage::BltMirror(image, x, y, srcRect, color, drawMode);
}

} // namespace Dudi
