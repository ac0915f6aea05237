/*
 * Checks MemoryImage's DrawLine and DrawLineAA by drawing onto small images of one word. Changed
 * then collects every pixel that no longer holds that word, and the test compares this map with
 * the expected one built by AllOf or from a case's list. Parameterised cases pin which pixels the
 * stepping visits in each mode, and which neighbours the antialiased line touches near each image
 * edge. Single tests pin the blended words of normal, translucent and additive lines, the fill
 * path taken by straight lines, and what zero coverage does.
 */
#include "graphics/DrawMode.h"
#include "graphics/MemoryImage.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <utility>

namespace
{

using Dudi::Color;
using Dudi::MemoryImage;
using imagetest::FillWith;
using imagetest::GuardIntact;
using imagetest::PixelAt;
using imagetest::Pixels;
using imagetest::Words;
using PixelMap = std::map<std::pair<int, int>, uint32_t>;

// Every pixel of the image that differs from the background, by (x, y).
PixelMap Changed(MemoryImage& image, uint32_t background)
{
    // Keyed by (x, y), so comparing with an expected map shows missing and extra pixels alike; a
    // pixel drawn back to the background word counts as unchanged.
    PixelMap changed;
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
            if (PixelAt(image, x, y) != background)
                changed[{x, y}] = PixelAt(image, x, y);
    return changed;
}

// Maps each point to the same word; a repeated point just overwrites its own entry.
PixelMap AllOf(std::initializer_list<std::pair<int, int>> points, uint32_t word)
{
    PixelMap map;
    for (const auto& point : points)
        map[point] = word;
    return map;
}

// One stepping case: the end points, the draw mode, and every pixel expected to change; an empty
// list means nothing may be drawn.
struct LineCase
{
    const char* name;
    // Doubles, since the fraction of the start point changes the normal line's stepping, as
    // SteepNormal and SteepAdditive show.
    double x1, y1, x2, y2;
    int mode;
    std::vector<std::pair<int, int>> pixels;
};

// Names the case in failure messages.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineStepTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LineStepTest, PlotsThePixelsOfTheStepping)
{
    const LineCase& c = GetParam();
    MemoryImage image(nullptr);
    FillWith(image, 6, 6, 0xFF000000);
    image.DrawLine(c.x1, c.y1, c.x2, c.y2, Color(255, 255, 255), c.mode);
    PixelMap expected;
    for (const auto& point : c.pixels)
        expected[point] = c.mode == Dudi::DRAWMODE_NORMAL ? 0xFFFEFEFE : 0xFFFFFFFF;
    EXPECT_EQ(Changed(image, 0xFF000000), expected);
    EXPECT_TRUE(GuardIntact(image));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineStepTest,
    ::testing::Values(LineCase{"ShallowNormal",
                               0,
                               0,
                               4,
                               2,
                               Dudi::DRAWMODE_NORMAL,
                               {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
                      // Drawn from the end with the smaller x: the minor coordinate steps down.
                      LineCase{"ShallowBackwards",
                               4,
                               0,
                               0,
                               2,
                               Dudi::DRAWMODE_NORMAL,
                               {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
                      // The normal line seeds its error with the start's fraction of a pixel...
                      LineCase{"SteepNormal",
                               1.5,
                               0,
                               3.9,
                               5,
                               Dudi::DRAWMODE_NORMAL,
                               {{1, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}}},
                      // ...the additive line does not.
                      LineCase{"SteepAdditive",
                               1.5,
                               0,
                               3.9,
                               5,
                               Dudi::DRAWMODE_ADDITIVE,
                               {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 5}}},
                      // A step out of the end points' pixel box ends the line early.
                      LineCase{"StopsAtThePixelBox",
                               0,
                               0,
                               0.9,
                               5,
                               Dudi::DRAWMODE_NORMAL,
                               {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
                      LineCase{"UnknownModeDrawsNothing", 0, 0, 4, 2, 7, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawLine, OpaqueWhiteDiagonalsWrite254)
{
    MemoryImage image(nullptr);
    image.Create(3, 3);
    image.DrawLine(0, 0, 2, 2, Color::White, Dudi::DRAWMODE_NORMAL);
    // Comparing against 0 with only three pixels expected means the rest of the freshly created
    // image must stay 0.
    EXPECT_EQ(Changed(image, 0), AllOf({{0, 0}, {1, 1}, {2, 2}}, 0xFFFEFEFE));
}

TEST(DrawLine, TranslucentLinesPremultiplyAndWriteOpaquePixels)
{
    MemoryImage image(nullptr);
    FillWith(image, 3, 3, 0x80204060);
    image.DrawLine(0, 0, 2, 2, Color(200, 100, 50, 128), Dudi::DRAWMODE_NORMAL);
    // Red: 200 · 128 / 256 + 32 · 128 / 256 = 100 + 16 = 116 = 0x74; green 50 + 32 = 0x52, blue 25
    // + 48 = 0x49, and alpha is written as 0xFF whatever the destination's was.
    EXPECT_EQ(Changed(image, 0x80204060), AllOf({{0, 0}, {1, 1}, {2, 2}}, 0xFF745249));
}

TEST(DrawLine, AdditiveLinesAddTheAlphaScaledColourAndSaturate)
{
    MemoryImage image(nullptr);
    FillWith(image, 3, 3, 0x80104080);
    // Word 8 of the 3 x 3 image is pixel (2, 2), the diagonal's end, so the addition saturates
    // there.
    image.GetBits()[8] = 0x80F0F0F0;
    image.BitsChanged();
    image.DrawLine(0, 0, 2, 2, Color(200, 100, 50, 128), Dudi::DRAWMODE_ADDITIVE);
    // Each channel gains the colour's value times 128 / 256: red 16 + 100 = 0x74, green 64 + 50 =
    // 0x72, blue 128 + 25 = 0x99, and alpha becomes 0xFF.
    PixelMap expected = AllOf({{0, 0}, {1, 1}}, 0xFF747299);
    expected[{2, 2}] = 0xFFFFFFFF;
    EXPECT_EQ(Changed(image, 0x80104080), expected);
}

TEST(DrawLine, StraightLinesAreFillsEvenInTheAdditiveMode)
{
    MemoryImage image(nullptr);
    FillWith(image, 5, 4, 0xFF00FF00);
    image.DrawLine(3.9, 1.5, 0.2, 1.5, Color(255, 0, 0, 128), Dudi::DRAWMODE_ADDITIVE);
    // A vertical antialiased line at x = 4.5 from y 3.7 to 2.1 covers column 4 of rows 2 and 3,
    // written with the colour's full 255.
    image.DrawLineAA(4.5, 3.7, 4.5, 2.1, Color(255, 0, 0), Dudi::DRAWMODE_ADDITIVE);
    // A normal blend at half alpha, with the colour's own 255 (lines would write 254).
    PixelMap expected = AllOf({{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 0xFF7F7F00);
    expected[{4, 2}] = 0xFFFF0000;
    expected[{4, 3}] = 0xFFFF0000;
    EXPECT_EQ(Changed(image, 0xFF00FF00), expected);
    EXPECT_TRUE(GuardIntact(image));
}

TEST(DrawLineAA, SplitsCoverageBetweenNeighbouringRows)
{
    MemoryImage image(nullptr);
    FillWith(image, 6, 4, 0xFF000000);
    image.DrawLineAA(0.5, 0.5, 4.5, 2.5, Color::White, Dudi::DRAWMODE_NORMAL);
    // Coverages 191, 63, 192 and 64 over opaque black give 255 c / 256.
    auto grey = [](uint32_t level) { return 0xFF000000 | level * 0x010101; };
    // Each grey is 255 · coverage / 256 truncated: 191 gives 190, 63 gives 62, 192 gives 191 and
    // 64 gives 63.
    const PixelMap expected = {{{0, 0}, grey(190)}, {{1, 0}, grey(62)}, {{1, 1}, grey(191)},
                               {{2, 1}, grey(190)}, {{2, 2}, grey(63)}, {{3, 1}, grey(62)},
                               {{3, 2}, grey(191)}, {{4, 2}, grey(62)}};
    EXPECT_EQ(Changed(image, 0xFF000000), expected);
}

// One edge case: a line running to or along an image edge, and the grey level expected at each
// pixel it changes.
struct EdgeCase
{
    const char* name;
    double x1, y1, x2, y2;
    PixelMap expected; // grey levels over opaque black
};

// Names the case in failure messages.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AntialiasedEdgeTest : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(AntialiasedEdgeTest, NeighboursOutsideTheImageAreSkipped)
{
    const EdgeCase& c = GetParam();
    MemoryImage image(nullptr);
    FillWith(image, 4, 4, 0xFF000000);
    image.DrawLineAA(c.x1, c.y1, c.x2, c.y2, Color::White, Dudi::DRAWMODE_NORMAL);
    PixelMap expected;
    // Multiplying the level by 0x010101 copies the grey into the red, green and blue of an opaque
    // word.
    for (const auto& [point, level] : c.expected)
        expected[point] = 0xFF000000 | level * 0x010101;
    EXPECT_EQ(Changed(image, 0xFF000000), expected);
    EXPECT_TRUE(GuardIntact(image));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, AntialiasedEdgeTest,
    ::testing::Values(
        EdgeCase{"RightEdge",
                 2.0,
                 0.0,
                 3.9,
                 3.0,
                 {{{2, 0}, 254}, {{2, 1}, 92}, {{3, 1}, 161}, {{3, 2}, 186}, {{3, 3}, 186}}},
        EdgeCase{"LeftEdge",
                 0.9,
                 0.0,
                 0.0,
                 3.0,
                 {{{0, 0}, 254}, {{0, 1}, 178}, {{0, 2}, 101}, {{0, 3}, 101}}},
        EdgeCase{"BottomEdge",
                 0.0,
                 3.5,
                 3.9,
                 3.9,
                 {{{0, 3}, 254}, {{1, 3}, 228}, {{2, 3}, 202}, {{3, 3}, 202}}},
        // Drawn bottom up: the end points are swapped so that y grows.
        EdgeCase{"BottomUp",
                 3.9,
                 3.0,
                 2.0,
                 0.0,
                 {{{2, 0}, 254}, {{2, 1}, 92}, {{3, 1}, 161}, {{3, 2}, 186}, {{3, 3}, 186}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawLineAA, CoverageZeroOverTransparentPixelsLeavesThemAlone)
{
    // A 45-degree line puts all its coverage on the line: its neighbours get 0, which
    // over transparent pixels must neither divide by zero nor change them.
    for (const Color& color : {Color::White, Color(255, 255, 255, 128)})
    {
        MemoryImage image(nullptr);
        image.Create(4, 4);
        image.DrawLineAA(0, 0, 3, 3, color, Dudi::DRAWMODE_NORMAL);
        // Over transparent pixels the line's pixels take the colour's alpha, 0xFF or 0x80, and
        // their channels are 254 in both cases.
        const uint32_t onLine = color.mAlpha == 255 ? 0xFFFEFEFE : 0x80FEFEFE;
        EXPECT_EQ(Changed(image, 0), AllOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, onLine));
        EXPECT_TRUE(GuardIntact(image));
    }
}

TEST(DrawLineAA, AdditiveDiagonalsLeaveThePixelsButNoteAChange)
{
    MemoryImage image(nullptr);
    FillWith(image, 4, 4, 0xFF102030);
    // Asking for the run-length alpha data first gives the draw something to drop; the last check
    // shows it gone, although no pixel word changed.
    image.GetRLAlphaData();
    image.DrawLineAA(0.5, 0.5, 3.5, 2.5, Color::White, Dudi::DRAWMODE_ADDITIVE);
    EXPECT_EQ(Pixels(image), Words(16, 0xFF102030));
    EXPECT_FALSE(image.mRLAlphaData);
}

} // namespace
