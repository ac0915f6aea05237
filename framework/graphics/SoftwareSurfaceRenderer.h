// The display's software drawing on surface images: fills, lines, antialiased lines,
// coverage fills, blits (plain, mirrored, additive, tinted), nearest-pixel stretches and
// rotated blits written straight into a locked 16- or 32-bit surface in its own layout,
// with the exact blend arithmetic of each routine; matrix and triangle drawing go to the
// triangle rasteriser on the locked surface. Each call locks the destination itself and
// answers whether the surface took it; a surface that cannot be had or locked leaves the
// call to the image's memory pixels.
#pragma once

#include "graphics/DoubleRect.h"
#include "graphics/SurfaceRenderer.h"
#include "graphics/SurfaceTarget.h"

namespace Dudi
{

class MemoryImage;
class NativeDisplay;

class SoftwareSurfaceRenderer : public SurfaceRenderer
{
public:
    bool FillRect(DDImage& dest, const Rect& rect, const Color& color, int drawMode) override;
    bool DrawLine(DDImage& dest, double startX, double startY, double endX, double endY,
                  const Color& color, int drawMode, bool antiAlias) override;
    bool FillScanLinesWithCoverage(DDImage& dest, const Span spans[], int numSpans,
                                   const Color& color, int drawMode, const uint8_t* coverage,
                                   int coverX, int coverY, int coverWidth,
                                   int coverHeight) override;
    bool Blt(DDImage& dest, Image* image, int x, int y, const Rect& srcRect, const Color& color,
             int drawMode, bool mirror) override;
    bool StretchBlt(DDImage& dest, Image* image, const Rect& destRect, const Rect& srcRect,
                    const Rect& clipRect, const Color& color, int drawMode, bool mirror) override;
    bool FilteredStretchBlt(DDImage& dest, Image* image, const Rect& destRect, const Rect& srcRect,
                            const Rect& clipRect) override;
    bool BltRotated(DDImage& dest, Image* image, float x, float y, const Rect& srcRect,
                    const Rect& clipRect, const Color& color, int drawMode, double rot,
                    float rotCenterX, float rotCenterY) override;
    bool BltMatrix(DDImage& dest, Image* image, float x, float y, const Matrix3& matrix,
                   const Rect& clipRect, const Color& color, int drawMode, const Rect& srcRect,
                   bool blend) override;
    bool BltTrianglesTex(DDImage& dest, Image* texture, const TriVertex triangles[][3],
                         int numTriangles, const Rect& clipRect, const Color& color, int drawMode,
                         float tx, float ty, bool blend) override;

private:
    // The routines proper, on a locked surface. Rectangles, lines, spans and source areas
    // arrive inside the surface and the source: nothing is clipped here.
    static void NormalFillRect(const SurfaceTarget& target, const Rect& rect, const Color& color);
    static void AdditiveFillRect(const SurfaceTarget& target, const Rect& rect, const Color& color);
    static void NormalDrawLine(const SurfaceTarget& target, double startX, double startY,
                               double endX, double endY, const Color& color);
    static void AdditiveDrawLine(const SurfaceTarget& target, double startX, double startY,
                                 double endX, double endY, const Color& color);
    static void NormalDrawLineAA(const SurfaceTarget& target, double startX, double startY,
                                 double endX, double endY, const Color& color);
    static void FillCoverage(const SurfaceTarget& target, const Span spans[], int numSpans,
                             const Color& color, const uint8_t* coverage, int coverX, int coverY,
                             int coverWidth);
    // Mirrored, each destination row is written from its right end leftward.
    static void NormalBlt(const SurfaceTarget& target, const NativeDisplay& display,
                          MemoryImage& source, int x, int y, const Rect& srcRect,
                          const Color& color, bool mirror);
    static void AdditiveBlt(const SurfaceTarget& target, const NativeDisplay& display,
                            MemoryImage& source, int x, int y, const Rect& srcRect,
                            const Color& color, bool mirror);
    static void NearestStretch(const SurfaceTarget& target, const NativeDisplay& display,
                               MemoryImage& source, const Rect& destRect, const DoubleRect& srcArea,
                               const Color& color, bool additive, bool mirror);
    // Untinted and in the normal mode; false, drawing nothing, for a layout it does not
    // draw.
    static bool FilteredStretch(const SurfaceTarget& target, const NativeDisplay& display,
                                Image* image, const Rect& destRect, const Rect& srcRect,
                                const Rect& clipRect);
    static void RotatedBlt(const SurfaceTarget& target, MemoryImage& source, const DoubleRect& box,
                           float x, float y, const Rect& srcRect, const Color& color, bool additive,
                           double rot, float rotCenterX, float rotCenterY);
};

} // namespace Dudi
