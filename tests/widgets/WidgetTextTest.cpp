// The widgets' text writers over a font of fixed metrics (6 pixels a character, ascent
// 8, height 10), and numbers drawn from a strip of ten digit cells.
#include "WidgetTestFixture.h"

#include "graphics/Graphics.h"
#include "support/FixedMetricFont.h"
#include "support/MemoryScreen.h"

#include <cwchar>

namespace
{

using Dudi::Color;
using Dudi::Graphics;
using Dudi::Point;
using Dudi::Rect;
using Dudi::Widget;
using testing_support::DrawCall;
using testing_support::FixedMetricFont;

// Draws onto a 200 x 40 memory screen with the recording fixed-metric font current; the bare
// Widget is in no tree, so only its width counts.
class WidgetTextTest : public testing::Test
{
protected:
    WidgetTextTest() { g.SetFont(&font); }

    testing_support::MemoryScreen screen{200, 40};
    Graphics g{screen.Image()};
    FixedMetricFont font{6, 8, 10};
    Widget widget;
};

struct CentredCase
{
    int widgetWidth;
    const wchar_t* text;
    int x;
};

// With 6 pixels a character: width 100 and "abc" (18) give (100 - 18) / 2 = 41, width 101 gives 83
// / 2 = 41, width 10 gives -8 / 2 = -4 and with "abcd" -14 / 2 = -7, and the empty line sits at 40
// / 2 = 20.
TEST_F(WidgetTextTest, ACentredLineIsCentredInTheWidgetsWidth)
{
    // The halving truncates towards zero, also for a line wider than the widget.
    const CentredCase cases[] = {
        {100, L"abc", 41}, {101, L"abc", 41}, {10, L"abc", -4}, {10, L"abcd", -7}, {40, L"", 20}};
    for (const CentredCase& c : cases)
    {
        widget.mWidth = c.widgetWidth;
        font.mCalls.clear();
        // The font draws at baseline 20; the covered box starts the ascent of 8 above it, at 12,
        // and is the font's height of 10 tall.
        const Rect covered = widget.WriteCenteredLine(&g, 20, c.text);
        const int width = 6 * int(wcslen(c.text));
        EXPECT_EQ(covered, Rect(c.x, 12, width, 10)) << c.widgetWidth << " " << width;
        ASSERT_EQ(font.mCalls.size(), 1u);
        EXPECT_EQ(font.mCalls[0].x, c.x);
        EXPECT_EQ(font.mCalls[0].y, 20);
    }
}

TEST_F(WidgetTextTest, ALineWithoutAFontMeasuresNothingAndDrawsNothing)
{
    widget.mWidth = 100;
    g.SetFont(nullptr);
    // Without a font the line has no width: an empty box at half the widget's width, 50, on the
    // baseline.
    EXPECT_EQ(widget.WriteCenteredLine(&g, 20, L"abc"), Rect(50, 20, 0, 0));
    EXPECT_TRUE(font.mCalls.empty());
}

TEST_F(WidgetTextTest, AShadowedLineDrawsTheShadowFirstAndCoversBoth)
{
    widget.mWidth = 100;
    const Color text(200, 100, 50);
    const Color shadow(1, 2, 3);
    // The shadow box (43, 9, 18, 10) is the text box (41, 12, 18, 10) moved by (2, -3), and their
    // union is (41, 9, 20, 13); moved by (-1, 4) instead, the union is (40, 12, 19, 14).
    const Rect covered =
        widget.WriteCenteredLineShadowed(&g, 20, L"abc", text, shadow, Point{2, -3});
    ASSERT_EQ(font.mCalls.size(), 2u);
    EXPECT_EQ(font.mCalls[0].x, 43);
    EXPECT_EQ(font.mCalls[0].y, 17);
    EXPECT_EQ(font.mCalls[0].color, shadow.ToInt());
    EXPECT_EQ(font.mCalls[1].x, 41);
    EXPECT_EQ(font.mCalls[1].y, 20);
    EXPECT_EQ(font.mCalls[1].color, text.ToInt());
    EXPECT_EQ(covered, Rect(41, 9, 20, 13));
    EXPECT_EQ(g.GetColor(), text);
    // The glyph boxes land on the screen: the text over the shadow where they overlap.
    EXPECT_EQ(screen.Pixel(41, 12), text.ToInt());
    // (59, 9) lies in the shadow box's top row, right of the text box, which ends at 58.
    EXPECT_EQ(screen.Pixel(59, 9), shadow.ToInt());

    font.mCalls.clear();
    EXPECT_EQ(widget.WriteCenteredLineShadowed(&g, 20, L"abc", text, shadow, Point{-1, 4}),
              Rect(40, 12, 19, 14));
}

TEST_F(WidgetTextTest, ColouredStringsReadTheirTagsWhateverTheContextsSwitch)
{
    g.mWriteColoredString = false;
    g.SetColor(Color(1, 2, 3));
    // Width 18 is three drawn characters of 6, so the tags take none; the graphics' switch, off
    // here, is left as it was found.
    const int width =
        widget.WriteColoredString(&g, L"a^FF0000^b^oldclr^c", 0, 20, -1, -1, true, 0, -1);
    EXPECT_EQ(width, 18);
    EXPECT_FALSE(g.mWriteColoredString);
    std::wstring text;
    for (const DrawCall& drawn : font.mCalls)
    {
        text += drawn.text;
        for (wchar_t c : drawn.text)
        {
            const Color expected = c == L'b' ? Color(255, 0, 0) : Color(1, 2, 3);
            EXPECT_EQ(drawn.color, expected.ToInt()) << char(c);
        }
    }
    EXPECT_EQ(text, L"abc");
}

TEST_F(WidgetTextTest, WordWrappedTextReadsTagsAndReportsTheHeightItUsed)
{
    g.mWriteColoredString = false;
    // Six characters fit in 40 pixels, so "one two" (42 pixels) wraps; the height equals that of
    // the tag-free text, so the tag changed no wrapping.
    const int height =
        widget.WriteWordWrapped(&g, Rect(0, 0, 40, 40), L"one two^FF0000^ six", -1, -1);
    EXPECT_FALSE(g.mWriteColoredString);
    EXPECT_EQ(height, widget.GetWordWrappedHeight(&g, 40, L"one two six", -1));
    EXPECT_EQ(height, g.GetWordWrappedHeight(40, L"one two six", -1));
    std::wstring text;
    for (const DrawCall& drawn : font.mCalls)
        text += drawn.text;
    EXPECT_EQ(text.find(L'^'), std::wstring::npos);
}

// A strip of ten 10 x 4 cells; cell d is blue 0x10 + 0x18 d, far enough apart to tell
// even when blitting opaque pixels takes one off a channel.
class NumberStripTest : public testing::TestWithParam<std::pair<int, const char*>>
{
protected:
    NumberStripTest()
    {
        strip.Create(100, 4);
        uint32_t* bits = strip.GetBits();
        for (int y = 0; y < 4; ++y)
        {
            for (int x = 0; x < 100; ++x)
                bits[y * 100 + x] = Cell(x / 10);
        }
    }
    // Opaque, with blue 0x10 for digit 0 up to 0xE8 for 9, so no cell carries into green.
    static uint32_t Cell(int digit) { return 0xFF000010u + 0x18u * uint32_t(digit); }

    // The digits on the screen, read from the middle of each cell, 3 pixels apart.
    std::string Read(int x, int y)
    {
        std::string digits;
        for (int left = x;; left += 13)
        {
            // Cells lie 13 pixels apart, 10 of cell and 3 of gap; an empty sample in a cell's
            // middle ends the number.
            const uint32_t pixel = screen.Pixel(left + 5, y + 1);
            if (pixel == 0)
                return digits;
            EXPECT_EQ(screen.Count(Rect(left, y, 10, 4), pixel), 40) << digits;
            EXPECT_EQ(screen.Count(Rect(left + 10, y, 3, 4), 0), 12) << digits;
            // Adding 12, half a step, rounds to the nearest cell: blue 88 for digit 3, or one
            // less, gives (88 - 16 + 12) / 24 = 3 and (87 - 16 + 12) / 24 = 3.
            digits += char('0' + (int(pixel & 0xFF) - 0x10 + 12) / 0x18);
        }
    }

    Dudi::MemoryImage strip{nullptr};
    testing_support::MemoryScreen screen{200, 10};
    Graphics g{screen.Image()};
    Widget widget;
};

TEST_P(NumberStripTest, DrawsEachDigitsCell)
{
    widget.WriteNumberFromStrip(&g, GetParam().first, 5, 3, &strip, 3);
    EXPECT_EQ(Read(5, 3), GetParam().second);
    EXPECT_EQ(screen.Count(Rect(0, 0, 5, 10), 0), 50);
}

// -5 draws nothing, so Read stops at its first sample with an empty string.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberStripTest,
                         testing::Values(std::make_pair(0, "0"), std::make_pair(7, "7"),
                                         std::make_pair(1203, "1203"),
                                         std::make_pair(1234567890, "1234567890"),
                                         std::make_pair(2147483647, "2147483647"),
                                         std::make_pair(-5, "")));

TEST_F(WidgetTextTest, NoStripDrawsNoNumber)
{
    widget.WriteNumberFromStrip(&g, 12, 0, 0, nullptr, 0);
    EXPECT_EQ(screen.Count(Rect(0, 0, 200, 40), 0), 200 * 40);
}

} // namespace
