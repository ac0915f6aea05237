// Text laid out in a width: broken into lines at spaces, each line but the last of a
// paragraph justified so that its last word ends at the right edge, and the stretchable
// tip background drawn behind such a text. Help bubbles and dialogs write with these.
#pragma once

#include <string>
#include <vector>

namespace Dudi
{

class DudiAppBase;
class Font;
class Graphics;
class Image;

// The word starting at the offset: a line feed ends it and is kept; before the first
// other character a space is kept only when it belongs to a run of spaces (a single
// separating space is skipped); after it, a space ends the word and is not kept.
std::wstring NextWordAt(const std::wstring& text, size_t offset);

// The next line from the offset: whole words while they fit the width, each followed by
// one space standing for the separating space; a line feed ends the line whatever its
// width. Empty when the first word is wider than the width, or when nothing but single
// spaces is left.
std::wstring NextLineAt(const std::wstring& text, size_t offset, Font* font, int width);

// The lines of the text, up to the first empty line: a word wider than the width ends
// the list, and the rest of the text gets no lines.
std::vector<std::wstring> BreakIntoLines(const std::wstring& text, Font* font, int width);

// One line laid out for justified drawing.
class JustifiedLine
{
public:
    JustifiedLine(const std::wstring& line, Font* font, int width);

    // Its final line feed, if any, made a space.
    std::wstring mText;
    // The drawn widths of the words, each but the last with its one trailing space.
    int mWordsWidth = 0;
    std::vector<std::wstring> mWords;
    // Extra space drawn between two words.
    float mGap = 0;
    float mWidth = 0;
    // Drawn plain, not justified: the paragraph's last line or one ended by a line feed.
    bool mLastLine = false;

private:
    void SplitWords();
};

void DrawJustifiedLine(Graphics* g, const JustifiedLine& line, int x, int y, Font* font);

// Breaks the text into lines of the width and draws them from (x, y) down, one line
// height apart, in the font; with no graphics it only counts them. The number of lines.
int DrawJustifiedText(Graphics* g, const std::wstring& text, int x, int y, int lineHeight,
                      int width, Font* font);

// The tip background at (x, y) in layout units, at least width screen pixels wide: the
// left piece, as many centre pieces as the width needs and the right piece, each
// stretched by the layout scale. Nothing is drawn when a piece is missing.
void DrawTipBox(Graphics* g, Image* left, Image* centre, Image* right, int width, float x, float y);
// The same with the pieces "IMAGE_TIPS_BACK_LEFT", "IMAGE_TIPS_BACK_CENTER" and
// "IMAGE_TIPS_BACK_RIGHT" of the application's current resources.
void DrawTipBox(Graphics* g, DudiAppBase* app, int width, float x, float y);

} // namespace Dudi
