// Message boxes, and the file check that demos record.
#include "DudiAppBase.h"

#include "DemoCommand.h"
#include "DemoEvent.h"

#include "core/PakInterface.h"
#include "core/StringHelpers.h"

#include "platform/system/MessageBoxes.h"
#include "platform/system/Utf.h"
#include "platform/window/WinCodes.h"

#include <cstdio>
#include <cstdlib>

namespace Dudi
{

void DudiAppBase::ShowFatalError(const std::string& text)
{
    ShowFatalError(StringToWString(text));
}

void DudiAppBase::ShowFatalError(const std::wstring& text)
{
    if (mShutdown)
        return;
    // Boxes are the primary thread's: errors of the loading work wait for its end.
    if (DeferOffPrimaryThread(text))
        return;
    platform::GetMessageBoxes().Show(
        platform::Utf16ToUtf8(text),
        platform::Utf16ToUtf8(LookupString("FATAL_ERROR", L"FATAL ERROR")),
        platform::BoxType::Ok | platform::BoxType::IconError);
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
    const bool wasInPopup = mInModalPopup;
    mInModalPopup = true;
    const int answer = platform::GetMessageBoxes().Show(platform::Utf16ToUtf8(text),
                                                        platform::Utf16ToUtf8(caption), type);
    mInModalPopup = wasInPopup;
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
