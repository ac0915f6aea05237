// The application's part in a crash report: it falls silent and out of sight, and
// describes itself in the report's last lines.
#include "DudiAppBase.h"

#include "CrashCatcher.h"

#include "core/StringFormat.h"

#include "platform/system/Clock.h"
#include "platform/system/FaultCatcher.h"

#include <cstdlib>

namespace Dudi
{

namespace
{
// Null, though no compiler can know it: the write through it is a real fault in every
// build, neither removed nor turned into a trap.
int* volatile gNowhere = nullptr;
} // namespace

// Never inlined, and unlike any other function: the faulting write lies in its own body
// in every build, so the report names it as it names any fault. (A report asked for
// with the caller's address named whatever the caller was inlined or tail-called into.)
__attribute__((noinline, no_sanitize("undefined"))) void DudiAppBase::RunCrashReport()
{
    if (!platform::FaultCatcherInstalled())
        CrashCatcher::Install();
    *gNowhere = 0xC4A54;
    // Not reached: the catcher ends the process.
    std::abort();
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
