#include "StringFormat.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace Dudi
{

namespace
{
constexpr int kFixedCapacity = 160;
constexpr int kGrowthLimit = 1000000;

// Formats into at most bound characters plus a terminator: the number written, or -1
// when the text does not fit or cannot be formatted.
int BoundedFormat(char* buffer, int bound, const char* format, va_list args)
{
    const int needed = std::vsnprintf(buffer, size_t(bound) + 1, format, args);
    return needed > bound ? -1 : needed;
}

int BoundedFormat(wchar_t* buffer, int bound, const wchar_t* format, va_list args)
{
    return std::vswprintf(buffer, size_t(bound) + 1, format, args);
}

template <typename Char>
int FormatOnce(Char* buffer, int bound, const Char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int written = BoundedFormat(buffer, bound, format, copy);
    va_end(copy);
    return written;
}

template <typename Char>
std::basic_string<Char> GrowingFormat(const Char* format, va_list args)
{
    Char fixed[kFixedCapacity + 1];
    int written = FormatOnce(fixed, kFixedCapacity, format, args);
    if (written >= 0 && written <= kFixedCapacity)
        return std::basic_string<Char>(fixed, size_t(written));

    int capacity = kFixedCapacity;
    std::vector<Char> heap;
    while ((written < 0 || written > capacity) && capacity < kGrowthLimit)
    {
        capacity *= 2;
        heap.assign(size_t(capacity) + 1, Char(0));
        written = FormatOnce(heap.data(), capacity, format, args);
    }
    // Still too long at the largest capacity: keep what fit, which the formatters leave
    // in the buffer ahead of its untouched last (zero) element.
    if (written < 0)
        return std::basic_string<Char>(heap.data());
    return std::basic_string<Char>(heap.data(), size_t(written));
}

bool IsFlagOrWidth(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'$' || c == L'-' || c == L'+' || c == L' ' ||
           c == L'#' || c == L'\'' || c == L'.' || c == L'*';
}

bool IsSizeModifier(wchar_t c)
{
    return c == L'h' || c == L'l' || c == L'L' || c == L'q' || c == L'j' || c == L'z' || c == L't';
}

// The format with every %s and %c that carries no size made wide (%ls, %lc).
std::wstring WidenConversions(const wchar_t* format)
{
    std::wstring result;
    for (const wchar_t* p = format; *p != L'\0'; ++p)
    {
        result += *p;
        if (*p != L'%')
            continue;
        ++p;
        while (IsFlagOrWidth(*p))
            result += *p++;
        bool sized = false;
        while (IsSizeModifier(*p))
        {
            result += *p++;
            sized = true;
        }
        if (*p == L'\0')
            break;
        if (!sized && (*p == L's' || *p == L'c'))
            result += L'l';
        result += *p;
    }
    return result;
}
} // namespace

std::string VFormat(const char* format, va_list args)
{
    return GrowingFormat(format, args);
}

std::wstring WVFormat(const wchar_t* format, va_list args)
{
    const std::wstring wide = WidenConversions(format);
    return GrowingFormat(wide.c_str(), args);
}

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormat(format, args);
    va_end(args);
    return result;
}

std::wstring WStrFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring result = WVFormat(format, args);
    va_end(args);
    return result;
}

} // namespace Dudi
