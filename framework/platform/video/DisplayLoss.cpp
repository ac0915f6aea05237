#include "DisplayLoss.h"

#include "platform/system/DebugOutput.h"

#include <X11/Xlib.h>
#include <atomic>
#include <mutex>
#include <string>
#include <unistd.h>

namespace platform
{

namespace
{
std::atomic<void (*)()> gHandler{nullptr};
std::atomic<pid_t> gWatchingProcess{0};
std::atomic<bool> gLost{false};

// Xlib ends the process when this returns, so it never does.
int OnConnectionLost(Display* display)
{
    if (getpid() != gWatchingProcess.load())
        _exit(1);
    // The last words may meet another of the process's connections ending.
    if (gLost.exchange(true))
        _exit(0);
    const char* name = display ? DisplayString(display) : nullptr;
    void (*handler)() = gHandler.load();
    DebugOutput(std::string("The connection to the X display \"") + (name ? name : "") +
                "\" ended" + (handler ? ": the program ends as with the session\n" : "\n"));
    if (!handler)
        _exit(1);
    handler();
    _exit(0);
}
} // namespace

void SetDisplayLossHandler(void (*handler)())
{
    gHandler.store(handler);
}

void WatchDisplayConnections()
{
    static std::once_flag watching;
    std::call_once(watching,
                   []
                   {
                       gWatchingProcess.store(getpid());
                       XSetIOErrorHandler(&OnConnectionLost);
                   });
}

} // namespace platform
