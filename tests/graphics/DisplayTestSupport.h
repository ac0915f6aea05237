// What the display tests share: an owner whose settings the test sets, headless desktops
// of each pixel layout, a display with a window on such a desktop whose images belong to
// a scripted image host, and test doubles for the display's three seams.
#pragma once

#include "ImageTestSupport.h"

#include "graphics/CursorPainter.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Display3D.h"
#include "graphics/DisplayOwner.h"
#include "graphics/SurfaceRenderer.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/video/Surface.h"
#include "platform/video/SurfaceDesc.h"
#include "platform/window/Window.h"

#include <gmock/gmock.h>
#include <memory>
#include <string>
#include <vector>

namespace displaytest
{

using HostSettings = platform::HeadlessDisplayHost::Settings;

// A display owner whose answers are plain public fields: a test sets mSettings and mInModalPopup
// before the display asks, then reads what the display reported back through mScreenBounds and
// mNewVerdicts.
class TestOwner : public Dudi::DisplayOwner
{
public:
    Dudi::DisplaySettings GetDisplaySettings() override { return mSettings; }
    bool IsInModalPopup() override { return mInModalPopup; }
    // Keeps only the last bounds the display reported; an earlier call is overwritten.
    void SetScreenBounds(const Dudi::Rect& bounds) override { mScreenBounds = bounds; }
    // Counts each finished 3D test and keeps no outcome, so a test compares the count before and
    // after a step.
    void On3DTestFinished() override { ++mNewVerdicts; }

    Dudi::DisplaySettings mSettings;
    bool mInModalPopup = false;
    Dudi::Rect mScreenBounds;
    int mNewVerdicts = 0;
};

// A small desktop of the layout, with the window's client area away from its corner.
inline HostSettings Desktop(const platform::PixelFormat& format, int width = 200, int height = 150)
{
    HostSettings settings;
    settings.desktopWidth = width;
    settings.desktopHeight = height;
    settings.desktopFormat = format;
    // The work area spans the whole desktop, from 0, 0 to the given width and height.
    settings.workArea = platform::Rect{0, 0, width, height};
    // With the client area at 37, 23, window and desktop coordinates differ by those amounts, so
    // mixing them up moves pixels visibly.
    settings.windowOrigin = platform::Point{37, 23};
    settings.framesKept = 4;
    return settings;
}

// A display of a 64 x 48 logical screen (unless changed before Init) on a headless
// desktop, a hidden window, and an image host that answers with this display.
struct DisplayRig
{
    // The default desktop is 200 x 150 in the Xrgb8888 layout.
    explicit DisplayRig(const HostSettings& settings = Desktop(platform::PixelFormat::Xrgb8888()))
        : mHost(settings), mWindow(platform::Window::Create("display test", 64, 48, 5, 5, false)),
          mDisplay(mOwner, &mImages, mHost)
    {
        // Records a failure but carries on building the rig.
        EXPECT_NE(mWindow, nullptr);
        // The logical screen is 64 x 48 with 32 bits full screen; a test may change these before
        // either Init call.
        mOwner.mSettings.width = 64;
        mOwner.mSettings.height = 48;
        mOwner.mSettings.fullScreenBits = 32;
        // The image host holds the same display twice, once as the display and once as its
        // DDInterface.
        mImages.mDisplay = &mDisplay;
        mImages.mDDInterface = &mDisplay;
    }

    // Init's second argument is true for windowed mode, and Init's int result is returned
    // unchanged.
    int InitWindowed() { return mDisplay.Init(mWindow.get(), true); }
    // Full screen as the application makes it: the window covers the screen.
    int InitFullScreen()
    {
        // The window is made full screen before Init is called.
        mWindow->SetFullScreen(true);
        return mDisplay.Init(mWindow.get(), false);
    }

    // Declaration order is construction order: host, window, owner and image host all exist before
    // mDisplay is built from references to them, and mDisplay is destroyed first. Reordering these
    // fields would hand the display members that are not yet built.
    platform::HeadlessDisplayHost mHost;
    std::unique_ptr<platform::Window> mWindow;
    TestOwner mOwner;
    imagetest::FakeImageHost mImages;
    Dudi::DDInterface mDisplay;
};

// What an opaque fill of the colour leaves on a 32-bit surface: each channel c becomes
// c x 255 / 256, so a full channel reads 254.
constexpr uint32_t Filled32(uint32_t argb)
{
    // For 0x00FF8000 red gives 255 x 255 / 256 = 254 and green gives 128 x 255 / 256 = 127, so the
    // result is 0xFFFE7F00.
    const auto channel = [argb](int shift)
    { return ((argb >> shift & 0xFF) * 255 / 256) << shift; };
    // Alpha is set to 0xFF whatever the argument's top byte holds.
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// An off-screen surface in system memory, of the display's layout.
inline platform::SurfaceDesc SystemMemoryDesc(int width, int height)
{
    platform::SurfaceDesc desc;
    // Only caps and size are set here; every other field keeps SurfaceDesc's default.
    desc.caps = platform::SurfaceCaps::SystemMemory;
    desc.width = width;
    desc.height = height;
    return desc;
}

// Names parameterised cases after their name field.
struct CaseName
{
    // Serves as the name generator of INSTANTIATE_TEST_SUITE_P for any case type with a string
    // name member; gtest requires those names to be unique and made of letters, digits and
    // underscores.
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// The surface's pixels as ARGB, row after row.
inline std::vector<uint32_t> SurfacePixels(const platform::Surface& surface)
{
    // The product is taken in size_t so that it is not computed in int, and a surface with no
    // pixels gives an empty vector.
    std::vector<uint32_t> pixels(size_t(surface.Width()) * size_t(surface.Height()));
    // The last argument is the row stride in pixels, equal to the width, so the rows pack with no
    // gap; on a failed read the failure is recorded and the vector is still returned.
    EXPECT_EQ(surface.ReadArgb(platform::Rect{0, 0, surface.Width(), surface.Height()},
                               pixels.data(), surface.Width()),
              platform::DisplayResult::Ok);
    return pixels;
}

// Stands in for the 3D path; under gmock a call with no expectation returns a default value, false
// from the bool methods and an empty string from ErrorText.
class MockDisplay3D : public Dudi::Display3D
{
public:
    // TestCapability receives the display and the window it would test on.
    MOCK_METHOD(bool, TestCapability, (Dudi::DDInterface&, const platform::Window*), (override));
    MOCK_METHOD(bool, InitFromDDInterface, (Dudi::DDInterface&), (override));
    MOCK_METHOD(void, Cleanup, (), (override));
    MOCK_METHOD(std::string, ErrorText, (), (override));
    MOCK_METHOD(void, Flush, (), (override));
    MOCK_METHOD(void, RemoveImage, (Dudi::MemoryImage*), (override));
    MOCK_METHOD(void, FillRect, (const Dudi::Rect&, const Dudi::Color&, int), (override));
    MOCK_METHOD(void, DrawLine, (double, double, double, double, const Dudi::Color&, int),
                (override));
    MOCK_METHOD(void, FillPoly,
                (const Dudi::Point[], int, const Dudi::Rect*, const Dudi::Color&, int, int, int,
                 bool),
                (override));
    MOCK_METHOD(void, Blt,
                (Dudi::Image*, float, float, const Dudi::Rect&, const Dudi::Color&, int, bool),
                (override));
    MOCK_METHOD(void, BltClipF,
                (Dudi::Image*, float, float, const Dudi::Rect&, const Dudi::Rect&,
                 const Dudi::Color&, int),
                (override));
    MOCK_METHOD(void, BltRotated,
                (Dudi::Image*, float, float, const Dudi::Rect&, const Dudi::Rect&,
                 const Dudi::Color&, int, double, float, float),
                (override));
    MOCK_METHOD(void, StretchBlt,
                (Dudi::Image*, const Dudi::Rect&, const Dudi::Rect&, const Dudi::Rect&,
                 const Dudi::Color&, int, bool, bool),
                (override));
    MOCK_METHOD(void, BltTransformed,
                (Dudi::Image*, const Dudi::Rect&, const Dudi::Color&, int, const Dudi::Rect&,
                 const Dudi::Matrix3&, bool, float, float, bool),
                (override));
    MOCK_METHOD(void, DrawTrianglesTex,
                (Dudi::Image*, const Dudi::TriVertex (*)[3], int, const Dudi::Color&, int, float,
                 float, bool),
                (override));
    MOCK_METHOD(void, BltMirror,
                (Dudi::Image*, int, int, const Dudi::Rect&, const Dudi::Color&, int), (override));
};

// Each renderer call takes the target DDImage first and returns bool; a call with no expectation
// returns gmock's default, false.
class MockSurfaceRenderer : public Dudi::SurfaceRenderer
{
public:
    MOCK_METHOD(bool, FillRect, (Dudi::DDImage&, const Dudi::Rect&, const Dudi::Color&, int),
                (override));
    MOCK_METHOD(bool, DrawLine,
                (Dudi::DDImage&, double, double, double, double, const Dudi::Color&, int, bool),
                (override));
    MOCK_METHOD(bool, FillScanLinesWithCoverage,
                (Dudi::DDImage&, const Dudi::Span[], int, const Dudi::Color&, int, const uint8_t*,
                 int, int, int, int),
                (override));
    MOCK_METHOD(bool, Blt,
                (Dudi::DDImage&, Dudi::Image*, int, int, const Dudi::Rect&, const Dudi::Color&, int,
                 bool),
                (override));
    MOCK_METHOD(bool, StretchBlt,
                (Dudi::DDImage&, Dudi::Image*, const Dudi::Rect&, const Dudi::Rect&,
                 const Dudi::Rect&, const Dudi::Color&, int, bool),
                (override));
    // Unlike StretchBlt, FilteredStretchBlt takes no colour, draw mode or flag, only the image and
    // three rectangles.
    MOCK_METHOD(bool, FilteredStretchBlt,
                (Dudi::DDImage&, Dudi::Image*, const Dudi::Rect&, const Dudi::Rect&,
                 const Dudi::Rect&),
                (override));
    MOCK_METHOD(bool, BltRotated,
                (Dudi::DDImage&, Dudi::Image*, float, float, const Dudi::Rect&, const Dudi::Rect&,
                 const Dudi::Color&, int, double, float, float),
                (override));
    MOCK_METHOD(bool, BltMatrix,
                (Dudi::DDImage&, Dudi::Image*, float, float, const Dudi::Matrix3&,
                 const Dudi::Rect&, const Dudi::Color&, int, const Dudi::Rect&, bool),
                (override));
    MOCK_METHOD(bool, BltTrianglesTex,
                (Dudi::DDImage&, Dudi::Image*, const Dudi::TriVertex (*)[3], int, const Dudi::Rect&,
                 const Dudi::Color&, int, float, float, bool),
                (override));
};

// Replaces cursor drawing so a test can check which surface, position and flag the display passes
// for drawing, moving and restoring.
class MockCursorPainter : public Dudi::CursorPainter
{
public:
    MOCK_METHOD(void, DrawCursorTo, (Dudi::DDInterface&, platform::Surface*, bool), (override));
    MOCK_METHOD(void, MoveCursorTo, (Dudi::DDInterface&, platform::Surface*, int, int), (override));
    // RestoreOldCursorArea receives only the display and the surface, with no position.
    MOCK_METHOD(void, RestoreOldCursorArea, (Dudi::DDInterface&, platform::Surface*), (override));
};

} // namespace displaytest
