// The window a crash report is shown in: a title, the text and a row of buttons, in a
// message window of SDL's own. It needs neither the program's fonts nor its widgets,
// which may be what failed, and it opens a connection to the desktop of its own, so
// the faulting thread can show it while the other threads go on. Never used headless.
#pragma once

#include <string>
#include <vector>

namespace platform
{

// Blocks until a button is pressed; its index, or the last button's when the window
// was closed or could not be shown.
int ShowCrashWindow(const std::string& title, const std::string& text,
                    const std::vector<std::string>& buttons);

} // namespace platform
