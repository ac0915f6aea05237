#include "graphics/DrawMode.h"
#include "graphics/MemoryImage.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>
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
constexpr bool kFast = true;
constexpr bool kFiltered = false;

// ---- Clipping the rectangles ---------------------------------------------------------------

struct ClipCase
{
    const char* name;
    Rect clip;
    bool kept;
    Rect clipped;
    DoubleRect area;
    DoubleRect mirroredArea;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipStretchTest : public ::testing::TestWithParam<ClipCase>
{
protected:
    // A 4 x 2 source part stretched to 8 x 4: half a source pixel per destination pixel.
    const Rect mDest{10, 10, 8, 4};
    const Rect mSource{0, 1, 4, 2};
};

void ExpectArea(const DoubleRect& actual, const DoubleRect& expected)
{
    EXPECT_DOUBLE_EQ(actual.mX, expected.mX);
    EXPECT_DOUBLE_EQ(actual.mY, expected.mY);
    EXPECT_DOUBLE_EQ(actual.mWidth, expected.mWidth);
    EXPECT_DOUBLE_EQ(actual.mHeight, expected.mHeight);
}

TEST_P(ClipStretchTest, CutsTheSourceInProportionOnTheSideTheStretchReadsFrom)
{
    const ClipCase& c = GetParam();
    for (const bool mirror : {false, true})
    {
        Rect clipped;
        DoubleRect area;
        const bool kept =
            mirror ? MemoryImage::ClipStretchRectsMirror(mDest, clipped, mSource, c.clip, area)
                   : MemoryImage::ClipStretchRects(mDest, clipped, mSource, c.clip, area);
        ASSERT_EQ(kept, c.kept) << (mirror ? "mirrored" : "straight");
        if (!c.kept)
            continue;
        EXPECT_EQ(clipped, c.clipped);
        // Mirrored, cutting the destination's right edge removes the source's left side.
        ExpectArea(area, mirror ? c.mirroredArea : c.area);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ClipStretchTest,
    ::testing::Values(
        ClipCase{"None", {0, 0, 100, 100}, true, {10, 10, 8, 4}, {0, 1, 4, 2}, {0, 1, 4, 2}},
        ClipCase{"Left", {12, 0, 100, 100}, true, {12, 10, 6, 4}, {1, 1, 3, 2}, {0, 1, 3, 2}},
        ClipCase{
            "Top", {0, 11, 100, 100}, true, {10, 11, 8, 3}, {0, 1.5, 4, 1.5}, {0, 1.5, 4, 1.5}},
        ClipCase{"Right", {0, 0, 15, 100}, true, {10, 10, 5, 4}, {0, 1, 2.5, 2}, {1.5, 1, 2.5, 2}},
        ClipCase{"Bottom", {0, 0, 100, 13}, true, {10, 10, 8, 3}, {0, 1, 4, 1.5}, {0, 1, 4, 1.5}},
        ClipCase{"Outside", {0, 0, 5, 5}, false, {}, {}, {}},
        ClipCase{"Touching", {18, 10, 5, 5}, false, {}, {}, {}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

// ---- Drawing -----------------------------------------------------------------------------

// A destination of width x height words, all `background`.
struct Canvas
{
    Canvas(int width, int height, uint32_t background) : image(nullptr)
    {
        FillWith(image, width, height, background);
    }
    MemoryImage image;
};

TEST(FastStretchTest, TwoColumnsToFourSampleColumnsZeroZeroOneOne)
{
    MemoryImage source(nullptr);
    Fill(source, 2, {0xFF102030, 0xFFC0D0E0});
    Canvas dest(6, 3, 0);
    dest.image.StretchBlt(&source, Rect(1, 1, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 6, 3),
                          Color::White, kNormal, kFast);
    // Opaque pixels take the untinted blit blend: 255/256 of each channel.
    const Words expected = {0, 0,          0,          0,          0,          0, //
                            0, 0xFF0F1F2F, 0xFF0F1F2F, 0xFFBFCFDF, 0xFFBFCFDF, 0, //
                            0, 0,          0,          0,          0,          0};
    EXPECT_EQ(Pixels(dest.image), expected);
    EXPECT_TRUE(GuardIntact(dest.image));
    EXPECT_TRUE(source.mDrawn);
}

TEST(FastStretchTest, ReductionSamplesEveryOtherPixelAndAlphaBlends)
{
    MemoryImage source(nullptr);
    // Columns 0 and 2 of rows 0 and 2 are the ones sampled.
    Fill(source, 4,
         {0xFF0000FF, 1, 0x00FFFFFF, 2, //
          3, 4, 5, 6,                   //
          0x80FFFFFF, 7, 0xFF00FF00, 8, //
          9, 10, 11, 12});
    Canvas dest(2, 2, 0xFF000000);
    dest.image.StretchBlt(&source, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2),
                          Color::White, kNormal, kFast);
    // A transparent source pixel leaves its destination pixel alone; half white over black
    // gives 127.
    EXPECT_EQ(Pixels(dest.image), (Words{0xFF0000FE, 0xFF000000, 0xFF7F7F7F, 0xFF00FE00}));
}

TEST(FastStretchTest, AColourOtherThanWhiteDrawsNothingButNotesAChange)
{
    MemoryImage source(nullptr);
    FillWith(source, 2, 2, 0xFFFFFFFF);
    Canvas dest(4, 4, 0xFF000000);
    const int changes = dest.image.mBitsChangedCount;
    dest.image.StretchBlt(&source, Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4),
                          Color(255, 0, 0), kNormal, kFast);
    EXPECT_EQ(Pixels(dest.image), Words(16, 0xFF000000));
    EXPECT_EQ(dest.image.mBitsChangedCount, changes + 1);
}

// Stretches the source's 2 x 2 corner onto (0, 0, 4, 4) of an opaque black 8 x 8 image,
// nearest-pixel and filtered, expecting neither a pixel drawn nor a change noted.
void ExpectNothingStretched(Dudi::Image& source, const Rect& clip)
{
    for (const bool fast : {kFast, kFiltered})
    {
        Canvas dest(8, 8, 0xFF000000);
        const int changes = dest.image.mBitsChangedCount;
        dest.image.StretchBlt(&source, Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), clip, Color::White,
                              kNormal, fast);
        EXPECT_EQ(Pixels(dest.image), Words(64, 0xFF000000));
        EXPECT_EQ(dest.image.mBitsChangedCount, changes);
        EXPECT_TRUE(source.mDrawn);
    }
}

TEST(StretchTest, AnEmptyClippedDestinationDrawsNothingAndNotesNoChange)
{
    MemoryImage source(nullptr);
    FillWith(source, 2, 2, 0xFFFFFFFF);
    ExpectNothingStretched(source, Rect(4, 0, 4, 8));
}

TEST(StretchTest, ASourceThatIsNoMemoryImageDrawsNothing)
{
    Dudi::Image plain;
    plain.mWidth = 2;
    plain.mHeight = 2;
    ExpectNothingStretched(plain, Rect(0, 0, 8, 8));
}

// One filtered stretch of a source onto a fresh destination, returning its pixels.
Words Filtered(int srcWidth, const Words& source, int destWidth, int destHeight,
               uint32_t background = 0, bool palettise = false)
{
    MemoryImage src(nullptr);
    Fill(src, srcWidth, source);
    if (palettise)
    {
        EXPECT_TRUE(src.Palletize());
    }
    Canvas dest(destWidth, destHeight, background);
    dest.image.StretchBlt(&src, Rect(0, 0, destWidth, destHeight),
                          Rect(0, 0, srcWidth, int(source.size()) / srcWidth),
                          Rect(0, 0, destWidth, destHeight), Color::Black, kNormal, kFiltered);
    EXPECT_TRUE(GuardIntact(dest.image));
    if (palettise)
    {
        EXPECT_TRUE(src.mColorTable) << "a palettised source is read through its palette";
    }
    return Pixels(dest.image);
}

TEST(FilteredStretchTest, HalvingAveragesNeighboursUntinted)
{
    // Two source columns share one destination pixel half and half; the colour argument
    // (black here) does not tint. The result is then laid over the destination with its
    // own alpha, which takes 255/256 of each channel.
    EXPECT_EQ(Filtered(2, {0xFF643200, 0xFFC997FF}, 1, 1), (Words{0xFF95637E}));
}

TEST(FilteredStretchTest, EnlargingMixesTheTwoNearestSourcePixels)
{
    // Both ends meet: destination pixels 1 and 2 lie a third and two thirds of the way.
    EXPECT_EQ(Filtered(2, {0xFF000000, 0xFF0000FF}, 4, 1),
              (Words{0xFF000000, 0xFF000054, 0xFF0000AA, 0xFF0000FE}));
}

TEST(FilteredStretchTest, RowsAreResampledLikeColumnsWithWeightsOf256)
{
    EXPECT_EQ(Filtered(1, {0xFF000010, 0xFF000030, 0xFF0000F0, 0xFF000070}, 1, 2),
              (Words{0xFF00001F, 0xFF0000AF}));
    EXPECT_EQ(Filtered(1, {0xFF000000, 0xFF0000FF}, 1, 4),
              (Words{0xFF000000, 0xFF000054, 0xFF0000A9, 0xFF0000FE}));
    // Five rows onto three: each destination row takes parts of two or three source rows,
    // and the truncated weights of 0.6 x 256 leave alpha 254.
    EXPECT_EQ(Filtered(1, {0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF0000FF, 0xFF00FF00}, 1, 3),
              (Words{0xFE000064, 0xFE000064, 0xFE009664}));
}

TEST(FilteredStretchTest, AUniformOpaqueSourceGivesOneColourEverywhere)
{
    const uint32_t colour = 0xFF8040C0;
    // Enlarging, and halving, whose weights are whole numbers.
    EXPECT_EQ(Filtered(3, Words(9, colour), 7, 5), Words(35, 0xFF7F3FBF));
    EXPECT_EQ(Filtered(8, Words(64, colour), 4, 4), Words(16, 0xFF7F3FBF));
    // Reducing 5 to 4 truncates each weight of 0.8 x 256 and loses a little of the
    // coverage: still one colour, a shade darker and at alpha 254 over transparent pixels.
    EXPECT_EQ(Filtered(5, Words(25, colour), 4, 4), Words(16, 0xFE7E3EBD));
}

TEST(FilteredStretchTest, BlendsPartialAlphaAndLeavesTransparentAreasAlone)
{
    EXPECT_EQ(Filtered(2, Words(4, 0x80FF0000), 1, 1, 0xFF0000FF), (Words{0xFF7F007F}));
    EXPECT_EQ(Filtered(4, Words(16, 0x00FFFFFF), 2, 2, 0x12345678), Words(4, 0x12345678));
}

TEST(FilteredStretchTest, APalettisedSourceIsReadThroughItsPalette)
{
    const Words source = {0xFF102030, 0xFFFFFFFF, 0x80FF0000, 0xFF102030, //
                          0x00000000, 0xFF00FF00, 0xFF102030, 0xFFFFFFFF, //
                          0xFF0000FF, 0x80FF0000, 0xFF00FF00, 0x00000000};
    EXPECT_EQ(Filtered(4, source, 7, 5, 0xFF808080, true), Filtered(4, source, 7, 5, 0xFF808080));
    EXPECT_EQ(Filtered(4, source, 3, 2, 0xFF808080, true), Filtered(4, source, 3, 2, 0xFF808080));
}

// Larger filtered stretches pinned by a digest of their pixels, as the per-tap arithmetic
// drew them: enlarging evenly and unevenly, reducing, enlarging one way while reducing
// the other, clipped, and through a palette, over a patterned background partly translucent.
struct DigestCase
{
    const char* name;
    int sourceWidth;
    int sourceHeight;
    Rect dest;
    Rect src;
    Rect clip;
    bool palettise;
    uint64_t digest;
};

void PrintTo(const DigestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Source words of every alpha class: transparent and opaque pixels among partial ones of
// the alphas partial(random bits) gives, so that both the filtered alpha and the colours
// vary.
template <typename Partial>
Words StretchSource(int width, int height, int colours, Partial partial)
{
    Words words;
    uint32_t state = 0x2545F491u;
    for (int i = 0; i < width * height; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const uint32_t pick = state % 8;
        const uint32_t alpha = pick < 2 ? 0 : pick < 5 ? 255 : partial(state);
        words.push_back(alpha << 24 | (uint32_t(i % colours) * 0x3F1D27u & 0xFFFFFF));
    }
    return words;
}

class FilteredStretchDigestTest : public ::testing::TestWithParam<DigestCase>
{
};

TEST_P(FilteredStretchDigestTest, DrawsThePinnedPixels)
{
    const DigestCase& c = GetParam();
    MemoryImage source(nullptr);
    // A palette holds 40 colours at three partial alphas, opaque and clear.
    const auto partial = [&](uint32_t bits)
    { return c.palettise ? 0x40 * (bits % 3 + 1) : (bits >> 8) & 0xFF; };
    Fill(source, c.sourceWidth,
         StretchSource(c.sourceWidth, c.sourceHeight, c.palettise ? 40 : 1 << 24, partial));
    if (c.palettise)
    {
        ASSERT_TRUE(source.Palletize());
    }
    MemoryImage dest(nullptr);
    Fill(dest, 90, imagetest::Pattern(90 * 70));
    dest.StretchBlt(&source, c.dest, c.src, c.clip, Color::White, kNormal, kFiltered);
    EXPECT_TRUE(GuardIntact(dest));
    EXPECT_EQ(imagetest::Digest(Pixels(dest)), c.digest);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FilteredStretchDigestTest,
                         ::testing::Values(DigestCase{"Double",
                                                      37,
                                                      29,
                                                      {3, 2, 74, 58},
                                                      {0, 0, 37, 29},
                                                      {0, 0, 90, 70},
                                                      false,
                                                      0x76F3C27165E52251},
                                           DigestCase{"Uneven",
                                                      37,
                                                      29,
                                                      {-4, 5, 85, 61},
                                                      {5, 3, 19, 23},
                                                      {0, 0, 90, 70},
                                                      false,
                                                      0x6B4C8FC012F6181D},
                                           DigestCase{"Reduced",
                                                      37,
                                                      29,
                                                      {10, 7, 13, 11},
                                                      {0, 0, 37, 29},
                                                      {0, 0, 90, 70},
                                                      false,
                                                      0xF5EF55CA236D40CE},
                                           DigestCase{"WiderShorter",
                                                      37,
                                                      29,
                                                      {1, 1, 88, 9},
                                                      {2, 0, 33, 29},
                                                      {0, 0, 90, 70},
                                                      false,
                                                      0x8E06E1A72D70E11F},
                                           DigestCase{"Clipped",
                                                      37,
                                                      29,
                                                      {-7, -5, 100, 80},
                                                      {1, 2, 30, 25},
                                                      {3, 4, 61, 57},
                                                      false,
                                                      0x2635FECBF82D4B67},
                                           DigestCase{"Palettised",
                                                      37,
                                                      29,
                                                      {0, 0, 90, 70},
                                                      {0, 0, 37, 29},
                                                      {0, 0, 90, 70},
                                                      true,
                                                      0x614D35D128D59EFB}),
                         [](const ::testing::TestParamInfo<DigestCase>& info)
                         { return info.param.name; });

// ---- Clipping at every edge --------------------------------------------------------------

struct EdgeCase
{
    const char* name;
    Rect clip;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

const EdgeCase kEdges[] = {{"Left", {5, 0, 16, 16}},
                           {"Top", {0, 5, 16, 16}},
                           {"Right", {0, 0, 9, 16}},
                           {"Bottom", {0, 0, 16, 9}},
                           {"AllFour", {5, 4, 5, 6}}};

class StretchClipTest : public ::testing::TestWithParam<std::tuple<EdgeCase, bool>>
{
protected:
    // A patterned 16 x 16 source, partly translucent, drawn into (2, 2, 8, 8) of a 16 x 16
    // destination: its middle 4 x 4 enlarged twice by the nearest-pixel stretch, and all of
    // it halved by the filtered one (whose weights are whole numbers either way).
    Words Draw(const Rect& clip)
    {
        MemoryImage source(nullptr);
        Fill(source, 16, imagetest::Pattern(256));
        Canvas dest(16, 16, 0xFF204060);
        const bool fast = std::get<1>(GetParam());
        const Rect part = fast ? Rect(6, 6, 4, 4) : Rect(0, 0, 16, 16);
        dest.image.StretchBlt(&source, Rect(2, 2, 8, 8), part, clip, Color::White, kNormal, fast);
        EXPECT_TRUE(GuardIntact(dest.image));
        return Pixels(dest.image);
    }
};

TEST_P(StretchClipTest, DrawsOnlyInsideAndTheSameAsUnclipped)
{
    const Rect clip = std::get<0>(GetParam()).clip;
    const Words whole = Draw(Rect(0, 0, 16, 16));
    EXPECT_GT(imagetest::ExpectDrawnOnlyInside(Draw(clip), whole, 16, clip, 0xFF204060, true), 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, StretchClipTest,
                         ::testing::Combine(::testing::ValuesIn(kEdges), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<EdgeCase, bool>>& info)
                         {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Nearest" : "Filtered");
                         });

} // namespace
