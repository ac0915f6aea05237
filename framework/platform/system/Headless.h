// Whether the program runs without a visible desktop (tests, CI) and the switch that
// makes it so. Headless services never block: boxes answer from a script, the display
// keeps its frames in memory and sound is mixed into nothing.
#pragma once

#include <string>

namespace platform
{

// Selects SDL's dummy video and audio drivers for this process. Call before any
// window or audio device is opened.
void UseHeadlessDrivers();

// The video driver that this process or its environment names (SDL_VIDEODRIVER, as an
// SDL hint or a variable); empty when none is named.
std::string NamedVideoDriver();

// True when the video driver named is one that shows nothing: "dummy" or "offscreen".
// Only a run that asks for it is headless; a run with no display to reach is not.
bool IsHeadless();

} // namespace platform
