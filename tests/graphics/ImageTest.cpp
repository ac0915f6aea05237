/*
 * Tests plain Image behaviour: cel sizes from the grid, what copying and CopyAttributes take over,
 * the shared empty image ignoring drawing, how far DrawRect's outline reaches, and FillScanLines.
 * The last two run on MemoryImage objects created without a host.
 */
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::Color;
using Dudi::Rect;
using imagetest::PixelAt;

TEST(Image, CelSizesDivideByTheGrid)
{
    Dudi::Image image;
    image.mWidth = 100;
    image.mHeight = 50;
    image.mNumCols = 3;
    image.mNumRows = 2;
    // Integer division: 100 / 3 truncates to 33.
    EXPECT_EQ(image.GetCelWidth(), 33);
    EXPECT_EQ(image.GetCelHeight(), 25);
    // A grid without columns or rows (as a manifest may give) is one cel wide or high.
    image.mNumCols = 0;
    image.mNumRows = -2;
    // Zero columns and negative rows are both treated as one.
    EXPECT_EQ(image.GetCelWidth(), 100);
    EXPECT_EQ(image.GetCelHeight(), 50);
}

TEST(Image, CopiesTakeTheGridAndTheirOwnAnimation)
{
    Dudi::Image source;
    source.mWidth = 8;
    source.mHeight = 4;
    source.mNumCols = 2;
    source.mFilePath = "images/fish.png";
    source.mDrawn = true;
    source.mAnimInfo = std::make_unique<Dudi::AnimInfo>();
    source.mAnimInfo->mFrameMap = {1, 0};

    // The copy keeps size and grid but not the file path or the drawn flag. It gets its own
    // animation info holding the same frame map.
    const Dudi::Image copy(source);
    EXPECT_EQ(copy.mWidth, 8);
    EXPECT_EQ(copy.mHeight, 4);
    EXPECT_EQ(copy.mNumCols, 2);
    EXPECT_TRUE(copy.mFilePath.empty());
    EXPECT_FALSE(copy.mDrawn);
    ASSERT_TRUE(copy.mAnimInfo);
    EXPECT_NE(copy.mAnimInfo.get(), source.mAnimInfo.get());
    EXPECT_EQ(copy.mAnimInfo->mFrameMap, source.mAnimInfo->mFrameMap);

    Dudi::Image target;
    target.mWidth = 3;
    target.mAnimInfo = std::make_unique<Dudi::AnimInfo>();
    // Copying attributes from an image without animation info removes the target's.
    target.CopyAttributes(Dudi::Image());
    EXPECT_FALSE(target.mAnimInfo);
    target.CopyAttributes(source);
    // CopyAttributes leaves the width alone but takes the grid and the animation.
    EXPECT_EQ(target.mWidth, 3);
    EXPECT_EQ(target.mNumCols, 2);
    ASSERT_TRUE(target.mAnimInfo);
    EXPECT_EQ(target.mAnimInfo->mFrameMap, source.mAnimInfo->mFrameMap);
}

TEST(Image, DrawingIntoOrFromTheEmptyImageChangesNothing)
{
    Dudi::gEmptyImage.FillRect(Rect(0, 0, 10, 10), Color::White, 0);
    Dudi::gEmptyImage.DrawLine(0, 0, 5, 5, Color::White, 0);
    Dudi::gEmptyImage.Blt(&Dudi::gEmptyImage, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_FALSE(Dudi::gEmptyImage.PolyFill3D(nullptr, 0, nullptr, Color::White, 0, 0, 0, true));
    EXPECT_EQ(Dudi::gEmptyImage.GetWidth(), 0);

    // A null host: these images are not registered with any host.
    Dudi::MemoryImage dest(nullptr);
    imagetest::FillWith(dest, 2, 2, 0xFF102030);
    const int changes = dest.mBitsChangedCount;
    // A zero-sized blit from the empty image neither touches the pixels nor counts a change.
    dest.Blt(&Dudi::gEmptyImage, 0, 0, Rect(0, 0, 0, 0), Color::White, 0);
    EXPECT_EQ(dest.mBitsChangedCount, changes);
    EXPECT_EQ(imagetest::Pixels(dest), imagetest::Words(4, 0xFF102030));
}

TEST(Image, OutlinesCoverOneMorePixelEachWay)
{
    Dudi::MemoryImage image(nullptr);
    image.Create(13, 8);
    // The outline spans x 1 to 11 and y 1 to 6, one pixel beyond the rectangle's width and height.
    image.DrawRect(Rect(1, 1, 10, 5), Color(0xFF00FF00u), 0);
    int painted = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 13; ++x)
        {
            const bool onOutline = (x >= 1 && x <= 11 && (y == 1 || y == 6)) ||
                                   ((x == 1 || x == 11) && y >= 1 && y <= 6);
            EXPECT_EQ(PixelAt(image, x, y), onOutline ? 0xFF00FF00u : 0u) << x << "," << y;
            painted += onOutline;
        }
    // Two rows of 11 and two columns of 4 between them: 30 pixels.
    EXPECT_EQ(painted, 2 * 11 + 2 * 4);
    EXPECT_TRUE(imagetest::GuardIntact(image));
}

TEST(Image, ScanLinesFillOneRowPerSpan)
{
    Dudi::MemoryImage image(nullptr);
    image.Create(4, 3);
    // Each span reads as (row, first column, width), judging by the expected words: row 0 columns
    // 1 to 2, then all of row 2.
    const Dudi::Span spans[] = {{0, 1, 2}, {2, 0, 4}};
    image.FillScanLines(spans, 2, Color(9, 8, 7), 0);
    EXPECT_EQ(imagetest::Pixels(image),
              imagetest::Words({0, 0xFF090807, 0xFF090807, 0, 0, 0, 0, 0, 0xFF090807, 0xFF090807,
                                0xFF090807, 0xFF090807}));
}

} // namespace
