/*
 * Signal handlers only set lock-free atomic flags and, at a session end, write one byte into a
 * non-blocking pipe. The rest of the program takes the flags through the Take functions or waits
 * on the pipe's reading end. WatchCloseSignals makes the pipe once, then installs the handlers.
 */
#include "CloseRequest.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform
{

namespace
{
std::atomic<bool> gCloseRequested{false};
std::atomic<bool> gSessionEnding{false};
std::atomic<bool> gSessionEnded{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// A pipe that nobody reads: one byte in it keeps its reading end readable for good.
std::atomic<int> gEndRead{-1};
std::atomic<int> gEndWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void OnCloseSignal(int)
{
    gCloseRequested.store(true);
}

void OnSessionEndSignal(int)
{
    gSessionEnding.store(true);
    // gSessionEnding is cleared by TakeSessionEnd, while gSessionEnded stays set for SessionEnded.
    gSessionEnded.store(true);
    const int fd = gEndWrite.load();
    if (fd < 0)
        return;
    // write may change errno under the interrupted code, so it is put back.
    const int saved = errno;
    const char byte = 1;
    // A full pipe is readable already.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    errno = saved;
}

void MakeEndPipe()
{
    int ends[2];
    // Without a pipe both ends stay -1, the handler skips its write and SessionEndDescriptor gives
    // -1.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    gEndRead.store(ends[0]);
    gEndWrite.store(ends[1]);
}

void Watch(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls cut short by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}
} // namespace

void WatchCloseSignals()
{
    static std::once_flag piped;
    // The pipe is made at most once, even across repeated or concurrent calls; the handlers are
    // simply installed again.
    std::call_once(piped, MakeEndPipe);
    Watch(SIGINT, OnCloseSignal);
    Watch(SIGTERM, OnSessionEndSignal);
    Watch(SIGHUP, OnSessionEndSignal);
}

void RequestClose()
{
    gCloseRequested.store(true);
}

bool TakeCloseRequest()
{
    // exchange reads and clears in one step, so a signal arriving in between is not lost.
    return gCloseRequested.exchange(false);
}

bool TakeSessionEnd()
{
    return gSessionEnding.exchange(false);
}

bool SessionEnded()
{
    return gSessionEnded.load();
}

int SessionEndDescriptor()
{
    return gEndRead.load();
}

} // namespace platform
