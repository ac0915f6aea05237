// Requests from outside the program to close it, and the end of the user's session.
// On a desktop the window's close button makes a close request, and so does an
// interrupt (SIGINT, Ctrl+C in a terminal): the program may still refuse it, as a game
// in progress asks first. The end of the session (SIGTERM, SIGHUP: a logout, a shutdown)
// is no request: the program ends in order, with its settings saved, instead of dying.
#pragma once

namespace platform
{

// Turns SIGINT into close requests and SIGTERM and SIGHUP into session ends from now on;
// harmless when repeated.
void WatchCloseSignals();

void RequestClose();

// True once per request (requests that arrive before it is taken count as one).
bool TakeCloseRequest();

// True once the session is ending (ends that arrive before it is taken count as one).
bool TakeSessionEnd();

// True from the session's end on, also after TakeSessionEnd took it: what would wait for
// the user then must not.
bool SessionEnded();

// A descriptor that becomes readable when the session ends and stays readable, for a
// thread that waits for the end among other things; -1 before WatchCloseSignals.
int SessionEndDescriptor();

} // namespace platform
