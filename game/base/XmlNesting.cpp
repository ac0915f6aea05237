#include "XmlNesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Dudi
{

namespace
{
// TinyXML's own character classes in its legacy encoding: every byte above 126 is a
// letter.
bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsLetter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) != 0;
}

bool IsNameByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalnum(byte) != 0 || c == '_' || c == '-' || c == '.' ||
           c == ':';
}

bool StartsWith(const std::string& text, size_t at, const char* head, bool ignoreCase)
{
    const size_t length = std::strlen(head);
    if (text.size() - at < length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (ignoreCase ? std::tolower(byte) != head[i] : text[at + i] != head[i])
            return false;
    }
    return true;
}

// Just past the first end mark at or after at, or the end of the text.
size_t PastMark(const std::string& text, size_t at, const char* mark)
{
    const size_t found = text.find(mark, at);
    return found == std::string::npos ? text.size() : found + std::strlen(mark);
}

size_t SkipSpace(const std::string& text, size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// One attribute as TinyXML reads it: a name, '=', and a value in quotes or up to a space,
// '/' or '>'. A quote only opens a value right after '=': elsewhere '>' ends the tag.
size_t SkipAttribute(const std::string& text, size_t at)
{
    const size_t nameStart = at;
    while (at < text.size() && IsNameByte(text[at]))
        ++at;
    at = SkipSpace(text, at);
    if (at == nameStart || at >= text.size() || text[at] != '=')
        return at == nameStart ? at + 1 : at;
    at = SkipSpace(text, at + 1);
    if (at < text.size() && (text[at] == '"' || text[at] == '\''))
    {
        const size_t close = text.find(text[at], at + 1);
        return close == std::string::npos ? text.size() : close + 1;
    }
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '/' && text[at] != '>')
        ++at;
    return at;
}

// The declaration reads version, encoding and standalone as attributes and steps over any
// other word; the first '>' outside those values ends it.
size_t SkipDeclaration(const std::string& text, size_t at)
{
    while (at < text.size())
    {
        if (text[at] == '>')
            return at + 1;
        at = SkipSpace(text, at);
        if (StartsWith(text, at, "version", true) || StartsWith(text, at, "encoding", true) ||
            StartsWith(text, at, "standalone", true))
        {
            at = SkipAttribute(text, at);
            continue;
        }
        while (at < text.size() && text[at] != '>' && !IsSpace(text[at]))
            ++at;
    }
    return at;
}
} // namespace

size_t DeepestElementNesting(const std::string& text, size_t limit)
{
    size_t depth = 0;
    size_t deepest = 0;
    size_t at = 0;
    while (deepest <= limit)
    {
        at = text.find('<', at);
        if (at == std::string::npos)
            break;
        if (StartsWith(text, at, "<?xml", true))
            at = SkipDeclaration(text, at + 5);
        else if (StartsWith(text, at, "<!--", false))
            at = PastMark(text, at + 4, "-->");
        else if (StartsWith(text, at, "<![CDATA[", false))
            at = PastMark(text, at + 9, "]]>");
        else if (StartsWith(text, at, "</", false))
        {
            depth -= depth > 0 ? 1 : 0;
            at = PastMark(text, at, ">");
        }
        else if (at + 1 < text.size() && (IsLetter(text[at + 1]) || text[at + 1] == '_'))
        {
            deepest = std::max(deepest, ++depth);
            at += 1;
            while (at < text.size() && IsNameByte(text[at]))
                ++at;
            while (at < text.size())
            {
                at = SkipSpace(text, at);
                if (at >= text.size())
                    break;
                if (text[at] == '>')
                {
                    ++at;
                    break;
                }
                if (text[at] == '/')
                {
                    // An empty element closes itself.
                    --depth;
                    at = PastMark(text, at, ">");
                    break;
                }
                at = SkipAttribute(text, at);
            }
        }
        else
            at = PastMark(text, at, ">");
    }
    return deepest;
}

} // namespace Dudi
