// The application's part in a crash report: it falls silent and out of sight, and
// describes itself in the report's last lines.
#include "DudiAppBase.h"

#include "CrashCatcher.h"

#include "platform/system/Clock.h"
#include "platform/system/FaultCatcher.h"
#include "platform/system/FaultText.h"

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
    char lines[1024];
    const size_t length = WriteCrashReportLines(lines, sizeof(lines));
    return std::string(lines, length);
}

size_t DudiAppBase::WriteCrashReportLines(char* buffer, size_t size) const
{
    const uint32_t seconds = (platform::GetClock().TickMs() - mConstructionTick) / 1000;
    platform::FaultText text(buffer, size);
    const auto putTwoDigits = [&text](uint32_t value)
    {
        if (value < 10)
            text.Put("0");
        text.Dec(value);
    };
    text.Put("Product: ");
    text.Put(mProductName.c_str());
    text.Line();
    text.Put("Version: ");
    text.Put(mProductVersion.c_str());
    text.Line();
    text.Put("Time Loaded: ");
    putTwoDigits(seconds / 3600);
    text.Put(":");
    putTwoDigits(seconds / 60 % 60);
    text.Put(":");
    putTwoDigits(seconds % 60);
    text.Line();
    text.Put("Fullscreen: ");
    text.Put(mWindowed ? "No" : "Yes");
    text.Line();
    text.Put("Primary ThreadId: ");
    text.Hex(mPrimaryThreadNumber, 1);
    text.Line();
    return text.Length();
}

} // namespace Dudi
