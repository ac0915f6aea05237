// Software drawing straight onto the surface of a surface image, in the surface's own
// pixel layout: the route a surface image takes for an opaque destination outside 3-D
// drawing. Each operation locks the destination's surface itself and returns whether
// it drew there; false (the surface cannot be had or locked, or the call is not one it
// draws) leaves the call to the image's memory pixels, so nothing is lost.
#pragma once

#include "graphics/Color.h"
#include "graphics/Matrix3.h"
#include "core/Rect.h"
#include "graphics/Span.h"
#include "graphics/TriVertex.h"

#include <cstdint>

namespace Dudi
{

class DDImage;
class Image;

class SurfaceRenderer
{
public:
    virtual ~SurfaceRenderer() = default;

    virtual bool FillRect(DDImage& dest, const Rect& rect, const Color& color, int drawMode) = 0;
    virtual bool DrawLine(DDImage& dest, double startX, double startY, double endX, double endY,
                          const Color& color, int drawMode, bool antiAlias) = 0;
    virtual bool FillScanLinesWithCoverage(DDImage& dest, const Span spans[], int numSpans,
                                           const Color& color, int drawMode,
                                           const uint8_t* coverage, int coverX, int coverY,
                                           int coverWidth, int coverHeight) = 0;
    // A straight blit, or one mirrored left to right.
    virtual bool Blt(DDImage& dest, Image* image, int x, int y, const Rect& srcRect,
                     const Color& color, int drawMode, bool mirror) = 0;
    // The nearest-pixel (fast) stretch, or its mirrored form.
    virtual bool StretchBlt(DDImage& dest, Image* image, const Rect& destRect, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, int drawMode,
                            bool mirror) = 0;
    // The filtered stretch, untinted in the normal mode; false also for a surface layout it
    // does not draw, which then takes the blit of the stretched pixels.
    virtual bool FilteredStretchBlt(DDImage& dest, Image* image, const Rect& destRect,
                                    const Rect& srcRect, const Rect& clipRect) = 0;
    virtual bool BltRotated(DDImage& dest, Image* image, float x, float y, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, int drawMode, double rot,
                            float rotCenterX, float rotCenterY) = 0;
    virtual bool BltMatrix(DDImage& dest, Image* image, float x, float y, const Matrix3& matrix,
                           const Rect& clipRect, const Color& color, int drawMode,
                           const Rect& srcRect, bool blend) = 0;
    virtual bool BltTrianglesTex(DDImage& dest, Image* texture, const TriVertex triangles[][3],
                                 int numTriangles, const Rect& clipRect, const Color& color,
                                 int drawMode, float tx, float ty, bool blend) = 0;
};

} // namespace Dudi
