// A text that must stay within a width: drawn in its font when it fits, else in a smaller
// copy of an image font, made once for the text and the width and kept until they change.
#pragma once

#include <memory>
#include <string>

namespace Dudi
{

class Font;

struct FittedFont
{
    std::unique_ptr<Font> font;
    std::wstring text;
    int room = 0;
};

// The font itself when the text is at most room pixels wide (or the font cannot be
// scaled, or there is no room); else the copy kept in fitted, scaled down until the text
// fits.
Font* FitToWidth(Font* font, const std::wstring& text, int room, FittedFont& fitted);

} // namespace Dudi
