// The abstract font through which everything that writes text measures and draws it.
// Implementations fill in the four metrics when they are built; text is UTF-16 in a
// std::wstring and characters are 16-bit code units.
#pragma once

#include "graphics/Color.h"
#include "core/Rect.h"

#include <cstdint>
#include <string>

namespace Dudi
{

class Graphics;

class Font
{
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font();

    virtual int GetAscent() const { return mAscent; }
    virtual int GetAscentPadding() const { return mAscentPadding; }
    // Not clamped: negative when the ascent exceeds the height.
    virtual int GetDescent() const { return mHeight - mAscent; }
    virtual int GetHeight() const { return mHeight; }
    virtual int GetLineSpacingOffset() const { return mLineSpacingOffset; }
    virtual int GetLineSpacing() const { return mHeight + mLineSpacingOffset; }

    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t c);
    // The advance of c after previous; previous 0 means c starts the string.
    virtual int CharWidthKerned(wchar_t c, wchar_t previous);
    // x is the left edge of the first character and y the baseline, both before the
    // context's translation; the drawing goes through the context, so its translation
    // and clip apply to every glyph.
    virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            const Rect& clipRect);
    virtual void DrawStringF(Graphics* g, float x, float y, const std::wstring& text,
                             const Color& color, const Rect& clipRect);
    // A new font, owned by the caller, that measures and draws like this one.
    virtual Font* Duplicate() const = 0;

    int32_t mAscent = 0;
    // Pixels at the top of the ascent that word-wrapped layout may leave out.
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;
};

} // namespace Dudi
