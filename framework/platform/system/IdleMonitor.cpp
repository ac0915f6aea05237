#include "IdleMonitor.h"

#include <atomic>

namespace platform
{

namespace
{
DesktopIdleMonitor gDesktopMonitor;
std::atomic<IdleMonitor*> gMonitor{nullptr};
} // namespace

IdleMonitor& GetIdleMonitor()
{
    IdleMonitor* monitor = gMonitor.load();
    return monitor ? *monitor : gDesktopMonitor;
}

void SetIdleMonitor(IdleMonitor* monitor)
{
    gMonitor.store(monitor);
}

} // namespace platform
