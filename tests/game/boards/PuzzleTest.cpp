// The puzzle pieces: reading them, taking them where their picture is opaque, carrying
// and dropping them, snapping, and the order in which they are drawn.
#include "game/boards/CPuzzle.h"

#include "support/TempFolder.h"

#include "game/boards/TintedImage.h"
#include "game/effects/PixelHelpers.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/system/DebugOutput.h"
#include "raster/SWTriTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Dudi::CPuzzle;
using Dudi::CPuzzlePiece;

// Serves pictures from the map by path and gives null for a path it does not hold. It records each
// sound id in the order played and ignores the volume. It reports a UI scale of 1, so screen and
// picture coordinates match.
class FakePuzzleHost : public Dudi::PuzzleHost
{
public:
    Dudi::Image* GetImage(const std::string& path) override
    {
        const auto found = images.find(path);
        return found == images.end() ? nullptr : found->second.get();
    }
    void PlaySound(const std::string& id, float) override { sounds.push_back(id); }
    float GetUIScale() override { return 1.0f; }

    // The host owns the pictures, so the pointers it hands out stay valid for as long as the
    // fixture lives.
    std::map<std::string, std::unique_ptr<Dudi::MemoryImage>> images;
    std::vector<std::string> sounds;
};

// Each test gets its own temporary folder for the level file and its own host, so pictures and
// sounds never leak between tests.
class Puzzle : public testing::Test
{
protected:
    // A square picture of one colour; with a cut corner, its top-left quarter is clear.
    void AddPicture(const std::string& path, uint32_t argb, int side = 20, bool cutCorner = false)
    {
        auto image = std::make_unique<Dudi::MemoryImage>(nullptr);
        image->Create(side, side);
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
            {
                // With side 20, pixels 0..9 on both axes are clear, a 10 by 10 block; odd sides
                // round the half down.
                const bool clear = cutCorner && x < side / 2 && y < side / 2;
                Dudi::SetImagePixel(image.get(), x, y, clear ? 0u : argb, false);
            }
        // Pixel 0,0 is written a second time with the last flag true; all earlier writes pass
        // false.
        Dudi::SetImagePixel(image.get(), 0, 0, cutCorner ? 0u : argb, true);
        // A later picture at the same path replaces the earlier one.
        mHost.images[path] = std::move(image);
    }

    // Wraps the pieces in a PuzzleConfig element carrying the given attributes and writes it to
    // the test folder. The puzzle is then built from the returned path. Each call rewrites the
    // same level.xml.
    std::unique_ptr<CPuzzle> Make(const std::string& pieces, const std::string& config = "")
    {
        const std::string level =
            mFolder.Write("level.xml", "<Root_Element><PuzzleConfig " + config + ">" + pieces +
                                           "</PuzzleConfig></Root_Element>");
        return std::make_unique<CPuzzle>(mHost, level);
    }

    static std::string Piece(const std::string& image, const std::string& pos,
                             const std::string& right)
    {
        // The arguments are pasted in unescaped, so a quote inside one would break the XML.
        return "<Piece image=\"" + image + "\" pos=\"" + pos + "\" right_pos=\"" + right + "\"/>";
    }

    testing_support::TempFolder mFolder;
    FakePuzzleHost mHost;
};

TEST_F(Puzzle, ReadsPiecesInOrder)
{
    AddPicture("red", 0xFFFF0000);
    AddPicture("blue", 0xFF0000FF);
    // Four elements give three pieces. The element with no image attribute takes the previous
    // picture, and "lost" names no picture the host holds.
    auto puzzle = Make(Piece("red", "10 20", "30 40") + "<Any pos=\"1 2 3\" right_pos=\"5 6\"/>" +
                           Piece("lost", "0 0", "0 0") + Piece("blue", "7.9 8", "0 0"),
                       "deviation=\"9\"");
    EXPECT_EQ(9, puzzle->GetDeviation());
    const auto& pieces = puzzle->GetPieces();
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ(mHost.GetImage("red"), pieces[0]->GetImage());
    EXPECT_FLOAT_EQ(10.0f, pieces[0]->GetX());
    EXPECT_FLOAT_EQ(20.0f, pieces[0]->GetY());
    // A piece without its own picture takes the one read before it; a point of three
    // numbers is no point.
    EXPECT_EQ(mHost.GetImage("red"), pieces[1]->GetImage());
    EXPECT_FLOAT_EQ(0.0f, pieces[1]->GetX());
    // The picture that cannot be read gives no piece.
    EXPECT_EQ(mHost.GetImage("blue"), pieces[2]->GetImage());
    // Reading "7.9" gives 7, so the fractional part is dropped rather than rounded.
    EXPECT_FLOAT_EQ(7.0f, pieces[2]->GetX());
}

TEST_F(Puzzle, APieceBeyondReachOfTheScreensArithmeticIsNamedAndLeftOut)
{
    AddPicture("red", 0xFFFF0000);
    std::string said;
    // Debug output is collected so the rejection message can be checked. The sink is cleared
    // before the assertions, because the lambda refers to a local string.
    platform::SetDebugSink([&](const std::string& text) { said += text; });
    // The first three pieces fail on a coordinate beyond one million in size, in pos or right_pos.
    // The fourth sits exactly at plus and minus one million and is kept, so the bound is
    // inclusive.
    auto puzzle = Make(Piece("red", "2147483647 0", "0 0") + Piece("red", "0 0", "0 -2147483648") +
                       Piece("red", "1000001 0", "0 0") + Piece("red", "1000000 -1000000", "5 6"));
    platform::SetDebugSink(nullptr);
    const auto& pieces = puzzle->GetPieces();
    ASSERT_EQ(1u, pieces.size());
    EXPECT_FLOAT_EQ(1000000.0f, pieces[0]->GetX());
    EXPECT_FLOAT_EQ(-1000000.0f, pieces[0]->GetY());
    EXPECT_NE(said.find(mFolder.Path()), std::string::npos) << said;
    EXPECT_NE(said.find("out of reach"), std::string::npos) << said;
}

// A missing file gives an empty list, and an empty puzzle counts as fully placed.
TEST_F(Puzzle, UnreadableLevelHasNoPiecesAndIsDone)
{
    CPuzzle puzzle(mHost, mFolder.Path() + "/none.xml");
    EXPECT_TRUE(puzzle.GetPieces().empty());
    EXPECT_TRUE(puzzle.AllPlaced());
}

// dx and dy are how far from its right position the piece's top-left corner lies when dropped.
// deviation is written into the config, and snaps is the expected outcome.
struct SnapCase
{
    const char* name;
    int dx;
    int dy;
    int deviation;
    bool snaps;
};

class PuzzleSnap : public Puzzle, public testing::WithParamInterface<SnapCase>
{
};

TEST_P(PuzzleSnap, DropNearItsPlace)
{
    const SnapCase& c = GetParam();
    AddPicture("red", 0xFFFF0000);
    auto puzzle = Make(Piece("red", "100 100", "200 300"),
                       "deviation=\"" + std::to_string(c.deviation) + "\"");
    const CPuzzlePiece* piece = puzzle->GetPieces()[0].get();
    // The 20-pixel piece spans 100..119, so this grabs it 5 pixels in on each axis. The drag then
    // puts its corner at 200+dx, 300+dy.
    puzzle->Click(105, 105, 1);
    ASSERT_EQ(piece, puzzle->GetHeld());
    puzzle->Drag(205 + c.dx, 305 + c.dy);
    // Any click while holding drops the piece where it is; the click's own point does not move it.
    puzzle->Click(0, 0, 1);
    EXPECT_EQ(nullptr, puzzle->GetHeld());
    EXPECT_EQ(c.snaps, piece->IsPlaced());
    EXPECT_EQ(c.snaps, puzzle->AllPlaced());
    EXPECT_FLOAT_EQ(c.snaps ? 200.0f : 200.0f + float(c.dx), piece->GetX());
    EXPECT_FLOAT_EQ(c.snaps ? 300.0f : 300.0f + float(c.dy), piece->GetY());
}

// Snapping needs a distance strictly below the deviation. 5,3 lies about 5.83 away and snaps at 6.
// 6,0 and 0,-6 lie exactly 6 away and stay. 8,8 lies about 11.31 away and snaps at 12. A deviation
// of 0 fails even at distance 0.
INSTANTIATE_TEST_SUITE_P(
    Distances, PuzzleSnap,
    testing::Values(SnapCase{"Exact", 0, 0, 6, true}, SnapCase{"Diagonal583", 5, 3, 6, true},
                    SnapCase{"SixAlongX", 6, 0, 6, false}, SnapCase{"SixAboveY", 0, -6, 6, false},
                    SnapCase{"FarAway", -150, 40, 6, false},
                    SnapCase{"WiderDeviation", 8, 8, 12, true},
                    SnapCase{"ZeroDeviationNeverSnaps", 0, 0, 0, false}),
    [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

// The picture covers 100..119 with its clear quarter at 100..109 on both axes. Each point below
// probes one side of that boundary.
TEST_F(Puzzle, HitsOnlyOpaquePixelsEdgesIncluded)
{
    AddPicture("cut", 0xFF00FF00, 20, true);
    auto puzzle = Make(Piece("cut", "100 100", "0 0"));
    const CPuzzlePiece& piece = *puzzle->GetPieces()[0];
    EXPECT_FALSE(piece.HitTest(105, 105));
    EXPECT_TRUE(piece.HitTest(115, 105));
    EXPECT_TRUE(piece.HitTest(100, 110));
    EXPECT_TRUE(piece.HitTest(119.9f, 119.9f));
    // The right and bottom edges lie outside the picture's pixels.
    EXPECT_FALSE(piece.HitTest(120, 115));
    EXPECT_FALSE(piece.HitTest(115, 120));
    EXPECT_FALSE(piece.HitTest(99.5f, 115));
}

TEST_F(Puzzle, ClickThroughAClearCornerTakesThePieceBeneath)
{
    AddPicture("under", 0xFFFF0000);
    AddPicture("cut", 0xFF00FF00, 20, true);
    // Both pieces sit at 100,100, and the later one in the list is the one on top.
    auto puzzle = Make(Piece("under", "100 100", "500 500") + Piece("cut", "100 100", "600 600"));
    const CPuzzlePiece* under = puzzle->GetPieces()[0].get();
    const CPuzzlePiece* top = puzzle->GetPieces()[1].get();
    // 103,103 falls in the top piece's clear quarter, so the click reaches the piece beneath.
    puzzle->Click(103, 103, 1);
    EXPECT_EQ(under, puzzle->GetHeld());
    puzzle->Click(103, 103, 1);
    // Dropped, the lower piece is now the topmost.
    EXPECT_EQ(under, puzzle->GetPieces()[1].get());
    // The lower piece is now on top, and its picture is opaque at 115,115.
    puzzle->Click(115, 115, 1);
    EXPECT_EQ(under, puzzle->GetHeld());
    puzzle->Release();
    EXPECT_EQ(top, puzzle->GetPieces()[0].get());
    // Two takes and two drops give three sounds in all.
    EXPECT_EQ(3u, mHost.sounds.size());
}

TEST_F(Puzzle, CarriedPieceKeepsItsGrabOffsetAndAnyButtonDrops)
{
    AddPicture("red", 0xFFFF0000);
    auto puzzle = Make(Piece("red", "100 100", "400 400"));
    const CPuzzlePiece* piece = puzzle->GetPieces()[0].get();
    // Dragging with nothing held moves nothing.
    puzzle->Drag(300, 300);
    EXPECT_FLOAT_EQ(100.0f, piece->GetX());
    // A button of -1 still takes the piece, with a grab offset of 10,15. The drag to 150,140 then
    // gives 140,125.
    puzzle->Click(110, 115, -1);
    puzzle->Drag(130, 110);
    puzzle->Drag(150, 140);
    EXPECT_FLOAT_EQ(140.0f, piece->GetX());
    EXPECT_FLOAT_EQ(125.0f, piece->GetY());
    EXPECT_FALSE(puzzle->AllPlaced());
    // Button 3 drops the piece far from 400,400, so it stays loose. The next drag leaves it where
    // it is.
    puzzle->Click(900, 900, 3);
    EXPECT_EQ(nullptr, puzzle->GetHeld());
    EXPECT_FALSE(piece->IsPlaced());
    puzzle->Drag(0, 0);
    EXPECT_FLOAT_EQ(140.0f, piece->GetX());
}

TEST_F(Puzzle, PlacedPieceIsNeverTakenAgain)
{
    AddPicture("red", 0xFFFF0000);
    // The right position lies about 2.24 away, so the level's default deviation snaps it on the
    // first drop.
    auto puzzle = Make(Piece("red", "100 100", "102 101"));
    puzzle->Click(105, 105, 1);
    puzzle->Click(105, 105, 1);
    ASSERT_TRUE(puzzle->AllPlaced());
    puzzle->Click(105, 105, 1);
    EXPECT_EQ(nullptr, puzzle->GetHeld());
    EXPECT_TRUE(puzzle->AllPlaced());
}

class PuzzleDrawing : public Puzzle
{
protected:
    // Draws into a fresh 64 by 64 screen on each call. Pixels are stored row-major, and the alpha
    // byte is masked off before returning.
    uint32_t PixelAfterDraw(const CPuzzle& puzzle, int x, int y)
    {
        Dudi::MemoryImage screen(nullptr);
        screen.Create(64, 64);
        Dudi::Graphics g(&screen);
        puzzle.Draw(&g);
        return screen.GetBits()[x + y * 64] & 0x00FFFFFFu;
    }

    // The stretch filters a little; each channel within a few steps of the expected one.
    static testing::AssertionResult ColourNear(uint32_t expected, uint32_t actual)
    {
        // The shifts 0, 8 and 16 check blue, green and red; alpha is not compared.
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int a = int((expected >> shift) & 0xFF);
            const int b = int((actual >> shift) & 0xFF);
            if (a - b > 4 || b - a > 4)
                return testing::AssertionFailure()
                       << std::hex << actual << " is not near " << expected;
        }
        return testing::AssertionSuccess();
    }
};

// Placed pieces lie beneath loose ones, whatever their place in the list; loose pieces
// are greyed, placed ones keep their colours.
TEST_F(PuzzleDrawing, PlacedBeneathLooseAndTheHeldPieceOnTop)
{
    AddPicture("blue", 0xFF0000FF);
    AddPicture("green", 0xFF00FF00);
    AddPicture("red", 0xFFFF0000);
    // Blue and green cover 10..29, and red covers 3..22 by 0..19. Red's right position is 3 away
    // from where it starts.
    auto puzzle = Make(Piece("blue", "10 10", "40 40") + Piece("green", "10 10", "40 40") +
                       Piece("red", "3 0", "0 0"));
    puzzle->Click(5, 5, 1);
    // Red is dropped where it was taken and snaps to 0,0. Its colour keeps full strength at 2,2,
    // while the loose green drawn over 15,15 shows its channel greyed to 150.
    puzzle->Click(5, 5, 1);
    ASSERT_TRUE(puzzle->GetPieces()[2]->IsPlaced());
    EXPECT_TRUE(ColourNear(0xFF0000u, PixelAfterDraw(*puzzle, 2, 2)));
    EXPECT_TRUE(ColourNear(0x009600u, PixelAfterDraw(*puzzle, 15, 15)));

    // GetPieces yields const pointers, and Hold needs a mutable piece.
    CPuzzlePiece* blue = const_cast<CPuzzlePiece*>(puzzle->GetPieces()[0].get());
    puzzle->Hold(blue, 15, 15);
    // Once held, blue is drawn above the later green piece, its channel also greyed to 150.
    EXPECT_TRUE(ColourNear(0x000096u, PixelAfterDraw(*puzzle, 15, 15)));
}

// Scaled, the software stretch would drop the colour; the tinted drawing keeps it.
TEST_F(PuzzleDrawing, ScaledPiecesAreGreyedToo)
{
    Dudi::SWTri_InitTable();
    AddPicture("green", 0xFF00FF00, 10);
    Dudi::MemoryImage screen(nullptr);
    screen.Create(64, 64);
    Dudi::Graphics g(&screen);
    // The 10-pixel picture is stretched into a larger box that contains 25,25. A grey tint of 150
    // brings the full green channel down to 0x96.
    Dudi::DrawImageTinted(&g, mHost.GetImage("green"), Dudi::Rect(0, 0, 10, 10),
                          Dudi::Rect(10, 10, 30, 30), Dudi::Color(150, 150, 150, 255));
    EXPECT_TRUE(ColourNear(0x009600u, screen.GetBits()[25 + 25 * 64] & 0xFFFFFFu));
    // Pixels outside the destination box stay untouched at zero.
    EXPECT_EQ(0u, screen.GetBits()[5 + 5 * 64] & 0xFFFFFFu);
}

} // namespace
