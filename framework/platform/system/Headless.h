// Whether the program runs without a visible desktop (tests, CI) and the switch that
// makes it so. Headless services never block: boxes answer from a script, the display
// keeps its frames in memory and sound is mixed into nothing.
#pragma once

namespace platform
{

// Selects SDL's dummy video and audio drivers for this process. Call before any
// window or audio device is opened.
void UseHeadlessDrivers();

// True when the dummy video driver is selected or there is no display to open.
bool IsHeadless();

} // namespace platform
