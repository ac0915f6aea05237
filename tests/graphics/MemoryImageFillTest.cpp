/*
 * Checks MemoryImage's solid fills: FillRect over a small image filled with one word, and
 * FillScanLinesWithCoverage, where a coverage byte per pixel scales the colour's alpha. Each test
 * builds its image with FillWith or Create, draws once, then reads the words back through PixelAt
 * or Pixels, and several also check GuardIntact.
 */
#include "graphics/DrawMode.h"
#include "graphics/MemoryImage.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>

namespace
{

using Dudi::Color;
using Dudi::MemoryImage;
using Dudi::Rect;
using Dudi::Span;
using imagetest::FillWith;
using imagetest::GuardIntact;
using imagetest::PixelAt;
using imagetest::Pixels;
using imagetest::Words;

// One blend case: the word every pixel starts as, the fill colour, and the word expected inside
// the rectangle, while pixels outside must keep dest.
struct FillCase
{
    const char* name;
    uint32_t dest;
    Color color;
    uint32_t expected;
};

// Names the case in failure messages.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class FillBlendTest : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(FillBlendTest, FillsTheRectangleAndNothingElse)
{
    const FillCase& c = GetParam();
    MemoryImage image(nullptr);
    FillWith(image, 4, 3, c.dest);
    image.FillRect(Rect(1, 1, 2, 2), c.color, Dudi::DRAWMODE_NORMAL);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Rect(1, 1, 2, 2) spans x 1 to 2 and y 1 to 2; with a height of 3, y >= 1 already
            // bounds the bottom.
            const bool inside = x >= 1 && x <= 2 && y >= 1;
            EXPECT_EQ(PixelAt(image, x, y), inside ? c.expected : c.dest) << x << "," << y;
        }
    EXPECT_TRUE(GuardIntact(image));
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillBlendTest,
    ::testing::Values(
        FillCase{"OpaqueWritesThePackedColour", 0x80FFFFFF, Color(10, 20, 30, 255), 0xFF0A141E},
        // The weight is 255 over a transparent pixel, so 255 c / 256 is all that is left.
        FillCase{"HalfOverTransparent", 0x00000000, Color(255, 100, 10, 128), 0x80FE6309},
        FillCase{"WhiteOverTransparentGives254", 0x00000000, Color(255, 255, 255, 1), 0x01FEFEFE},
        FillCase{"HalfOverOpaque", 0xFF000000, Color(255, 255, 255, 128), 0xFF7F7F7F},
        FillCase{"HalfOverHalf", 0x80204060, Color(255, 128, 64, 128), 0xBFB46A4A},
        FillCase{"AlphaZeroChangesNothing", 0x00123456, Color(255, 255, 255, 0), 0x00123456}),
    [](const auto& info) { return std::string(info.param.name); });

// Half-alpha red over opaque green: red becomes 255 · 128 / 256 = 127 and green keeps 255 · 128 /
// 256 = 127, and the additive mode must give the same words as the normal one.
TEST(FillRect, TheDrawModeIsIgnored)
{
    MemoryImage normal(nullptr);
    MemoryImage additive(nullptr);
    FillWith(normal, 2, 2, 0xFF00FF00);
    FillWith(additive, 2, 2, 0xFF00FF00);
    normal.FillRect(Rect(0, 0, 2, 2), Color(255, 0, 0, 128), Dudi::DRAWMODE_NORMAL);
    additive.FillRect(Rect(0, 0, 2, 2), Color(255, 0, 0, 128), Dudi::DRAWMODE_ADDITIVE);
    EXPECT_EQ(Pixels(additive), Pixels(normal));
    EXPECT_EQ(PixelAt(normal, 0, 0), 0xFF7F7F00u);
}

TEST(FillRect, CoversAFreshImageToTheEdges)
{
    MemoryImage image(nullptr);
    image.Create(3, 2);
    // Mode 0 is passed and the rectangle is the whole 3 x 2 image, so all six words must become
    // the opaque 0xFF010203.
    image.FillRect(Rect(0, 0, 3, 2), Color(1, 2, 3), 0);
    EXPECT_EQ(Pixels(image), Words(6, 0xFF010203));
    EXPECT_TRUE(GuardIntact(image));
}

TEST(CoverageFill, EachCoverageBytePlacesItsOwnPixel)
{
    MemoryImage image(nullptr);
    image.Create(6, 3);
    // The coverage map starts at (1, 1) with rows of 5 bytes.
    const uint8_t coverage[] = {9, 9,   9, 9,   9, //
                                0, 255, 0, 127, 255};
    // The span covers row 2 from x = 1 for five pixels, as the expected words show; that is
    // coverage row 1, columns 0 to 4, so the 9s of row 0 would appear only if the wrong row were
    // read.
    const Span spans[] = {{2, 1, 5}};
    image.FillScanLinesWithCoverage(spans, 1, Color(255, 0, 0, 255), Dudi::DRAWMODE_ADDITIVE,
                                    coverage, 1, 1, 5, 2);
    // alpha = 255 (coverage + 1) / 256; coverage 0 leaves the pixel alone.
    EXPECT_EQ(Pixels(image), Words({0, 0, 0, 0, 0, 0, //
                                    0, 0, 0, 0, 0, 0, //
                                    0, 0, 0xFFFE0000, 0, 0x7FFE0000, 0xFFFE0000}));
    EXPECT_TRUE(GuardIntact(image));
}

TEST(CoverageFill, TranslucentColoursScaleTheCoverage)
{
    MemoryImage image(nullptr);
    FillWith(image, 3, 1, 0xFF000000);
    const uint8_t coverage[] = {255, 127, 1};
    const Span spans[] = {{0, 0, 3}};
    // Mode 0 and a map at (0, 0) three bytes wide, so each pixel of row 0 takes the coverage byte
    // at its own x.
    image.FillScanLinesWithCoverage(spans, 1, Color(255, 255, 255, 128), 0, coverage, 0, 0, 3, 1);
    // a = 128, 64 and 1: the weight over an opaque pixel is a itself.
    EXPECT_EQ(Pixels(image), Words({0xFF7F7F7F, 0xFF3F3F3F, 0xFF000000}));
}

} // namespace
