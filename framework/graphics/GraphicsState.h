// The drawing state a Graphics context carries and saves on its stack: destination,
// translation, scale, clip, colour, font, draw mode and flags.
#pragma once

#include "graphics/Color.h"
#include "graphics/DrawMode.h"
#include "core/Rect.h"

namespace Dudi
{

class Font;
class Image;

class GraphicsState
{
public:
    Image* mDestImage = nullptr; // not owned
    float mTransX = 0;
    float mTransY = 0;
    // Applied by DrawImage and DrawImagePart only, about the origin below (in translated
    // destination coordinates).
    float mScaleX = 1;
    float mScaleY = 1;
    float mScaleOrigX = 0;
    float mScaleOrigY = 0;
    Rect mClipRect; // destination coordinates
    Color mColor{0, 0, 0, 255};
    Font* mFont = nullptr; // not owned
    int mDrawMode = DRAWMODE_NORMAL;
    // Images are modulated by mColor; otherwise by white.
    bool mColorizeImages = false;
    // Stretches take the nearest pixel.
    bool mFastStretch = false;
    // The text writers read "^RRGGBB^" colour tags.
    bool mWriteColoredString = true;
    // Matrix draws filter bilinearly.
    bool mLinearBlend = false;
    // The destination is drawn through the 3-D layer; fixed at construction.
    bool mIs3D = false;
};

} // namespace Dudi
