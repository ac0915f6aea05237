// The 16-bit span routines: golden RGB565 and RGB555 pixels for each packing, blending and
// threshold rule, the texel and bilinear reads at the texture's edges, and what every routine
// must keep: the same pixels as its 32-bit sibling, reads only inside the texture, rows that
// follow the pitch, unchanged vertices and, in RGB555, bit 15 clear.
#include "raster/SWTriRoutines.h"

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using namespace Dudi;
using RasterTest::Canvas;
using RasterTest::Canvas16;
using RasterTest::Fill;
using RasterTest::Vertex;
using SWTriPixel16::Rgb555;
using SWTriPixel16::Rgb565;

// Full channels with full alpha, the tint that leaves colours unchanged.
constexpr SWTriTint kWhite{255, 255, 255, 255};
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
// Every channel at its maximum: 5, 6 and 5 bits in RGB565, 5 bits each in RGB555.
constexpr uint16_t kWhite565 = Rgb565(31, 63, 31);
constexpr uint16_t kWhite555 = Rgb555(31, 31, 31);

// One mode in both formats, with the pixel that each destination starts with and the pixel
// that the one-pixel destination must hold afterwards. The offsets move the texel
// coordinates of the pixel; for the bilinear routines 0.5 samples texel (0, 0) at its centre.
struct GoldenCase
{
    const char* name;
    // The same mode's routine for each format, filled in pairs by the MODE macro.
    SWTriFunc rgb565;
    SWTriFunc rgb555;
    // Texels are ARGB words, alpha in the top byte; the Fill helper reads them through an
    // SWTriTexInfo built from this vector.
    std::vector<uint32_t> texels;
    uint32_t texWidth;
    double uOffset;
    double vOffset;
    uint32_t vertexColour;
    SWTriTint tint;
    uint16_t destination565;
    uint16_t destination555;
    uint16_t expected565;
    uint16_t expected555;
};

// gtest calls this to print a parameter in failure messages, so a failure names the case rather
// than dumping its bytes.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

class GoldenPixels : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(GoldenPixels, InBothFormats)
{
    const GoldenCase& c = GetParam();
    // The third field is the total texel count, not the height: RowEndMixesInTheNextRow gives four
    // texels for a width of 2.
    const SWTriTexInfo texInfo{c.texels.data(), c.texWidth, uint32_t(c.texels.size())};
    for (const auto& [routine, destination, expected, format] :
         {std::tuple{c.rgb565, c.destination565, c.expected565, "RGB565"},
          std::tuple{c.rgb555, c.destination555, c.expected555, "RGB555"}})
    {
        // A one-pixel canvas filled with the destination pixel for this format, so a skipped write
        // leaves that pixel as it was.
        Canvas16 canvas(1, 1, destination);
        Fill(routine, canvas, texInfo, c.tint, c.vertexColour, c.uOffset, c.vOffset);
        EXPECT_EQ(canvas.At(0, 0), expected)
            << format << std::hex << ": got 0x" << canvas.At(0, 0) << ", expected 0x" << expected;
        // The guard must still hold this format's starting pixel, so nothing was written outside
        // the single pixel.
        EXPECT_EQ(canvas.GuardTouched(destination), 0) << format;
    }
}

// Expands to two arguments, the RGB565 and RGB555 routines of one mode, filling rgb565 and rgb555
// in that order.
#define MODE(name) SWTri_RGB565_##name, SWTri_RGB555_##name

const std::vector<uint32_t> kOneWhite = {kOpaqueWhite};
const std::vector<uint32_t> kOneGrey = {0xFF808080};
const std::vector<uint32_t> kRedBlue = {kOpaqueRed, kOpaqueBlue};

// In TintDividesBy256, 8 × 255 / 256 truncates to 7; 7 >> 2 leaves 1 in RGB565's six green bits
// while 7 >> 3 and 7 >> 3 leave 0 everywhere in RGB555.
INSTANTIATE_TEST_SUITE_P(
    Untextured, GoldenPixels,
    testing::Values(GoldenCase{"OpaqueVerticesWriteOpaque", MODE(Gouraud), kOneWhite, 1, 0, 0,
                               kOpaqueWhite, kWhite, 0x1234, 0x1234, kWhite565, kWhite555},
                    GoldenCase{"TransparentVerticesLeaveThePixel", MODE(Gouraud), kOneWhite, 1, 0,
                               0, 0x00FFFFFF, kWhite, 0x1234, 0x1234, 0x1234, 0x1234},
                    GoldenCase{"HalfBlackOverWhite", MODE(Gouraud), kOneWhite, 1, 0, 0, 0x80000000,
                               kWhite, kWhite565, kWhite555, Rgb565(14, 29, 14),
                               Rgb555(14, 14, 14)},
                    // Tinted alpha 254 is above 240: written opaque, blue cut to 0 by the tint.
                    GoldenCase{"TintedWhiteIsOpaque", MODE(GouraudTint), kOneWhite, 1, 0, 0,
                               kOpaqueWhite, SWTriTint{255, 255, 255, 0}, 0x1234, 0x1234,
                               Rgb565(31, 63, 0), Rgb555(31, 31, 0)},
                    // The tint divides by 256: channel 8 under 255 becomes 7, which packs lower.
                    GoldenCase{"TintDividesBy256", MODE(GouraudTint), kOneWhite, 1, 0, 0,
                               0xFF080808, kWhite, 0x1234, 0x1234, Rgb565(0, 1, 0),
                               Rgb555(0, 0, 0)}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// Packing truncates each channel: 0x123456 has red 18, green 52 and blue 86, giving 2, 13 and 10
// in RGB565 (0x11AA) and 2, 6 and 10 in RGB555 (0x08CA); alpha 0 is ignored by the plain textured
// routine. The TexAlpha cases bracket the thresholds: alpha 8 leaves the destination, 9 and 239
// blend, 240 writes opaque.
INSTANTIATE_TEST_SUITE_P(
    Nearest, GoldenPixels,
    testing::Values(
        GoldenCase{"TexPacksByTruncationAndIgnoresAlpha",
                   MODE(Tex),
                   {0x00123456},
                   1,
                   0,
                   0,
                   0,
                   kWhite,
                   kWhite565,
                   kWhite555,
                   0x11AA,
                   0x08CA},
        GoldenCase{
            "TexelAlpha8Skips", MODE(TexAlpha), {0x08FFFFFF}, 1, 0, 0, 0, kWhite, 0, 0, 0, 0},
        GoldenCase{"TexelAlpha9Blends",
                   MODE(TexAlpha),
                   {0x09FFFFFF},
                   1,
                   0,
                   0,
                   0,
                   kWhite,
                   0,
                   0,
                   Rgb565(1, 2, 1),
                   Rgb555(1, 1, 1)},
        GoldenCase{"TexelAlpha239Blends",
                   MODE(TexAlpha),
                   {0xEFFFFFFF},
                   1,
                   0,
                   0,
                   0,
                   kWhite,
                   0,
                   0,
                   Rgb565(29, 59, 29),
                   Rgb555(29, 29, 29)},
        GoldenCase{"TexelAlpha240IsOpaque",
                   MODE(TexAlpha),
                   {0xF0FFFFFF},
                   1,
                   0,
                   0,
                   0,
                   kWhite,
                   0,
                   0,
                   kWhite565,
                   kWhite555},
        GoldenCase{"HalfRedOverBlue",
                   MODE(TexAlpha),
                   {0x80FF0000},
                   1,
                   0,
                   0,
                   0,
                   kWhite,
                   Rgb565(0, 0, 31),
                   Rgb555(0, 0, 31),
                   Rgb565(15, 0, 14),
                   Rgb555(15, 0, 14)},
        GoldenCase{"TintAlpha241IsOpaque", MODE(TexTint), kOneWhite, 1, 0, 0, 0,
                   SWTriTint{241, 255, 255, 255}, 0, 0, kWhite565, kWhite555},
        GoldenCase{"TintAlpha240Blends", MODE(TexTint), kOneWhite, 1, 0, 0, 0,
                   SWTriTint{240, 255, 255, 255}, 0, 0, Rgb565(29, 59, 29), Rgb555(29, 29, 29)},
        GoldenCase{"TintHalvesTheColour", MODE(TexTint), kOneWhite, 1, 0, 0, 0,
                   SWTriTint{255, 128, 128, 128}, 0, 0, Rgb565(15, 31, 15), Rgb555(15, 15, 15)},
        // A weight of 0 still blends: the destination is scaled by 31/32.
        GoldenCase{"TintAlpha0DarkensTheDestination", MODE(TexTint), kOneWhite, 1, 0, 0, 0,
                   SWTriTint{0, 255, 255, 255}, kWhite565, kWhite555, Rgb565(30, 61, 30),
                   Rgb555(30, 30, 30)},
        GoldenCase{"VertexColourModulates", MODE(TexGouraud), kOneWhite, 1, 0, 0, 0xFFFF8000,
                   kWhite, 0, 0, Rgb565(31, 31, 0), Rgb555(31, 15, 0)},
        GoldenCase{"VertexAlphaWeighsTheTexel", MODE(TexAlphaGouraud), kOneWhite, 1, 0, 0,
                   0x80FFFFFF, kWhite, 0, 0, Rgb565(15, 31, 15), Rgb555(15, 15, 15)},
        // The vertices are tinted and then the tint applies again: 255 under 128 gives 62.
        GoldenCase{"GouraudTintTintsTwice", MODE(TexGouraudTint), kOneWhite, 1, 0, 0, kOpaqueWhite,
                   SWTriTint{255, 128, 128, 128}, 0, 0, Rgb565(7, 15, 7), Rgb555(7, 7, 7)},
        GoldenCase{"AlphaTintTexelAlpha240Blends",
                   MODE(TexAlphaTint),
                   {0xF0FFFFFF},
                   1,
                   0,
                   0,
                   0,
                   kWhite,
                   0,
                   0,
                   Rgb565(29, 59, 29),
                   Rgb555(29, 29, 29)},
        GoldenCase{"AlphaTintTexelAlpha241IsOpaque",
                   MODE(TexAlphaTint),
                   {0xF1FFFFFF},
                   1,
                   0,
                   0,
                   0,
                   kWhite,
                   0,
                   0,
                   kWhite565,
                   kWhite555}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// Texel coordinates of 0.5 land on a texel's centre; an offset of 0 or 1 on an axis puts the
// sample on the texel's edge, halving the texel's weight, so grey 128 falls from 15 to 7 in five
// bits. In RowEndMixesInTheNextRow texels 1 and 2 weigh half each, turning full red and blue into
// 15 and 15; in BlueAloneAtTheRightEdge the neighbour lies past the fourth texel and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Bilinear, GoldenPixels,
    testing::Values(
        // An opaque texel at its centre weighs 254: grey 128 comes out as 127.
        GoldenCase{"GreyAtItsCentre", MODE(TexAlphaBilinear), kOneGrey, 1, 0.5, 0.5, 0, kWhite, 0,
                   0, Rgb565(15, 31, 15), Rgb555(15, 15, 15)},
        GoldenCase{"GreyHalfATexelLeft", MODE(TexAlphaBilinear), kOneGrey, 1, 0, 0.5, 0, kWhite, 0,
                   0, Rgb565(7, 15, 7), Rgb555(7, 7, 7)},
        GoldenCase{"GreyHalfATexelRight", MODE(TexAlphaBilinear), kOneGrey, 1, 1, 0.5, 0, kWhite, 0,
                   0, Rgb565(7, 15, 7), Rgb555(7, 7, 7)},
        GoldenCase{"GreyHalfATexelAbove", MODE(TexAlphaBilinear), kOneGrey, 1, 0.5, 0, 0, kWhite, 0,
                   0, Rgb565(7, 15, 7), Rgb555(7, 7, 7)},
        GoldenCase{"GreyHalfATexelBelow", MODE(TexAlphaBilinear), kOneGrey, 1, 0.5, 1, 0, kWhite, 0,
                   0, Rgb565(7, 15, 7), Rgb555(7, 7, 7)},
        GoldenCase{"RedAndBlueHalfWay", MODE(TexAlphaBilinear), kRedBlue, 2, 1, 0.5, 0, kWhite, 0,
                   0, Rgb565(15, 0, 15), Rgb555(15, 0, 15)},
        GoldenCase{"BlueAloneAtTheRightEdge", MODE(TexAlphaBilinear), kRedBlue, 2, 2, 0.5, 0,
                   kWhite, kWhite565, kWhite555, Rgb565(15, 31, 30), Rgb555(15, 15, 30)},
        // The right-hand neighbour of the first row's last texel is the next row's first.
        GoldenCase{"RowEndMixesInTheNextRow", MODE(TexAlphaBilinear),
                   std::vector<uint32_t>{kOpaqueBlue, kOpaqueBlue, kOpaqueRed, kOpaqueRed}, 2, 2,
                   0.5, 0, kWhite, 0, 0, Rgb565(15, 0, 15), Rgb555(15, 0, 15)},
        GoldenCase{"SampleAlpha8Skips",
                   MODE(TexAlphaBilinear),
                   {0x09FFFFFF},
                   1,
                   0.5,
                   0.5,
                   0,
                   kWhite,
                   kWhite565,
                   kWhite555,
                   kWhite565,
                   kWhite555},
        GoldenCase{"SampleAlpha9Blends",
                   MODE(TexAlphaBilinear),
                   {0x0AFFFFFF},
                   1,
                   0.5,
                   0.5,
                   0,
                   kWhite,
                   kWhite565,
                   kWhite555,
                   Rgb565(30, 61, 30),
                   Rgb555(30, 30, 30)},
        GoldenCase{"SampleAlpha239Blends",
                   MODE(TexAlphaBilinear),
                   {0xF0FFFFFF},
                   1,
                   0.5,
                   0.5,
                   0,
                   kWhite,
                   kWhite565,
                   kWhite555,
                   Rgb565(30, 62, 30),
                   Rgb555(30, 30, 30)},
        GoldenCase{"SampleAlpha240IsOpaque",
                   MODE(TexAlphaBilinear),
                   {0xF1FFFFFF},
                   1,
                   0.5,
                   0.5,
                   0,
                   kWhite,
                   kWhite565,
                   kWhite555,
                   Rgb565(29, 59, 29),
                   Rgb555(29, 29, 29)},
        GoldenCase{"TransparentTexelsWriteBlack",
                   MODE(TexBilinear),
                   {0x00FFFFFF},
                   1,
                   0.5,
                   0.5,
                   0,
                   kWhite,
                   kWhite565,
                   kWhite555,
                   0,
                   0},
        GoldenCase{"TintAlpha0DarkensTheDestination", MODE(TexTintBilinear), kOneWhite, 1, 0.5, 0.5,
                   0, SWTriTint{0, 255, 255, 255}, kWhite565, kWhite555, Rgb565(30, 61, 30),
                   Rgb555(30, 30, 30)},
        GoldenCase{"AlphaTintHalvesRed", MODE(TexAlphaTintBilinear), kOneWhite, 1, 0.5, 0.5, 0,
                   SWTriTint{255, 128, 255, 255}, 0, 0, Rgb565(15, 62, 31), Rgb555(15, 31, 31)},
        GoldenCase{"AlphaTintSampleAlpha8Skips",
                   MODE(TexAlphaTintBilinear),
                   {0x09FFFFFF},
                   1,
                   0.5,
                   0.5,
                   0,
                   SWTriTint{255, 128, 255, 255},
                   kWhite565,
                   kWhite555,
                   kWhite565,
                   kWhite555},
        GoldenCase{"GouraudTintTintsTwice", MODE(TexGouraudTintBilinear), kOneWhite, 1, 0.5, 0.5,
                   kOpaqueWhite, SWTriTint{255, 128, 255, 255}, 0, 0, Rgb565(7, 61, 30),
                   Rgb555(7, 30, 30)},
        GoldenCase{"AlphaGouraudTintTintsTwice", MODE(TexAlphaGouraudTintBilinear), kOneWhite, 1,
                   0.5, 0.5, kOpaqueWhite, SWTriTint{255, 128, 255, 255}, 0, 0, Rgb565(7, 61, 30),
                   Rgb555(7, 30, 30)},
        GoldenCase{"VertexColourModulates", MODE(TexGouraudBilinear), kOneWhite, 1, 0.5, 0.5,
                   0xFFFF8000, kWhite, 0, 0, Rgb565(31, 31, 0), Rgb555(31, 15, 0)},
        GoldenCase{"AlphaVertexColourModulates", MODE(TexAlphaGouraudBilinear), kOneWhite, 1, 0.5,
                   0.5, 0xFFFF8000, kWhite, 0, 0, Rgb565(31, 31, 0), Rgb555(31, 15, 0)}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// The untextured alpha thresholds on the exact accumulator values: above 240.0 opaque, above
// 8.0 a blend by the whole part, and an accumulator below zero counts as a huge value.
TEST(GouraudAlpha, ThresholdsOnTheAccumulator)
{
    // One accumulator value for all three vertices, with the RGB565 and RGB555 pixels expected
    // from it.
    struct Case
    {
        int32_t alpha;
        uint16_t expected565;
        uint16_t expected555;
    };
    // In 16.16, 0x80000 is exactly 8.0, not above 8, so the starting 0x1234 stays; 0x80001 blends;
    // 0xF00000 is exactly 240.0 and still blends; 0xF00001 and -1 write opaque white.
    const Case cases[] = {
        {0x80000, 0x1234, 0x1234},
        {0x80001, 0x0A12, Rgb555(3, 15, 18)},
        {0xF00000, Rgb565(29, 59, 29), Rgb555(29, 29, 29)},
        {0xF00001, kWhite565, kWhite555},
        {-1, kWhite565, kWhite555},
    };
    for (const Case& c : cases)
    {
        // The colours start opaque white; the loop below then overwrites every vertex's alpha, so
        // the accumulator is the same at every pixel.
        SWTriFixedVertex vertices[3] = {Vertex(0, 0, kOpaqueWhite), Vertex(1, 0, kOpaqueWhite),
                                        Vertex(0, 1, kOpaqueWhite)};
        for (SWTriFixedVertex& vertex : vertices)
        {
            vertex.a = c.alpha;
        }
        for (const auto& [routine, expected] : {std::pair{SWTri_RGB565_Gouraud, c.expected565},
                                                std::pair{SWTri_RGB555_Gouraud, c.expected555}})
        {
            Canvas16 canvas(1, 1, 0x1234);
            // Untextured routines are called here with a null texture and the neutral tint.
            routine(vertices, canvas.Bits(), canvas.Pitch(), nullptr, &kWhite);
            EXPECT_EQ(canvas.At(0, 0), expected) << std::hex << "alpha 0x" << c.alpha;
        }
    }
}

// Point sampling has no per-axis wrap: a column at the width reads the next row, and past
// the last texel everything is transparent black.
TEST(SixteenBitTexelReads, PointSamplesRunIntoTheNextRowAndThenReadZero)
{
    // Two texels per row, four in all: pixel x of row y reads index 2y + x, so row 0 reaches
    // indexes 0 to 3 and row 1 indexes 2 to 5.
    const uint32_t texels[4] = {kOpaqueRed, 0xFF00FF00, kOpaqueBlue, kOpaqueWhite};
    const SWTriTexInfo texInfo{texels, 2, 4};
    const uint16_t fill = 0x1234;
    const uint16_t firstRow[4] = {Rgb565(31, 0, 0), Rgb565(0, 63, 0), Rgb565(0, 0, 31), kWhite565};
    const uint16_t secondRow[2] = {Rgb565(0, 0, 31), kWhite565};

    // Three canvases of 4×2 start from the same fill, so a skipped pixel keeps 0x1234.
    Canvas16 opaque(4, 2, fill);
    Fill(SWTri_RGB565_Tex, opaque, texInfo, kWhite, 0, 0, 0);
    Canvas16 blended(4, 2, fill);
    Fill(SWTri_RGB565_TexAlpha, blended, texInfo, kWhite, 0, 0, 0);
    Canvas16 tinted(4, 2, fill);
    // Tint alpha 241 lies above 240, so the tinted routine writes opaque (as in
    // TintAlpha241IsOpaque) instead of blending.
    Fill(SWTri_RGB565_TexTint, tinted, texInfo, SWTriTint{241, 255, 255, 255}, 0, 0, 0);
    for (int x = 0; x < 4; ++x)
    {
        EXPECT_EQ(opaque.At(x, 0), firstRow[x]) << x;
        EXPECT_EQ(blended.At(x, 0), firstRow[x]) << x;
    }
    // Row 1 columns 0 and 1 read indexes 2 and 3, the same blue and white as row 0 columns 2 and
    // 3.
    for (int x = 0; x < 2; ++x)
    {
        EXPECT_EQ(opaque.At(x, 1), secondRow[x]) << x;
    }
    // Indexes 4 and 5 lie past the texture: black opaque, skipped by alpha, black under a
    // tint whose alpha writes opaque.
    for (int x = 2; x < 4; ++x)
    {
        EXPECT_EQ(opaque.At(x, 1), 0) << x;
        EXPECT_EQ(blended.At(x, 1), fill) << x;
        EXPECT_EQ(tinted.At(x, 1), 0) << x;
    }
}

// Rows step by half the pitch in bytes, whatever padding follows each row.
TEST(SixteenBitRows, FollowThePitch)
{
    // Whole-power-of-two sizes keep the texel steps exact.
    constexpr int kWidth = 8;
    constexpr int kHeight = 4;
    std::vector<uint32_t> texels(kWidth * kHeight);
    for (size_t i = 0; i < texels.size(); ++i)
    {
        // Red and green are 0 and blue is i << 3, so truncating to five bits packs blue back to i;
        // with 32 texels i stays below 32, and in both formats the pixel equals i.
        texels[i] = 0xFF000000 | uint32_t(i) << 3; // blue = i
    }
    const SWTriTexInfo texInfo{texels.data(), kWidth, uint32_t(texels.size())};
    for (SWTriFunc routine : {SWTri_RGB565_Tex, SWTri_RGB555_Tex})
    {
        Canvas16 canvas(kWidth, kHeight, 0xFFFF);
        // Without padding after each row the test could not tell a pitch read in bytes from one
        // read in pixels.
        ASSERT_GT(canvas.Pitch(), uint32_t(kWidth * 2));
        Fill(routine, canvas, texInfo, kWhite, 0, 0, 0);
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = 0; x < kWidth; ++x)
            {
                // Pixel (x, y) reads texel y * 8 + x, whose packed value is that same number.
                EXPECT_EQ(canvas.At(x, y), y * kWidth + x) << x << "," << y;
            }
        }
        // The guard around the rows must still hold the fill 0xFFFF.
        EXPECT_EQ(canvas.GuardTouched(0xFFFF), 0);
    }
}

// Every 16-bit routine beside the 32-bit routine of the same mode.
struct RoutineCase
{
    const char* name;
    SWTriFunc routine;
    // The ARGB8888 routine of the same mode, used as the reference for coverage.
    SWTriFunc sibling;
    // Marks the RGB555 routine, which gets the bit-15 check.
    bool rgb555;
};

void PrintTo(const RoutineCase& c, std::ostream* os)
{
    *os << c.name;
}

class EverySixteenBitRoutine : public testing::TestWithParam<RoutineCase>
{
};

// In RGB555 the destination starts with bit 15 set, and every pixel written must have it
// clear.
TEST_P(EverySixteenBitRoutine, DrawsOnlyInsideItsTriangleAndReadsOnlyTheTexture)
{
    const RoutineCase& c = GetParam();
    // 0x9234 has bit 15 set, and for RGB555 0x8000 is passed as the mask that written pixels are
    // checked against.
    RasterTest::ExpectDrawsOnlyInside<uint16_t>(c.routine, 0x9234, 0, c.rgb555 ? 0x8000 : 0);
}

// With an opaque texture, opaque vertex colours and no tint every routine writes every pixel
// it covers, so the pixels written show the coverage: the same as the 32-bit routine's.
TEST_P(EverySixteenBitRoutine, CoversTheSamePixelsAsItsThirtyTwoBitSibling)
{
    const RoutineCase& c = GetParam();
    // Large enough that every tap of every sample lies inside: all weights are opaque.
    const std::vector<uint32_t> texels(64 * 64, kOpaqueWhite);
    const SWTriTexInfo texInfo{texels.data(), 64, uint32_t(texels.size())};
    int written = 0;
    for (const auto& shape : RasterTest::kAwkwardTriangles)
    {
        SWTriFixedVertex triangle[3];
        for (int i = 0; i < 3; ++i)
        {
            // The shapes hold 16.16 coordinates, so dividing by 65536 gives pixels; each vertex is
            // opaque white, and its texture coordinates are its position shifted by 8 on both
            // axes.
            triangle[i] = Vertex(shape[i].x / 65536.0, shape[i].y / 65536.0, kOpaqueWhite,
                                 shape[i].x / 65536.0 + 8, shape[i].y / 65536.0 + 8);
        }
        // Each canvas starts with a sentinel, so a pixel counts as written when it no longer holds
        // that value.
        Canvas wide(24, 16, 0x12345678);
        c.sibling(triangle, wide.Bits(), wide.Pitch(), &texInfo, &kWhite);
        Canvas16 narrow(24, 16, 0x1234);
        c.routine(triangle, narrow.Bits(), narrow.Pitch(), &texInfo, &kWhite);
        Canvas coverage(24, 16);
        // The attribute-free counting run gives the reference coverage: each pixel's count is how
        // often the frame visited it.
        RasterTest::CountPixels(triangle, coverage.Bits(), coverage.Pitch(), nullptr, nullptr);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 24; ++x)
            {
                const bool wideWritten = wide.At(x, y) != 0x12345678;
                EXPECT_EQ(narrow.At(x, y) != 0x1234, wideWritten) << x << "," << y;
                // A pixel written by the 32-bit routine must have been visited exactly once by the
                // counting run, and the reverse.
                EXPECT_EQ(wideWritten, coverage.At(x, y) == 1) << x << "," << y;
                written += wideWritten ? 1 : 0;
            }
        }
    }
    // The shapes must write more than 100 pixels between them, so the comparison cannot pass by
    // drawing nothing.
    EXPECT_GT(written, 100);
}

// Makes two cases for one mode, RGB565 then RGB555, both paired with the ARGB8888 routine of that
// mode.
#define ROUTINES(name)                                                                             \
    RoutineCase{"RGB565_" #name, SWTri_RGB565_##name, SWTri_ARGB8888_##name, false}, RoutineCase   \
    {                                                                                              \
        "RGB555_" #name, SWTri_RGB555_##name, SWTri_ARGB8888_##name, true                          \
    }

// Eighteen modes, two formats each: thirty-six cases, each run by both tests above.
INSTANTIATE_TEST_SUITE_P(
    Named, EverySixteenBitRoutine,
    testing::Values(ROUTINES(Gouraud), ROUTINES(GouraudTint), ROUTINES(Tex), ROUTINES(TexBilinear),
                    ROUTINES(TexTint), ROUTINES(TexTintBilinear), ROUTINES(TexGouraud),
                    ROUTINES(TexGouraudBilinear), ROUTINES(TexGouraudTint),
                    ROUTINES(TexGouraudTintBilinear), ROUTINES(TexAlpha),
                    ROUTINES(TexAlphaBilinear), ROUTINES(TexAlphaTint),
                    ROUTINES(TexAlphaTintBilinear), ROUTINES(TexAlphaGouraud),
                    ROUTINES(TexAlphaGouraudBilinear), ROUTINES(TexAlphaGouraudTint),
                    ROUTINES(TexAlphaGouraudTintBilinear)),
    [](const testing::TestParamInfo<RoutineCase>& info) { return info.param.name; });

} // namespace
