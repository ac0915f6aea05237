/*
 * Tests MemoryImage::Blt. It checks the exact blended words for normal and additive modes, with
 * and without tints, from both plain and palettised sources. It also covers alpha runs cut at the
 * source rectangle, how the destination's opacity chooses copying or blending, sources that are
 * not memory images, unknown modes, caches dropped after a blit, placement at each corner, and
 * blitting an image onto itself. Nearly every blit also checks that the guard word after the last
 * pixel survives.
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
using imagetest::Fill;
using imagetest::FillWith;
using imagetest::GuardIntact;
using imagetest::PixelAt;
using imagetest::Pixels;
using imagetest::Words;

// Kept as plain ints because Blt takes an int mode, which lets a test pass the unknown mode 5.
constexpr int kNormal = Dudi::DRAWMODE_NORMAL;
constexpr int kAdditive = Dudi::DRAWMODE_ADDITIVE;

// Blits a one-row source onto a one-row destination of the same width and returns the
// destination's pixels.
Words BlitRow(const Words& source, const Words& dest, const Color& color, int mode,
              bool palettise = false)
{
    MemoryImage src(nullptr);
    Fill(src, int(source.size()), source);
    if (palettise)
    {
        EXPECT_TRUE(src.Palletize());
    }
    MemoryImage dst(nullptr);
    Fill(dst, int(dest.size()), dest);
    // The whole one-row source goes to the destination's origin.
    dst.Blt(&src, 0, 0, Rect(0, 0, int(source.size()), 1), color, mode);
    EXPECT_TRUE(GuardIntact(dst));
    // Blt marks its source as drawn.
    EXPECT_TRUE(src.mDrawn);
    if (palettise)
    {
        EXPECT_FALSE(src.mBits) << "a palettised source is read through its palette";
    }
    return Pixels(dst);
}

struct BlitCase
{
    const char* name;
    Words source;
    Words dest;
    Color color;
    int mode;
    Words expected;
};

// Names the case in failure messages.
void PrintTo(const BlitCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlitBlendTest : public ::testing::TestWithParam<BlitCase>
{
};

TEST_P(BlitBlendTest, GivesTheExactWords)
{
    const BlitCase& c = GetParam();
    EXPECT_EQ(BlitRow(c.source, c.dest, c.color, c.mode), c.expected);
}

// The palettised path must reproduce every word of the plain path.
TEST_P(BlitBlendTest, GivesTheSameWordsFromAPalettisedSource)
{
    const BlitCase& c = GetParam();
    EXPECT_EQ(BlitRow(c.source, c.dest, c.color, c.mode, true), c.expected);
}

// Opaque, fully transparent, half-transparent white, then opaque: one run of each kind.
const Words kMixedSource = {0xFF112233, 0x00ABCDEF, 0x80FFFFFF, 0xFF445566};

// In OpaqueDestination, half white over black gives 0x7F per channel (255 * 0x80 >> 8 = 127). Over
// a transparent pixel the channels also blend: 0x11 becomes 0x10. These expected words pin each
// rounding step, so changing the blend arithmetic changes them.
INSTANTIATE_TEST_SUITE_P(
    Blends, BlitBlendTest,
    ::testing::Values(
        // Onto an opaque image, opaque runs are copied, transparent ones skipped.
        BlitCase{"OpaqueDestination",
                 kMixedSource,
                 Words(4, 0xFF000000),
                 Color::White,
                 kNormal,
                 {0xFF112233, 0xFF000000, 0xFF7F7F7F, 0xFF445566}},
        // Onto transparency every pixel blends, so even opaque ones lose a little.
        BlitCase{"TransparentDestination",
                 kMixedSource,
                 Words(4, 0),
                 Color::White,
                 kNormal,
                 {0xFF102132, 0, 0x80FEFEFE, 0xFF435465}},
        // Red and green round once; blue rounds its two halves separately.
        BlitCase{"PartlyTransparentDestination",
                 {0x80FF8040, 0x80FF0081},
                 {0x80204060, 0x80200061},
                 Color::White,
                 kNormal,
                 {0xBFB46A4A, 0xBFB40075}},
        BlitCase{
            "GreyTint", {0xFF804020}, {0xFF102030}, Color(128, 128, 128), kNormal, {0xFF3F200F}},
        BlitCase{"ColourTint",
                 {0xFF804020, 0x01FFFFFF},
                 {0x00000000, 0x00000000},
                 Color(255, 128, 0, 128),
                 kNormal,
                 {0x807F1F00, 0x00000000}},
        // A white tint below full alpha is a grey tint of 255.
        BlitCase{"TranslucentWhite",
                 {0xFF804020},
                 {0xFF000000},
                 Color(255, 255, 255, 128),
                 kNormal,
                 {0xFF3F1F0F}},
        // Without partial alpha the source's colour is added whatever its alpha.
        BlitCase{"AdditiveNoPartialAlpha",
                 {0x00102030, 0xFF405060},
                 {0x80F0F0F0, 0x11010203},
                 Color::White,
                 kAdditive,
                 {0x80FFFFFF, 0x11415263}},
        BlitCase{"AdditivePartialAlpha",
                 {0x80FF8040, 0x00FFFFFF},
                 {0xFF000000, 0x7F010203},
                 Color::White,
                 kAdditive,
                 {0xFF7F4020, 0x7F010203}},
        BlitCase{"AdditiveTint",
                 {0xFF804020},
                 {0xFF000000},
                 Color(255, 128, 0),
                 kAdditive,
                 {0xFF7F2000}},
        // Blue scales by the tint first and the alpha after, each step rounding down.
        BlitCase{"AdditiveTintPartialAlpha",
                 {0xFA102003},
                 {0xFF000000},
                 Color(255, 255, 200),
                 kAdditive,
                 {0xFF0F1F01}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Blt, TintedPixelsWhoseScaledAlphaIsZeroAreSkipped)
{
    // A source alpha of 1 under a tint alpha of 1 scales to zero and is skipped. The opaque source
    // pixel still lands with alpha 1.
    EXPECT_EQ(BlitRow({0x01FFFFFF, 0xFFFFFFFF}, {0x00000000, 0x00000000}, Color(255, 255, 255, 1),
                      kNormal),
              Words({0x00000000, 0x01FDFDFD}));
}

TEST(Blt, RunsAreCutAtTheSourceRectangleAndReadFromTheirOwnStart)
{
    // Source row: three opaque, two transparent, three half; taken from column 1 on.
    MemoryImage src(nullptr);
    // Because the source rectangle starts at column 1, the opaque run is cut to two pixels read
    // from column 1. Destination column 0 stays black.
    Fill(src, 8,
         {0xFF000001, 0xFF000002, 0xFF000003, 0x00FFFFFF, 0x00FFFFFF, 0x80FFFFFF, 0x80FFFFFF,
          0x80FFFFFF});
    MemoryImage dst(nullptr);
    FillWith(dst, 7, 1, 0xFF000000);
    dst.Blt(&src, 1, 0, Rect(1, 0, 6, 1), Color::White, kNormal);
    // The half-white run blends over black to 0x7F7F7F.
    EXPECT_EQ(Pixels(dst), Words({0xFF000000, 0xFF000002, 0xFF000003, 0xFF000000, 0xFF000000,
                                  0xFF7F7F7F, 0xFF7F7F7F}));
    EXPECT_TRUE(GuardIntact(dst));
}

TEST(Blt, AnOpaqueDestinationIsFoundByCommittingItsPixels)
{
    // Created images claim transparency until their pixels are looked at again.
    MemoryImage dst(nullptr);
    dst.Create(2, 1);
    dst.FillRect(Rect(0, 0, 2, 1), Color::Black, kNormal);
    // Filling did not clear the transparency flag.
    EXPECT_TRUE(dst.mHasTrans);
    MemoryImage src(nullptr);
    Fill(src, 2, {0xFFFFFFFF, 0xFF123456});
    dst.Blt(&src, 0, 0, Rect(0, 0, 2, 1), Color::White, kNormal);
    // The result is a plain copy: the blit itself finds the destination opaque.
    EXPECT_EQ(Pixels(dst), Words({0xFFFFFFFF, 0xFF123456}));

    // A destination forced to be opaque takes the copying path whatever it holds.
    MemoryImage forced(nullptr);
    Fill(forced, 2, {0x00000000, 0x00000000});
    // Forced opaque, so the transparent pixels are overwritten rather than blended.
    forced.SetImageMode(false, false);
    forced.Blt(&src, 0, 0, Rect(0, 0, 2, 1), Color::White, kNormal);
    EXPECT_EQ(Pixels(forced), Words({0xFFFFFFFF, 0xFF123456}));
}

TEST(Blt, SourcesThatAreNotMemoryImagesAndUnknownModesDrawNothing)
{
    MemoryImage dst(nullptr);
    FillWith(dst, 2, 2, 0xFF102030);
    const int changes = dst.mBitsChangedCount;
    Dudi::Image plain;
    plain.mWidth = 2;
    plain.mHeight = 2;
    dst.Blt(&plain, 0, 0, Rect(0, 0, 2, 2), Color::White, kNormal);
    // The source is marked drawn even though it is not a memory image and nothing is drawn.
    EXPECT_TRUE(plain.mDrawn);

    MemoryImage src(nullptr);
    FillWith(src, 2, 2, 0xFFFFFFFF);
    // 5 is neither normal nor additive, so nothing is drawn.
    dst.Blt(&src, 0, 0, Rect(0, 0, 2, 2), Color::White, 5);
    EXPECT_TRUE(src.mDrawn);
    EXPECT_EQ(dst.mBitsChangedCount, changes);
    EXPECT_EQ(Pixels(dst), Words(4, 0xFF102030));
}

TEST(Blt, ADestinationsCachesFollowTheBlit)
{
    MemoryImage dst(nullptr);
    FillWith(dst, 2, 1, 0xFF000000);
    // The row is opaque, so the first byte of the alpha runs is 2, covering both pixels.
    ASSERT_EQ(dst.GetRLAlphaData()[0], 2);
    MemoryImage src(nullptr);
    Fill(src, 1, {0x80FFFFFF});
    dst.Blt(&src, 0, 0, Rect(0, 0, 1, 1), Color::White, kNormal);
    // The blit drops the run cache, which is rebuilt the next time it is asked for.
    EXPECT_FALSE(dst.mRLAlphaData);
    // Still opaque: the half-alpha source blended into an opaque pixel.
    EXPECT_EQ(dst.GetRLAlphaData()[0], 2);

    MemoryImage target(nullptr);
    Fill(target, 2, {0x00000000, 0x00000000});
    target.Blt(&src, 1, 0, Rect(0, 0, 1, 1), Color::White, kNormal);
    const uint8_t* runs = target.GetRLAlphaData();
    // Once column 1 holds a half-alpha pixel, the first two bytes of the runs are 1 and 1, and the
    // image now has partial alpha.
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_TRUE(target.mHasAlpha);
}

// Blits a 2 x 2 part of a 3 x 3 source to a position of a 5 x 4 destination and checks
// that exactly that area changed.
struct Placement
{
    const char* name;
    int x;
    int y;
    Rect src;
};

// Names the case in failure messages.
void PrintTo(const Placement& c, std::ostream* os)
{
    *os << c.name;
}

class BlitPlacementTest
    : public ::testing::TestWithParam<std::tuple<Placement, int /*mode*/, uint32_t /*tint*/>>
{
};

TEST_P(BlitPlacementTest, WritesOnlyTheDestinationArea)
{
    const auto& [place, mode, tint] = GetParam();
    MemoryImage src(nullptr);
    Words words(9);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = 0xFF000000u | uint32_t(0x101010 * (i + 1));
    Fill(src, 3, words);
    MemoryImage dst(nullptr);
    FillWith(dst, 5, 4, 0xFF000000);
    dst.Blt(&src, place.x, place.y, place.src, Color(tint), mode);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
        {
            // Covers the destination rectangle at (x, y) with the source rectangle's size.
            const bool inside = x >= place.x && x < place.x + place.src.mWidth && y >= place.y &&
                                y < place.y + place.src.mHeight;
            const uint32_t pixel = PixelAt(dst, x, y);
            if (!inside)
            {
                EXPECT_EQ(pixel, 0xFF000000u) << x << "," << y;
                continue;
            }
            // The source pixel that should land at (x, y), offset by the source rectangle's
            // origin.
            const uint32_t from =
                words[size_t(place.src.mY + y - place.y) * 3 + size_t(place.src.mX + x - place.x)];
            // Over black, a white blit or an additive one gives the source itself.
            if (Color(tint).IsWhite())
            {
                EXPECT_EQ(pixel, from) << x << "," << y;
            }
            else
            {
                // For other tints only a change from black is required.
                EXPECT_NE(pixel, 0xFF000000u) << x << "," << y;
            }
        }
    EXPECT_TRUE(GuardIntact(dst));
}

INSTANTIATE_TEST_SUITE_P(
    Corners, BlitPlacementTest,
    ::testing::Combine(::testing::Values(Placement{"TopLeft", 0, 0, Rect(0, 0, 2, 2)},
                                         Placement{"TopRight", 3, 0, Rect(1, 0, 2, 2)},
                                         Placement{"BottomLeft", 0, 2, Rect(0, 1, 2, 2)},
                                         Placement{"BottomRight", 3, 2, Rect(1, 1, 2, 2)},
                                         Placement{"WholeRowAtTheBottom", 1, 3, Rect(0, 2, 3, 1)}),
                       ::testing::Values(kNormal, kAdditive),
                       ::testing::Values(0xFFFFFFFFu, 0xFF80C0FFu, 0xFF808080u)),
    [](const auto& info)
    {
        // Joins placement, mode and tint into the test name. Tints other than white and grey are
        // named Tinted.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == kNormal ? "Normal" : "Additive") +
               (std::get<2>(info.param) == 0xFFFFFFFFu   ? "White"
                : std::get<2>(info.param) == 0xFF808080u ? "Grey"
                                                         : "Tinted");
    });

TEST(Blt, AnImageCanBeBlittedOntoItself)
{
    MemoryImage image(nullptr);
    Fill(image, 4, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    image.Blt(&image, 1, 0, Rect(0, 0, 3, 1), Color::White, kNormal);
    // The shifted copy reads each pixel before overwriting it: 1, 1, 2, 3 rather than a repeated
    // 1.
    EXPECT_EQ(Pixels(image), Words({0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003}));
    EXPECT_TRUE(GuardIntact(image));
}

} // namespace
