/*
 * Draws part of an image into a rectangle in a colour, inside a pushed graphics state so that the
 * colour and colourising are restored afterwards.
 */
#include "game/boards/TintedImage.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Matrix3.h"

namespace Dudi
{

void DrawImageTinted(Graphics* g, Image* image, const Rect& source, const Rect& dest,
                     const Color& color)
{
    // Empty rectangles draw nothing, which also keeps the scale divisions below from dividing by
    // zero.
    if (image == nullptr || source.mWidth <= 0 || source.mHeight <= 0 || dest.mWidth <= 0 ||
        dest.mHeight <= 0)
        return;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(color);
    if (dest.mWidth == source.mWidth && dest.mHeight == source.mHeight)
    {
        g->DrawImagePart(image, dest.mX, dest.mY, source);
    }
    else
    {
        // The matrix takes the source part's centre as its origin.
        Matrix3 scale;
        scale.LoadIdentity();
        // A 100-wide source drawn into a 150-wide dest scales by 1.5, centred at dest.mX + 75.
        scale.m[0][0] = float(dest.mWidth) / float(source.mWidth);
        scale.m[1][1] = float(dest.mHeight) / float(source.mHeight);
        g->DrawImageMatrix(image, scale, source, float(dest.mX) + float(dest.mWidth) * 0.5f,
                           float(dest.mY) + float(dest.mHeight) * 0.5f);
    }
    g->PopState();
}

} // namespace Dudi
