/*
 * Converts between numbers and text. Strict integer and decimal parsers work over narrow and wide
 * strings and share one digit helper, and a formatter groups digits with commas.
 */
#include "NumberText.h"

#include "core/FixedMath.h"

namespace Dudi
{

namespace
{
// The value of c as a digit of base, or -1.
template <typename Char>
int DigitValue(Char c, int base)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (base == 16 && c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (base == 16 && c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

template <typename Char>
bool ParseInt(const std::basic_string<Char>& text, int* value)
{
    *value = 0;
    // The output is cleared first, so every refusal leaves 0. A lone "-" passes through the loop
    // with no digits and is accepted as 0.
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    int base = 10;
    int result = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i)
    {
        const int digit = DigitValue(text[i], base);
        if (digit >= 0)
        {
            result = Fixed::WrapAdd(Fixed::WrapMul(result, base), digit);
        }
        else if ((text[i] == 'x' || text[i] == 'X') && i == 1 && result == 0)
        {
            base = 16;
        }
        else
        {
            return false;
        }
    }
    *value = negative ? Fixed::WrapNeg(result) : result;
    return true;
}
} // namespace

bool StringToInt(const std::string& text, int* value)
{
    return ParseInt(text, value);
}

bool WStringToInt(const std::wstring& text, int* value)
{
    return ParseInt(text, value);
}

bool WStringToDouble(const std::wstring& text, double* value)
{
    *value = 0.0;
    if (text.empty())
        return false;
    const bool negative = text[0] == L'-';
    size_t i = negative ? 1 : 0;
    double result = 0.0;
    for (; i < text.size() && text[i] != L'.'; ++i)
    {
        const int digit = DigitValue(text[i], 10);
        if (digit < 0)
            return false;
        result = result * 10 + digit;
    }
    double factor = 0.1;
    // Without a '.', i already equals the size and ++i passes it, so this loop does not run.
    // "12.5" gives 12 plus 5*0.1.
    for (++i; i < text.size(); ++i)
    {
        const int digit = DigitValue(text[i], 10);
        if (digit < 0)
            return false;
        result += digit * factor;
        factor /= 10;
    }
    *value = negative ? -result : result;
    return true;
}

std::wstring CommaSeparate(int value)
{
    if (value < 0)
        return std::wstring();
    const std::wstring digits = std::to_wstring(value);
    std::wstring result;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes before each digit where the count of digits from it to the end is a
        // multiple of three. For 1234567 that is before '2' (six digits) and before '5' (three
        // digits).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += L',';
        result += digits[i];
    }
    return result;
}

} // namespace Dudi
