/*
 * Exercises DDInterface through the same DisplayRig, running Init windowed or full screen against
 * host settings that can refuse each step. The tests check the pixel layout Init derives, the
 * result code and error text of each failure, the refresh rate and letterboxing it picks, and the
 * screen image it makes. Presents go through Redraw, and the tests compare the frames the host
 * records, read with LastFrame, with the draw surface. Mock 3-D layers and cursor painters are
 * installed before Init and check the order and target surface of their calls, including a second
 * thread that moves the cursor during presents. The last tests cover the error-name tables and
 * surface creation.
 */
#include "graphics/DDInterface.h"

#include "DisplayTestSupport.h"

#include "graphics/DirectXErrors.h"
#include "platform/system/DebugOutput.h"
#include "platform/video/DisplayDevice.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{

using displaytest::Desktop;
using displaytest::DisplayRig;
using displaytest::Filled32;
using displaytest::HostSettings;
using displaytest::SurfacePixels;
using Dudi::Color;
using Dudi::DDImage;
using Dudi::DDInterface;
using Dudi::Rect;
using platform::PixelFormat;
using testing::_;
using testing::NiceMock;
using testing::Return;
namespace Result = platform::DisplayResult;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

// The logical screen: red on the left half, blue on the right.
void DrawHalves(DDImage& screen)
{
    screen.FillRect(Rect(0, 0, screen.mWidth / 2, screen.mHeight), Color(kRed), 0);
    // Using mWidth - mWidth/2 for the right half covers the last column even when the width is
    // odd: 65 gives halves of 32 and 33.
    screen.FillRect(Rect(screen.mWidth / 2, 0, screen.mWidth - screen.mWidth / 2, screen.mHeight),
                    Color(kBlue), 0);
}

// A 3-D layer that sets up and presents without complaint.
std::unique_ptr<NiceMock<displaytest::MockDisplay3D>> WillingLayer()
{
    // NiceMock lets each test add only the expectations it cares about. An empty ErrorText is what
    // the tests use to mean no 3-D failure.
    auto layer = std::make_unique<NiceMock<displaytest::MockDisplay3D>>();
    ON_CALL(*layer, InitFromDDInterface(_)).WillByDefault(Return(true));
    ON_CALL(*layer, ErrorText()).WillByDefault(Return(std::string()));
    return layer;
}

// A display's pixel layout as NativeDisplay describes it.
struct Layout
{
    // rgbBits is the depth; masks, bits and shifts are given per channel. Rgb565 red, for example,
    // is 5 bits at shift 11 with mask 0xF800. channelOrder is the expected gRGBChannelOrder, which
    // is false only for Bgr565.
    int rgbBits;
    uint32_t masks[3]; // red, green, blue
    int bits[3];
    int shifts[3];
    bool channelOrder; // blue < green < red
};

const Layout kXrgb32{32, {0xFF0000, 0xFF00, 0xFF}, {8, 8, 8}, {16, 8, 0}, true};
const Layout kRgb565{16, {0xF800, 0x07E0, 0x001F}, {5, 6, 5}, {11, 5, 0}, true};
const Layout kRgb555{16, {0x7C00, 0x03E0, 0x001F}, {5, 5, 5}, {10, 5, 0}, true};
const Layout kBgr565{16, {0x001F, 0x07E0, 0xF800}, {5, 6, 5}, {0, 5, 11}, false};

struct LayoutCase
{
    const char* name;
    PixelFormat desktop;
    bool windowed;
    // fullScreenBits is the owner's requested depth. It decides the layout only in full screen, as
    // the FullScreen16On32 and FullScreen32On16 cases show; windowed follows the desktop.
    int fullScreenBits;
    const Layout* expected;
};

class PixelLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(PixelLayoutTest, InitDescribesTheDisplayAndItsSurfaces)
{
    const LayoutCase& c = GetParam();
    const Layout& e = *c.expected;
    DisplayRig rig(Desktop(c.desktop));
    rig.mOwner.mSettings.fullScreenBits = c.fullScreenBits;
    ASSERT_EQ(c.windowed ? rig.InitWindowed() : rig.InitFullScreen(), Dudi::RESULT_OK);
    const DDInterface& d = rig.mDisplay;
    EXPECT_TRUE(d.mInitialized);
    EXPECT_EQ(d.mRGBBits, e.rgbBits);
    EXPECT_EQ(d.mRedMask, e.masks[0]);
    EXPECT_EQ(d.mGreenMask, e.masks[1]);
    EXPECT_EQ(d.mBlueMask, e.masks[2]);
    EXPECT_EQ(d.mRedBits, e.bits[0]);
    EXPECT_EQ(d.mGreenBits, e.bits[1]);
    EXPECT_EQ(d.mBlueBits, e.bits[2]);
    EXPECT_EQ(d.mRedShift, e.shifts[0]);
    EXPECT_EQ(d.mGreenShift, e.shifts[1]);
    EXPECT_EQ(d.mBlueShift, e.shifts[2]);
    EXPECT_EQ(Dudi::gRGBChannelOrder.load(), e.channelOrder);

    // The screen image locks the draw buffer: padded rows of the display's depth.
    DDImage* screen = d.GetScreenImage();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mWidth, 64);
    EXPECT_EQ(screen->mHeight, 48);
    ASSERT_TRUE(screen->LockSurface());
    // Each row holds three pixels more than the 64-pixel width: 67 * 4 = 268 bytes at 32 bits, and
    // 67 * 2 = 134 at 16 bits.
    EXPECT_EQ(screen->mLockedSurfaceDesc.pitch, (64 + 3) * e.rgbBits / 8);
    EXPECT_EQ(screen->mLockedSurfaceDesc.format.bitCount, e.rgbBits);
    EXPECT_TRUE(screen->UnlockSurface());

    // The add tables saturate each channel at its own maximum.
    const int redMax = (1 << e.bits[0]) - 1;
    // A table is indexed by the sum of two channel values, 0 to 2 * max. For 5-bit red, entry 30
    // is 30 and entry 62 is clamped to 31.
    EXPECT_EQ(d.mRedAddTable[size_t(redMax - 1)], redMax - 1);
    EXPECT_EQ(d.mRedAddTable[size_t(2 * redMax)], redMax);
    EXPECT_EQ(d.mGreenAddTable[size_t(2 * ((1 << e.bits[1]) - 1))], (1 << e.bits[1]) - 1);
    EXPECT_EQ(d.mBlueAddTable[0], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PixelLayoutTest,
    testing::Values(LayoutCase{"Xrgb32Windowed", PixelFormat::Xrgb8888(), true, 32, &kXrgb32},
                    LayoutCase{"Rgb565Windowed", PixelFormat::Rgb565(), true, 16, &kRgb565},
                    LayoutCase{"Rgb555Windowed", PixelFormat::Xrgb1555(), true, 16, &kRgb555},
                    LayoutCase{"Bgr565Windowed", PixelFormat::Bgr565(), true, 16, &kBgr565},
                    LayoutCase{"FullScreen16On32", PixelFormat::Xrgb8888(), false, 16, &kRgb565},
                    LayoutCase{"FullScreen32On16", PixelFormat::Rgb565(), false, 32, &kXrgb32}),
    displaytest::CaseName());

// How each host refusal shows in Init's result and error text.
struct InitCase
{
    const char* name;
    // host edits the settings before the rig is built. error is the expected mErrorString; it
    // stays empty on success and for the colour-depth refusals.
    std::function<void(HostSettings&)> host;
    bool windowed;
    int fullScreenBits;
    int result;
    const char* error;
};

class InitResultTest : public testing::TestWithParam<InitCase>
{
};

TEST_P(InitResultTest, HostRefusalsGiveTheirResultAndText)
{
    const InitCase& c = GetParam();
    HostSettings settings = Desktop(PixelFormat::Xrgb8888());
    c.host(settings);
    DisplayRig rig(settings);
    rig.mOwner.mSettings.fullScreenBits = c.fullScreenBits;
    const int result = c.windowed ? rig.InitWindowed() : rig.InitFullScreen();
    EXPECT_EQ(result, c.result) << DDInterface::ResultToString(result);
    EXPECT_EQ(rig.mDisplay.mErrorString, c.error);
    EXPECT_EQ(rig.mDisplay.mInitialized, c.result == Dudi::RESULT_OK);
    // Without a display set up, a present draws nothing and says so.
    if (c.result != Dudi::RESULT_OK)
    {
        EXPECT_FALSE(rig.mDisplay.Redraw(nullptr));
        EXPECT_EQ(rig.mHost.PresentCount(), 0u);
    }
}

// Error text gives the call, the mode and the surface, then the device result's name, as in
// "CreateSurface Windowed Primary: DDERR_OUTOFVIDEOMEMORY". Desktops of 24 or 8 bits fail windowed
// with RESULT_INVALID_COLORDEPTH and no text.
INSTANTIATE_TEST_SUITE_P(
    Results, InitResultTest,
    testing::Values(
        InitCase{"WindowedOk", [](HostSettings&) {}, true, 32, Dudi::RESULT_OK, ""},
        InitCase{"FullScreenOk", [](HostSettings&) {}, false, 16, Dudi::RESULT_OK, ""},
        InitCase{"NoDisplay", [](HostSettings& s) { s.hasDisplay = false; }, true, 32,
                 Dudi::RESULT_DD_CREATE_FAIL, "DirectDrawCreate: DDERR_NODIRECTDRAWHW"},
        InitCase{"NoVideoMemoryWindowed", [](HostSettings& s) { s.videoMemoryBytes = 0; }, true, 32,
                 Dudi::RESULT_SURFACE_FAIL,
                 "CreateSurface Windowed Primary: DDERR_OUTOFVIDEOMEMORY"},
        InitCase{"NoVideoMemoryFullScreen", [](HostSettings& s) { s.videoMemoryBytes = 0; }, false,
                 32, Dudi::RESULT_SURFACE_FAIL,
                 "CreateSurface FullScreen Primary: DDERR_OUTOFVIDEOMEMORY"},
        InitCase{"ExclusiveRefused", [](HostSettings& s) { s.allowsFullScreen = false; }, false, 32,
                 Dudi::RESULT_EXCLUSIVE_FAIL,
                 "SetCooperativeLevel FullScreen: DDERR_EXCLUSIVEMODEALREADYSET"},
        InitCase{"ModeChangeRefused", [](HostSettings& s) { s.allowsModeChange = false; }, false,
                 32, Dudi::RESULT_DISPCHANGE_FAIL, "SetDisplayMode FullScreen: DDERR_INVALIDMODE"},
        InitCase{"Desktop24BitsWindowed",
                 [](HostSettings& s) { s.desktopFormat = PixelFormat::Rgb888(); }, true, 32,
                 Dudi::RESULT_INVALID_COLORDEPTH, ""},
        InitCase{"Desktop8BitsWindowed",
                 [](HostSettings& s) { s.desktopFormat = PixelFormat::Rgb332(); }, true, 32,
                 Dudi::RESULT_INVALID_COLORDEPTH, ""},
        // Full screen meets an unusable depth at the primary, as a surface failure.
        InitCase{"FullScreen24Bits", [](HostSettings&) {}, false, 24, Dudi::RESULT_SURFACE_FAIL,
                 "CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT"}),
    displaytest::CaseName());

TEST(DisplayInit, ThreeDWithoutALayerOrWithAFailingOneGivesResult7AndLeavesDirectDrawUp)
{
    DisplayRig rig;
    // With 3-D asked for and no layer installed, Init fails yet leaves the screen image in place.
    // Redraw still refuses, since the display is not marked initialized.
    rig.mDisplay.mIs3D = true;
    EXPECT_EQ(rig.InitWindowed(), Dudi::RESULT_3D_INIT_FAIL);
    EXPECT_EQ(rig.mDisplay.mErrorString, "3D init error: no 3-D device");
    EXPECT_FALSE(rig.mDisplay.mInitialized);
    EXPECT_NE(rig.mDisplay.GetScreenImage(), nullptr);
    EXPECT_FALSE(rig.mDisplay.Redraw(nullptr));
    // ResultToString has no name for this result.
    EXPECT_EQ(DDInterface::ResultToString(Dudi::RESULT_3D_INIT_FAIL), "RESULT_UNKNOWN");

    // A layer that fails InitFromDDInterface supplies its own ErrorText, which follows the "3D
    // init error: " prefix.
    auto layer = std::make_unique<NiceMock<displaytest::MockDisplay3D>>();
    EXPECT_CALL(*layer, InitFromDDInterface(_)).WillOnce(Return(false));
    EXPECT_CALL(*layer, ErrorText()).WillOnce(Return("no texture memory"));
    rig.mDisplay.mD3DInterface = std::move(layer);
    EXPECT_EQ(rig.InitWindowed(), Dudi::RESULT_3D_INIT_FAIL);
    EXPECT_EQ(rig.mDisplay.mErrorString, "3D init error: no texture memory");

    // The application's answer: 3-D off, set up again.
    rig.mDisplay.mIs3D = false;
    EXPECT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
}

TEST(DisplayInit, ANewThreeDVerdictReachesTheOwner)
{
    DisplayRig rig;
    auto layer = WillingLayer();
    // TestCapability answers true on the first Init and false on the second. The owner's
    // mNewVerdicts is 1 after the first set-up and still 1 after the second.
    EXPECT_CALL(*layer, TestCapability(testing::Ref(rig.mDisplay), rig.mWindow.get()))
        .WillOnce(Return(true))
        .WillOnce(Return(false));
    rig.mDisplay.mD3DInterface = std::move(layer);
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    EXPECT_EQ(rig.mOwner.mNewVerdicts, 1);
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    EXPECT_EQ(rig.mOwner.mNewVerdicts, 1);
}

TEST(DisplayInit, WritesItsSizesToTheDebugOutput)
{
    std::string lines;
    // The sink appends every debug line to the local string. It is reset to null before any
    // assertion can end the test, so it never outlives lines.
    platform::SetDebugSink([&](const std::string& text) { lines += text; });
    DisplayRig rig;
    const int result = rig.InitWindowed();
    platform::SetDebugSink(nullptr);
    ASSERT_EQ(result, Dudi::RESULT_OK);
    // Each line pads width and height to four places and reduces the ratio by their common factor:
    // 64 x 48 divided by 16 gives 4:3.
    EXPECT_EQ(lines, "Application requests   64 x   48 [ 4: 3]\n"
                     "Window is              64 x   48 [ 4: 3]\n"
                     "Draw buffer is         64 x   48 [ 4: 3]\n");
    EXPECT_EQ(rig.mOwner.mScreenBounds, Rect(0, 0, 64, 48));
}

TEST(DisplayInit, EverySetUpMakesANewScreenImageAndCleanupGivesTheDesktopBack)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitFullScreen(), Dudi::RESULT_OK);
    // Full screen sets a host mode. Switching to windowed clears that mode, giving the desktop
    // mode back.
    ASSERT_TRUE(rig.mHost.CurrentMode().has_value());
    EXPECT_EQ(rig.mHost.CurrentMode()->width, 64);
    // The screen image and the cursor's two work areas are the live surface images.
    EXPECT_EQ(rig.mDisplay.mDDImageSet.size(), 3u);
    EXPECT_EQ(rig.mDisplay.mOldCursorAreaImage->mWidth, 256);
    EXPECT_FALSE(rig.mDisplay.mNewCursorAreaImage->mHasTrans);

    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    EXPECT_FALSE(rig.mHost.CurrentMode().has_value());
    EXPECT_NE(rig.mDisplay.GetScreenImage(), nullptr);
    EXPECT_EQ(rig.mDisplay.mDDImageSet.size(), 3u);
    // After Cleanup no surface image is left alive, the cursor areas included.
    rig.mDisplay.Cleanup();
    EXPECT_EQ(rig.mDisplay.GetScreenImage(), nullptr);
    EXPECT_EQ(rig.mDisplay.mDD, nullptr);
    EXPECT_TRUE(rig.mDisplay.mDDImageSet.empty());
}

struct RefreshCase
{
    // monitorHertz is the rate the host reports; rate and milliseconds are what the display should
    // keep.
    int monitorHertz;
    int rate;
    uint32_t milliseconds;
};

class RefreshRateTest : public testing::TestWithParam<RefreshCase>
{
};

TEST_P(RefreshRateTest, TheMonitorsRateIsKeptBetween60And100)
{
    HostSettings settings = Desktop(PixelFormat::Xrgb8888());
    settings.refreshRate = GetParam().monitorHertz;
    DisplayRig rig(settings);
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    EXPECT_EQ(rig.mDisplay.mRefreshRate, GetParam().rate);
    EXPECT_EQ(rig.mDisplay.mMillisecondsPerFrame.load(), GetParam().milliseconds);
}

// Rates below 60, 0 included, become 60, and rates above 100 become 100. The frame time is 1000
// divided by the rate and truncated: 1000/60 = 16 and 1000/75 = 13.
INSTANTIATE_TEST_SUITE_P(Rates, RefreshRateTest,
                         testing::Values(RefreshCase{0, 60, 16}, RefreshCase{59, 60, 16},
                                         RefreshCase{60, 60, 16}, RefreshCase{75, 75, 13},
                                         RefreshCase{100, 100, 10}, RefreshCase{144, 100, 10}));

TEST(DisplayPresent, WindowedBlitsTheFrameIntoTheWindowAtItsOrigin)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    DrawHalves(*rig.mDisplay.GetScreenImage());
    ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));

    ASSERT_EQ(rig.mHost.PresentCount(), 1u);
    const platform::DisplayFrame frame = rig.mHost.LastFrame();
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 48);
    // The presented frame is the whole draw surface.
    EXPECT_EQ(frame.pixels, SurfacePixels(*rig.mDisplay.mDrawSurface));
    EXPECT_EQ(frame.At(31, 47), Filled32(kRed));
    EXPECT_EQ(frame.At(32, 0), Filled32(kBlue));
    // On the desktop the frame starts at the window's client origin, not at the corner.
    const platform::Surface& desktop = *rig.mDisplay.mPrimarySurface;
    // The desktop here is 200 pixels wide, so 23 * 200 + 37 is column 37 of row 23. That pixel
    // holds the frame's red, while column 36 of row 22 does not.
    EXPECT_EQ(SurfacePixels(desktop)[size_t(23 * 200 + 37)], Filled32(kRed));
    EXPECT_NE(SurfacePixels(desktop)[size_t(22 * 200 + 36)], Filled32(kRed));

    // A rectangle presents only that part of the frame, at its own place.
    rig.mDisplay.GetScreenImage()->FillRect(Rect(0, 0, 64, 48), Color(kGreen), 0);
    // part covers columns 4 to 13 and rows 6 to 10, so (14,10) and (3,6) keep the red of the
    // earlier present.
    const Rect part(4, 6, 10, 5);
    ASSERT_TRUE(rig.mDisplay.Redraw(&part));
    const platform::DisplayFrame partly = rig.mHost.LastFrame();
    EXPECT_EQ(partly.At(4, 6), Filled32(kGreen));
    EXPECT_EQ(partly.At(13, 10), Filled32(kGreen));
    EXPECT_EQ(partly.At(14, 10), Filled32(kRed));
    EXPECT_EQ(partly.At(3, 6), Filled32(kRed));
}

TEST(DisplayPresent, FullScreenFlipsTheBackBufferToTheScreen)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitFullScreen(), Dudi::RESULT_OK);
    DrawHalves(*rig.mDisplay.GetScreenImage());
    const size_t before = rig.mHost.PresentCount();
    ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));
    EXPECT_EQ(rig.mHost.PresentCount(), before + 1);
    const platform::DisplayFrame frame = rig.mHost.LastFrame();
    ASSERT_EQ(frame.width, 64);
    EXPECT_EQ(frame.pixels, SurfacePixels(*rig.mDisplay.mDrawSurface));
    // After the flip the primary holds the same pixels as the frame.
    EXPECT_EQ(SurfacePixels(*rig.mDisplay.mPrimarySurface), frame.pixels);

    // A lost screen shows which present was tried.
    rig.mDisplay.mDD->LoseAllSurfaces();
    EXPECT_FALSE(rig.mDisplay.Redraw(nullptr));
    EXPECT_EQ(rig.mDisplay.mErrorString, "Redraw FullScreen Flip: DDERR_SURFACELOST");
}

TEST(DisplayPresent, FullScreenBlitsWhenFlippingIsOffOrABoxIsUp)
{
    for (const bool modalBox : {false, true})
    {
        DisplayRig rig;
        // The first pass turns flipping off with no popup; the second allows flipping but puts up
        // a modal popup. Either way the present is a blit, as the error text shows once the
        // surfaces are lost.
        rig.mOwner.mSettings.allowPageFlip = modalBox;
        rig.mOwner.mInModalPopup = modalBox;
        ASSERT_EQ(rig.InitFullScreen(), Dudi::RESULT_OK);
        DrawHalves(*rig.mDisplay.GetScreenImage());
        ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));
        EXPECT_EQ(rig.mHost.LastFrame().pixels, SurfacePixels(*rig.mDisplay.mDrawSurface));
        rig.mDisplay.mDD->LoseAllSurfaces();
        EXPECT_FALSE(rig.mDisplay.Redraw(nullptr));
        EXPECT_EQ(rig.mDisplay.mErrorString, "Redraw FullScreen Blt: DDERR_SURFACELOST");
    }
}

TEST(DisplayPresent, RecoversAfterLostSurfacesBySettingUpAgain)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    DDImage sprite(&rig.mDisplay);
    imagetest::FillWith(sprite, 8, 8, kGreen);
    // The sprite gets its surface before the loss, so the recovery below must rebuild it.
    ASSERT_NE(sprite.GetSurface(), nullptr);
    ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));

    rig.mDisplay.mDD->LoseAllSurfaces();
    EXPECT_FALSE(rig.mDisplay.Redraw(nullptr));
    EXPECT_EQ(rig.mDisplay.mErrorString, "Redraw Windowed: DDERR_SURFACELOST");

    // As the application recovers: images drop their surfaces, the display is set up
    // again, images make their surfaces anew, and the screen is drawn again.
    sprite.DeleteNativeData();
    EXPECT_EQ(sprite.mSurface, nullptr);
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    sprite.ReInit();
    ASSERT_NE(sprite.mSurface, nullptr);
    DDImage& screen = *rig.mDisplay.GetScreenImage();
    screen.FillRect(Rect(0, 0, 64, 48), Color(kRed), 0);
    screen.Blt(&sprite, 10, 12, Rect(0, 0, 8, 8), Color::White, 0);
    ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));
    const platform::DisplayFrame frame = rig.mHost.LastFrame();
    // The sprite's green arrives unchanged from (10,12) to (17,19), so the rebuilt surface holds
    // its pixels; column 18 shows the red background.
    EXPECT_EQ(frame.At(10, 12), kGreen);
    EXPECT_EQ(frame.At(17, 19), kGreen);
    EXPECT_EQ(frame.At(18, 19), Filled32(kRed));
}

TEST(DisplayPresent, VideoOnlyDrawingPresentsTheSecondarySurface)
{
    DisplayRig rig;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    DDImage sprite(&rig.mDisplay);
    imagetest::FillWith(sprite, 4, 4, kGreen);
    ASSERT_NE(sprite.GetSurface(), nullptr);

    // Video-only drawing points the screen image at the secondary surface and marks it as
    // unlockable and in video memory.
    rig.mDisplay.SetVideoOnlyDraw(true);
    DDImage* screen = rig.mDisplay.GetScreenImage();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mSurface, rig.mDisplay.mSecondarySurface);
    EXPECT_TRUE(screen->mNoLock);
    EXPECT_TRUE(screen->mVideoMemory);
    // The screen cannot be locked or read; only surface blits reach it.
    EXPECT_EQ(screen->GetBits(), nullptr);
    EXPECT_FALSE(screen->LockSurface());
    screen->FillRect(Rect(0, 0, 64, 48), Color(kRed), 0);
    screen->Blt(&sprite, 0, 0, Rect(0, 0, 4, 4), Color::White, 0);
    ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));
    EXPECT_EQ(rig.mHost.LastFrame().At(3, 3), kGreen);
    EXPECT_NE(rig.mHost.LastFrame().At(4, 4), kRed);

    // Turning it off puts the screen image back on the draw surface and allows locking again.
    rig.mDisplay.SetVideoOnlyDraw(false);
    EXPECT_EQ(rig.mDisplay.GetScreenImage()->mSurface, rig.mDisplay.mDrawSurface);
    EXPECT_FALSE(rig.mDisplay.GetScreenImage()->mNoLock);
}

// A 1024 x 768 game full screen with 3-D on desktops of several shapes.
struct LetterboxCase
{
    const char* name;
    int desktopWidth;
    int desktopHeight;
    // presentation is where the 1024 x 768 frame appears within the screen mode.
    bool letterbox;
    Rect presentation;
};

class LetterboxTest : public testing::TestWithParam<LetterboxCase>
{
};

TEST_P(LetterboxTest, WideDesktopsKeepTheirModeAndCentreTheFrame)
{
    const LetterboxCase& c = GetParam();
    HostSettings settings = Desktop(PixelFormat::Xrgb8888(), c.desktopWidth, c.desktopHeight);
    settings.framesKept = 1;
    DisplayRig rig(settings);
    rig.mOwner.mSettings.width = 1024;
    rig.mOwner.mSettings.height = 768;
    auto layer = WillingLayer();
    // Flush is expected exactly once over the whole test.
    EXPECT_CALL(*layer, Flush()).Times(1);
    rig.mDisplay.mD3DInterface = std::move(layer);
    rig.mDisplay.mIs3D = true;
    ASSERT_EQ(rig.InitFullScreen(), Dudi::RESULT_OK);

    const DDInterface& d = rig.mDisplay;
    EXPECT_EQ(d.mLetterbox, c.letterbox);
    EXPECT_EQ(d.mPresentationRect, c.presentation);
    ASSERT_TRUE(rig.mHost.CurrentMode().has_value());
    // When letterboxed, the desktop mode is kept and the 4:3 frame fills the full height, centred.
    // At 1920 x 1080 its width is 1080 * 4 / 3 = 1440 and its left edge is (1920 - 1440) / 2 =
    // 240.
    EXPECT_EQ(rig.mHost.CurrentMode()->width, c.letterbox ? c.desktopWidth : 1024);
    EXPECT_EQ(rig.mHost.CurrentMode()->height, c.letterbox ? c.desktopHeight : 768);
    EXPECT_EQ(d.mWidth, 1024);
    // The draw buffer stays at the logical 1024 width and carries the 3-D capability.
    EXPECT_NE(d.mDrawSurface->Caps() & platform::SurfaceCaps::Device3D, 0u);

    // The 3-D scene would draw the frame; here it is painted into the draw buffer.
    platform::LockedArea locked;
    ASSERT_EQ(d.mDrawSurface->Lock(nullptr, 0, locked), Result::Ok);
    for (int y = 0; y < locked.height; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(locked.bits + size_t(y) * size_t(locked.pitch)),
                    locked.width, kGreen);
    ASSERT_EQ(d.mDrawSurface->Unlock(), Result::Ok);
    ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));
    const platform::DisplayFrame frame = rig.mHost.LastFrame();
    const Rect& p = c.presentation;
    EXPECT_EQ(frame.At(p.mX, 0), kGreen);
    EXPECT_EQ(frame.At(p.mX + p.mWidth - 1, p.mHeight - 1), kGreen);
    if (c.letterbox)
    {
        // The borders were cleared to black when the display was set up.
        EXPECT_EQ(frame.At(p.mX - 1, 0), 0xFF000000u);
        EXPECT_EQ(frame.At(p.mX + p.mWidth, p.mHeight - 1), 0xFF000000u);
    }
}

// 1680 x 1050 gives a frame 1400 wide at 140. 1280 x 1024 is narrower than 4:3, so the mode
// changes to 1024 x 768 and the frame fills it.
INSTANTIATE_TEST_SUITE_P(
    Desktops, LetterboxTest,
    testing::Values(LetterboxCase{"Wide1920x1080", 1920, 1080, true, Rect(240, 0, 1440, 1080)},
                    LetterboxCase{"Wide1680x1050", 1680, 1050, true, Rect(140, 0, 1400, 1050)},
                    LetterboxCase{"Narrower1280x1024", 1280, 1024, false, Rect(0, 0, 1024, 768)}),
    displaytest::CaseName());

TEST(DisplayPresent, WithoutThreeDTheModeIsTheLogicalScreen)
{
    DisplayRig rig(Desktop(PixelFormat::Xrgb8888(), 1920, 1080));
    rig.mOwner.mSettings.width = 1024;
    rig.mOwner.mSettings.height = 768;
    ASSERT_EQ(rig.InitFullScreen(), Dudi::RESULT_OK);
    // Without 3-D the same wide desktop switches mode to the logical 1024 x 768 rather than
    // letterboxing.
    EXPECT_FALSE(rig.mDisplay.mLetterbox);
    EXPECT_EQ(rig.mHost.CurrentMode()->width, 1024);
    EXPECT_EQ(rig.mDisplay.mPresentationRect, Rect(0, 0, 1024, 768));
}

TEST(DisplayPresent, AFailedThreeDCallTurnsThreeDOffAtThePresent)
{
    DisplayRig rig;
    auto layer = WillingLayer();
    // The first present's ErrorText is empty, so that present succeeds. The second present reports
    // a draw error, so Redraw fails, turns 3-D off and still clears mInRedraw.
    EXPECT_CALL(*layer, ErrorText())
        .WillOnce(Return(std::string()))
        .WillOnce(Return(std::string("DrawPrimitive: D3DERR_INBEGIN")));
    EXPECT_CALL(*layer, Flush()).Times(1);
    rig.mDisplay.mD3DInterface = std::move(layer);
    rig.mDisplay.mIs3D = true;
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    EXPECT_TRUE(rig.mDisplay.Redraw(nullptr));
    EXPECT_FALSE(rig.mDisplay.Redraw(nullptr));
    EXPECT_FALSE(rig.mDisplay.mIs3D);
    EXPECT_FALSE(rig.mDisplay.mInRedraw);
}

TEST(DisplayCursor, PresentsAndMovesDrawTheCursorThroughItsPainter)
{
    DisplayRig rig;
    // StrictMock turns any painter call not expected below into a failure.
    auto owned = std::make_unique<testing::StrictMock<displaytest::MockCursorPainter>>();
    auto& painter = *owned;
    rig.mDisplay.mCursorPainter = std::move(owned);
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    DDInterface& d = rig.mDisplay;

    // Windowed: drawn into the frame at the next position, and taken out after the blit.
    d.mNextCursorX = 20;
    d.mNextCursorY = 30;
    {
        // InSequence requires the draw before the restore. During the draw, mCursorX and mCursorY
        // already hold the next position and mInRedraw is set.
        testing::InSequence order;
        EXPECT_CALL(painter, DrawCursorTo(testing::Ref(d), d.mDrawSurface.get(), false))
            .WillOnce(
                [&](DDInterface& display, platform::Surface*, bool)
                {
                    EXPECT_EQ(display.mCursorX, 20);
                    EXPECT_EQ(display.mCursorY, 30);
                    EXPECT_TRUE(display.mInRedraw);
                    display.mHasOldCursorArea = true;
                });
        EXPECT_CALL(painter, RestoreOldCursorArea(testing::Ref(d), d.mDrawSurface.get()))
            .WillOnce([](DDInterface& display, platform::Surface*)
                      { display.mHasOldCursorArea = false; });
    }
    ASSERT_TRUE(d.Redraw(nullptr));
    // After the present the display reports a saved cursor area again.
    EXPECT_TRUE(d.mHasOldCursorArea);

    // Between presents the cursor thread moves it on the screen.
    EXPECT_CALL(painter, MoveCursorTo(testing::Ref(d), d.mPrimarySurface.get(), 25, 31));
    d.SetCursorPos(25, 31);
    d.mHasOldCursorArea = false;
    EXPECT_CALL(painter, DrawCursorTo(testing::Ref(d), d.mPrimarySurface.get(), true));
    d.SetCursorPos(40, 41);
    EXPECT_EQ(d.mCursorX, 40);
    // During a present only the position is noted.
    d.mInRedraw = true;
    d.SetCursorPos(50, 51);
    d.mInRedraw = false;
    EXPECT_EQ(d.mNextCursorX.load(), 50);
    EXPECT_EQ(d.mCursorX, 40);

    // SetCursorImage returns true when the image changes and false when it is the same; null
    // counts as a change.
    Dudi::MemoryImage arrow(&rig.mImages);
    EXPECT_TRUE(d.SetCursorImage(&arrow));
    EXPECT_FALSE(d.SetCursorImage(&arrow));
    EXPECT_TRUE(d.SetCursorImage(nullptr));
}

TEST(DisplayCursor, FullScreenFlipDrawsTheCursorIntoTheBackBuffer)
{
    DisplayRig rig;
    auto owned = std::make_unique<testing::StrictMock<displaytest::MockCursorPainter>>();
    auto& painter = *owned;
    rig.mDisplay.mCursorPainter = std::move(owned);
    ASSERT_EQ(rig.InitFullScreen(), Dudi::RESULT_OK);
    DDInterface& d = rig.mDisplay;
    // When flipping, the cursor is drawn into the secondary surface, with the last argument true.
    EXPECT_CALL(painter, DrawCursorTo(testing::Ref(d), d.mSecondarySurface.get(), true));
    ASSERT_TRUE(d.Redraw(nullptr));

    // Without a painter no cursor is drawn and none is remembered on the screen.
    d.mCursorPainter.reset();
    d.mHasOldCursorArea = true;
    d.SetCursorPos(3, 4);
    EXPECT_FALSE(d.mHasOldCursorArea);
    EXPECT_TRUE(d.Redraw(nullptr));
}

TEST(DisplayCursor, TheCursorThreadNeverWaitsForAPresentNorMeetsOne)
{
    DisplayRig rig;
    auto owned = std::make_unique<NiceMock<displaytest::MockCursorPainter>>();
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // Every painter step runs with the display lock held: two never overlap.
    const auto step = [&]
    {
        // fetch_add returns the old count, so any value but 0 means another step was already
        // inside.
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        std::this_thread::yield();
        inside.fetch_sub(1);
    };
    ON_CALL(*owned, DrawCursorTo(_, _, _)).WillByDefault(testing::InvokeWithoutArgs(step));
    ON_CALL(*owned, MoveCursorTo(_, _, _, _)).WillByDefault(testing::InvokeWithoutArgs(step));
    rig.mDisplay.mCursorPainter = std::move(owned);
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);

    std::atomic<bool> done{false};
    // The cursor thread calls SetCursorPos as fast as it can while the main thread presents 200
    // frames. done is atomic, so the loop sees the stop.
    std::thread cursor(
        [&]
        {
            for (int i = 0; !done; ++i)
                rig.mDisplay.SetCursorPos(i % 64, i % 48);
        });
    for (int frame = 0; frame < 200; ++frame)
        ASSERT_TRUE(rig.mDisplay.Redraw(nullptr));
    done = true;
    cursor.join();
    EXPECT_FALSE(overlapped);
}

TEST(DirectXErrors, NamesResultsAndSpellsOutTheRest)
{
    using Dudi::GetDirectXErrorString;
    // A value with no name is spelled as bare hexadecimal with no 0x and no leading zeros: 0x1234
    // gives "1234".
    EXPECT_EQ(GetDirectXErrorString(platform::HResult(0x80004003u)), "80004003"); // E_POINTER
    EXPECT_EQ(GetDirectXErrorString(0x1234), "1234");
    EXPECT_EQ(GetDirectXErrorString(Result::Generic), "DSERR_GENERIC");
    EXPECT_EQ(GetDirectXErrorString(Result::Unsupported), "DDERR_UNSUPPORTED");
    EXPECT_EQ(GetDirectXErrorString(Result::InvalidParams), "DDERR_INVALIDPARAMS");
    EXPECT_EQ(GetDirectXErrorString(Result::OutOfMemory), "E_OUTOFMEMORY");
    EXPECT_EQ(GetDirectXErrorString(platform::SystemResult::NoInterface), "DSERR_NOINTERFACE");
    EXPECT_EQ(GetDirectXErrorString(platform::SystemResult::NotInitialized),
              "DDERR_NOTINITIALIZED");
    EXPECT_EQ(GetDirectXErrorString(Result::FromCode(2048)), "D3DERR_INVALIDVERTEXFORMAT");
    EXPECT_EQ(GetDirectXErrorString(platform::SoundResult::FromCode(150)), "DSERR_BUFFERLOST");

    // Every failure the display device reports has its name.
    const std::pair<platform::HResult, const char*> device[] = {
        {Result::InvalidCaps, "DDERR_INVALIDCAPS"},
        {Result::InvalidMode, "DDERR_INVALIDMODE"},
        {Result::InvalidPixelFormat, "DDERR_INVALIDPIXELFORMAT"},
        {Result::InvalidRect, "DDERR_INVALIDRECT"},
        {Result::NoCooperativeLevelSet, "DDERR_NOCOOPERATIVELEVELSET"},
        {Result::NoColorKey, "DDERR_NOCOLORKEY"},
        {Result::NoExclusiveMode, "DDERR_NOEXCLUSIVEMODE"},
        {Result::NotFound, "DDERR_NOTFOUND"},
        {Result::OutOfVideoMemory, "DDERR_OUTOFVIDEOMEMORY"},
        {Result::SurfaceBusy, "DDERR_SURFACEBUSY"},
        {Result::SurfaceLost, "DDERR_SURFACELOST"},
        {Result::TooBigHeight, "DDERR_TOOBIGHEIGHT"},
        {Result::TooBigWidth, "DDERR_TOOBIGWIDTH"},
        {Result::NoDirectDrawHw, "DDERR_NODIRECTDRAWHW"},
        {Result::PrimarySurfaceAlreadyExists, "DDERR_PRIMARYSURFACEALREADYEXISTS"},
        {Result::ExclusiveModeAlreadySet, "DDERR_EXCLUSIVEMODEALREADYSET"},
        {Result::NotFlippable, "DDERR_NOTFLIPPABLE"},
        {Result::NotLocked, "DDERR_NOTLOCKED"},
    };
    for (const auto& [code, name] : device)
        EXPECT_EQ(GetDirectXErrorString(code), name);
    EXPECT_EQ(std::size(platform::kDirectXResultNames), 193u);
}

TEST(DirectXErrors, CheckDXErrorKeepsTheLastFailure)
{
    DisplayRig rig;
    DDInterface& d = rig.mDisplay;
    // CheckDXError returns true only for a failure, and stores "call: NAME" in mErrorString. Ok
    // and a non-failure value such as 1 return false and keep the earlier text.
    EXPECT_FALSE(d.CheckDXError("Lock", Result::Ok));
    EXPECT_EQ(d.mErrorString, "");
    EXPECT_TRUE(d.CheckDXError("Lock", Result::SurfaceLost));
    EXPECT_EQ(d.mErrorString, "Lock: DDERR_SURFACELOST");
    EXPECT_FALSE(d.CheckDXError("Blt", 1));
    EXPECT_EQ(d.mErrorString, "Lock: DDERR_SURFACELOST");

    const char* names[] = {"RESULT_OK",
                           "RESULT_FAIL",
                           "RESULT_DD_CREATE_FAIL",
                           "RESULT_SURFACE_FAIL",
                           "RESULT_EXCLUSIVE_FAIL",
                           "RESULT_DISPCHANGE_FAIL",
                           "RESULT_INVALID_COLORDEPTH",
                           "RESULT_UNKNOWN",
                           "RESULT_UNKNOWN"};
    // Results 0 to 6 have names, while 7, 8 and -1 give RESULT_UNKNOWN.
    for (int result = 0; result < 9; ++result)
        EXPECT_EQ(DDInterface::ResultToString(result), names[result]) << result;
    EXPECT_EQ(DDInterface::ResultToString(-1), "RESULT_UNKNOWN");
}

TEST(DisplaySurfaces, CreationNeedsAPrimaryOfAUsableDepth)
{
    DisplayRig rig;
    std::shared_ptr<platform::Surface> surface;
    const platform::SurfaceDesc desc = displaytest::SystemMemoryDesc(8, 8);
    // Before any set-up there is no device.
    EXPECT_EQ(rig.mDisplay.CreateSurface(desc, surface), platform::SystemResult::NotInitialized);
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    // After a windowed Init, a surface is made in the desktop's 32-bit format.
    EXPECT_EQ(rig.mDisplay.CreateSurface(desc, surface), Result::Ok);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Format(), PixelFormat::Xrgb8888());

    // ClearSurface zeroes the whole surface.
    rig.mDisplay.ClearSurface(surface.get());
    // The 8 x 8 surface gives 64 pixels, each reading back as opaque black.
    EXPECT_EQ(SurfacePixels(*surface), std::vector<uint32_t>(64, 0xFF000000u));
    // ClearSurface also accepts a null surface without failing the test.
    rig.mDisplay.ClearSurface(nullptr);
}

} // namespace
