// The desktop's clipboard, for text.
#pragma once

#include <string>

namespace platform
{

// Text in UTF-8; false when the desktop has no clipboard to give it to.
bool SetClipboardText(const std::string& text);
// The clipboard's text in UTF-8; empty when it holds none or there is no clipboard.
std::string GetClipboardText();

} // namespace platform
