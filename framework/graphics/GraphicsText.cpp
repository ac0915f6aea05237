// The drawing context's text: colour-tagged strings, justified, and word-wrapped text.
// Without a font nothing is drawn and every measure is 0.
#include "graphics/Graphics.h"

#include "graphics/Font.h"
#include "graphics/GraphicsMath.h"
#include "graphics/Image.h"

#include <algorithm>

namespace Dudi
{

namespace
{
// A tag is a caret, six colour characters and a closing character.
constexpr int kTagLength = 8;

// Gives the value of one hexadecimal digit in either case; any other character counts as 0, so a
// malformed tag still yields a colour instead of stopping the text.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 0;
}

// The packed RRGGBB of the tag whose six colour characters start at text[at].
uint32_t TagColor(const std::wstring& text, size_t at, uint32_t startColor)
{
    // A tag starting with 'o' is either "oldclr", which restores the colour the text started with,
    // or else black. The caller has already checked that all six characters lie inside the text.
    if (text[at] == L'o')
        return text.compare(at, 6, L"oldclr") == 0 ? startColor : 0;
    // Each digit shifts in four bits, most significant first; "ff8000" packs as 15, 15, 8, 0, 0,
    // 0, giving 0xFF8000.
    uint32_t packed = 0;
    for (size_t i = 0; i < 6; ++i)
        packed = (packed << 4) | uint32_t(HexDigit(text[at + i]));
    return packed;
}
} // namespace

// Writes or measures text[offset, offset + length) and returns its width with tags left out.
// Justification 0 centres in width, 1 right-aligns, and any other value draws from x. An oldColor
// of -1 means the current colour.
int Graphics::WriteString(const std::wstring& text, int x, int y, int width, int justification,
                          bool drawString, int offset, int length, int oldColor)
{
    if (!mFont)
        return 0;
    if (oldColor == -1)
        oldColor = int(mColor.ToInt());
    // Centring or right-aligning needs the width first, so the text is measured once, unjustified
    // and undrawn. For example, width 100 and measured 60 give room 40, so x moves by 20 when
    // centred or by 40 when right-aligned. A negative room moves x left, and the sum saturates.
    if (drawString && (justification == 0 || justification == 1))
    {
        const int measured = WriteString(text, x, y, width, -1, false, offset, length, oldColor);
        const int64_t room = int64_t(width) - measured;
        x = graphicsmath::Saturate32(x + (justification == 0 ? room / 2 : room));
    }
    const int64_t size = int64_t(text.size());
    // A negative length, or one that runs past the text, takes the rest of the text. A negative
    // offset starts at 0.
    int64_t end = int64_t(offset) + length;
    if (length < 0 || end > size)
        end = size;
    std::wstring segment;
    int runningWidth = 0;
    for (int64_t i = std::max(offset, 0); i < end; ++i)
    {
        const wchar_t c = text[size_t(i)];
        // Ordinary characters, and every character while coloured strings are off, collect into
        // the current segment.
        if (c != L'^' || !mWriteColoredString)
        {
            segment += c;
            continue;
        }
        // "^^" puts one literal caret in the segment and consumes both characters.
        if (i + 1 < end && text[size_t(i) + 1] == L'^')
        {
            segment += L'^';
            ++i;
            continue;
        }
        // A tag cut off by the end stops the text there.
        if (i > end - kTagLength)
            break;
        // The pending segment is drawn in the colour that was in force before the tag, and then
        // the tag's RGB takes over while the current alpha is kept. The change lasts after the
        // call.
        if (drawString)
        {
            DrawString(segment, graphicsmath::Saturate32(int64_t(x) + runningWidth), y);
            const Color tag(TagColor(text, size_t(i) + 1, uint32_t(oldColor)));
            mColor = Color(tag.mRed, tag.mGreen, tag.mBlue, mColor.mAlpha);
        }
        // The width advances when only measuring too, so the measuring pass and the drawing pass
        // agree on every segment's x.
        runningWidth += mFont->StringWidth(segment);
        segment.clear();
        // Together with the loop's ++i, this skips all eight characters of the tag.
        i += kTagLength - 1;
    }
    if (drawString)
        DrawString(segment, graphicsmath::Saturate32(int64_t(x) + runningWidth), y);
    return mFont->StringWidth(segment) + runningWidth;
}

// Clips the line to the end of the text; an empty line draws nothing and gives -1, which never
// raises the widest width.
int Graphics::WriteWrappedLine(int length, int textLength, int offset, const std::wstring& text,
                               int x, int y, int width, int justification, int oldColor)
{
    if (int64_t(offset) + length > textLength)
        length = textLength - offset;
    if (length <= 0)
        return -1;
    return WriteString(text, x, y, width, justification, true, offset, length, oldColor);
}

int Graphics::WriteWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing,
                               int justification, int* maxWidth)
{
    if (!mFont)
        return 0;
    const Color savedColor = mColor;
    // Opaque white packs to -1, the "current colour" of WriteString: clear its alpha.
    uint32_t startColor = mColor.ToInt();
    if ((startColor & 0xFF000000u) == 0xFF000000u)
        startColor &= 0x00FFFFFFu;
    // A spacing of -1 takes the font's own line spacing.
    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();
    // Lengths are capped so that int positions cannot overflow.
    const int length = int(std::min<size_t>(text.size(), size_t(INT32_MAX)));
    int widest = 0;
    int baseline = mFont->GetAscent() - mFont->GetAscentPadding();
    // Lines are drawn or only measured, and both count toward the widest width. A measured empty
    // line gives -1.
    const auto writeLine = [&](int from, int count, bool draw)
    {
        const int y = graphicsmath::Saturate32(int64_t(rect.mY) + baseline);
        int lineWidth = -1;
        if (draw)
            lineWidth = WriteWrappedLine(count, length, from, text, rect.mX, y, rect.mWidth,
                                         justification, int(startColor));
        else if (count > 0)
            lineWidth = WriteString(text, rect.mX, y, rect.mWidth, justification, false, from,
                                    count, int(startColor));
        widest = std::max(widest, lineWidth);
    };

    int lineStart = 0;
    int position = 0;
    int runningWidth = 0;
    int breakAt = -1;
    wchar_t previous = 0;
    while (position < length)
    {
        const wchar_t c = text[size_t(position)];
        // A tag adds no width. The jump of eight can pass the end, which just ends the scan.
        if (c == L'^' && mWriteColoredString && position + 1 < length &&
            text[size_t(position) + 1] != L'^')
        {
            position += 8;
            continue;
        }
        if (c == L'\n')
        {
            // A newline forces an overflow and is its own break point, so the line ends just
            // before it.
            runningWidth = rect.mWidth + 1;
            breakAt = position;
        }
        else
        {
            // The space counts toward the line's width, but a break there leaves it out of the
            // line.
            if (c == L' ')
                breakAt = position;
            // Kerning pairs with the previous character, which is reset at each new line.
            runningWidth += mFont->CharWidthKerned(c, previous);
            previous = c;
        }
        if (runningWidth <= rect.mWidth)
        {
            // "^^" is one caret: its second character is not measured again.
            position += c == L'^' && mWriteColoredString ? 2 : 1;
            continue;
        }
        // With no break point the line is cut at the current character. A character wider than the
        // whole line (position == lineStart) is taken alone, so each pass makes progress.
        if (breakAt < 0)
        {
            const int end = position == lineStart ? position + 1 : position;
            writeLine(lineStart, end - lineStart, true);
            lineStart = end;
        }
        else
        {
            // A line broken at a space or newline is drawn only when its baseline falls between
            // the clip's top and one line spacing past its bottom. Other such lines are only
            // measured.
            const int64_t lineTop =
                graphicsmath::Truncate(mTransY + float(int64_t(rect.mY) + baseline));
            const bool visible = lineTop >= mClipRect.mY &&
                                 lineTop < int64_t(mClipRect.mY) + mClipRect.mHeight + lineSpacing;
            writeLine(lineStart, breakAt - lineStart, visible);
            // After a space break, further spaces are skipped. After a newline, leading spaces
            // stay.
            lineStart = breakAt + 1;
            if (text[size_t(breakAt)] != L'\n')
                while (lineStart < length && text[size_t(lineStart)] == L' ')
                    ++lineStart;
        }
        // The scan restarts at the new line with fresh width, break and kerning state.
        position = lineStart;
        baseline += lineSpacing;
        runningWidth = 0;
        breakAt = -1;
        previous = 0;
    }
    // What remains is the last line and is always drawn. A final newline adds one empty line.
    if (lineStart < length)
    {
        writeLine(lineStart, length - lineStart, true);
        baseline += lineSpacing;
    }
    else if (length > 0 && text[size_t(length) - 1] == L'\n')
    {
        baseline += lineSpacing;
    }
    mColor = savedColor;
    if (maxWidth)
        *maxWidth = widest;
    // For example, ascent 10, padding 0, spacing 12, descent 3 and two lines give a baseline of 34
    // after the loop, so 34 + 3 - 12 = 25, the second line's baseline plus its descent.
    return baseline + mFont->GetDescent() - lineSpacing;
}

int Graphics::DrawStringWordWrapped(const std::wstring& text, int x, int y, int wrapWidth,
                                    int lineSpacing, int justification, int* maxWidth)
{
    if (!mFont)
        return 0;
    // Moves the rectangle up so that the first baseline lands on y.
    const int top = y - mFont->GetAscent() + mFont->GetAscentPadding();
    return WriteWordWrapped(Rect(x, top, wrapWidth, 0), text, lineSpacing, justification, maxWidth);
}

int Graphics::GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing)
{
    // The scratch context carries only the font, so any lines it draws go to its own destination
    // and not this one's. Only the height is used.
    Graphics scratch;
    scratch.mFont = mFont;
    return scratch.WriteWordWrapped(Rect(0, 0, width, 0), text, lineSpacing, -1, nullptr);
}

} // namespace Dudi
