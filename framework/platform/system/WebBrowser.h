// Opening a web page in the user's browser. Only http and https addresses are opened,
// and the address reaches the desktop's opener ("xdg-open", found on PATH) as a single
// argument, never through a shell.
#pragma once

#include <string>

namespace platform
{

// An http or https address (the scheme in any letter case) without control characters.
bool IsWebAddress(const std::string& address);
// True once the opener has started with the address; false for an address that is not
// a web address, or when the opener cannot be found or started.
bool OpenWebPage(const std::string& address);

} // namespace platform
