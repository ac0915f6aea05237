// Text helpers shared by the whole framework: letter case, narrow <-> wide conversion,
// trimming, case-insensitive search and ordering, and XML entity decoding.
// The program never changes the C locale, and these helpers do not consult it: case
// changes affect only a-z, and narrow text is Latin-1.
#pragma once

#include <string>

namespace Dudi
{

// Only 'a'-'z' change.
std::string StringToUpper(const std::string& text);
std::wstring WStringToUpper(const std::wstring& text);

// Each byte becomes the wide character of the same unsigned value (Latin-1).
std::wstring StringToWString(const std::string& text);
// The reverse: characters up to U+00FF become their byte; if any character lies above,
// the whole result is the empty string.
std::string WStringToString(const std::wstring& text);

// Without leading and trailing space, tab, line feed, vertical tab, form feed and
// carriage return.
std::string Trim(const std::string& text);

// Index of the first place in text where what occurs, ignoring the case of A-Z; -1 when
// absent. An empty what is found at 0 in a non-empty text; an empty text finds nothing.
int StrFindNoCase(const char* text, const char* what);

// Case-insensitive "less than" of names, the order of maps keyed by resource names.
bool StringLess(const std::string& first, const std::string& second);

// Replaces the entities lt, amp, gt, quot, apos, nbsp (a plain space) and cr (a line
// feed). Any other "&name;" becomes a lone '&'; an '&' without a later ';' stays.
std::wstring XMLDecodeString(const std::wstring& text);

} // namespace Dudi
