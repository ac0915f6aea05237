// Requests from outside the program to close it. On a desktop the window's close button
// makes one; the termination signals (SIGINT, SIGTERM) make one too, so that a run
// without a window, or one told to end by its session, closes in order instead of
// dying with its settings unsaved.
#pragma once

namespace platform
{

// Turns SIGINT and SIGTERM into close requests from now on; harmless when repeated.
void WatchCloseSignals();

void RequestClose();

// True once per request (requests that arrive before it is taken count as one).
bool TakeCloseRequest();

} // namespace platform
