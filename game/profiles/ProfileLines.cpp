/*
 * Undoes and applies the line escapes of the profile file. ReadProfileLine gathers UTF-16 units up
 * to a line feed and passes the raw line to Unescape; EscapeProfileValue is its inverse for
 * writing.
 */
#include "ProfileLines.h"

#include "game/text/WideTextFile.h"

namespace Dudi
{

namespace
{
std::wstring Unescape(const std::wstring& line)
{
    std::wstring value;
    value.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i)
    {
        // Only a backslash followed by a backslash or an "n" is an escape, so a lone backslash, as
        // in "a\b", is kept as it stands.
        const wchar_t next = i + 1 < line.size() ? line[i + 1] : L'\0';
        if (line[i] == L'\\' && (next == L'\\' || next == L'n'))
        {
            value += next == L'n' ? L'\n' : L'\\';
            ++i;
        }
        else
            value += line[i];
    }
    return value;
}
} // namespace

std::wstring ReadProfileLine(WideTextFile& file)
{
    std::wstring line;
    for (int unit = file.Next(); unit >= 0; unit = file.Next())
    {
        // Line feeds met before any unit are skipped. A last line without its line feed is still
        // returned when the file ends.
        if (unit != L'\n')
            line += wchar_t(unit);
        else if (!line.empty())
            break;
    }
    return Unescape(line);
}

std::wstring EscapeProfileValue(const std::wstring& value)
{
    std::wstring line;
    line.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i)
    {
        const wchar_t next = i + 1 < value.size() ? value[i + 1] : L'\0';
        if (value[i] == L'\n')
            line += L"\\n";
        // Before a line feed too, since that is written starting with a backslash.
        else if (value[i] == L'\\' && (next == L'\\' || next == L'n' || next == L'\n'))
            line += L"\\\\";
        else
            line += value[i];
    }
    return line;
}

} // namespace Dudi
