// The 32-bit span routines: golden pixels for each pixel rule and threshold, the texel and
// bilinear reads at the texture's edges, and what every routine must keep: its pixels within
// the frame's coverage, its reads within the texture and its vertices unchanged.
#include "raster/SWTriRoutines.h"
#include "raster/SWTriStrip.h"
#include "raster/SWTriTable.h"
#include "raster/SWTriTexels.h"

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using namespace Dudi;
using RasterTest::Canvas;
using RasterTest::Vertex;

constexpr SWTriTint kWhite{255, 255, 255, 255};

// Fills the whole canvas with two triangles. Pixel (x, y) reads texel (x, y) moved by the
// offsets; with half a texel the bilinear routines sample each texel at its centre.
void Fill(SWTriFunc routine, Canvas& canvas, const SWTriTexInfo& texInfo, const SWTriTint& tint,
          uint32_t vertexColour, double uOffset, double vOffset)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    const SWTriFixedVertex first[3] = {Vertex(0, 0, vertexColour, uOffset, vOffset),
                                       Vertex(w, 0, vertexColour, w + uOffset, vOffset),
                                       Vertex(0, h, vertexColour, uOffset, h + vOffset)};
    const SWTriFixedVertex second[3] = {Vertex(w, 0, vertexColour, w + uOffset, vOffset),
                                        Vertex(w, h, vertexColour, w + uOffset, h + vOffset),
                                        Vertex(0, h, vertexColour, uOffset, h + vOffset)};
    routine(first, canvas.Bits(), canvas.Pitch(), &texInfo, &tint);
    routine(second, canvas.Bits(), canvas.Pitch(), &texInfo, &tint);
}

// One routine over a uniform 2 x 2 texture and a uniform destination: every pixel must come
// out as the expected golden value.
struct PixelCase
{
    const char* name;
    SWTriFunc routine;
    uint32_t destination;
    uint32_t texel;
    uint32_t vertexColour;
    SWTriTint tint;
    uint32_t expected;
};

class PixelRules : public testing::TestWithParam<PixelCase>
{
};

TEST_P(PixelRules, GiveTheGoldenPixel)
{
    const PixelCase& c = GetParam();
    const uint32_t texels[4] = {c.texel, c.texel, c.texel, c.texel};
    const SWTriTexInfo texInfo{texels, 2, 4};
    Canvas canvas(2, 2, c.destination);
    const bool bilinear = c.routine == SWTri_ARGB8888_TexBilinear ||
                          c.routine == SWTri_ARGB8888_TexAlphaBilinear ||
                          c.routine == SWTri_XRGB8888_TexAlphaBilinear;
    const double offset = bilinear ? 0.5 : 0.0;
    Fill(c.routine, canvas, texInfo, c.tint, c.vertexColour, offset, offset);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 2; ++x)
        {
            EXPECT_EQ(canvas.At(x, y), c.expected)
                << std::hex << "got 0x" << canvas.At(x, y) << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.GuardTouched(c.destination), 0);
}

constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr uint32_t kOpaqueRed = 0xFFFF0000;

INSTANTIATE_TEST_SUITE_P(
    Argb, PixelRules,
    testing::Values(
        // Gouraud: above 240.0 opaque, 240.0 down to 8.0 exclusive blended, 8.0 skipped.
        PixelCase{"GouraudAlpha240Blends", SWTri_ARGB8888_Gouraud, kOpaqueBlue, 0, 0xF0FF0000,
                  kWhite, 0xFFEF000F},
        PixelCase{"GouraudAlpha241IsOpaque", SWTri_ARGB8888_Gouraud, kOpaqueBlue, 0, 0xF1FF0000,
                  kWhite, 0xFFFF0000},
        PixelCase{"GouraudAlpha9Blends", SWTri_ARGB8888_Gouraud, kOpaqueBlue, 0, 0x09FF0000, kWhite,
                  0xFF0800F5},
        PixelCase{"GouraudAlpha8Skips", SWTri_ARGB8888_Gouraud, kOpaqueBlue, 0, 0x08FF0000, kWhite,
                  kOpaqueBlue},
        // The vertex colours are tinted once: 255 under 128 is 127.5, blended with weight 127.
        PixelCase{"GouraudTintHalvesTheVertexColour", SWTri_ARGB8888_GouraudTint, 0xFF000000, 0,
                  0xFFFFFFFF, SWTriTint{128, 128, 128, 128}, 0xFF3F3F3F},
        // Texel alpha: 8 skipped, 9 and 239 blended, 240 written opaque.
        PixelCase{"TexelAlpha8Skips", SWTri_ARGB8888_TexAlpha, kOpaqueBlue, 0x08FF0000, 0, kWhite,
                  kOpaqueBlue},
        PixelCase{"TexelAlpha9Blends", SWTri_ARGB8888_TexAlpha, kOpaqueBlue, 0x09FF0000, 0, kWhite,
                  0xFF0800F5},
        PixelCase{"TexelAlpha239Blends", SWTri_ARGB8888_TexAlpha, kOpaqueBlue, 0xEFFF0000, 0,
                  kWhite, 0xFFEE0010},
        PixelCase{"TexelAlpha240IsOpaque", SWTri_ARGB8888_TexAlpha, kOpaqueBlue, 0xF0FF0000, 0,
                  kWhite, kOpaqueRed},
        PixelCase{"HalfRedOverOpaqueBlue", SWTri_ARGB8888_TexAlpha, kOpaqueBlue, 0x80FF0000, 0,
                  kWhite, 0xFF7F007F},
        PixelCase{"HalfRedOverNothing", SWTri_ARGB8888_TexAlpha, 0x00000000, 0x80FF0000, 0, kWhite,
                  0x7FFE0000},
        // The tint alpha becomes a weight of (alpha * 255) >> 8.
        PixelCase{"TintAlpha240Blends", SWTri_ARGB8888_TexTint, kOpaqueBlue, kOpaqueRed, 0,
                  SWTriTint{240, 255, 255, 255}, 0xFFED0010},
        PixelCase{"TintAlpha241IsOpaque", SWTri_ARGB8888_TexTint, kOpaqueBlue, kOpaqueRed, 0,
                  SWTriTint{241, 255, 255, 255}, 0xFFFE0000},
        PixelCase{"TintAlpha0OverNothingLeavesThePixel", SWTri_ARGB8888_TexTint, 0x00123456,
                  kOpaqueRed, 0, SWTriTint{0, 255, 255, 255}, 0x00123456},
        PixelCase{"TexTintHalvesRed", SWTri_ARGB8888_TexTint, 0xFF000000, 0xFFFFFFFF, 0,
                  SWTriTint{255, 128, 255, 255}, 0xFF7FFEFE},
        // The tint takes effect twice in textured Gouraud-tint: red 255 comes out as 62.
        PixelCase{"TexGouraudTintTintsTwice", SWTri_ARGB8888_TexGouraudTint, 0xFF000000, 0xFFFFFFFF,
                  0xFFFFFFFF, SWTriTint{255, 128, 255, 255}, 0xFF3EFCFC},
        PixelCase{"TexIgnoresTheTexelAlpha", SWTri_ARGB8888_Tex, 0x11111111, 0x00123456, 0, kWhite,
                  0xFF123456},
        PixelCase{"BilinearWhiteComesOutAs253", SWTri_ARGB8888_TexBilinear, 0, 0xFFFFFFFF, 0,
                  kWhite, 0xFFFDFDFD}),
    [](const testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Xrgb, PixelRules,
    testing::Values(
        // The destination's top byte is neither read nor kept.
        PixelCase{"HalfRedOverBlue", SWTri_XRGB8888_TexAlpha, 0x000000FF, 0x80FF0000, 0, kWhite,
                  0xFF7F007E},
        PixelCase{"HalfRedOverBlueWithATopByte", SWTri_XRGB8888_TexAlpha, 0x800000FF, 0x80FF0000, 0,
                  kWhite, 0xFF7F007E},
        PixelCase{"TexelAlpha8LeavesEvenTheTopByte", SWTri_XRGB8888_TexAlpha, 0x40FFFFFF,
                  0x08FF0000, 0, kWhite, 0x40FFFFFF},
        PixelCase{"TexelAlpha9Blends", SWTri_XRGB8888_TexAlpha, 0x000000FF, 0x09FF0000, 0, kWhite,
                  0xFF0800F5},
        PixelCase{"TexelAlpha240IsOpaque", SWTri_XRGB8888_TexAlpha, 0x000000FF, 0xF0FF0000, 0,
                  kWhite, kOpaqueRed},
        // Weight 0 still writes and darkens 255 to 254.
        PixelCase{"TintAlpha0Darkens", SWTri_XRGB8888_TexTint, 0x00FFFFFF, 0xFFFFFFFF, 0,
                  SWTriTint{0, 255, 255, 255}, 0xFFFEFEFE},
        PixelCase{"TintAlpha240Blends", SWTri_XRGB8888_TexTint, 0x000000FF, kOpaqueRed, 0,
                  SWTriTint{240, 255, 255, 255}, 0xFFED000F},
        PixelCase{"TintAlpha241IsOpaque", SWTri_XRGB8888_TexTint, 0x000000FF, kOpaqueRed, 0,
                  SWTriTint{241, 255, 255, 255}, 0xFFFE0000},
        PixelCase{"GouraudAlpha240RedOverBlue", SWTri_XRGB8888_Gouraud, 0x000000FF, 0, 0xF0FF0000,
                  kWhite, 0xFFEF000E},
        PixelCase{"GouraudAlpha239WhiteOverWhite", SWTri_XRGB8888_Gouraud, 0x00FFFFFF, 0,
                  0xEFFFFFFF, kWhite, 0xFFFDFDFD},
        PixelCase{"GouraudAlpha8Skips", SWTri_XRGB8888_Gouraud, 0x12345678, 0, 0x08FFFFFF, kWhite,
                  0x12345678},
        PixelCase{"TexGouraudTintTintsTwice", SWTri_XRGB8888_TexGouraudTint, 0, 0xFFFFFFFF,
                  0xFFFFFFFF, SWTriTint{255, 128, 255, 255}, 0xFF3EFCFC},
        PixelCase{"BilinearOpaqueWhiteIsWrittenOpaque", SWTri_XRGB8888_TexAlphaBilinear, 0x00000000,
                  0xFFFFFFFF, 0, kWhite, 0xFFFDFDFD}),
    [](const testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

// Point sampling has no per-axis wrap: a column at the width reads the next row, and past
// the last texel everything is transparent black.
TEST(TexelReads, PointSamplesRunIntoTheNextRowAndThenReadZero)
{
    const uint32_t texels[4] = {0xFF0000AA, 0xFF0000BB, 0xFF0000CC, 0xFF0000DD};
    const SWTriTexInfo texInfo{texels, 2, 4};
    Canvas opaque(4, 2, 0x12345678);
    Fill(SWTri_ARGB8888_Tex, opaque, texInfo, kWhite, 0, 0, 0);
    EXPECT_EQ(opaque.At(0, 0), 0xFF0000AAu);
    EXPECT_EQ(opaque.At(2, 0), 0xFF0000CCu);
    EXPECT_EQ(opaque.At(3, 0), 0xFF0000DDu);
    EXPECT_EQ(opaque.At(1, 1), 0xFF0000DDu);
    EXPECT_EQ(opaque.At(2, 1), 0xFF000000u); // index 4: past the texture, written as black
    EXPECT_EQ(opaque.At(3, 1), 0xFF000000u);

    Canvas blended(4, 2, 0x12345678);
    Fill(SWTri_ARGB8888_TexAlpha, blended, texInfo, kWhite, 0, 0, 0);
    EXPECT_EQ(blended.At(1, 1), 0xFF0000DDu);
    EXPECT_EQ(blended.At(2, 1), 0x12345678u); // transparent black is skipped
    EXPECT_EQ(blended.At(3, 1), 0x12345678u);
}

TEST(TexelReads, BilinearNeighboursComeFromTheTexelArray)
{
    const uint32_t blue = 0xFF0000FF;
    const uint32_t red = 0xFFFF0000;
    const uint32_t twoRows[4] = {blue, blue, red, red};
    const SWTriTexInfo texInfo{twoRows, 2, 4};
    // Half-way past the first row's last texel: half of it and half of the next row's first.
    EXPECT_EQ(SWTri_FetchBilinear(texInfo, 0x18000, 0), 0xFE7E007Eu);
    // At a texel's corner the texel alone counts, with weight 254.
    EXPECT_EQ(SWTri_FetchBilinear(texInfo, 0x10000, 0), 0xFE0000FDu);

    // A single grey texel fades to half over the last half texel in every direction.
    const uint32_t grey = 0xFF808080;
    const SWTriTexInfo single{&grey, 1, 1};
    EXPECT_EQ(SWTri_FetchBilinear(single, 0, 0), 0xFE7F7F7Fu);
    for (const auto& [u, v] :
         {std::pair{0x8000, 0}, std::pair{-0x8000, 0}, std::pair{0, 0x8000}, std::pair{0, -0x8000}})
    {
        EXPECT_EQ(SWTri_FetchBilinear(single, u, v), 0x7F3F3F3Fu) << u << "," << v;
    }
}

TEST(TexelReads, BilinearRoutinesMixTheNextRowAndTransparentBelow)
{
    const uint32_t white = 0xFFFFFFFF;
    const uint32_t black = 0xFF000000;
    // Sampled half-way between texel centres along each row: the last column mixes in the
    // next row's first texel.
    const uint32_t whiteOverBlack[4] = {white, white, black, black};
    Canvas rows(2, 1, 0);
    Fill(SWTri_ARGB8888_TexBilinear, rows, SWTriTexInfo{whiteOverBlack, 2, 4}, kWhite, 0, 1.0, 0.5);
    EXPECT_EQ(rows.At(0, 0), 0xFFFDFDFDu);
    EXPECT_EQ(rows.At(1, 0), 0xFF7E7E7Eu);

    // Sampled half-way below the last row, half the weight falls on transparent black.
    const uint32_t oneRow[2] = {white, white};
    Canvas below(2, 1, 0);
    Fill(SWTri_ARGB8888_TexBilinear, below, SWTriTexInfo{oneRow, 2, 2}, kWhite, 0, 0.5, 1.0);
    EXPECT_EQ(below.At(0, 0), 0xFF7E7E7Eu);
    EXPECT_EQ(below.At(1, 0), 0xFF7E7E7Eu);
}

// What every routine keeps, whatever its rule: pixels only where the frame covers, texel
// reads only inside the texture (the sanitizer watches the texel array), the vertices as
// given, and on XRGB destinations 0xFF in the top byte of every pixel written.
struct RoutineCase
{
    const char* name;
    SWTriFunc routine;
    bool xrgb;
};

class EveryRoutine : public testing::TestWithParam<RoutineCase>
{
};

TEST_P(EveryRoutine, DrawsOnlyInsideItsTriangleAndChangesNoVertex)
{
    const RoutineCase& c = GetParam();
    std::vector<uint32_t> texels(5 * 3);
    for (size_t i = 0; i < texels.size(); ++i)
    {
        texels[i] = uint32_t(i * 0x11) << 24 | uint32_t(0x00345678 + i * 0x010203);
    }
    const SWTriTexInfo texInfo{texels.data(), 5, uint32_t(texels.size())};
    const SWTriTint tint{200, 100, 150, 250};
    const SWTriFixedVertex triangles[][3] = {
        // Texture coordinates running far past the texture and below zero.
        {Vertex(1.5, 0.25, 0xFF20C040, -7, -3), Vertex(21.75, 6.5, 0x80FF8000, 19, 2),
         Vertex(4.25, 13.75, 0x10FFFFFF, 3, 40)},
        // A sliver narrower than a pixel at its middle row.
        {Vertex(3, 1, 0xFFFFFFFF, 0, 0), Vertex(3.01, 7.5, 0xFF000000, 5, 3),
         Vertex(3.5, 14, 0xFFFFFFFF, 0, 3)},
    };
    for (const auto& triangle : triangles)
    {
        Canvas coverage(24, 16);
        RasterTest::CountPixels(triangle, coverage.Bits(), coverage.Pitch(), nullptr, nullptr);
        Canvas canvas(24, 16, 0x40302010);
        SWTriFixedVertex given[3];
        std::memcpy(given, triangle, sizeof(given));
        c.routine(given, canvas.Bits(), canvas.Pitch(), &texInfo, &tint);
        EXPECT_EQ(std::memcmp(given, triangle, sizeof(given)), 0);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 24; ++x)
            {
                const uint32_t pixel = canvas.At(x, y);
                if (pixel == 0x40302010)
                {
                    continue;
                }
                EXPECT_EQ(coverage.At(x, y), 1u) << x << "," << y;
                if (c.xrgb)
                {
                    EXPECT_EQ(pixel >> 24, 0xFFu) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(canvas.GuardTouched(0x40302010), 0);
    }
}

#define ROUTINE(routine, xrgb)                                                                     \
    RoutineCase                                                                                    \
    {                                                                                              \
#routine, routine, xrgb                                                                    \
    }

INSTANTIATE_TEST_SUITE_P(
    Named, EveryRoutine,
    testing::Values(
        ROUTINE(SWTri_ARGB8888_Gouraud, false), ROUTINE(SWTri_ARGB8888_GouraudTint, false),
        ROUTINE(SWTri_ARGB8888_Tex, false), ROUTINE(SWTri_ARGB8888_TexBilinear, false),
        ROUTINE(SWTri_ARGB8888_TexTint, false), ROUTINE(SWTri_ARGB8888_TexTintBilinear, false),
        ROUTINE(SWTri_ARGB8888_TexGouraud, false),
        ROUTINE(SWTri_ARGB8888_TexGouraudBilinear, false),
        ROUTINE(SWTri_ARGB8888_TexGouraudTint, false),
        ROUTINE(SWTri_ARGB8888_TexGouraudTintBilinear, false),
        ROUTINE(SWTri_ARGB8888_TexAlpha, false), ROUTINE(SWTri_ARGB8888_TexAlphaBilinear, false),
        ROUTINE(SWTri_ARGB8888_TexAlphaTint, false),
        ROUTINE(SWTri_ARGB8888_TexAlphaTintBilinear, false),
        ROUTINE(SWTri_ARGB8888_TexAlphaGouraud, false),
        ROUTINE(SWTri_ARGB8888_TexAlphaGouraudBilinear, false),
        ROUTINE(SWTri_ARGB8888_TexAlphaGouraudTint, false),
        ROUTINE(SWTri_ARGB8888_TexAlphaGouraudTintBilinear, false),
        ROUTINE(SWTri_XRGB8888_Gouraud, true), ROUTINE(SWTri_XRGB8888_GouraudTint, true),
        ROUTINE(SWTri_XRGB8888_TexTint, true), ROUTINE(SWTri_XRGB8888_TexTintBilinear, true),
        ROUTINE(SWTri_XRGB8888_TexGouraud, true), ROUTINE(SWTri_XRGB8888_TexGouraudBilinear, true),
        ROUTINE(SWTri_XRGB8888_TexGouraudTint, true),
        ROUTINE(SWTri_XRGB8888_TexGouraudTintBilinear, true),
        ROUTINE(SWTri_XRGB8888_TexAlpha, true), ROUTINE(SWTri_XRGB8888_TexAlphaBilinear, true),
        ROUTINE(SWTri_XRGB8888_TexAlphaTint, true),
        ROUTINE(SWTri_XRGB8888_TexAlphaTintBilinear, true),
        ROUTINE(SWTri_XRGB8888_TexAlphaGouraud, true),
        ROUTINE(SWTri_XRGB8888_TexAlphaGouraudBilinear, true),
        ROUTINE(SWTri_XRGB8888_TexAlphaGouraudTint, true),
        ROUTINE(SWTri_XRGB8888_TexAlphaGouraudTintBilinear, true)),
    [](const testing::TestParamInfo<RoutineCase>& info) { return info.param.name; });

// A clipped triangle is drawn as a fan from one window of records; the Gouraud-tint routines
// tint their own copy, so every fan triangle shows the same colour.
TEST(GouraudTintFan, EveryFanTriangleIsTintedAlike)
{
    SWTri_InitTable();
    const SWTriVertex triangle[] = {
        {4, -4, 0, 0, 0xFFFFFFFF}, {10, 8, 0, 0, 0xFFFFFFFF}, {-6, 16, 0, 0, 0xFFFFFFFF}};
    const SWTriTint tint{128, 128, 128, 128};
    for (const auto& [format, expected] : {std::pair{SWTRI_FORMAT_ARGB8888, 0xFF3F3F3Fu},
                                           std::pair{SWTRI_FORMAT_XRGB8888, 0xFF3F3F3Fu}})
    {
        Canvas canvas(10, 10, 0xFF000000);
        SWTri_DrawStrip({0, 0, 10, 10}, tint, triangle, 3, nullptr, canvas.Bits(),
                        int32_t(canvas.Pitch()), format, false, true);
        int drawn = 0;
        for (int y = 0; y < 10; ++y)
        {
            for (int x = 0; x < 10; ++x)
            {
                if (canvas.At(x, y) != 0xFF000000)
                {
                    EXPECT_EQ(canvas.At(x, y), expected) << x << "," << y;
                    ++drawn;
                }
            }
        }
        EXPECT_GT(drawn, 60) << std::hex << format;
    }
}

} // namespace
