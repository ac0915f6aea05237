// End to end on an X server (run under Xvfb): frames presented through the SDL display
// host, by the device alone and by the application's display drawing its screen image,
// reach a real window, and the X server's own copy of the screen shows them.
#include "XScreen.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/DisplayOwner.h"
#include "platform/video/DisplayDevice.h"
#include "platform/system/Clock.h"
#include "platform/video/SdlDisplayHost.h"
#include "platform/window/MessageSource.h"
#include "platform/window/Window.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

namespace Result = platform::DisplayResult;
using platform::Rect;
using SurfacePtr = std::shared_ptr<platform::Surface>;

// Four quadrants of plain colours, so that scaling cannot blur what is checked.
uint32_t Quadrant(int x, int y, int width, int height)
{
    static const uint32_t colours[4] = {0xFFE01020, 0xFF20C040, 0xFF3050F0, 0xFFF0F0F0};
    return colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
}

// A quadrant's colour as a fill leaves it on the 32-bit screen: each channel c becomes
// c x 255 / 256.
uint32_t Filled(uint32_t argb)
{
    const auto channel = [argb](int shift)
    { return ((argb >> shift & 0xFF) * 255 / 256) << shift; };
    return channel(16) | channel(8) | channel(0);
}

void Paint(platform::Surface& surface, const std::function<uint32_t(int, int)>& colour)
{
    platform::LockedArea locked;
    ASSERT_EQ(surface.Lock(nullptr, platform::LockFlags::WriteOnly, locked), Result::Ok);
    for (int y = 0; y < locked.height; ++y)
    {
        uint8_t* row = locked.bits + size_t(y) * size_t(locked.pitch);
        for (int x = 0; x < locked.width; ++x)
        {
            const uint32_t value = locked.format.Pack(colour(x, y));
            std::memcpy(row + size_t(x) * 4, &value, 4);
        }
    }
    ASSERT_EQ(surface.Unlock(), Result::Ok);
}

// Presents until the screen shows what is expected (the window may still be mapping).
// The desktop's events are taken meanwhile, as a program's loop does: a window that
// appears is exposed, and only then does a frame that did not change reach it again.
bool ShowsWithin(const std::function<void()>& present, const std::function<bool()>& screenShowsIt)
{
    platform::MessageSource events;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        platform::Message message;
        while (events.Next(message))
        {
        }
        present();
        if (screenShowsIt())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
}

// Whether the 1024 x 768 screen shows the quadrants of a 320 x 240 frame, scaled 3.2 times:
// the middle of each quadrant is sampled. Quadrants drawn by fills show as Filled gives.
bool ShowsQuadrantsScaled(const XScreen& screen, bool filled)
{
    for (const auto& [x, y] : {std::pair{256, 192}, {768, 192}, {256, 576}, {768, 576}})
    {
        const std::vector<uint32_t> pixel = screen.Read(Rect{x, y, 1, 1});
        const uint32_t colour = Quadrant(x * 320 / 1024, y * 240 / 768, 320, 240);
        const uint32_t expected = filled ? Filled(colour) : colour & 0xFFFFFF;
        if (pixel.size() != 1 || pixel[0] != expected)
            return false;
    }
    return true;
}

class SdlDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mScreen.IsOpen()) << "no X server: run under xvfb-run";
        mHost = std::make_unique<platform::SdlDisplayHost>();
        ASSERT_TRUE(mHost->HasDisplay());
        ASSERT_EQ(platform::DisplayDevice::Create(*mHost, mDevice), Result::Ok);
    }

    // One connection for the whole run: an X server resets when its last client leaves,
    // and a test that connects during the reset finds no server.
    static XScreen& SharedScreen()
    {
        static XScreen screen;
        return screen;
    }

    XScreen& mScreen = SharedScreen();
    std::unique_ptr<platform::SdlDisplayHost> mHost;
    std::shared_ptr<platform::DisplayDevice> mDevice;
};

TEST_F(SdlDisplay, DesktopIsTheXServersScreen)
{
    const platform::DesktopInfo desktop = mHost->Desktop();
    EXPECT_EQ(desktop.width, 1024);
    EXPECT_EQ(desktop.height, 768);
    EXPECT_EQ(desktop.format, platform::PixelFormat::Xrgb8888());
}

TEST_F(SdlDisplay, WindowedFrameAppearsInTheWindowPixelForPixel)
{
    constexpr int width = 160, height = 120;
    auto window = platform::Window::Create("windowed frame", width, height, 100, 80, true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(mDevice->SetCooperativeLevel(window.get(), platform::CooperativeLevel::Normal),
              Result::Ok);
    SurfacePtr primary, draw;
    ASSERT_EQ(mDevice->CreateSurface({platform::SurfaceCaps::Primary, 0, 0, 0, {}}, primary),
              Result::Ok);
    ASSERT_EQ(mDevice->CreateSurface(
                  {platform::SurfaceCaps::OffscreenPlain | platform::SurfaceCaps::SystemMemory,
                   width,
                   height,
                   0,
                   {}},
                  draw),
              Result::Ok);
    // A gradient over the quadrants: every pixel must land exactly where it belongs.
    Paint(*draw, [&](int x, int y)
          { return Quadrant(x, y, width, height) ^ uint32_t((x & 7) << 3 | (y & 7) << 11); });
    std::vector<uint32_t> expected;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            expected.push_back(
                (Quadrant(x, y, width, height) ^ uint32_t((x & 7) << 3 | (y & 7) << 11)) &
                0xFFFFFF);

    const platform::Point origin = mHost->ClientOrigin(*window);
    EXPECT_EQ(origin, (platform::Point{100, 80}));
    const Rect client{origin.x, origin.y, width, height};
    EXPECT_TRUE(
        ShowsWithin([&] { ASSERT_EQ(primary->Blt(&client, draw.get(), nullptr, 0), Result::Ok); },
                    [&] { return mScreen.Read(client) == expected; }));
}

TEST_F(SdlDisplay, FramePresentedFromAnotherThreadWaitsForThePrimaryThread)
{
    constexpr int width = 64, height = 48;
    auto window = platform::Window::Create("threaded frame", width, height, 300, 200, true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(mDevice->SetCooperativeLevel(window.get(), platform::CooperativeLevel::Normal),
              Result::Ok);
    SurfacePtr primary, draw;
    ASSERT_EQ(mDevice->CreateSurface({platform::SurfaceCaps::Primary, 0, 0, 0, {}}, primary),
              Result::Ok);
    ASSERT_EQ(
        mDevice->CreateSurface({platform::SurfaceCaps::OffscreenPlain, width, height, 0, {}}, draw),
        Result::Ok);
    const Rect client{300, 200, width, height};
    const auto solid = [&](uint32_t rgb) { return std::vector<uint32_t>(width * height, rgb); };
    Paint(*draw, [](int, int) { return 0xFF102030u; });
    ASSERT_TRUE(
        ShowsWithin([&] { ASSERT_EQ(primary->Blt(&client, draw.get(), nullptr, 0), Result::Ok); },
                    [&] { return mScreen.Read(client) == solid(0x102030); }));

    // As the cursor thread does: a blit onto the primary off the primary thread.
    Paint(*draw, [](int, int) { return 0xFFC0D0E0u; });
    std::thread other([&]
                      { EXPECT_EQ(primary->Blt(&client, draw.get(), nullptr, 0), Result::Ok); });
    other.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(mScreen.Read(client), solid(0x102030));
    mHost->ShowPending();
    EXPECT_TRUE(ShowsWithin([&] { mHost->ShowPending(); },
                            [&] { return mScreen.Read(client) == solid(0xC0D0E0); }));
}

// A window with the frames presented through a primary surface, on a clock that moves
// only when told, so that no present comes too soon after another by accident.
class SdlFrames : public SdlDisplay
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override
    {
        SdlDisplay::SetUp();
        platform::SetClock(&mClock);
        mWindow = platform::Window::Create("frames", kWidth, kHeight, 200, 150, true);
        ASSERT_NE(mWindow, nullptr);
        ASSERT_EQ(mDevice->SetCooperativeLevel(mWindow.get(), platform::CooperativeLevel::Normal),
                  Result::Ok);
        ASSERT_EQ(mDevice->CreateSurface({platform::SurfaceCaps::Primary, 0, 0, 0, {}}, mPrimary),
                  Result::Ok);
        ASSERT_EQ(mDevice->CreateSurface(
                      {platform::SurfaceCaps::OffscreenPlain, kWidth, kHeight, 0, {}}, mDraw),
                  Result::Ok);
    }

    void TearDown() override { platform::SetClock(nullptr); }

    void Present() { ASSERT_EQ(mPrimary->Blt(&mClient, mDraw.get(), nullptr, 0), Result::Ok); }

    // What the draw surface holds, as the screen should show it.
    std::vector<uint32_t> Expected() const
    {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        EXPECT_EQ(mDraw->ReadArgb(Rect{0, 0, kWidth, kHeight}, pixels.data(), kWidth), Result::Ok);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

    // Presents, a second later each time, until the window shows the draw surface.
    void ShowDrawSurface()
    {
        const std::vector<uint32_t> expected = Expected();
        ASSERT_TRUE(ShowsWithin(
            [&]
            {
                mClock.Advance(1000);
                Present();
            },
            [&] { return mScreen.Read(mClient) == expected; }));
    }

    platform::FakeClock mClock{1000};
    std::unique_ptr<platform::Window> mWindow;
    SurfacePtr mPrimary, mDraw;
    const Rect mClient{200, 150, kWidth, kHeight};
};

// Of a frame that differs from the last in a small block, only the block goes to the
// window; a frame like the last is not drawn again.
TEST_F(SdlFrames, OnlyWhatChangedIsSentAndAnUnchangedFrameIsNotDrawn)
{
    Paint(*mDraw, [](int x, int y) { return Quadrant(x, y, kWidth, kHeight); });
    ShowDrawSurface();

    Paint(*mDraw,
          [](int x, int y)
          {
              const bool block = x >= 30 && x < 40 && y >= 20 && y < 26;
              return block ? 0xFF0A0B0Cu : Quadrant(x, y, kWidth, kHeight);
          });
    const std::vector<uint32_t> expected = Expected();
    mClock.Advance(1000);
    Present();
    EXPECT_EQ(mWindow->LastUpload(), (Rect{30, 20, 10, 6}));
    EXPECT_TRUE(ShowsWithin([] {}, [&] { return mScreen.Read(mClient) == expected; }));

    const uint64_t drawn = mWindow->FramesDrawn();
    mClock.Advance(1000);
    Present();
    EXPECT_EQ(mWindow->FramesDrawn(), drawn);
    EXPECT_EQ(mWindow->LastUpload(), Rect{});
}

// A frame presented sooner after the last than the display refreshes waits, and the
// next pass of the primary thread shows it once its time has come.
TEST_F(SdlFrames, FramesComeNoFasterThanTheDisplayRefreshes)
{
    Paint(*mDraw, [](int, int) { return 0xFF203040u; });
    ShowDrawSurface();
    const uint64_t drawn = mWindow->FramesDrawn();

    Paint(*mDraw, [](int, int) { return 0xFF506070u; });
    const std::vector<uint32_t> later = Expected();
    mClock.Advance(4);
    Present();
    mHost->ShowPending();
    EXPECT_EQ(mWindow->FramesDrawn(), drawn) << "a frame 4 ms after the last";

    mClock.Advance(50);
    mHost->ShowPending();
    EXPECT_EQ(mWindow->FramesDrawn(), drawn + 1);
    EXPECT_TRUE(ShowsWithin([] {}, [&] { return mScreen.Read(mClient) == later; }));
}

// An X server without a graphics card draws OpenGL in software, so the window shows its
// frames through its surface. A frame scaled into a client area of other proportions
// reaches the screen with black bars, and a frame changed in a small block shows
// whole, with nothing of the last one left at the block's edges.
TEST_F(SdlDisplay, FramesScaledThroughTheWindowSurfaceReachTheScreen)
{
    constexpr int frameWidth = 400, frameHeight = 240, width = 520, height = 300;
    auto window = platform::Window::Create("surface frame", width, height, 140, 110, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Path(), platform::PresentPath::Surface);
    mScreen.PaintDesktop(0x00FF00);

    std::vector<uint32_t> frame(size_t(frameWidth) * frameHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    // 400 x 240 fills the height 1.25 times: 500 x 300, with 10 black columns each side;
    // each client pixel shows the frame pixel under its centre.
    const auto scaled = [&]
    {
        std::vector<uint32_t> client(size_t(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 500; ++x)
                client[size_t(y) * width + size_t(10 + x)] =
                    frame[size_t((2 * y + 1) * 2 / 5) * frameWidth + size_t((2 * x + 1) * 2 / 5)] &
                    0xFFFFFF;
        return client;
    };
    const Rect client{140, 110, width, height};
    std::vector<uint32_t> expected = scaled();
    EXPECT_TRUE(ShowsWithin(
        [&] { ASSERT_TRUE(window->ShowFrame(frame.data(), frameWidth, frameHeight)); },
        [&] { return mScreen.Read(client) == expected; }));

    const Rect block{123, 77, 9, 5};
    for (int y = block.y; y < block.Bottom(); ++y)
        for (int x = block.x; x < block.Right(); ++x)
            frame[size_t(y) * frameWidth + size_t(x)] ^= 0x00FFFFFFu;
    expected = scaled();
    ASSERT_TRUE(window->ShowFrame(frame.data(), frameWidth, frameHeight, block));
    EXPECT_EQ(window->LastUpload(), block);
    EXPECT_TRUE(ShowsWithin([] {}, [&] { return mScreen.Read(client) == expected; }));
}

TEST_F(SdlDisplay, FullScreenFlipIsScaledOntoTheWholeDesktop)
{
    // Xvfb runs no window manager, and it is the window manager that makes a window
    // cover the screen; a window that covers it from the start stands in for that.
    auto window = platform::Window::Create("full screen frame", 1024, 768, 0, 0, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->SetFullScreen(true));
    ASSERT_EQ(
        mDevice->SetCooperativeLevel(window.get(), platform::CooperativeLevel::ExclusiveFullScreen),
        Result::Ok);
    ASSERT_EQ(mDevice->SetDisplayMode(320, 240, 32), Result::Ok);
    SurfacePtr primary, back;
    ASSERT_EQ(
        mDevice->CreateSurface(
            {platform::SurfaceCaps::Primary | platform::SurfaceCaps::Flip, 0, 0, 1, {}}, primary),
        Result::Ok);
    ASSERT_EQ(primary->GetBackBuffer(back), Result::Ok);
    Paint(*back, [](int x, int y) { return Quadrant(x, y, 320, 240); });
    Paint(*primary, [](int, int) { return 0xFF000000u; });

    const auto screenShowsQuadrants = [&] { return ShowsQuadrantsScaled(mScreen, false); };
    int flips = 0;
    EXPECT_TRUE(ShowsWithin(
        [&]
        {
            ASSERT_EQ(primary->Flip(), Result::Ok);
            // Every second flip brings the black frame back: keep the quadrants in front.
            if (++flips % 2 == 0)
            {
                ASSERT_EQ(primary->Flip(), Result::Ok);
            }
        },
        screenShowsQuadrants));
}

// The application's side of the display: a logical screen of a given size.
class ScreenOwner : public Dudi::DisplayOwner
{
public:
    ScreenOwner(int width, int height)
    {
        mSettings.width = width;
        mSettings.height = height;
        mSettings.fullScreenBits = 32;
    }
    Dudi::DisplaySettings GetDisplaySettings() override { return mSettings; }
    bool IsInModalPopup() override { return false; }
    void SetScreenBounds(const Dudi::Rect&) override {}
    void On3DTestFinished() override {}

private:
    Dudi::DisplaySettings mSettings;
};

// Draws the four quadrants into the screen image, as widgets draw a frame.
void DrawQuadrants(Dudi::DDImage& screen)
{
    const int w = screen.mWidth;
    const int h = screen.mHeight;
    const Dudi::Rect quarters[4] = {
        Dudi::Rect(0, 0, w / 2, h / 2), Dudi::Rect(w / 2, 0, w - w / 2, h / 2),
        Dudi::Rect(0, h / 2, w / 2, h - h / 2), Dudi::Rect(w / 2, h / 2, w - w / 2, h - h / 2)};
    for (const Dudi::Rect& quarter : quarters)
        screen.FillRect(quarter, Dudi::Color(Quadrant(quarter.mX, quarter.mY, w, h)), 0);
}

TEST_F(SdlDisplay, TheDisplayPresentsItsScreenImageInTheWindow)
{
    constexpr int width = 160, height = 120;
    auto window = platform::Window::Create("display frame", width, height, 120, 90, true);
    ASSERT_NE(window, nullptr);
    ScreenOwner owner(width, height);
    Dudi::DDInterface display(owner, nullptr, *mHost);
    ASSERT_EQ(display.Init(window.get(), true), Dudi::RESULT_OK);
    Dudi::DDImage& screen = *display.GetScreenImage();
    DrawQuadrants(screen);
    // A sprite blitted surface to surface lands at its place too.
    Dudi::DDImage sprite(&display);
    sprite.SetBits(std::vector<uint32_t>(16 * 8, 0xFF102030u).data(), 16, 8);
    screen.Blt(&sprite, 70, 50, Dudi::Rect(0, 0, 16, 8), Dudi::Color::White, 0);

    std::vector<uint32_t> expected;
    const uint32_t* pixels = screen.GetBits();
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < width * height; ++i)
        expected.push_back(pixels[i] & 0xFFFFFF);
    EXPECT_EQ(expected[size_t(50 * width + 70)], 0x102030u);
    EXPECT_EQ(expected[0], Filled(Quadrant(0, 0, width, height)));

    const Rect client{120, 90, width, height};
    EXPECT_TRUE(ShowsWithin([&] { ASSERT_TRUE(display.Redraw(nullptr)); },
                            [&] { return mScreen.Read(client) == expected; }));
}

TEST_F(SdlDisplay, TheDisplayFlipsItsScreenImageOntoTheWholeScreen)
{
    auto window = platform::Window::Create("display full screen", 1024, 768, 0, 0, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->SetFullScreen(true));
    ScreenOwner owner(320, 240);
    Dudi::DDInterface display(owner, nullptr, *mHost);
    ASSERT_EQ(display.Init(window.get(), false), Dudi::RESULT_OK);
    DrawQuadrants(*display.GetScreenImage());

    EXPECT_TRUE(ShowsWithin([&] { ASSERT_TRUE(display.Redraw(nullptr)); },
                            [&] { return ShowsQuadrantsScaled(mScreen, true); }));
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
