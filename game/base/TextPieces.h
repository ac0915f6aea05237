// Pieces of a line of text: its first word, its words between spaces, and the number it
// starts with, as the game's readers of texts, profiles and attribute values take them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Dudi
{

// The characters before the first space; the whole text when it has none.
std::string FirstWord(const std::string& text);
std::wstring FirstWord(const std::wstring& text);

// The pieces between spaces. A space at the very start yields an empty first piece;
// further spaces of a run add nothing; a non-empty piece at the end is added. Readers
// of values holding several numbers take them only when the count is the expected one.
std::vector<std::string> SplitBySpaces(const std::string& text);
std::vector<std::wstring> SplitBySpaces(const std::wstring& text);

// The decimal integer at the start of the text after any white space, with an optional
// sign; 0 when there is none. Values beyond the int range are held at its ends.
int LeadingInt(const std::wstring& text);

// The decimal number (digits with an optional fraction and exponent) at the start of
// the text after any white space, with an optional sign; empty when there is none or it
// is beyond the range of a double. Never an infinity or not-a-number: "inf" and "nan"
// are no decimal numbers.
std::optional<double> LeadingNumber(const std::wstring& text);
// The same, 0 when it is empty.
double LeadingDouble(const std::wstring& text);

} // namespace Dudi
