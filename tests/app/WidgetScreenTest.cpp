// The application's loop drawing its widgets: a headless run with one coloured widget
// shows it on the desktop, in the frame the display presents and in the PNG file the
// headless desktop writes of that frame.
#include "support/InstalledClock.h"
#include "support/TempFolder.h"
#include "support/WindowTestApp.h"

#include "graphics/Color.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "platform/system/Clock.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "resources/ImageLib.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Paints its rectangle in one colour, counts its draws and notes how often the screen's
// surface is locked while it draws.
class ColourWidget : public Dudi::Widget
{
public:
    explicit ColourWidget(uint32_t color) : mColor(color) {}
    void Draw(Dudi::Graphics* g) override
    {
        ++draws;
        auto* surface = dynamic_cast<Dudi::DDImage*>(mWidgetManager->mScreenImage);
        screenLocks = surface ? surface->mLockCount : -1;
        g->SetColor(Dudi::Color(mColor));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    uint32_t mColor;
    int draws = 0;
    int screenLocks = 0;
};

class WidgetScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto host = std::make_unique<platform::HeadlessDisplayHost>();
        desktop = host.get();
        app.mDisplayHost = std::move(host);
        app.mStartLoaderOnRun = false;
        app.mNoSound = true;
    }
    void TearDown() override { app.mWidgetManager->RemoveWidget(&widget); }

    testing_support::InstalledClock clock{5000};
    std::vector<std::string> journal;
    testing_support::WindowTestApp app{journal};
    platform::HeadlessDisplayHost* desktop = nullptr;
    ColourWidget widget{0x2080C0};
};

TEST_F(WidgetScreenTest, AHeadlessRunPresentsAColouredWidget)
{
    app.Initialize();
    widget.Resize(100, 50, 64, 32);
    app.mWidgetManager->AddWidget(&widget);
    app.mStopAfterUpdates = 20;
    app.RunUntilQuit();
    // Drawn once: nothing marked it dirty again. The draw found the screen's surface
    // locked once for all of it.
    EXPECT_EQ(widget.draws, 1);
    EXPECT_EQ(widget.screenLocks, 1);
    ASSERT_GT(desktop->PresentCount(), 0u);

    const platform::DisplayFrame frame = desktop->LastFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    // Opaque fills on the screen surface come out one step darker in each channel
    // (c * 255 / 256), as the display has always drawn them.
    constexpr uint32_t kShown = 0x1F7FBF;
    const struct
    {
        int x, y;
        uint32_t rgb;
    } probes[] = {{100, 50, kShown}, {163, 81, kShown}, {99, 50, 0},
                  {164, 60, 0},      {120, 82, 0},      {0, 0, 0}};
    for (const auto& probe : probes)
        EXPECT_EQ(frame.At(probe.x, probe.y) & 0xFFFFFF, probe.rgb) << probe.x << "," << probe.y;

    testing_support::TempFolder folder;
    const std::string path = folder.Path() + "frame.png";
    ASSERT_TRUE(platform::HeadlessDisplayHost::WritePng(frame, path));
    const std::unique_ptr<Dudi::ImageLib::Image> png = Dudi::ImageLib::GetImage(path, false);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->GetWidth(), 640);
    for (const auto& probe : probes)
        EXPECT_EQ(png->GetBits()[probe.y * 640 + probe.x] & 0xFFFFFF, probe.rgb)
            << probe.x << "," << probe.y;
}

} // namespace
