// Numbers read from and written as text. The parsers accept a fixed, strict grammar
// and never throw: any character outside it gives false with the output 0.
#pragma once

#include <string>

namespace Dudi
{

// Decimal digits after an optional leading '-'. An 'x' or 'X' as the second character
// ("0x1F", "-x1F") switches to hexadecimal; anywhere else it is refused. The arithmetic
// is 32-bit and wraps without an overflow check.
bool StringToInt(const std::string& text, int* value);
bool WStringToInt(const std::wstring& text, int* value);

// An optional leading '-', digits, and at most one '.' followed by digits; no exponent.
bool WStringToDouble(const std::wstring& text, double* value);

// Digits grouped by three with commas: 1234567 gives "1,234,567". Negative numbers give
// the empty string.
std::wstring CommaSeparate(int value);

} // namespace Dudi
