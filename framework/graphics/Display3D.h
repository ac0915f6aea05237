// The 3-D drawing layer of a display, as the display and its surface images call it:
// set-up and clean-up with the display, the end of each frame's scene, its errors,
// the capability test, and the drawing calls aimed at the draw buffer while the
// display draws in 3-D. A display has none until a 3-D device exists; without one,
// 3-D drawing stays off and asking for it fails the display's set-up.
#pragma once

#include "graphics/Color.h"
#include "graphics/Matrix3.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "graphics/TriVertex.h"

#include <string>

namespace platform
{
class Window;
}

namespace Dudi
{

class D3DTester;
class DDInterface;
class Image;
class MemoryImage;

class Display3D
{
public:
    virtual ~Display3D() = default;

    // Runs the capability test when the application asks for one and it has not run for
    // this display, and sets the display's mIs3D from the verdict. True when it ran and
    // its verdict differs from the one recorded before.
    virtual bool TestCapability(DDInterface& display, const platform::Window* window) = 0;
    // Sets the layer up on the display's surfaces; false with the reason in ErrorText.
    virtual bool InitFromDDInterface(DDInterface& display) = 0;
    // Ends the scene and drops every texture and device object.
    virtual void Cleanup() = 0;
    // The failure of a 3-D call since the last present, or empty.
    virtual std::string ErrorText() = 0;
    // Ends the frame's scene so that the draw buffer holds the frame.
    virtual void Flush() = 0;
    // Drops the image's textures.
    virtual void RemoveImage(MemoryImage* image) = 0;
    // Reads the image's textures back into its ARGB words; false when they do not hold
    // its current pixels.
    virtual bool RecoverBits(MemoryImage* /*image*/) { return false; }
    // The capability test with its verdict, once it has run for this display.
    virtual const D3DTester* Tester() const { return nullptr; }
    // Whether the device refused the draw buffer at the last scene it tried to open,
    // cleared by asking.
    virtual bool TakeRenderTargetFailed() { return false; }

    virtual void FillRect(const Rect& rect, const Color& color, int drawMode) = 0;
    virtual void DrawLine(double startX, double startY, double endX, double endY,
                          const Color& color, int drawMode) = 0;
    virtual void FillPoly(const Point vertices[], int numVertices, const Rect* clipRect,
                          const Color& color, int drawMode, int tx, int ty, bool convex) = 0;
    virtual void Blt(Image* image, float x, float y, const Rect& srcRect, const Color& color,
                     int drawMode, bool linearFilter) = 0;
    // A float-position blit that the clip rectangle cuts.
    virtual void BltClipF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode) = 0;
    virtual void BltRotated(Image* image, float x, float y, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, int drawMode, double rot,
                            float rotCenterX, float rotCenterY) = 0;
    virtual void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, int drawMode,
                            bool fastStretch, bool mirror) = 0;
    // With center, the source rectangle is centred on (x, y) before the matrix applies.
    virtual void BltTransformed(Image* image, const Rect& clipRect, const Color& color,
                                int drawMode, const Rect& srcRect, const Matrix3& matrix,
                                bool blend, float x, float y, bool center) = 0;
    virtual void DrawTrianglesTex(Image* texture, const TriVertex triangles[][3], int numTriangles,
                                  const Color& color, int drawMode, float tx, float ty,
                                  bool blend) = 0;
    virtual void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                           int drawMode) = 0;
};

} // namespace Dudi
