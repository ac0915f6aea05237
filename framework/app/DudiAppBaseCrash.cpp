// The application's part in a crash report: it falls silent and out of sight, and
// describes itself in the report's last lines.
#include "DudiAppBase.h"

#include "CrashCatcher.h"

#include "core/StringFormat.h"

#include "platform/system/Clock.h"

namespace Dudi
{

// Never inlined, so that the return address lies in the caller in every build. One
// byte back is inside the call: a call that ends its function returns past its end.
__attribute__((noinline)) void DudiAppBase::RunCrashReport()
{
    // The report names the option handler that asked for it as the faulting place.
    const char* returnAddress =
        static_cast<const char*>(__builtin_extract_return_addr(__builtin_return_address(0)));
    CrashCatcher::RunReport(returnAddress - 1);
}

void DudiAppBase::OnCrash()
{
    SetMusicLevel(0.0);
    // The window stays as it is: the fault may have interrupted a call on the desktop
    // connection, whose lock would then never be let go. The report viewer's window
    // comes on top of it.
    mCrashed = true;
}

std::string DudiAppBase::DescribeForCrashReport()
{
    const uint32_t seconds = (platform::GetClock().TickMs() - mConstructionTick) / 1000;
    return "Product: " + mProductName + "\r\n" + "Version: " + mProductVersion + "\r\n" +
           "Time Loaded: " +
           StrFormat("%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                     int(seconds % 60)) +
           "\r\nFullscreen: " + (mWindowed ? "No" : "Yes") +
           "\r\nPrimary ThreadId: " + StrFormat("%X", mPrimaryThreadNumber) + "\r\n";
}

} // namespace Dudi
