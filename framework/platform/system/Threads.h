// Thread services the framework needs beyond the standard library: a lock that the
// holding thread may take again, and scheduling priorities for the primary thread.
#pragma once

#include <mutex>

namespace platform
{

using ReentrantLock = std::recursive_mutex;

enum class ThreadPriority
{
    Normal,
    AboveNormal,
};

// Best effort: an unprivileged process may not raise its priority, which is harmless.
void SetCurrentThreadPriority(ThreadPriority priority);

} // namespace platform
