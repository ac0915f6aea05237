/*
 * Keeps the allocation table behind one lock: Record adds an entry per address while enabled,
 * Forget removes it, and DumpLeaks writes each entry still present, with its size and source
 * place, followed by a total. Shutdown first dumps when asked to, then disables and empties the
 * table.
 */
#include "core/AllocTracker.h"

#include "core/CritSectLock.h"
#include "core/StringFormat.h"
#include "platform/system/DebugOutput.h"

#include <cstdio>
#include <ctime>

namespace Dudi
{

AllocTracker gAllocTracker;

AllocTracker::AllocTracker()
{
    Init();
}

AllocTracker::~AllocTracker()
{
    Shutdown();
}

void AllocTracker::Init()
{
    CritSectLock lock(mLock);
    mAllocations.clear();
    mEnabled = true;
}

void AllocTracker::Shutdown()
{
    // Dumped before disabling, as DumpLeaks writes nothing once the tracker is off.
    if (mDumpAtExit)
        DumpLeaks();
    CritSectLock lock(mLock);
    mEnabled = false;
    mAllocations.clear();
}

void AllocTracker::Record(const void* address, int size, const char* file, int line)
{
    CritSectLock lock(mLock);
    // A second record for the same address replaces the first; while disabled nothing is kept,
    // though Forget still erases.
    if (mEnabled)
        mAllocations[reinterpret_cast<uintptr_t>(address)] = {size, file, line};
}

void AllocTracker::Forget(const void* address)
{
    CritSectLock lock(mLock);
    mAllocations.erase(reinterpret_cast<uintptr_t>(address));
}

void AllocTracker::SetDumpAtExit(bool dump)
{
    mDumpAtExit = dump;
}

void AllocTracker::DumpLeaks()
{
    CritSectLock lock(mLock);
    if (!mEnabled)
        return;
    FILE* report = std::fopen("mem_leaks.txt", "wt");
    if (!report)
        return;
    const auto both = [report](const std::string& text)
    {
        platform::DebugOutput(text);
        std::fputs(text.c_str(), report);
    };

    const std::time_t now = std::time(nullptr);
    char stamp[64];
    std::strftime(stamp, sizeof(stamp), "%a %b %e %H:%M:%S %Y\n", std::localtime(&now));
    const std::string header = StrFormat("Memory Leak Report for %s\n", stamp);
    std::fputs(header.c_str(), report);
    // The header reaches the debug output after an extra blank line; the timestamp already ends in
    // a newline.
    platform::DebugOutput("\n" + header);

    long long total = 0;
    for (const auto& [address, allocation] : mAllocations)
    {
        both(StrFormat("%s(%d) : Leak %d byte%s\n", allocation.file.c_str(), allocation.line,
                       allocation.size, allocation.size > 1 ? "s" : ""));
        total += allocation.size;
    }
    both("-----------------------------------------------------------\n");
    // Kilobytes are truncated: 3000 bytes print as 2KB.
    both(StrFormat("Total Unfreed: %lld bytes (%lldKB)\n\n", total, total / 1024));
    std::fclose(report);
}

} // namespace Dudi
