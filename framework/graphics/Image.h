// The abstract image that every drawing call names as its source or destination. It
// holds the size, the grid of animation cels and an optional animation description;
// the pixels and the drawing live in MemoryImage and the surface images derived from it.
// Drawing contexts translate and clip before they call the drawing operations below, so
// the rectangles of FillRect, DrawRect, ClearRect and the destination area of Blt lie
// inside the image.
#pragma once

#include "graphics/AnimInfo.h"
#include "graphics/Color.h"
#include "graphics/Matrix3.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "graphics/Span.h"
#include "graphics/TriVertex.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Dudi
{

class Image
{
public:
    Image() = default;
    // Copies the size, the cel grid and the animation description; the copy has no path
    // and has not been drawn.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    // A grid of fewer than one column or row counts as one.
    int32_t GetCelWidth() const { return mNumCols > 0 ? mWidth / mNumCols : mWidth; }
    int32_t GetCelHeight() const { return mNumRows > 0 ? mHeight / mNumRows : mHeight; }
    // Takes the cel grid and the animation description; size and path stay.
    void CopyAttributes(const Image& from);

    // Returns whether the polygon was drawn; the base draws none.
    virtual bool PolyFill3D(const Point vertices[], int numVertices, const Rect* clipRect,
                            const Color& color, int drawMode, int tx, int ty, bool convex);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    // An outline covering width + 1 by height + 1 pixels, made of four fills.
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double startX, double startY, double endX, double endY,
                          const Color& color, int drawMode);
    virtual void DrawLineAA(double startX, double startY, double endX, double endY,
                            const Color& color, int drawMode);
    // One one-pixel-high fill per span.
    virtual void FillScanLines(const Span spans[], int numSpans, const Color& color, int drawMode);
    virtual void FillScanLinesWithCoverage(const Span spans[], int numSpans, const Color& color,
                                           int drawMode, const uint8_t* coverage, int coverX,
                                           int coverY, int coverWidth, int coverHeight);
    virtual void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                     int drawMode);
    virtual void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                      const Color& color, int drawMode);
    // The rotation centre is relative to the source rectangle's corner.
    virtual void BltRotated(Image* image, float x, float y, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, int drawMode, double rot,
                            float rotCenterX, float rotCenterY);
    virtual void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, int drawMode,
                            bool fastStretch);
    virtual void BltMatrix(Image* image, float x, float y, const Matrix3& matrix,
                           const Rect& clipRect, const Color& color, int drawMode,
                           const Rect& srcRect, bool blend);
    virtual void BltTrianglesTex(Image* texture, const TriVertex triangles[][3], int numTriangles,
                                 const Rect& clipRect, const Color& color, int drawMode, float tx,
                                 float ty, bool blend);
    virtual void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                           int drawMode);
    virtual void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                                  const Rect& clipRect, const Color& color, int drawMode,
                                  bool fastStretch);

    bool mDrawn = false; // set whenever the image is the source of a blit
    std::string mFilePath;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mNumRows = 1;
    int32_t mNumCols = 1;
    std::unique_ptr<AnimInfo> mAnimInfo;
};

// The empty image a drawing context uses when it is given no destination: drawing into
// it or drawing it changes nothing.
extern Image gEmptyImage;

} // namespace Dudi
