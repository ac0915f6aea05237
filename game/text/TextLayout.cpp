/*
 * Breaks wide text into lines that fit a pixel width, draws them justified, and draws the
 * three-piece tip background. NextWordAt takes one word at an offset, NextLineAt adds words until
 * the font's width is passed, BreakIntoLines walks the text line by line, and JustifiedLine splits
 * a line into words and spreads the spare width between them for DrawJustifiedLine. A null font
 * measures every text as zero wide.
 */
#include "TextLayout.h"

#include "game/base/UIScale.h"

#include "app/DudiAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"

#include <cmath>
#include <utility>

namespace Dudi
{

namespace
{

int WidthOf(Font* font, const std::wstring& text)
{
    return font ? font->StringWidth(text) : 0;
}

} // namespace

std::wstring NextWordAt(const std::wstring& text, size_t offset)
{
    std::wstring word;
    bool started = false;
    for (size_t i = offset; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\n')
            return word + c;
        if (started)
        {
            if (c == L' ')
                return word;
            word += c;
            continue;
        }
        if (c == L' ')
        {
            // Example: in "a  b" from offset 1, both spaces are next to another space and are
            // kept, so the word is "  b".
            const bool inRun =
                (i + 1 < text.size() && text[i + 1] == L' ') || (i > 0 && text[i - 1] == L' ');
            if (inRun)
                word += c;
            continue;
        }
        started = true;
        word += c;
    }
    return word;
}

std::wstring NextLineAt(const std::wstring& text, size_t offset, Font* font, int width)
{
    std::wstring candidate;
    for (;;)
    {
        // The line as it was before this word, returned when the word makes it too wide.
        const std::wstring remembered = candidate;
        const std::wstring word = NextWordAt(text, offset + candidate.size());
        // Nothing but single spaces is left and nothing was taken: without a word the
        // line would never grow.
        if (word.empty() && candidate.empty())
            return candidate;
        candidate += word;
        if (candidate.back() == L'\n')
            return candidate;
        // The width is tested before the trailing space is added, so a word that exactly fills the
        // width is still taken.
        if (WidthOf(font, candidate) > width)
            return remembered;
        candidate += L' ';
        if (WidthOf(font, candidate) == width)
            return candidate;
        // Each added space stands for the separator that NextWordAt skipped, so offset plus the
        // candidate's length is where the next word is looked for; once that passes the text's end
        // the line is done.
        if (offset + candidate.size() >= text.size())
            return candidate;
    }
}

std::vector<std::wstring> BreakIntoLines(const std::wstring& text, Font* font, int width)
{
    std::vector<std::wstring> lines;
    size_t offset = 0;
    for (std::wstring line = NextLineAt(text, offset, font, width); !line.empty();
         line = NextLineAt(text, offset, font, width))
    {
        // A line's length equals the characters it stands for in the text, so adding it moves the
        // offset to the start of the next line.
        offset += line.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

JustifiedLine::JustifiedLine(const std::wstring& line, Font* font, int width)
    : mText(line), mWidth(float(width))
{
    if (!mText.empty() && mText.back() == L'\n')
    {
        // The feed becomes a space so that SplitWords treats it as an ordinary separator.
        mText.back() = L' ';
        mLastLine = true;
    }
    SplitWords();
    for (size_t i = 0; i + 1 < mWords.size(); ++i)
        mWords[i] += L' ';
    for (const std::wstring& word : mWords)
        mWordsWidth += WidthOf(font, word);
    // Example: width 200 and three words measuring 170 in all give a gap of (200 - 170) / 2 = 15;
    // a single word keeps a gap of 0.
    if (mWords.size() >= 2)
        mGap = (mWidth - float(mWordsWidth)) / float(mWords.size() - 1);
}

void JustifiedLine::SplitWords()
{
    std::wstring word;
    for (size_t i = 0; i < mText.size(); ++i)
    {
        // Example: "a  b " splits into "a" and " b": the first space closes "a", and the second
        // space starts the next word.
        const wchar_t c = mText[i];
        if (c != L' ')
            word += c;
        else if (i > 0 && mText[i - 1] != L' ')
            // Surplus spaces of a run lead the next word.
            mWords.push_back(std::exchange(word, std::wstring()));
        else
            word += c;
    }
    // A line that does not end in a space keeps its last word here.
    if (!word.empty())
        mWords.push_back(word);
}

void DrawJustifiedLine(Graphics* g, const JustifiedLine& line, int x, int y, Font* font)
{
    if (line.mLastLine)
    {
        // A plain line is drawn in one piece, spaces and all.
        g->DrawString(line.mText, x, y);
        return;
    }
    float offset = 0;
    for (const std::wstring& word : line.mWords)
    {
        g->DrawString(word, x + int(offset), y);
        // The position is added up as a float and cut to whole pixels only when drawn, so rounding
        // does not build up along the line.
        offset += float(WidthOf(font, word)) + line.mGap;
    }
}

int DrawJustifiedText(Graphics* g, const std::wstring& text, int x, int y, int lineHeight,
                      int width, Font* font)
{
    const std::vector<std::wstring> lines = BreakIntoLines(text, font, width);
    // Without graphics nothing is set or drawn, but the lines are still broken and counted, so the
    // call can measure a text before it is shown.
    if (g)
        g->SetFont(font);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        JustifiedLine line(lines[i], font, width);
        // The text's last line is drawn plain, whatever ended it.
        if (i + 1 == lines.size())
            line.mLastLine = true;
        if (g)
            DrawJustifiedLine(g, line, x, y + int(i) * lineHeight, font);
    }
    return int(lines.size());
}

void DrawTipBox(Graphics* g, DudiAppBase* app, int width, float x, float y)
{
    ResourceManager* resources = app ? app->mResourceManager : nullptr;
    if (!resources)
        return;
    const SharedImageRef leftRef = resources->GetImage("IMAGE_TIPS_BACK_LEFT");
    const SharedImageRef centreRef = resources->GetImage("IMAGE_TIPS_BACK_CENTER");
    const SharedImageRef rightRef = resources->GetImage("IMAGE_TIPS_BACK_RIGHT");
    DrawTipBox(g, leftRef.GetImage(), centreRef.GetImage(), rightRef.GetImage(), width, x, y);
}

void DrawTipBox(Graphics* g, Image* left, Image* centre, Image* right, int width, float x, float y)
{
    if (!left || !centre || !right)
        return;
    const float s = gUIScale;
    const float centreWidth = s * float(centre->GetWidth());
    int pieces = 0;
    // A centre piece of zero width gets no centre pieces, which keeps the division below from
    // dividing by zero.
    if (centreWidth > 0)
    {
        // Example: width 500 at scale 1, with end pieces 40 wide and a centre piece 30 wide, needs
        // ceil(420 / 30) = 14 pieces, 500 pixels in all; a width the end pieces already fill needs
        // none.
        const float needed =
            std::ceil((float(width) - s * float(left->GetWidth()) - s * float(right->GetWidth())) /
                      centreWidth);
        // A box wider than any screen needs no more pieces than fill one.
        pieces = needed > 0 ? int(std::fmin(needed, 4096.0f)) : 0;
    }
    // Like the piece sizes, x and y are multiplied by the scale here.
    int at = int(s * x);
    const int top = int(s * y);
    auto draw = [&](Image* piece)
    {
        const float pieceWidth = s * float(piece->GetWidth());
        g->DrawImageStretched(piece, at, top, int(pieceWidth), int(s * float(piece->GetHeight())));
        // Each piece starts where the scaled width of the one before ends, cut to a whole pixel.
        at = int(float(at) + pieceWidth);
    };
    draw(left);
    for (int i = 0; i < pieces; ++i)
        draw(centre);
    draw(right);
}

} // namespace Dudi
