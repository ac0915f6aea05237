// The main and hidden windows: the main window is made framed or full screen as the
// requested mode says, placed where the user last had it, given the application's icon,
// and the display is set up for it; what the display's set-up reports is answered by
// switching the mode, turning 3-D off or a fatal message. Switching the screen mode or
// 3-D makes the window anew.
#include "DudiAppBase.h"

#include "core/StringHelpers.h"

#include "graphics/D3DInterface.h"
#include "graphics/D3DTester.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBoxes.h"
#include "platform/system/Utf.h"
#include "platform/video/DisplayHost.h"
#include "platform/video/VideoStart.h"
#include "platform/window/MessageSource.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"
#include "resources/ImageLib.h"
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
        KeepWindowPlace();
        platform::Window* old = mMainWindow;
        old->SetUserData(nullptr);
        mMainWindow = nullptr;
        // Its messages still waiting belong to no window of the application any more.
        for (DeferredMessage& waiting : mDeferredMessages)
        {
            if (waiting.mWindow == old)
                waiting.mWindow = nullptr;
        }
        // The display lets go of the window before it goes.
        mWidgetManager->mScreenImage = nullptr;
        if (mDisplay)
            mDisplay->Cleanup();
        delete old;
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
        const std::string noDisplay = platform::VideoFailure();
        FailDisplay(RESULT_DD_CREATE_FAIL,
                    noDisplay.empty() ? "the main window cannot be opened" : noDisplay);
    }
    mMainWindow = window.release();
    GiveMainWindowIcon();
    MainWindowProc(mMainWindow, platform::WindowMessage::Create, 0, 0);
    mMainWindow->SetUserData(this);

    if (!mDisplay)
    {
        mDisplay = new DDInterface(*this, this, GetDisplayHost());
        mDisplay->mVideoOnlyDraw = mVideoMemoryScreen;
        mDisplay->mD3DInterface = std::make_unique<D3DInterface>(*this);
        // Read for a recorded demo to stay in step; the display's own 3-D test decides.
        bool is3D = false;
        RegReadFlag("Is3D", is3D);
    }
    const int result = InitDisplay();
    if (mNew3DVerdict)
    {
        mNew3DVerdict = false;
        RegDeleteEntry(L"Is3D");
    }
    if (mWindowed && result == RESULT_INVALID_COLORDEPTH)
    {
        if (mNoFullScreen)
            FailNoScreenMode();
        mForceFullScreen = true;
        ChangeScreenMode(false);
        return;
    }
    if (!mWindowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL))
    {
        // With the window refused as well, no mode is left to show the game in.
        if (mForceFullScreen)
            FailNoScreenMode();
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
        FailDisplay(result, mDisplay->mErrorString);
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

void DudiAppBase::GiveMainWindowIcon()
{
    if (!mIconRead && !mIconFile.empty())
    {
        mIcon = ImageLib::GetImage(mIconFile, false);
        // Without its icon the window shows the desktop's own.
        if (!mIcon)
            platform::DebugOutput("The icon " + mIconFile +
                                  " cannot be read: the window goes without it\n");
    }
    mIconRead = true;
    if (mIcon)
        mMainWindow->SetIcon(mIcon->GetBits(), mIcon->GetWidth(), mIcon->GetHeight());
}

void DudiAppBase::PlaceWindow(platform::Window& window)
{
    const platform::Window::Frame frame = GetDisplayHost().FrameOf(window);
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

void DudiAppBase::KeepWindowPlace()
{
    if (!mMainWindow || !mCurrentlyWindowed || mMainWindow->IsMinimized() ||
        mMainWindow->IsMaximized())
        return;
    mMainWindow->SyncGeometry();
    const platform::Rect client = mMainWindow->ClientRect();
    const platform::Window::Frame frame = GetDisplayHost().FrameOf(*mMainWindow);
    mPreferredX = client.x - frame.left;
    mPreferredY = client.y - frame.top;
}

int DudiAppBase::InitDisplay()
{
    OnBeforeDisplayInit();
    DeleteNativeImageData();
    // The set-up replaces the screen image; until it succeeds there is none to draw into.
    mWidgetManager->mScreenImage = nullptr;
    if (!mDisplay)
        return RESULT_DD_CREATE_FAIL;
    const int result = mDisplay->Init(mMainWindow, mCurrentlyWindowed);
    DemoNoteDisplayMode();
    if (result != RESULT_OK)
        return result;
    // The draw buffer centred in the logical screen, and window positions mapped from
    // where the display presents it.
    mScreenBounds = Rect((mWidth - mDisplay->mWidth) / 2, (mHeight - mDisplay->mHeight) / 2,
                         mDisplay->mWidth, mDisplay->mHeight);
    mWidgetManager->SetScreenMapping(mDisplay->mPresentationRect, mScreenBounds);
    TakeScreenImage();
    OnAfterDisplayInit();
    return RESULT_OK;
}

void DudiAppBase::FailNoScreenMode()
{
    ShowFatalError(
        LookupString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
    QuitProcess(kDisplayFailed);
}

void DudiAppBase::FailDisplay(int result, const std::string& error)
{
    ShowFatalError(LookupString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
                   StringToWString(DDInterface::ResultToString(result)) + L" " +
                   StringToWString(error));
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

void DudiAppBase::SetVideoMemoryScreen(bool on)
{
    if (on == mVideoMemoryScreen)
        return;
    mVideoMemoryScreen = on;
    // A display made later starts so.
    if (!mDisplay)
        return;
    // The screen image is made anew on the other surface.
    mWidgetManager->mScreenImage = nullptr;
    mDisplay->SetVideoOnlyDraw(on);
    TakeScreenImage();
    mWidgetManager->MarkAllDirty();
}

void DudiAppBase::SetHardware3D(bool on, bool reinitialize)
{
    if (!mDisplay || on == mDisplay->mIs3D)
        return;
    m3DChangedThisRun = true;
    mDisplay->mIs3D = on;
    if (!reinitialize)
        return;
    const int result = InitDisplay();
    if (result != RESULT_OK)
    {
        if (!on)
            FailDisplay(result, mDisplay->mErrorString);
        SetHardware3D(false, true);
        return;
    }
    ReInitImages();
    mWidgetManager->MarkAllDirty();
}

bool DudiAppBase::IsHardware3D() const
{
    return mDisplay && mDisplay->mIs3D;
}

// Without a verdict of the capability test, neither.
bool DudiAppBase::Hardware3DSupported() const
{
    const D3DTester* tester =
        mDisplay && mDisplay->mD3DInterface ? mDisplay->mD3DInterface->Tester() : nullptr;
    return tester && tester->mFailureReason.empty();
}

bool DudiAppBase::Hardware3DRecommended() const
{
    return Hardware3DSupported() && mDisplay->mD3DInterface->Tester()->mWarning.empty();
}

void DudiAppBase::AskAboutHardware3D()
{
    const std::string caption =
        mCaptionPrefix + " " +
        platform::Utf16ToUtf8(
            LookupString("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation"));
    const auto ask = [&caption](const std::wstring& text)
    {
        return platform::GetMessageBoxes().Show(platform::Utf16ToUtf8(text), caption,
                                                platform::BoxType::YesNo |
                                                    platform::BoxType::IconQuestion) ==
               platform::BoxAnswer::Yes;
    };
    if (m3DChangedThisRun)
    {
        bool stored = false;
        if (RegReadFlag("Is3D", stored) || Hardware3DRecommended())
        {
            RegWriteFlag("Is3D", IsHardware3D());
        }
        else if (IsHardware3D())
        {
            const bool keep = ask(LookupString(
                "HARDWARE_ACCEL_SWITCHED_ON",
                L"Hardware Acceleration was switched on during this session.\r\nIf this "
                L"resulted in slower performance, it should be switched off.\r\nWould you "
                L"like to keep Hardware Acceleration switched on?"));
            mDisplay->mIs3D = keep;
            if (keep)
                RegWriteFlag("Is3D", true);
            return;
        }
    }
    if (mDisplay && mDisplay->mD3DInterface && mDisplay->mD3DInterface->TakeRenderTargetFailed() &&
        !mScreenSaverMode)
    {
        const bool keep = ask(LookupString(
            "HARDWARE_ACCEL_NOT_WORKING",
            L"Hardware Acceleration may not have been working correctly during this "
            L"session.\r\nIf you noticed graphics problems, you may want to turn off Hardware "
            L"Acceleration.\r\nWould you like to keep Hardware Acceleration switched on?"));
        if (!keep)
            RegWriteFlag("Is3D", false);
    }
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
    // The work area less the frame that the desktop draws around a window of this
    // program, which the hidden window can tell before any main window exists.
    platform::DisplayHost& host = GetDisplayHost();
    const platform::Rect work = host.Desktop().workArea;
    const platform::Window::Frame frame =
        mHiddenWindow ? host.FrameOf(*mHiddenWindow) : platform::Window::Frame{};
    return mWidth < work.width - frame.left - frame.right &&
           mHeight < work.height - frame.top - frame.bottom;
}

} // namespace Dudi
