/*
 * Checks the drawing context's own state and its simple primitives. The state tests cover a null
 * destination, the push and pop stack, copies made with Create, and how SetClipRect and ClipRect
 * combine with the translation, including sums past the int limits. The primitive tests fill,
 * outline and draw lines on memory, 32-bit and 16-bit surface destinations. They then compare the
 * pixels that moved off the background with a predicate of the position. ClipLine is tested on its
 * own against a table of line ends and the ends it should move them to.
 */
#include "graphics/Graphics.h"

#include "GraphicsTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

using Dudi::Color;
using Dudi::Graphics;
using Dudi::Rect;
using graphicstest::Canvas;
using graphicstest::Destination;
using graphicstest::Inside;

constexpr uint32_t kBackground = 0xFF204060;
// Opaque red, so every drawn pixel differs from the background.
const Color kRed(255, 0, 0, 255);

TEST(GraphicsStateTest, ANullDestinationDrawsNothingHasAnEmptyClipAndIsNot3D)
{
    Graphics g(nullptr);
    // A null destination is replaced by the shared empty image, so the draws below refer to an
    // image of size zero instead of a null pointer.
    EXPECT_EQ(g.mDestImage, &Dudi::gEmptyImage);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
    EXPECT_FALSE(g.mIs3D);
    g.SetColor(kRed);
    g.FillRect(0, 0, 10, 10);
    g.DrawRect(-5, -5, 10, 10);
    g.DrawLine(0, 0, 10, 10);
    g.DrawImage(nullptr, 0, 0);
    // Checks that the draws above left the shared empty image at width zero.
    EXPECT_EQ(Dudi::gEmptyImage.mWidth, 0);
}

TEST(GraphicsStateTest, StatesAreSavedRestoredAndCopiedWithoutTheStack)
{
    imagetest::FakeImageHost host;
    Dudi::MemoryImage image(&host);
    image.Create(20, 10);
    Graphics g(&image);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 10));
    // A new context clips to the whole destination and draws in opaque black.
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));

    g.PopState(); // on an empty stack: nothing changes
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 10));

    g.PushState();
    g.Translate(3, 4);
    // ClipRect adds the (3, 4) translation, which gives the device clip (3, 4, 5, 5) checked
    // below.
    g.ClipRect(0, 0, 5, 5);
    g.SetColor(kRed);
    g.SetDrawMode(Dudi::DRAWMODE_ADDITIVE);
    g.PushState();
    g.Translate(1, 1);
    // Create copies the current state, including the translation 3 + 1 = 4.
    std::unique_ptr<Graphics> copy(g.Create());
    EXPECT_EQ(copy->mTransX, 4);
    EXPECT_EQ(copy->mClipRect, Rect(3, 4, 5, 5));
    copy->PopState(); // the copy has no stack of its own
    EXPECT_EQ(copy->mTransX, 4);

    // The first pop restores what the second push saved: the translation (3, 4), the clip and the
    // colour, as they stood before Translate(1, 1). The second pop returns to the state from
    // construction, normal draw mode included.
    g.PopState();
    EXPECT_EQ(g.mTransX, 3);
    EXPECT_EQ(g.mTransY, 4);
    EXPECT_EQ(g.mClipRect, Rect(3, 4, 5, 5));
    EXPECT_EQ(g.mColor, kRed);
    g.PopState();
    EXPECT_EQ(g.mTransX, 0);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 10));
    EXPECT_EQ(g.GetDrawMode(), Dudi::DRAWMODE_NORMAL);
}

TEST(GraphicsStateTest, SetClipRectCutsToTheDestinationAndClipRectOnlyShrinks)
{
    imagetest::FakeImageHost host;
    Dudi::MemoryImage image(&host);
    image.Create(20, 10);
    Graphics g(&image);
    // Both ClipRect and SetClipRect add this (5, 2) translation to their rectangle before cutting
    // it to size.
    g.Translate(5, 2);
    g.SetClipRect(-10, -10, 100, 100);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 10));
    g.ClipRect(0, 0, 4, 4);
    EXPECT_EQ(g.mClipRect, Rect(5, 2, 4, 4));
    // Translated, this rectangle covers the whole image, but ClipRect only intersects with the
    // current clip, so the clip cannot grow back.
    g.ClipRect(-5, -2, 100, 100);
    EXPECT_EQ(g.mClipRect, Rect(5, 2, 4, 4));
    // Shifted by 5, this rectangle starts past INT_MAX, and the result must be empty rather than
    // wrap around onto the image.
    g.SetClipRect(INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX);
    EXPECT_EQ(g.mClipRect.mWidth, 0);
    g.SetClipRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // The product is zero if either side is empty.
    EXPECT_EQ(g.mClipRect.mWidth * g.mClipRect.mHeight, 0);
    g.SetClipRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // With the translation now past INT_MAX, the same rectangle from INT_MIN reaches over the
    // image, so the clip becomes the whole destination again.
    g.Translate(INT_MAX, INT_MAX);
    g.SetClipRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 10));
}

class GraphicsPrimitivesTest : public testing::TestWithParam<Destination>
{
protected:
    // mCanvas is declared first so that it exists when mG takes its image.
    Canvas mCanvas{GetParam(), 24, 16, kBackground};
    Graphics mG{&mCanvas.Image()};
};

TEST_P(GraphicsPrimitivesTest, IntegerPositionsTruncateTowardZeroAfterTheTranslation)
{
    mG.mTransX = -0.5f;
    mG.SetColor(kRed);
    mG.FillRect(-1, 0, 2, 1); // -1.5 truncates to -1: covers columns -1 and 0
    mG.FillRect(0, 2, 1, 1);  // -0.5 truncates to 0
    // Column -1 is off the canvas, so only column 0 changes, in rows 0 and 2.
    mCanvas.ExpectDrawnWhere([](int x, int y) { return x == 0 && (y == 0 || y == 2); });
}

TEST_P(GraphicsPrimitivesTest, AnOutlineCoversOneMorePixelEachWayAndClipsLikeFills)
{
    mG.SetColor(kRed);
    // The outline spans columns 2..12 and rows 3..8, one more than the width and the height.
    mG.DrawRect(2, 3, 10, 5);
    const auto outline = [](int x, int y, int left, int top)
    {
        const bool inBox = x >= left && x <= left + 10 && y >= top && y <= top + 5;
        return inBox && (x == left || x == left + 10 || y == top || y == top + 5);
    };
    mCanvas.ExpectDrawnWhere([&](int x, int y) { return outline(x, y, 2, 3); });

    // Cut by the clip: only the part inside it, through the four fills.
    Canvas other(GetParam(), 24, 16, kBackground);
    Graphics g(&other.Image());
    g.SetColor(kRed);
    // Columns 0..7 and rows 0..5 remain, so the right and bottom sides vanish and the other two
    // are cut short.
    g.ClipRect(0, 0, 8, 6);
    g.DrawRect(2, 3, 10, 5);
    other.ExpectDrawnWhere([&](int x, int y) { return x < 8 && y < 6 && outline(x, y, 2, 3); });
}

TEST_P(GraphicsPrimitivesTest, ATransparentColourFillsNothing)
{
    // With alpha 0, neither a fill nor an outline may change any pixel.
    mG.SetColor(Color(255, 0, 0, 0));
    mG.FillRect(0, 0, 24, 16);
    mG.DrawRect(0, 0, 10, 10);
    mCanvas.ExpectDrawnWhere([](int, int) { return false; });
}

struct FillCase
{
    const char* name;
    Rect rect;
};

class GraphicsFillClipTest : public testing::TestWithParam<std::tuple<Destination, FillCase>>
{
};

// The clip (4, 3, 12, 9) inside a 24 x 16 image, translated by (2, 1).
TEST_P(GraphicsFillClipTest, FillsReachExactlyTheirPartInsideTheClip)
{
    const auto& [kind, c] = GetParam();
    Canvas canvas(kind, 24, 16, kBackground);
    Graphics g(&canvas.Image());
    // The clip is set before the translation, so it stays at device (4, 3, 12, 9) while the fills
    // move by (2, 1).
    g.SetClipRect(4, 3, 12, 9);
    g.Translate(2, 1);
    g.SetColor(kRed);
    g.FillRect(c.rect);
    const Rect clip(4, 3, 12, 9);
    canvas.ExpectDrawnWhere(
        [&](int x, int y)
        {
            // The 64-bit sums keep the INT_MAX-sized cases from overflowing. A negative width or
            // height leaves the range empty, so NegativeSize expects nothing drawn.
            const bool inRect = int64_t(x) >= int64_t(c.rect.mX) + 2 &&
                                int64_t(y) >= int64_t(c.rect.mY) + 1 &&
                                int64_t(x) < int64_t(c.rect.mX) + 2 + c.rect.mWidth &&
                                int64_t(y) < int64_t(c.rect.mY) + 1 + c.rect.mHeight;
            return inRect && Inside(x, y, clip);
        });
}

// AcrossLeft lands at device columns -2..5, and the clip starts at 4, so only columns 4 and 5 of
// rows 5..7 change.
const FillCase kFillCases[] = {
    {"AcrossLeft", Rect(-4, 4, 8, 3)},
    {"AcrossRight", Rect(10, 4, 20, 3)},
    {"AcrossTop", Rect(5, -8, 3, 12)},
    {"AcrossBottom", Rect(5, 8, 3, 40)},
    {"CoveringEverything", Rect(-100, -100, 400, 400)},
    {"TouchingTheRightEdge", Rect(14, 4, 5, 5)},
    {"OutsideLeft", Rect(-20, 4, 5, 5)},
    {"NegativeSize", Rect(8, 8, -3, -3)},
    {"HugeFromTheLeft", Rect(INT_MIN, 5, INT_MAX, 2)},
    {"HugeToTheRight", Rect(6, 5, INT_MAX, 2)},
    {"AtTheIntLimit", Rect(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX)},
    {"FromTheLowestIntEverywhere", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsFillClipTest,
    testing::Combine(testing::Values(Destination::Memory, Destination::Surface32),
                     testing::ValuesIn(kFillCases)),
    [](const testing::TestParamInfo<GraphicsFillClipTest::ParamType>& info)
    {
        return graphicstest::DestinationName({std::get<0>(info.param), info.index}) + "_" +
               std::get<1>(info.param).name;
    });

TEST_P(GraphicsPrimitivesTest, OutlinesAtHugeCoordinatesDrawOnlyTheirVisibleSides)
{
    mG.SetColor(kRed);
    mG.DrawRect(INT_MIN, 2, INT_MAX, 5); // right side at x = -1: nothing visible
    mG.DrawRect(3, INT_MIN, 4, INT_MAX); // bottom side at y = -1
    mG.DrawRect(INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX);
    mCanvas.ExpectDrawnWhere([](int, int) { return false; });
    mG.DrawRect(2, 2, INT_MAX, INT_MAX); // top and left sides show
    mCanvas.ExpectDrawnWhere([](int x, int y) { return (y == 2 && x >= 2) || (x == 2 && y >= 2); });
}

TEST_P(GraphicsPrimitivesTest, LinesAreClippedToTheClipAtAnyCoordinates)
{
    // The clip covers columns 3..12 and rows 2..9, so the diagonal shows from (3, 3) to (9, 9).
    mG.SetClipRect(3, 2, 10, 8);
    mG.SetColor(kRed);
    mG.DrawLine(-1000000, 5, 1000000, 5);
    mG.DrawLine(7, INT_MIN, 7, INT_MAX);
    mG.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    const Rect clip(3, 2, 10, 8);
    mCanvas.ExpectDrawnWhere([&](int x, int y)
                             { return Inside(x, y, clip) && (y == 5 || x == 7 || x == y); });
}

INSTANTIATE_TEST_SUITE_P(Destinations, GraphicsPrimitivesTest,
                         testing::Values(Destination::Memory, Destination::Surface32,
                                         Destination::Surface16),
                         graphicstest::DestinationName);

// The line ends before and after clipping; when kept is false, the expected ends are not read.
struct LineCase
{
    const char* name;
    double x1, y1, x2, y2;
    bool kept;
    double ex1, ey1, ex2, ey2;
};

class ClipLineTest : public testing::TestWithParam<LineCase>
{
};

// Against the clip (10, 20, 11, 21): columns 10..20, rows 20..40.
TEST_P(ClipLineTest, EndsMoveOntoTheClipOrTheLineIsRejected)
{
    const LineCase& c = GetParam();
    imagetest::FakeImageHost host;
    Dudi::MemoryImage image(&host);
    image.Create(100, 100);
    Graphics g(&image);
    g.SetClipRect(10, 20, 11, 21);
    // ClipLine rewrites its arguments in place, so it works on copies of the case.
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(g.ClipLine(x1, y1, x2, y2), c.kept);
    if (!c.kept)
        return;
    EXPECT_DOUBLE_EQ(x1, c.ex1);
    EXPECT_DOUBLE_EQ(y1, c.ey1);
    EXPECT_DOUBLE_EQ(x2, c.ex2);
    EXPECT_DOUBLE_EQ(y2, c.ey2);
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every kept line here comes back with x1 ≤ x2, as SwappedToRunRightward shows. Diagonal has slope
// 1, so x = 10 gives y = 30 and x = 20 gives y = 40. A line with an infinite or NaN end is
// rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipLineTest,
    testing::Values(LineCase{"Inside", 12, 25, 18, 30, true, 12, 25, 18, 30},
                    LineCase{"SwappedToRunRightward", 18, 30, 12, 25, true, 12, 25, 18, 30},
                    LineCase{"AcrossLeftAndRight", 0, 30, 30, 30, true, 10, 30, 20, 30},
                    // The right end moves to the last column, 20, not to 21.
                    LineCase{"Diagonal", 0, 20, 30, 50, true, 10, 30, 20, 40},
                    LineCase{"AcrossTopAndBottom", 15, 0, 15, 100, true, 15, 20, 15, 40},
                    LineCase{"LeftOfTheClip", 0, 25, 9, 25, false, 0, 0, 0, 0},
                    LineCase{"BelowTheClip", 12, 41, 18, 60, false, 0, 0, 0, 0},
                    LineCase{"Infinite", -kInf, 25, 15, 25, false, 0, 0, 0, 0},
                    LineCase{"NotANumber", kNaN, 25, 15, 25, false, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
