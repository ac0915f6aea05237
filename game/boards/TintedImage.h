// Stretched drawing in a colour. The software stretch draws only in the image's own
// colours, so a tinted or faded picture of another size goes through the matrix path,
// which multiplies by the colour like an unscaled blit does.
#pragma once

#include "graphics/Color.h"
#include "core/Rect.h"

namespace Dudi
{

class Graphics;
class Image;

// Draws the source part of the image into dest, multiplied by color; a null image
// draws nothing.
void DrawImageTinted(Graphics* g, Image* image, const Rect& source, const Rect& dest,
                     const Color& color);

} // namespace Dudi
