// Holds a CritSect for the scope it lives in, also when an exception leaves the scope.
#pragma once

#include "core/CritSect.h"

namespace Dudi
{

class CritSectLock
{
public:
    explicit CritSectLock(CritSect& section) : mLock(&section.mLock) { mLock->lock(); }
    ~CritSectLock() { mLock->unlock(); }
    CritSectLock(const CritSectLock&) = delete;
    CritSectLock& operator=(const CritSectLock&) = delete;

private:
    platform::ReentrantLock* mLock;
};

} // namespace Dudi
