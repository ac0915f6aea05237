/*
 * Case changes, Latin-1 conversion, trimming, case-insensitive search and ordering, and entity
 * decoding, each done by hand with fixed ASCII ranges so that no result depends on the C locale.
 * The small helpers in the unnamed namespace do the per-character work.
 */
#include "StringHelpers.h"

#include <algorithm>

namespace Dudi
{

namespace
{
template <typename Char>
Char UpperOf(Char c)
{
    // One template serves both char and wchar_t. A negative (signed) char above 0x7F fails the
    // range test and comes back unchanged.
    return c >= 'a' && c <= 'z' ? Char(c - 'a' + 'A') : c;
}

unsigned char LowerOf(char c)
{
    // Converting to unsigned char first keeps every byte in 0..255, so StringLess ranks a byte
    // like 0xE9 after 'z' instead of before 'A'.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The character an entity name stands for; '&' for a name that is not known.
wchar_t EntityCharacter(const std::wstring& name)
{
    // The table is searched linearly and names match case-sensitively, so "LT" is unknown and
    // gives '&'.
    static const struct
    {
        const wchar_t* name;
        wchar_t character;
    } kEntities[] = {{L"lt", L'<'},    {L"amp", L'&'},  {L"gt", L'>'}, {L"quot", L'"'},
                     {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'}};
    for (const auto& entity : kEntities)
    {
        if (name == entity.name)
            return entity.character;
    }
    return L'&';
}
} // namespace

std::string StringToUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = UpperOf(c);
    return result;
}

std::wstring WStringToUpper(const std::wstring& text)
{
    std::wstring result = text;
    for (wchar_t& c : result)
        c = UpperOf(c);
    return result;
}

std::wstring StringToWString(const std::string& text)
{
    std::wstring result(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<unsigned char>(text[i]);
    return result;
}

std::string WStringToString(const std::wstring& text)
{
    std::string result(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The test for below zero matters where wchar_t is signed.
        if (text[i] < 0 || text[i] > 0xFF)
            return std::string();
        result[i] = static_cast<char>(static_cast<unsigned char>(text[i]));
    }
    return result;
}

std::string Trim(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    size_t end = text.size();
    // Stopping at start makes an all-space text end with end == start, which gives an empty
    // substring.
    while (end > start && IsSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

int StrFindNoCase(const char* text, const char* what)
{
    for (int start = 0; text[start] != '\0'; ++start)
    {
        int i = 0;
        // When text runs out first, its '\0' cannot match a non-zero character of what, so the
        // scan never reads past the terminator. For example, "Hello" and "LL" give 2.
        while (what[i] != '\0' && LowerOf(text[start + i]) == LowerOf(what[i]))
            ++i;
        if (what[i] == '\0')
            return start;
    }
    return -1;
}

bool StringLess(const std::string& first, const std::string& second)
{
    const size_t common = std::min(first.size(), second.size());
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char a = LowerOf(first[i]);
        const unsigned char b = LowerOf(second[i]);
        if (a != b)
            return a < b;
    }
    // With an equal common prefix the shorter name comes first, so "ab" is less than "AbC".
    return first.size() < second.size();
}

std::wstring XMLDecodeString(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != L'&')
        {
            result += text[i];
            continue;
        }
        // The name runs to the nearest ';' after the '&'. For example, "a&lt;b" gives "a<b", while
        // "&x y;" drops the whole run and leaves '&'.
        const size_t end = text.find(L';', i);
        if (end == std::wstring::npos)
        {
            result += L'&';
            continue;
        }
        result += EntityCharacter(text.substr(i + 1, end - i - 1));
        // Setting i to the ';' lets the loop's ++i resume just after it.
        i = end;
    }
    return result;
}

} // namespace Dudi
