// The drawing context handed to every draw operation: it names a destination image,
// translates and clips what it is asked to draw and forwards it to the image's drawing
// operations, writes text through the current font (with colour tags and word
// wrapping), draws nine-slice boxes and transformed images, and keeps a stack of saved
// states. It is the only clipping guard of the image routines below it: whatever the
// coordinates, what reaches an image lies inside it.
#pragma once

#include "graphics/GraphicsState.h"
#include "graphics/Matrix3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dudi
{

class Transform;

class Graphics : public GraphicsState
{
public:
    // Null draws into the empty image: nothing is drawn and the clip is empty.
    explicit Graphics(Image* destImage = nullptr);
    // Copies the state; the stack starts empty.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A heap copy made with the copy constructor; the caller deletes it.
    Graphics* Create() const;

    void PushState();
    // Nothing on an empty stack.
    void PopState();

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& color) { mColor = color; }
    Color& GetColor() { return mColor; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetFastStretch(bool fastStretch) { mFastStretch = fastStretch; }
    void SetLinearBlend(bool linear) { mLinearBlend = linear; }

    void Translate(int x, int y);
    // The translated rectangle cut to the destination.
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const Rect& rect) { SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    // The translated rectangle cut to the current clip: the clip only shrinks.
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const Rect& rect) { ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    // An outline covering width + 1 by height + 1 pixels.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect) { DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void DrawLine(int startX, int startY, int endX, int endY);
    // Cuts the line to the clip; false when nothing of it is left. The points may come
    // back in swapped order.
    bool ClipLine(double& startX, double& startY, double& endX, double& endY) const;

    // y is the baseline. Nothing without a font.
    void DrawString(const std::wstring& text, int x, int y);
    void DrawStringF(const std::wstring& text, float x, float y);

    void DrawImage(Image* image, int x, int y);
    // Nothing when the part reaches past the image's right or bottom edge; a part that
    // starts left of or above the image draws what of it lies inside the image.
    void DrawImagePart(Image* image, int x, int y, const Rect& srcRect);
    void DrawImageF(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageMirror(Image* image, int x, int y, const Rect& srcRect);
    void DrawImageStretched(Image* image, int x, int y, int width, int height);
    void DrawImagePartStretched(Image* image, const Rect& destRect, const Rect& srcRect);
    void DrawImageMirrorStretched(Image* image, const Rect& destRect, const Rect& srcRect,
                                  bool mirror);
    // The centre is relative to the source part's corner; radians.
    void DrawImageRotatedF(Image* image, float x, float y, double rot, float rotCenterX,
                           float rotCenterY, const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double rot, int rotCenterX, int rotCenterY,
                          const Rect* srcRect = nullptr);
    void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x,
                         float y);
    // The image's centre is its local origin. The forms without F place it at whole
    // pixels, the F forms at float positions.
    void DrawImageTransform(Image* image, const Transform& transform, float x, float y);
    void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
    void DrawImagePartTransform(Image* image, const Transform& transform, const Rect& srcRect,
                                float x, float y);
    void DrawImagePartTransformF(Image* image, const Transform& transform, const Rect& srcRect,
                                 float x, float y);
    // Nine-slice boxes: the corners keep their size, edges and centre are tiled.
    void DrawImageBox(const Rect& destRect, Image* image);
    void DrawImagePartBox(const Rect& destRect, const Rect& srcRect, Image* image);
    void DrawImageCel(Image* image, const Rect& destRect, int column, int row);

    // Text with "^RRGGBB^" colour tags ("^oldclr^" for the start colour, "^^" for a
    // caret). Justification 0 centres in width, 1 aligns right, anything else left; a
    // negative length runs to the end; start colour -1 is the current colour. Returns
    // the width; when drawing, the current colour is the last tag's afterwards.
    int WriteString(const std::wstring& text, int x, int y, int width = -1, int justification = -1,
                    bool drawString = true, int offset = 0, int length = -1, int oldColor = -1);
    // One line of word-wrapped text; -1 when nothing of it is left.
    int WriteWrappedLine(int length, int textLength, int offset, const std::wstring& text, int x,
                         int y, int width, int justification, int oldColor);
    // Breaks the text into lines at spaces and line feeds to fit the rectangle's width;
    // returns the height. Line spacing -1 is the font's. maxWidth, when given, receives
    // the widest line's width.
    int WriteWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing = -1,
                         int justification = -1, int* maxWidth = nullptr);
    // The same with y as the first line's baseline.
    int DrawStringWordWrapped(const std::wstring& text, int x, int y, int wrapWidth,
                              int lineSpacing = -1, int justification = -1,
                              int* maxWidth = nullptr);
    // Measures without drawing.
    int GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing = -1);

private:
    // A coordinate added to the float translation and truncated toward zero; far values
    // saturate, which never brings anything into view.
    int64_t TranslateX(int64_t x) const;
    int64_t TranslateY(int64_t y) const;
    Color ImageColor() const { return mColorizeImages ? mColor : Color::White; }
    // Translates and clips; the 64-bit form of FillRect that DrawRect's sides use.
    void FillTranslated(int64_t x, int64_t y, int64_t width, int64_t height);
    // Blits the part at (x, y), destination coordinates, cut to the clip; mirrored takes
    // the source from its mirrored side.
    void BltClipped(Image* image, int64_t x, int64_t y, Rect srcRect, bool mirrored);
    void DrawImageTransformHelper(Image* image, const Transform& transform, const Rect& srcRect,
                                  float x, float y, bool isFloat);
    // One row or column of tiles of a nine-slice box, only those the clip can show.
    void TileBoxPieces(Image* image, const Rect& piece, int64_t x, int64_t y, int64_t stepX,
                       int64_t stepY, int64_t count);

    std::vector<GraphicsState> mStateStack;
};

} // namespace Dudi
