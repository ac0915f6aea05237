// A font with fixed metrics for tests of text layout: every character advances the same
// width (a space too), a glyph is a solid block of the ascent's height one pixel
// narrower than the advance, drawn through the context in the colour given, and every
// DrawString call is logged with its text, position and colour.
#pragma once

#include "graphics/Font.h"
#include "graphics/Graphics.h"

#include <ostream>
#include <string>
#include <vector>

namespace testfont
{

struct DrawCall
{
    std::wstring text;
    int x;
    int y;
    uint32_t color;
};

inline bool operator==(const DrawCall& a, const DrawCall& b)
{
    return a.text == b.text && a.x == b.x && a.y == b.y && a.color == b.color;
}

inline void PrintTo(const DrawCall& call, std::ostream* out)
{
    *out << "{\"" << std::string(call.text.begin(), call.text.end()) << "\", " << call.x << ", "
         << call.y << ", " << std::hex << call.color << std::dec << "}";
}

class FixedMetricFont : public Dudi::Font
{
public:
    static constexpr int kAdvance = 4;
    static constexpr int kAscent = 6;
    static constexpr int kHeight = 8;
    static constexpr int kLineSpacingOffset = 2;

    FixedMetricFont()
    {
        mAscent = kAscent;
        mHeight = kHeight;
        mLineSpacingOffset = kLineSpacingOffset;
    }

    int StringWidth(const std::wstring& text) override { return int(text.size()) * kAdvance; }

    void DrawString(Dudi::Graphics* g, int x, int y, const std::wstring& text,
                    const Dudi::Color& color, const Dudi::Rect&) override
    {
        mCalls.push_back({text, x, y, color.ToInt()});
        g->PushState();
        g->SetColor(color);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] != L' ')
                g->FillRect(x + int(i) * kAdvance, y - kAscent, kAdvance - 1, kAscent);
        g->PopState();
    }

    Dudi::Font* Duplicate() const override { return new FixedMetricFont(*this); }

    std::vector<DrawCall> mCalls;
};

} // namespace testfont
