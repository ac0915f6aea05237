#include "FittedFont.h"

#include "graphics/Font.h"
#include "resources/ImageFont.h"

namespace Dudi
{

Font* FitToWidth(Font* font, const std::wstring& text, int room, FittedFont& fitted)
{
    auto* imageFont = dynamic_cast<ImageFont*>(font);
    if (!imageFont || room <= 0)
        return font;
    const int width = font->StringWidth(text);
    if (width <= room)
        return font;
    if (fitted.font && fitted.text == text && fitted.room == room)
        return fitted.font.get();
    // Glyph widths round to whole pixels, so a scale in proportion may still leave the
    // text a pixel or two wide: a few more small steps down settle it.
    auto* copy = static_cast<ImageFont*>(imageFont->Duplicate());
    fitted.font.reset(copy);
    fitted.text = text;
    fitted.room = room;
    double scale = imageFont->mScale * room / width;
    for (int step = 0; step < 8; ++step)
    {
        copy->SetScale(scale);
        if (copy->StringWidth(text) <= room)
            break;
        scale *= 0.97;
    }
    return copy;
}

} // namespace Dudi
