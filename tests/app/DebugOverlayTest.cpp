// The overlays over the finished frame (frame rate, pointer position, the time left in a
// demo played back) and the two boxes of demo playback (the jump box and the marker
// list), drawn on a headless screen and worked with the live mouse and keyboard.
#include "DesktopEvents.h"
#include "support/InstalledClock.h"
#include "support/TempFolder.h"
#include "support/WindowTestApp.h"

#include "core/AppDataFolder.h"
#include "core/StringHelpers.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "platform/video/Surface.h"
#include "platform/window/WinCodes.h"
#include "resources/SysFont.h"
#include "widgets/Widget.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;
namespace Key = platform::VirtualKey;

class DebugOverlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        app.mRegistryKey = "Quillbrook\\OverlayTest";
        app.Initialize();
        Dudi::SetAppDataFolder(folder.Path());
        app.Settle();
    }

    // One draw that reaches the screen.
    void Draw()
    {
        app.mForcePresent = true;
        ASSERT_TRUE(app.DrawIfNeeded());
    }
    // The screen's pixels of the area, without their top byte.
    std::vector<uint32_t> ScreenArea(const Dudi::Rect& area)
    {
        std::vector<uint32_t> pixels(size_t(area.mWidth) * size_t(area.mHeight));
        platform::Surface& surface = *app.mDisplay->mDrawSurface;
        EXPECT_EQ(surface.ReadArgb(platform::Rect{area.mX, area.mY, area.mWidth, area.mHeight},
                                   pixels.data(), area.mWidth),
                  0);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }
    // How an overlay with the text looks: white Tahoma 8 on black, at x 2 on the ascent
    // line of a 50-pixel box four pixels taller than the font.
    std::vector<uint32_t> ExpectedOverlay(const std::string& text)
    {
        Dudi::SysFont font("Tahoma", &app, 8, 0);
        Dudi::DDImage image(app.mDisplay);
        image.Create(50, font.GetHeight() + 4);
        image.SetImageMode(false, false);
        Dudi::Graphics g(&image);
        g.SetColor(Dudi::Color(0, 0, 0));
        g.FillRect(0, 0, image.mWidth, image.mHeight);
        g.SetFont(&font);
        g.SetColor(Dudi::Color(255, 255, 255));
        g.DrawString(Dudi::StringToWString(text), 2, font.GetAscent());
        const uint32_t* bits = image.GetBits();
        std::vector<uint32_t> pixels(bits, bits + image.mWidth * image.mHeight);
        int lit = 0;
        for (uint32_t& pixel : pixels)
        {
            pixel &= 0xFFFFFF;
            lit += pixel != 0;
        }
        EXPECT_GT(lit, 10) << "the font drew nothing for " << text;
        return pixels;
    }
    int OverlayHeight()
    {
        Dudi::SysFont font("Tahoma", &app, 8, 0);
        return font.GetHeight() + 4;
    }
    // The bottom-right overlay and the demo time above it.
    Dudi::Rect BottomOverlay()
    {
        const int height = OverlayHeight();
        return Dudi::Rect(640 - 50 - 10, 480 - height - 10, 50, height);
    }
    Dudi::Rect DemoTimeOverlay()
    {
        const int height = OverlayHeight();
        return Dudi::Rect(640 - 50 - 10, 480 - 2 * height - 15, 50, height);
    }

    InstalledClock clock{40000};
    TempFolder folder;
    Journal journal;
    WindowTestApp app{journal};
};

TEST_F(DebugOverlayTest, TheFrameRateIsMeasuredOverASecondOfDraws)
{
    app.mShowOverlay = true;
    app.mOverlayMode = 0;
    Draw();
    EXPECT_EQ(ScreenArea(BottomOverlay()), ExpectedOverlay("FPS: 0"));

    // 25 frames in the second after the measure started.
    for (int frame = 1; frame <= 25; ++frame)
    {
        clock.Advance(40);
        Draw();
        if (frame == 24)
        {
            EXPECT_EQ(ScreenArea(BottomOverlay()), ExpectedOverlay("FPS: 0"))
                << "redrawn before the second was over";
        }
    }
    EXPECT_EQ(ScreenArea(BottomOverlay()), ExpectedOverlay("FPS: 25"));

    // F3 twice: off and on again, which starts the measure anew.
    app.mDebugKeysEnabled = true;
    app.HandleDebugKey(Key::F1 + 2);
    app.HandleDebugKey(Key::F1 + 2);
    clock.Advance(10);
    Draw();
    EXPECT_EQ(ScreenArea(BottomOverlay()), ExpectedOverlay("FPS: 0"));
}

TEST_F(DebugOverlayTest, ThePointerOverlayShowsTheLastMousePosition)
{
    app.mShowOverlay = true;
    app.mOverlayMode = 1;
    PushMotion(app.Window(), 123, 45);
    app.Settle();
    Draw();
    EXPECT_EQ(ScreenArea(BottomOverlay()), ExpectedOverlay("123,45"));
    PushMotion(app.Window(), 7, 300);
    app.Settle();
    Draw();
    EXPECT_EQ(ScreenArea(BottomOverlay()), ExpectedOverlay("7,300"));
}

TEST_F(DebugOverlayTest, WithoutTheOverlayTheCornerIsLeftToTheWidgets)
{
    Draw();
    const std::vector<uint32_t> corner = ScreenArea(BottomOverlay());
    EXPECT_EQ(corner, std::vector<uint32_t>(corner.size(), 0u));
}

TEST_F(DebugOverlayTest, PlaybackShowsTheTimeLeftAboveAndRedrawsItOncePerScaledSecond)
{
    app.mPlayingDemo = true;
    app.mShowOverlay = true;
    app.mOverlayMode = 1;
    app.mUpdatePeriod = 10;
    app.mDemoEndUpdate = 100 * 3725; // 1 h 2 min 5 s
    app.mSpeed = 2.0;
    Draw();
    EXPECT_EQ(ScreenArea(DemoTimeOverlay()), ExpectedOverlay("01:02:05"));

    // At double speed the time is drawn again after half a second, not before.
    app.mUpdateCount = 100 * 65;
    clock.Advance(400);
    Draw();
    EXPECT_EQ(ScreenArea(DemoTimeOverlay()), ExpectedOverlay("01:02:05"));
    clock.Advance(100);
    Draw();
    EXPECT_EQ(ScreenArea(DemoTimeOverlay()), ExpectedOverlay("01:01:00"));
}

// The game's screen under the boxes: one colour over all of it.
class ScreenWidget : public Dudi::Widget
{
public:
    void Draw(Dudi::Graphics* g) override
    {
        g->SetColor(Dudi::Color(0x204060));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

// The boxes of playback: a demo being played back, with nothing left to replay.
class DemoPromptTest : public DebugOverlayTest
{
protected:
    void SetUp() override
    {
        DebugOverlayTest::SetUp();
        screen.Resize(0, 0, 640, 480);
        app.mWidgetManager->AddWidget(&screen);
        app.mPlayingDemo = true;
        app.mUpdatePeriod = 10;
        app.mDemoEndUpdate = 100000;
        app.mUpdateCount = 1000;
    }
    void TearDown() override { app.mWidgetManager->RemoveWidget(&screen); }
    void Type(const char* text)
    {
        PushText(app.Window(), text);
        app.Settle();
    }
    void Click(const Dudi::Rect& target, int clicks = 1)
    {
        const int x = target.mX + target.mWidth / 2;
        const int y = target.mY + target.mHeight / 2;
        PushButton(app.Window(), true, SDL_BUTTON_LEFT, uint8_t(clicks), x, y);
        PushButton(app.Window(), false, SDL_BUTTON_LEFT, uint8_t(clicks), x, y);
        app.Settle();
    }
    void PressKey(SDL_Keycode sym, SDL_Scancode code)
    {
        PushKey(app.Window(), true, sym, code);
        PushKey(app.Window(), false, sym, code);
        app.Settle();
    }
    // Whether the screen at the point has the colour; opaque fills may come out one
    // below it in each channel.
    bool ScreenIs(int x, int y, uint32_t rgb)
    {
        return Near(ScreenArea(Dudi::Rect(x, y, 1, 1))[0], rgb);
    }
    static bool Near(uint32_t pixel, uint32_t rgb)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int difference = int((rgb >> shift) & 0xFF) - int((pixel >> shift) & 0xFF);
            if (difference < 0 || difference > 1)
                return false;
        }
        return true;
    }
    // Pixels of the area that are not of the background colour: drawn text.
    int TextPixels(const Dudi::Rect& area, uint32_t background)
    {
        int count = 0;
        for (uint32_t pixel : ScreenArea(area))
            count += !Near(pixel, background);
        return count;
    }

    ScreenWidget screen;
};

constexpr uint32_t kCaption = 0x0A246A;
constexpr uint32_t kFace = 0xD4D0C8;
constexpr uint32_t kWhite = 0xFFFFFF;

TEST_F(DemoPromptTest, TheJumpBoxIsDrawnTypedIntoAndJumpsOnOk)
{
    app.WriteDemoJumpTime("2:00");
    Type("j");
    ASSERT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::JumpTime);
    Draw();
    const auto box = app.LayOutDemoPrompt();
    EXPECT_TRUE(ScreenIs(box.mCaption.mX + box.mCaption.mWidth / 2, box.mCaption.mY + 1, kCaption));
    EXPECT_TRUE(ScreenIs(box.mOk.mX + 3, box.mOk.mY + 3, kFace));
    // The last text, selected: light letters on the selection.
    EXPECT_TRUE(ScreenIs(box.mEdit.mX + 3, box.mEdit.mY + 3, kCaption));
    EXPECT_GT(TextPixels(box.mOk, kFace), 0);

    // The demo holds while the box is open.
    for (int step = 0; step < 20; ++step)
    {
        clock.Advance(10);
        app.StepOnce();
    }
    EXPECT_EQ(app.mUpdateCount, 1000);

    Type("1:30");
    Draw();
    EXPECT_TRUE(ScreenIs(box.mEdit.mX + 3, box.mEdit.mY + 3, kWhite)) << "still selected";
    Click(box.mOk);
    EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::None);
    EXPECT_EQ(app.mDemoJumpTo, 100000 - 9100);
    EXPECT_EQ(app.ReadDemoJumpTime(), "1:30");

    // Closed, the box leaves the screen to the widgets again.
    Draw();
    EXPECT_TRUE(ScreenIs(box.mCaption.mX + box.mCaption.mWidth / 2, box.mCaption.mY + 1, 0x204060));
}

TEST_F(DemoPromptTest, CancelTheCloseBoxEscapeAndAMissedReleaseLeaveTheJumpAlone)
{
    const auto cancelWith =
        [&](const std::function<void(const Dudi::DudiAppBase::DemoPromptLayout&)>& act)
    {
        Type("j");
        Type("5");
        act(app.LayOutDemoPrompt());
        EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::None);
        EXPECT_EQ(app.mDemoJumpTo, 0);
    };
    cancelWith([&](const auto& box) { Click(box.mCancel); });
    cancelWith([&](const auto& box) { Click(box.mCloseBox); });
    cancelWith([&](const auto&) { PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); });

    // Pressed on Ok and let go elsewhere: Ok does not act, and the box stays.
    Type("j");
    const auto box = app.LayOutDemoPrompt();
    PushButton(app.Window(), true, SDL_BUTTON_LEFT, 1, box.mOk.mX + 2, box.mOk.mY + 2);
    PushButton(app.Window(), false, SDL_BUTTON_LEFT, 1, box.mCancel.mX - 5, box.mOk.mY + 2);
    app.Settle();
    EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::JumpTime);
    EXPECT_EQ(app.mDemoJumpTo, 0);
}

TEST_F(DemoPromptTest, TheMarkerListJumpsToTheEntryDoubleClickedOrChosenWithTheKeys)
{
    app.mDemoMarkers = {{"start", 10}, {"boss", 20000}, {"end", 99000}};
    Type("l");
    ASSERT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::Markers);
    Draw();
    const auto box = app.LayOutDemoPrompt();
    // Two lines, the markers still ahead; nothing below them.
    const auto row = [&](int line)
    {
        return Dudi::Rect(box.mList.mX + 2, box.mList.mY + 2 + line * box.mLineHeight,
                          box.mList.mWidth - 4, box.mLineHeight);
    };
    EXPECT_GT(TextPixels(row(0), kWhite), 0);
    EXPECT_GT(TextPixels(row(1), kWhite), 0);
    EXPECT_EQ(TextPixels(row(2), kWhite), 0);

    // One click selects; a double click on the line jumps to its marker.
    Click(row(0));
    EXPECT_EQ(app.mDemoPromptSelection, 0);
    EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::Markers);
    Draw();
    EXPECT_TRUE(ScreenIs(row(0).mX + row(0).mWidth - 2, row(0).mY + 1, kCaption));
    Click(row(1), 2);
    EXPECT_EQ(app.mDemoJumpTo, 99000);
    EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::None);

    // The keys: down to the first line and Return.
    app.mDemoJumpTo = 0;
    Type("l");
    PressKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
    PressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(app.mDemoJumpTo, 20000);
    EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::None);
}

TEST_F(DemoPromptTest, ALongMarkerListScrollsToKeepTheSelectionInView)
{
    for (int marker = 0; marker < 60; ++marker)
        app.mDemoMarkers.push_back({"m" + std::to_string(marker), 2000 + marker * 100});
    Type("l");
    const auto box = app.LayOutDemoPrompt();
    ASSERT_LT(box.mVisibleLines, 60);
    PressKey(SDLK_END, SDL_SCANCODE_END);
    EXPECT_EQ(app.mDemoPromptSelection, 59);
    EXPECT_EQ(app.mDemoPromptTop, 60 - box.mVisibleLines);
    PressKey(SDLK_HOME, SDL_SCANCODE_HOME);
    EXPECT_EQ(app.mDemoPromptTop, 0);
    // The scroll bar's thumb at the top of the bar, right of the lines.
    Draw();
    EXPECT_TRUE(ScreenIs(box.mList.mX + box.mList.mWidth - 10, box.mList.mY + 6, kFace));
    PressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(app.mDemoJumpTo, 2000);
}

} // namespace
