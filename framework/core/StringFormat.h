// printf-style formatting into strings. Short texts are formatted on the stack; longer
// ones in a heap buffer that doubles from 320 characters up to 1,310,720, beyond which
// the text is cut.
//
// Wide formats follow the Windows meaning of %s and %c: the argument is wide. Our own
// formats write %ls and %lc; a %s or %c without a size (as texts from data files carry)
// is read as %ls or %lc.
#pragma once

#include <cstdarg>
#include <string>

namespace Dudi
{

std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring WStrFormat(const wchar_t* format, ...);

std::string VFormat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::wstring WVFormat(const wchar_t* format, va_list args);

} // namespace Dudi
