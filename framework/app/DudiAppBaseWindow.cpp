// The main and hidden windows: the main window is made framed or full screen as the
// requested mode says, placed where the user last had it, and the display is set up
// for it; what the display's set-up reports is answered by switching the mode, turning
// 3-D off or a fatal message. Switching the screen mode or 3-D makes the window anew.
#include "DudiAppBase.h"

#include "StringHelpers.h"

#include "graphics/DDResult.h"
#include "platform/Clock.h"
#include "platform/DisplayHost.h"
#include "platform/MessageSource.h"
#include "platform/Utf.h"
#include "platform/WinCodes.h"
#include "platform/Window.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Dudi
{

namespace
{
// A display that cannot be set up in any mode ends the program with this code.
constexpr int kDisplayFailed = 1;
// The main window's timer, which drives the checks of the input passes.
constexpr uint32_t kUpdateTimerId = 100;
// A framed window goes here unless the user had it elsewhere...
constexpr int kDefaultWindowPosition = 64;
// ...and stays this far inside the work area.
constexpr int kWorkAreaMargin = 4;
// A centred window sits at the golden section above the middle.
constexpr double kGoldenSection = 0.382;

// The result's name; the 3-D set-up's failure has none.
std::wstring ResultName(int result)
{
    static const wchar_t* const names[] = {L"RESULT_OK",
                                           L"RESULT_FAIL",
                                           L"RESULT_DD_CREATE_FAIL",
                                           L"RESULT_SURFACE_FAIL",
                                           L"RESULT_EXCLUSIVE_FAIL",
                                           L"RESULT_DISPCHANGE_FAIL",
                                           L"RESULT_INVALID_COLORDEPTH"};
    if (result < 0 || result >= int(std::size(names)))
        return L"RESULT_UNKNOWN";
    return names[result];
}
} // namespace

platform::DisplayHost& DudiAppBase::GetDisplayHost()
{
    if (!mDisplayHost)
        mDisplayHost = platform::CreateDisplayHost();
    return *mDisplayHost;
}

void DudiAppBase::CreateHiddenWindow()
{
    auto window = platform::Window::Create(platform::Utf16ToUtf8(mTitle), 0, 0, 0, 0, false);
    if (!window)
        return;
    mHiddenWindow = window.release();
    MainWindowProc(mHiddenWindow, platform::WindowMessage::Create, 0, 0);
    mHiddenWindow->SetUserData(this);
}

void DudiAppBase::CreateMainWindow()
{
    if (mMainWindow)
    {
        platform::Window* old = mMainWindow;
        old->SetUserData(nullptr);
        mMainWindow = nullptr;
        // Its messages still waiting belong to no window of the application any more.
        for (DeferredMessage& waiting : mDeferredMessages)
        {
            if (waiting.mWindow == old)
                waiting.mWindow = nullptr;
        }
        delete old;
        mWidgetManager->mScreenImage = nullptr;
    }

    const std::string title = platform::Utf16ToUtf8(mTitle);
    std::unique_ptr<platform::Window> window;
    // Demo playback always uses a framed window.
    if (!mWindowed && !mPlayingDemo)
    {
        window = platform::Window::Create(title, mWidth, mHeight, 0, 0, true,
                                          platform::WindowStyle::FullScreen);
        mCurrentlyWindowed = false;
    }
    else
    {
        window = platform::Window::Create(title, mWidth, mHeight, kDefaultWindowPosition,
                                          kDefaultWindowPosition, false);
        if (window)
            PlaceWindow(*window);
        mCurrentlyWindowed = true;
    }
    if (!window)
    {
        mDisplayError = "the main window cannot be opened";
        FailDisplay(RESULT_DD_CREATE_FAIL);
    }
    mMainWindow = window.release();
    MainWindowProc(mMainWindow, platform::WindowMessage::Create, 0, 0);
    mMainWindow->SetUserData(this);

    const int result = InitDisplay();
    if (mWindowed && result == RESULT_INVALID_COLORDEPTH)
    {
        if (mNoFullScreen)
        {
            ShowFatalError(LookupString("PLEASE_SET_COLOR_DEPTH",
                                        L"Please set your desktop color depth to 16 bit."));
            QuitProcess(kDisplayFailed);
        }
        mForceFullScreen = true;
        ChangeScreenMode(false);
        return;
    }
    if (!mWindowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL))
    {
        mNoFullScreen = true;
        ChangeScreenMode(true);
    }
    else if (result == RESULT_3D_INIT_FAIL || (result != RESULT_OK && IsHardware3D()))
    {
        // Without 3-D the display is set up again; the window then goes on as any other,
        // with its active state and its timer.
        SetHardware3D(false, true);
    }
    else if (result != RESULT_OK)
    {
        FailDisplay(result);
    }

    const bool wasActive = mActive;
    mActive = mMainWindow->HasFocus();
    mMinimizedNow = false;
    if (mMinimized)
    {
        if (mMuteWhenInactive)
            Unsilence(true);
        mMinimized = false;
        UpdateActiveState();
    }
    if (mActive != wasActive)
        UpdateActiveState();

    ReInitImages();
    mWidgetManager->MarkAllDirty();
    if (mMessageSource)
        mMessageSource->SetTimer(*mMainWindow, kUpdateTimerId, uint32_t(mUpdatePeriod));
}

void DudiAppBase::PlaceWindow(platform::Window& window)
{
    const platform::Window::Frame frame = window.FrameExtents();
    const int outerWidth = mWidth + frame.left + frame.right;
    const int outerHeight = mHeight + frame.top + frame.bottom;
    const platform::Rect work = GetDisplayHost().Desktop().workArea;
    int x;
    int y;
    if (mPreferredX != -1)
    {
        x = std::max(mPreferredX, work.x + kWorkAreaMargin);
        y = std::max(mPreferredY, work.y + kWorkAreaMargin);
        if (x + outerWidth >= work.Right() - kWorkAreaMargin)
            x = work.Right() - kWorkAreaMargin - outerWidth;
        if (y + outerHeight >= work.Bottom() - kWorkAreaMargin)
            y = work.Bottom() - kWorkAreaMargin - outerHeight;
    }
    else
    {
        x = work.x + (work.width - outerWidth) / 2;
        y = work.y + int((work.height - outerHeight) * kGoldenSection);
    }
    window.Move(x + frame.left, y + frame.top);
}

int DudiAppBase::InitDisplay()
{
    OnBeforeDisplayInit();
    DeleteNativeImageData();
    const int result = InitDisplayInterface();
    if (result != RESULT_OK)
        return result;
    // The display draws the whole logical screen and presents it unscaled, so window
    // positions map one to one.
    mScreenBounds = Rect(0, 0, mWidth, mHeight);
    mWidgetManager->SetScreenMapping(Rect(0, 0, mWidth, mHeight), mScreenBounds);
    OnAfterDisplayInit();
    return RESULT_OK;
}

int DudiAppBase::InitDisplayInterface()
{
    // The display interface sets itself up here for mMainWindow and mCurrentlyWindowed
    // once it is joined to the application. There is no 3-D device: asking for 3-D
    // fails as a 3-D set-up that does not succeed.
    if (mDisplayIs3D)
    {
        mDisplayError = "3D init error: no 3-D device";
        return RESULT_3D_INIT_FAIL;
    }
    return RESULT_OK;
}

void DudiAppBase::FailDisplay(int result)
{
    ShowFatalError(LookupString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
                   ResultName(result) + L" " + StringToWString(mDisplayError));
    QuitProcess(kDisplayFailed);
}

void DudiAppBase::ChangeScreenMode(bool windowed, bool is3D, bool force)
{
    if (mForceFullScreen)
        windowed = false;
    if (windowed == mWindowed && !force)
    {
        SetHardware3D(is3D, true);
        return;
    }
    SetHardware3D(is3D, false);
    mWindowed = windowed;
    CreateMainWindow();
    // While a web page opens the browser keeps the foreground.
    mMainWindow->Show();
    if (!mOpeningUrl)
        mMainWindow->Focus();
    if (mSoundManager)
        mSoundManager->SetCooperativeWindow(mMainWindow, mCurrentlyWindowed);
    mLastDisplayChangeTime = platform::GetClock().TimerMs();
}

void DudiAppBase::ChangeScreenMode(bool windowed)
{
    ChangeScreenMode(windowed, IsHardware3D(), false);
}

void DudiAppBase::ChangeScreenMode()
{
    ChangeScreenMode(mWindowed, IsHardware3D(), true);
}

void DudiAppBase::SetHardware3D(bool on, bool reinitialize)
{
    if (on == mDisplayIs3D)
        return;
    m3DChangedThisRun = true;
    mDisplayIs3D = on;
    if (!reinitialize)
        return;
    const int result = InitDisplay();
    if (result != RESULT_OK)
    {
        if (!on)
            FailDisplay(result);
        SetHardware3D(false, true);
        return;
    }
    ReInitImages();
    mWidgetManager->MarkAllDirty();
}

bool DudiAppBase::IsHardware3D() const
{
    return mDisplayIs3D;
}

// No 3-D capability test runs: there is no 3-D device to test.
bool DudiAppBase::Hardware3DSupported() const
{
    return false;
}

bool DudiAppBase::Hardware3DRecommended() const
{
    return false;
}

void DudiAppBase::ShowMainWindow()
{
    if (!mMainWindow)
        return;
    mMainWindow->Show();
    mMainWindow->Focus();
}

void DudiAppBase::HideMainWindow()
{
    if (mMainWindow)
        mMainWindow->Hide();
}

void DudiAppBase::RaiseMainWindow()
{
    if (!mMainWindow)
        return;
    if (mMainWindow->IsMinimized())
        mMainWindow->Restore();
    mMainWindow->Focus();
}

bool DudiAppBase::ScreenFitsInWindow()
{
    const platform::Rect work = GetDisplayHost().Desktop().workArea;
    return mWidth < work.width && mHeight < work.height;
}

} // namespace Dudi
