// The drawing context: construction, the state stack, translation and clipping, and
// the primitives (rectangles, lines, strings).
#include "graphics/Graphics.h"

#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "graphics/GraphicsMath.h"
#include "graphics/Image.h"

#include <cmath>

namespace Dudi
{

Graphics::Graphics(Image* destImage)
{
    // A null destination falls back to the shared empty image, so later calls read mDestImage
    // without a null check; the starting clip is the whole destination.
    mDestImage = destImage ? destImage : &gEmptyImage;
    mClipRect = Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight);
    mIs3D = destImage && DDImage::Check3DImage(destImage);
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

Graphics* Graphics::Create() const
{
    return new Graphics(*this);
}

void Graphics::PushState()
{
    // Stores only the GraphicsState part of this context.
    mStateStack.push_back(*this);
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // Assigned through the base so the stack itself survives the restore; the back element is read
    // before pop_back destroys it.
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

void Graphics::Translate(int x, int y)
{
    mTransX += x;
    mTransY += y;
}

int64_t Graphics::TranslateX(int64_t x) const
{
    // The sum is taken in float, so a fractional translation shifts every integer coordinate:
    // mTransX 2.5 and x -3 give -0.5, which truncates to 0.
    return graphicsmath::Truncate(mTransX + float(x));
}

int64_t Graphics::TranslateY(int64_t y) const
{
    return graphicsmath::Truncate(mTransY + float(y));
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    // Cut to the whole destination rather than to the current clip, so unlike ClipRect this can
    // widen the clip again.
    mClipRect = graphicsmath::Clip(TranslateX(x), TranslateY(y), width, height,
                                   Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight));
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    mClipRect = graphicsmath::Clip(TranslateX(x), TranslateY(y), width, height, mClipRect);
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    FillTranslated(x, y, width, height);
}

void Graphics::FillTranslated(int64_t x, int64_t y, int64_t width, int64_t height)
{
    // A fully transparent colour skips the fill before any clipping.
    if (mColor.mAlpha == 0)
        return;
    mDestImage->FillRect(graphicsmath::Clip(TranslateX(x), TranslateY(y), width, height, mClipRect),
                         mColor, mDrawMode);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    const int64_t left = TranslateX(x);
    const int64_t top = TranslateY(y);
    const Rect& clip = mClipRect;
    // Fast path when the whole outline, width + 1 by height + 1 pixels, lies inside the clip: left
    // 10 and width 5 cover columns 10 to 15, so 16 must not pass the clip's right edge, and the
    // 32-bit casts keep their values.
    if (width >= 0 && height >= 0 && left >= clip.mX && top >= clip.mY &&
        left + width + 1 <= int64_t(clip.mX) + clip.mWidth &&
        top + height + 1 <= int64_t(clip.mY) + clip.mHeight)
    {
        mDestImage->DrawRect(Rect(int32_t(left), int32_t(top), width, height), mColor, mDrawMode);
        return;
    }
    // Otherwise four one-pixel fills, each clipped on its own: the top and bottom rows are w + 1
    // long and the sides cover rows y + 1 to y + h - 1, so the corners are drawn once; width 4 and
    // height 3 give rows 0 and 3 five pixels long and sides two pixels tall.
    const int64_t w = width;
    const int64_t h = height;
    FillTranslated(x, y, w + 1, 1);
    FillTranslated(x, y + h, w + 1, 1);
    FillTranslated(x, int64_t(y) + 1, 1, h - 1);
    FillTranslated(x + w, int64_t(y) + 1, 1, h - 1);
}

void Graphics::DrawLine(int startX, int startY, int endX, int endY)
{
    // Kept in double with the float translation added, so fractional offsets reach the image's
    // line drawing untruncated.
    double x1 = startX + double(mTransX);
    double y1 = startY + double(mTransY);
    double x2 = endX + double(mTransX);
    double y2 = endY + double(mTransY);
    if (ClipLine(x1, y1, x2, y2))
        mDestImage->DrawLine(x1, y1, x2, y2, mColor, mDrawMode);
}

namespace
{
// One axis of the line clip: a and b are the coordinates along the axis, ordered so that
// a1 <= a2; c follows along. False when the line lies wholly outside [low, low + size).
bool ClipAxis(double& a1, double& c1, double& a2, double& c2, double low, double size)
{
    // high is the last pixel inside the span: an end past the far side is pulled to it, not to low
    // + size.
    const double high = low + size - 1;
    if (a1 < low)
    {
        if (a2 < low)
            return false;
        // c moves along the line to where it crosses low; here a1 < low <= a2, so the divisor is
        // nonzero. a1 -10, c1 0, a2 10, c2 20 and low 0 give c1 10.
        c1 += (c2 - c1) / (a2 - a1) * (low - a1);
        a1 = low;
    }
    if (a2 >= low + size)
    {
        if (a1 >= low + size)
            return false;
        // The slope here uses the already cut start, which lies on the same line.
        c2 += (c2 - c1) / (a2 - a1) * (high - a2);
        a2 = high;
    }
    return true;
}
} // namespace

bool Graphics::ClipLine(double& startX, double& startY, double& endX, double& endY) const
{
    // Non-finite ends are rejected before interpolation could spread them.
    if (!std::isfinite(startX) || !std::isfinite(startY) || !std::isfinite(endX) ||
        !std::isfinite(endY))
        return false;
    // Ordered by x for ClipAxis's a1 <= a2 rule, then reordered by y after the x cut, which is why
    // the points may come back swapped.
    if (startX > endX)
    {
        std::swap(startX, endX);
        std::swap(startY, endY);
    }
    if (!ClipAxis(startX, startY, endX, endY, mClipRect.mX, mClipRect.mWidth))
        return false;
    if (startY > endY)
    {
        std::swap(startX, endX);
        std::swap(startY, endY);
    }
    return ClipAxis(startY, startX, endY, endX, mClipRect.mY, mClipRect.mHeight);
}

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    if (mFont)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

void Graphics::DrawStringF(const std::wstring& text, float x, float y)
{
    if (mFont)
        mFont->DrawStringF(this, x, y, text, mColor, mClipRect);
}

} // namespace Dudi
