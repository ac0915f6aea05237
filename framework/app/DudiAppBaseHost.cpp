// What the application asks of its window, display and message boxes. Until the
// window and display layers are joined to it, these answer as a host without a desktop
// would: the window is always active and never minimised, every present succeeds, and
// input is what reaches the process from outside (close requests and the notification
// of a second copy).
#include "DudiAppBase.h"

#include "StringHelpers.h"

#include "platform/Clock.h"
#include "platform/CloseRequest.h"
#include "platform/FileOpen.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"
#include "platform/Utf.h"
#include "platform/WinCodes.h"

#include <cstdio>
#include <cstdlib>

namespace Dudi
{

void DudiAppBase::CreateMainWindow()
{
    // Demo playback always uses a framed window.
    mCurrentlyWindowed = mWindowed || mPlayingDemo;
    mActive = true;
    mMinimizedNow = false;
}

int DudiAppBase::InitDisplay()
{
    return 0;
}

void DudiAppBase::ChangeScreenMode(bool windowed)
{
    if (mForceFullScreen)
        windowed = false;
    if (windowed == mWindowed)
        return;
    mWindowed = windowed;
    CreateMainWindow();
    mLastDisplayChangeTime = platform::GetClock().TimerMs();
}

void DudiAppBase::SetHardware3D(bool /*on*/, bool /*reinitialize*/) {}

void DudiAppBase::ShowMainWindow() {}

void DudiAppBase::HideMainWindow() {}

void DudiAppBase::RaiseMainWindow() {}

bool DudiAppBase::ScreenFitsInWindow()
{
    return true;
}

bool DudiAppBase::PresentDisplay(const Rect* /*area*/)
{
    return true;
}

bool DudiAppBase::InputPass()
{
    while (!mShutdown)
    {
        uint32_t wParam = 0;
        uint32_t lParam = 0;
        if (mInstanceMutex && mInstanceMutex->TakeNotification(wParam, lParam))
            OnNotifyMessage(wParam, lParam);
        else if (platform::TakeCloseRequest())
            HandleCloseRequest();
        else
            break;
    }
    return false;
}

void DudiAppBase::ShowFatalError(const std::string& text)
{
    ShowFatalError(StringToWString(text));
}

void DudiAppBase::ShowFatalError(const std::wstring& text)
{
    if (mShutdown)
        return;
    platform::GetMessageBoxes().Show(
        platform::Utf16ToUtf8(text),
        platform::Utf16ToUtf8(LookupString("FATAL_ERROR", L"FATAL ERROR")),
        platform::BoxType::Ok | platform::BoxType::IconError);
}

bool DudiAppBase::LoadDemo(std::string& error)
{
    FILE* file = platform::OpenFile(mDemoFileName, "rb");
    if (!file)
    {
        error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    std::fclose(file);
    error = "Demo playback is not available in this build.";
    return false;
}

void DudiAppBase::RunCrashReport()
{
    std::abort();
}

} // namespace Dudi
