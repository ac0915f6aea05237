/*
 * Checks how Graphics writes text, using a font with fixed metrics that records each draw call
 * instead of drawing glyphs. It covers colour tags and caret escapes inside strings, justification
 * and substring selection, translation and clipping, word wrapping with its heights and widest
 * line, behaviour without a font, and the base Font's defaults. The fixture creates a 200x100
 * memory image, then a Graphics on it with the recording font and a translucent colour. Each test
 * compares the font's recorded calls (text, x, y, colour word) or the image's pixels with what it
 * expects. The word-wrap cases run from a table of texts, widths and expected lines.
 */
#include "graphics/Graphics.h"

#include "FixedMetricFont.h"
#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::Color;
using Dudi::Graphics;
using Dudi::Rect;
using testfont::DrawCall;
using testfont::FixedMetricFont;

// Each character's width. The tests' numbers take it as 4 pixels: "abcd" is 16 wide, so centring
// it in 40 gives an offset of 12.
constexpr int kAdvance = FixedMetricFont::kAdvance;
// A baseline offset of the first line: ascent - ascent padding.
constexpr int kFirstBaseline = FixedMetricFont::kAscent;
// Distance between one baseline and the next. It matches Font::GetLineSpacing, which FontTest
// below shows as height plus offset (10 + 3 = 13).
constexpr int kLineSpacing = FixedMetricFont::kHeight + FixedMetricFont::kLineSpacingOffset;
// Descent is height minus ascent, so ascent plus descent, the height of a one-line text, equals
// the font height.
constexpr int kDescent = FixedMetricFont::kHeight - FixedMetricFont::kAscent;

class GraphicsTextTest : public testing::Test
{
protected:
    GraphicsTextTest()
    {
        mG.SetFont(&mFont);
        // The alpha of 200 (0xC8) is the top byte the later tests expect in every tagged colour,
        // because tags replace only red, green and blue.
        mG.SetColor(Color(10, 20, 30, 200));
    }

    imagetest::FakeImageHost mHost;
    Dudi::MemoryImage mImage{&mHost};
    FixedMetricFont mFont;
    // Members initialise in declaration order, so mHost and mImage exist before Sized creates the
    // pixels and hands the image to the Graphics.
    Graphics mG{Sized(mImage)};

private:
    static Dudi::Image* Sized(Dudi::MemoryImage& image)
    {
        image.Create(200, 100);
        return &image;
    }
};

TEST_F(GraphicsTextTest, ColourTagsSwitchTheColourKeepTheAlphaAndAreNotMeasured)
{
    // A tag is six hex digits between carets. It switches the colour and takes no width, so only
    // the four letters are measured.
    const int width = mG.WriteString(L"ab^00FF00^cd", 5, 20);
    EXPECT_EQ(width, 4 * kAdvance);
    // The second run starts two advances after x and is drawn in green with the context alpha 200
    // kept, giving 0xC800FF00.
    const std::vector<DrawCall> want = {{L"ab", 5, 20, Color(10, 20, 30, 200).ToInt()},
                                        {L"cd", 5 + 2 * kAdvance, 20, 0xC800FF00u}};
    EXPECT_EQ(mFont.mCalls, want);
    EXPECT_EQ(mG.GetColor(), Color(0, 255, 0, 200)); // the colour is not restored
}

TEST_F(GraphicsTextTest, CaretsPairUpAndACutTagEndsTheText)
{
    // A doubled caret draws one caret, so "a^^b" measures and draws as the three characters "a^b".
    EXPECT_EQ(mG.WriteString(L"a^^b", 0, 10), 3 * kAdvance);
    // A caret with no closing caret ends the text, so only "abc" is measured.
    EXPECT_EQ(mG.WriteString(L"abc^12", 0, 10), 3 * kAdvance);
    EXPECT_EQ(mG.WriteString(L"ab^zzzzzz^", 0, 10), 2 * kAdvance); // no digits: black
    // The three writes together produce four draw calls.
    ASSERT_EQ(mFont.mCalls.size(), 4u);
    EXPECT_EQ(mFont.mCalls[0].text, L"a^b");
    EXPECT_EQ(mFont.mCalls[1].text, L"abc");
    // The unparsable tag left black with the alpha 200 kept.
    EXPECT_EQ(mG.GetColor(), Color(0, 0, 0, 200));

    // Without tags, carets are text.
    mG.mWriteColoredString = false;
    // With tags off, each of the seven characters is measured, carets included.
    EXPECT_EQ(mG.WriteString(L"a^^b^12", 0, 10), 7 * kAdvance);
}

TEST_F(GraphicsTextTest, OldColourRestoresTheCallersStartColour)
{
    // The final argument is the start colour that "^oldclr^" returns to. The four runs a, b, c and
    // d each become one draw call.
    mG.WriteString(L"a^FF0000^b^oldclr^c^oxxxxx^d", 0, 10, -1, -1, true, 0, -1, 0x123456);
    ASSERT_EQ(mFont.mCalls.size(), 4u);
    EXPECT_EQ(mFont.mCalls[1].color, 0xC8FF0000u);
    EXPECT_EQ(mFont.mCalls[2].color, 0xC8123456u);
    EXPECT_EQ(mFont.mCalls[3].color, 0xC8000000u); // another word after the o: black
}

TEST_F(GraphicsTextTest, JustificationOffsetAndLengthSelectWhereAndWhat)
{
    // Centred: 10 + (40 - 16) / 2 = 22.
    mG.WriteString(L"abcd", 10, 5, 40, 0);                  // centred: (40 - 16) / 2
    mG.WriteString(L"abcd", 10, 5, 40, 1);                  // right: 40 - 16
    // Offset 2 and length 3 select "cde". Justification -1 draws it at x itself.
    mG.WriteString(L"abcdef", 10, 5, 40, -1, true, 2, 3);   // "cde"
    // A length past the end takes the rest of the string, "ef", from offset 4.
    mG.WriteString(L"abcdef", 10, 5, 40, -1, true, 4, 100); // to the end
    // With drawing off, the call only measures: offset 1 to the end is five characters, and no
    // draw call is recorded.
    EXPECT_EQ(mG.WriteString(L"abcdef", 0, 0, 0, -1, false, 1, -1), 5 * kAdvance);
    const std::vector<DrawCall> want = {{L"abcd", 22, 5, mG.GetColor().ToInt()},
                                        {L"abcd", 34, 5, mG.GetColor().ToInt()},
                                        {L"cde", 10, 5, mG.GetColor().ToInt()},
                                        {L"ef", 10, 5, mG.GetColor().ToInt()}};
    EXPECT_EQ(mFont.mCalls, want);
}

TEST_F(GraphicsTextTest, GlyphsDrawThroughTheContextsTranslationAndClip)
{
    mG.Translate(3, 2);
    mG.ClipRect(0, 0, 6, 20);
    mG.SetColor(Color(255, 0, 0));
    // Translation moves the glyphs by (3, 2) and also moves the clip, so the visible columns are 3
    // to 8. Glyph b starts at 3 + 4 = 7.
    mG.DrawString(L"ab", 0, 10);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Glyph a: columns 3..5, rows 6..11; glyph b is clipped from column 9 on.
            const bool drawn = y >= 6 && y < 12 && ((x >= 3 && x < 6) || (x >= 7 && x < 9));
            // This reads the real image rather than the recorded calls, so it checks the rendered
            // pixels. Any nonzero word counts as drawn.
            EXPECT_EQ(imagetest::PixelAt(mImage, x, y) != 0, drawn) << "at " << x << ", " << y;
        }
}

struct WrapCase
{
    const char* name;
    std::wstring text;
    int width;
    std::vector<std::pair<std::wstring, int>> lines; // text and baseline y
    // Expected from both WriteWordWrapped and GetWordWrappedHeight.
    int height;
    // Width in pixels of the widest line, as reported through the out parameter.
    int widest;
};

// Reuses the fixture's host and recording font but draws into its own taller image.
class WordWrapTest : public GraphicsTextTest, public testing::WithParamInterface<WrapCase>
{
};

// The rectangle's top is y = 100 of a 300-high image.
TEST_P(WordWrapTest, LinesBreakAtSpacesAndLineFeedsAndWhereAWordIsTooLong)
{
    const WrapCase& c = GetParam();
    Dudi::MemoryImage tall(&mHost);
    tall.Create(200, 300);
    // A separate context with the default colour. On a 300-high image, every baseline below y =
    // 100 stays inside the image.
    Graphics g(&tall);
    g.SetFont(&mFont);
    int widest = 0;
    // The rectangle's height is 0, so only its x, y and width steer the layout.
    const int height = g.WriteWordWrapped(Rect(7, 100, c.width, 0), c.text, -1, -1, &widest);
    EXPECT_EQ(height, c.height);
    std::vector<std::pair<std::wstring, int>> drawn;
    for (const DrawCall& call : mFont.mCalls)
        drawn.emplace_back(call.text, call.y - 100);
    EXPECT_EQ(drawn, c.lines);
    if (!mFont.mCalls.empty())
    {
        // Lines start at the rectangle's left edge, x = 7.
        EXPECT_EQ(mFont.mCalls[0].x, 7);
    }
    EXPECT_EQ(widest, c.widest);
    // Measuring without drawing must give the same height as the drawing pass.
    EXPECT_EQ(g.GetWordWrappedHeight(c.width, c.text), c.height);
}

constexpr int B1 = kFirstBaseline;
constexpr int B2 = B1 + kLineSpacing;
constexpr int B3 = B2 + kLineSpacing;
// Height of a one-line text. Each further line adds kLineSpacing.
constexpr int kOneLine = kFirstBaseline + kDescent;

// Height is kOneLine plus one spacing per extra line, so the empty text, with no line at all,
// gives kOneLine - kLineSpacing. A blank line between line feeds pushes "cd" to B3. A trailing
// line feed adds height but no draw call. A leading tag yields an empty run before the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordWrapTest,
    testing::Values(
        WrapCase{"OneLine", L"ab cd", 100, {{L"ab cd", B1}}, kOneLine, 20},
        // Eight characters fit in 32 pixels: "ab cd ef" would be; the break comes at the
        // space before the word that overflows.
        WrapCase{"AtSpaces",
                 L"ab cd efg hi",
                 32,
                 {{L"ab cd", B1}, {L"efg hi", B2}},
                 kOneLine + kLineSpacing,
                 24},
        WrapCase{"SpacesAfterABreakAreSkipped",
                 L"abcdef   gh",
                 24,
                 {{L"abcdef", B1}, {L"gh", B2}},
                 kOneLine + kLineSpacing,
                 24},
        WrapCase{"LineFeeds",
                 L"ab\n\ncd",
                 100,
                 {{L"ab", B1}, {L"cd", B3}},
                 kOneLine + 2 * kLineSpacing,
                 8},
        WrapCase{
            "AFinalLineFeedCountsALine", L"ab\n", 100, {{L"ab", B1}}, kOneLine + kLineSpacing, 8},
        WrapCase{"AWordTooLongIsCut",
                 L"abcdefghij",
                 16,
                 {{L"abcd", B1}, {L"efgh", B2}, {L"ij", B3}},
                 kOneLine + 2 * kLineSpacing,
                 16},
        WrapCase{"ACharacterWiderThanTheLineStandsAlone",
                 L"ab",
                 2,
                 {{L"a", B1}, {L"b", B2}},
                 kOneLine + kLineSpacing,
                 4},
        WrapCase{"TagsAreNotMeasured",
                 L"^FF0000^ab ^00FF00^cd",
                 20,
                 {{L"", B1}, {L"ab ", B1}, {L"cd", B1}},
                 kOneLine,
                 20},
        WrapCase{"Empty", L"", 100, {}, kOneLine - kLineSpacing, 0}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsTextTest, WrappedLinesBelowTheClipAreMeasuredButNotDrawnAndTheColourComesBack)
{
    // An opaque start colour makes the red tag's word 0xFFFF0000 and lets the final check see that
    // it comes back.
    mG.SetColor(Color(255, 255, 255, 255));
    mG.ClipRect(0, 0, 200, 10);
    // Baselines 6, 16, 26, 36 (trunc of the translated line top): the clip (0, 0, 200, 10)
    // with one line spacing of slack keeps the first two; the last line always draws.
    const int height =
        mG.WriteWordWrapped(Rect(0, 0, 12, 0), L"aa ^FF0000^bb cc dd", -1, -1, nullptr);
    // Four lines: "aa", "bb", "cc" and "dd", each 12 pixels wide at most.
    EXPECT_EQ(height, kOneLine + 3 * kLineSpacing);
    // "cc", at baseline 26, lies outside the kept range and is not drawn. The empty call is the
    // run before the tag on the second line.
    ASSERT_EQ(mFont.mCalls.size(), 4u);
    EXPECT_EQ(mFont.mCalls[0].text, L"aa");
    EXPECT_EQ(mFont.mCalls[1].text, L"");
    EXPECT_EQ(mFont.mCalls[2].text, L"bb");
    EXPECT_EQ(mFont.mCalls[2].color, 0xFFFF0000u);
    EXPECT_EQ(mFont.mCalls[3].text, L"dd");
    // The last line is drawn at its baseline even though it lies below the clip.
    EXPECT_EQ(mFont.mCalls[3].y, B1 + 3 * kLineSpacing);
    // Unlike WriteString, wrapped writing leaves the context's colour as it found it.
    EXPECT_EQ(mG.GetColor(), Color(255, 255, 255, 255));
}

TEST_F(GraphicsTextTest, DrawStringWordWrappedPutsTheFirstBaselineAtY)
{
    mFont.mAscentPadding = 2;
    mG.DrawStringWordWrapped(L"ab", 4, 30, 100);
    ASSERT_EQ(mFont.mCalls.size(), 1u);
    // Ascent padding does not move the first baseline away from the given y.
    EXPECT_EQ(mFont.mCalls[0].y, 30);
}

TEST_F(GraphicsTextTest, WithoutAFontNothingIsDrawnAndEveryMeasureIsZero)
{
    mG.SetFont(nullptr);
    mG.DrawString(L"ab", 0, 10);
    EXPECT_EQ(mG.WriteString(L"abc", 0, 10), 0);
    EXPECT_EQ(mG.WriteWordWrapped(Rect(0, 0, 10, 0), L"ab cd"), 0);
    EXPECT_EQ(mG.GetWordWrappedHeight(10, L"ab cd"), 0);
    EXPECT_TRUE(mFont.mCalls.empty());
    // No pixel changed either.
    for (uint32_t word : imagetest::Pixels(mImage))
        ASSERT_EQ(word, 0u);
}

TEST(FontTest, TheBaseFontMeasuresNothingAndReportsItsMetricsUnclamped)
{
    // Overrides only Duplicate, so every other behaviour is the base Font's.
    struct Plain : Dudi::Font
    {
        Dudi::Font* Duplicate() const override { return new Plain(*this); }
    } font;
    EXPECT_EQ(font.GetLineSpacing(), 0);
    EXPECT_EQ(font.StringWidth(L"abc"), 0);
    EXPECT_EQ(font.CharWidthKerned(L'a', L'b'), 0);
    font.mAscent = 12;
    font.mHeight = 10;
    font.mLineSpacingOffset = 3;
    // Descent is height minus ascent, 10 - 12 = -2, with no clamp at zero.
    EXPECT_EQ(font.GetDescent(), -2);
    EXPECT_EQ(font.GetLineSpacing(), 13);
    std::unique_ptr<Dudi::Font> copy(font.Duplicate());
    // The copy is a separate object carrying the original's metrics.
    EXPECT_EQ(copy->GetAscent(), 12);
}

} // namespace
