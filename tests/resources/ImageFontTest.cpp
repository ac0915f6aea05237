/*
 * Tests the image font that draws glyphs cut from a descriptor's image. It covers string widths
 * with spacing and kerning, layers that take part by tags and point size, scaling by factor and by
 * point size, draw order and colours, reported glyph boxes, the glyph pool's limit, failed
 * descriptors, copies, defines and legacy fonts. The fixture writes a 16 x 4 image of coloured
 * blocks as 'glyphs.png', and Make builds fonts from descriptor text through a host that records
 * errors. Drawn pixels are either classed with Hue or compared pixel by pixel with a reference
 * drawing made directly with Graphics.
 */
#include "resources/ImageFont.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/FontData.h"
#include "support/FontTestSupport.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Dudi::Color;
using Dudi::FontLayer;
using Dudi::Graphics;
using Dudi::ImageFont;
using Dudi::MemoryImage;
using Dudi::Rect;
using fonttest::TestFontHost;
using testing_support::TempFolder;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Which glyph colour a drawn pixel shows: 'R' red, 'G' green, 'W' white, '-' nothing
// (blending onto the canvas may take a step off each full channel).
char Hue(uint32_t pixel)
{
    // Pixels with alpha below 0xF0 count as empty; a channel above 0xF0 counts as full, which
    // allows for the small loss from blending. Any other mix gives '?'.
    if (pixel >> 24 < 0xF0)
        return '-';
    const bool red = ((pixel >> 16) & 0xFF) > 0xF0;
    const bool green = ((pixel >> 8) & 0xFF) > 0xF0;
    const bool blue = (pixel & 0xFF) > 0xF0;
    if (red && green && blue)
        return 'W';
    if (red && !green && !blue)
        return 'R';
    if (green && !red && !blue)
        return 'G';
    return '?';
}

// The glyph image of the test fonts, 16 x 4: A (0 0 3 4) red, B (3 0 4 4) green,
// C (7 0 2 2) white; the rest transparent.
std::vector<uint32_t> GlyphPixels()
{
    // Indexed row by row at y * 16 + x: A fills columns 0 to 2, B fills columns 3 to 6, and C
    // fills columns 7 and 8 of rows 0 and 1.
    std::vector<uint32_t> pixels(16 * 4, 0);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 3; ++x)
            pixels[y * 16 + x] = kRed;
        for (int x = 3; x < 7; ++x)
            pixels[y * 16 + x] = kGreen;
    }
    for (int y = 0; y < 2; ++y)
        pixels[y * 16 + 7] = pixels[y * 16 + 8] = kWhite;
    return pixels;
}

// A font of one layer "Main": widths A 5, B 6, C 4, spacing 1, kerning AB -3 and
// BA 200 (-56), ascent 6, and lower-case letters mapped to capitals.
const char kMainLayer[] = "SetDefaultPointSize 12;\n"
                          "SetCharMap ('a' 'b' 'c') ('A' 'B' 'C');\n"
                          "Define Chars ('A' 'B' 'C');\n"
                          "CreateLayer Main;\n"
                          "LayerSetImage Main 'glyphs.png';\n"
                          "LayerSetImageMap Main Chars ((0 0 3 4) (3 0 4 4) (7 0 2 2));\n"
                          "LayerSetCharWidths Main Chars (5 6 4);\n"
                          "LayerSetSpacing Main 1;\n"
                          "LayerSetKerningPairs Main ('AB' 'BA') (-3 200);\n"
                          "LayerSetAscent Main 6;\n";

class ImageFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fonttest::WritePng(mFolder.Path() + "glyphs.png", 16, 4, GlyphPixels());
    }

    std::unique_ptr<ImageFont> Make(const std::string& descriptor)
    {
        // Errors build up in the shared host, so the empty check also covers earlier fonts made in
        // the same test.
        auto font = std::make_unique<ImageFont>(&mHost, mFolder.Write("font.txt", descriptor));
        EXPECT_TRUE(mHost.mErrors.empty()) << testing::PrintToString(mHost.mErrors);
        return font;
    }
    // Draws the text onto the canvas (a small one of its own when none is given); the
    // width the draw reports.
    static int DrawnWidth(ImageFont& font, const std::wstring& text, MemoryImage* canvas = nullptr)
    {
        MemoryImage own(nullptr);
        if (!canvas)
        {
            own.Create(8, 8);
            canvas = &own;
        }
        Graphics g(canvas);
        // Starting at -1 shows whether the draw wrote a width at all.
        int width = -1;
        font.DrawStringWithRects(&g, 0, 6, text, Color::White, Rect(), nullptr, &width);
        return width;
    }
    // The names of the active layers in order.
    static std::vector<std::wstring> ActiveNames(ImageFont& font)
    {
        std::vector<std::wstring> names;
        // Each active layer is traced back to its name by comparing pointers across the name map.
        // The names come out upper case, in active-list order.
        for (const Dudi::ActiveFontLayer& active : font.mActiveLayerList)
        {
            for (const auto& [name, layer] : font.mFontData->mFontLayerMap)
            {
                if (layer == active.mBaseFontLayer)
                    names.push_back(name);
            }
        }
        return names;
    }

    TempFolder mFolder;
    TestFontHost mHost;
};

struct WidthCase
{
    const char* name;
    std::wstring text;
    int width;
};

class ImageFontWidths : public ImageFontTest, public testing::WithParamInterface<WidthCase>
{
};

TEST_P(ImageFontWidths, AddSpacingAndKerningBetweenCharactersOnly)
{
    std::unique_ptr<ImageFont> font = Make(kMainLayer);
    EXPECT_EQ(font->StringWidth(GetParam().text), GetParam().width);
}

// Spacing and kerning add only from the second character on. AB is 5 + 6 + 1 - 3 = 9, and ABC adds
// C's 4 + 1 for 14. For BA, A's advance 5 + 1 - 56 = -50 is raised to 0, which leaves 6.
// Characters with no record still add the spacing 1.
INSTANTIATE_TEST_SUITE_P(
    Strings, ImageFontWidths,
    testing::Values(WidthCase{"Empty", L"", 0}, WidthCase{"One", L"A", 5},
                    WidthCase{"KernedPair", L"AB", 5 + 6 + 1 - 3},
                    WidthCase{"NeverNegative", L"BA", 6 + 0},
                    WidthCase{"Three", L"ABC", 5 + 6 + 1 - 3 + 4 + 1},
                    WidthCase{"MappedLowerCase", L"ab", 5 + 6 + 1 - 3},
                    WidthCase{"UnknownCharacterAddsSpacing", L"A?", 5 + 1},
                    WidthCase{"AboveTheMapUnmapped", L"A\u0141", 5 + 1},
                    WidthCase{"BeyondUtf16", std::wstring(L"A") + wchar_t(0x1F600) + L"A",
                              5 + 1 + 5 + 1},
                    WidthCase{"NegativeWideChar", std::wstring(L"A") + wchar_t(-5), 5 + 1}),
    [](const testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFontTest, CharWidthsFollowThePreviousCharacter)
{
    std::unique_ptr<ImageFont> font = Make(kMainLayer);
    EXPECT_EQ(font->CharWidth('B'), 6);
    // Takes the character and then the one before it: B after A gives 6 + 1 spacing - 3 kerning.
    EXPECT_EQ(font->CharWidthKerned('B', 'A'), 6 + 1 - 3);
    EXPECT_EQ(font->GetAscent(), 6);
    // The height is the tallest image rectangle, 4, not the ascent.
    EXPECT_EQ(font->GetHeight(), 4);
    EXPECT_EQ(font->GetPointSize(), 12);
    EXPECT_EQ(font->GetDefaultPointSize(), 12);
}

// Layers that take part by tags and point size.
const char kRuledLayers[] = "SetDefaultPointSize 12;\n"
                            "Define Chars ('A');\n"
                            "CreateLayer Base; LayerSetCharWidths Base Chars (5);\n"
                            "LayerSetAscent Base 6;\n"
                            "CreateLayerFrom Bold Base; LayerRequireTags Bold ('bold');\n"
                            "LayerSetAscent Bold 9; LayerSetCharWidths Bold Chars (7);\n"
                            "CreateLayerFrom NotSmall Base; LayerExcludeTags NotSmall ('small');\n"
                            "CreateLayerFrom Ranged Base; LayerPointRange Ranged 10 14;\n"
                            "CreateLayerFrom Open Base; LayerPointRange Open 20 -1;\n";

struct LayerCase
{
    const char* name;
    int pointSize;
    std::vector<std::string> tags;
    std::vector<std::wstring> active;
};

class ImageFontLayers : public ImageFontTest, public testing::WithParamInterface<LayerCase>
{
};

TEST_P(ImageFontLayers, TakePartByTagsAndPointSize)
{
    std::unique_ptr<ImageFont> font = Make(kRuledLayers);
    for (const std::string& tag : GetParam().tags)
        EXPECT_TRUE(font->AddTag(tag));
    font->SetPointSize(GetParam().pointSize);
    EXPECT_EQ(ActiveNames(*font), GetParam().active);
}

// At 12, neither Bold (no tag) nor Open (below 20) is active. At 9 and at -1, Ranged drops out. At
// -2, no layer qualifies, not even Base.
INSTANTIATE_TEST_SUITE_P(
    Fonts, ImageFontLayers,
    testing::Values(LayerCase{"Default", 12, {}, {L"BASE", L"NOTSMALL", L"RANGED"}},
                    LayerCase{"BoldTag", 12, {"Bold"}, {L"BASE", L"BOLD", L"NOTSMALL", L"RANGED"}},
                    LayerCase{"SmallTag", 12, {"small"}, {L"BASE", L"RANGED"}},
                    LayerCase{"BelowTheRange", 9, {}, {L"BASE", L"NOTSMALL"}},
                    LayerCase{"AboveTheRangeNoUpperBound", 20, {}, {L"BASE", L"NOTSMALL", L"OPEN"}},
                    LayerCase{"MinusOneIsTheLeastSize", -1, {}, {L"BASE", L"NOTSMALL"}},
                    LayerCase{"BelowMinusOne", -2, {}, {}}),
    [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFontTest, TagChangesShowAfterPrepare)
{
    std::unique_ptr<ImageFont> font = Make(kRuledLayers);
    EXPECT_EQ(font->GetAscent(), 6);
    EXPECT_TRUE(font->AddTag("bold"));
    // Tags are matched without regard to case, so the second add finds the existing entry.
    EXPECT_FALSE(font->AddTag("BOLD")) << "one entry whatever the case";
    EXPECT_TRUE(font->HasTag("Bold"));
    EXPECT_EQ(font->GetAscent(), 6) << "the metrics wait for Prepare";
    // Measuring picks up Bold's width 7 and, below, its ascent 9 in place of Base's 5 and 6.
    EXPECT_EQ(font->CharWidth('A'), 7) << "measuring prepares";
    EXPECT_EQ(font->GetAscent(), 9);
    // Removal also ignores case, and removing an absent tag returns false.
    EXPECT_TRUE(font->RemoveTag("bOLD"));
    EXPECT_FALSE(font->HasTag("bold"));
    EXPECT_FALSE(font->RemoveTag("bold"));
    font->Prepare();
    EXPECT_EQ(font->GetAscent(), 6);
}

TEST_F(ImageFontTest, ADrawWithNoActiveLayerDrawsNothingAndReportsNoWidth)
{
    std::unique_ptr<ImageFont> font = Make(kRuledLayers);
    // -2 leaves no active layer, so every metric and width below is 0.
    font->SetPointSize(-2);
    EXPECT_EQ(DrawnWidth(*font, L"AAA"), 0);
    EXPECT_EQ(font->StringWidth(L"AAA"), 0);
    EXPECT_EQ(font->GetAscent(), 0);
    EXPECT_EQ(font->GetHeight(), 0);
}

struct ScaleCase
{
    const char* name;
    int fontPointSize;
    int layerPointSize;
    double scale;
    // Worked factors: 2.0 gives 5 * 2 = 10 and 4 * 2 = 8. Point sizes 12 over 24 give 0.5, so 2.5
    // truncates to 2 and the height is 2. 20 over 16 gives 1.25, so 6.25 becomes 6 and the height
    // is 5.
    int advance;     // of A, width 5
    int imageHeight; // of the scaled glyphs, 4 high
};

class ImageFontScaling : public ImageFontTest, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(ImageFontScaling, ScalesWidthsMetricsAndGlyphImagesAlike)
{
    // Cases with a layer point size of 0 depend on the scale factor alone.
    std::unique_ptr<ImageFont> font = Make(std::string(kMainLayer) + "LayerSetPointSize Main " +
                                           std::to_string(GetParam().layerPointSize) + ";\n");
    font->SetPointSize(GetParam().fontPointSize);
    font->SetScale(GetParam().scale);
    // The metrics are current at once.
    EXPECT_EQ(font->GetHeight(), GetParam().imageHeight);
    EXPECT_EQ(font->CharWidth('A'), GetParam().advance);
    // What is measured is what is drawn.
    MemoryImage canvas(nullptr);
    canvas.Create(64, 32);
    Graphics g(&canvas);
    int width = 0;
    font->DrawStringWithRects(&g, 0, 16, L"ABCAB", Color::White, Rect(), nullptr, &width);
    // The width reported by drawing equals the measured width, so layout and drawing use the same
    // scaled advances.
    EXPECT_EQ(width, font->StringWidth(L"ABCAB"));
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    const Dudi::ActiveFontLayer& active = font->mActiveLayerList.front();
    ASSERT_NE(active.mScaledImage, nullptr);
    EXPECT_EQ(active.mScaledImage->GetHeight(), GetParam().imageHeight);
}

INSTANTIATE_TEST_SUITE_P(Factors, ImageFontScaling,
                         testing::Values(ScaleCase{"Unscaled", 12, 0, 1.0, 5, 4},
                                         ScaleCase{"Double", 12, 0, 2.0, 10, 8},
                                         ScaleCase{"HalfByPointSize", 12, 24, 1.0, 2, 2},
                                         ScaleCase{"FiveQuartersByPointSize", 20, 16, 1.0, 6, 5},
                                         ScaleCase{"SameSizeIsUnscaled", 16, 16, 1.0, 5, 4}),
                         [](const testing::TestParamInfo<ScaleCase>& info)
                         { return std::string(info.param.name); });

TEST_F(ImageFontTest, AScaledLayerPacksItsGlyphsIntoAnImageOfItsOwn)
{
    std::unique_ptr<ImageFont> font = Make(kMainLayer);
    // Doubling packs the glyphs side by side into the layer's own image: A 3 to 6, B 4 to 8, C 2
    // to 4, for 18 across; B starts at x 6 and C at 6 + 8 = 14.
    font->SetScale(2.0);
    const Dudi::ActiveFontLayer& active = font->mActiveLayerList.front();
    EXPECT_TRUE(active.mOwnsImage);
    EXPECT_EQ(active.mScaledImage->GetWidth(), 6 + 8 + 4);
    EXPECT_EQ(active.GetRect('B'), Rect(6, 0, 8, 8));
    EXPECT_EQ(active.GetRect('C'), Rect(14, 0, 4, 4));

    MemoryImage canvas(nullptr);
    canvas.Create(40, 20);
    Graphics g(&canvas);
    font->DrawString(&g, 2, 12, L"B", Color::White, Rect());
    const uint32_t* bits = canvas.GetBits();
    // The glyph's inside is green and opaque at twice the size, from (2, 12 - 12).
    EXPECT_EQ(Hue(bits[4 * 40 + 2 + 3]), 'G');
    EXPECT_EQ(Hue(bits[5 * 40 + 2 + 5]), 'G');
    // Row 8 is just below the doubled height, and column 2 + 8 = 10 is just past its width.
    EXPECT_EQ(bits[8 * 40 + 2 + 3], 0u) << "nothing below the scaled glyph";
    EXPECT_EQ(bits[4 * 40 + 2 + 8], 0u) << "nothing right of it";
}

// Draws the text with the font and, into a second canvas, what the drawing should be: the
// glyphs given in drawing order. The two must agree word for word.
struct Expected
{
    char c;
    int x;
    int y;
    Color color;
};

class ImageFontDrawing : public ImageFontTest
{
protected:
    void ExpectDrawn(ImageFont& font, const std::wstring& text, int x, int y, const Color& color,
                     const std::vector<Expected>& glyphs)
    {
        MemoryImage drawn(nullptr);
        MemoryImage expected(nullptr);
        drawn.Create(48, 24);
        expected.Create(48, 24);
        Graphics g(&drawn);
        // A colour no glyph uses, so the check below proves the draw put the caller's colour back.
        g.SetColor(Color(1, 2, 3, 4));
        font.DrawString(&g, x, y, text, color, Rect());
        EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4)) << "the context's colour comes back";
        EXPECT_FALSE(g.GetColorizeImages());

        Graphics reference(&expected);
        // The reference multiplies each glyph by its colour, cut from the first layer's image at
        // the rectangles of SourceOf.
        reference.SetColorizeImages(true);
        for (const Expected& glyph : glyphs)
        {
            reference.SetColor(glyph.color);
            reference.DrawImagePart(font.mFontData->mFontLayerList.front().mImage, glyph.x, glyph.y,
                                    SourceOf(glyph.c));
        }
        const uint32_t* a = drawn.GetBits();
        const uint32_t* b = expected.GetBits();
        int differing = 0;
        int drawnPixels = 0;
        for (int i = 0; i < 48 * 24; ++i)
        {
            differing += a[i] != b[i];
            drawnPixels += a[i] != 0;
        }
        EXPECT_EQ(differing, 0);
        // More than 40 non-empty pixels keeps a blank drawing and a blank reference from passing
        // as equal.
        EXPECT_GT(drawnPixels, 40);
    }
    // Mirrors the rectangles that kMainLayer gives A, B and C; any other character is treated as
    // C.
    static Rect SourceOf(char c)
    {
        switch (c)
        {
        case 'A':
            return Rect(0, 0, 3, 4);
        case 'B':
            return Rect(3, 0, 4, 4);
        default:
            return Rect(7, 0, 2, 2);
        }
    }
};

TEST_F(ImageFontDrawing, LayersAreDrawnInOrderWithTheirOffsetsAndColours)
{
    std::unique_ptr<ImageFont> font =
        Make(std::string(kMainLayer) +
             "LayerSetCharOffsets Main ('B') ((0 1));\n"
             "LayerSetOffset Main (1 -1);\n"
             "CreateLayerFrom Under Main;\n"
             "LayerSetBaseOrder Under -1; LayerSetOffset Under (3 2);\n"
             "LayerSetColorMult Under (0 0.5 1 1); LayerSetColorAdd Under (0.2 0 0 0);\n");
    // Main adds its layer offset (1, -1), and B adds its own (0, 1): A lands at (11, 13) and B at
    // (14, 14). Under's offset (3, 2) gives (13, 16) and (16, 17), and its base order -1 draws it
    // first.
    const Color text(200, 100, 40, 255);
    // Under: red 0 * 200 / 255 + 51, green 127 * 100 / 255, blue 255 * 40 / 255.
    const Color under(51, 49, 40, 255);
    // Pen at 10 for A, 10 + 5 + 1 - 3 = 13 for B; the glyph top is 20 - 6 = 14.
    ExpectDrawn(
        *font, L"AB", 10, 20, text,
        {{'A', 13, 16, under}, {'B', 16, 17, under}, {'A', 11, 13, text}, {'B', 14, 14, text}});
}

struct OrderCase
{
    const char* name;
    int orderA;
    int orderB;
    std::wstring text;
    char top; // the glyph's colour left where both glyphs lie
};

class ImageFontOrders : public ImageFontTest, public testing::WithParamInterface<OrderCase>
{
};

TEST_P(ImageFontOrders, DrawLowerOrdersFirstAndEqualBucketsInStringOrder)
{
    // Both glyphs at the pen without advancing it, so that they overlap.
    std::unique_ptr<ImageFont> font =
        Make(std::string(kMainLayer) + "LayerSetCharWidths Main ('A' 'B') (0 0);\n" +
             "LayerSetSpacing Main 0;\n" + "LayerSetCharOrders Main ('A' 'B') (" +
             std::to_string(GetParam().orderA) + " " + std::to_string(GetParam().orderB) + ");\n");
    MemoryImage canvas(nullptr);
    canvas.Create(8, 8);
    Graphics g(&canvas);
    font->DrawString(&g, 0, 6, GetParam().text, Color::White, Rect());
    EXPECT_EQ(Hue(canvas.GetBits()[8 * 1 + 1]), GetParam().top);
}

// The higher order is drawn last and so ends on top. Orders below -128 share the bucket of -128,
// and orders from 127 up share one bucket; within a bucket the glyph later in the string wins.
INSTANTIATE_TEST_SUITE_P(
    Orders, ImageFontOrders,
    testing::Values(OrderCase{"HigherOrderOnTop", 5, 0, L"AB", 'R'},
                    OrderCase{"LowerOrderBelow", -1, 0, L"AB", 'G'},
                    OrderCase{"EqualOrdersInStringOrder", 3, 3, L"BA", 'R'},
                    OrderCase{"FirstBucketSharedBelowMinus128", -200, -128, L"AB", 'G'},
                    OrderCase{"FirstBucketSharedReversed", -200, -128, L"BA", 'R'},
                    OrderCase{"LastBucketSharedFrom127", 300, 127, L"AB", 'G'}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFontTest, DrawingReportsGlyphBoxesAndThePensTravel)
{
    std::unique_ptr<ImageFont> font = Make(kMainLayer);
    MemoryImage canvas(nullptr);
    canvas.Create(40, 20);
    Graphics g(&canvas);
    // The list starts with a stale entry that the draw must replace rather than append to.
    std::list<Rect> rects{Rect(9, 9, 9, 9)};
    int width = 0;
    font->DrawStringWithRects(&g, 10, 8, L"AB", Color::White, Rect(), &rects, &width);
    EXPECT_EQ(width, font->StringWidth(L"AB"));
    // Boxes start at the ascent line, y = 8 - 6 = 2. B sits at the kerned pen, 10 + 5 + 1 - 3 =
    // 13.
    EXPECT_EQ(rects, (std::list<Rect>{Rect(10, 2, 3, 4), Rect(13, 2, 4, 4)}));

    // The float form keeps the start's fraction for the first glyph only.
    font->DrawStringWithRectsF(&g, 10.7f, 8.f, L"AB", Color::White, Rect(), &rects, &width);
    EXPECT_EQ(width, 8) << "pen 10.7, then 13, then 19";
    EXPECT_EQ(rects, (std::list<Rect>{Rect(10, 2, 3, 4), Rect(13, 2, 4, 4)}));

    // An empty string reports width 0 and also empties the box list.
    font->DrawStringWithRects(&g, 0, 8, L"", Color::White, Rect(), &rects, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
}

TEST_F(ImageFontTest, AFullGlyphPoolStopsTheDrawWithoutWritingBeyondIt)
{
    std::unique_ptr<ImageFont> font =
        Make(std::string(kMainLayer) + "LayerSetSpacing Main 0;\nCreateLayerFrom Second Main;\n");
    MemoryImage canvas(nullptr);
    canvas.Create(8, 8);
    Graphics g(&canvas);
    std::list<Rect> rects;
    int width = 0;
    // Two layers of 2049 characters need 4098 glyph entries. The pool takes 4096, so the draw
    // stops after 2048 characters of width 4.
    font->DrawStringWithRects(&g, 0, 6, std::wstring(2049, L'C'), Color::White, Rect(), &rects,
                              &width);
    EXPECT_EQ(rects.size(), 4096u);
    EXPECT_EQ(width, 2048 * 4) << "the last character is where the pen stopped";
}

TEST_F(ImageFontTest, AFontWhoseDescriptorFailedMeasuresAndDrawsNothing)
{
    // The unknown command fails the load, so the font measures and draws nothing, and the 8 x 8
    // canvas keeps all 64 pixels at zero.
    auto font = std::make_unique<ImageFont>(
        &mHost, mFolder.Write("font.txt", std::string(kMainLayer) + "Frobnicate;"));
    EXPECT_FALSE(font->mFontData->mInitialized);
    EXPECT_EQ(mHost.mErrors.size(), 1u);
    EXPECT_EQ(font->StringWidth(L"AB"), 0);
    EXPECT_EQ(font->GetAscent(), 0);
    MemoryImage canvas(nullptr);
    canvas.Create(8, 8);
    EXPECT_EQ(DrawnWidth(*font, L"AB", &canvas), 0);
    EXPECT_EQ(std::count(canvas.GetBits(), canvas.GetBits() + 64, 0u), 64);

    // A missing descriptor file also leaves the data uninitialised.
    ImageFont missing(&mHost, mFolder.Path() + "absent.txt");
    EXPECT_FALSE(missing.mFontData->mInitialized);
    EXPECT_EQ(missing.StringWidth(L"A"), 0);
}

TEST_F(ImageFontTest, CopiesShareTheDataAndOutliveTheOriginal)
{
    std::unique_ptr<ImageFont> font = Make(kMainLayer);
    font->AddTag("x");
    font->SetScale(2.0);
    // The copy shares the data, raising the count to 2, and takes the tags and the scale. It
    // builds its own scaled glyph image.
    std::unique_ptr<ImageFont> copy(static_cast<ImageFont*>(font->Duplicate()));
    EXPECT_EQ(copy->mFontData, font->mFontData);
    EXPECT_EQ(font->mFontData->mRefCount, 2);
    EXPECT_TRUE(copy->HasTag("X"));
    EXPECT_EQ(copy->mScale, 2.0);
    ASSERT_EQ(copy->mActiveLayerList.size(), 1u);
    EXPECT_NE(copy->mActiveLayerList.front().mScaledImage,
              font->mActiveLayerList.front().mScaledImage)
        << "each copy owns its scaled glyphs";
    font.reset();
    EXPECT_EQ(copy->mFontData->mRefCount, 1);
    // Still scaled after the original is gone: A's 5 doubles to 10.
    EXPECT_EQ(copy->StringWidth(L"A"), 10);
    MemoryImage canvas(nullptr);
    canvas.Create(20, 20);
    Graphics g(&canvas);
    copy->DrawString(&g, 0, 12, L"A", Color::White, Rect());
    // The doubled ascent 12 puts the glyph's top at y 0, and (2, 3) lies inside A's red block, now
    // 6 x 8.
    EXPECT_EQ(Hue(canvas.GetBits()[3 * 20 + 2]), 'R');
}

TEST_F(ImageFontTest, DefinesAreReadBackAsText)
{
    std::unique_ptr<ImageFont> font =
        Make(std::string(kMainLayer) + "Define Sizes (1 'a b' (2));\nDefine Name 'x';\n");
    // A list define reads back as "(1, a b, (2))" with bare strings, while a lone string keeps its
    // quotes. An unknown name reads as empty text.
    EXPECT_EQ(font->GetDefine("sizes"), L"(1, a b, (2))");
    EXPECT_EQ(font->GetDefine("NAME"), L"'x'");
    EXPECT_EQ(font->GetDefine("none"), L"");
}

TEST_F(ImageFontTest, ALegacyFontScalesWithoutAnApplication)
{
    MemoryImage image(nullptr);
    fonttest::Fill(image, 16, GlyphPixels());
    // The legacy widths give the space 2 and the ascent 4. A and B add 3 + 4 = 7, with no spacing
    // or kerning.
    ImageFont font(&image, mFolder.Write("widths.txt", "2 4\nA 3\nB 4\n"));
    EXPECT_EQ(font.StringWidth(L"AB"), 7);
    EXPECT_EQ(font.StringWidth(L"ab"), 7) << "lower case maps to the capitals";
    font.SetScale(2.0);
    EXPECT_EQ(font.StringWidth(L"AB"), 14);
    MemoryImage canvas(nullptr);
    canvas.Create(20, 10);
    Graphics g(&canvas);
    font.DrawString(&g, 0, 8, L"B", Color::White, Rect());
    // Scaled by 2, the ascent 8 puts B's top at y 0, and (3, 4) falls inside its 8 x 8 green
    // block.
    EXPECT_EQ(Hue(canvas.GetBits()[4 * 20 + 3]), 'G');
}

} // namespace
