// Starting SDL's video on a display that someone can see. A run without a window asks for
// one by naming a driver that shows nothing (see Headless.h); every other run needs a
// desktop's display. SDL, left to itself, falls back on its offscreen driver when no
// desktop answers, and the program would then run where no one sees it: here that is a
// display that cannot be reached, told with what was tried. A display reached is watched
// from then on for its X server ending under the program (see DisplayLoss.h).
#pragma once

#include <string>

struct SDL_Window;
struct _XDisplay;

namespace platform
{

// Starts SDL's video subsystem; SDL counts the starts. False when no display can be
// reached, with VideoFailure() saying why.
bool StartVideo();

// Ends one StartVideo that succeeded.
void StopVideo();

// The connection to the X server that SDL's video speaks through, known once it has made
// a window (NoteVideoWindow) and until its video ends; null before, without a window, and
// on a desktop of another kind.
_XDisplay* VideoXConnection();
void NoteVideoWindow(SDL_Window* window);

// Why the last StartVideo failed, naming the displays tried ("the X display \":5\"
// (DISPLAY) does not answer..."); empty when it succeeded or none was tried.
std::string VideoFailure();

} // namespace platform
