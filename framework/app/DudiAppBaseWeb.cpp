// The application's links to the desktop: text to and from its clipboard (the program's
// narrow text is Latin-1, the desktop's UTF-8) and web pages opened in the browser.
#include "DudiAppBase.h"

#include "core/StringHelpers.h"

#include "platform/system/Clock.h"
#include "platform/system/Utf.h"
#include "platform/system/WebBrowser.h"
#include "platform/window/Clipboard.h"

namespace Dudi
{

namespace
{
// A pending page is judged only after the timer has run undisturbed this long.
constexpr uint32_t kUrlCalmMs = 5000;
// Counted from the launch: in the background by then, it opened; still in front, it failed.
constexpr uint32_t kUrlOpenedAfterMs = 8000;
constexpr uint32_t kUrlFailedAfterMs = 12000;
} // namespace

void DudiAppBase::CopyTextToClipboard(const std::string& text)
{
    if (mPlayingDemo)
        return;
    platform::SetClipboardText(platform::Utf16ToUtf8(StringToWString(text)));
}

std::string DudiAppBase::PasteTextFromClipboard()
{
    std::string text;
    if (!mPlayingDemo)
    {
        for (wchar_t c : platform::Utf8ToUtf16(platform::GetClipboardText()))
        {
            // A character beyond 16 bits is one "?", not one for each half of its pair.
            if (c >= 0xDC00 && c <= 0xDFFF)
                continue;
            text += c <= 0xFF ? char(c) : '?';
        }
    }
    DemoExchangeText(text);
    return text;
}

void DudiAppBase::UrlOpenFailed(const std::string& /*url*/)
{
    mOpeningUrl = false;
}

void DudiAppBase::UrlOpened(const std::string& /*url*/)
{
    mOpeningUrl = false;
    if (mQuitOnUrlOpened)
        Quit();
}

bool DudiAppBase::LaunchUrl(const std::string& url, bool quitAfterOpening)
{
    if (mOpeningUrl && mUrl == url)
        return true;
    mQuitOnUrlOpened = quitAfterOpening;
    mOpeningUrl = true;
    mUrl = url;
    mUrlOpenTime = platform::GetClock().TickMs();
    if (platform::OpenWebPage(url))
        return true;
    UrlOpenFailed(url);
    return false;
}

void DudiAppBase::CheckPendingUrl(uint32_t now)
{
    if (!mOpeningUrl || now - mTimerResumeTick <= kUrlCalmMs)
        return;
    const uint32_t sinceLaunch = now - mUrlOpenTime;
    const std::string url = mUrl;
    if (!mActive && sinceLaunch > kUrlOpenedAfterMs)
        UrlOpened(url);
    else if (mActive && sinceLaunch > kUrlFailedAfterMs)
        UrlOpenFailed(url);
}

} // namespace Dudi
