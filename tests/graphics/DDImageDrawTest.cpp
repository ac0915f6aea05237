// What drawing leaves on and takes from surface images with the display's own software
// drawing: sources whose pixels cannot be had, transparent and translucent destinations,
// adopted surfaces, and draws that are clipped away.
#include "graphics/DDImage.h"

#include "DisplayTestSupport.h"

#include "graphics/DrawMode.h"
#include "platform/video/DisplayDevice.h"
#include "raster/SWTriTable.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

using displaytest::DisplayRig;
using Dudi::Color;
using Dudi::DDImage;
using Dudi::DRAWMODE_ADDITIVE;
using Dudi::DRAWMODE_NORMAL;
using Dudi::Image;
using Dudi::MemoryImage;
using Dudi::Rect;
using imagetest::Pixels;
using imagetest::Words;

// Both colours are fully opaque and distinct, so a red pixel shows that a draw wrote there and a
// grey one shows that it did not.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGrey = 0xFF808080;

// One drawing call of a source image onto a destination, all of it inside both.
struct DrawCase
{
    // DrawName uses this as the parameterised test's suffix, so it must be a valid gtest name:
    // letters, digits and underscores only.
    const char* name;
    // The destination comes by reference and the source by pointer; the inline Coverage case below
    // ignores the source.
    std::function<void(Image& dest, Image* source)> draw;
};

// The whole 4x4 source that every case draws from.
const Rect kAll(0, 0, 4, 4);
// The same 8x8 size as the memory destinations in SourceWithoutPixelsTest, so there the clip
// removes nothing.
const Rect kClip(0, 0, 8, 8);

// Gives the Matrix case an identity transform, so BltMatrix places the source at its point without
// scaling or rotating it.
Dudi::Matrix3 Identity()
{
    Dudi::Matrix3 matrix;
    matrix.LoadIdentity();
    return matrix;
}

// The order is fixed: TransparentDestinationTest picks entries 4, 6, 7, 8 and 9 (FastStretch,
// MirroredStretch, Mirror, Matrix, Triangles) by index, so inserting or moving a case changes what
// that suite runs.
const DrawCase kSourceDraws[] = {
    {"Blt", [](Image& d, Image* s) { d.Blt(s, 1, 1, kAll, Color::White, DRAWMODE_NORMAL); }},
    {"AdditiveBlt",
     [](Image& d, Image* s) { d.Blt(s, 1, 1, kAll, Color::White, DRAWMODE_ADDITIVE); }},
    {"BltF",
     [](Image& d, Image* s) { d.BltF(s, 1.5f, 1.5f, kAll, kClip, Color::White, DRAWMODE_NORMAL); }},
    {"BltRotated", [](Image& d, Image* s)
     { d.BltRotated(s, 2, 2, kAll, kClip, Color::White, DRAWMODE_NORMAL, 0.4, 2, 2); }},
    {"FastStretch", [](Image& d, Image* s)
     { d.StretchBlt(s, Rect(0, 0, 8, 8), kAll, kClip, Color::White, DRAWMODE_NORMAL, true); }},
    {"FilteredStretch", [](Image& d, Image* s)
     { d.StretchBlt(s, Rect(0, 0, 8, 8), kAll, kClip, Color::White, DRAWMODE_NORMAL, false); }},
    {"MirroredStretch",
     [](Image& d, Image* s) {
         // The final true is the fast flag, the same one that separates FastStretch from
         // FilteredStretch.
         d.StretchBltMirror(s, Rect(0, 0, 8, 8), kAll, kClip, Color::White, DRAWMODE_NORMAL, true);
     }},
    {"Mirror",
     [](Image& d, Image* s) { d.BltMirror(s, 1, 1, kAll, Color::White, DRAWMODE_NORMAL); }},
    {"Matrix", [](Image& d, Image* s)
     { d.BltMatrix(s, 4, 4, Identity(), kClip, Color::White, DRAWMODE_NORMAL, kAll, false); }},
    {"Triangles",
     [](Image& d, Image* s)
     {
         // The count passed to BltTrianglesTex below must match the single triangle in this array.
         const Dudi::TriVertex triangles[1][3] = {
             {{0, 0, 0, 0, 0}, {8, 0, 1, 0, 0}, {0, 8, 0, 1, 0}}};
         d.BltTrianglesTex(s, triangles, 1, kClip, Color::White, DRAWMODE_NORMAL, 0, 0, false);
     }},
};

// Failures then read, for example,
// Draws/SourceWithoutPixelsTest.ALostSourceDrawsNothingIntoAMemoryImage/Blt.
std::string DrawName(const testing::TestParamInfo<DrawCase>& info)
{
    return info.param.name;
}

// Runs every entry of kSourceDraws with a source whose memory copy is gone. Each test checks that
// a memory destination keeps its pixels when the source's surface cannot be read.
class SourceWithoutPixelsTest : public testing::TestWithParam<DrawCase>
{
protected:
    // An opaque red source whose pixels are only on its surface.
    std::unique_ptr<DDImage> SurfaceOnlySource()
    {
        auto source = std::make_unique<DDImage>(&rig.mDisplay);
        imagetest::FillWith(*source, 4, 4, kRed);
        // GetSurface has to run before DeleteAllNonSurfaceData. It puts the red pixels on a
        // surface, and after the deletion that surface is their only copy.
        EXPECT_NE(source->GetSurface(), nullptr);
        source->DeleteAllNonSurfaceData();
        return source;
    }

    DisplayRig rig{};
    imagetest::FakeImageHost host;
};

TEST_P(SourceWithoutPixelsTest, ALostSourceDrawsNothingIntoAMemoryImage)
{
    // InitWindowed must succeed before any image is made on rig.mDisplay. The ASSERT stops the
    // test instead of drawing on a display that is not set up.
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    auto source = SurfaceOnlySource();
    // This drops the surface that held the only copy of the red pixels, so the source has nothing
    // left to give.
    rig.mDisplay.mDD->LoseAllSurfaces();
    MemoryImage dest(&host);
    imagetest::FillWith(dest, 8, 8, kGrey);
    GetParam().draw(dest, source.get());
    // All 64 pixels still grey means the draw wrote nothing, not even black or transparent pixels.
    EXPECT_EQ(Pixels(dest), Words(64, kGrey));
}

TEST_P(SourceWithoutPixelsTest, ASourceThatMustNotBeLockedDrawsNothingIntoAMemoryImage)
{
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    auto source = SurfaceOnlySource();
    // This is set after the surface is filled. The draw may not lock the source to read it, and
    // the memory copy is already deleted.
    source->mNoLock = true;
    MemoryImage dest(&host);
    imagetest::FillWith(dest, 8, 8, kGrey);
    GetParam().draw(dest, source.get());
    EXPECT_EQ(Pixels(dest), Words(64, kGrey));
}

// Adds one instance of both tests for each of the ten draw cases.
INSTANTIATE_TEST_SUITE_P(Draws, SourceWithoutPixelsTest, testing::ValuesIn(kSourceDraws), DrawName);

// Calls that only the surface drawing took before: a new (transparent) surface image
// must keep its undrawn pixels transparent through them and a later fill.
class TransparentDestinationTest : public testing::TestWithParam<DrawCase>
{
};

TEST_P(TransparentDestinationTest, UndrawnPixelsStayTransparent)
{
    // Matrix and triangle drawing run through the rasteriser's routines.
    Dudi::SWTri_InitTable();
    // Unlike SourceWithoutPixelsTest, this suite has no fixture, so the rig and host are made per
    // test.
    DisplayRig rig;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    imagetest::FakeImageHost host;
    MemoryImage source(&host);
    imagetest::FillWith(source, 4, 4, kRed);
    DDImage dest(&rig.mDisplay);
    // Create gives an image whose pixels are all transparent (0), the state these draws must keep
    // outside what they cover.
    dest.Create(16, 16);
    GetParam().draw(dest, &source);
    // The fill covers rows 12 and 13. Every draw case stays inside the 8x8 clip, so rows 14 and 15
    // must still be 0 after both the draw and the fill.
    dest.FillRect(Rect(12, 12, 2, 2), Color(0, 0, 255), DRAWMODE_NORMAL);
    // Nothing was drawn in the last two rows but the fill.
    for (int y = 14; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(imagetest::PixelAt(dest, x, y), 0u) << "at " << x << ", " << y;
    // The blue fill lands fully opaque, even on a destination that started transparent.
    EXPECT_EQ(imagetest::PixelAt(dest, 12, 12), 0xFF0000FFu);
    // Pixel (2, 3) lies in the area every case draws. For Coverage it is in the second span, at
    // row 3 starting at column 2.
    EXPECT_NE(imagetest::PixelAt(dest, 2, 3), 0u) << "the call drew nothing";
}

// Takes five of kSourceDraws by index and adds a coverage fill that needs no source.
INSTANTIATE_TEST_SUITE_P(Draws, TransparentDestinationTest,
                         testing::Values(kSourceDraws[4], kSourceDraws[6], kSourceDraws[7],
                                         kSourceDraws[8], kSourceDraws[9],
                                         DrawCase{
                                             "Coverage",
                                             [](Image& d, Image*)
                                             {
                                                 // Four full-coverage bytes, one for each pixel of
                                                 // the 2x2 box given below.
                                                 const uint8_t coverage[4] = {255, 255, 255, 255};
                                                 // Each span is row, column, width, as the routing
                                                 // tests' checks on mY and mX show: rows 2 and 3,
                                                 // columns 2 and 3.
                                                 const Dudi::Span spans[2] = {{2, 2, 2}, {3, 2, 2}};
                                                 // The last four arguments are the coverage box's
                                                 // position (2, 2) and size 2x2, matching the four
                                                 // coverage bytes.
                                                 d.FillScanLinesWithCoverage(spans, 2, Color(kRed),
                                                                             DRAWMODE_NORMAL,
                                                                             coverage, 2, 2, 2, 2);
                                             }}),
                         DrawName);

// The mirrored draws give what the plain ones give of the source reversed row by row.
TEST(MirroredBlit, MemoryAndTranslucentSurfaceImagesDrawTheSourceMirrored)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    imagetest::FakeImageHost host;
    MemoryImage source(&host);
    // A 3-wide, 2-row source with mixed alpha (0xC0, 0x80), so blending as well as pixel order is
    // compared.
    imagetest::Fill(source, 3,
                    {0xFF102030, 0xFF405060, 0xC0708090, 0xFFA0B0C0, 0x80D0E0F0, 0xFF000000});
    // Each row of source reversed: a plain Blt of this image is the expected result of BltMirror
    // of the original.
    MemoryImage reversed(&host);
    imagetest::Fill(reversed, 3,
                    {0xC0708090, 0xFF405060, 0xFF102030, 0xFF000000, 0x80D0E0F0, 0xFFA0B0C0});

    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
    {
        SCOPED_TRACE(mode);
        // Additive mode also uses a half-alpha, non-white tint, so tinting must match between the
        // mirrored and plain paths.
        const Color tint = mode == DRAWMODE_NORMAL ? Color::White : Color(200, 100, 50, 128);
        MemoryImage mirrored(&host);
        MemoryImage plain(&host);
        imagetest::FillWith(mirrored, 5, 2, 0xFF334455);
        imagetest::FillWith(plain, 5, 2, 0xFF334455);
        // Drawn at column 1 of the 5-wide image, so columns 0 and 4 keep the background on both
        // sides.
        mirrored.BltMirror(&source, 1, 0, Rect(0, 0, 3, 2), tint, mode);
        plain.Blt(&reversed, 1, 0, Rect(0, 0, 3, 2), tint, mode);
        EXPECT_EQ(Pixels(mirrored), Pixels(plain));
        // Guards against both calls drawing nothing, which would also make the images equal.
        EXPECT_NE(Pixels(mirrored), Words(10, 0xFF334455));

        DDImage translucent(&rig.mDisplay);
        MemoryImage translucentPlain(&host);
        // A half-alpha destination makes this surface image translucent, so the mirror is drawn in
        // memory rather than on its surface.
        imagetest::FillWith(translucent, 4, 2, 0x80000000);
        imagetest::FillWith(translucentPlain, 4, 2, 0x80000000);
        // Source columns 1-2 (c1 c2), mirrored, give c2 c1. Those are columns 0-1 of reversed (c2
        // c1 c0), which is why the plain draw below takes Rect(0, 0, 2, 2).
        translucent.BltMirror(&source, 0, 0, Rect(1, 0, 2, 2), tint, mode);
        translucentPlain.Blt(&reversed, 0, 0, Rect(0, 0, 2, 2), tint, mode);
        EXPECT_EQ(Pixels(translucent), Pixels(translucentPlain));
        EXPECT_NE(Pixels(translucent), Words(8, 0x80000000));
    }
}

TEST(MirroredStretch, AMemoryImageDrawsItNearestPixelWhateverTheFastFlag)
{
    imagetest::FakeImageHost host;
    MemoryImage source(&host);
    // A 2x1 source stretched to 4 columns: with nearest-pixel sampling each source column fills
    // two destination columns.
    imagetest::Fill(source, 2, {0xFF0000AA, 0xFF0000BB});
    MemoryImage reversed(&host);
    imagetest::Fill(reversed, 2, {0xFF0000BB, 0xFF0000AA});
    MemoryImage mirrored(&host);
    MemoryImage plain(&host);
    imagetest::FillWith(mirrored, 5, 1, 0xFF000000);
    imagetest::FillWith(plain, 5, 1, 0xFF000000);
    // Cut by the clip at column 3: the rightmost destination column showed source column 0.
    mirrored.StretchBltMirror(&source, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 3, 1),
                              Color::White, DRAWMODE_NORMAL, false);
    plain.StretchBlt(&reversed, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 3, 1), Color::White,
                     DRAWMODE_NORMAL, true);
    EXPECT_EQ(Pixels(mirrored), Pixels(plain));
    // Columns 0 and 1 come from the same source pixel, and column 2 from the other one.
    EXPECT_EQ(imagetest::PixelAt(mirrored, 0, 0), imagetest::PixelAt(mirrored, 1, 0));
    EXPECT_NE(imagetest::PixelAt(mirrored, 1, 0), imagetest::PixelAt(mirrored, 2, 0));
    // Column 3 lies outside the clip (0, 0, 3, 1), so it keeps its black.
    EXPECT_EQ(imagetest::PixelAt(mirrored, 3, 0), 0xFF000000u);
}

TEST(AdoptedSurface, PixelsOfAnotherSizeAreRefusedSoNothingReadsPastTheSurface)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    std::shared_ptr<platform::Surface> surface;
    // A 4x3 surface that the image adopts, not one it creates to its own size.
    ASSERT_EQ(rig.mDisplay.CreateSurface(displaytest::SystemMemoryDesc(4, 3), surface),
              platform::DisplayResult::Ok);
    DDImage image(&rig.mDisplay);
    image.SetSurface(surface);
    imagetest::FillWith(image, 4, 3, kGrey);
    const Words big(64 * 64, kRed);
    // These 64x64 pixels do not fit the 4x3 surface, so they must be refused rather than copied
    // past its end.
    image.SetBits(big.data(), 64, 64);
    // Create with another size leaves the adopted 4x3 surface and its size in place too.
    image.Create(50, 50);
    EXPECT_EQ(image.mWidth, 4);
    EXPECT_EQ(image.mHeight, 3);
    EXPECT_EQ(Pixels(image), Words(12, kGrey));
    // The image still takes pixels of its own size after the refusals.
    imagetest::FillWith(image, 4, 3, kRed);
    EXPECT_EQ(Pixels(image), Words(12, kRed));
}

TEST(ClippedAwayDraws, KeepTheMemoryPixels)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    imagetest::FakeImageHost host;
    MemoryImage source(&host);
    imagetest::FillWith(source, 4, 4, kRed);
    DDImage dest(&rig.mDisplay);
    // A 16x16 destination with an 8x8 clip, so each draw below can be placed fully outside the
    // clip and still inside the image.
    imagetest::FillWith(dest, 16, 16, kGrey);
    ASSERT_NE(dest.GetSurface(), nullptr);
    ASSERT_NE(dest.mBits, nullptr);
    const Rect clip(0, 0, 8, 8);
    // The rotated source around (40, 40) is far beyond the 8x8 clip.
    dest.BltRotated(&source, 40, 40, kAll, clip, Color::White, DRAWMODE_NORMAL, 0.7, 2, 2);
    // Columns 20-27 are right of the clip, and the next draw at row 9 is below it.
    dest.StretchBlt(&source, Rect(20, 0, 8, 8), kAll, clip, Color::White, DRAWMODE_NORMAL, true);
    dest.StretchBltMirror(&source, Rect(0, 9, 8, 8), kAll, clip, Color::White, DRAWMODE_NORMAL,
                          true);
    // Starts at (8, 8), just past the clip's last row and column (7): the overlap is empty, not
    // one pixel.
    dest.StretchBlt(&source, Rect(8, 8, 8, 8), kAll, clip, Color::White, DRAWMODE_NORMAL, false);
    // The memory copy must survive draws that end up clipped away, not be dropped as if the
    // surface had been drawn.
    EXPECT_NE(dest.mBits, nullptr);
    EXPECT_EQ(Pixels(dest), Words(256, kGrey));
}

} // namespace
