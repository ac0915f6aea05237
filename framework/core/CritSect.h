// The framework's lock: re-entrant for the thread that holds it, as the display code
// takes it again from inside its own locked operations. Taken only through
// CritSectLock.
#pragma once

#include "platform/system/Threads.h"

namespace Dudi
{

class CritSect
{
public:
    CritSect() = default;
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

private:
    friend class CritSectLock;
    platform::ReentrantLock mLock;
};

} // namespace Dudi
