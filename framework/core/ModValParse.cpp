/*
 * Parses the text inside a tagged constant's parentheses, starting just after the '(': integers
 * (decimal, hexadecimal or a registered name), decimals and quoted strings. Each parser reads
 * straight from the source line and succeeds only on its own grammar, so a caller can try them in
 * turn.
 */
#include "core/ModVal.h"

#include <cctype>

namespace Dudi
{
namespace ModVal
{
namespace
{

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

int HexDigit(char c)
{
    if (std::isdigit(static_cast<unsigned char>(c)))
        return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

} // namespace

bool ParseInt(const char* text, int& value)
{
    // The name runs up to its first non-name character, and a known name is taken without checking
    // what follows it. An unknown name falls through to the number grammar, which then refuses its
    // first letter.
    if (IsNameStart(text[0]))
    {
        size_t length = 0;
        while (IsNameChar(text[length]))
            ++length;
        const auto found = GetNameMap().find(std::string(text, length));
        if (found != GetNameMap().end())
        {
            value = found->second;
            return true;
        }
    }

    bool negative = false;
    bool hex = false;
    unsigned int number = 0;
    size_t at = 0;
    if (text[0] == '-')
    {
        negative = true;
        at = 1;
    }
    // Digits build up in unsigned arithmetic, so overflow wraps, and ')' ends the number; "()"
    // alone gives 0. Example: "0x1F)" switches to hex at the 'x' in position 1 and gives 31, and
    // "-x10)" gives -16.
    for (;; ++at)
    {
        const char c = text[at];
        if (c == ')')
        {
            // Negation is done on the unsigned value: "-5)" gives 0u - 5, which converts back to
            // -5.
            value = int(negative ? 0u - number : number);
            return true;
        }
        if (hex && std::isxdigit(static_cast<unsigned char>(c)))
            number = number * 16 + unsigned(HexDigit(c));
        else if (!hex && std::isdigit(static_cast<unsigned char>(c)))
            number = number * 10 + unsigned(c - '0');
        else if ((c == 'x' || c == 'X') && at == 1 && number == 0 && !hex)
            hex = true;
        else
        {
            value = 0;
            return false;
        }
    }
}

bool ParseDouble(const char* text, double& value)
{
    size_t at = 0;
    bool negative = false;
    if (text[at] == '-')
    {
        negative = true;
        ++at;
    }
    double number = 0;
    while (std::isdigit(static_cast<unsigned char>(text[at])))
        number = number * 10 + (text[at++] - '0');
    if (text[at] == '.')
    {
        ++at;
        double weight = 0.1;
        while (std::isdigit(static_cast<unsigned char>(text[at])))
        {
            number += (text[at++] - '0') * weight;
            weight /= 10;
        }
    }
    // A trailing 'f', as in "1.5f)", is allowed, and "-.5)" gives -0.5. The closing ')' must
    // follow at once, with no spaces.
    if (text[at] == 'f')
        ++at;
    if (text[at] != ')')
    {
        value = 0;
        return false;
    }
    value = negative ? -number : number;
    return true;
}

bool ParseString(const char* text, std::string& value)
{
    if (text[0] != '"')
        return false;
    std::string result;
    for (size_t at = 1;; ++at)
    {
        const char c = text[at];
        if (c == '\0')
            return false;
        if (c == '"')
        {
            value = result;
            return true;
        }
        if (c != '\\')
        {
            result += c;
            continue;
        }
        switch (text[++at])
        {
        case '"':
            result += '"';
            break;
        case '\\':
            result += '\\';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        default:
            return false;
        }
    }
}

} // namespace ModVal
} // namespace Dudi
