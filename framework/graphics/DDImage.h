// The displayable image: a memory image that can also keep its pixels in a surface of
// the display's pixel layout. It makes the surface from its memory pixels when first
// needed, reads the pixels back when they are needed in memory again, and sends every
// drawing call aimed at it where the pixels are: to the display's 3-D layer when it is
// the 3-D draw buffer, to a surface blit or the software surface drawing when it is
// opaque, else to the memory image's own routines. The screen image and the software
// cursor's work areas adopt surfaces that the display made.
#pragma once

#include "graphics/MemoryImage.h"
#include "platform/video/LockedArea.h"

#include <memory>

namespace platform
{
class Surface;
struct Rect;
} // namespace platform

namespace Dudi
{

class DDInterface;
class Display3D;
class SurfaceRenderer;

class DDImage : public MemoryImage
{
public:
    // An image of the application, on the application's display.
    DDImage();
    // An image of the display's application, on that display.
    explicit DDImage(DDInterface* display);
    DDImage(const DDImage&) = delete;
    DDImage& operator=(const DDImage&) = delete;
    ~DDImage() override;

    bool PolyFill3D(const Point vertices[], int numVertices, const Rect* clipRect,
                    const Color& color, int drawMode, int tx, int ty, bool convex) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  int drawMode) override;
    void DrawLineAA(double startX, double startY, double endX, double endY, const Color& color,
                    int drawMode) override;
    void FillScanLinesWithCoverage(const Span spans[], int numSpans, const Color& color,
                                   int drawMode, const uint8_t* coverage, int coverX, int coverY,
                                   int coverWidth, int coverHeight) override;
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color,
             int drawMode) override;
    void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
              const Color& color, int drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, int drawMode, double rot, float rotCenterX,
                    float rotCenterY) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, int drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                   const Color& color, int drawMode, const Rect& srcRect, bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex triangles[][3], int numTriangles,
                         const Rect& clipRect, const Color& color, int drawMode, float tx, float ty,
                         bool blend) override;
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                   int drawMode) override;
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                          const Rect& clipRect, const Color& color, int drawMode,
                          bool fastStretch) override;

    // With a surface, the memory pixels go (the surface keeps them) when a surface is
    // wanted; otherwise as a memory image purges.
    void PurgeBits() override;
    void DeleteExtraBuffers() override;
    // Makes the surface again when one was wanted, after the display was set up anew.
    void ReInit() override;
    // The memory pixels are the truth now: a generated surface goes (it is made again
    // when needed); an adopted surface takes the new pixels.
    void BitsChanged() override;
    // The transparency flags stay as they were while a surface holds the pixels.
    void CommitBits() override;
    void DeleteNativeData() override;
    // An adopted surface keeps its size: pixels or a size of another size are refused.
    void SetBits(const uint32_t* bits, int width, int height, bool commitBits = true) override;
    void Create(int width, int height) override;
    // Null for an image whose surface must not be locked or cannot be read.
    uint32_t* GetBits() override;
    bool Palletize() override;

    // The image is the draw buffer of a display that draws in 3-D.
    bool Check3D() const;
    // Whether the image is a surface image that is drawn through the 3-D layer.
    static bool Check3DImage(Image* image);
    // The surface, made from the memory pixels when there is none; null when none can be.
    platform::Surface* GetSurface();
    // True when a surface exists afterwards. An image with partial alpha never gets one.
    bool GenerateDDSurface();
    // Brings the pixels back to memory and lets the surface go.
    void DeleteDDSurface();
    // Adopts a surface made elsewhere: its size becomes the image's, and purges and
    // display changes leave it alone; only DeleteDDSurface lets it go.
    void SetSurface(std::shared_ptr<platform::Surface> surface);
    void SetVideoMemory(bool videoMemory);
    // Locks nest: only the first locks the surface, only the last unlock unlocks it.
    bool LockSurface();
    bool UnlockSurface();
    // Frees every memory copy of the pixels: the surface holds the only current ones.
    // Nothing happens without a surface.
    void DeleteAllNonSurfaceData();
    // Copies the source's surface area onto the area of dest, this image's surface,
    // stretching when the sizes differ and keyed when the source has transparent pixels.
    // An outstanding lock of this image is let go for the blit and taken again. False when
    // the blit was refused.
    bool BlitFromSurface(platform::Surface& dest, const platform::Rect& to, const DDImage& source,
                         const platform::Rect& from);

    DDInterface* mDDInterface;
    std::shared_ptr<platform::Surface> mSurface;
    bool mSurfaceSet = false;    // the surface was adopted
    bool mNoLock = false;        // the surface must never be locked
    bool mVideoMemory = false;   // make the surface in video memory
    bool mWantDDSurface = false; // make the surface again after purges and display changes
    int mLockCount = 0;
    // The current lock: first pixel, pitch and layout.
    platform::LockedArea mLockedSurfaceDesc;

private:
    void Init();
    bool IsOpaque() const { return !mHasTrans && !mHasAlpha; }
    // The size is that of the adopted surface, or there is none.
    bool FitsAdoptedSurface(int width, int height) const;
    bool DisplayIs3D() const;
    bool IsCursorArea() const;
    SurfaceRenderer* Software() const;
    // The software surface drawing for an opaque image; null for any other.
    SurfaceRenderer* SoftwareForOpaque();
    Display3D* Layer3D() const;
    // After software drawing on the surface: the memory copies are stale now.
    bool DrewOnSurface(bool drew);
    // Whether memory pixels can be had to draw into (read back from the surface if need be).
    bool HasMemoryPixels() { return GetBits() != nullptr; }
    void DrawAnyLine(double startX, double startY, double endX, double endY, const Color& color,
                     int drawMode, bool antiAlias);
    // The coverage fill of the 3-D draw buffer: into a memory image of the spans' box,
    // then blitted here.
    void FillCoverageThroughMemory(const Span spans[], int numSpans, const Color& color,
                                   int drawMode, const uint8_t* coverage, int coverX, int coverY,
                                   int coverWidth, int coverHeight);
    // A plain copy from another surface image's surface; false when it is not one.
    bool BltSurface(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                    int drawMode);
    void AnyStretch(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, int drawMode, bool fastStretch, bool mirror);
    // The filtered stretch: into a memory image of the clipped size, then blitted here.
    void StretchThroughMemory(Image* image, const Rect& destRect, const Rect& srcRect,
                              const Rect& clipRect, const Color& color, int drawMode);
    // Writes the memory pixels into the locked surface in its layout. Keyed, pixels that
    // are not opaque take a colour key that no visible pixel has, set on the surface.
    void WritePixels(const uint32_t* bits, bool keyed);
    void ReleaseSurface();
};

} // namespace Dudi
