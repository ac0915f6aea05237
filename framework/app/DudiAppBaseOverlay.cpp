// The developer overlays over the finished frame: the frame rate or the pointer position
// in the bottom-right corner, and during demo playback the time left in the demo above
// it. Each is a small opaque surface image redrawn with a system font.
#include "DudiAppBase.h"

#include "DebugOverlays.h"

#include "core/StringFormat.h"
#include "core/StringHelpers.h"
#include "graphics/Graphics.h"
#include "platform/system/Clock.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{

namespace
{
// Fixed width of every overlay image; the height comes from the font instead (font height plus 4
// pixels).
constexpr int kOverlayWidth = 50;
constexpr int kOverlayMargin = 10;
// Between the demo time and the image under it.
constexpr int kOverlayGap = 5;
constexpr int kTextLeft = 2;
// Length of one frame-rate measuring window, and also the demo-time redraw period at playback
// speed 1.
constexpr int kMeasureMs = 1000;
constexpr int kAnsiCharSet = 0;

std::unique_ptr<SysFont> MakeOverlayFont(ImageHost* app)
{
    return std::make_unique<SysFont>("Tahoma", app, 8, kAnsiCharSet);
}

// Opaque whatever is drawn into it, and kept on the display rather than in memory.
std::unique_ptr<DDImage> MakeOverlayImage(DDInterface* display, const Font& font)
{
    auto image = std::make_unique<DDImage>(display);
    image->Create(kOverlayWidth, font.GetHeight() + 4);
    image->SetImageMode(false, false);
    image->SetVolatile(true);
    image->mWantDDSurface = true;
    return image;
}

// Clears the whole image to black, then draws the text in white 2 pixels from the left, with its
// baseline at the font's ascent so the text starts at the top row.
void DrawOverlayText(DDImage& image, SysFont& font, const std::string& text)
{
    Graphics g(&image);
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, image.mWidth, image.mHeight);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 255));
    g.DrawString(StringToWString(text), kTextLeft, font.GetAscent());
    image.PurgeBits();
}
} // namespace

// Creates the overlay state on first use. DrawOverlays reads mOverlays directly, so drawing alone
// never creates it.
DebugOverlays& DudiAppBase::Overlays()
{
    if (!mOverlays)
        mOverlays = std::make_unique<DebugOverlays>();
    return *mOverlays;
}

// Setting mResetRequested makes the next frame-rate update show 0 and start a new window, however
// little time has passed.
void DudiAppBase::ResetOverlayMeasure()
{
    DebugOverlays& overlays = Overlays();
    overlays.mMeasureStart = platform::GetClock().TimerMs();
    overlays.mFrames = 0;
    overlays.mRate = 0;
    overlays.mResetRequested = true;
}

void DudiAppBase::UpdateOverlays()
{
    if (!mShowOverlay || !mDisplay)
        return;
    DebugOverlays& overlays = Overlays();
    const uint32_t now = platform::GetClock().TimerMs();
    // Mode 0 shows the frame rate and any other mode shows the pointer position. Both share
    // mImage, which is sized by whichever font first creates it.
    if (mOverlayMode == 0)
    {
        ++overlays.mFrames;
        if (!overlays.mRateFont)
            overlays.mRateFont = MakeOverlayFont(this);
        if (!overlays.mImage)
            overlays.mImage = MakeOverlayImage(mDisplay, *overlays.mRateFont);
        // Unsigned subtraction, so the elapsed time is still right when the millisecond timer
        // wraps past its maximum.
        const uint32_t elapsed = now - overlays.mMeasureStart;
        if (elapsed >= uint32_t(kMeasureMs) || overlays.mResetRequested)
        {
            // Example: 45 frames over 1500 ms gives lround(30.0) = 30; a requested reset shows 0
            // instead.
            if (overlays.mResetRequested || elapsed == 0)
                overlays.mRate = 0;
            else
                overlays.mRate = int(std::lround(overlays.mFrames * 1000.0 / elapsed));
            overlays.mResetRequested = false;
            overlays.mMeasureStart = now;
            overlays.mFrames = 0;
            DrawOverlayText(*overlays.mImage, *overlays.mRateFont,
                            StrFormat("FPS: %d", overlays.mRate));
            // Raises the image's change count after the redraw. The pointer and demo-time redraws
            // do not raise it.
            ++overlays.mImage->mBitsChangedCount;
        }
    }
    else
    {
        if (!overlays.mPointerFont)
            overlays.mPointerFont = MakeOverlayFont(this);
        if (!overlays.mImage)
            overlays.mImage = MakeOverlayImage(mDisplay, *overlays.mPointerFont);
        // In pointer mode the text is redrawn on every update, not once per measuring window.
        DrawOverlayText(
            *overlays.mImage, *overlays.mPointerFont,
            StrFormat("%d,%d", mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY));
    }

    if (!mPlayingDemo)
        return;
    if (!overlays.mDemoTimeFont)
        overlays.mDemoTimeFont = MakeOverlayFont(this);
    if (!overlays.mDemoTimeImage)
        overlays.mDemoTimeImage = MakeOverlayImage(mDisplay, *overlays.mDemoTimeFont);
    // At speed 2 the demo time is redrawn every 500 ms; a speed of zero or less falls back to 1000
    // ms.
    const double period = mSpeed > 0 ? kMeasureMs / mSpeed : kMeasureMs;
    // mDemoTimeEverDrawn lets the first redraw happen whatever mDemoTimeDrawn starts at.
    if (overlays.mDemoTimeEverDrawn && double(now - overlays.mDemoTimeDrawn) < period)
        return;
    overlays.mDemoTimeEverDrawn = true;
    overlays.mDemoTimeDrawn = now;
    // Seconds left are updates left times the update period in ms, over 1000. Example: 6000
    // updates at 10 ms gives 60, shown as 00:01:00.
    const long long left =
        std::max(0LL, (long long)(mDemoEndUpdate - mUpdateCount) * mUpdatePeriod / 1000);
    DrawOverlayText(
        *overlays.mDemoTimeImage, *overlays.mDemoTimeFont,
        StrFormat("%02d:%02d:%02d", int(left / 3600), int(left / 60 % 60), int(left % 60)));
}

void DudiAppBase::DrawOverlays(Graphics& g)
{
    if (!mShowOverlay || !mOverlays || !mOverlays->mImage)
        return;
    DDImage& image = *mOverlays->mImage;
    // Bottom-right, 10 pixels in from both edges. Example: an 800x600 screen and a 50x17 image put
    // it at (740, 573).
    g.DrawImage(&image, mWidth - image.mWidth - kOverlayMargin,
                mHeight - image.mHeight - kOverlayMargin);
    if (!mPlayingDemo || !mOverlays->mDemoTimeImage)
        return;
    DDImage& demoTime = *mOverlays->mDemoTimeImage;
    // The demo time sits above the main image, with a 5-pixel gap between them.
    g.DrawImage(&demoTime, mWidth - demoTime.mWidth - kOverlayMargin,
                mHeight - image.mHeight - demoTime.mHeight - kOverlayMargin - kOverlayGap);
}

} // namespace Dudi
