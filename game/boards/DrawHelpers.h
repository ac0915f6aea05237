// Drawing shared by the boards' painters.
#pragma once

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "core/Rect.h"
#include "graphics/Transform.h"

namespace Dudi
{

// A stretch to the picture's own size is a plain copy, and the renderer's stretch
// filters whatever it is given: the copy is many times cheaper for the same pixels.
inline void DrawPartStretched(Graphics* g, Image* image, const Rect& dest, const Rect& source)
{
    if (image == nullptr)
        return;
    if (dest.mWidth == source.mWidth && dest.mHeight == source.mHeight)
        g->DrawImagePart(image, dest.mX, dest.mY, source);
    else
        g->DrawImagePartStretched(image, dest, source);
}

inline void DrawStretched(Graphics* g, Image* image, int x, int y, int width, int height)
{
    if (image != nullptr)
        DrawPartStretched(g, image, Rect(x, y, width, height),
                          Rect(0, 0, image->mWidth, image->mHeight));
}

// A transform that scales by (sx, sy); left plain at a scale of 1, so that it draws as a
// copy rather than through the stretch.
inline Transform ScaleTransform(float sx, float sy)
{
    Transform transform;
    if (sx != 1 || sy != 1)
        transform.Scale(sx, sy);
    return transform;
}

} // namespace Dudi
