// What the display reads from and reports to the application that owns it. The
// application fills it from its own settings; tests give a display one of their own.
#pragma once

#include "graphics/Rect.h"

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
};

} // namespace Dudi
