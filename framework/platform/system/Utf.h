// UTF-8 for the outside world (window titles, message boxes, the desktop) and UTF-16
// code units for the program's wide text. Conversions are written out so that no
// locale is involved; unpaired surrogates become U+FFFD on the way out.
#pragma once

#include <string>

namespace platform
{

std::string Utf16ToUtf8(const std::wstring& text);
// Characters beyond the 16-bit range become surrogate pairs; invalid bytes U+FFFD.
std::wstring Utf8ToUtf16(const std::string& text);

} // namespace platform
