/*
 * Tests the system font against the FreeType face it is matched to: point-to-pixel conversion,
 * family matching, metrics and widths, and the pixels that drawing produces. Draw renders into a
 * new transparent MemoryImage, and Alphas takes the top byte of each pixel, so drawings can be
 * compared as coverage. Sum totals the coverage to detect added ink. Reference values come from
 * opening the same matched face at 16 pixels. Later tests cover shadow, simulated bold, underline,
 * input that draws nothing, and drawing onto a DDImage under a translation.
 */
#include "resources/SysFont.h"

#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/FreeTypeFace.h"
#include "resources/SystemFontMatch.h"

#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{

using Dudi::Color;
using Dudi::Graphics;
using Dudi::MemoryImage;
using Dudi::Rect;
using Dudi::SysFont;

struct PointCase
{
    int points;
    int dotsPerInch;
    int pixels;
};

class PointSizes : public testing::TestWithParam<PointCase>
{
};

TEST_P(PointSizes, BecomeCharacterHeightsRoundedAsTheSystemRounds)
{
    // Pixels are points * dpi / 72 rounded: 12 * 96 / 72 = 16, 10 * 120 / 72 = 16.67 rounds to 17,
    // and 3 * 96 / 72 = 4. A negative size maps to a negative height of the same magnitude.
    EXPECT_EQ(Dudi::PointsToPixels(GetParam().points, GetParam().dotsPerInch), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PointSizes,
                         testing::Values(PointCase{12, 96, 16}, PointCase{10, 120, 17},
                                         PointCase{9, 96, 12}, PointCase{3, 96, 4},
                                         PointCase{-12, 96, -16}, PointCase{0, 96, 0}));

// The canvas's alpha words as coverage, row after row.
std::vector<uint8_t> Alphas(MemoryImage& canvas)
{
    // Width is converted to size_t before multiplying, so the pixel count is not computed in int.
    std::vector<uint8_t> alphas(size_t(canvas.GetWidth()) * canvas.GetHeight());
    const uint32_t* bits = canvas.GetBits();
    for (size_t i = 0; i < alphas.size(); ++i)
        alphas[i] = uint8_t(bits[i] >> 24);
    return alphas;
}

// Draws the text in white onto a new transparent canvas of the size, baseline at y.
std::vector<uint8_t> Draw(SysFont& font, const std::wstring& text, int width, int height, int x,
                          int y)
{
    MemoryImage canvas(nullptr);
    canvas.Create(width, height);
    Graphics g(&canvas);
    // The clip rectangle covers the whole canvas.
    font.DrawString(&g, x, y, text, Color::White, Rect(0, 0, width, height));
    return Alphas(canvas);
}

int Sum(const std::vector<uint8_t>& coverage)
{
    // The int initial value makes the sum an int, so it is not narrowed to a byte.
    return std::accumulate(coverage.begin(), coverage.end(), 0);
}

class SysFontTest : public testing::Test
{
protected:
    // At 96 dots per inch, 12 points is 16 pixels, which is the size the reference face is opened
    // at below.
    SysFont mFont{"Arial", 12};
};

TEST_F(SysFontTest, TheGamesFaceNamesFindInstalledFamilies)
{
    // The expected families are the ones found on the test system for these face names, so these
    // checks depend on those families being installed.
    EXPECT_EQ(mFont.GetFamily(), "Liberation Sans");
    EXPECT_EQ(SysFont("Tahoma", 8).GetFamily(), "DejaVu Sans");
    // The metrics are the face's at 16 pixels (12 points at 96 dots per inch).
    Dudi::SystemFontMatch match;
    ASSERT_TRUE(Dudi::FindSystemFont("Arial", false, false, match));
    Dudi::FreeTypeFace face;
    ASSERT_TRUE(face.Open(match.mFile, match.mIndex, 16));
    EXPECT_EQ(mFont.GetAscent(), face.GetAscent());
    // Height is ascent plus descent, and line spacing equals height.
    EXPECT_EQ(mFont.GetHeight(), face.GetAscent() + face.GetDescent());
    EXPECT_EQ(mFont.GetLineSpacing(), mFont.GetHeight());
    EXPECT_EQ(mFont.StringWidth(L"Hello"), face.TextWidth(L"Hello"));
    EXPECT_EQ(mFont.CharWidth('W'), face.GetGlyph('W').mAdvance);
}

TEST_F(SysFontTest, TextIsDrawnWhereAndAsWideAsItIsMeasured)
{
    const std::wstring text = L"Hello, Shoal";
    const int width = mFont.StringWidth(text);
    const int canvasWidth = width + 20;
    const int canvasHeight = mFont.GetHeight() + 10;
    const int x = 7;
    // The glyph tops sit 4 rows below the canvas top, inside the 10 extra rows.
    const int baseline = 4 + mFont.GetAscent();
    const std::vector<uint8_t> drawn = Draw(mFont, text, canvasWidth, canvasHeight, x, baseline);

    // The glyphs' own coverage at the same pen positions.
    Dudi::SystemFontMatch match;
    ASSERT_TRUE(Dudi::FindSystemFont("Arial", false, false, match));
    Dudi::FreeTypeFace face;
    ASSERT_TRUE(face.Open(match.mFile, match.mIndex, 16));
    std::vector<uint8_t> expected(drawn.size(), 0);
    // RenderText writes coverage straight into a byte buffer with the canvas's width as its
    // stride, and the drawing must match it byte for byte.
    face.RenderText(text, x, baseline, expected.data(), canvasWidth, canvasHeight);
    EXPECT_EQ(drawn, expected);

    // left starts past the last column and right before the first, so any ink narrows them. A
    // blank drawing leaves left at canvasWidth and fails the checks.
    int left = canvasWidth;
    int right = -1;
    for (int row = 0; row < canvasHeight; ++row)
    {
        for (int column = 0; column < canvasWidth; ++column)
        {
            if (drawn[size_t(row) * canvasWidth + column] != 0)
            {
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
    }
    EXPECT_GE(left, x);
    EXPECT_LT(right, x + width);
    // Up to 3 pixels of right side bearing may separate the last ink from the measured width.
    EXPECT_GE(right, x + width - 3) << "the last glyph ends near the measured width";
}

TEST_F(SysFontTest, ShadowAndSimulatedBoldAddInkButNoWidth)
{
    const std::wstring text = L"Il";
    const int width = mFont.StringWidth(text);
    const std::vector<uint8_t> plain = Draw(mFont, text, 40, 30, 2, 20);

    mFont.mDrawShadow = true;
    const std::vector<uint8_t> shadowed = Draw(mFont, text, 40, 30, 2, 20);
    EXPECT_GT(Sum(shadowed), Sum(plain));
    EXPECT_EQ(mFont.StringWidth(text), width);
    // The duplicate draws without the shadow.
    std::unique_ptr<Dudi::Font> copy(mFont.Duplicate());
    // Duplicate returns a Font pointer, so it is cast back to SysFont to use Draw.
    EXPECT_EQ(Draw(static_cast<SysFont&>(*copy), text, 40, 30, 2, 20), plain);
    EXPECT_EQ(copy->StringWidth(text), width);

    mFont.mDrawShadow = false;
    // The shadow is turned off first so only the bold adds ink.
    mFont.mSimulateBold = true;
    const std::vector<uint8_t> bold = Draw(mFont, text, 40, 30, 2, 20);
    EXPECT_GT(Sum(bold), Sum(plain));
    EXPECT_EQ(mFont.StringWidth(text), width);
}

TEST_F(SysFontTest, TheShadowIsBlackUnderTheText)
{
    const std::vector<uint8_t> plain = Draw(mFont, L"l", 30, 30, 2, 20);
    mFont.mDrawShadow = true;
    MemoryImage canvas(nullptr);
    canvas.Create(30, 30);
    Graphics g(&canvas);
    mFont.DrawString(&g, 2, 20, L"l", Color::White, Rect());
    const uint32_t* bits = canvas.GetBits();
    int shadowOnly = 0;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        // Pixels that are plain text ink or fully transparent are skipped, and what remains is
        // shadow only, whose colour bits must be zero.
        if (plain[i] != 0 || bits[i] >> 24 == 0)
            continue;
        ++shadowOnly;
        EXPECT_EQ(bits[i] & 0xFFFFFF, 0u) << "at " << i;
    }
    EXPECT_GT(shadowOnly, 10) << "a column right of the stem and a row below it";
}

TEST_F(SysFontTest, UnderlineRunsTheWholeWidth)
{
    SysFont underlined("Arial", 12, false, false, true);
    const int width = underlined.StringWidth(L"a b");
    const std::vector<uint8_t> drawn = Draw(underlined, L"a b", width + 4, 30, 0, 18);
    const std::vector<uint8_t> plain = Draw(mFont, L"a b", width + 4, 30, 0, 18);
    int fullRows = 0;
    // Rows from the baseline down are scanned with a stride of width + 4, counting those that are
    // fully opaque across the measured width.
    for (int row = 18; row < 30; ++row)
    {
        bool full = true;
        for (int column = 0; column < width; ++column)
            full = full && drawn[size_t(row) * (width + 4) + column] == 255;
        fullRows += full;
    }
    EXPECT_GE(fullRows, 1);
    EXPECT_NE(drawn, plain);
}

TEST_F(SysFontTest, NothingIsDrawnForNoTextNoImageOrAFloatPosition)
{
    EXPECT_EQ(Sum(Draw(mFont, L"", 20, 20, 0, 15)), 0);
    MemoryImage canvas(nullptr);
    canvas.Create(20, 20);
    Graphics g(&canvas);
    // A drawing at a fractional position with DrawStringF leaves the canvas blank.
    mFont.DrawStringF(&g, 1.5f, 15.f, L"x", Color::White, Rect());
    EXPECT_EQ(Sum(Alphas(canvas)), 0);
    Graphics empty(nullptr);
    // With no image behind the Graphics, DrawString must return without drawing, and reaching the
    // end counts as a pass.
    mFont.DrawString(&empty, 0, 15, L"x", Color::White, Rect());
}

TEST_F(SysFontTest, OnASurfaceImageTheBoxIsOnePixelLowerAndTranslationIsTruncated)
{
    const int height = 30;
    MemoryImage memory(nullptr);
    memory.Create(40, height);
    Graphics onMemory(&memory);
    mFont.DrawString(&onMemory, 12, 17, L"Tl", Color::White, Rect());

    Dudi::DDImage surface;
    surface.Create(40, height);
    Graphics onSurface(&surface);
    onSurface.SetColorizeImages(true);
    onSurface.SetColor(Color(0, 0, 0, 0));
    // The translated x of 10.5 truncates to 10, plus 2 gives 12, and y is 3 + 14 = 17, the same
    // position as the memory drawing, though the box lands one row lower.
    onSurface.Translate(10.5f, 3.0f);
    mFont.DrawString(&onSurface, 2, 14, L"Tl", Color::White, Rect());

    const uint32_t* expected = memory.GetBits();
    const uint32_t* drawn = surface.GetBits();
    int differing = 0;
    // Surface row r is compared with memory row r - 1, starting at row 1. Only alpha is compared
    // because the colorize colour must not tint the text.
    for (int row = 1; row < height; ++row)
    {
        for (int column = 0; column < 40; ++column)
            differing +=
                (drawn[row * 40 + column] >> 24) != (expected[(row - 1) * 40 + column] >> 24);
    }
    EXPECT_EQ(differing, 0) << "untinted, at x 12 and one row lower";
    EXPECT_GT(Sum(Alphas(surface)), 0);
}

} // namespace
