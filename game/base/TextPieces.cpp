/*
 * Reads the head and the words of text lines for the header's declarations. The narrow and wide
 * overloads share one template each for the first word and the split. Both number readers start
 * from one scan that skips white space and a single sign. LeadingInt adds up the digits itself.
 * LeadingNumber marks out the digits, fraction and exponent by hand, hands only that slice to
 * std::from_chars, and puts the sign back afterwards.
 */
#include "TextPieces.h"

#include <charconv>
#include <climits>

namespace Dudi
{

namespace
{
template <class String>
String FirstWordOf(const String& text)
{
    // find gives npos when there is no space, and substr(0, npos) then returns the whole text.
    return text.substr(0, text.find(typename String::value_type(' ')));
}

template <class String>
std::vector<String> SplitBySpacesOf(const String& text)
{
    using Char = typename String::value_type;
    std::vector<String> pieces;
    String piece;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A space ends a piece only when the character before it is not a space, so "a  b " gives
        // {"a", "b"}: the second space adds nothing, and the trailing one leaves an empty piece
        // that is not added.
        if (text[i] != Char(' '))
            piece += text[i];
        else if (i == 0 || text[i - 1] != Char(' '))
        {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

bool IsSpace(wchar_t c)
{
    // Space plus the control characters tab through carriage return, codes 9 to 13.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

size_t SkipDigits(const std::wstring& text, size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// Index of the first character after white space and an optional sign.
size_t NumberStart(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        ++i;
    return i;
}
} // namespace

std::string FirstWord(const std::string& text)
{
    return FirstWordOf(text);
}

std::wstring FirstWord(const std::wstring& text)
{
    return FirstWordOf(text);
}

std::vector<std::string> SplitBySpaces(const std::string& text)
{
    return SplitBySpacesOf(text);
}

std::vector<std::wstring> SplitBySpaces(const std::wstring& text)
{
    return SplitBySpacesOf(text);
}

int LeadingInt(const std::wstring& text)
{
    const size_t start = NumberStart(text);
    // NumberStart steps past at most one sign, so a '-' just before start can only be that sign.
    // If white space stands there instead, the value is not negative.
    const bool negative = start > 0 && text[start - 1] == L'-';
    long long value = 0;
    for (size_t i = start; i < text.size() && IsDigit(text[i]); ++i)
    {
        value = value * 10 + (text[i] - L'0');
        // Capping at INT_MAX + 1 keeps long digit runs from overflowing the long long and still
        // lets "-2147483648" come out exact. A positive "99999999999" caps at 2147483648 and is
        // cut to INT_MAX below.
        if (value > 1LL + INT_MAX)
            value = 1LL + INT_MAX;
    }
    if (negative)
        return int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

std::optional<double> LeadingNumber(const std::wstring& text)
{
    const size_t start = NumberStart(text);
    size_t end = SkipDigits(text, start);
    // ".5" is taken with no integer digits. A lone "." or no digits at all gives empty. "5." keeps
    // the dot in the slice.
    const bool integerDigits = end > start;
    if (end < text.size() && text[end] == L'.')
    {
        const size_t fractionEnd = SkipDigits(text, end + 1);
        if (!integerDigits && fractionEnd == end + 1)
            return std::nullopt;
        end = fractionEnd;
    }
    else if (!integerDigits)
        return std::nullopt;
    // An exponent counts only when digits follow the 'e' and its optional sign, so "2e+" stops
    // before the 'e' and reads as 2.
    if (end < text.size() && (text[end] == L'e' || text[end] == L'E'))
    {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == L'+' || text[exponent] == L'-'))
            ++exponent;
        const size_t exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    // Only ASCII characters are left between the sign and the end.
    std::string number(text.begin() + long(start), text.begin() + long(end));
    double value = 0;
    const std::from_chars_result result =
        std::from_chars(number.data(), number.data() + number.size(), value);
    // Values such as "1e400" give result_out_of_range here, so the result is empty.
    if (result.ec != std::errc())
        return std::nullopt;
    return start > 0 && text[start - 1] == L'-' ? -value : value;
}

double LeadingDouble(const std::wstring& text)
{
    return LeadingNumber(text).value_or(0);
}

} // namespace Dudi
