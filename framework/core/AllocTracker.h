// A table of live allocations with the source place that made each, and the leak
// report written from it. Any thread may record; the table is guarded by one lock.
#pragma once

#include "core/CritSect.h"

#include <cstdint>
#include <map>
#include <string>

namespace Dudi
{

class AllocTracker
{
public:
    AllocTracker();
    ~AllocTracker();

    void Init();
    void Shutdown();

    void Record(const void* address, int size, const char* file, int line);
    void Forget(const void* address);
    void SetDumpAtExit(bool dump);

    // Writes "mem_leaks.txt" in the working folder and the same lines to the debug
    // output; nothing while the tracker is shut down.
    void DumpLeaks();

private:
    struct Allocation
    {
        int size;
        std::string file;
        int line;
    };

    CritSect mLock;
    std::map<uintptr_t, Allocation> mAllocations;
    bool mEnabled = false;
    bool mDumpAtExit = false;
};

extern AllocTracker gAllocTracker;

} // namespace Dudi
