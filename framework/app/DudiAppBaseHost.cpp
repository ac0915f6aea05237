// What the application asks of its message boxes and demo files.
#include "DudiAppBase.h"

#include "core/StringHelpers.h"

#include "platform/files/FileOpen.h"
#include "platform/system/MessageBoxes.h"
#include "platform/system/Utf.h"
#include "platform/window/WinCodes.h"

#include <cstdio>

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

} // namespace Dudi
