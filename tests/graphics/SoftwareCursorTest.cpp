/*
 * Checks the software cursor painter of a windowed display rig. It draws a 31 x 31 cursor image
 * straight onto the primary surface and restores what lay under it, so moves leave neither trail
 * nor gap. At the window's corner it saves only the part over the client area. Redraw draws it
 * into the presented frame without touching the draw surface, and nothing is drawn while there is
 * no image. SetUp snapshots the screen before any cursor, and WithCursorAt builds each expected
 * desktop from that snapshot.
 */
#include "graphics/SoftwareCursor.h"

#include "DisplayTestSupport.h"

#include "graphics/Graphics.h"

#include <gtest/gtest.h>

namespace
{

using displaytest::DisplayRig;
using displaytest::SurfacePixels;
using Dudi::DDImage;
using Dudi::Rect;

// An opaque, solid colour, so every cursor pixel replaces the screen pixel exactly and can be
// compared word for word.
constexpr uint32_t kCursorColour = 0xFFFF0000;

// The rig's window shows its 64 x 48 client area at (37, 23) of a 200 x 150 desktop.
constexpr int kOriginX = 37;
constexpr int kOriginY = 23;
// Row stride of the desktop snapshot: desktop pixel (x, y) is word y * 200 + x.
constexpr int kDesktopWidth = 200;

class SoftwareCursorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
        // Everything below depends on the software painter; with any other painter the screen
        // checks would test nothing.
        ASSERT_NE(dynamic_cast<Dudi::SoftwareCursor*>(rig.mDisplay.mCursorPainter.get()), nullptr);
        imagetest::FillWith(cursor, 31, 31, kCursorColour);
        // Taken after the window is up but before any cursor is set, so it is the background the
        // cursor must restore.
        screen = SurfacePixels(*rig.mDisplay.mPrimarySurface);
    }

    // The screen as it was, with the 31 x 31 cursor around (x, y) of the client area,
    // its corner at (x - 16, y - 16), where the client area shows.
    std::vector<uint32_t> WithCursorAt(int x, int y) const
    {
        std::vector<uint32_t> expected = screen;
        // 31 rows and columns, from y - 16 to y + 14; those outside the 64 x 48 client area are
        // skipped. At (0, 0) only client pixels 0 to 14 in each direction, 15 x 15, show the
        // cursor.
        for (int cy = y - 16; cy < y + 15; ++cy)
            for (int cx = x - 16; cx < x + 15; ++cx)
                if (cx >= 0 && cy >= 0 && cx < 64 && cy < 48)
                    expected[size_t(cy + kOriginY) * kDesktopWidth + size_t(cx + kOriginX)] =
                        kCursorColour;
        return expected;
    }

    void ExpectScreen(const std::vector<uint32_t>& expected)
    {
        const std::vector<uint32_t> now = SurfacePixels(*rig.mDisplay.mPrimarySurface);
        ASSERT_EQ(now.size(), expected.size());
        int wrong = 0;
        // Every wrong pixel is counted, but only the first five are reported, which keeps a badly
        // drawn screen from flooding the output.
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != expected[i] && ++wrong <= 5)
                ADD_FAILURE() << "screen pixel " << i % kDesktopWidth << ", " << i / kDesktopWidth
                              << " is " << std::hex << now[i];
        EXPECT_EQ(wrong, 0);
    }

    DisplayRig rig;
    // Declared after rig, so the display it points to is built before the cursor image.
    DDImage cursor{&rig.mDisplay};
    std::vector<uint32_t> screen;
};

TEST_F(SoftwareCursorTest, MovesOnTheScreenWithoutATrailOrAGap)
{
    EXPECT_TRUE(rig.mDisplay.SetCursorImage(&cursor));
    // A second call with the same image reports no change.
    EXPECT_FALSE(rig.mDisplay.SetCursorImage(&cursor));
    rig.mDisplay.SetCursorPos(20, 10);
    EXPECT_TRUE(rig.mDisplay.mHasOldCursorArea);
    ExpectScreen(WithCursorAt(20, 10));
    // A few pixels, then far away and back into the corner.
    for (const auto& [x, y] : {std::pair{23, 14}, std::pair{60, 44}, std::pair{2, 1}})
    {
        SCOPED_TRACE(testing::Message() << "to " << x << ", " << y);
        rig.mDisplay.SetCursorPos(x, y);
        EXPECT_EQ(rig.mDisplay.mCursorX, x);
        ExpectScreen(WithCursorAt(x, y));
    }
}

TEST_F(SoftwareCursorTest, AtTheCornerOnlyThePartInsideTheWindowIsSaved)
{
    rig.mDisplay.SetCursorImage(&cursor);
    // At (0, 0) most of the cursor lies left of and above the client area.
    rig.mDisplay.SetCursorPos(0, 0);
    ExpectScreen(WithCursorAt(0, 0));
    // The square (-128, -128, 256, 256) keeps its part over the client area, which lands in
    // the work area from (128, 128) on.
    const std::vector<uint32_t> saved = SurfacePixels(*rig.mDisplay.mOldCursorArea);
    // The saved area is 256 pixels wide; client pixel (x, y) is at saved (128 + x, 128 + y), so
    // the client's top-left lands at saved index 128 * 256 + 128.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(saved[size_t(128 + y) * 256 + size_t(128 + x)],
                      screen[size_t(y + kOriginY) * kDesktopWidth + size_t(x + kOriginX)])
                << "at " << x << ", " << y;
}

TEST_F(SoftwareCursorTest, APresentDrawsTheCursorIntoTheFrameAndCleansTheDrawBuffer)
{
    DDImage& frame = *rig.mDisplay.GetScreenImage();
    Dudi::Graphics g(&frame);
    g.SetColor(Dudi::Color(0, 0, 128));
    // Fills the whole 64 x 48 frame, so every client pixel of the presented frame is known.
    g.FillRect(0, 0, 64, 48);
    const std::vector<uint32_t> drawn = SurfacePixels(*rig.mDisplay.mDrawSurface);
    rig.mDisplay.SetCursorImage(&cursor);
    rig.mDisplay.mNextCursorX = 30;
    // Only the next position is set, so the cursor first appears through Redraw and not through
    // SetCursorPos.
    rig.mDisplay.mNextCursorY = 20;
    ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));
    // The cursor goes only to the screen: the draw surface still holds the frame as drawn.
    EXPECT_EQ(SurfacePixels(*rig.mDisplay.mDrawSurface), drawn);
    EXPECT_TRUE(rig.mDisplay.mHasOldCursorArea);
    // The expected screen becomes the presented frame in the client area, with the desktop outside
    // unchanged.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            screen[size_t(y + kOriginY) * kDesktopWidth + size_t(x + kOriginX)] =
                drawn[size_t(y) * 64 + size_t(x)];
    ExpectScreen(WithCursorAt(30, 20));
    // Between presents the cursor moves on the screen over the presented frame.
    rig.mDisplay.SetCursorPos(33, 21);
    ExpectScreen(WithCursorAt(33, 21));
}

TEST_F(SoftwareCursorTest, WithoutAnImageNothingIsDrawn)
{
    rig.mDisplay.SetCursorPos(20, 10);
    // Without an image, a move saves nothing and leaves the screen as it was.
    EXPECT_FALSE(rig.mDisplay.mHasOldCursorArea);
    ExpectScreen(screen);
    rig.mDisplay.SetCursorImage(&cursor);
    rig.mDisplay.SetCursorPos(20, 10);
    rig.mDisplay.SetCursorImage(nullptr);
    rig.mDisplay.SetCursorPos(25, 10);
    // Removing the image and then moving gives up the saved area.
    EXPECT_FALSE(rig.mDisplay.mHasOldCursorArea);
}

} // namespace
