/*
 * Checks the pixel helpers. BlurImage is compared, on random images of several shapes and radii,
 * with ReferenceBlur, a direct sum over each pixel's square. The one-pixel read and write, alpha,
 * fill and saturated-add helpers are checked on small hand-made images. CountingImage lets each
 * test also assert how often a helper reported changed pixels.
 */
#include "game/effects/PixelHelpers.h"

#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

using namespace Dudi;

// An image of no application that counts how often it is told of changed pixels.
class CountingImage : public MemoryImage
{
public:
    CountingImage(int width, int height, std::vector<uint32_t> pixels = {}) : MemoryImage(nullptr)
    {
        Create(width, height);
        if (!pixels.empty())
            std::copy(pixels.begin(), pixels.end(), GetBits());
        // Reset after setup so that only calls made by the helper under test are counted.
        mChanges = 0;
    }
    void BitsChanged() override
    {
        ++mChanges;
        // Each call is counted and then passed on, so the image still handles the change as usual.
        MemoryImage::BitsChanged();
    }
    std::vector<uint32_t> Pixels()
    {
        return std::vector<uint32_t>(GetBits(), GetBits() + size_t(GetWidth()) * GetHeight());
    }
    int mChanges = 0;
};

// The blur as first written: every pixel of the square read on its own. A square wider
// than the test images reads as one that just covers them.
std::vector<uint32_t> ReferenceBlur(MemoryImage& destination, MemoryImage& source, int radius)
{
    // 64 is wider than any test image, so the square still covers it. The HugeRadius case
    // (2147483647) then cannot overflow y + radius. A radius of -1 makes both inner loops run zero
    // times, so every pixel is skipped.
    radius = std::min(radius, 64);
    // The result starts as the destination's current pixels, so a skipped pixel keeps its old
    // value.
    std::vector<uint32_t> result(destination.GetBits(),
                                 destination.GetBits() +
                                     size_t(destination.GetWidth()) * destination.GetHeight());
    // The last row and column are never written; in a 1 x 1 image nothing changes.
    for (int y = 0; y < destination.GetHeight() - 1; ++y)
    {
        for (int x = 0; x < destination.GetWidth() - 1; ++x)
        {
            uint32_t sums[4] = {};
            uint32_t count = 0;
            for (int sy = y - radius; sy <= y + radius; ++sy)
            {
                for (int sx = x - radius; sx <= x + radius; ++sx)
                {
                    uint32_t pixel = 0;
                    // Pixels outside the image are skipped, and so are fully transparent ones (see
                    // the alpha-0 read below).
                    if (!GetImagePixel(&source, sx, sy, &pixel))
                        continue;
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += (pixel >> (24 - 8 * channel)) & 0xFF;
                    ++count;
                }
            }
            // Every counted pixel has nonzero alpha, so a zero alpha sum means count is 0. The
            // pixel is then kept, which also avoids a division by zero.
            if (sums[0] == 0)
                continue;
            uint32_t average = 0;
            for (int channel = 0; channel < 4; ++channel)
                average |= sums[channel] / count << (24 - 8 * channel);
            result[size_t(y) * destination.GetWidth() + x] = average;
        }
    }
    return result;
}

std::vector<uint32_t> RandomPixels(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(count);
    for (uint32_t& pixel : pixels)
    {
        // About a third of the pixels then get their alpha cleared to zero.
        pixel = uint32_t(random());
        // A good share of fully transparent pixels, which must not count.
        if (random() % 3 == 0)
            pixel &= 0x00FFFFFF;
    }
    return pixels;
}

struct BlurCase
{
    const char* name;
    int sourceWidth, sourceHeight, width, height, radius;
};

class BlurTest : public testing::TestWithParam<BlurCase>
{
};

TEST_P(BlurTest, MatchesTheDirectSumOverTheSquare)
{
    const BlurCase& c = GetParam();
    CountingImage source(c.sourceWidth, c.sourceHeight,
                         RandomPixels(size_t(c.sourceWidth) * c.sourceHeight, 1));
    CountingImage destination(c.width, c.height, RandomPixels(size_t(c.width) * c.height, 2));
    // Worked out first, because ReferenceBlur starts from the destination's pixels as they are
    // before the blur.
    const std::vector<uint32_t> expected = ReferenceBlur(destination, source, c.radius);
    BlurImage(&destination, &source, c.radius);
    EXPECT_EQ(destination.Pixels(), expected);
    // One change notice per blur, whatever the image size.
    EXPECT_EQ(destination.mChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Squares, BlurTest,
    testing::Values(BlurCase{"Radius0", 9, 7, 9, 7, 0}, BlurCase{"Radius1", 9, 7, 9, 7, 1},
                    BlurCase{"Radius2", 13, 11, 13, 11, 2}, BlurCase{"Radius5", 17, 12, 17, 12, 5},
                    BlurCase{"RadiusBeyondTheImage", 6, 5, 6, 5, 40},
                    BlurCase{"HugeRadius", 4, 3, 4, 3, 2147483647},
                    BlurCase{"NegativeRadius", 6, 5, 6, 5, -1}, BlurCase{"OnePixel", 1, 1, 1, 1, 3},
                    BlurCase{"OneRow", 8, 1, 8, 2, 1}, BlurCase{"LargerDestination", 5, 4, 9, 8, 2},
                    BlurCase{"SmallerDestination", 12, 10, 5, 4, 3}),
    [](const testing::TestParamInfo<BlurCase>& info) { return info.param.name; });

TEST(Blur, KeepsTheLastRowAndColumnAndPixelsWithOnlyTransparentNeighbours)
{
    // A single opaque pixel in the corner; the rest transparent with colour.
    std::vector<uint32_t> pixels(16, 0x00FFFFFF);
    // Pixels (0..1, 0..1) have the corner pixel within radius 1, and it is the only opaque
    // neighbour, so they take its value exactly. Pixel (2, 0) reaches only columns 1..3 and keeps
    // 0x12345678.
    pixels[0] = 0xFF204060;
    CountingImage source(4, 4, pixels);
    CountingImage destination(4, 4, std::vector<uint32_t>(16, 0x12345678));
    BlurImage(&destination, &source, 1);
    const std::vector<uint32_t> result = destination.Pixels();
    const std::vector<uint32_t> expected = {
        0xFF204060, 0xFF204060, 0x12345678, 0x12345678, //
        0xFF204060, 0xFF204060, 0x12345678, 0x12345678, //
        0x12345678, 0x12345678, 0x12345678, 0x12345678, //
        0x12345678, 0x12345678, 0x12345678, 0x12345678,
    };
    EXPECT_EQ(result, expected);

    // Blurring an image into itself reads the pixels as they were before.
    CountingImage same(5, 4, RandomPixels(20, 3));
    // The copy keeps the unblurred pixels, so the reference reads what BlurImage should have read.
    CountingImage copy(5, 4, same.Pixels());
    const std::vector<uint32_t> reference = ReferenceBlur(same, copy, 2);
    BlurImage(&same, &same, 2);
    EXPECT_EQ(same.Pixels(), reference);
}

TEST(PixelHelpers, ReadAndWriteOnePixelInsideTheImageOnly)
{
    CountingImage image(3, 2, {0x00ABCDEF, 1, 2, 3, 4, 0x01000000});
    uint32_t pixel = 7;
    // An alpha-0 pixel reads as false, though its value is still written out.
    EXPECT_FALSE(GetImagePixel(&image, 0, 0, &pixel));
    EXPECT_EQ(pixel, 0x00ABCDEFu);
    EXPECT_TRUE(GetImagePixel(&image, 2, 1, &pixel));
    EXPECT_EQ(pixel, 0x01000000u);
    for (const auto& [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
    {
        pixel = 7;
        EXPECT_FALSE(GetImagePixel(&image, x, y, &pixel));
        EXPECT_EQ(pixel, 7u);
        // Writes outside the image are dropped, and no change is reported even with notify set.
        SetImagePixel(&image, x, y, 0xFFFFFFFF, true);
    }
    EXPECT_EQ(image.Pixels(), (std::vector<uint32_t>{0x00ABCDEF, 1, 2, 3, 4, 0x01000000}));
    EXPECT_EQ(image.mChanges, 0);

    // The last argument alone decides whether BitsChanged is called.
    SetImagePixel(&image, 1, 0, 0xFF112233, false);
    EXPECT_EQ(image.mChanges, 0);
    SetImagePixel(&image, 0, 1, 0xFF445566, true);
    EXPECT_EQ(image.mChanges, 1);
    EXPECT_EQ(image.Pixels(),
              (std::vector<uint32_t>{0x00ABCDEF, 0xFF112233, 2, 0xFF445566, 4, 0x01000000}));
}

TEST(PixelHelpers, SetAlphaKeepsColourAndOptionallyFaintPixels)
{
    const std::vector<uint32_t> pixels = {0x00102030, 0x0A405060, 0x0B708090, 0xFFA0B0C0};
    CountingImage all(2, 2, pixels);
    // Without the flag, every pixel's alpha is replaced and its colour kept.
    SetImageAlpha(&all, 200, false);
    EXPECT_EQ(all.Pixels(),
              (std::vector<uint32_t>{0xC8102030, 0xC8405060, 0xC8708090, 0xC8A0B0C0}));

    CountingImage faint(2, 2, pixels);
    // With the flag, pixels of alpha 0x0A or below are left alone, while 0x0B is raised.
    SetImageAlpha(&faint, 255, true);
    EXPECT_EQ(faint.Pixels(),
              (std::vector<uint32_t>{0x00102030, 0x0A405060, 0xFF708090, 0xFFA0B0C0}));

    CountingImage tooLow(2, 2, pixels);
    // An alpha of 9 with the flag set changes no pixel, not even the opaque ones, and reports
    // nothing.
    SetImageAlpha(&tooLow, 9, true);
    EXPECT_EQ(tooLow.Pixels(), pixels);
    EXPECT_EQ(tooLow.mChanges, 0);
}

TEST(PixelHelpers, FillImage)
{
    CountingImage image(2, 2);
    // The arguments are alpha, red, green and blue, packed as 0xAARRGGBB.
    FillImage(&image, 0x80, 1, 2, 3);
    EXPECT_EQ(image.Pixels(), std::vector<uint32_t>(4, 0x80010203));
    EXPECT_EQ(image.mChanges, 1);
}

TEST(PixelHelpers, AddSaturatedWhereBothPixelsAreOpaqueEnough)
{
    CountingImage destination(3, 2,
                              {0xFF10F0FF, 0x7C101010, 0x7D101010, //
                               0xC8808080, 0xFF000000, 0xFF000000});
    CountingImage source(2, 2,
                         {0xFF203040, 0xFF010101, //
                          0x7C999999, 0x7D050607});
    // A pixel changes only where both alphas are at least 0x7D. Its channels add with a cap at
    // 0xFF (0xF0 + 0x30 gives 0xFF), and it keeps the destination's alpha.
    AddImageSaturated(&destination, &source, 0, 0);
    EXPECT_EQ(destination.Pixels(), (std::vector<uint32_t>{0xFF30FFFF, 0x7C101010, 0x7D101010,
                                                           0xC8808080, 0xFF050607, 0xFF000000}));

    // Placed across the corners, only the overlapping pixels change.
    AddImageSaturated(&destination, &source, 2, 1);
    // At (-1, -1) only source (1, 1) overlaps, adding 5 to (0, 0)'s red: 0x30 becomes 0x35.
    AddImageSaturated(&destination, &source, -1, -1);
    EXPECT_EQ(destination.Pixels(), (std::vector<uint32_t>{0xFF35FFFF, 0x7C101010, 0x7D101010,
                                                           0xC8808080, 0xFF050607, 0xFF203040}));
    AddImageSaturated(&destination, &source, 3, 0);
    AddImageSaturated(&destination, &source, 0, -2);
    EXPECT_EQ(destination.Pixels()[0], 0xFF35FFFFu);
    // Each of the five calls reports a change, even the two that overlap nothing.
    EXPECT_EQ(destination.mChanges, 5);
}

} // namespace
