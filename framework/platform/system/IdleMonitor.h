// What the desktop says about the user's idleness and its screen saver, so that a
// windowed game can pause while the screen saver runs over it; and whether the program
// lets the screen saver start at all. Tests install their own.
#pragma once

#include <cstdint>

struct _XDisplay;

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
    // Lets the desktop's screen saver (and its power saving) start while the user is
    // away, or holds it off while the program runs. Primary thread.
    virtual void AllowScreenSaver(bool allowed) = 0;
};

// The X desktop's answers, from the X server's screen saver and its screen-saver
// extension (the idle time of every input device). Without an X display (a run without
// a desktop, or a desktop of another kind) there is no screen saver to tell of, and the
// game never pauses for one. Primary thread only.
class DesktopIdleMonitor : public IdleMonitor
{
public:
    DesktopIdleMonitor() = default;
    ~DesktopIdleMonitor() override;
    DesktopIdleMonitor(const DesktopIdleMonitor&) = delete;
    DesktopIdleMonitor& operator=(const DesktopIdleMonitor&) = delete;

    ScreenSaverSettings ReadScreenSaverSettings() override;
    bool LastInputTime(uint32_t& timerMs) override;
    bool ScreenSaverRunning() override;
    void AllowScreenSaver(bool allowed) override;

private:
    // The X server's connection with the extension, opened on first use; null when
    // there is none.
    _XDisplay* Connection();

    bool mConnectionTried = false;
    _XDisplay* mDisplay = nullptr;
};

IdleMonitor& GetIdleMonitor();
// Installs another monitor (not owned); null restores the desktop's.
void SetIdleMonitor(IdleMonitor* monitor);

} // namespace platform
