// Coverage of the shared triangle frame, seen through a pixel operation that counts visits:
// which pixels a triangle covers, that neighbours share edges without gaps or overlaps, and
// that the vertex order changes neither the pixels nor the interpolated values.
#include "raster/SWTriFrame.h"

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace
{

using Dudi::SWTriFixedVertex;
using RasterTest::At;
using RasterTest::Canvas;

// Runs the frame with no attributes (template argument 0) and a pixel operation that adds one to
// each pixel it visits, so afterwards a pixel's value is the number of times the frame reached it:
// 0 untouched, 1 covered, 2 or more overlapped.
void Count(Canvas& canvas, const SWTriFixedVertex* vertices)
{
    Dudi::SWTriFrame<uint32_t, 0>(vertices, canvas.Bits(), canvas.Pitch(),
                                  [](uint32_t& pixel, const SWTriFixedVertex&) { ++pixel; });
}

// Takes the three vertices by value so that callers can pass a braced list of At(...) calls
// directly.
void Count(Canvas& canvas, std::array<SWTriFixedVertex, 3> vertices)
{
    Count(canvas, vertices.data());
}

// The rows as pictures, for shapes whose pixels are known one by one.
struct CoverageCase
{
    // Also becomes the test's name through the instantiation's naming lambda, so it must stay a
    // valid identifier.
    const char* name;
    std::array<SWTriFixedVertex, 3> vertices;
    // One text row per canvas row, each ending in a newline, compared whole against
    // Canvas::Picture(): '1' marks a pixel counted once and '.' one left untouched.
    const char* picture;
};

class FrameCoverage : public testing::TestWithParam<CoverageCase>
{
};

// In RightAngleAtOrigin the hypotenuse runs through x + y = 4, so row 0 holds columns 0 to 3
// (corner 3,0 is inside, corner 4,0 lies on the edge) and row 3 holds only column 0; points
// exactly on the right or bottom edges are left out.
TEST_P(FrameCoverage, CoversExactlyThePixelsWhoseCornerLiesInside)
{
    const CoverageCase& c = GetParam();
    Canvas canvas(12, 12);
    Count(canvas, c.vertices);
    EXPECT_EQ(canvas.Picture(), c.picture);
    // GuardTouched is given the canvas's starting value 0 and must report 0, so nothing was
    // written around the picture.
    EXPECT_EQ(canvas.GuardTouched(0), 0);
}

// The vertical and flat cases pin the fill rule: in VerticalRightEdgeIsNotDrawn row 1 stops at
// column 8 because x = 9 is the right edge, while VerticalLeftEdgeIsDrawn starts every row at
// column 3; flat top edges (row 2) are drawn and flat bottom edges (row 7, row 8) are not.
// AllBetweenTwoRows spans y 2.25 to 2.75, so no pixel row crosses it, and the two zero-area cases
// must draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FrameCoverage,
    testing::Values(CoverageCase{"RightAngleAtOrigin",
                                 {At(0, 0), At(4, 0), At(0, 4)},
                                 "1111........\n"
                                 "111.........\n"
                                 "11..........\n"
                                 "1...........\n"
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"},
                    CoverageCase{"VerticalRightEdgeIsNotDrawn",
                                 {At(3, 1), At(9, 1), At(9, 8)},
                                 "............\n"
                                 "...111111...\n"
                                 "....11111...\n"
                                 ".....1111...\n"
                                 "......111...\n"
                                 ".......11...\n"
                                 "........1...\n"
                                 "............\n............\n............\n............\n"
                                 "............\n"},
                    CoverageCase{"VerticalLeftEdgeIsDrawn",
                                 {At(3, 1), At(3, 8), At(9, 8)},
                                 "............\n"
                                 "............\n"
                                 "...1........\n"
                                 "...11.......\n"
                                 "...111......\n"
                                 "...1111.....\n"
                                 "...11111....\n"
                                 "...111111...\n"
                                 "............\n............\n............\n............\n"},
                    CoverageCase{"ThinSliverOnOneRow",
                                 {At(0, 2), At(10, 2), At(0, 2.5)},
                                 "............\n"
                                 "............\n"
                                 "1111111111..\n"
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"
                                 "............\n"},
                    CoverageCase{"FlatTopDrawsOnlyItsLowerHalf",
                                 {At(1, 2), At(8, 2), At(4, 7)},
                                 "............\n"
                                 "............\n"
                                 ".1111111....\n"
                                 "..111111....\n"
                                 "...1111.....\n"
                                 "...111......\n"
                                 "....1.......\n"
                                 "............\n............\n............\n............\n"
                                 "............\n"},
                    CoverageCase{"FlatBottomDrawsOnlyItsUpperHalf",
                                 {At(4, 2), At(1, 7), At(8, 7)},
                                 "............\n"
                                 "............\n"
                                 "............\n"
                                 "....1.......\n"
                                 "...111......\n"
                                 "...1111.....\n"
                                 "..111111....\n"
                                 "............\n............\n............\n............\n"
                                 "............\n"},
                    CoverageCase{"AllBetweenTwoRows",
                                 {At(1, 2.25), At(9, 2.5), At(3, 2.75)},
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"},
                    CoverageCase{"Collinear",
                                 {At(1, 1), At(4, 4), At(9, 9)},
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"},
                    CoverageCase{"ThreeOnOneRow",
                                 {At(1, 3), At(5, 3), At(9, 3)},
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"
                                 "............\n............\n............\n............\n"}),
    [](const testing::TestParamInfo<CoverageCase>& info) { return info.param.name; });

// Worked through the edges: at y = 2 the left edge (2,1)-(5,11) is at x = 2.3, giving first column
// 3, and the right edge (2,1)-(14,3) is at x = 8, which is excluded, giving last column 7; at y =
// 10 the edges are at 4.7 and 6.125, so columns 5 and 6, and row 11 holds only the bottom vertex.
TEST(Frame, GeneralTriangleRowsFollowTheEdges)
{
    Canvas canvas(16, 13);
    Count(canvas, {At(2, 1), At(14, 3), At(5, 11)});
    // Row 1 has no width yet, row 2 covers columns 3 to 7 and row 10 is the last.
    for (int x = 0; x < 16; ++x)
    {
        EXPECT_EQ(canvas.At(x, 1), 0u) << x;
        EXPECT_EQ(canvas.At(x, 2), x >= 3 && x <= 7 ? 1u : 0u) << x;
        EXPECT_EQ(canvas.At(x, 11), 0u) << x;
    }
    int row10 = 0;
    for (int x = 0; x < 16; ++x)
    {
        row10 += int(canvas.At(x, 10));
    }
    EXPECT_GT(row10, 0);
}

// With twenty bytes per row and two bytes per pixel, each row begins ten elements after the
// previous one, which is exactly the flat array's layout; a pitch taken as an element count would
// place row 1 at element 20.
TEST(Frame, SixteenBitRowsStepByHalfThePitch)
{
    // Ten 16-bit pixels a row: a pitch of 20 bytes.
    uint16_t pixels[10 * 5] = {};
    const SWTriFixedVertex vertices[3] = {At(0, 0), At(4, 0), At(0, 4)};
    Dudi::SWTriFrame<uint16_t, 0>(vertices, pixels, 20,
                                  [](uint16_t& pixel, const SWTriFixedVertex&) { ++pixel; });
    for (int y = 0; y < 5; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            // Same triangle as RightAngleAtOrigin, so a pixel is covered exactly when x + y < 4.
            EXPECT_EQ(pixels[y * 10 + x], x + y < 4 ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(Frame, PaddedRowsStepByThePitch)
{
    // The canvas pads every row; a pitch read as the width would smear the picture.
    Canvas canvas(6, 6);
    Count(canvas, {At(0, 0), At(4, 0), At(0, 4)});
    // Row 3 is the triangle's last row and holds only column 0, because corner (1,3) lies on the
    // hypotenuse.
    EXPECT_EQ(canvas.At(0, 3), 1u);
    EXPECT_EQ(canvas.At(1, 3), 0u);
    EXPECT_EQ(canvas.GuardTouched(0), 0);
}

// Every order of the same three vertices gives the same pixels, and with three different
// heights the same interpolated values.
TEST(Frame, VertexOrderChangesNothing)
{
    // A fixed seed makes every trial repeat exactly, so a failing trial number can be reproduced.
    std::mt19937 random(7);
    // Positions stay inside the 32×32 canvas used below.
    std::uniform_real_distribution<double> coordinate(0.0, 31.0);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int trial = 0; trial < 40; ++trial)
    {
        std::array<SWTriFixedVertex, 3> vertices;
        for (SWTriFixedVertex& vertex : vertices)
        {
            vertex = At(coordinate(random), coordinate(random));
            // The channel values are shifted by 16 for r and by 12 for u before being stored in
            // the vertex.
            vertex.r = channel(random) << 16;
            vertex.u = channel(random) << 12;
        }
        Canvas reference(32, 32);
        // The pixel operation folds r and u into one word and sets the top bit, so every written
        // pixel is non-zero and stays distinct from an untouched 0 even where both values are
        // zero.
        Dudi::SWTriFrame<uint32_t, Dudi::SWTRI_ATTR_COLOUR | Dudi::SWTRI_ATTR_TEXCOORD>(
            vertices.data(), reference.Bits(), reference.Pitch(),
            [](uint32_t& pixel, const SWTriFixedVertex& q)
            { pixel = uint32_t(q.r) ^ uint32_t(q.u) << 1 ^ 0x80000000u; });
        // Starting from the sorted order, std::next_permutation visits all six orders, the
        // unpermuted one included, before it returns false.
        std::array<int, 3> order = {0, 1, 2};
        do
        {
            const std::array<SWTriFixedVertex, 3> permuted = {
                vertices[size_t(order[0])], vertices[size_t(order[1])], vertices[size_t(order[2])]};
            Canvas canvas(32, 32);
            Dudi::SWTriFrame<uint32_t, Dudi::SWTRI_ATTR_COLOUR | Dudi::SWTRI_ATTR_TEXCOORD>(
                permuted.data(), canvas.Bits(), canvas.Pitch(),
                [](uint32_t& pixel, const SWTriFixedVertex& q)
                { pixel = uint32_t(q.r) ^ uint32_t(q.u) << 1 ^ 0x80000000u; });
            // ASSERT stops the test at the first mismatching order instead of printing every pixel
            // of every remaining permutation.
            ASSERT_EQ(canvas.Picture(), reference.Picture()) << "trial " << trial;
            for (int y = 0; y < 32; ++y)
            {
                for (int x = 0; x < 32; ++x)
                {
                    ASSERT_EQ(canvas.At(x, y), reference.At(x, y))
                        << "trial " << trial << " at " << x << "," << y;
                }
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// A rectangle cut into triangles of a jittered grid: every pixel is covered exactly once,
// so shared edges are neither doubled nor left open, whichever way round each triangle is
// given.
TEST(Frame, SharedEdgesAreDrawnOnce)
{
    constexpr int kCells = 6;
    constexpr int kSize = 48;
    // 48 / 6 gives a cell of 8 pixels, so the jitter stays under 3.6 pixels either way.
    constexpr double kStep = double(kSize) / kCells;
    std::mt19937 random(11);
    // Two neighbouring grid vertices each move less than 0.45 of a step, so along each axis they
    // keep their order with at least 0.1 of a step between them.
    std::uniform_real_distribution<double> jitter(-0.45 * kStep, 0.45 * kStep);
    SWTriFixedVertex grid[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j)
    {
        for (int i = 0; i <= kCells; ++i)
        {
            // Border vertices stay unjittered so the triangles together fill exactly the 48×48
            // canvas, with no part outside it and no gap along its sides.
            const bool border = i == 0 || j == 0 || i == kCells || j == kCells;
            grid[j][i] = At(i * kStep + (border ? 0 : jitter(random)),
                            j * kStep + (border ? 0 : jitter(random)));
        }
    }
    Canvas canvas(kSize, kSize);
    for (int j = 0; j < kCells; ++j)
    {
        for (int i = 0; i < kCells; ++i)
        {
            // Alternating like a chessboard changes which diagonal splits each cell and in which
            // order each triangle's vertices are listed, so shared edges are met in both
            // directions.
            const bool flip = (i + j) % 2 == 1;
            Count(canvas, {grid[j][i], grid[j][i + 1], grid[j + 1][flip ? i : i + 1]});
            Count(canvas, flip ? std::array<SWTriFixedVertex, 3>{grid[j + 1][i + 1], grid[j + 1][i],
                                                                 grid[j][i + 1]}
                               : std::array<SWTriFixedVertex, 3>{grid[j + 1][i], grid[j][i],
                                                                 grid[j + 1][i + 1]});
        }
    }
    // A canvas filled with 1 is the picture of every pixel counted exactly once; a doubled edge
    // would show 2 and an open one 0.
    EXPECT_EQ(canvas.Picture(), Canvas(kSize, kSize, 1).Picture());
    EXPECT_EQ(canvas.GuardTouched(0), 0);
}

// Edges less than a 65536th of a row high have slopes that 16.16 cannot hold; the pixels
// stay within the triangle's own columns all the same.
TEST(Frame, NearlyFlatEdgesStayWithinTheVertices)
{
    Canvas canvas(40, 8);
    // Read as 16.16 x and y, the y values 196606 and 196611 are about 2.99997 and 3.00005, so only
    // row 3 crosses the triangle, while the edges reaching the third vertex are just five 65536ths
    // of a row high across about 32 columns.
    const SWTriFixedVertex vertices[3] = {{669449, 196606, 0, 0, 0, 0, 0, 0},
                                          {2452188, 196606, 0, 0, 0, 0, 0, 0},
                                          {316271, 196611, 0, 0, 0, 0, 0, 0}};
    Count(canvas, vertices);
    // x runs from 4.83 to 37.42: columns 5 to 37.
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            if (x < 5 || x > 37)
            {
                EXPECT_EQ(canvas.At(x, y), 0u) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(canvas.GuardTouched(0), 0);
}

TEST(Frame, GradientsInterpolateAtIntegerCoordinates)
{
    // Red runs from 0 at x = 0 to 16 at x = 16; pixel x gets exactly x.
    Canvas canvas(16, 4);
    // All three vertices start with colour 0; only vertex 1 then gets red 16 in 16.16, so red
    // grows by exactly one unit per pixel along x.
    SWTriFixedVertex vertices[3] = {RasterTest::Vertex(0, 0, 0), RasterTest::Vertex(16, 0, 0),
                                    RasterTest::Vertex(0, 4, 0)};
    vertices[1].r = 16 << 16;
    // Storing r + 1 separates a pixel whose red is 0 (x = 0) from one never written.
    Dudi::SWTriFrame<uint32_t, Dudi::SWTRI_ATTR_COLOUR>(
        vertices, canvas.Bits(), canvas.Pitch(),
        [](uint32_t& pixel, const SWTriFixedVertex& q) { pixel = uint32_t(q.r) + 1; });
    for (int x = 0; x < 16; ++x)
    {
        // Row 0 runs from column 0 to 15; column 16 would be the vertex on the excluded right
        // edge.
        EXPECT_EQ(canvas.At(x, 0), uint32_t(x << 16) + 1) << x;
    }
}

} // namespace
