// Message boxes, and the file check that demos record.
#include "DudiAppBase.h"

#include "DemoCommand.h"
#include "DemoEvent.h"

#include "core/PakInterface.h"
#include "core/StringHelpers.h"

#include "platform/system/MessageBoxes.h"
#include "platform/system/Utf.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"
#include "widgets/WidgetManager.h"

#include <thread>

namespace Dudi
{

bool DudiAppBase::OnPrimaryThread() const
{
    return mPrimaryThreadId == std::thread::id() || mPrimaryThreadId == std::this_thread::get_id();
}

void DudiAppBase::EnterModalPopup()
{
    // The box, owned by the main window, shows over it even in full screen; what the
    // window receives meanwhile goes past the widgets.
    if (!mCurrentlyWindowed && mDisplay)
        mInModalPopup = true;
}

void DudiAppBase::LeaveModalPopup()
{
    if (mCurrentlyWindowed)
        return;
    mInModalPopup = false;
    ClearKeyStates();
    ResetFrameClock();
    // The releases of the buttons held when the box came never reached the widgets.
    if (mWidgetManager->mLastDownWidget)
    {
        mWidgetManager->FlushMouseUps();
        if (mMainWindow)
            mMainWindow->ReleaseMouse();
    }
}

void DudiAppBase::ShowFatalError(const std::string& text)
{
    ShowFatalError(StringToWString(text));
}

void DudiAppBase::ShowFatalError(const std::wstring& text)
{
    if (mScreenSaverMode)
    {
        LogScreenSaverError(WStringToString(text));
        return;
    }
    // Boxes are the primary thread's: errors of the loading work wait for its end.
    if (DeferOffPrimaryThread(text))
        return;
    const std::string caption = platform::Utf16ToUtf8(LookupString("FATAL_ERROR", L"FATAL ERROR"));
    const int type = platform::BoxType::Ok | platform::BoxType::IconError;
    EnterModalPopup();
    if (!mShutdown)
        platform::GetMessageBoxes().Show(platform::Utf16ToUtf8(text), caption, type, mMainWindow);
    LeaveModalPopup();
}

int DudiAppBase::ShowMessageBox(const std::string& text, const std::string& caption, int type)
{
    return ShowMessageBox(StringToWString(text), StringToWString(caption), type);
}

int DudiAppBase::ShowMessageBox(const std::wstring& text, const std::wstring& caption, int type)
{
    if (mScreenSaverMode)
    {
        LogScreenSaverError(WStringToString(text));
        return 1;
    }
    platform::MessageBoxes& boxes = platform::GetMessageBoxes();
    // The main window owns the box only when the caller is the thread that runs the windows.
    if (!OnPrimaryThread())
        return boxes.Show(platform::Utf16ToUtf8(text), platform::Utf16ToUtf8(caption), type);
    EnterModalPopup();
    const int answer =
        boxes.Show(platform::Utf16ToUtf8(text), platform::Utf16ToUtf8(caption), type, mMainWindow);
    LeaveModalPopup();
    return answer;
}

bool DudiAppBase::PakFileExists(const std::string& name)
{
    if (mPlayingDemo)
    {
        if (mDemoClosing)
            return true;
        DemoEvent answer;
        return DemoTakeExchange(DemoCommand::FileExists, answer) && answer.flag;
    }
    PakFile* file = PakOpen(name, "rb");
    DemoRecord(DemoEvent::Flag(DemoCommand::FileExists, file != nullptr));
    if (!file)
        return false;
    PakClose(file);
    return true;
}

} // namespace Dudi
