// The application as the host of every image and the owner of the display: images
// register with it, surface images drop and remake their surfaces around a new set-up
// of the display, the image set stays whole while another thread makes images during
// display changes, the screen image can move to a video-memory surface, and the 3-D
// test's verdict is kept in a demo.
#include "support/WindowTestApp.h"

#include "graphics/D3DTester.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "platform/video/Device3D.h"
#include "platform/video/DisplayDevice.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/video/Surface.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using testing_support::WindowTestApp;

class AppDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto host = std::make_unique<platform::HeadlessDisplayHost>();
        desktop = host.get();
        app.mDisplayHost = std::move(host);
    }

    std::vector<std::string> journal;
    WindowTestApp app{journal};
    platform::HeadlessDisplayHost* desktop = nullptr;
};

TEST_F(AppDisplayTest, ImagesMadeWhileTheApplicationLivesAreItsOwn)
{
    app.Initialize();
    // The display's own: the screen image and the cursor's work areas.
    const size_t displayImages = app.mImageSet.size();
    {
        Dudi::MemoryImage memory;
        Dudi::DDImage surfaceImage;
        EXPECT_EQ(memory.mApp, &app);
        EXPECT_EQ(surfaceImage.mDDInterface, app.mDisplay);
        EXPECT_EQ(app.mImageSet.count(&memory), 1u);
        EXPECT_EQ(app.mImageSet.count(&surfaceImage), 1u);
        EXPECT_EQ(app.GetNativeDisplay()->mRGBBits, 32u);
    }
    EXPECT_EQ(app.mImageSet.size(), displayImages);
}

TEST(AppImageHost, IsTheApplicationWhileItLives)
{
    auto app = std::make_unique<Dudi::DudiAppBase>();
    EXPECT_EQ(Dudi::gImageHost, app.get());
    app.reset();
    EXPECT_EQ(Dudi::gImageHost, nullptr);
}

TEST_F(AppDisplayTest, SurfaceImagesMakeTheirSurfacesAgainOnTheNewDisplay)
{
    app.Initialize();
    Dudi::DDImage image;
    const std::vector<uint32_t> pixels{0xFF102030, 0xFF405060, 0xFF708090,
                                       0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};
    image.SetBits(pixels.data(), 3, 2);
    ASSERT_TRUE(image.GenerateDDSurface());
    const std::weak_ptr<platform::Surface> before = image.mSurface;

    app.ChangeScreenMode();
    EXPECT_TRUE(before.expired());
    ASSERT_NE(image.mSurface, nullptr);
    const uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + pixels.size()), pixels);
}

TEST_F(AppDisplayTest, TheImageSetStaysWholeWhileAnotherThreadMakesImagesDuringDisplayChanges)
{
    app.Initialize();
    std::vector<std::unique_ptr<Dudi::MemoryImage>> kept;
    for (int i = 0; i < 64; ++i)
        kept.push_back(std::make_unique<Dudi::MemoryImage>());
    const size_t before = app.mImageSet.size();

    std::atomic<bool> stop{false};
    std::thread loader(
        [&]
        {
            while (!stop)
            {
                Dudi::MemoryImage passing;
                Dudi::MemoryImage another;
            }
        });
    for (int i = 0; i < 2000; ++i)
    {
        app.DeleteNativeImageData();
        app.ReInitImages();
    }
    stop = true;
    loader.join();
    EXPECT_EQ(app.mImageSet.size(), before);
}

// The 3-D capability test's verdict passes through the demo: recorded with the run, and
// the one a played-back run goes by, without a test of its own.
TEST(ThreeDVerdictInDemos, PlaybackTakesTheRecordedVerdict)
{
    platform::HeadlessDisplayHost desktop;
    std::shared_ptr<platform::DisplayDevice> display;
    ASSERT_EQ(platform::DisplayDevice::Create(desktop, display), platform::DisplayResult::Ok);
    int devicesMade = 0;
    const auto factory = [&devicesMade](const platform::Window*, int width, int height)
    {
        ++devicesMade;
        return platform::CreateSoftwareDevice3D(width, height, 0);
    };

    std::vector<uint8_t> recording;
    {
        // A machine with far too little display memory.
        Dudi::DudiAppBase recorder;
        recorder.mRecordingDemo = true;
        Dudi::D3DTester tester(recorder, factory);
        tester.SetVidMemoryConstraints(1000000, 1000000);
        tester.TestD3D(display.get(), nullptr);
        ASSERT_EQ(tester.mFailureReason, "Not enough video memory.");
        ASSERT_TRUE(tester.mNewVerdict);
        recording.assign(recorder.mDemoBuffer.GetDataPtr(),
                         recorder.mDemoBuffer.GetDataPtr() + recorder.mDemoBuffer.GetDataLen());
        // The recording stays in memory: no demo file is written.
        recorder.mRecordingDemo = false;
    }

    // Played back on a machine that would pass.
    Dudi::DudiAppBase player;
    player.mPlayingDemo = true;
    player.mDemoBuffer.SetData(recording.data(), int(recording.size()));
    Dudi::D3DTester tester(player, factory);
    tester.SetVidMemoryConstraints(6, 14);
    tester.TestD3D(display.get(), nullptr);
    EXPECT_EQ(tester.mFailureReason, "Not enough video memory.");
    EXPECT_EQ(tester.mWarning, "");
    EXPECT_TRUE(tester.mNewVerdict);
    EXPECT_EQ(devicesMade, 0);
}

TEST_F(AppDisplayTest, TheScreenImageMovesToVideoMemoryAndBack)
{
    // Asked for before there is a display.
    app.SetVideoMemoryScreen(true);
    app.Initialize();
    auto* screen = static_cast<Dudi::DDImage*>(app.mWidgetManager->mScreenImage);
    ASSERT_EQ(screen, app.mDisplay->GetScreenImage());
    EXPECT_EQ(screen->mSurface, app.mDisplay->mSecondarySurface);
    EXPECT_TRUE(screen->mVideoMemory);
    ASSERT_TRUE(app.PresentDisplay(nullptr));
    platform::DisplayFrame frame = desktop->LastFrame();
    ASSERT_EQ(frame.width, 640);
    EXPECT_EQ(frame.At(320, 240) & 0xFFFFFF, 0u);

    app.SetVideoMemoryScreen(false);
    screen = static_cast<Dudi::DDImage*>(app.mWidgetManager->mScreenImage);
    ASSERT_EQ(screen, app.mDisplay->GetScreenImage());
    EXPECT_EQ(screen->mSurface, app.mDisplay->mDrawSurface);
    EXPECT_TRUE(app.PresentDisplay(nullptr));
}

} // namespace
