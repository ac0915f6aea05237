// The drawing context's image operations: plain, part, float, mirrored, stretched,
// rotated, matrix and transformed draws, nine-slice boxes and animation cels.
#include "graphics/Graphics.h"

#include "graphics/DDImage.h"
#include "graphics/GraphicsMath.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"

#include <cmath>

namespace Dudi
{

namespace
{
// The part lies wholly inside the image.
bool SourceInside(const Image& image, const Rect& src)
{
    // 64-bit sums keep a large origin plus size from overflowing before the comparison.
    return src.mX >= 0 && src.mY >= 0 && src.mWidth >= 0 && src.mHeight >= 0 &&
           int64_t(src.mX) + src.mWidth <= image.mWidth &&
           int64_t(src.mY) + src.mHeight <= image.mHeight;
}

// The part does not reach past the image's right or bottom edge.
bool SourceEndsInside(const Image& image, const Rect& src)
{
    // Negative origins and sizes pass; BltClipped cuts what lies left of or above the image.
    return int64_t(src.mX) + src.mWidth <= image.mWidth &&
           int64_t(src.mY) + src.mHeight <= image.mHeight;
}

// Positions, centres and sizes this far out cannot put a pixel on any image; the image
// routines' fixed-point arithmetic is not asked to take them.
constexpr double kFarFloat = 1e9;

bool Near(double value)
{
    // NaN and infinities fail isfinite; a magnitude of kFarFloat or more fails the bound.
    return std::isfinite(value) && std::fabs(value) < kFarFloat;
}

// The float position after the translation; false when it lies too far out to draw.
bool Place(const GraphicsState& g, float x, float y, float& destX, float& destY)
{
    destX = g.mTransX + x;
    destY = g.mTransY + y;
    return Near(destX) && Near(destY);
}

Rect Whole(const Image& image)
{
    return Rect(0, 0, image.mWidth, image.mHeight);
}
} // namespace

void Graphics::DrawImage(Image* image, int x, int y)
{
    if (!image)
        return;
    // With a scale set, the whole image goes through DrawImagePart, which stretches it.
    if (mScaleX != 1 || mScaleY != 1)
    {
        DrawImagePart(image, x, y, Whole(*image));
        return;
    }
    BltClipped(image, TranslateX(x), TranslateY(y), Whole(*image), false);
}

void Graphics::BltClipped(Image* image, int64_t x, int64_t y, Rect srcRect, bool mirrored)
{
    // A part that starts left of or above the image keeps what lies inside it: its
    // destination moves along (mirrored, the cut left side is the destination's right).
    if (srcRect.mX < 0)
    {
        // Mirrored, the cut source columns would show at the destination's right, so x stays and
        // only the width shrinks; mX -3 and width 10 become mX 0 and width 7, with x moved 3 right
        // when not mirrored.
        if (!mirrored)
            x -= srcRect.mX;
        srcRect.mWidth = graphicsmath::Saturate32(int64_t(srcRect.mWidth) + srcRect.mX);
        srcRect.mX = 0;
    }
    if (srcRect.mY < 0)
    {
        // There is no vertical mirroring, so a cut at the top always moves the destination down.
        y -= srcRect.mY;
        srcRect.mHeight = graphicsmath::Saturate32(int64_t(srcRect.mHeight) + srcRect.mY);
        srcRect.mY = 0;
    }
    // Anything the clip cuts to nothing ends here.
    const Rect dest = graphicsmath::Clip(x, y, srcRect.mWidth, srcRect.mHeight, mClipRect);
    if (dest.mWidth <= 0 || dest.mHeight <= 0)
        return;
    // cutTop counts the destination rows the clip removed above; the source window moves down by
    // as many.
    const int32_t cutTop = int32_t(dest.mY - y);
    if (mirrored)
    {
        const int64_t cutLeft = dest.mX - x;
        // Mirrored, part column k comes from source column mX + mWidth - 1 - k, so the visible
        // columns take the window ending cutLeft columns before the right edge: mX 0, width 10,
        // cutLeft 2 and dest width 5 give from 3, source columns 3 to 7 shown right to left.
        const int32_t from = int32_t(srcRect.mX + srcRect.mWidth - cutLeft - dest.mWidth);
        mDestImage->BltMirror(image, dest.mX, dest.mY,
                              Rect(from, srcRect.mY + cutTop, dest.mWidth, dest.mHeight),
                              ImageColor(), mDrawMode);
        return;
    }
    const int32_t cutLeft = int32_t(dest.mX - x);
    mDestImage->Blt(image, dest.mX, dest.mY,
                    Rect(srcRect.mX + cutLeft, srcRect.mY + cutTop, dest.mWidth, dest.mHeight),
                    ImageColor(), mDrawMode);
}

void Graphics::DrawImagePart(Image* image, int x, int y, const Rect& srcRect)
{
    if (!image || !SourceEndsInside(*image, srcRect))
        return;
    // Unscaled, a part starting left of or above the image is still drawn through BltClipped's
    // cutting.
    if (mScaleX == 1 && mScaleY == 1)
    {
        BltClipped(image, TranslateX(x), TranslateY(y), srcRect, false);
        return;
    }
    // Scaled parts are stretched; the stretch samples only a part inside the image.
    if (!SourceInside(*image, srcRect))
        return;
    // Scaled size rounded up: a width of 10 gives 15 at scale 1.5 and 4 at scale 0.33.
    const float width = std::ceil(float(srcRect.mWidth * mScaleX));
    const float height = std::ceil(float(srcRect.mHeight * mScaleY));
    // The corner scales about the scale origin: translated x 110, origin 100 and scale 2 give
    // floor(20) + 100 = 120.
    const float left = std::floor((float(TranslateX(x)) - mScaleOrigX) * mScaleX) + mScaleOrigX;
    const float top = std::floor((float(TranslateY(y)) - mScaleOrigY) * mScaleY) + mScaleOrigY;
    // Checked before the 32-bit truncation, so no far or non-finite value reaches StretchBlt,
    // which receives the clip and cuts the rectangle itself.
    if (!Near(width) || !Near(height) || !Near(left) || !Near(top))
        return;
    mDestImage->StretchBlt(image,
                           Rect(graphicsmath::Truncate32(left), graphicsmath::Truncate32(top),
                                graphicsmath::Truncate32(width), graphicsmath::Truncate32(height)),
                           srcRect, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageF(Image* image, float x, float y, const Rect& srcRect)
{
    float destX;
    float destY;
    // The float path needs the whole part inside the image; BltF takes the clip and cuts.
    if (!image || !SourceInside(*image, srcRect) || !Place(*this, x, y, destX, destY))
        return;
    mDestImage->BltF(image, destX, destY, srcRect, mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const Rect& srcRect)
{
    if (!image || !SourceEndsInside(*image, srcRect))
        return;
    BltClipped(image, TranslateX(x), TranslateY(y), srcRect, true);
}

void Graphics::DrawImageStretched(Image* image, int x, int y, int width, int height)
{
    if (image)
        DrawImagePartStretched(image, Rect(x, y, width, height), Whole(*image));
}

void Graphics::DrawImagePartStretched(Image* image, const Rect& destRect, const Rect& srcRect)
{
    DrawImageMirrorStretched(image, destRect, srcRect, false);
}

void Graphics::DrawImageMirrorStretched(Image* image, const Rect& destRect, const Rect& srcRect,
                                        bool mirror)
{
    if (!image || !SourceInside(*image, srcRect))
        return;
    // Only the corner is translated, saturated into 32 bits; the size passes as given and the
    // stretch cuts to the clip.
    const Rect dest(graphicsmath::Saturate32(TranslateX(destRect.mX)),
                    graphicsmath::Saturate32(TranslateY(destRect.mY)), destRect.mWidth,
                    destRect.mHeight);
    if (mirror)
        mDestImage->StretchBltMirror(image, dest, srcRect, mClipRect, ImageColor(), mDrawMode,
                                     mFastStretch);
    else
        mDestImage->StretchBlt(image, dest, srcRect, mClipRect, ImageColor(), mDrawMode,
                               mFastStretch);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double rot, float rotCenterX,
                                 float rotCenterY, const Rect* srcRect)
{
    if (!image)
        return;
    const Rect src = srcRect ? *srcRect : Whole(*image);
    float destX;
    float destY;
    // Position and centre must be near and the angle finite before BltRotated sees them; the
    // integer form below converts to float and shares these checks.
    if (!SourceInside(*image, src) || !Place(*this, x, y, destX, destY) || !Near(rotCenterX) ||
        !Near(rotCenterY) || !std::isfinite(rot))
        return;
    mDestImage->BltRotated(image, destX, destY, src, mClipRect, ImageColor(), mDrawMode, rot,
                           rotCenterX, rotCenterY);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double rot, int rotCenterX,
                                int rotCenterY, const Rect* srcRect)
{
    DrawImageRotatedF(image, float(x), float(y), rot, float(rotCenterX), float(rotCenterY),
                      srcRect);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x,
                               float y)
{
    float destX;
    float destY;
    if (!image || !SourceInside(*image, srcRect) || !Place(*this, x, y, destX, destY))
        return;
    // A single non-finite or far matrix entry drops the whole draw.
    for (const auto& row : matrix.m)
        for (float value : row)
            if (!Near(value))
                return;
    mDestImage->BltMatrix(image, destX, destY, matrix, mClipRect, ImageColor(), mDrawMode, srcRect,
                          mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y)
{
    if (image)
        DrawImageTransformHelper(image, transform, Whole(*image), x, y, false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y)
{
    if (image)
        DrawImageTransformHelper(image, transform, Whole(*image), x, y, true);
}

void Graphics::DrawImagePartTransform(Image* image, const Transform& transform, const Rect& srcRect,
                                      float x, float y)
{
    DrawImageTransformHelper(image, transform, srcRect, x, y, false);
}

void Graphics::DrawImagePartTransformF(Image* image, const Transform& transform,
                                       const Rect& srcRect, float x, float y)
{
    DrawImageTransformHelper(image, transform, srcRect, x, y, true);
}

void Graphics::DrawImageTransformHelper(Image* image, const Transform& transform,
                                        const Rect& srcRect, float x, float y, bool isFloat)
{
    if (!image)
        return;
    // Half sizes: the transform's local origin is the part's centre, so placing the corner means
    // subtracting them.
    const float hw = srcRect.mWidth * 0.5f;
    const float hh = srcRect.mHeight * 0.5f;
    // Complex transforms, and float draws onto a 3D destination, go through DrawImageMatrix with
    // the matrix taken from a local copy of the transform.
    if (transform.mComplex || (isFloat && DDImage::Check3DImage(mDestImage)))
    {
        Transform matrixSource = transform;
        DrawImageMatrix(image, matrixSource.GetMatrix(), srcRect, x, y);
        return;
    }
    using graphicsmath::Truncate32;
    if (transform.mHaveRot)
    {
        // Rotation turns about the part's centre shifted by the first translation, and the corner
        // goes so that centre lands at x + mTransX2: hw 16, mTransX1 0, x 100 and mTransX2 0 give
        // centre 16 and destX 84.5, truncated to 84 by the integer form.
        const float centerX = hw - transform.mTransX1;
        const float centerY = hh - transform.mTransY1;
        const float destX = x + transform.mTransX2 - centerX + 0.5f;
        const float destY = y + transform.mTransY2 - centerY + 0.5f;
        if (isFloat)
            DrawImageRotatedF(image, destX, destY, transform.mRot, centerX, centerY, &srcRect);
        else
            DrawImageRotated(image, Truncate32(destX), Truncate32(destY), transform.mRot,
                             Truncate32(centerX), Truncate32(centerY), &srcRect);
        return;
    }
    // A scale of exactly -1 by 1 is a plain horizontal mirror: no stretch, drawn at the unscaled
    // corner.
    if (transform.mHaveScale && transform.mScaleX == -1 && transform.mScaleY == 1)
    {
        DrawImageMirror(image, Truncate32(x + transform.mTransX1 + transform.mTransX2 - hw + 0.5f),
                        Truncate32(y + transform.mTransY1 + transform.mTransY2 - hh + 0.5f),
                        srcRect);
        return;
    }
    if (transform.mHaveScale)
    {
        // Other scales stretch about x + mTransX2: hw 10, scale 2 and x 100 give left 80 and width
        // 40; scale -0.5 gives width -10 at left 105, turned below into width 10 at left 95.
        const float scaledW = transform.mScaleX * hw;
        const float scaledH = transform.mScaleY * hh;
        int32_t left = Truncate32(x + transform.mTransX2 - scaledW);
        int32_t width = Truncate32(2 * scaledW);
        // Mirrored, the width comes out negative: the rectangle lies to its left.
        if (width < 0)
        {
            width = graphicsmath::Saturate32(-int64_t(width));
            left = graphicsmath::Saturate32(int64_t(left) - width);
        }
        // Only a scale of exactly -1 on x asks for the mirrored stretch.
        DrawImageMirrorStretched(image,
                                 Rect(left, Truncate32(y + transform.mTransY2 - scaledH), width,
                                      Truncate32(2 * scaledH)),
                                 srcRect, transform.mScaleX == -1);
        return;
    }
    // No rotation or scale: both translations apply and the corner sits half a size left of and
    // above the target centre; the 0.5 makes truncation round non-negative values to the nearest.
    const float destX = x + transform.mTransX1 + transform.mTransX2 - hw + 0.5f;
    const float destY = y + transform.mTransY1 + transform.mTransY2 - hh + 0.5f;
    if (isFloat)
        DrawImageF(image, destX, destY, srcRect);
    else
        DrawImagePart(image, Truncate32(destX), Truncate32(destY), srcRect);
}

void Graphics::DrawImageBox(const Rect& destRect, Image* image)
{
    if (image)
        DrawImagePartBox(destRect, Whole(*image), image);
}

void Graphics::TileBoxPieces(Image* image, const Rect& piece, int64_t x, int64_t y, int64_t stepX,
                             int64_t stepY, int64_t count)
{
    // Only the tiles that can reach the clip are drawn (the others would draw nothing),
    // so a huge box costs what its visible part costs. One tile of margin on each side
    // covers the rounding of a fractional translation.
    int64_t first = 0;
    // The range of tiles that can reach the clip: clip x 0 and width 100, origin -1000, piece
    // width 50 and step 50 give first 18 and last 24, with tile 20 starting at 0. With both steps
    // zero every tile is drawn.
    int64_t last = count;
    if (stepX > 0)
    {
        const int64_t origin = TranslateX(x);
        first = (int64_t(mClipRect.mX) - origin - piece.mWidth) / stepX - 1;
        last = (int64_t(mClipRect.mX) + mClipRect.mWidth - origin) / stepX + 2;
    }
    else if (stepY > 0)
    {
        const int64_t origin = TranslateY(y);
        first = (int64_t(mClipRect.mY) - origin - piece.mHeight) / stepY - 1;
        last = (int64_t(mClipRect.mY) + mClipRect.mHeight - origin) / stepY + 2;
    }
    // Clamped to the tiles that exist; a count of zero or less draws none.
    first = first < 0 ? 0 : first;
    last = last > count ? count : last;
    for (int64_t i = first; i < last; ++i)
        BltClipped(image, TranslateX(x + i * stepX), TranslateY(y + i * stepY), piece, false);
}

void Graphics::DrawImagePartBox(const Rect& destRect, const Rect& srcRect, Image* image)
{
    // Empty sources are rejected here, which keeps mw and mh at least 1 for the divisions below.
    if (!image || srcRect.mWidth <= 0 || srcRect.mHeight <= 0 || !SourceEndsInside(*image, srcRect))
        return;
    const Rect& d = destRect;
    const Rect& s = srcRect;
    // Corners take a third rounded down and the middle the rest: a width of 10 gives corners 3 and
    // middle 4, a width of 2 corners 0 and middle 2.
    const int32_t cw = s.mWidth / 3;
    const int32_t ch = s.mHeight / 3;
    const int32_t mw = s.mWidth - 2 * cw;
    const int32_t mh = s.mHeight - 2 * ch;
    // Every position below in 64 bits: boxes may reach past the int limits.
    const int64_t left = d.mX;
    const int64_t top = d.mY;
    const int64_t right = left + d.mWidth - cw;
    const int64_t bottom = top + d.mHeight - ch;
    const int64_t innerW = int64_t(d.mWidth) - 2 * cw;
    const int64_t innerH = int64_t(d.mHeight) - 2 * ch;
    // Rounded up so the last tile overhangs and the band's clip cuts it: inner width 10 with
    // middle 4 gives 3 columns; an inner width of 0 or less gives none.
    const int64_t columns = (innerW + mw - 1) / mw;
    const int64_t rows = (innerH + mh - 1) / mh;
    const int32_t sx2 = s.mX + cw + mw;
    const int32_t sy2 = s.mY + ch + mh;

    const auto at = [this](Image* img, int64_t x, int64_t y, const Rect& part)
    { BltClipped(img, TranslateX(x), TranslateY(y), part, false); };
    // Corners are drawn at full size under the context's own clip.
    at(image, left, top, Rect(s.mX, s.mY, cw, ch));
    at(image, right, top, Rect(sx2, s.mY, cw, ch));
    at(image, left, bottom, Rect(s.mX, sy2, cw, ch));
    at(image, right, bottom, Rect(sx2, sy2, cw, ch));

    // A copy of this context's state with the clip narrowed to one band of the box, so tiles that
    // overhang the band stop at its edge.
    const auto clipped = [&](int64_t x, int64_t y, int64_t w, int64_t h)
    {
        Graphics g(*this);
        g.mClipRect = graphicsmath::Clip(TranslateX(x), TranslateY(y), w, h, mClipRect);
        return g;
    };
    {
        // The band spans the full height, so one copy serves both the top and the bottom edge.
        Graphics g = clipped(left + cw, top, innerW, d.mHeight);
        g.TileBoxPieces(image, Rect(s.mX + cw, s.mY, mw, ch), left + cw, top, mw, 0, columns);
        g.TileBoxPieces(image, Rect(s.mX + cw, sy2, mw, ch), left + cw, bottom, mw, 0, columns);
    }
    {
        // Likewise one full-width band for the left and right edges.
        Graphics g = clipped(left, top + ch, d.mWidth, innerH);
        g.TileBoxPieces(image, Rect(s.mX, s.mY + ch, cw, mh), left, top + ch, 0, mh, rows);
        g.TileBoxPieces(image, Rect(sx2, s.mY + ch, cw, mh), right, top + ch, 0, mh, rows);
    }
    Graphics g = clipped(left + cw, top + ch, innerW, innerH);
    const Rect centre(s.mX + cw, s.mY + ch, mw, mh);
    const int64_t originY = g.TranslateY(top + ch);
    // The same visible-range cut as TileBoxPieces, applied to the centre's rows against the
    // narrowed clip; each drawn row then cuts its own columns.
    int64_t firstRow = (int64_t(g.mClipRect.mY) - originY - mh) / mh - 1;
    int64_t lastRow = (int64_t(g.mClipRect.mY) + g.mClipRect.mHeight - originY) / mh + 2;
    firstRow = firstRow < 0 ? 0 : firstRow;
    lastRow = lastRow > rows ? rows : lastRow;
    for (int64_t j = firstRow; j < lastRow; ++j)
        g.TileBoxPieces(image, centre, left + cw, top + ch + j * mh, mw, 0, columns);
}

void Graphics::DrawImageCel(Image* image, const Rect& destRect, int column, int row)
{
    if (!image || column < 0 || row < 0 || column >= image->mNumCols || row >= image->mNumRows)
        return;
    const int32_t celWidth = image->GetCelWidth();
    const int32_t celHeight = image->GetCelHeight();
    // The cel's source rectangle is stretched into destRect, translated like any stretched draw.
    DrawImagePartStretched(image, destRect,
                           Rect(column * celWidth, row * celHeight, celWidth, celHeight));
}

} // namespace Dudi
