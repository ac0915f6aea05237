#include "graphics/DrawMode.h"
#include "graphics/MemoryImage.h"
#include "graphics/Transform2D.h"
#include "raster/SWTriTable.h"

#include "ImageTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Dudi::Color;
using Dudi::MemoryImage;
using Dudi::Rect;
using Dudi::SWTriFixedVertex;
using Dudi::SWTriTexInfo;
using Dudi::SWTriTint;
using Dudi::TriVertex;
using imagetest::Fill;
using imagetest::FillWith;
using imagetest::GuardIntact;
using imagetest::PixelAt;
using imagetest::Pixels;
using imagetest::Words;

// What one span-routine call received.
struct Call
{
    int tag; // which recorder
    SWTriFixedVertex vertices[3];
    void* bits;
    uint32_t pitch;
    SWTriTexInfo texture;
    SWTriTint tint;
};
std::vector<Call> gCalls;

template <int kTag>
void Record(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
            const SWTriTexInfo* texInfo, const SWTriTint* tint)
{
    gCalls.push_back({kTag, {vertices[0], vertices[1], vertices[2]}, bits, pitch, *texInfo, *tint});
}

constexpr int kArgb = Dudi::SWTRI_FORMAT_ARGB8888;
constexpr int kXrgb = Dudi::SWTRI_FORMAT_XRGB8888;

// Every test starts from the routine table the application fills and leaves it so.
class TriangleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Dudi::SWTri_InitTable();
        gCalls.clear();
        Words words;
        for (uint32_t i = 0; i < 16; ++i)
            words.push_back(0xFF000000 | (i * 0x0F0A05));
        Fill(mTexture, 4, words);
    }
    void TearDown() override { Dudi::SWTri_InitTable(); }

    // Puts a recorder into this mode's entry of each 32-bit format group, tagged with the
    // group's format code.
    static void RecordMode(bool textured, bool alpha, bool gouraud, bool tint, bool bilinear)
    {
        Dudi::SWTri_RegisterVariant(textured, alpha, gouraud, tint, kArgb, bilinear, Record<kArgb>);
        Dudi::SWTri_RegisterVariant(textured, alpha, gouraud, tint, kXrgb, bilinear, Record<kXrgb>);
    }

    // Draws the texture's part through the matrix, centred on (at, at) of the destination,
    // unclipped and untinted.
    void DrawMatrix(MemoryImage& dest, const Dudi::Matrix3& matrix, float at, const Rect& part)
    {
        dest.BltMatrix(&mTexture, at, at, matrix, Rect(0, 0, dest.mWidth, dest.mHeight),
                       Color::White, Dudi::DRAWMODE_NORMAL, part, false);
    }

    static Dudi::Matrix3 Identity()
    {
        Dudi::Matrix3 identity;
        identity.LoadIdentity();
        return identity;
    }

    // A 4 x 4 opaque texture whose every texel differs.
    MemoryImage mTexture{nullptr};
};

TEST_F(TriangleTest, AnUnturnedMatrixDrawsTheSourceTexelForPixel)
{
    MemoryImage dest(nullptr);
    FillWith(dest, 8, 8, 0xFF000000);
    // The quad is centred on (4, 4): pixels 2 to 5 in each direction.
    DrawMatrix(dest, Identity(), 4, Rect(0, 0, 4, 4));
    imagetest::ExpectEachPixel(dest,
                               [&](int x, int y)
                               {
                                   const bool drawn = x >= 2 && x <= 5 && y >= 2 && y <= 5;
                                   return drawn ? PixelAt(mTexture, x - 2, y - 2) : 0xFF000000u;
                               });
    EXPECT_TRUE(GuardIntact(dest));
    EXPECT_TRUE(mTexture.mDrawn);
}

TEST_F(TriangleTest, AQuarterTurnMatrixTurnsThePicture)
{
    MemoryImage dest(nullptr);
    FillWith(dest, 8, 8, 0xFF000000);
    Dudi::Transform2D turn;
    turn.RotateRad(float(std::acos(-1.0) / 2));
    DrawMatrix(dest, turn, 4, Rect(0, 0, 4, 4));
    // The texture's top row ends up as the picture's left column, read upwards.
    imagetest::ExpectEachPixel(dest,
                               [&](int x, int y)
                               {
                                   const bool drawn = x >= 2 && x <= 5 && y >= 2 && y <= 5;
                                   return drawn ? PixelAt(mTexture, 5 - y, x - 2) : 0xFF000000u;
                               });
}

TEST_F(TriangleTest, AMatrixDrawsAPartOfTheSourceWithItsOwnTexels)
{
    MemoryImage dest(nullptr);
    FillWith(dest, 6, 6, 0);
    // The part (1, 2, 2, 2) centred on (3, 3): pixels 2 and 3 in each direction.
    DrawMatrix(dest, Identity(), 3, Rect(1, 2, 2, 2));
    imagetest::ExpectEachPixel(dest,
                               [&](int x, int y)
                               {
                                   const bool drawn = x >= 2 && x <= 3 && y >= 2 && y <= 3;
                                   return drawn ? PixelAt(mTexture, x - 1, y) : 0u;
                               });
}

TEST_F(TriangleTest, MatrixDrawingPassesTheFormatOfTheDestination)
{
    RecordMode(true, false, false, false, false);
    MemoryImage plain(nullptr);
    FillWith(plain, 8, 8, 0xFF000000);
    DrawMatrix(plain, Identity(), 4, Rect(0, 0, 4, 4));
    ASSERT_EQ(gCalls.size(), 2u) << "the quad is a strip of two triangles";
    EXPECT_EQ(gCalls[0].tag, kArgb);
    EXPECT_EQ(gCalls[0].bits, plain.GetBits());
    EXPECT_EQ(gCalls[0].pitch, 32u);
    EXPECT_EQ(gCalls[0].texture.bits, mTexture.GetBits());
    EXPECT_EQ(gCalls[0].texture.width, 4u);
    EXPECT_EQ(gCalls[0].texture.texelCount, 16u);

    // Forced opaque: written as XRGB; forced, but with transparency: ARGB again.
    MemoryImage opaque(nullptr);
    FillWith(opaque, 8, 8, 0xFF000000);
    for (const bool hasTrans : {false, true})
    {
        gCalls.clear();
        opaque.SetImageMode(hasTrans, false);
        DrawMatrix(opaque, Identity(), 4, Rect(0, 0, 4, 4));
        ASSERT_EQ(gCalls.size(), 2u);
        EXPECT_EQ(gCalls[0].tag, hasTrans ? kArgb : kXrgb);
    }
}

TEST_F(TriangleTest, ATexturedTriangleReachesTheRasteriserMovedClippedAndTinted)
{
    RecordMode(true, true, false, true, false);
    MemoryImage texture(nullptr);
    Fill(texture, 2, {0x80FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    MemoryImage dest(nullptr);
    FillWith(dest, 20, 10, 0);
    // Moved by (5, 0.5) the triangle is (1, 1.5), (17, 1.5), (1, 17.5), which covers the
    // clip rectangle's top-left corner and crosses its other edges.
    const TriVertex triangle[1][3] = {{{-4, 1, 0, 0, 0}, {12, 1, 1, 0, 0}, {-4, 17, 0, 1, 0}}};
    const Rect clip(3, 2, 10, 6);
    dest.BltTrianglesTex(&texture, triangle, 1, clip, Color(10, 20, 30, 40), Dudi::DRAWMODE_NORMAL,
                         5, 0.5f, false);

    // The texture's half-transparent texel selects an alpha routine, the colour a tint one,
    // and the plain ARGB image the 0x8888 group.
    ASSERT_FALSE(gCalls.empty());
    const int32_t left = clip.mX << 16;
    const int32_t right = (clip.mX + clip.mWidth - 1) << 16;
    const int32_t top = clip.mY << 16;
    const int32_t bottom = (clip.mY + clip.mHeight - 1) << 16;
    int cornersSeen = 0;
    for (const Call& call : gCalls)
    {
        EXPECT_EQ(call.tag, kArgb);
        EXPECT_EQ(call.bits, dest.GetBits());
        EXPECT_EQ(call.pitch, 80u);
        EXPECT_EQ(call.texture.bits, texture.GetBits());
        EXPECT_EQ(call.tint.alpha, 40);
        EXPECT_EQ(call.tint.red, 10);
        EXPECT_EQ(call.tint.green, 20);
        EXPECT_EQ(call.tint.blue, 30);
        for (const SWTriFixedVertex& vertex : call.vertices)
        {
            EXPECT_GE(vertex.x, left);
            EXPECT_LE(vertex.x, right);
            EXPECT_GE(vertex.y, top);
            EXPECT_LE(vertex.y, bottom);
            if (vertex.x == left && vertex.y == top)
            {
                // The clip's corner lies 2 of 16 across the moved triangle and 0.5 of 16
                // down: texel 0.25 and 0.0625 of the 2 x 2 texture.
                ++cornersSeen;
                EXPECT_EQ(vertex.u, 0x4000);
                EXPECT_NEAR(vertex.v, 0x1000, 2);
            }
        }
    }
    EXPECT_GT(cornersSeen, 0);
    EXPECT_TRUE(texture.mDrawn);
    EXPECT_TRUE(GuardIntact(dest));
}

TEST_F(TriangleTest, VertexColoursAreUsedWhenAnyIsSet)
{
    // One recorder per mode of the 0x8888 group.
    constexpr int kTextured = 1;
    constexpr int kTexturedColoured = 2;
    constexpr int kColoured = 3;
    Dudi::SWTri_RegisterVariant(true, false, false, false, kArgb, false, Record<kTextured>);
    Dudi::SWTri_RegisterVariant(true, false, true, false, kArgb, false, Record<kTexturedColoured>);
    Dudi::SWTri_RegisterVariant(false, false, true, false, kArgb, false, Record<kColoured>);
    MemoryImage dest(nullptr);
    FillWith(dest, 8, 8, 0);
    TriVertex triangle[1][3] = {{{0, 0, 0, 0, 0}, {6, 0, 1, 0, 0}, {0, 6, 0, 1, 0}}};
    auto drawnBy = [&](Dudi::Image* with)
    {
        gCalls.clear();
        dest.BltTrianglesTex(with, triangle, 1, Rect(0, 0, 8, 8), Color::White,
                             Dudi::DRAWMODE_NORMAL, 0, 0, false);
        return gCalls.size() == 1 ? gCalls[0].tag : 0;
    };
    Dudi::Image plain;

    // Colours that are all 0 draw without vertex colours; untextured that is nothing at all.
    EXPECT_EQ(drawnBy(&mTexture), kTextured);
    EXPECT_EQ(drawnBy(nullptr), 0);
    triangle[0][2].color = 0x01000000;
    EXPECT_EQ(drawnBy(&mTexture), kTexturedColoured);
    EXPECT_EQ(gCalls[0].vertices[2].a, 1 << 16);
    // A texture that is no memory image draws untextured.
    EXPECT_EQ(drawnBy(&plain), kColoured);
    EXPECT_TRUE(plain.mDrawn);
    EXPECT_EQ(drawnBy(nullptr), kColoured);
}

TEST_F(TriangleTest, TrianglesAreMovedByTheOffsetAndEachDrawnOnItsOwn)
{
    MemoryImage texture(nullptr);
    FillWith(texture, 2, 2, 0xFF336699);
    MemoryImage dest(nullptr);
    FillWith(dest, 12, 8, 0);
    // Two triangles in whole pixels, each a staircase of 4, 3, 2 and 1 pixels.
    const TriVertex triangles[2][3] = {{{0, 0, 0, 0, 0}, {4, 0, 1, 0, 0}, {0, 4, 0, 1, 0}},
                                       {{5, 0, 0, 0, 0}, {9, 0, 1, 0, 0}, {5, 4, 0, 1, 0}}};
    const int changes = dest.mBitsChangedCount;
    dest.BltTrianglesTex(&texture, triangles, 2, Rect(0, 0, 12, 8), Color::White,
                         Dudi::DRAWMODE_NORMAL, 1, 2, false);
    Words expected(96, 0);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 4 - row; ++x)
        {
            expected[size_t((2 + row) * 12 + 1 + x)] = 0xFF336699;
            expected[size_t((2 + row) * 12 + 6 + x)] = 0xFF336699;
        }
    EXPECT_EQ(Pixels(dest), expected);
    EXPECT_EQ(dest.mBitsChangedCount, changes + 1);
}

TEST_F(TriangleTest, AMatrixSourceThatIsNoMemoryImageDrawsNothing)
{
    RecordMode(true, false, false, false, false);
    Dudi::Image plain;
    plain.mWidth = 4;
    plain.mHeight = 4;
    MemoryImage dest(nullptr);
    FillWith(dest, 8, 8, 0);
    Dudi::Matrix3 identity;
    identity.LoadIdentity();
    dest.BltMatrix(&plain, 4, 4, identity, Rect(0, 0, 8, 8), Color::White, Dudi::DRAWMODE_NORMAL,
                   Rect(0, 0, 4, 4), false);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(Pixels(dest), Words(64, 0));
    EXPECT_TRUE(plain.mDrawn);
}

} // namespace
