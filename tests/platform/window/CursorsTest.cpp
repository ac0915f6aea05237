// Cursor pictures as the desktop takes them, and the headless cursors that stand in for
// the desktop's.
#include "platform/window/Cursors.h"

#include <gtest/gtest.h>

namespace
{

using platform::CursorPicture;

// Masks hold one bit per pixel, so a 16-pixel row takes two bytes with the leftmost pixel in the
// high bit: x 7 is bit 0x01 of byte 0, and x 8 is 0x80 of byte 1.
TEST(CursorMasks, EachPixelSetsItsMaskAndDataBitsLeftmostHigh)
{
    CursorPicture picture;
    picture.width = 16;
    picture.height = 2;
    picture.pixels.assign(32, CursorPicture::Clear);
    picture.pixels[0] = CursorPicture::Black;       // row 0, x 0
    picture.pixels[7] = CursorPicture::White;       // row 0, x 7
    picture.pixels[8] = CursorPicture::Black;       // row 0, x 8
    picture.pixels[16 + 15] = CursorPicture::White; // row 1, x 15
    // Black and White both set the mask bit; only the Black pixels, 0 and 8, set the data bit, and
    // Clear pixels set neither.
    const platform::CursorMasks masks = platform::PackCursorMasks(picture);
    EXPECT_EQ(masks.mask, (std::vector<uint8_t>{0x81, 0x80, 0x00, 0x01}));
    EXPECT_EQ(masks.data, (std::vector<uint8_t>{0x80, 0x80, 0x00, 0x00}));
}

TEST(CursorMasks, PicturesOfTheWrongShapeGiveNone)
{
    CursorPicture oddWidth;
    oddWidth.width = 12;
    oddWidth.height = 1;
    oddWidth.pixels.assign(12, CursorPicture::Black);
    CursorPicture tooFewPixels;
    tooFewPixels.width = 8;
    tooFewPixels.height = 2;
    tooFewPixels.pixels.assign(8, CursorPicture::Black);
    // A width of 12, and a pixel list shorter than width × height, both give empty masks.
    EXPECT_TRUE(platform::PackCursorMasks(oddWidth).mask.empty());
    EXPECT_TRUE(platform::PackCursorMasks(tooFewPixels).mask.empty());
}

TEST(HeadlessCursors, KeepWhatWouldShow)
{
    platform::HeadlessCursors cursors;
    EXPECT_EQ(cursors.Current().kind, platform::HeadlessCursors::Kind::System);
    // Even an empty picture gives a cursor.
    const auto made = cursors.Make(CursorPicture{});
    ASSERT_NE(made, nullptr);
    cursors.Show(made.get());
    EXPECT_EQ(cursors.Current().kind, platform::HeadlessCursors::Kind::Made);
    EXPECT_EQ(cursors.Current().made, made.get());
    cursors.Hide();
    EXPECT_EQ(cursors.Current().kind, platform::HeadlessCursors::Kind::Hidden);
    cursors.ShowSystem(platform::SystemCursor::Wait);
    EXPECT_EQ(cursors.Current().system, platform::SystemCursor::Wait);
    // No cursor of the program's: the arrow.
    cursors.Show(nullptr);
    EXPECT_EQ(cursors.Current().kind, platform::HeadlessCursors::Kind::System);
    EXPECT_EQ(cursors.Current().system, platform::SystemCursor::Arrow);
}

} // namespace
