#include "CloseRequest.h"

#include <atomic>
#include <csignal>

namespace platform
{

namespace
{
std::atomic<bool> gCloseRequested{false};
std::atomic<bool> gSessionEnding{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnCloseSignal(int)
{
    gCloseRequested.store(true);
}

void OnSessionEndSignal(int)
{
    gSessionEnding.store(true);
}

void Watch(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}
} // namespace

void WatchCloseSignals()
{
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
    return gCloseRequested.exchange(false);
}

bool TakeSessionEnd()
{
    return gSessionEnding.exchange(false);
}

} // namespace platform
