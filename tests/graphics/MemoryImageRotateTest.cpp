#include "graphics/DrawMode.h"
#include "graphics/MemoryImage.h"
#include "graphics/RotatedRows.h"
#include "graphics/SourcePixels.h"

#include "ImageTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

namespace
{

using Dudi::Color;
using Dudi::DoubleRect;
using Dudi::MemoryImage;
using Dudi::Rect;
using imagetest::Fill;
using imagetest::FillWith;
using imagetest::GuardIntact;
using imagetest::PixelAt;
using imagetest::Pixels;
using imagetest::Words;

constexpr int kNormal = Dudi::DRAWMODE_NORMAL;
constexpr int kAdditive = Dudi::DRAWMODE_ADDITIVE;
const double kQuarterTurn = std::acos(-1.0) / 2;
const double kThirtyDegrees = std::acos(-1.0) / 6;

// ---- Bounds ------------------------------------------------------------------------------

TEST(RotatedBoundsTest, BoxOfTheTurnedRectangleCutToTheClip)
{
    DoubleRect box;
    ASSERT_TRUE(MemoryImage::GetRotatedBounds(2.5f, 3.0f, Rect(7, 7, 4, 3), Rect(0, 0, 100, 100),
                                              box, 0, 0, 0));
    EXPECT_DOUBLE_EQ(box.mX, 2.5);
    EXPECT_DOUBLE_EQ(box.mY, 3);
    EXPECT_DOUBLE_EQ(box.mWidth, 4);
    EXPECT_DOUBLE_EQ(box.mHeight, 3);

    // A quarter turn about the corner: the 4 x 3 rectangle stands 3 wide and 4 high above
    // the position.
    ASSERT_TRUE(MemoryImage::GetRotatedBounds(10, 10, Rect(0, 0, 4, 3), Rect(0, 0, 100, 100), box,
                                              0, 0, kQuarterTurn));
    EXPECT_NEAR(box.mX, 10, 1e-9);
    EXPECT_NEAR(box.mY, 6, 1e-9);
    EXPECT_NEAR(box.mWidth, 3, 1e-9);
    EXPECT_NEAR(box.mHeight, 4, 1e-9);

    // About its middle, a half turn covers the same box.
    ASSERT_TRUE(MemoryImage::GetRotatedBounds(10, 10, Rect(0, 0, 4, 2), Rect(11, 0, 100, 100), box,
                                              2, 1, 2 * kQuarterTurn));
    EXPECT_NEAR(box.mX, 11, 1e-9);
    EXPECT_NEAR(box.mY, 10, 1e-9);
    EXPECT_NEAR(box.mWidth, 3, 1e-9);
    EXPECT_NEAR(box.mHeight, 2, 1e-9);
}

TEST(RotatedBoundsTest, NothingLeftIsReported)
{
    DoubleRect box(1, 2, 3, 4);
    EXPECT_FALSE(
        MemoryImage::GetRotatedBounds(10, 10, Rect(0, 0, 4, 4), Rect(0, 0, 10, 100), box, 0, 0, 0));
    EXPECT_FALSE(MemoryImage::GetRotatedBounds(0, 0, Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), box, 0,
                                               0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(MemoryImage::GetRotatedBounds(std::numeric_limits<float>::infinity(), 0,
                                               Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), box, 0, 0, 0));
    EXPECT_DOUBLE_EQ(box.mX, 1) << "the box is written only when something is left";
}

// ---- Pixels ------------------------------------------------------------------------------

// Each channel of an opaque source pixel sampled exactly: it weighs 254 of 256.
uint32_t ExactSample(uint32_t word)
{
    auto channel = [word](int shift) { return ((word >> shift) & 0xFF) * 254 / 256 << shift; };
    return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

TEST(RotatedBlitTest, AtWholePixelsDropsColumnZeroAndTheLastRowAndGives253ForWhite)
{
    // Only samples whose right and lower neighbours lie in the source are drawn, and the
    // cut's truncating division also leaves out column 0: of a 5 x 4 source, columns 1 to
    // 3 of rows 0 to 2.
    for (const bool throughBltF : {true, false})
    {
        MemoryImage source(nullptr);
        FillWith(source, 5, 4, 0xFFFFFFFF);
        MemoryImage dest(nullptr);
        FillWith(dest, 10, 10, 0xFF000000);
        if (throughBltF)
            dest.BltF(&source, 2, 3, Rect(0, 0, 5, 4), Rect(0, 0, 10, 10), Color::White, kNormal);
        else
            dest.BltRotated(&source, 2, 3, Rect(0, 0, 5, 4), Rect(0, 0, 10, 10), Color::White,
                            kNormal, 0, 0, 0);
        imagetest::ExpectEachPixel(dest,
                                   [](int x, int y)
                                   {
                                       const bool drawn = x >= 3 && x <= 5 && y >= 3 && y <= 5;
                                       return drawn ? 0xFFFDFDFDu : 0xFF000000u;
                                   });
        EXPECT_TRUE(GuardIntact(dest));
        EXPECT_TRUE(source.mDrawn);
    }
}

TEST(RotatedBlitTest, AHalfPixelPositionBlendsNeighbouringColumns)
{
    // Red 0, 100, 200, 250 over two identical rows; at x = 10.5 each drawn pixel lies half
    // way between two source columns.
    const Words row = {0xFF00FF00, 0xFF64FF00, 0xFFC8FF00, 0xFFFAFF00};
    Words words = row;
    words.insert(words.end(), row.begin(), row.end());
    MemoryImage source(nullptr);
    Fill(source, 4, words);
    MemoryImage dest(nullptr);
    FillWith(dest, 16, 2, 0xFF000000);
    dest.BltF(&source, 10.5f, 0, Rect(0, 0, 4, 2), Rect(0, 0, 16, 2), Color::White, kNormal);
    Words expected(32, 0xFF000000);
    expected[11] = 0xFF31FD00;
    expected[12] = 0xFF94FD00;
    expected[13] = 0xFFDFFD00;
    EXPECT_EQ(Pixels(dest), expected);
}

// A 5 x 4 source whose every pixel differs.
void FillPattern(MemoryImage& source)
{
    Words words;
    for (uint32_t j = 0; j < 4; ++j)
        for (uint32_t i = 0; i < 5; ++i)
            words.push_back(0xFF000000 | (i * 60 << 16) | (j * 80 << 8) | (i * 20 + j * 30));
    Fill(source, 5, words);
}

TEST(RotatedBlitTest, AQuarterTurnMapsColumnsToRows)
{
    MemoryImage source(nullptr);
    FillPattern(source);
    MemoryImage dest(nullptr);
    FillWith(dest, 12, 12, 0);
    dest.BltRotated(&source, 4, 8, Rect(0, 0, 5, 4), Rect(0, 0, 12, 12), Color::White, kNormal,
                    kQuarterTurn, 0, 0);
    // Destination (x, y) shows source (8 - y, x - 4): source columns 1 to 3 of rows 1 and 2.
    Words expected(144, 0);
    for (int y = 5; y <= 7; ++y)
        for (int x = 5; x <= 6; ++x)
            expected[size_t(y * 12 + x)] = ExactSample(PixelAt(source, 8 - y, x - 4));
    EXPECT_EQ(Pixels(dest), expected);
    EXPECT_EQ(expected[5 * 12 + 5], 0xFFB24F59u);
    EXPECT_TRUE(GuardIntact(dest));
}

TEST(RotatedBlitTest, ThirtyDegreesAboutTheMiddle)
{
    Words words;
    for (uint32_t j = 0; j < 6; ++j)
        for (uint32_t i = 0; i < 6; ++i)
            words.push_back(0xFF000080 | (i * 40 << 16) | (j * 40 << 8));
    MemoryImage source(nullptr);
    Fill(source, 6, words);
    MemoryImage dest(nullptr);
    FillWith(dest, 16, 16, 0xFF000000);
    dest.BltRotated(&source, 5, 5, Rect(0, 0, 6, 6), Rect(0, 0, 16, 16), Color::White, kNormal,
                    kThirtyDegrees, 3, 3);

    // Rows 6 to 10, columns 5 to 10; 0 marks a pixel left alone. The middle (8, 8) is the
    // exact sample of source (3, 3).
    const uint32_t block[5][6] = {
        {0, 0, 0xFF7B1E7E, 0xFF9E327F, 0, 0},
        {0xFF23197E, 0xFF462C7E, 0xFF68407F, 0xFF8A547F, 0xFFAD687F, 0},
        {0xFF0F3B7F, 0xFF324F7F, 0xFF54637F, 0xFF77777F, 0xFF998A7F, 0},
        {0, 0xFF1E717E, 0xFF40857F, 0xFF63997F, 0xFF85AD7F, 0},
        {0, 0xFF0A947F, 0xFF2CA77E, 0, 0, 0},
    };
    imagetest::ExpectEachPixel(dest,
                               [&](int x, int y)
                               {
                                   const bool inBlock = y >= 6 && y <= 10 && x >= 5 && x <= 10;
                                   const uint32_t drawn = inBlock ? block[y - 6][x - 5] : 0;
                                   return drawn != 0 ? drawn : 0xFF000000u;
                               });
    EXPECT_EQ(PixelAt(dest, 8, 8), ExactSample(PixelAt(source, 3, 3)));
    EXPECT_TRUE(GuardIntact(dest));
}

// How one exactly sampled pixel of a uniform source meets the destination pixel under it.
struct BlendCase
{
    const char* name;
    uint32_t source;
    uint32_t dest;
    Color color;
    int mode;
    uint32_t expected;
};

void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

class RotatedBlendTest : public ::testing::TestWithParam<BlendCase>
{
};

TEST_P(RotatedBlendTest, GivesTheExactWord)
{
    const BlendCase& c = GetParam();
    // A uniform 3 x 2 source at (1, 0) draws only destination (2, 0).
    MemoryImage source(nullptr);
    FillWith(source, 3, 2, c.source);
    MemoryImage dest(nullptr);
    FillWith(dest, 5, 2, c.dest);
    dest.BltF(&source, 1, 0, Rect(0, 0, 3, 2), Rect(0, 0, 5, 2), c.color, c.mode);
    Words expected(10, c.dest);
    expected[2] = c.expected;
    EXPECT_EQ(Pixels(dest), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RotatedBlendTest,
    ::testing::Values(
        // Weight 127 of a half-transparent pixel over an opaque one.
        BlendCase{"HalfOverOpaque", 0x80FF8040, 0xFF204060, Color::White, kNormal, 0xFF8D5E4E},
        // Over a transparent pixel the colour comes back unpremultiplied.
        BlendCase{"HalfOverTransparent", 0x80FF8040, 0, Color::White, kNormal, 0x7EFD7E3E},
        BlendCase{"HalfOverHalf", 0x80FF8040, 0x80204060, Color::White, kNormal, 0xBFB26949},
        // A tint scales each channel by (channel + 1) / 256 ...
        BlendCase{"Tinted", 0xFFFFFFFF, 0xFF000000, Color(128, 255, 0), kNormal, 0xFF7EFC00},
        // ... and its alpha the weights.
        BlendCase{"TintAlpha", 0xFFC08040, 0xFF102030, Color(255, 255, 255, 128), kNormal,
                  0xFF664E36},
        BlendCase{"Transparent", 0x00FFFFFF, 0xFF102030, Color::White, kNormal, 0xFF102030},
        // Additive drawing saturates and keeps the destination's alpha.
        BlendCase{"Additive", 0xFF808080, 0x40902010, Color::White, kAdditive, 0x40FF9F8F},
        BlendCase{"AdditiveTinted", 0xFFFFFFFF, 0x40102030, Color(255, 128, 0, 128), kAdditive,
                  0x408E5F30},
        BlendCase{"AnyOtherModeAdds", 0xFF808080, 0x40902010, Color::White, 7, 0x40FF9F8F}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST(RotatedBlitTest, APalettisedSourceIsReadThroughItsPalette)
{
    MemoryImage plain(nullptr);
    FillPattern(plain);
    MemoryImage palettised(nullptr);
    FillPattern(palettised);
    ASSERT_TRUE(palettised.Palletize());
    MemoryImage fromPlain(nullptr);
    FillWith(fromPlain, 16, 16, 0xFF204060);
    MemoryImage fromPalette(nullptr);
    FillWith(fromPalette, 16, 16, 0xFF204060);
    fromPlain.BltRotated(&plain, 6, 6, Rect(0, 0, 5, 4), Rect(0, 0, 16, 16), Color::White, kNormal,
                         kThirtyDegrees, 2.5f, 2);
    fromPalette.BltRotated(&palettised, 6, 6, Rect(0, 0, 5, 4), Rect(0, 0, 16, 16), Color::White,
                           kNormal, kThirtyDegrees, 2.5f, 2);
    EXPECT_EQ(Pixels(fromPalette), Pixels(fromPlain));
    EXPECT_NE(Pixels(fromPlain), Words(256, 0xFF204060));
    EXPECT_TRUE(palettised.mColorTable);
}

TEST(RotatedBlitTest, ASourcePartIsReadFromItsOwnRows)
{
    // The part (1, 1, 3, 3) of a 5 x 4 image: the sample of the part's (1, 0) is the
    // image's (2, 1).
    MemoryImage source(nullptr);
    FillPattern(source);
    MemoryImage dest(nullptr);
    FillWith(dest, 6, 6, 0);
    dest.BltF(&source, 2, 2, Rect(1, 1, 3, 3), Rect(0, 0, 6, 6), Color::White, kNormal);
    Words expected(36, 0);
    expected[2 * 6 + 3] = ExactSample(PixelAt(source, 2, 1));
    expected[3 * 6 + 3] = ExactSample(PixelAt(source, 2, 2));
    EXPECT_EQ(Pixels(dest), expected);
}

TEST(RotatedBlitTest, ASourceThatIsNoMemoryImageDrawsNothing)
{
    Dudi::Image plain;
    plain.mWidth = 4;
    plain.mHeight = 4;
    MemoryImage dest(nullptr);
    FillWith(dest, 8, 8, 0xFF000000);
    const int changes = dest.mBitsChangedCount;
    dest.BltRotated(&plain, 2, 2, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, kNormal, 1, 0,
                    0);
    EXPECT_EQ(Pixels(dest), Words(64, 0xFF000000));
    EXPECT_EQ(dest.mBitsChangedCount, changes);
}

// ---- Clipping at every edge --------------------------------------------------------------

struct EdgeCase
{
    const char* name;
    Rect clip;
};

const EdgeCase kEdges[] = {{"Left", {7, 0, 20, 20}},
                           {"Top", {0, 7, 20, 20}},
                           {"Right", {0, 0, 10, 20}},
                           {"Bottom", {0, 0, 20, 10}},
                           {"AllFour", {7, 6, 4, 5}}};

class RotatedClipTest : public ::testing::TestWithParam<std::tuple<EdgeCase, double>>
{
protected:
    // An 8 x 8 pattern about its middle, at (4, 4) of a 20 x 20 destination.
    Words Draw(const Rect& clip)
    {
        MemoryImage source(nullptr);
        Fill(source, 8, imagetest::Pattern(64));
        MemoryImage dest(nullptr);
        FillWith(dest, 20, 20, 0xFF204060);
        dest.BltRotated(&source, 4, 4, Rect(0, 0, 8, 8), clip, Color::White, kNormal,
                        std::get<1>(GetParam()), 4, 4);
        EXPECT_TRUE(GuardIntact(dest));
        return Pixels(dest);
    }
};

TEST_P(RotatedClipTest, DrawsOnlyInsideTheClip)
{
    const Rect clip = std::get<0>(GetParam()).clip;
    const Words whole = Draw(Rect(0, 0, 20, 20));
    // Unturned, the clipped blit draws what the whole one drew. Turned, the box's corners
    // carry rounding (a quarter turn puts its left edge a hair below 4, truncated to 3), so
    // the box that a clip edge cuts starts its rows and columns from other places.
    const bool sameInside = std::get<1>(GetParam()) == 0;
    EXPECT_GT(imagetest::ExpectDrawnOnlyInside(Draw(clip), whole, 20, clip, 0xFF204060, sameInside),
              0);
}

INSTANTIATE_TEST_SUITE_P(Edges, RotatedClipTest,
                         ::testing::Combine(::testing::ValuesIn(kEdges),
                                            ::testing::Values(0.0, kQuarterTurn, kThirtyDegrees)),
                         [](const ::testing::TestParamInfo<std::tuple<EdgeCase, double>>& info)
                         {
                             const double angle = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (angle == 0              ? "Straight"
                                     : angle == kQuarterTurn ? "QuarterTurn"
                                                             : "Thirty");
                         });

// ---- The vector sample against the plain integer formula ------------------------------------

// Per corner: the bilinear share of the fraction with its lowest bit set, times the pixel's
// alpha, times scale / 256 when scaled; the channels summed with those weights.
struct PlainSample
{
    uint32_t blue = 0;
    uint32_t green = 0;
    uint32_t red = 0;
    uint32_t weight = 0;
};
PlainSample Plain(const uint32_t corners[4], uint32_t u, uint32_t v, int scale)
{
    const Dudi::Fixed::BilinearWeights shares = Dudi::Fixed::Bilinear(u, v);
    const uint32_t share[4] = {shares.w00, shares.w10, shares.w01, shares.w11};
    PlainSample sum;
    for (int i = 0; i < 4; ++i)
    {
        uint32_t w = Dudi::Fixed::AlphaWeight(share[i], corners[i] >> 24);
        if (scale >= 0)
            w = (w * uint32_t(scale)) >> 8;
        sum.weight += w;
        sum.red += ((corners[i] >> 16) & 0xFF) * w;
        sum.green += ((corners[i] >> 8) & 0xFF) * w;
        sum.blue += (corners[i] & 0xFF) * w;
    }
    return sum;
}

// Both sources, every scale, fractions at both ends and across the range reached by
// stepping (so that the lanes wrap), and corners from transparent to opaque white.
TEST(BilinearSampleTest, EqualsThePlainIntegerFormula)
{
    const uint32_t corners[][4] = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {0x00FFFFFF, 0xFF000000, 0x80FF8040, 0x01010101},
        {0xFE123456, 0x7F89ABCD, 0xFFFF0000, 0x0000FF00},
        {0x00000000, 0x00000000, 0x00000000, 0xFFFFFFFF},
    };
    const uint32_t palette[4] = {0xFF102030, 0x80FFFFFF, 0x00ABCDEF, 0xC0FF00FF};
    const uint8_t indices[] = {0, 1, 2, 3};
    const Dudi::PaletteSource paletted{indices, palette};
    const uint32_t paletteCorners[4] = {palette[0], palette[1], palette[2], palette[3]};
    const int32_t steps[][2] = {{0, 0}, {1, 0xFFFF}, {0x4F1B, -0x9E37}, {-0x10001, 0x7FFF}};
    const uint32_t starts[][2] = {{0, 0}, {0xFFFF, 0xFFFE}, {0x8000, 0x0001}, {0x1234, 0xFEDC}};
    for (int scale : {-1, 0, 1, 128, 255, 256})
        for (const auto& start : starts)
            for (const auto& step : steps)
            {
                const __m128i scales = _mm_set1_epi16(short(scale < 0 ? 0 : scale));
                Dudi::SampleSteps lanes(start[0], start[1], step[0], step[1]);
                uint32_t u = start[0];
                uint32_t v = start[1];
                for (int column = 0; column < 40; ++column)
                {
                    const auto check = [&](const auto& pixels, const uint32_t* at)
                    {
                        const __m128i sample =
                            scale < 0 ? Dudi::BilinearSample<false>(pixels, 0, 2, lanes, scales)
                                      : Dudi::BilinearSample<true>(pixels, 0, 2, lanes, scales);
                        const Dudi::SampleLanes got(sample);
                        const PlainSample want = Plain(at, u, v, scale);
                        SCOPED_TRACE(testing::Message() << "scale " << scale << " u " << u << " v "
                                                        << v << " corners " << std::hex << at[0]);
                        EXPECT_EQ(got.Blue(), want.blue);
                        EXPECT_EQ(got.Green(), want.green);
                        EXPECT_EQ(got.Red(), want.red);
                        EXPECT_EQ(got.Weight(), want.weight);
                    };
                    for (const auto& four : corners)
                        check(Dudi::WordSource{four}, four);
                    check(paletted, paletteCorners);
                    lanes.Next();
                    u += uint32_t(step[0]);
                    v += uint32_t(step[1]);
                }
            }
}

} // namespace
