#include "CloseRequest.h"

#include <atomic>
#include <csignal>

namespace platform
{

namespace
{
std::atomic<bool> gCloseRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnCloseSignal(int)
{
    gCloseRequested.store(true);
}
} // namespace

void WatchCloseSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void RequestClose()
{
    gCloseRequested.store(true);
}

bool TakeCloseRequest()
{
    return gCloseRequested.exchange(false);
}

} // namespace platform
