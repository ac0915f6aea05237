/*
 * Checks how the drawing context places images, image parts, mirrors, cels, transforms and
 * nine-slice boxes on memory and 32-bit surface destinations, and on 16-bit ones for the far-away
 * cases. Each source pixel encodes its own position, so every destination pixel can be traced to
 * the source pixel that belongs there or to the background it should keep. Fixtures fill their
 * source in the constructor. Each test then draws into a fresh Canvas and compares every pixel
 * with an expectation computed apart from the drawing code. Parameterised suites pair a
 * destination with a table of cases and name each test after both.
 */
#include "graphics/Graphics.h"

#include "GraphicsTestSupport.h"

#include "graphics/Transform.h"

#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using Dudi::Graphics;
using Dudi::MemoryImage;
using Dudi::Rect;
using graphicstest::Canvas;
using graphicstest::Destination;
using graphicstest::Inside;

// Opaque fill of every canvas. Expectations read the stored pixel through BackgroundAt instead of
// this constant, because that is what the destination holds after the fill.
constexpr uint32_t kBackground = 0xFF204060;

// Every pixel of the source tells where it came from.
uint32_t SourceWord(int x, int y)
{
    // Red holds x * 8 and green y * 8, so (2, 3) gives 0xFF101833. The steps of 8 keep
    // neighbouring pixels apart even under Close's allowance of one per channel, and any x up to
    // 31 fits its byte.
    return 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x33u;
}

// Holds a 6 x 4 source that is built anew for each test; the destination kind is the parameter.
class GraphicsImageTest : public testing::TestWithParam<Destination>
{
protected:
    GraphicsImageTest()
    {
        // Words go row by row, matching the width of 6 handed to Fill.
        imagetest::Words words;
        for (int y = 0; y < kSourceHeight; ++y)
            for (int x = 0; x < kSourceWidth; ++x)
                words.push_back(SourceWord(x, y));
        imagetest::Fill(mSource, kSourceWidth, words);
    }

    // The canvas shows the source part (src) placed with its corner at (left, top),
    // read from its mirrored side when mirrored, wherever the clip allows.
    void ExpectPlaced(Canvas& canvas, int left, int top, const Rect& src, const Rect& clip,
                      bool mirrored = false)
    {
        // A pixel expects a source word only if it lies both in the placed rectangle and in the
        // clip. A mirrored read counts columns from the right of src, so with src (1, 0, 5, 4) the
        // pixel at dx = 0 shows source column 5.
        for (int y = 0; y < canvas.Image().mHeight; ++y)
            for (int x = 0; x < canvas.Image().mWidth; ++x)
            {
                const bool placed = Inside(x, y, Rect(left, top, src.mWidth, src.mHeight));
                uint32_t want = canvas.BackgroundAt(x, y);
                if (placed && Inside(x, y, clip))
                {
                    const int dx = x - left;
                    want = SourceWord(mirrored ? src.mX + src.mWidth - 1 - dx : src.mX + dx,
                                      src.mY + y - top);
                }
                // ASSERT stops at the first wrong pixel, so one bad placement yields one message
                // instead of hundreds.
                ASSERT_TRUE(graphicstest::Close(canvas.At(x, y), want)) << "at " << x << ", " << y;
            }
    }

    static constexpr int kSourceWidth = 6;
    static constexpr int kSourceHeight = 4;
    // mHost comes before mSource because members are built in declaration order and mSource takes
    // mHost's address.
    imagetest::FakeImageHost mHost;
    MemoryImage mSource{&mHost};
};

// A position handed to the draw calls before the (1, 1) translation; name becomes part of the test
// name.
struct Placement
{
    const char* name;
    int x;
    int y;
};

class GraphicsPlacementTest : public testing::TestWithParam<std::tuple<Destination, Placement>>
{
};

// After the translation, these put the 6 x 4 image inside the clip, across each of its edges and
// one corner, wholly outside it, or so far out that adding the translation passes the int limits.
// For example, AcrossLeft at 1 lands at column 2 and spans 2..7, of which 4..7 are inside the
// clip.
const Placement kPlacements[] = {
    {"Inside", 6, 5},
    {"AcrossLeft", 1, 5},
    {"AcrossRight", 14, 5},
    {"AcrossTop", 6, 0},
    {"AcrossBottom", 6, 11},
    {"AcrossTopLeftCorner", 2, 1},
    {"OutsideLeft", -3, 5},
    {"OutsideBelow", 6, 14},
    {"AtTheLowestInt", INT_MIN, INT_MIN},
    {"AtTheHighestInt", INT_MAX, INT_MAX},
};

// 24 x 16 destination, clip (4, 3, 14, 10), translation (1, 1).
TEST_P(GraphicsPlacementTest, ImagesPartsAndMirrorsShowExactlyTheirPixelsInsideTheClip)
{
    const auto& [kind, at] = GetParam();
    // This suite has no fixture, so it builds the same 6 x 4 source itself.
    imagetest::FakeImageHost host;
    MemoryImage source(&host);
    imagetest::Words words;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            words.push_back(SourceWord(x, y));
    imagetest::Fill(source, 6, words);
    const Rect clip(4, 3, 14, 10);
    const auto expect = [&](Canvas& canvas, const Rect& src, bool mirrored)
    {
        // The corner is computed in 64 bits because INT_MAX + 1 overflows an int. From there every
        // dx is negative, so nothing is expected; from INT_MIN + 1, every dx is far too large.
        const int64_t left = int64_t(at.x) + 1;
        const int64_t top = int64_t(at.y) + 1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
            {
                uint32_t want = canvas.BackgroundAt(x, y);
                const int64_t dx = x - left;
                const int64_t dy = y - top;
                // Clip (4, 3, 14, 10) covers device columns 4..17 and rows 3..12.
                if (Inside(x, y, clip) && dx >= 0 && dy >= 0 && dx < src.mWidth && dy < src.mHeight)
                    want = SourceWord(int(mirrored ? src.mX + src.mWidth - 1 - dx : src.mX + dx),
                                      int(src.mY + dy));
                ASSERT_TRUE(graphicstest::Close(canvas.At(x, y), want)) << "at " << x << ", " << y;
            }
    };
    // Each call gets a fresh canvas, so the pixels of one operation never hide another's.
    const auto draw =
        [&](const std::function<void(Graphics&)>& call, const Rect& src, bool mirrored)
    {
        Canvas canvas(kind, 24, 16, kBackground);
        Graphics g(&canvas.Image());
        // The clip is set before the translation, so it stays at (4, 3) in device pixels while the
        // images move by (1, 1).
        g.SetClipRect(clip);
        g.Translate(1, 1);
        call(g);
        expect(canvas, src, mirrored);
    };
    // The whole image, a 4 x 3 part, and a 5 x 4 part drawn mirrored. Each expectation gets the
    // same source rectangle that its call used.
    draw([&](Graphics& g) { g.DrawImage(&source, at.x, at.y); }, Rect(0, 0, 6, 4), false);
    draw([&](Graphics& g) { g.DrawImagePart(&source, at.x, at.y, Rect(1, 1, 4, 3)); },
         Rect(1, 1, 4, 3), false);
    draw([&](Graphics& g) { g.DrawImageMirror(&source, at.x, at.y, Rect(1, 0, 5, 4)); },
         Rect(1, 0, 5, 4), true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsPlacementTest,
    testing::Combine(testing::Values(Destination::Memory, Destination::Surface32),
                     testing::ValuesIn(kPlacements)),
    [](const testing::TestParamInfo<GraphicsPlacementTest::ParamType>& info)
    {
        // DestinationName takes a TestParamInfo of a lone Destination, so one is built from the
        // tuple's destination and the index.
        return graphicstest::DestinationName({std::get<0>(info.param), info.index}) + "_" +
               std::get<1>(info.param).name;
    });

TEST_P(GraphicsImageTest, APartPastTheRightEdgeDrawsNothingAndOneLeftOfTheImageDrawsItsInside)
{
    Canvas canvas(GetParam(), 24, 16, kBackground);
    Graphics g(&canvas.Image());
    // Columns 3..6 of a 6-wide source run one past its last column, and in the next call rows 3..4
    // run one past the last row. Both must leave the canvas untouched.
    g.DrawImagePart(&mSource, 2, 2, Rect(3, 0, 4, 2));
    g.DrawImagePart(&mSource, 2, 2, Rect(0, 3, 2, 2));
    canvas.ExpectDrawnWhere([](int, int) { return false; });

    // Two columns left of the image: the four that lie inside it land two to the right.
    g.DrawImagePart(&mSource, 5, 6, Rect(-2, 0, 6, 2));
    // The clip is the whole canvas and the earlier calls drew nothing, so only this part may
    // differ from the background.
    ExpectPlaced(canvas, 7, 6, Rect(0, 0, 4, 2), Rect(0, 0, 24, 16));
}

TEST_P(GraphicsImageTest, AScaledContextStretchesAboutItsOrigin)
{
    Canvas canvas(GetParam(), 24, 16, kBackground);
    Graphics g(&canvas.Image());
    // The expectation assumes fast stretch: each source pixel fills an exact 2 x 2 block, so pixel
    // (x, y) inside the 12 x 8 area from (4, 3) shows source ((x - 4) / 2, (y - 3) / 2).
    g.SetFastStretch(true);
    g.mScaleX = 2;
    g.mScaleY = 2;
    g.mScaleOrigX = 2;
    g.mScaleOrigY = 1;
    g.DrawImage(&mSource, 3, 2); // left = (3 - 2) * 2 + 2 = 4, top = (2 - 1) * 2 + 1 = 3
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
        {
            const bool placed = Inside(x, y, Rect(4, 3, 12, 8));
            EXPECT_TRUE(
                graphicstest::Close(canvas.At(x, y), placed ? SourceWord((x - 4) / 2, (y - 3) / 2)
                                                            : canvas.BackgroundAt(x, y)))
                << "at " << x << ", " << y;
        }
}

TEST_P(GraphicsImageTest, CelsOutsideTheGridDrawNothing)
{
    Canvas canvas(GetParam(), 24, 16, kBackground);
    Graphics g(&canvas.Image());
    // A 2 x 2 grid makes each cel 3 x 2 of the 6 x 4 source. Column 2, row 2 and column -1 all lie
    // outside the grid.
    mSource.mNumCols = 2;
    mSource.mNumRows = 2;
    g.DrawImageCel(&mSource, Rect(0, 0, 3, 2), 2, 0);
    g.DrawImageCel(&mSource, Rect(0, 0, 3, 2), 0, 2);
    g.DrawImageCel(&mSource, Rect(0, 0, 3, 2), -1, 0);
    canvas.ExpectDrawnWhere([](int, int) { return false; });
    g.SetFastStretch(true);
    // Cel (1, 1) starts at source (3, 2). The destination has the cel's own size, so the cel
    // appears unscaled at (5, 4).
    g.DrawImageCel(&mSource, Rect(5, 4, 3, 2), 1, 1);
    ExpectPlaced(canvas, 5, 4, Rect(3, 2, 3, 2), Rect(0, 0, 24, 16));
}

TEST_P(GraphicsImageTest, AMirroringTransformDrawsAtWholePixelsEvenInTheFloatForms)
{
    Canvas canvas(GetParam(), 24, 16, kBackground);
    Graphics g(&canvas.Image());
    Dudi::Transform mirror;
    mirror.Scale(-1, 1);
    // Centre at (10.4, 8.9): corner at trunc(10.4 - 3 + 0.5), trunc(8.9 - 2 + 0.5).
    g.DrawImageTransformF(&mSource, mirror, 10.4f, 8.9f);
    ExpectPlaced(canvas, 7, 7, Rect(0, 0, 6, 4), Rect(0, 0, 24, 16), true);
}

TEST_P(GraphicsImageTest, AMirroringStretchingTransformDrawsMirroredInsteadOfVanishing)
{
    Canvas canvas(GetParam(), 24, 16, kBackground);
    Graphics g(&canvas.Image());
    g.SetFastStretch(true);
    Dudi::Transform transform;
    transform.Scale(1, 2);
    transform.Scale(-1, 1);
    // Guards the premise: a scale of 1 by 2 followed by a mirror still gives a transform not
    // marked complex.
    ASSERT_FALSE(transform.mComplex);
    g.DrawImageTransform(&mSource, transform, 10, 8); // 6 x 8 about (10, 8)
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
        {
            // The image becomes 6 x 8, so about (10, 8) its corner is (7, 4). Columns read right
            // to left, so x = 7 shows source column 5, and each source row covers two destination
            // rows.
            const bool placed = Inside(x, y, Rect(7, 4, 6, 8));
            EXPECT_TRUE(
                graphicstest::Close(canvas.At(x, y), placed ? SourceWord(5 - (x - 7), (y - 4) / 2)
                                                            : canvas.BackgroundAt(x, y)))
                << "at " << x << ", " << y;
        }
}

TEST_P(GraphicsImageTest, ATranslatingTransformPlacesTheImageCentre)
{
    Canvas canvas(GetParam(), 24, 16, kBackground);
    Graphics g(&canvas.Image());
    Dudi::Transform transform;
    // Only the second pair of translation fields is set. 8 + 2 - 3 + 0.5 = 7.5 and 6 + 1 - 2 + 0.5
    // = 5.5 truncate to the corner (7, 5).
    transform.mTransX2 = 2;
    transform.mTransY2 = 1;
    g.DrawImageTransform(&mSource, transform, 8, 6); // corner (8 + 2 - 3 + 0.5, 6 + 1 - 2 + 0.5)
    ExpectPlaced(canvas, 7, 5, Rect(0, 0, 6, 4), Rect(0, 0, 24, 16));
}

INSTANTIATE_TEST_SUITE_P(Destinations, GraphicsImageTest,
                         testing::Values(Destination::Memory, Destination::Surface32),
                         graphicstest::DestinationName);

// A 30 x 30 source of nine 10 x 10 blocks; inside a block, each column and row has its
// own shade, so tiles and their period show.
uint32_t BoxWord(int x, int y)
{
    // The block number, 1..9, goes in bits 20 and up, the column within the block in bits 12..15,
    // and the row in bits 4..7. For example, (25, 13) is block 8, column 5, row 3, giving
    // 0xFF805030.
    return 0xFF000000u | uint32_t(x / 10 * 3 + y / 10 + 1) << 20 | uint32_t(x % 10) << 12 |
           uint32_t(y % 10) << 4;
}

// What a nine-slice box of the 30 x 30 source at (0, 0) of size w x h shows at (x, y).
uint32_t BoxExpected(int x, int y, int w, int h)
{
    // Maps a box coordinate to a source coordinate. The first 10 come from the first block, the
    // last 10 from the third, and the rest repeat the middle block. With size 95, p = 87 gives 22
    // and p = 50 gives 10. This holds only for sizes of at least 20, where the two ends do not
    // overlap.
    const auto along = [](int p, int size)
    {
        if (p < 10)
            return p;
        if (p >= size - 10)
            return 20 + p - (size - 10);
        return 10 + (p - 10) % 10;
    };
    return BoxWord(along(x, w), along(y, h));
}

class GraphicsBoxTest : public testing::TestWithParam<Destination>
{
protected:
    GraphicsBoxTest()
    {
        imagetest::Words words;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                words.push_back(BoxWord(x, y));
        imagetest::Fill(mSource, 30, words);
    }

    imagetest::FakeImageHost mHost;
    MemoryImage mSource{&mHost};
};

TEST_P(GraphicsBoxTest, CornersKeepTheirSizeAndTheMiddleIsTiled)
{
    // 100 x 30 leaves a middle of exactly 80 x 10, all whole tiles. 95 x 47 leaves 75 x 27, so the
    // last tile in each direction is cut short.
    for (const auto& [w, h] : {std::pair{100, 30}, std::pair{95, 47}})
    {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        // The canvas is larger than either box, so the pixels past the box's right and bottom
        // edges must keep the background.
        Canvas canvas(GetParam(), 110, 50, kBackground);
        Graphics g(&canvas.Image());
        g.DrawImageBox(Rect(0, 0, w, h), &mSource);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 110; ++x)
            {
                const uint32_t want =
                    x < w && y < h ? BoxExpected(x, y, w, h) : canvas.BackgroundAt(x, y);
                ASSERT_TRUE(graphicstest::Close(canvas.At(x, y), want)) << "at " << x << ", " << y;
            }
    }
}

TEST_P(GraphicsBoxTest, AHugeBoxDrawsItsVisiblePartOnly)
{
    Canvas canvas(GetParam(), 40, 30, kBackground);
    Graphics g(&canvas.Image());
    g.Translate(3, 2);
    // The clip is set after the translation, so it lands at (3, 2, 20, 20) on the device.
    g.SetClipRect(0, 0, 20, 20);
    // The centre of a box two billion pixels wide covers the clip, tiled from its edge.
    g.DrawImageBox(Rect(-1000000005, -1000000005, INT_MAX, INT_MAX), &mSource);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // Rows start at -1000000005 + 10 + 2 = -999999993 ≡ 7 (mod 10), which gives (y + 3) %
            // 10, just as the columns give (x + 2) % 10.
            const bool inClip = Inside(x, y, Rect(3, 2, 20, 20));
            // Tile columns start at -1000000005 + 10 + 3 = -999999992 ≡ 8 (mod 10).
            const uint32_t want =
                inClip ? BoxWord(10 + (x + 2) % 10, 10 + (y + 3) % 10) : canvas.BackgroundAt(x, y);
            ASSERT_EQ(canvas.At(x, y), want) << "at " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Destinations, GraphicsBoxTest,
                         testing::Values(Destination::Memory, Destination::Surface32),
                         graphicstest::DestinationName);

// Each image operation, from far outside the destination and across the int limits,
// draws nothing outside the clip.
struct FarCase
{
    const char* name;
    // Runs one operation on the context and the 8 x 8 source.
    std::function<void(Graphics&, MemoryImage&)> draw;
};

class GraphicsFarTest : public testing::TestWithParam<std::tuple<Destination, FarCase>>
{
};

TEST_P(GraphicsFarTest, NothingOutsideTheClipChanges)
{
    const auto& [kind, c] = GetParam();
    imagetest::FakeImageHost host;
    MemoryImage source(&host);
    imagetest::FillWith(source, 8, 8, 0xFFFF0000);
    Canvas canvas(kind, 24, 16, kBackground);
    Graphics g(&canvas.Image());
    // There is no translation here, so the clip covers device columns 4..15 and rows 3..11.
    g.SetClipRect(4, 3, 12, 9);
    g.SetFastStretch(true);
    c.draw(g, source);
    g.SetFastStretch(false);
    c.draw(g, source);
    const Rect clip(4, 3, 12, 9);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
        {
            if (!Inside(x, y, clip))
            {
                ASSERT_EQ(canvas.At(x, y), canvas.BackgroundAt(x, y)) << "at " << x << ", " << y;
            }
        }
}

// Close to the largest finite float, about 3.4e38.
const float kHuge = 3e38f;
// 2.2e9 and 2.5e9 lie just past INT_MAX, which is about 2.147e9.
const FarCase kFarCases[] = {
    {"StretchedFromTheLowestInt",
     [](Graphics& g, MemoryImage& s) { g.DrawImageStretched(&s, INT_MIN, INT_MIN, INT_MAX, 40); }},
    {"StretchedAcrossTheHighestInt",
     [](Graphics& g, MemoryImage& s) { g.DrawImageStretched(&s, 6, 5, INT_MAX, INT_MAX); }},
    {"StretchedNegativeSize",
     [](Graphics& g, MemoryImage& s) { g.DrawImageStretched(&s, 10, 10, -5, -5); }},
    {"MirrorStretchedAcrossTheHighestInt", [](Graphics& g, MemoryImage& s)
     { g.DrawImageMirrorStretched(&s, Rect(6, 5, INT_MAX, INT_MAX), Rect(0, 0, 8, 8), true); }},
    {"FloatFarAway",
     [](Graphics& g, MemoryImage& s) { g.DrawImageF(&s, kHuge, -kHuge, Rect(0, 0, 8, 8)); }},
    {"FloatAcrossTheIntLimit",
     [](Graphics& g, MemoryImage& s) { g.DrawImageF(&s, 2.2e9f, 5, Rect(0, 0, 8, 8)); }},
    {"RotatedFarAway",
     [](Graphics& g, MemoryImage& s) { g.DrawImageRotatedF(&s, -kHuge, 0, 0.5, 4, 4); }},
    {"RotatedAboutAFarCentre",
     [](Graphics& g, MemoryImage& s) { g.DrawImageRotatedF(&s, 10, 10, 1.0, 2.5e9f, 3); }},
    {"RotatedByInfinity", [](Graphics& g, MemoryImage& s)
     { g.DrawImageRotatedF(&s, 10, 10, std::numeric_limits<double>::infinity(), 4, 4); }},
    {"MatrixFarAway",
     [](Graphics& g, MemoryImage& s)
     {
         Dudi::Matrix3 m;
         m.LoadIdentity();
         g.DrawImageMatrix(&s, m, Rect(0, 0, 8, 8), kHuge, 3);
     }},
    {"MatrixOfHugeScale",
     [](Graphics& g, MemoryImage& s)
     {
         Dudi::Matrix3 m;
         m.LoadIdentity();
         m.m[0][0] = 1e12f;
         g.DrawImageMatrix(&s, m, Rect(0, 0, 8, 8), 10, 8);
     }},
    {"ScaledAtTheIntLimit",
     [](Graphics& g, MemoryImage& s)
     {
         // Set inside the case, so both runs draw at this scale.
         g.mScaleX = 3;
         g.DrawImage(&s, INT_MAX, INT_MIN);
     }},
    {"SourceOutsideTheImage",
     [](Graphics& g, MemoryImage& s)
     {
         g.DrawImageF(&s, 6, 5, Rect(-4, -4, 8, 8));
         g.DrawImageRotatedF(&s, 6, 5, 0.3, 1, 1, nullptr);
         const Rect src(4, 4, 8, 8);
         g.DrawImageRotatedF(&s, 6, 5, 0.3, 1, 1, &src);
         // The source rectangle starts at column INT_MAX of an 8-wide image, so its end lies past
         // the int range.
         g.DrawImagePartStretched(&s, Rect(6, 5, 10, 10), Rect(INT_MAX, 0, 8, 8));
     }},
    {"BoxAtTheIntLimits",
     [](Graphics& g, MemoryImage& s)
     {
         g.DrawImageBox(Rect(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX), &s);
         g.DrawImageBox(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), &s);
     }},
};

// Unlike the other suites here, this one also covers the 16-bit surface; its checks compare only
// with the background.
INSTANTIATE_TEST_SUITE_P(Cases, GraphicsFarTest,
                         testing::Combine(testing::Values(Destination::Memory,
                                                          Destination::Surface32,
                                                          Destination::Surface16),
                                          testing::ValuesIn(kFarCases)),
                         [](const testing::TestParamInfo<GraphicsFarTest::ParamType>& info)
                         {
                             return graphicstest::DestinationName(
                                        {std::get<0>(info.param), info.index}) +
                                    "_" + std::get<1>(info.param).name;
                         });

} // namespace
