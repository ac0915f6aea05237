// The triangle front end: strip order, the mode flags it derives from the call, conversion
// to fixed point, clipping at every edge of the clip rectangle and the fan it dispatches.
#include "raster/SWTriStrip.h"

#include "raster/SWTriTable.h"

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace Dudi;
using RasterTest::Canvas;
using RasterTest::gCalls;

constexpr SWTriTint kWhite{255, 255, 255, 255};

// Each test starts from a freshly filled dispatch table and an empty call record, and TearDown
// refills the table again, so recorders, counters or null entries installed by one test never leak
// into the next.
class Strip : public testing::Test
{
protected:
    void SetUp() override
    {
        SWTri_InitTable();
        gCalls.clear();
    }
    void TearDown() override { SWTri_InitTable(); }

    // Every entry records its calls instead of drawing.
    static void RecordEverything()
    {
        // Installs recorder number N at entry N, so each recorded call names the entry the strip
        // code dispatched to; the flag cases below rely on this to check entry selection.
        for (int entry = 0; entry < kSWTriTableSize; ++entry)
        {
            gSWTriFuncs[entry] = RasterTest::kRecorders[size_t(entry)];
        }
    }

    // Untextured Gouraud triangles onto ARGB count pixel visits instead of drawing.
    static void CountGouraud() { gSWTriFuncs[SWTRI_GOURAUD] = RasterTest::CountPixels; }

    // Untextured ARGB with vertex colours and no linear blend: the same flags as the VertexColours
    // flag case. After CountGouraud, each pixel the rasteriser visits adds one to the canvas, so a
    // value of 1 means covered exactly once.
    static void DrawCounted(Canvas& canvas, const SWTriClipRect& clip,
                            const std::vector<SWTriVertex>& vertices)
    {
        SWTri_DrawStrip(clip, kWhite, vertices.data(), int(vertices.size()), nullptr, canvas.Bits(),
                        int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
    }
};

// Compares against the 16.16 fixed-point form of the expected corner, the same form as the 6 << 16
// checks elsewhere.
void ExpectCorner(const SWTriFixedVertex& vertex, double x, double y)
{
    EXPECT_EQ(vertex.x, RasterTest::Fix(x));
    EXPECT_EQ(vertex.y, RasterTest::Fix(y));
}

// Twice the signed area: positive for one winding, negative for the other.
int64_t Winding(const std::array<SWTriFixedVertex, 3>& v)
{
    // The cross product of two 16.16 differences has 32 fractional bits, and int64 keeps it from
    // overflowing; the shift brings it back to 16. Only the sign is used. Example: (0,0), (1,0),
    // (0,1) gives 65536 * 65536 >> 16 = 65536, positive.
    return (int64_t(v[1].x - v[0].x) * (v[2].y - v[0].y) -
            int64_t(v[2].x - v[0].x) * (v[1].y - v[0].y)) >>
           16;
}

// Strip triangle i uses vertices i, i+1, i+2, with odd triangles reordered to keep one winding.
// Triangle 0 is partly inside and gives the first call, triangle 1 is culled, and triangle 2 gives
// the second.
TEST_F(Strip, TrianglesFollowTheStripOrderEvenWhenOneIsClippedAway)
{
    RecordEverything();
    // Triangle 1 (vertices 1, 3, 2) lies wholly left of the clip rectangle; triangle 2 is
    // still taken as (2, 3, 4), keeping its winding.
    const SWTriVertex vertices[] = {{4, 4}, {-10, 2}, {-10, 12}, {-20, 8}, {6, 14}};
    Canvas canvas(16, 16);
    SWTri_DrawStrip({0, 0, 16, 16}, kWhite, vertices, 5, nullptr, canvas.Bits(),
                    int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
    ASSERT_EQ(gCalls.size(), 2u);
    const std::array<SWTriFixedVertex, 3> asGiven = {RasterTest::At(-10, 12),
                                                     RasterTest::At(-20, 8), RasterTest::At(6, 14)};
    // A positive product means the clipped triangle kept the winding of the vertices as listed,
    // even though one triangle before it produced no call.
    EXPECT_GT(Winding(asGiven) * Winding(gCalls[1].vertices), 0);
    bool hasVertex4 = false;
    for (const SWTriFixedVertex& vertex : gCalls[1].vertices)
    {
        // Vertex 4 lies inside the clip rectangle, so it must reach the routine unmoved, as
        // exactly 6 and 14 in 16.16.
        hasVertex4 = hasVertex4 || (vertex.x == (6 << 16) && vertex.y == (14 << 16));
    }
    EXPECT_TRUE(hasVertex4);
}

TEST_F(Strip, AQuadIsTheTrianglesZeroOneTwoAndOneThreeTwo)
{
    RecordEverything();
    const SWTriVertex quad[] = {{1, 1}, {9, 1}, {1, 7}, {9, 7}};
    Canvas canvas(12, 12);
    SWTri_DrawStrip({0, 0, 12, 12}, kWhite, quad, 4, nullptr, canvas.Bits(),
                    int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
    ASSERT_EQ(gCalls.size(), 2u);
    ExpectCorner(gCalls[0].vertices[0], 1, 1);
    ExpectCorner(gCalls[0].vertices[1], 9, 1);
    ExpectCorner(gCalls[0].vertices[2], 1, 7);
    // The odd triangle comes out as (1, 3, 2), not (1, 2, 3), which keeps the winding of triangle
    // 0.
    ExpectCorner(gCalls[1].vertices[0], 9, 1);
    ExpectCorner(gCalls[1].vertices[1], 9, 7);
    ExpectCorner(gCalls[1].vertices[2], 1, 7);
    // The destination pointer and pitch reach the routine exactly as given.
    EXPECT_EQ(gCalls[0].bits, canvas.Bits());
    EXPECT_EQ(gCalls[0].pitch, canvas.Pitch());
}

TEST_F(Strip, FewerThanThreeVerticesDrawNothing)
{
    RecordEverything();
    const SWTriVertex vertices[] = {{1, 1}, {9, 1}, {1, 7}};
    Canvas canvas(12, 12);
    // Counts 0, 1 and 2 form no triangle, so no entry may be called even though the array holds
    // three vertices.
    for (int count : {0, 1, 2})
    {
        SWTri_DrawStrip({0, 0, 12, 12}, kWhite, vertices, count, nullptr, canvas.Bits(),
                        int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
    }
    EXPECT_TRUE(gCalls.empty());
}

// The five flags and the format group, from what the call gives.
struct FlagCase
{
    const char* name;
    bool textured;
    bool hasAlpha;
    bool hasTrans;
    bool linearBlend;
    bool vertexColours;
    SWTriTint colour;
    int format;
    // Expected table index. The cases show its bits: 1 linear blend, 2 tint, 4 vertex colours, 8
    // alpha, 16 texture, and 32 times the format group (ARGB 0, XRGB 1, 565 2, 555 3). For
    // example, Everything is 16+8+4+2+1 = 31, and XrgbGroup is 32+16+8+2 = 58.
    int entry;
};

class StripFlags : public Strip, public testing::WithParamInterface<FlagCase>
{
};

TEST_P(StripFlags, SelectTheEntry)
{
    const FlagCase& c = GetParam();
    RecordEverything();
    const uint32_t texels[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    // The fields are texels, width, height, alpha flag and transparency flag. Either flag sets the
    // alpha bit, as cases 24 show.
    const SWTriTexture texture{texels, 2, 2, c.hasAlpha, c.hasTrans};
    const SWTriVertex vertices[] = {{1, 1}, {9, 1}, {1, 7}};
    Canvas canvas(12, 12);
    SWTri_DrawStrip({0, 0, 12, 12}, c.colour, vertices, 3, c.textured ? &texture : nullptr,
                    canvas.Bits(), int32_t(canvas.Pitch()), c.format, c.linearBlend,
                    c.vertexColours);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].entry, c.entry);
    // The call's colour must reach the routine unchanged as the tint, whichever entry is chosen.
    EXPECT_EQ(gCalls[0].tint.alpha, c.colour.alpha);
    EXPECT_EQ(gCalls[0].tint.red, c.colour.red);
    EXPECT_EQ(gCalls[0].tint.green, c.colour.green);
    EXPECT_EQ(gCalls[0].tint.blue, c.colour.blue);
    if (c.textured)
    {
        EXPECT_EQ(gCalls[0].texInfo.bits, texels);
        EXPECT_EQ(gCalls[0].texInfo.width, 2u);
        // The texel count is width times height, here 2 * 2.
        EXPECT_EQ(gCalls[0].texInfo.texelCount, 4u);
    }
}

constexpr SWTriTint kRed{255, 255, 0, 0};
constexpr SWTriTint kHalfWhite{128, 255, 255, 255};

// Only non-white tints set bit 2: a tint whose alpha alone is below 255 counts. A filtered texture
// also gets the alpha bit (25 = 16+8+1), and an unknown format falls back to the ARGB group (26).
INSTANTIATE_TEST_SUITE_P(
    Cases, StripFlags,
    testing::Values(
        FlagCase{"Untextured", false, false, false, false, false, kWhite, 0x8888, 0},
        FlagCase{"UntexturedFilteredIsBilinearOnly", false, false, false, true, false, kWhite,
                 0x8888, 1},
        FlagCase{"UntexturedTinted", false, false, false, false, false, kRed, 0x8888, 2},
        FlagCase{"TintByAlphaAlone", false, false, false, false, false, kHalfWhite, 0x8888, 2},
        FlagCase{"VertexColours", false, false, false, false, true, kWhite, 0x8888, 4},
        FlagCase{"OpaqueTexture", true, false, false, false, false, kWhite, 0x8888, 16},
        FlagCase{"FilteredOpaqueTextureBlends", true, false, false, true, false, kWhite, 0x8888,
                 25},
        FlagCase{"TextureWithAlpha", true, true, false, false, false, kWhite, 0x8888, 24},
        FlagCase{"TextureWithTransparentTexels", true, false, true, false, false, kWhite, 0x8888,
                 24},
        FlagCase{"TintedTexture", true, false, false, false, false, kRed, 0x8888, 18},
        FlagCase{"Everything", true, true, false, true, true, kRed, 0x8888, 31},
        FlagCase{"XrgbGroup", true, true, false, false, false, kRed, 0x888, 58},
        FlagCase{"Rgb565Group", true, true, false, false, false, kRed, 0x565, 90},
        FlagCase{"Rgb555Group", true, true, false, false, false, kRed, 0x555, 122},
        FlagCase{"UnknownFormatIsArgb", true, true, false, false, false, kRed, 0x1234, 26}),
    [](const testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST_F(Strip, ConvertsToFixedPointWithoutWrappingTextureCoordinates)
{
    RecordEverything();
    const uint32_t texels[8 * 4] = {};
    const SWTriTexture texture{texels, 8, 4, false, false};
    const SWTriVertex vertices[] = {
        {1.5f, 2.25f, -0.5f, 2.25f, 0x80402010},
        {9.75f, 2.25f, 0.125f, 0.5f, 0xFFFFFFFF},
        {1.5f, 7.5f, 1.0f, 1.0f, 0},
    };
    Canvas canvas(12, 12);
    SWTri_DrawStrip({0, 0, 12, 12}, kWhite, vertices, 3, &texture, canvas.Bits(),
                    int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
    ASSERT_EQ(gCalls.size(), 1u);
    const auto& v = gCalls[0].vertices;
    ExpectCorner(v[0], 1.5, 2.25);
    // u is scaled by the texture width and kept as it is, not wrapped into the texture: -0.5 * 8 =
    // -4 texels, in 16.16.
    EXPECT_EQ(v[0].u, -4 * 65536); // -0.5 of 8 texels
    EXPECT_EQ(v[0].v, 9 << 16);    // 2.25 of 4 texels
    // The vertex colour is split into its alpha, red, green and blue bytes, each as a 16.16 value.
    // From 0x80402010 that gives 0x80, 0x40, 0x20 and 0x10.
    EXPECT_EQ(v[0].a, 0x80 << 16);
    EXPECT_EQ(v[0].r, 0x40 << 16);
    EXPECT_EQ(v[0].g, 0x20 << 16);
    EXPECT_EQ(v[0].b, 0x10 << 16);
    // 0.125 * 8 = 1 and 0.5 * 4 = 2 texels.
    EXPECT_EQ(v[1].u, 1 << 16);
    EXPECT_EQ(v[1].v, 2 << 16);
    EXPECT_EQ(v[1].a, 255 << 16);
    // A vertex colour of 0 is transparent black.
    EXPECT_EQ(v[2].a, 0);
    EXPECT_EQ(v[2].r, 0);
    EXPECT_EQ(v[2].g, 0);
    EXPECT_EQ(v[2].b, 0);
    // u = 1.0 maps to exactly the width (8) and v = 1.0 to the height (4), one past the last
    // texel, unwrapped.
    EXPECT_EQ(v[2].u, 8 << 16);
    EXPECT_EQ(v[2].v, 4 << 16);
}

// With no texture and vertex colours off, no pixel may change, whatever the format, tint (entry 0
// or 2 in ARGB) or filtering.
TEST_F(Strip, UntexturedTrianglesWithoutVertexColoursDrawNothingInAnyFormat)
{
    const SWTriVertex vertices[] = {{0, 0}, {12, 0}, {0, 12}, {12, 12}};
    for (int format : {0x8888, 0x888, 0x565, 0x555})
    {
        for (const SWTriTint& colour : {kWhite, kRed})
        {
            for (bool linear : {false, true})
            {
                Canvas canvas(12, 12, 0x11223344);
                SWTri_DrawStrip({0, 0, 12, 12}, colour, vertices, 4, nullptr, canvas.Bits(),
                                int32_t(canvas.Pitch()), format, linear, false);
                EXPECT_EQ(canvas.At(3, 3), 0x11223344u) << std::hex << format;
                EXPECT_EQ(canvas.GuardTouched(0x11223344), 0);
            }
        }
    }
}

TEST_F(Strip, BeforeTheTableIsFilledNothingIsDrawn)
{
    // An all-null table stands for one not yet filled. The strip code must skip null entries
    // rather than call them; an unchanged picture shows that it did.
    for (SWTriFunc& entry : gSWTriFuncs)
    {
        entry = nullptr;
    }
    const uint32_t texels[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const SWTriTexture texture{texels, 2, 2, false, false};
    const SWTriVertex vertices[] = {
        {0, 0, 0, 0, 0xFFFFFFFF}, {12, 0, 1, 0, 0xFFFFFFFF}, {0, 12, 0, 1, 0xFFFFFFFF}};
    Canvas canvas(12, 12, 0x11223344);
    SWTri_DrawStrip({0, 0, 12, 12}, kWhite, vertices, 3, &texture, canvas.Bits(),
                    int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
    EXPECT_EQ(canvas.Picture(), Canvas(12, 12, 0x11223344).Picture());
    EXPECT_EQ(canvas.At(2, 2), 0x11223344u);
}

// Clipping at each edge: the clipped triangle covers exactly the pixels of the unclipped one
// that lie inside the clip rectangle, each once, and the new corners lie on the boundary.
struct EdgeCase
{
    const char* name;
    SWTriClipRect clip;
};

class StripClipEdge : public Strip, public testing::WithParamInterface<EdgeCase>
{
};

// The same triangle is counted once unclipped and once clipped. Inside the clip area the two
// counts must match pixel for pixel, and outside it the clipped count must be zero.
TEST_P(StripClipEdge, KeepsThePixelsInsideAndNothingElse)
{
    CountGouraud();
    // Corners and cut points fall on multiples of 1/8, so both drawings see the same edges.
    const std::vector<SWTriVertex> triangle = {{2, 1}, {30, 9}, {6, 23}};
    Canvas full(32, 24);
    // The full canvas is the clip here, so nothing is cut.
    DrawCounted(full, {0, 0, 32, 24}, triangle);
    Canvas clipped(32, 24);
    const SWTriClipRect& clip = GetParam().clip;
    DrawCounted(clipped, clip, triangle);
    int inside = 0;
    for (int y = 0; y < 24; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            // The clip rectangle's last column and row are its right and bottom bounds,
            // which a triangle never fills.
            const bool inClip = x >= clip.x && x < clip.x + clip.width - 1 && y >= clip.y &&
                                y < clip.y + clip.height - 1;
            // Since the full drawing counts 1 at most, equality also shows that the fan of the
            // clipped polygon covers no pixel twice.
            EXPECT_EQ(clipped.At(x, y), inClip ? full.At(x, y) : 0u) << x << "," << y;
            inside += int(clipped.At(x, y));
        }
    }
    // Keeps the check from passing trivially: each clip must still leave a substantial part of the
    // triangle.
    EXPECT_GT(inside, 40);
    // GuardTouched counts writes in the guard area around the canvas; none are allowed.
    EXPECT_EQ(clipped.GuardTouched(0), 0);
}

// A rectangle is x, y, width, height. Left {6, 0, 26, 24} keeps columns 6 to 30, because its last
// column, 31, is the right bound.
INSTANTIATE_TEST_SUITE_P(
    Edges, StripClipEdge,
    testing::Values(EdgeCase{"Left", {6, 0, 26, 24}}, EdgeCase{"Right", {0, 0, 21, 24}},
                    EdgeCase{"Top", {0, 5, 32, 19}}, EdgeCase{"Bottom", {0, 0, 32, 17}},
                    EdgeCase{"AllFour", {6, 5, 15, 12}}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST_F(Strip, ATriangleCrossingAllFourEdgesIsDrawnAsAFanOfFive)
{
    RecordEverything();
    // Each edge of the triangle cuts off one corner of the clip rectangle and the fourth
    // corner lies inside: a heptagon.
    const std::vector<SWTriVertex> triangle = {{4, -4}, {10, 8}, {-6, 16}};
    const SWTriClipRect clip{0, 0, 10, 10};
    Canvas canvas(10, 10);
    DrawCounted(canvas, clip, triangle);
    // A heptagon fans into 7 - 2 = 5 triangles.
    ASSERT_EQ(gCalls.size(), 5u);
    for (const RasterTest::Call& call : gCalls)
    {
        // Every fan triangle starts at the polygon's first corner and stays inside.
        EXPECT_EQ(call.vertices[0].x, gCalls[0].vertices[0].x);
        EXPECT_EQ(call.vertices[0].y, gCalls[0].vertices[0].y);
        for (const SWTriFixedVertex& vertex : call.vertices)
        {
            EXPECT_GE(vertex.x, 0);
            // With width and height 10, the right and bottom bounds are at 9, so no cut corner
            // lies past 9 in 16.16.
            EXPECT_LE(vertex.x, 9 << 16);
            EXPECT_GE(vertex.y, 0);
            EXPECT_LE(vertex.y, 9 << 16);
        }
    }
    for (size_t i = 1; i < gCalls.size(); ++i)
    {
        // Consecutive fan triangles share an edge.
        EXPECT_EQ(gCalls[i].vertices[1].x, gCalls[i - 1].vertices[2].x);
        EXPECT_EQ(gCalls[i].vertices[1].y, gCalls[i - 1].vertices[2].y);
    }

    // The fan covers what the whole triangle covers inside the rectangle, each pixel once.
    // The whole triangle is drawn moved by whole pixels, which moves its pixels alike.
    CountGouraud();
    Canvas whole(32, 32);
    // Adding 8 to every coordinate keeps the whole triangle on the 32 x 32 canvas. Fan pixel (x,
    // y) then matches whole pixel (x + 8, y + 8).
    const SWTriFixedVertex moved[3] = {RasterTest::At(4 + 8, -4 + 8), RasterTest::At(10 + 8, 8 + 8),
                                       RasterTest::At(-6 + 8, 16 + 8)};
    RasterTest::CountPixels(moved, whole.Bits(), whole.Pitch(), nullptr, nullptr);
    Canvas fan(10, 10);
    DrawCounted(fan, clip, triangle);
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            // Column 9 and row 9 are the clip bounds and must stay empty.
            EXPECT_EQ(fan.At(x, y), x < 9 && y < 9 ? whole.At(x + 8, y + 8) : 0u) << x << "," << y;
        }
    }
}

TEST_F(Strip, VerticesOnTheBoundaryStayAndTheLastColumnAndRowStayEmpty)
{
    RecordEverything();
    // The rectangle spans x 2 to 9 and y 3 to 8, so all three corners lie on its boundary. No cut
    // may move them or split the triangle.
    const SWTriClipRect clip{2, 3, 8, 6};
    const std::vector<SWTriVertex> triangle = {{2, 3}, {9, 3}, {2, 8}};
    Canvas canvas(12, 12);
    DrawCounted(canvas, clip, triangle);
    ASSERT_EQ(gCalls.size(), 1u);
    ExpectCorner(gCalls[0].vertices[0], 2, 3);
    ExpectCorner(gCalls[0].vertices[1], 9, 3);
    ExpectCorner(gCalls[0].vertices[2], 2, 8);

    CountGouraud();
    DrawCounted(canvas, clip, triangle);
    // Row 8 and column 9 are the bounds and stay empty, although the triangle's edges reach them.
    EXPECT_EQ(canvas.Picture(), "............\n"
                                "............\n"
                                "............\n"
                                "..1111111...\n"
                                "..111111....\n"
                                "..11111.....\n"
                                "..111.......\n"
                                "..11........\n"
                                "............\n"
                                "............\n"
                                "............\n"
                                "............\n");
}

// The triangle touches the left bound only at (0, 4). Clipping collapses all three vertices onto
// that point, and the degenerate triangle is still dispatched once but covers no pixel.
TEST_F(Strip, ATriangleTouchingFromOutsideShrinksToOnePointAndDrawsNothing)
{
    RecordEverything();
    const std::vector<SWTriVertex> triangle = {{-6, 1}, {0, 4}, {-5, 9}};
    Canvas canvas(12, 12);
    DrawCounted(canvas, {0, 0, 12, 12}, triangle);
    ASSERT_EQ(gCalls.size(), 1u);
    for (const SWTriFixedVertex& vertex : gCalls[0].vertices)
    {
        ExpectCorner(vertex, 0, 4);
    }
    CountGouraud();
    DrawCounted(canvas, {0, 0, 12, 12}, triangle);
    EXPECT_EQ(canvas.Picture(), Canvas(12, 12).Picture());
}

// Each edge from (-4, 6) is cut half-way at x = 0, at (0, 4) and (0, 8). The clipped quad becomes
// two fan triangles, and the first starts at the cut (0, 4).
TEST_F(Strip, CutPointsInterpolateTheColourBytewise)
{
    RecordEverything();
    // The left boundary cuts both edges from (-4, y) half-way.
    const std::vector<SWTriVertex> triangle = {
        {-4, 6, 0, 0, 0xFF00FF01}, {4, 2, 0, 0, 0x0080FF00}, {4, 10, 0, 0, 0x00000000}};
    Canvas canvas(12, 12);
    DrawCounted(canvas, {0, 0, 12, 12}, triangle);
    ASSERT_EQ(gCalls.size(), 2u);
    const SWTriFixedVertex& cut = gCalls[0].vertices[0];
    ExpectCorner(cut, 0, 4);
    EXPECT_EQ(cut.a, 127 << 16); // 255 + 0.5 * (0 - 255) = 127.5, truncated
    // Each byte is interpolated on its own. Red 0 to 0x80 gives 64, green 255 to 255 stays 255,
    // and blue 1 to 0 gives 0.5, truncated to 0.
    EXPECT_EQ(cut.r, 64 << 16);
    EXPECT_EQ(cut.g, 255 << 16);
    EXPECT_EQ(cut.b, 0);
}

TEST_F(Strip, StripsCoverTheirBandOnce)
{
    CountGouraud();
    // Twelve vertices make ten triangles, alternating between y 2.5 and 13.25 while x steps by
    // 2.75 from 0 to 30.25.
    std::vector<SWTriVertex> zigzag;
    for (int i = 0; i < 12; ++i)
    {
        zigzag.push_back({float(i * 2.75), i % 2 == 0 ? 2.5f : 13.25f});
    }
    Canvas canvas(32, 16);
    DrawCounted(canvas, {0, 0, 32, 16}, zigzag);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 4; x < 26; ++x)
        {
            // Away from the slanted ends, every pixel in rows 3 to 13 is covered exactly once;
            // shared edges between neighbouring triangles must not count twice.
            EXPECT_EQ(canvas.At(x, y), y >= 3 && y <= 13 ? 1u : 0u) << x << "," << y;
        }
    }
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            // Across the whole canvas, including the ends, no pixel may be visited twice.
            EXPECT_LE(canvas.At(x, y), 1u) << x << "," << y;
        }
    }
}

// Coordinates that are not numbers would pass every clip test: such triangles are refused,
// and the strip goes on with its next triangle in order.
TEST_F(Strip, TrianglesWithCoordinatesThatAreNotFiniteAreSkipped)
{
    RecordEverything();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    for (float bad : {kNaN, kInf, -kInf})
    {
        gCalls.clear();
        // Only triangle 0 holds the bad vertex. Triangle 1 is drawn as (1, 3, 2), exactly as in an
        // all-finite strip.
        const SWTriVertex strip[] = {{bad, 2}, {6, 2}, {2, 6}, {6, 6}};
        Canvas canvas(12, 12);
        SWTri_DrawStrip({0, 0, 12, 12}, kWhite, strip, 4, nullptr, canvas.Bits(),
                        int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
        ASSERT_EQ(gCalls.size(), 1u) << bad;
        ExpectCorner(gCalls[0].vertices[0], 6, 2);
        ExpectCorner(gCalls[0].vertices[1], 6, 6);
        ExpectCorner(gCalls[0].vertices[2], 2, 6);

        gCalls.clear();
        // A bad y is refused just as a bad x is.
        const SWTriVertex yBad[] = {{2, 2}, {6, bad}, {2, 6}};
        SWTri_DrawStrip({0, 0, 12, 12}, kWhite, yBad, 3, nullptr, canvas.Bits(),
                        int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
        EXPECT_TRUE(gCalls.empty()) << bad;
    }

    // Texture coordinates count only when there is a texture.
    const uint32_t texel = 0xFFFFFFFF;
    const SWTriTexture texture{&texel, 1, 1, false, false};
    const SWTriVertex uBad[] = {{2, 2, kNaN, 0}, {6, 2, 1, 0}, {2, 6, 0, 1}};
    Canvas canvas(12, 12);
    gCalls.clear();
    // Vertex colours are off here, so only the texture could have made this call; the NaN u
    // refuses the triangle.
    SWTri_DrawStrip({0, 0, 12, 12}, kWhite, uBad, 3, &texture, canvas.Bits(),
                    int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, false);
    EXPECT_TRUE(gCalls.empty());
    // The same NaN u without a texture is ignored, and the triangle is drawn. Vertex colours are
    // on so that the untextured call still selects a drawing entry.
    SWTri_DrawStrip({0, 0, 12, 12}, kWhite, uBad, 3, nullptr, canvas.Bits(),
                    int32_t(canvas.Pitch()), SWTRI_FORMAT_ARGB8888, false, true);
    EXPECT_EQ(gCalls.size(), 1u);
}

// The cut point of an edge to a vertex far away carries the float error of that distance;
// it must not carry pixels outside the clip rectangle.
TEST_F(Strip, FarAwayVerticesNeverDrawOutsideTheClipRectangle)
{
    CountGouraud();
    const SWTriClipRect clip{3, 2, 14, 9};
    Canvas canvas(20, 12);
    // Two vertices lie so far away that float rounding at their cut points spans far more than a
    // pixel.
    DrawCounted(canvas, clip,
                {{8.70499611f, 8.59516907f},
                 {-6.2202245e+15f, 1.46730995f},
                 {3.35461903f, 2.77421449e+23f}});
    int drawn = 0;
    for (int y = 0; y < 12; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            // Columns 3 to 16 and rows 2 to 10, the clip rectangle's full extent; only pixels
            // outside it are required to stay zero.
            const bool inClip = x >= 3 && x < 17 && y >= 2 && y < 11;
            if (!inClip)
            {
                EXPECT_EQ(canvas.At(x, y), 0u) << x << "," << y;
            }
            drawn += int(canvas.At(x, y));
        }
    }
    // The vertex at (8.7, 8.6) is inside, so some pixels must still be drawn.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(canvas.GuardTouched(0), 0);
}

} // namespace
