// The application's two built-in cursors: a pointing hand (over buttons and links) and
// an open hand (while something is dragged). Black outlines filled white on a clear
// ground, 32 x 32 pixels.
#include "BuiltInCursors.h"

#include <cstddef>

namespace Dudi
{

namespace
{
// Every row of both tables must hold at least kSize characters, since Picture reads columns 0 to
// kSize - 1 of each of the kSize rows without checking the string's length.
constexpr int kSize = 32;

// "X" black, "." white, " " clear.
const char* const kHandRows[kSize] = {
    "                                ", "                                ",
    "                                ", "                                ",
    "           XX                   ", "          X..X                  ",
    "          X..X                  ", "          X..X                  ",
    "          X..X                  ", "          X..X                  ",
    "          X..XXX                ", "          X..X..XXX             ",
    "          X..X..X..XXX          ", "          X..X..X..X..X         ",
    "          X..X..X..X..X         ", "          X...........X         ",
    "     XXXXXX...........X         ", "    X.................X         ",
    "    X.................X         ", "     X................X         ",
    "      X...............X         ", "       X..............X         ",
    "        X.............X         ", "        X.............X         ",
    "        X.............X         ", "        X............X          ",
    "         X..........X           ", "          X........X            ",
    "          XXXXXXXXXX            ", "                                ",
    "                                ", "                                ",
};

// An open hand drawn with the same three characters; its topmost outline starts on row 5, with
// rows 26 to 31 left clear.
const char* const kDragRows[kSize] = {
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "               XX               ",
    "            XXX..XXX            ", "           X..X..X..X           ",
    "         XXX..X..X..X           ", "        X..X..X..X..X           ",
    "        X..X..X..X..X           ", "        X..X..X..X..XXX         ",
    "        X..X..X..X..X..X        ", "        X..X..X..X..X...X       ",
    "        X...............X       ", "        X..............X        ",
    "       X.............XX         ", "      X..............X          ",
    "      X..............X          ", "       X.............X          ",
    "        X............X          ", "        X............X          ",
    "        X............X          ", "         X..........X           ",
    "          X.........X           ", "          XXXXXXXXXXX           ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
};

// Turns a kSize-row text table into a row-major pixel list, so pixel (x, y) sits at index y *
// kSize + x. The hot spot is passed through unchanged, in pixels from the picture's top-left
// corner.
platform::CursorPicture Picture(const char* const* rows, int hotX, int hotY)
{
    platform::CursorPicture picture;
    picture.width = kSize;
    picture.height = kSize;
    picture.hotX = hotX;
    picture.hotY = hotY;
    // Exactly kSize * kSize pushes follow, 1024 in all, so one reservation covers the whole
    // picture.
    picture.pixels.reserve(size_t(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            // Any character other than 'X' or '.' becomes Clear, not only the space; a stray
            // letter in a row is drawn as clear.
            const char c = rows[y][x];
            picture.pixels.push_back(c == 'X'   ? platform::CursorPicture::Black
                                     : c == '.' ? platform::CursorPicture::White
                                                : platform::CursorPicture::Clear);
        }
    }
    return picture;
}
} // namespace

// At row 4, column 11 of kHandRows is the first 'X', the top of the fingertip's black outline, so
// the click lands on the outline's tip.
platform::CursorPicture HandCursorPicture()
{
    // The hot spot is the fingertip.
    return Picture(kHandRows, 11, 4);
}

platform::CursorPicture DragCursorPicture()
{
    // Row 10, column 15 of kDragRows is a white '.' between the outlined fingers, so the hot spot
    // falls inside the filled hand.
    return Picture(kDragRows, 15, 10);
}

} // namespace Dudi
