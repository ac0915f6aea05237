// An image whose pixels live in memory: straight-alpha 0xAARRGGBB words followed by a
// guard word, or a palette of at most 256 colours with one index byte per pixel. Around
// the pixels it keeps the caches the blitters read (premultiplied pixels in the display's
// layout, and run-length maps of alpha classes and of black pixels) and the transparency
// flags, and rebuilds them only after the pixels changed. Every image registers with its
// host (the application) so that display changes reach it.
#pragma once

#include "graphics/DoubleRect.h"
#include "graphics/Image.h"
#include "graphics/ImageHost.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Dudi
{

class NativeDisplay;
struct TextureData;

class MemoryImage : public Image
{
public:
    static constexpr uint32_t kGuardWord = 0x4BEEFADE;
    // The largest image accepted: 8192 x 8192 pixels, 256 MiB of words.
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;

    // Registers with the application of the process.
    MemoryImage();
    explicit MemoryImage(ImageHost* app);
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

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
    // A float position: drawn as a rotation by 0, so it filters bilinearly.
    void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
              const Color& color, int drawMode) override;
    // Bilinear and inverse-mapped; every mode other than normal adds. Only pixels whose
    // sample has its right and lower neighbours inside the source rectangle are drawn.
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, int drawMode, double rot, float rotCenterX,
                    float rotCenterY) override;
    // Nearest-pixel with the fast flag, filtered otherwise; the mode is not used.
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, int drawMode, bool fastStretch) override;
    // Through the triangle rasteriser, whose routine table must have been filled; the mode
    // is not used.
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                   const Color& color, int drawMode, const Rect& srcRect, bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex triangles[][3], int numTriangles,
                         const Rect& clipRect, const Color& color, int drawMode, float tx, float ty,
                         bool blend) override;
    // The source row laid down from right to left.
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                   int drawMode) override;
    // Always nearest-pixel, mirrored left to right; the mode is not used.
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                          const Rect& clipRect, const Color& color, int drawMode,
                          bool fastStretch) override;

    // Premultiplied pixels in the display's layout with the alpha in the top byte; indexed
    // by palette index for a palettised image. Null without a display.
    virtual uint32_t* GetNativeAlphaData(const NativeDisplay* display);
    // Per pixel, the length of the run of its alpha class (0, 255, other) from it to the
    // run's end within the row, capped at 255.
    virtual uint8_t* GetRLAlphaData();
    // The same for black and non-black native pixels. Null without a display.
    virtual uint8_t* GetRLAdditiveData(const NativeDisplay* display);
    // Lets the ARGB copy go: software drawing keeps the native cache instead, 3-D drawing
    // the texture. GetBits brings the words back.
    virtual void PurgeBits();
    virtual void DeleteSWBuffers();
    virtual void Delete3DBuffers();
    virtual void DeleteExtraBuffers();
    // Palettises and purges again after the display was re-created, when that was wanted.
    virtual void ReInit();
    // To be called after every change of the pixels: drops the caches.
    virtual void BitsChanged();
    // Recomputes the transparency flags after a change, unless SetImageMode forced them.
    virtual void CommitBits();
    virtual void DeleteNativeData();
    virtual void Clear();
    // Copies width x height words in. A size that is negative or too large is refused
    // and leaves the image as it was.
    virtual void SetBits(const uint32_t* bits, int width, int height, bool commitBits = true);
    // Gives the image a size with all pixels transparent black; sizes are checked as by
    // SetBits.
    virtual void Create(int width, int height);
    // The ARGB words with the guard word after them, restored from whichever form holds
    // the pixels. Callers that write into them call BitsChanged afterwards.
    virtual uint32_t* GetBits();
    virtual void SetImageMode(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    // Replaces the words by a palette when the image has at most 256 colours.
    virtual bool Palletize();

    // The stretch cut to the clip rectangle: the destination part that is left and the
    // source area (in source-image pixels, fractions kept) that maps onto it. False when
    // nothing is left.
    static bool ClipStretchRects(const Rect& destRect, Rect& clippedDest, const Rect& srcRect,
                                 const Rect& clipRect, DoubleRect& srcArea);
    // The same for a stretch mirrored left to right: cutting the destination's right edge
    // removes the source's left side.
    static bool ClipStretchRectsMirror(const Rect& destRect, Rect& clippedDest, const Rect& srcRect,
                                       const Rect& clipRect, DoubleRect& srcArea);
    // Nearest-pixel stretch of a clipped source area onto the destination's words. Only
    // white draws; other colours draw nothing but still count as a change.
    static void FastStretchBlt(MemoryImage& dest, Image* image, const Rect& destRect,
                               const DoubleRect& srcArea, const Color& color,
                               bool mirrored = false);
    // Filtered stretch, separable and untinted.
    static void SlowStretchBlt(MemoryImage& dest, Image* image, const Rect& destRect,
                               const DoubleRect& srcArea);
    // The filtered stretch of the source rectangle onto the destination rectangle of a clear
    // image, cut to the clip, handed over row by row: row(y, words) with the clipped row y
    // (from the clipped top) as the stretch lays it over clear pixels. False when nothing is
    // stretched.
    static bool SlowStretchRows(Image* image, const Rect& destRect, const Rect& srcRect,
                                const Rect& clipRect,
                                const std::function<void(int32_t, const uint32_t*)>& row);
    // The same rows before they are laid over anything: each pixel's filtered straight
    // channels and alpha, in a whole number of fours.
    static bool FilteredStretchRows(Image* image, const Rect& destRect, const Rect& srcRect,
                                    const Rect& clipRect,
                                    const std::function<void(int32_t, const uint32_t*)>& row);
    // The box that the source rectangle covers after rotating by rot radians about the
    // centre (relative to the rectangle's corner) and moving to (x, y), cut to the clip
    // rectangle; false when nothing of it is left.
    static bool GetRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clipRect,
                                 DoubleRect& bounds, float rotCenterX, float rotCenterY,
                                 double rot);
    // Draws the source rectangle as a quad centred on the origin, transformed by the matrix
    // and moved to (x, y), into 32-bit or 16-bit pixels given by address, pitch in bytes
    // and the rasteriser's format code.
    static void BltMatrixHelper(const Rect& srcRect, Image* image, float x, float y,
                                const Matrix3& matrix, const Rect& clipRect, const Color& color,
                                void* bits, int pitch, int format, bool blend);
    // Each triangle moved by (tx, ty); a texture that is no memory image draws untextured.
    static void BltTrianglesTexHelper(Image* texture, int numTriangles,
                                      const TriVertex triangles[][3], const Rect& clipRect,
                                      const Color& color, void* bits, int pitch, int format,
                                      float tx, float ty, bool blend);

    static bool IsValidSize(int width, int height)
    {
        return width >= 0 && height >= 0 && int64_t(width) * height <= kMaxPixels;
    }
    size_t PixelCount() const { return size_t(mWidth) * size_t(mHeight); }

    std::unique_ptr<uint32_t[]> mBits;
    int32_t mBitsChangedCount = 0;
    TextureData* mD3DData = nullptr; // owned by the 3-D side
    uint32_t mD3DFlags = 0;
    std::unique_ptr<uint32_t[]> mColorTable;
    std::unique_ptr<uint8_t[]> mColorIndices;
    bool mForcedMode = false;
    bool mHasTrans = false; // some pixel has alpha 0
    bool mHasAlpha = false; // some pixel has an alpha strictly between 0 and 255
    bool mIsVolatile = false;
    bool mPurgeBits = false;
    bool mWantPal = false;
    std::unique_ptr<uint32_t[]> mNativeAlphaData;
    std::unique_ptr<uint8_t[]> mRLAlphaData;
    std::unique_ptr<uint8_t[]> mRLAdditiveData;
    bool mBitsChanged = false;
    ImageHost* mApp; // the application: image registry, display layout, textures

protected:
    void NormalBlt(MemoryImage* image, int x, int y, const Rect& srcRect, const Color& color,
                   bool mirrored);
    void AdditiveBlt(MemoryImage* image, int x, int y, const Rect& srcRect, const Color& color,
                     bool mirrored);
    void NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    void AdditiveDrawLine(double startX, double startY, double endX, double endY,
                          const Color& color);
    void NormalDrawLineAA(double startX, double startY, double endX, double endY,
                          const Color& color);

private:
    // The rasteriser's format code for this image's words: opaque XRGB when the image is
    // forced opaque, ARGB otherwise.
    int TriangleFormat() const;
    // Fills horizontal and vertical lines as rectangles; false for any other line.
    bool FillStraightLine(double startX, double startY, double endX, double endY,
                          const Color& color);
    // Fresh ARGB words (with the guard word) for the current size, not yet filled.
    void AllocateBits();
};

// Numbers the colours of the words in order of first appearance into the palette and
// writes each pixel's index; false on a 257th colour. Entries beyond the colours found
// are not written.
bool BuildPalette(const uint32_t* bits, uint8_t* indices, int width, int height, uint32_t* palette);

} // namespace Dudi
