// Which way each drawing call on a surface image goes: the 3-D layer, a surface blit,
// the software surface drawing, or the memory pixels.
#include "graphics/DDImage.h"

#include "DisplayTestSupport.h"

#include "graphics/DrawMode.h"

#include <gtest/gtest.h>

namespace
{

using displaytest::DisplayRig;
using displaytest::MockDisplay3D;
using displaytest::MockSurfaceRenderer;
using Dudi::Color;
using Dudi::DDImage;
using Dudi::DRAWMODE_ADDITIVE;
using Dudi::DRAWMODE_NORMAL;
using Dudi::Image;
using Dudi::MemoryImage;
using Dudi::Rect;
using Dudi::Span;
using imagetest::Pixels;
using imagetest::Words;
using testing::_;
using testing::Eq;
using testing::NiceMock;
using testing::Ref;
using testing::Return;
using testing::StrictMock;

// Opaque and distinct from each other, so pixel checks can tell drawn pixels from untouched ones.
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kRed = 0xFFFF0000;
// A colour no other argument uses, so each expectation shows the tint was passed through
// unchanged.
const Color kTint(10, 20, 30, 255);

// Each test sees which path a drawing call takes. The surface drawing is a strict mock, so any
// call to it that a test did not expect fails that test.
class RoutingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The mock goes in before InitWindowed so the display has it from setup on. The display
        // owns it afterwards, and software is only a pointer to it.
        auto owned = std::make_unique<StrictMock<MockSurfaceRenderer>>();
        software = owned.get();
        rig.mDisplay.mSurfaceRenderer = std::move(owned);
        // An ASSERT in SetUp ends the test before its body if the display cannot start.
        ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    }

    // An opaque grey image with its surface made.
    std::unique_ptr<DDImage> OpaqueImage(int width = 8, int height = 8)
    {
        auto image = std::make_unique<DDImage>(&rig.mDisplay);
        imagetest::FillWith(*image, width, height, kGrey);
        // Makes the surface exist, so calls on this image can be routed to it.
        EXPECT_NE(image->GetSurface(), nullptr);
        return image;
    }

    DisplayRig rig;
    // Not owned: rig.mDisplay.mSurfaceRenderer owns the mock once SetUp has run.
    StrictMock<MockSurfaceRenderer>* software = nullptr;
};

TEST_F(RoutingTest, OpaqueImagesFillOnTheSurfaceAndDropTheirMemoryCopies)
{
    auto image = OpaqueImage();
    // Ref(*image) checks that the fill targets this image, and Return(true) reports that the
    // surface drawing did it.
    EXPECT_CALL(*software, FillRect(Ref(*image), Rect(1, 2, 3, 4), kTint, DRAWMODE_ADDITIVE))
        .WillOnce(Return(true));
    image->FillRect(Rect(1, 2, 3, 4), kTint, DRAWMODE_ADDITIVE);
    // Once the surface has taken a draw, the memory copy would be stale, so it is dropped.
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_NE(image->mSurface, nullptr);
    // The surface is the truth now; reading it gives what it holds.
    EXPECT_EQ(Pixels(*image), Words(64, kGrey));
}

TEST_F(RoutingTest, ACallTheSurfaceDrawingDeclinesIsDrawnInMemory)
{
    auto image = OpaqueImage();
    // Leaves the surface as the only copy, so declining the fill forces a read back from it.
    image->DeleteAllNonSurfaceData();
    EXPECT_CALL(*software, FillRect(_, Rect(0, 0, 2, 1), Color(kRed), DRAWMODE_NORMAL))
        .WillOnce(Return(false));
    image->FillRect(Rect(0, 0, 2, 1), Color(kRed), DRAWMODE_NORMAL);
    // Read back from the surface, drawn, and the stale surface let go.
    EXPECT_EQ(image->mSurface, nullptr);
    // The fill is 2 wide from column 0, so column 1 is red and column 2 keeps the grey read back
    // from the surface.
    EXPECT_EQ(imagetest::PixelAt(*image, 1, 0), kRed);
    EXPECT_EQ(imagetest::PixelAt(*image, 2, 0), kGrey);
}

TEST_F(RoutingTest, UnknownModesDrawNothingAndKeepThePixels)
{
    auto image = OpaqueImage();
    auto source = OpaqueImage(2, 2);
    // Not one of the draw modes. With the strict mock, a call reaching the surface drawing would
    // also fail the test.
    const int unknown = 7;
    image->FillRect(Rect(0, 0, 2, 2), Color(kRed), unknown);
    image->DrawLine(0.5, 0.5, 5.5, 3.5, Color(kRed), unknown);
    image->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, unknown);
    image->BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, unknown);
    // Unlike a surface draw, the ignored calls keep the memory copy.
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_NE(image->mSurface, nullptr);
    EXPECT_EQ(Pixels(*image), Words(64, kGrey));
}

TEST_F(RoutingTest, TransparentImagesAndImagesWithoutSurfaceDrawingUseMemory)
{
    DDImage sprite(&rig.mDisplay);
    // A 2x1 image whose first pixel is transparent, so its fill must be drawn in memory. The
    // strict mock has no expectation here.
    imagetest::Fill(sprite, 2, {0x00000000, kGrey});
    sprite.FillRect(Rect(0, 0, 1, 1), Color(kRed), DRAWMODE_NORMAL);
    EXPECT_EQ(imagetest::PixelAt(sprite, 0, 0), kRed);

    // A created image is transparent until something is drawn into it: its first fill is
    // drawn in memory, and once that made it opaque, fills go to the surface.
    DDImage dialog(&rig.mDisplay);
    // A created image counts as transparent (mHasTrans) with every pixel 0.
    dialog.Create(4, 4);
    EXPECT_TRUE(dialog.mHasTrans);
    EXPECT_EQ(Pixels(dialog), Words(16, 0));
    dialog.FillRect(Rect(0, 0, 4, 4), Color(kGrey), DRAWMODE_NORMAL);
    EXPECT_EQ(Pixels(dialog), Words(16, kGrey));
    // This expectation is set only after the first fill, so any surface call during that fill
    // would have failed the test.
    EXPECT_CALL(*software, FillRect(Ref(dialog), _, _, _)).WillOnce(Return(true));
    dialog.FillRect(Rect(0, 0, 1, 1), Color(kRed), DRAWMODE_NORMAL);
    // The opaque fill cleared the transparency flag, which is why this second fill went to the
    // surface.
    EXPECT_FALSE(dialog.mHasTrans);

    // With no surface drawing installed, even an opaque image with a surface fills in memory.
    rig.mDisplay.mSurfaceRenderer.reset();
    auto image = OpaqueImage();
    image->FillRect(Rect(0, 0, 8, 8), Color(kRed), DRAWMODE_NORMAL);
    EXPECT_EQ(Pixels(*image), Words(64, kRed));
}

TEST_F(RoutingTest, StraightLinesBecomeFillsOthersAreLines)
{
    auto image = OpaqueImage(16, 16);
    // A horizontal line from x 10.2 to 1.5 at y 2.7: its ends fall in columns 1 and 10, giving
    // Rect(1, 2, 10, 1), row 2, both ends included.
    EXPECT_CALL(*software, FillRect(_, Rect(1, 2, 10, 1), Color(kRed), DRAWMODE_NORMAL))
        .WillOnce(Return(true));
    image->DrawLine(10.2, 2.7, 1.5, 2.7, Color(kRed), DRAWMODE_NORMAL);
    // A vertical line at x 3.9 from y 4.1 to 12.0 covers rows 4 to 12, giving Rect(3, 4, 1, 9),
    // even though it was asked for anti-aliased.
    EXPECT_CALL(*software, FillRect(_, Rect(3, 4, 1, 9), Color(kRed), DRAWMODE_ADDITIVE))
        .WillOnce(Return(true));
    image->DrawLineAA(3.9, 4.1, 3.9, 12.0, Color(kRed), DRAWMODE_ADDITIVE);
    // A slanted line goes to the surface drawing unchanged; its last argument is false for
    // DrawLine.
    EXPECT_CALL(*software, DrawLine(_, 0.2, 0.2, 10.7, 3.9, Color(kRed), DRAWMODE_NORMAL, false))
        .WillOnce(Return(true));
    image->DrawLine(0.2, 0.2, 10.7, 3.9, Color(kRed), DRAWMODE_NORMAL);
    // The same kind of call from DrawLineAA passes true.
    EXPECT_CALL(*software, DrawLine(_, 1.0, 1.0, 5.0, 9.0, Color(kRed), DRAWMODE_NORMAL, true))
        .WillOnce(Return(true));
    image->DrawLineAA(1.0, 1.0, 5.0, 9.0, Color(kRed), DRAWMODE_NORMAL);
}

TEST_F(RoutingTest, PlainCopiesBetweenSurfaceImagesAreSurfaceBlits)
{
    auto dest = OpaqueImage();
    DDImage source(&rig.mDisplay);
    imagetest::FillWith(source, 2, 2, kRed);
    ASSERT_NE(source.GetSurface(), nullptr);
    // Cleared so the check below shows that the blit marks the source as drawn.
    source.mDrawn = false;
    // An untinted, normal-mode copy between two system-memory surface images is a direct surface
    // blit; the strict mock expects no call.
    dest->Blt(&source, 3, 4, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    EXPECT_TRUE(source.mDrawn);
    // The blit went to the surface, so the destination's memory copy is dropped.
    EXPECT_EQ(dest->mBits, nullptr);
    // A 2x2 copy at (3, 4) covers columns 3-4 and rows 4-5, so (5, 5) stays grey.
    EXPECT_EQ(imagetest::PixelAt(*dest, 3, 4), kRed);
    EXPECT_EQ(imagetest::PixelAt(*dest, 4, 5), kRed);
    EXPECT_EQ(imagetest::PixelAt(*dest, 5, 5), kGrey);

    // Tinted, additive, from memory, or from video memory into system memory: the
    // surface drawing blits.
    MemoryImage memory(&rig.mImages);
    imagetest::FillWith(memory, 2, 2, kRed);
    DDImage video(&rig.mDisplay);
    imagetest::FillWith(video, 2, 2, kRed);
    // Set before GetSurface, so the surface made next is in video memory.
    video.SetVideoMemory(true);
    ASSERT_NE(video.GetSurface(), nullptr);
    // Each of the four copies below leaves the surface blit for a different reason: tint, additive
    // mode, a memory source, or a video-memory source into system memory. Each goes to the surface
    // drawing's Blt with a false last argument.
    EXPECT_CALL(*software, Blt(_, &source, 0, 0, _, kTint, DRAWMODE_NORMAL, false))
        .WillOnce(Return(true));
    EXPECT_CALL(*software, Blt(_, &source, 0, 0, _, Color::White, DRAWMODE_ADDITIVE, false))
        .WillOnce(Return(true));
    EXPECT_CALL(*software,
                Blt(_, &memory, 1, 1, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL, false))
        .WillOnce(Return(true));
    EXPECT_CALL(*software, Blt(_, &video, 0, 0, _, Color::White, DRAWMODE_NORMAL, false))
        .WillOnce(Return(true));
    dest->Blt(&source, 0, 0, Rect(0, 0, 2, 2), kTint, DRAWMODE_NORMAL);
    dest->Blt(&source, 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_ADDITIVE);
    dest->Blt(&memory, 1, 1, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    dest->Blt(&video, 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);

    // A video-memory destination takes the surface blit from anywhere.
    dest->SetVideoMemory(true);
    // No expectation is set, so this copy is a surface blit; its 2x2 at (6, 6) makes (7, 7) red.
    dest->Blt(&video, 6, 6, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(imagetest::PixelAt(*dest, 7, 7), kRed);
}

TEST_F(RoutingTest, AnOutstandingLockIsLetGoForTheSurfaceBlitAndTakenAgain)
{
    auto dest = OpaqueImage();
    auto source = OpaqueImage(2, 2);
    imagetest::FillWith(*source, 2, 2, kRed);
    ASSERT_NE(source->GetSurface(), nullptr);
    // The destination now holds a lock when the blit starts.
    ASSERT_TRUE(dest->LockSurface());
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    // The blit let the lock go and took it again, so the count and the surface lock are as before.
    EXPECT_EQ(dest->mLockCount, 1);
    EXPECT_TRUE(dest->mSurface->IsLocked());
    // Balances the LockSurface above, so the pixel read can lock the surface.
    ASSERT_TRUE(dest->UnlockSurface());
    EXPECT_EQ(imagetest::PixelAt(*dest, 1, 1), kRed);
}

TEST_F(RoutingTest, FloatRotatedAndStretchedBlitsGoToTheSurfaceDrawing)
{
    auto image = OpaqueImage(32, 32);
    auto source = OpaqueImage(4, 4);
    const Rect all(0, 0, 4, 4);
    const Rect clip(0, 0, 32, 32);
    // BltF reaches the surface drawing as BltRotated with angle 0 and centre (0, 0).
    EXPECT_CALL(*software, BltRotated(_, source.get(), 1.5f, 2.5f, all, clip, kTint,
                                      DRAWMODE_NORMAL, 0.0, 0.0f, 0.0f))
        .WillOnce(Return(true));
    image->BltF(source.get(), 1.5f, 2.5f, all, clip, kTint, DRAWMODE_NORMAL);
    EXPECT_CALL(*software, BltRotated(_, source.get(), 3.0f, 4.0f, all, clip, Color::White,
                                      DRAWMODE_ADDITIVE, 0.5, 2.0f, 2.0f))
        .WillOnce(Return(true));
    image->BltRotated(source.get(), 3.0f, 4.0f, all, clip, Color::White, DRAWMODE_ADDITIVE, 0.5,
                      2.0f, 2.0f);
    // The stretch's fast flag is not passed on. The surface drawing's last argument is false here
    // and true for StretchBltMirror below, so it marks mirroring.
    EXPECT_CALL(*software, StretchBlt(_, source.get(), Rect(0, 0, 8, 8), all, clip, Color::White,
                                      DRAWMODE_NORMAL, false))
        .WillOnce(Return(true));
    image->StretchBlt(source.get(), Rect(0, 0, 8, 8), all, clip, Color::White, DRAWMODE_NORMAL,
                      true);
    EXPECT_CALL(*software, StretchBlt(_, source.get(), Rect(0, 0, 8, 8), all, clip, Color::White,
                                      DRAWMODE_NORMAL, true))
        .WillOnce(Return(true));
    image->StretchBltMirror(source.get(), Rect(0, 0, 8, 8), all, clip, Color::White,
                            DRAWMODE_NORMAL, false);
    // BltMirror becomes the surface drawing's Blt with a true last argument.
    EXPECT_CALL(*software, Blt(_, source.get(), 5, 6, all, kTint, DRAWMODE_ADDITIVE, true))
        .WillOnce(Return(true));
    image->BltMirror(source.get(), 5, 6, all, kTint, DRAWMODE_ADDITIVE);
}

TEST_F(RoutingTest, TheFilteredStretchGoesThroughAMemoryImageOfTheClippedSize)
{
    auto image = OpaqueImage(32, 32);
    auto source = OpaqueImage(4, 4);
    // The destination (2, 3, 20, 10) cut by the clip (0, 0, 10, 10) keeps (2, 3, 8, 7).
    EXPECT_CALL(*software, Blt(_, _, 2, 3, Rect(0, 0, 8, 7), kTint, DRAWMODE_ADDITIVE, false))
        .WillOnce(
            [](DDImage&, Image* stretched, int, int, const Rect&, const Color&, int, bool)
            {
                // The stretched copy has the clipped size 8x7, not the full 20x10.
                EXPECT_EQ(stretched->mWidth, 8);
                EXPECT_EQ(stretched->mHeight, 7);
                // The copy is a plain memory image, not a surface image.
                EXPECT_EQ(dynamic_cast<DDImage*>(stretched), nullptr);
                return true;
            });
    image->StretchBlt(source.get(), Rect(2, 3, 20, 10), Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), kTint,
                      DRAWMODE_ADDITIVE, false);
    // Nothing is left once clipped.
    image->StretchBlt(source.get(), Rect(20, 20, 5, 5), Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), kTint,
                      DRAWMODE_ADDITIVE, false);
    // A transparent destination stretches in memory.
    DDImage sprite(&rig.mDisplay);
    // A 2x2 image with a transparent first pixel; the strict mock expects nothing for its stretch.
    imagetest::Fill(sprite, 2, {0, kGrey, kGrey, kGrey});
    sprite.StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2),
                      Color::White, DRAWMODE_NORMAL, false);
}

TEST_F(RoutingTest, MatrixTriangleAndCoverageDrawingTryTheSurfaceOfOpaqueImagesOnly)
{
    auto image = OpaqueImage(2, 2);
    auto source = OpaqueImage(4, 4);
    Dudi::Matrix3 matrix;
    matrix.LoadIdentity();
    // Zeroed vertices: the mocks only receive them and never draw.
    const Dudi::TriVertex triangles[1][3] = {};
    const uint8_t coverage[4] = {255, 255, 255, 255};
    // Row 0, column 0, width 2: the top row of the 2x2 image.
    const Span spans[1] = {Span{0, 0, 2}};
    EXPECT_CALL(*software, BltMatrix(Ref(*image), source.get(), 1.0f, 1.0f, _, _, kTint,
                                     DRAWMODE_NORMAL, Rect(0, 0, 4, 4), true))
        .WillOnce(Return(true));
    EXPECT_CALL(*software, BltTrianglesTex(Ref(*image), source.get(), _, 1, _, kTint,
                                           DRAWMODE_NORMAL, 0.5f, 0.5f, false))
        .WillOnce(Return(true));
    // Declined, unlike the matrix and triangle calls above that the surface drawing takes.
    EXPECT_CALL(*software, FillScanLinesWithCoverage(Ref(*image), spans, 1, Color(kRed),
                                                     DRAWMODE_NORMAL, coverage, 0, 0, 2, 2))
        .WillOnce(Return(false));
    image->BltMatrix(source.get(), 1.0f, 1.0f, matrix, Rect(0, 0, 2, 2), kTint, DRAWMODE_NORMAL,
                     Rect(0, 0, 4, 4), true);
    image->BltTrianglesTex(source.get(), triangles, 1, Rect(0, 0, 2, 2), kTint, DRAWMODE_NORMAL,
                           0.5f, 0.5f, false);
    // Declined: the coverage is drawn in memory.
    image->FillScanLinesWithCoverage(spans, 1, Color(kRed), DRAWMODE_NORMAL, coverage, 0, 0, 2, 2);
    // Full coverage of red gives 254 in red rather than 255, as the memory coverage fill blends.
    EXPECT_EQ(imagetest::PixelAt(*image, 0, 0), 0xFFFE0000u);
    // No spans, nothing to do.
    image->FillScanLinesWithCoverage(spans, 0, kTint, DRAWMODE_NORMAL, coverage, 0, 0, 2, 2);

    // A transparent image would become a colour-keyed surface: it draws in memory.
    // None of the calls reach its last pixel.
    DDImage sprite(&rig.mDisplay);
    // A 4x4 grey image whose last pixel is transparent, so it counts as transparent.
    Words words(16, kGrey);
    words.back() = 0;
    imagetest::Fill(sprite, 4, words);
    sprite.BltMatrix(source.get(), 1.0f, 1.0f, matrix, Rect(0, 0, 2, 2), kTint, DRAWMODE_NORMAL,
                     Rect(0, 0, 4, 4), true);
    sprite.BltTrianglesTex(source.get(), triangles, 1, Rect(0, 0, 2, 2), kTint, DRAWMODE_NORMAL,
                           0.5f, 0.5f, false);
    sprite.FillScanLinesWithCoverage(spans, 1, Color(kRed), DRAWMODE_NORMAL, coverage, 0, 0, 2, 2);
    sprite.BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 2), kTint, DRAWMODE_NORMAL);
    sprite.StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2),
                      Color::White, DRAWMODE_NORMAL, true);
    sprite.StretchBltMirror(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2),
                            Color::White, DRAWMODE_NORMAL, true);
    // None of the six calls gave the transparent image a surface.
    EXPECT_EQ(sprite.mSurface, nullptr);
}

TEST_F(RoutingTest, AnImageThatMustNotBeLockedTakesOnlySurfaceBlits)
{
    // The display's own screen image.
    DDImage& screen = *rig.mDisplay.GetScreenImage();
    // Makes every call that needs a lock on the screen draw nothing. The strict mock still fails
    // any of them that reaches the surface drawing.
    screen.mNoLock = true;
    auto source = OpaqueImage(2, 2);
    imagetest::FillWith(*source, 2, 2, kRed);
    ASSERT_NE(source->GetSurface(), nullptr);
    const Rect all(0, 0, 2, 2);
    screen.FillRect(Rect(0, 0, 4, 4), kTint, DRAWMODE_NORMAL);
    screen.DrawLine(0.5, 0.5, 6.5, 3.5, kTint, DRAWMODE_NORMAL);
    screen.Blt(source.get(), 0, 0, all, kTint, DRAWMODE_NORMAL);
    screen.BltF(source.get(), 0.5f, 0.5f, all, Rect(0, 0, 64, 48), Color::White, DRAWMODE_NORMAL);
    screen.StretchBlt(source.get(), Rect(0, 0, 4, 4), all, Rect(0, 0, 64, 48), Color::White,
                      DRAWMODE_NORMAL, true);
    // An untinted plain copy needs no lock, so it is still done as a surface blit.
    screen.Blt(source.get(), 10, 10, all, Color::White, DRAWMODE_NORMAL);
    // Cleared so PixelAt can read the screen.
    screen.mNoLock = false;
    EXPECT_EQ(imagetest::PixelAt(screen, 10, 10), kRed);
    // Only the calls that need a lock aimed at (0, 0), so it did not become red.
    EXPECT_NE(imagetest::PixelAt(screen, 0, 0), kRed);
}

// A display drawing in 3-D, with its draw buffer as the screen image.
class Routing3DTest : public RoutingTest
{
protected:
    // The 3-D layer is a strict mock too. Its setup calls are allowed here, so each test only
    // states the drawing it expects.
    void SetUp() override
    {
        auto owned = std::make_unique<StrictMock<MockDisplay3D>>();
        layer = owned.get();
        // Every capability is reported missing, and layer start-up and cleanup are allowed any
        // number of times.
        EXPECT_CALL(*layer, TestCapability(_, _)).WillRepeatedly(Return(false));
        EXPECT_CALL(*layer, InitFromDDInterface(_)).WillRepeatedly(Return(true));
        EXPECT_CALL(*layer, Cleanup()).Times(testing::AnyNumber());
        // Installed and flagged before RoutingTest::SetUp runs InitWindowed, so the display starts
        // in 3-D.
        rig.mDisplay.mD3DInterface = std::move(owned);
        rig.mDisplay.mIs3D = true;
        RoutingTest::SetUp();
        screen = rig.mDisplay.GetScreenImage();
        // The screen image draws straight into the display's draw buffer.
        ASSERT_EQ(screen->mSurface, rig.mDisplay.mDrawSurface);
    }

    StrictMock<MockDisplay3D>* layer = nullptr;
    DDImage* screen = nullptr;
};

TEST_F(Routing3DTest, TheDrawBufferDrawsThroughTheLayer)
{
    EXPECT_TRUE(screen->Check3D());
    EXPECT_TRUE(DDImage::Check3DImage(screen));
    MemoryImage memory(&rig.mImages);
    EXPECT_FALSE(DDImage::Check3DImage(&memory));
    // The draw buffer cannot be locked or read as bits, so all drawing on it has to go through the
    // layer.
    EXPECT_FALSE(screen->LockSurface());
    EXPECT_FALSE(screen->UnlockSurface());
    EXPECT_EQ(screen->GetBits(), nullptr);

    imagetest::FillWith(memory, 4, 4, kRed);
    const Rect all(0, 0, 4, 4);
    const Rect clip(0, 0, 64, 48);
    Dudi::Matrix3 matrix;
    matrix.LoadIdentity();
    const Dudi::TriVertex triangles[1][3] = {};
    const Dudi::Point polygon[3] = {};
    // These expectations have no actions, so each forwarded call returns the mock's default.
    EXPECT_CALL(*layer, FillRect(Rect(1, 1, 2, 2), kTint, DRAWMODE_NORMAL));
    EXPECT_CALL(*layer, DrawLine(0.0, 0.0, 5.0, 0.0, kTint, DRAWMODE_NORMAL));
    EXPECT_CALL(*layer, DrawLine(1.0, 1.0, 5.0, 9.0, kTint, DRAWMODE_ADDITIVE));
    // PolyFill3D reaches the layer as FillPoly with every argument unchanged.
    EXPECT_CALL(*layer, FillPoly(polygon, 3, nullptr, kTint, DRAWMODE_NORMAL, 2, 3, true));
    EXPECT_CALL(*layer, Blt(&memory, 4.0f, 5.0f, all, kTint, DRAWMODE_NORMAL, false));
    EXPECT_CALL(*layer, BltRotated(&memory, 1.0f, 2.0f, all, clip, kTint, DRAWMODE_NORMAL, 0.25,
                                   1.0f, 1.0f));
    // The plain stretch passes false for both of the layer's flags, and the mirrored fast stretch
    // below passes true for both.
    EXPECT_CALL(*layer, StretchBlt(&memory, Rect(0, 0, 8, 8), all, clip, kTint, DRAWMODE_NORMAL,
                                   false, false));
    EXPECT_CALL(*layer, StretchBlt(&memory, Rect(0, 0, 8, 8), all, clip, kTint, DRAWMODE_NORMAL,
                                   true, true));
    // BltMatrix reaches the layer as BltTransformed, with its point (3, 4) after the flag.
    EXPECT_CALL(*layer, BltTransformed(&memory, clip, kTint, DRAWMODE_NORMAL, all, _, true, 3.0f,
                                       4.0f, true));
    EXPECT_CALL(*layer, DrawTrianglesTex(&memory, _, 1, kTint, DRAWMODE_NORMAL, 0.5f, 0.5f, false));
    EXPECT_CALL(*layer, BltMirror(&memory, 2, 2, all, kTint, DRAWMODE_ADDITIVE));
    screen->FillRect(Rect(1, 1, 2, 2), kTint, DRAWMODE_NORMAL);
    screen->DrawLine(0.0, 0.0, 5.0, 0.0, kTint, DRAWMODE_NORMAL);
    // The anti-aliased line reaches the layer as a plain DrawLine.
    screen->DrawLineAA(1.0, 1.0, 5.0, 9.0, kTint, DRAWMODE_ADDITIVE);
    EXPECT_TRUE(screen->PolyFill3D(polygon, 3, nullptr, kTint, DRAWMODE_NORMAL, 2, 3, true));
    screen->Blt(&memory, 4, 5, all, kTint, DRAWMODE_NORMAL);
    screen->BltRotated(&memory, 1.0f, 2.0f, all, clip, kTint, DRAWMODE_NORMAL, 0.25, 1.0f, 1.0f);
    screen->StretchBlt(&memory, Rect(0, 0, 8, 8), all, clip, kTint, DRAWMODE_NORMAL, false);
    screen->StretchBltMirror(&memory, Rect(0, 0, 8, 8), all, clip, kTint, DRAWMODE_NORMAL, true);
    screen->BltMatrix(&memory, 3.0f, 4.0f, matrix, clip, kTint, DRAWMODE_NORMAL, all, true);
    screen->BltTrianglesTex(&memory, triangles, 1, clip, kTint, DRAWMODE_NORMAL, 0.5f, 0.5f, false);
    screen->BltMirror(&memory, 2, 2, all, kTint, DRAWMODE_ADDITIVE);
}

TEST_F(Routing3DTest, FloatBlitsOnTheDrawBufferAreCutByTheClip)
{
    MemoryImage memory(&rig.mImages);
    imagetest::FillWith(memory, 4, 4, kRed);
    const Rect all(0, 0, 4, 4);
    const Rect clip(0, 0, 10, 10);
    // At x 2.5 the 4-wide source ends at 6.5, inside the 10-wide clip, so it is a plain float Blt
    // with a true last argument.
    EXPECT_CALL(*layer, Blt(&memory, 2.5f, 3.0f, all, Color::White, DRAWMODE_NORMAL, true));
    // At x 8.5 it would end at 12.5, past the clip, so the layer is asked to clip it.
    EXPECT_CALL(*layer, BltClipF(&memory, 8.5f, 3.0f, all, clip, Color::White, DRAWMODE_NORMAL));
    screen->BltF(&memory, 2.5f, 3.0f, all, clip, Color::White, DRAWMODE_NORMAL);
    screen->BltF(&memory, 8.5f, 3.0f, all, clip, Color::White, DRAWMODE_NORMAL);
    // Starting at x 12, past the clip, nothing reaches the layer.
    screen->BltF(&memory, 12.0f, 3.0f, all, clip, Color::White, DRAWMODE_NORMAL);
}

TEST_F(Routing3DTest, PlainCopiesOntoTheDrawBufferAreSurfaceBlits)
{
    auto source = OpaqueImage(2, 2);
    imagetest::FillWith(*source, 2, 2, kRed);
    ASSERT_NE(source->GetSurface(), nullptr);
    screen->Blt(source.get(), 5, 6, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    // The draw surface is read with a 64-pixel row, so index 6 * 64 + 5 is pixel (5, 6).
    const std::vector<uint32_t> frame = displaytest::SurfacePixels(*rig.mDisplay.mDrawSurface);
    EXPECT_EQ(frame[size_t(6 * 64 + 5)], kRed);
    EXPECT_EQ(frame[size_t(7 * 64 + 6)], kRed);
}

TEST_F(Routing3DTest, CoverageOnTheDrawBufferIsDrawnInAnImageOfTheSpansExactBox)
{
    // The second span reaches further right than the first: the box must hold it.
    Span spans[2] = {Span{5, 10, 2}, Span{6, 8, 6}};
    // 12 bytes, one for each pixel of the 6x2 box.
    std::vector<uint8_t> coverage(12, 255);
    const Color blue(0, 0, 255, 255);
    // The box runs from column 8 (the second span's start) to 14 (the end of the same span), and
    // over rows 5-6, so it is placed at (8, 5) and is 6x2.
    EXPECT_CALL(*layer,
                Blt(_, 8.0f, 5.0f, Rect(0, 0, 6, 2), Color::White, DRAWMODE_ADDITIVE, false))
        .WillOnce(
            [&](Image* box, float, float, const Rect&, const Color&, int, bool)
            {
                auto* memory = dynamic_cast<MemoryImage*>(box);
                ASSERT_NE(memory, nullptr);
                // Full coverage of blue blends to 254, as the memory coverage fill does.
                const uint32_t b = 0xFF0000FE;
                // In row 0 only columns 10-11 (box offsets 2 and 3) are covered, and in row 1 all
                // six columns are.
                EXPECT_EQ(Pixels(*memory), (Words{0, 0, b, b, 0, 0, b, b, b, b, b, b}));
            });
    screen->FillScanLinesWithCoverage(spans, 2, blue, DRAWMODE_ADDITIVE, coverage.data(), 8, 5, 6,
                                      2);
    // The caller's spans still hold their screen positions after the box was drawn.
    EXPECT_EQ(spans[0].mX, 10);
    EXPECT_EQ(spans[0].mY, 5);
    EXPECT_EQ(spans[1].mX, 8);
    EXPECT_EQ(spans[1].mY, 6);
}

TEST_F(Routing3DTest, OtherImagesDrawInMemoryExceptTheCursorAreas)
{
    // Drawing on a 3-D display is for the layer; images elsewhere keep to memory...
    auto image = OpaqueImage();
    // Filled in memory: the strict mock expects no call for an image other than the draw buffer.
    image->FillRect(Rect(0, 0, 2, 2), Color(kRed), DRAWMODE_NORMAL);
    EXPECT_EQ(imagetest::PixelAt(*image, 1, 1), kRed);
    // PolyFill3D is refused for an image that is not the draw buffer.
    EXPECT_FALSE(image->PolyFill3D(nullptr, 0, nullptr, kTint, DRAWMODE_NORMAL, 0, 0, true));
    MemoryImage memory(&rig.mImages);
    imagetest::FillWith(memory, 2, 2, kRed);
    image->Blt(&memory, 4, 4, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(imagetest::PixelAt(*image, 5, 5), kRed);

    // ...but the software cursor's work areas take blits on their surfaces.
    DDImage* area = rig.mDisplay.mOldCursorAreaImage.get();
    // A cursor area image still sends blits to the surface drawing, even on a 3-D display.
    EXPECT_CALL(*software, Blt(Ref(*area), &memory, 0, 0, _, Color::White, DRAWMODE_NORMAL, false))
        .WillOnce(Return(true));
    area->Blt(&memory, 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
}

} // namespace
