// What the desktop says about the user's idleness and its screen saver, so that a
// windowed game can pause while the screen saver runs over it. Tests install their own.
#pragma once

#include <cstdint>

namespace platform
{

struct ScreenSaverSettings
{
    bool enabled = false;
    uint32_t timeoutSeconds = 0; // idle time after which the screen saver starts
};

class IdleMonitor
{
public:
    virtual ~IdleMonitor() = default;
    virtual ScreenSaverSettings ReadScreenSaverSettings() = 0;
    // The time of the user's last input, on the clock's timer; false when the desktop
    // cannot tell.
    virtual bool LastInputTime(uint32_t& timerMs) = 0;
    virtual bool ScreenSaverRunning() = 0;
};

// The desktop's answers. This desktop offers no portable way to ask about its screen
// saver, so it reports none: the game then never pauses for one.
class DesktopIdleMonitor : public IdleMonitor
{
public:
    ScreenSaverSettings ReadScreenSaverSettings() override { return {}; }
    bool LastInputTime(uint32_t&) override { return false; }
    bool ScreenSaverRunning() override { return false; }
};

IdleMonitor& GetIdleMonitor();
// Installs another monitor (not owned); null restores the desktop's.
void SetIdleMonitor(IdleMonitor* monitor);

} // namespace platform
