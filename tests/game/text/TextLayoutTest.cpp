#include "game/text/TextLayout.h"
#include "game/base/UIScale.h"

#include "app/DudiAppBase.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/ImageTestSupport.h"
#include "graphics/MemoryImage.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

using namespace Dudi;

struct Drawn
{
    std::wstring text;
    int x;
    int y;
    bool operator==(const Drawn& other) const
    {
        return text == other.text && x == other.x && y == other.y;
    }
};

void PrintTo(const Drawn& d, std::ostream* out)
{
    *out << "{\"" << std::string(d.text.begin(), d.text.end()) << "\", " << d.x << ", " << d.y
         << "}";
}

// Letters 10 pixels wide, a space 5, "W" 20; logs what it draws. A layout that measures
// more than a bounded number of times has lost its way: the font then throws, so a
// breaker that would run forever fails instead.
class LayoutFont : public Font
{
public:
    int StringWidth(const std::wstring& text) override
    {
        if (++mMeasures > 100000)
            throw std::runtime_error("the layout does not end");
        int width = 0;
        for (wchar_t c : text)
            width += c == L' ' ? 5 : c == L'W' ? 20 : 10;
        return width;
    }
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color&,
                    const Rect&) override
    {
        mDrawn.push_back({text, x, y});
    }
    Font* Duplicate() const override { return new LayoutFont(*this); }

    int mMeasures = 0;
    std::vector<Drawn> mDrawn;
};

struct BreakCase
{
    const char* name;
    std::wstring text;
    int width;
    std::vector<std::wstring> lines;
};

void PrintTo(const BreakCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineBreaking : public testing::TestWithParam<BreakCase>
{
};

TEST_P(LineBreaking, GivesTheLinesOfTheWidth)
{
    LayoutFont font;
    std::vector<std::wstring> lines;
    ASSERT_NO_THROW(lines = BreakIntoLines(GetParam().text, &font, GetParam().width));
    EXPECT_EQ(lines, GetParam().lines);
}

// Each line keeps one space for each separating space it took, so the lines add up to
// the text (plus one space at the very end).
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    testing::Values(
        BreakCase{"Empty", L"", 100, {}}, BreakCase{"AllFits", L"ab cd", 100, {L"ab cd "}},
        BreakCase{"WrapsBeforeTheWordThatDoesNotFit", L"ab cd ef", 50, {L"ab cd ", L"ef "}},
        // "ab cd" is 45 wide; with its space 50, exactly the width: the line ends there.
        BreakCase{"EndsAtExactlyTheWidth", L"ab cd ef gh", 50, {L"ab cd ", L"ef gh "}},
        BreakCase{
            "LineFeedEndsALineWhateverItsWidth", L"abcdefgh\nij", 30, {L"abcdefgh\n", L"ij "}},
        BreakCase{"EmptyLineOfALineFeed", L"ab\n\ncd", 100, {L"ab\n", L"\n", L"cd "}},
        BreakCase{"RunsOfSpacesLeadTheNextWord", L"ab   cd", 100, {L"ab   cd "}},
        BreakCase{"AWordWiderThanTheWidthEndsTheList", L"ab WWWWWW cd", 50, {L"ab "}},
        BreakCase{"AFirstWordWiderThanTheWidthGivesNoLines", L"WWWWWW ab", 50, {}},
        // Degenerate texts: each ends.
        BreakCase{"ALoneSpace", L" ", 100, {}},
        BreakCase{"LoneSpacesAfterALineFeed", L"ab\n ", 100, {L"ab\n"}},
        BreakCase{"ARunOfSpaces", L"     ", 100, {L"      "}},
        BreakCase{"SpacesWiderThanTheWidth", std::wstring(40, L' '), 50, {}},
        BreakCase{"ALoneSpaceAtTheEnd", L"ab cd ", 50, {L"ab cd "}},
        BreakCase{"OneLongWord", std::wstring(500, L'x'), 50, {}},
        BreakCase{"ZeroWidth", L"a b c", 0, {}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, WordsSkipOneSeparatingSpaceAndKeepRunsAndLineFeeds)
{
    EXPECT_EQ(NextWordAt(L"ab cd", 0), L"ab");
    EXPECT_EQ(NextWordAt(L"ab cd", 2), L"cd");
    EXPECT_EQ(NextWordAt(L"ab   cd", 3), L"  cd");
    EXPECT_EQ(NextWordAt(L"ab\ncd", 0), L"ab\n");
    EXPECT_EQ(NextWordAt(L"ab", 5), L"");
}

TEST(TextLayout, AJustifiedLineSpreadsItsGapsSoItsLastWordEndsAtTheWidth)
{
    LayoutFont font;
    // "abcde " 55, "fghij " 55, "klmn" 40: 150 together, 50 to spread over two gaps.
    const JustifiedLine line(L"abcde fghij klmn ", &font, 200);
    EXPECT_EQ(line.mWords, (std::vector<std::wstring>{L"abcde ", L"fghij ", L"klmn"}));
    EXPECT_EQ(line.mWordsWidth, 150);
    EXPECT_FLOAT_EQ(line.mGap, 25);
    EXPECT_FALSE(line.mLastLine);
    Graphics g(nullptr);
    g.SetFont(&font);
    DrawJustifiedLine(&g, line, 10, 30, &font);
    EXPECT_EQ(font.mDrawn,
              (std::vector<Drawn>{{L"abcde ", 10, 30}, {L"fghij ", 90, 30}, {L"klmn", 170, 30}}));

    const JustifiedLine fed(L"ab  cd\n", &font, 200);
    EXPECT_TRUE(fed.mLastLine);
    EXPECT_EQ(fed.mText, L"ab  cd ");
    EXPECT_EQ(fed.mWords, (std::vector<std::wstring>{L"ab ", L" cd"}));

    const JustifiedLine single(L"abc ", &font, 200);
    EXPECT_EQ(single.mGap, 0);
}

TEST(TextLayout, AParagraphIsJustifiedButItsLastLineAndFedLinesArePlain)
{
    LayoutFont font;
    Graphics g(nullptr);
    g.SetFont(nullptr);
    const int lines =
        DrawJustifiedText(&g, L"aa bb cc dd\nee ff gg hh ii", 100, 200, 20, 60, &font);
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(g.GetFont(), &font);
    // Lines "aa bb " (words 45 wide, 15 to spread), "cc dd\n" (plain, its line feed a
    // space), "ee ff ", "gg hh ", and "ii " plain as the last.
    EXPECT_EQ(font.mDrawn, (std::vector<Drawn>{{L"aa ", 100, 200},
                                               {L"bb", 140, 200},
                                               {L"cc dd ", 100, 220},
                                               {L"ee ", 100, 240},
                                               {L"ff", 140, 240},
                                               {L"gg ", 100, 260},
                                               {L"hh", 140, 260},
                                               {L"ii ", 100, 280}}));
}

TEST(TextLayout, WithoutGraphicsItOnlyCountsAndAnEmptyTextHasNoLines)
{
    LayoutFont font;
    EXPECT_EQ(DrawJustifiedText(nullptr, L"aa bb cc dd ee", 0, 0, 20, 30, &font), 5);
    EXPECT_EQ(DrawJustifiedText(nullptr, L"", 0, 0, 20, 30, &font), 0);
    EXPECT_EQ(DrawJustifiedText(nullptr, L"WWWW", 0, 0, 20, 30, &font), 0);
    EXPECT_TRUE(font.mDrawn.empty());
}

// Tip pieces 4, 5 and 3 pixels wide and 6 high in red, green and blue, declared in a
// manifest of the group "Tips" (all three, or without the right piece).
class TipPieces
{
public:
    TipPieces()
    {
        Write("left.png", 4, 0xFFFF0000u);
        Write("centre.png", 5, 0xFF00FF00u);
        Write("right.png", 3, 0xFF0000FFu);
        const std::string head = "<ResourceManifest><Resources id=\"Tips\"><SetDefaults path=\"" +
                                 mFolder.Path() +
                                 "\"/>"
                                 "<Image id=\"IMAGE_TIPS_BACK_LEFT\" path=\"left.png\"/>"
                                 "<Image id=\"IMAGE_TIPS_BACK_CENTER\" path=\"centre.png\"/>";
        const std::string tail = "</Resources></ResourceManifest>";
        mAll = mFolder.Write(
            "all.xml", head + "<Image id=\"IMAGE_TIPS_BACK_RIGHT\" path=\"right.png\"/>" + tail);
        mNoRight = mFolder.Write("no_right.xml", head + tail);
    }

    testing_support::TempFolder mFolder;
    std::string mAll;
    std::string mNoRight;

private:
    void Write(const std::string& name, int width, uint32_t argb)
    {
        ImageLib::Image image;
        ASSERT_TRUE(image.Create(width, 6));
        std::fill(image.mBits, image.mBits + width * 6, argb);
        ASSERT_TRUE(ImageLib::WritePNGImage(mFolder.Path() + name, image));
    }
};

// The box on a black screen: which piece covers each column of its middle row.
std::string Columns(MemoryImage& screen, int row)
{
    std::string columns;
    for (int x = 0; x < screen.GetWidth(); ++x)
    {
        // Full channels may come out at 254 from the stretch.
        const uint32_t word = screen.GetBits()[size_t(row * screen.GetWidth() + x)];
        columns += word >> 16 & 0x80 ? 'L' : word >> 8 & 0x80 ? 'C' : word & 0x80 ? 'R' : '.';
    }
    return columns;
}

TEST(TipBox, CoversAtLeastTheWidthWithWholeCentrePiecesOfTheApplicationsResources)
{
    TipPieces pieces;
    DudiAppBase app;
    ResourceManager* tips = app.mResourceManager;
    ASSERT_TRUE(tips->ParseResourcesFile(pieces.mAll)) << tips->GetErrorText();
    ASSERT_TRUE(tips->LoadResources("Tips")) << tips->GetErrorText();
    ResourceManager partial(&app);
    ASSERT_TRUE(partial.ParseResourcesFile(pieces.mNoRight)) << partial.GetErrorText();
    ASSERT_TRUE(partial.LoadResources("Tips")) << partial.GetErrorText();

    struct Case
    {
        float scale;
        int width;
        std::string row;
    };
    const Case cases[] = {
        // 20 - 4 - 3 = 13 over pieces of 5: three of them.
        {1.0f, 20, "..LLLLCCCCCCCCCCCCCCCRRR......"},
        {1.0f, 7, "..LLLLRRR....................."},
        {1.0f, 3, "..LLLLRRR....................."},
        // At half scale pieces are 2, 2 (2.5 truncated) and 1 wide, placed from x 1.
        {0.5f, 10, ".LLCCCCCCR...................."},
    };
    for (const Case& c : cases)
    {
        gUIScale = c.scale;
        MemoryImage screen(nullptr);
        imagetest::FillWith(screen, 30, 8, 0xFF000000u);
        Graphics g(&screen);
        app.mResourceManager = tips;
        DrawTipBox(&g, &app, c.width, 2, 0);
        EXPECT_EQ(Columns(screen, 1), c.row) << c.scale << " " << c.width;
        app.mResourceManager = &partial;
        DrawTipBox(&g, &app, c.width, 2, 0);
        DrawTipBox(&g, nullptr, c.width, 2, 0);
        EXPECT_EQ(Columns(screen, 1), c.row) << "a missing piece draws nothing";
    }
    app.mResourceManager = tips;
    gUIScale = 1.0f;
}

} // namespace
