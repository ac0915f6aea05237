#include "Threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform
{

void SetCurrentThreadPriority(ThreadPriority priority)
{
    // On Linux a nice value applies to the calling thread when given its thread id.
    const id_t tid = id_t(syscall(SYS_gettid));
    const int nice = priority == ThreadPriority::AboveNormal ? -5 : 0;
    setpriority(PRIO_PROCESS, tid, nice);
}

} // namespace platform
