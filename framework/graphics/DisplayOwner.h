// What the display reads from and reports to the application that owns it. The
// application fills it from its own settings; tests give a display one of their own.
#pragma once

#include "core/Rect.h"

#include <string>

namespace platform
{
class SettingsStore;
}

namespace Dudi
{

// The application's wishes that every display set-up reads again.
struct DisplaySettings
{
    // The logical screen: the size of the draw buffer every frame is drawn into.
    int width = 640;
    int height = 480;
    // Bits per pixel asked of a full-screen display mode.
    int fullScreenBits = 16;
    // Off on machines whose full-screen flipping misbehaves (Tablet PCs): full screen
    // then presents by blitting to the primary surface.
    bool allowPageFlip = true;
    // The 3-D capability test: run at set-up, and let it switch 3-D on when it
    // recommends it; the video memory it requires and recommends, in megabytes.
    bool test3D = false;
    bool autoEnable3D = false;
    int minVideoMemory = 6;
    int recommendedVideoMemory = 14;
};

class DisplayOwner
{
public:
    virtual ~DisplayOwner() = default;

    virtual DisplaySettings GetDisplaySettings() = 0;
    // While a system message box is up, a full-screen present blits instead of flipping.
    virtual bool IsInModalPopup() = 0;
    // The part of the logical screen the display shows, as set-up leaves it.
    virtual void SetScreenBounds(const Rect& bounds) = 0;
    // The 3-D capability test reached a verdict that was not the recorded one.
    virtual void On3DTestFinished() = 0;

    // The 3-D layer's reach into the application; an owner without settings, demos or a
    // window that can be minimised keeps these.
    // The application's own settings key, where the 3-D test keeps its verdict; null
    // when the application keeps no settings.
    virtual platform::SettingsStore* SettingsKey() { return nullptr; }
    // Writes a text value ("Group\Name") through the application's settings.
    virtual void WriteSettingText(const std::string& /*valueName*/, const std::string& /*text*/) {}
    // The main window is minimised: the 3-D layer draws nothing meanwhile.
    virtual bool IsMinimizedNow() { return false; }
    // A recorded demo plays: the 3-D test takes no verdict of this machine.
    virtual bool IsPlayingDemo() { return false; }
    // A demo being recorded keeps the text or flag; one played back replaces it with the
    // recorded one; otherwise it stays as it is.
    virtual void DemoExchangeText(std::string& /*text*/) {}
    virtual void DemoExchangeByte(bool& /*value*/) {}
};

} // namespace Dudi
