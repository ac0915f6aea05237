// A font whose every character advances the same number of pixels, for tests of text
// layout: it draws each character other than a space as a box in the current colour
// (one pixel narrower than the advance, from the ascent line down the height), and
// notes every string it draws with its position and colour.
#pragma once

#include "graphics/Font.h"
#include "graphics/Graphics.h"

#include <string>
#include <vector>

namespace testing_support
{

class FixedFont : public Dudi::Font
{
public:
    struct Drawn
    {
        std::wstring text;
        int x;
        int y;
        Dudi::Color color;
    };

    FixedFont(int advance, int ascent, int height) : mAdvance(advance)
    {
        mAscent = ascent;
        mHeight = height;
    }

    int StringWidth(const std::wstring& text) override { return mAdvance * int(text.size()); }
    void DrawString(Dudi::Graphics* g, int x, int y, const std::wstring& text,
                    const Dudi::Color& color, const Dudi::Rect&) override
    {
        drawn.push_back({text, x, y, color});
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] != L' ')
                g->FillRect(x + mAdvance * int(i), y - mAscent, mAdvance - 1, mHeight);
        }
    }
    Dudi::Font* Duplicate() const override { return new FixedFont(*this); }

    std::vector<Drawn> drawn;

private:
    int mAdvance;
};

} // namespace testing_support
