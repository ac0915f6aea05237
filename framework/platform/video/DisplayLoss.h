// When the desktop's display goes away under the program: its X server ends, as it does
// first when the user logs out. Xlib cannot go on with a lost connection, and left to
// itself it ends the process at once with nothing saved. Here the program's last words
// run first, and then it ends as it ends with the session.
#pragma once

namespace platform
{

// The program's last words when its display is lost: keep what the end of a session
// keeps. They run on the thread that met the loss, the one that speaks to the display,
// and must not speak to the display themselves. Null: nothing to keep.
void SetDisplayLossHandler(void (*handler)());

// From now on a lost connection to the X server ends this process: with exit code 0 once
// the handler has run, with 1 (as Xlib would) when there is none. A copy of the process
// made by fork (SDL gives its message boxes from one) just ends with 1, leaving the rest
// to the program. Harmless when repeated.
void WatchDisplayConnections();

} // namespace platform
