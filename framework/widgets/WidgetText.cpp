// The widgets' text writers, over the drawing context's current font, and numbers drawn
// from an image strip of the ten digits.
#include "Widget.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Dudi
{

namespace
{
// Turns on colour tags for one call and puts the switch back afterwards.
class ColoredStrings
{
public:
    // Saves the switch as the caller left it before turning it on, and the destructor puts back
    // that saved value, so a call made with tags already on leaves them on.
    explicit ColoredStrings(Graphics* g) : mGraphics(g), mWasOn(g->mWriteColoredString)
    {
        g->mWriteColoredString = true;
    }
    ~ColoredStrings() { mGraphics->mWriteColoredString = mWasOn; }
    // Copies are deleted so that only one guard restores the switch.
    ColoredStrings(const ColoredStrings&) = delete;
    ColoredStrings& operator=(const ColoredStrings&) = delete;

private:
    Graphics* mGraphics;
    bool mWasOn;
};

struct LineMetrics
{
    int width = 0;
    int ascent = 0;
    int height = 0;
};

// Without a font a line measures nothing.
LineMetrics Measure(Graphics* g, const std::wstring& text)
{
    Font* font = g->GetFont();
    if (!font)
        return {};
    return {font->StringWidth(text), font->GetAscent(), font->GetHeight()};
}
} // namespace

Rect Widget::WriteCenteredLine(Graphics* g, int y, const std::wstring& text)
{
    const LineMetrics line = Measure(g, text);
    // Centres the line in the widget: a width of 200 and a line of 120 give x = 40. A line wider
    // than the widget gets a negative x and overhangs both sides equally.
    const int x = (mWidth - line.width) / 2;
    g->DrawString(text, x, y);
    // The box's top lies ascent above y, so y is taken as the text's baseline.
    return Rect(x, y - line.ascent, line.width, line.height);
}

Rect Widget::WriteCenteredLineShadowed(Graphics* g, int y, const std::wstring& text,
                                       const Color& textColor, const Color& shadowColor,
                                       const Point& offset)
{
    const LineMetrics line = Measure(g, text);
    const int x = (mWidth - line.width) / 2;
    g->SetColor(shadowColor);
    g->DrawString(text, x + offset.mX, y + offset.mY);
    g->SetColor(textColor);
    g->DrawString(text, x, y);
    // The box covers both copies: an offset of (2, -3) starts it 3 higher and makes it 2 wider and
    // 3 taller than the plain line.
    return Rect(x + std::min(offset.mX, 0), y + std::min(offset.mY, 0) - line.ascent,
                line.width + std::abs(offset.mX), line.height + std::abs(offset.mY));
}

int Widget::WriteColoredString(Graphics* g, const std::wstring& text, int x, int y, int width,
                               int justification, bool draw, int offset, int length)
{
    ColoredStrings tags(g);
    return g->WriteString(text, x, y, width, justification, draw, offset, length,
                          int(g->GetColor().ToInt()));
}

int Widget::WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text,
                             int lineSpacing, int justification)
{
    ColoredStrings tags(g);
    return g->WriteWordWrapped(rect, text, lineSpacing, justification);
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing);
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing)
{
    // A missing strip or a negative number draws nothing.
    if (!strip || number < 0)
        return;
    // The strip holds ten equal cells, digit 0 first; any width beyond a multiple of ten is never
    // shown.
    const int cellWidth = strip->GetWidth() / 10;
    const int digits = GetNumDigits(number);
    // Ten digits need 10^10, beyond 32 bits.
    int64_t power = 1;
    for (int i = 0; i < digits; ++i)
        power *= 10;
    int left = x;
    for (int i = 0; i < digits; ++i)
    {
        power /= 10;
        // For 407 the power goes 100, 10, 1, giving the digits 4, 0, 7 from the left.
        const int digit = int(number / power % 10);
        // Only the digit's cell of the strip shows through the clip.
        std::unique_ptr<Graphics> cell(g->Create());
        cell->ClipRect(left, y, cellWidth, strip->GetHeight());
        // Shifting the whole strip left by the digit's cells lines that cell up with left: digit 4
        // with 10-pixel cells is drawn from left - 40.
        cell->DrawImage(strip, left - cellWidth * digit, y);
        left += cellWidth + spacing;
    }
}

} // namespace Dudi
