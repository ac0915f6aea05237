/*
 * Tests the display device against a headless host with a 200 x 150 desktop. Surfaces come from
 * the device once a cooperative level is set. Blits, flips and written locks on the primary
 * present frames to the host, read back through PresentCount, LastFrame and Frames. A windowed
 * primary spans the desktop, and a clipper limits it to the window's client area. Full screen
 * needs exclusive mode plus a display mode, which the host may refuse. Lost surfaces, video
 * memory, desktop formats and PNG output are checked too.
 */
#include "SurfacePixels.h"

#include "platform/video/DisplayDevice.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <png.h>

namespace
{

namespace Result = platform::DisplayResult;
using platform::CooperativeLevel;
using platform::HResult;
using platform::PixelFormat;
using platform::Rect;
using platform::SurfaceCaps::Flip;
using platform::SurfaceCaps::OffscreenPlain;
using platform::SurfaceCaps::Primary;
using platform::SurfaceCaps::SystemMemory;
using platform::SurfaceCaps::VideoMemory;
using testkit::Paint;
using testkit::PaintSolid;
using testkit::Pattern;
using testkit::ReadAll;
using SurfacePtr = std::shared_ptr<platform::Surface>;

constexpr int kClientWidth = 64;
constexpr int kClientHeight = 48;
// Opaque red and blue as 32-bit ARGB, used to tell two paints apart when the pixels are read back.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

platform::HeadlessDisplayHost::Settings SmallDesktop()
{
    platform::HeadlessDisplayHost::Settings settings;
    settings.desktopWidth = 200;
    settings.desktopHeight = 150;
    settings.workArea = Rect{0, 0, 200, 130};
    // Places the client area at (37, 23) on the desktop; the clipper and blit tests rely on this
    // origin.
    settings.windowOrigin = platform::Point{37, 23};
    return settings;
}

// A device on a small headless desktop and a hidden window of 64 x 48.
class DisplayTest : public testing::Test
{
protected:
    // Each test gets its own host and hidden window. A failed window or device is reported as a
    // failed expectation, and construction still finishes.
    explicit DisplayTest(const platform::HeadlessDisplayHost::Settings& settings = SmallDesktop())
        : mHost(settings), mWindow(platform::Window::Create("display test", kClientWidth,
                                                            kClientHeight, 5, 5, false))
    {
        EXPECT_NE(mWindow, nullptr);
        EXPECT_EQ(platform::DisplayDevice::Create(mHost, mDevice), Result::Ok);
    }

    // The result is compared with expected, so a test can ask for a specific failure code.
    SurfacePtr Make(const platform::SurfaceDesc& desc, HResult expected = Result::Ok)
    {
        SurfacePtr surface;
        EXPECT_EQ(mDevice->CreateSurface(desc, surface), expected);
        return surface;
    }

    // Zero size and zero back buffers: the primary takes its size from the desktop or the current
    // mode.
    SurfacePtr MakePrimary() { return Make(platform::SurfaceDesc{Primary, 0, 0, 0, {}}); }

    SurfacePtr MakeOffscreen(int width, int height)
    {
        return Make(platform::SurfaceDesc{OffscreenPlain | SystemMemory, width, height, 0, {}});
    }

    // Windowed display: the primary, a draw surface of the client size, and where the
    // client area is on the desktop.
    struct Windowed
    {
        SurfacePtr primary;
        SurfacePtr draw;
        Rect client;
    };

    // Sets the Normal level before making the primary, because a primary without a level fails
    // with NoCooperativeLevelSet.
    Windowed GoWindowed()
    {
        EXPECT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::Normal),
                  Result::Ok);
        Windowed windowed{MakePrimary(), MakeOffscreen(kClientWidth, kClientHeight), Rect{}};
        const platform::Point origin = mHost.ClientOrigin(*mWindow);
        windowed.client = Rect{origin.x, origin.y, kClientWidth, kClientHeight};
        return windowed;
    }

    platform::HeadlessDisplayHost mHost;
    std::unique_ptr<platform::Window> mWindow;
    std::shared_ptr<platform::DisplayDevice> mDevice;
};

TEST_F(DisplayTest, WindowedPrimaryIsThePaddedDesktopAndABlitAtTheClientOriginIsShown)
{
    ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::Normal), Result::Ok);
    SurfacePtr primary = MakePrimary();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->Width(), 200);
    EXPECT_EQ(primary->Height(), 150);
    // The pitch is (200 + 3) * 4 = 812 bytes, so each row carries three padding pixels. Code must
    // step rows by Pitch, not by width times four.
    EXPECT_EQ(primary->Pitch(), (200 + 3) * 4);
    EXPECT_EQ(primary->Format(), PixelFormat::Xrgb8888());
    EXPECT_NE(primary->Caps() & VideoMemory, 0u);

    SurfacePtr draw = MakeOffscreen(kClientWidth, kClientHeight);
    Paint(*draw, Pattern);
    const platform::Point origin = mHost.ClientOrigin(*mWindow);
    EXPECT_EQ(origin, (platform::Point{37, 23}));
    const Rect to{origin.x, origin.y, kClientWidth, kClientHeight};
    // A blit to the primary presents at once. The frame covers only the 64 x 48 client area, not
    // the whole desktop.
    ASSERT_EQ(primary->Blt(&to, draw.get(), nullptr, platform::BltFlags::Wait), Result::Ok);

    ASSERT_EQ(mHost.PresentCount(), 1u);
    const platform::DisplayFrame frame = mHost.LastFrame();
    ASSERT_EQ(frame.width, kClientWidth);
    ASSERT_EQ(frame.height, kClientHeight);
    EXPECT_EQ(frame.pixels, ReadAll(*draw));
}

TEST_F(DisplayTest, ClipperKeepsWindowedBlitsInsideTheClientArea)
{
    auto [primary, draw, client] = GoWindowed();
    PaintSolid(*draw, kRed);
    const Rect atCorner{0, 0, kClientWidth, kClientHeight};

    // Without a clipper the blit reaches the desktop outside the window.
    ASSERT_EQ(primary->Blt(&atCorner, draw.get(), nullptr, 0), Result::Ok);
    // Without a clipper, the blit to (0, 0) writes the desktop corner outside the window.
    EXPECT_EQ(testkit::ReadOne(*primary, 0, 0), kRed);

    std::shared_ptr<platform::Clipper> clipper;
    ASSERT_EQ(mDevice->CreateClipper(clipper), Result::Ok);
    ASSERT_EQ(clipper->SetWindow(mWindow.get()), Result::Ok);
    ASSERT_EQ(primary->SetClipper(clipper), Result::Ok);
    PaintSolid(*draw, kBlue);
    ASSERT_EQ(primary->Blt(&atCorner, draw.get(), nullptr, 0), Result::Ok);
    // The clipped blit writes only where its target (0,0)-(64,48) overlaps the client area
    // starting at (37, 23). So (0,0) and (36,22) keep the earlier red, (37,23) and (63,47) turn
    // blue, and (64,48) lies outside.
    EXPECT_EQ(testkit::ReadOne(*primary, 0, 0), kRed);
    EXPECT_EQ(testkit::ReadOne(*primary, 36, 22), kRed);
    EXPECT_EQ(testkit::ReadOne(*primary, 37, 23), kBlue);
    EXPECT_EQ(testkit::ReadOne(*primary, 63, 47), kBlue);
    EXPECT_NE(testkit::ReadOne(*primary, 64, 48), kBlue);
}

TEST_F(DisplayTest, FullScreenFlipSwapsStorageAndShowsTheBackBuffer)
{
    ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::ExclusiveFullScreen),
              Result::Ok);
    // Asking for 16 bits gives an Rgb565 mode.
    ASSERT_EQ(mDevice->SetDisplayMode(80, 60, 16), Result::Ok);
    ASSERT_TRUE(mHost.CurrentMode().has_value());
    EXPECT_EQ(mHost.CurrentMode()->format, PixelFormat::Rgb565());

    // A flipping primary with one back buffer, sized from the 80 x 60 mode.
    SurfacePtr primary = Make(platform::SurfaceDesc{Primary | Flip, 0, 0, 1, {}});
    ASSERT_NE(primary, nullptr);
    SurfacePtr back;
    ASSERT_EQ(primary->GetBackBuffer(back), Result::Ok);
    EXPECT_EQ(primary->Width(), 80);
    EXPECT_EQ(back->Height(), 60);
    EXPECT_EQ(back->Format(), PixelFormat::Rgb565());
    EXPECT_NE(back->Caps() & platform::SurfaceCaps::BackBuffer, 0u);

    PaintSolid(*primary, kRed);
    PaintSolid(*back, kBlue);
    const size_t presentsBefore = mHost.PresentCount();
    // Flip swaps storage: the presented frame is the former back buffer (blue), and the back
    // buffer now holds the old front (red).
    ASSERT_EQ(primary->Flip(), Result::Ok);
    EXPECT_EQ(mHost.PresentCount(), presentsBefore + 1);
    const platform::DisplayFrame frame = mHost.LastFrame();
    ASSERT_EQ(frame.width, 80);
    ASSERT_EQ(frame.height, 60);
    EXPECT_EQ(frame.pixels, std::vector<uint32_t>(80 * 60, kBlue));
    EXPECT_EQ(ReadAll(*back), std::vector<uint32_t>(80 * 60, kRed));

    // Back to the storage the primary started with, for a system dialog.
    ASSERT_EQ(mDevice->FlipToGdiSurface(), Result::Ok);
    EXPECT_EQ(mHost.LastFrame().pixels, std::vector<uint32_t>(80 * 60, kRed));
    const size_t presents = mHost.PresentCount();
    ASSERT_EQ(mDevice->FlipToGdiSurface(), Result::Ok);
    EXPECT_EQ(mHost.PresentCount(), presents);

    platform::LockedArea locked;
    ASSERT_EQ(back->Lock(nullptr, 0, locked), Result::Ok);
    // Flip is refused while the back buffer is locked.
    EXPECT_EQ(primary->Flip(), Result::SurfaceBusy);
    ASSERT_EQ(back->Unlock(), Result::Ok);
    // After LoseAllSurfaces, Flip reports SurfaceLost until Restore. Restoring the primary brings
    // its back buffer back too.
    mDevice->LoseAllSurfaces();
    EXPECT_EQ(primary->Flip(), Result::SurfaceLost);
    ASSERT_EQ(primary->Restore(), Result::Ok);
    EXPECT_EQ(back->IsLost(), Result::Ok);
    EXPECT_EQ(primary->Flip(), Result::Ok);
}

TEST_F(DisplayTest, FullScreenBlitToThePrimaryShowsTheWholeMode)
{
    ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::ExclusiveFullScreen),
              Result::Ok);
    ASSERT_EQ(mDevice->SetDisplayMode(kClientWidth, kClientHeight, 32), Result::Ok);
    SurfacePtr primary = MakePrimary();
    SurfacePtr draw = MakeOffscreen(kClientWidth, kClientHeight);
    Paint(*draw, Pattern);
    ASSERT_EQ(primary->Blt(nullptr, draw.get(), nullptr, 0), Result::Ok);
    EXPECT_EQ(mHost.LastFrame().pixels, ReadAll(*draw));
    // A primary made without Flip and without back buffers cannot flip.
    EXPECT_EQ(primary->Flip(), Result::NotFlippable);
}

TEST_F(DisplayTest, ModesAndPrimariesNeedTheRightCooperativeLevel)
{
    // Without a cooperative level there is no primary and no display mode, and exclusive full
    // screen needs a window.
    Make(platform::SurfaceDesc{Primary, 0, 0, 0, {}}, Result::NoCooperativeLevelSet);
    EXPECT_EQ(mDevice->SetDisplayMode(640, 480, 32), Result::NoExclusiveMode);
    EXPECT_EQ(mDevice->SetCooperativeLevel(nullptr, CooperativeLevel::ExclusiveFullScreen),
              Result::InvalidParams);

    ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::Normal), Result::Ok);
    // At the Normal level, flipping primaries need exclusive mode, and a primary cannot be given
    // its own size.
    Make(platform::SurfaceDesc{Primary | Flip, 0, 0, 1, {}}, Result::NoExclusiveMode);
    Make(platform::SurfaceDesc{Primary, 640, 480, 0, {}}, Result::InvalidParams);
    SurfacePtr primary = MakePrimary();
    ASSERT_NE(primary, nullptr);
    // Only one primary exists at a time; releasing the last reference lets a new one be made.
    Make(platform::SurfaceDesc{Primary, 0, 0, 0, {}}, Result::PrimarySurfaceAlreadyExists);
    primary.reset();
    EXPECT_NE(MakePrimary(), nullptr);

    // Leaving full screen gives the desktop its mode back.
    ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::ExclusiveFullScreen),
              Result::Ok);
    ASSERT_EQ(mDevice->SetDisplayMode(100, 50, 32), Result::Ok);
    EXPECT_TRUE(mHost.CurrentMode().has_value());
    // Two back buffers are refused here, while one is accepted elsewhere.
    Make(platform::SurfaceDesc{Primary | Flip, 0, 0, 2, {}}, Result::InvalidParams);
    ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::Normal), Result::Ok);
    // Going back to Normal clears the host's mode, and the device reports the desktop format
    // again.
    EXPECT_FALSE(mHost.CurrentMode().has_value());
    EXPECT_EQ(mDevice->DisplayFormat(), PixelFormat::Xrgb8888());
}

platform::HeadlessDisplayHost::Settings Refusing()
{
    platform::HeadlessDisplayHost::Settings settings = SmallDesktop();
    settings.allowsFullScreen = false;
    return settings;
}

class RefusingDisplayTest : public DisplayTest
{
protected:
    // The same fixture, on a host whose allowsFullScreen is false.
    RefusingDisplayTest() : DisplayTest(Refusing()) {}
};

TEST_F(RefusingDisplayTest, ExclusiveModeIsRefusedWhenTheHostKeepsTheDisplay)
{
    // A host that keeps the display refuses exclusive mode, so display modes stay unavailable.
    EXPECT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::ExclusiveFullScreen),
              Result::ExclusiveModeAlreadySet);
    EXPECT_EQ(mDevice->SetDisplayMode(640, 480, 32), Result::NoExclusiveMode);
}

// The desktops a display must cope with, and what the device reports about them.
struct DesktopCase
{
    const char* name;
    PixelFormat desktop;
    int refreshRate;
    bool allowsModeChange;
    int modeBits;
    // Expected: the windowed primary's layout, the frequency query, the mode's layout.
    HResult frequencyResult;
    HResult modeResult;
    PixelFormat modeFormat;
};

void PrintTo(const DesktopCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopTest : public testing::TestWithParam<DesktopCase>
{
};

TEST_P(DesktopTest, PrimaryFrequencyAndModeFollowTheDesktop)
{
    const DesktopCase& c = GetParam();
    platform::HeadlessDisplayHost::Settings settings = SmallDesktop();
    settings.desktopFormat = c.desktop;
    settings.refreshRate = c.refreshRate;
    settings.allowsModeChange = c.allowsModeChange;
    platform::HeadlessDisplayHost host(settings);
    auto window = platform::Window::Create("desktop test", 32, 32, 0, 0, false);
    ASSERT_NE(window, nullptr);
    std::shared_ptr<platform::DisplayDevice> device;
    ASSERT_EQ(platform::DisplayDevice::Create(host, device), Result::Ok);

    ASSERT_EQ(device->SetCooperativeLevel(window.get(), CooperativeLevel::Normal), Result::Ok);
    SurfacePtr primary;
    ASSERT_EQ(device->CreateSurface(platform::SurfaceDesc{Primary, 0, 0, 0, {}}, primary),
              Result::Ok);
    EXPECT_EQ(primary->Format(), c.desktop);
    int hertz = -1;
    // A refresh rate of 0 makes the query answer Unsupported, yet hertz is still set to 0 rather
    // than left at -1.
    EXPECT_EQ(device->GetMonitorFrequency(hertz), c.frequencyResult);
    EXPECT_EQ(hertz, c.refreshRate);
    primary.reset();

    ASSERT_EQ(device->SetCooperativeLevel(window.get(), CooperativeLevel::ExclusiveFullScreen),
              Result::Ok);
    // Across the cases, 16 bits gives Rgb565, except that an Xrgb1555 desktop keeps its layout. 32
    // bits gives Xrgb8888, 24 bits gives Rgb888, and a host without mode changes answers
    // InvalidMode.
    ASSERT_EQ(device->SetDisplayMode(64, 48, c.modeBits), c.modeResult);
    if (c.modeResult == Result::Ok)
    {
        EXPECT_EQ(device->DisplayFormat(), c.modeFormat);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopTest,
    testing::Values(DesktopCase{"Xrgb32", PixelFormat::Xrgb8888(), 60, true, 16, Result::Ok,
                                Result::Ok, PixelFormat::Rgb565()},
                    DesktopCase{"Rgb555KeepsItsLayout", PixelFormat::Xrgb1555(), 75, true, 16,
                                Result::Ok, Result::Ok, PixelFormat::Xrgb1555()},
                    DesktopCase{"Rgb24", PixelFormat::Rgb888(), 144, true, 32, Result::Ok,
                                Result::Ok, PixelFormat::Xrgb8888()},
                    DesktopCase{"SilentMonitor", PixelFormat::Rgb565(), 0, true, 24,
                                Result::Unsupported, Result::Ok, PixelFormat::Rgb888()},
                    DesktopCase{"ModeRefused", PixelFormat::Xrgb8888(), 60, false, 32, Result::Ok,
                                Result::InvalidMode, PixelFormat::Xrgb8888()}),
    [](const testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

TEST(DisplayDevice, TestsGetTheHeadlessHost)
{
    const auto host = platform::CreateDisplayHost();
    // In this build CreateDisplayHost returns a HeadlessDisplayHost.
    EXPECT_NE(dynamic_cast<platform::HeadlessDisplayHost*>(host.get()), nullptr);
}

TEST(DisplayDevice, CannotBeMadeWithoutADisplay)
{
    platform::HeadlessDisplayHost::Settings settings;
    settings.hasDisplay = false;
    platform::HeadlessDisplayHost host(settings);
    std::shared_ptr<platform::DisplayDevice> device;
    // Without a display, Create fails with NoDirectDrawHw and leaves the pointer null.
    EXPECT_EQ(platform::DisplayDevice::Create(host, device), Result::NoDirectDrawHw);
    EXPECT_EQ(device, nullptr);
}

TEST_F(DisplayTest, PresentRecoversAfterLostSurfacesAreRestoredAndRedrawn)
{
    auto [primary, draw, to] = GoWindowed();
    PaintSolid(*draw, kRed);
    ASSERT_EQ(primary->Blt(&to, draw.get(), nullptr, 0), Result::Ok);
    ASSERT_EQ(mHost.PresentCount(), 1u);

    mDevice->LoseAllSurfaces();
    // A lost primary refuses blits and presents nothing.
    EXPECT_EQ(primary->Blt(&to, draw.get(), nullptr, 0), Result::SurfaceLost);
    EXPECT_EQ(mHost.PresentCount(), 1u);
    ASSERT_EQ(primary->Restore(), Result::Ok);
    // Restoring the primary alone is not enough, because the still-lost source makes the blit
    // fail.
    EXPECT_EQ(primary->Blt(&to, draw.get(), nullptr, 0), Result::SurfaceLost);
    ASSERT_EQ(draw->Restore(), Result::Ok);
    // Restored memory holds nothing of the old frame: it must be drawn again.
    const std::vector<uint32_t> restored = ReadAll(*draw);
    EXPECT_EQ(std::count(restored.begin(), restored.end(), kRed), 0);
    PaintSolid(*draw, kBlue);
    ASSERT_EQ(primary->Blt(&to, draw.get(), nullptr, 0), Result::Ok);
    EXPECT_EQ(mHost.PresentCount(), 2u);
    EXPECT_EQ(mHost.LastFrame().pixels, std::vector<uint32_t>(kClientWidth * kClientHeight, kBlue));
}

TEST_F(DisplayTest, WritingThePrimaryThroughALockShowsItUnlessTheLockOnlyRead)
{
    SurfacePtr primary = GoWindowed().primary;
    platform::LockedArea locked;
    // A read-only lock presents nothing when unlocked, while painting the primary presents exactly
    // one frame.
    ASSERT_EQ(primary->Lock(nullptr, platform::LockFlags::ReadOnly, locked), Result::Ok);
    ASSERT_EQ(primary->Unlock(), Result::Ok);
    EXPECT_EQ(mHost.PresentCount(), 0u);
    PaintSolid(*primary, kRed);
    EXPECT_EQ(mHost.PresentCount(), 1u);
    EXPECT_EQ(mHost.LastFrame().pixels, std::vector<uint32_t>(kClientWidth * kClientHeight, kRed));
}

TEST_F(DisplayTest, PrimaryAndBackBufferCountAsVideoMemory)
{
    uint64_t total = 0, before = 0, after = 0;
    ASSERT_EQ(mDevice->GetAvailableVideoMemory(total, before), Result::Ok);
    ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), CooperativeLevel::ExclusiveFullScreen),
              Result::Ok);
    ASSERT_EQ(mDevice->SetDisplayMode(100, 50, 32), Result::Ok);
    SurfacePtr primary = Make(platform::SurfaceDesc{Primary | Flip, 0, 0, 1, {}});
    ASSERT_EQ(mDevice->GetAvailableVideoMemory(total, after), Result::Ok);
    // A flipping primary with one back buffer in a 100 x 50 mode at 32 bits takes 2 * 103 * 4 * 50
    // = 41200 bytes. That is two surfaces, each row padded from 100 to 103 pixels at four bytes,
    // over 50 rows.
    EXPECT_EQ(before - after, uint64_t(2 * 103 * 4 * 50));
    primary.reset();
    ASSERT_EQ(mDevice->GetAvailableVideoMemory(total, after), Result::Ok);
    // Releasing the primary returns its memory to the device.
    EXPECT_EQ(after, before);
}

TEST_F(DisplayTest, KeepsTheLatestFramesAndWritesOneAsPng)
{
    auto [primary, draw, to] = GoWindowed();
    for (int i = 0; i < 20; ++i)
    {
        PaintSolid(*draw, 0xFF000000u | uint32_t(i));
        ASSERT_EQ(primary->Blt(&to, draw.get(), nullptr, 0), Result::Ok);
    }
    EXPECT_EQ(mHost.PresentCount(), 20u);
    const auto frames = mHost.Frames();
    // The host keeps only the latest 16 frames. After 20 presents of colours 0 to 19, the oldest
    // kept is 4 and the newest is 19 (0x13).
    ASSERT_EQ(frames.size(), 16u);
    EXPECT_EQ(frames.front().At(0, 0), 0xFF000004u);
    EXPECT_EQ(frames.back().At(0, 0), 0xFF000013u);

    Paint(*draw, Pattern);
    ASSERT_EQ(primary->Blt(&to, draw.get(), nullptr, 0), Result::Ok);
    testing_support::TempFolder folder;
    const std::string path = folder.Path() + "frame.png";
    ASSERT_TRUE(platform::HeadlessDisplayHost::WritePng(mHost.LastFrame(), path));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    EXPECT_EQ(image.width, png_uint_32(kClientWidth));
    EXPECT_EQ(image.height, png_uint_32(kClientHeight));
    // BGRA byte order read into 32-bit words gives 0xAARRGGBB on little-endian hosts, so the
    // pixels compare directly with ReadAll.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(kClientWidth * kClientHeight);
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    EXPECT_EQ(pixels, ReadAll(*draw));

    // WritePng returns false for an empty frame and for a path whose folder does not exist.
    EXPECT_FALSE(platform::HeadlessDisplayHost::WritePng(platform::DisplayFrame{}, path));
    EXPECT_FALSE(platform::HeadlessDisplayHost::WritePng(mHost.LastFrame(),
                                                         folder.Path() + "missing/frame.png"));
}

} // namespace
