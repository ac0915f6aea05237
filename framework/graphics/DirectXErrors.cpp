/*
 * Turns a result code into text by searching the platform's name table in order, falling back to
 * hexadecimal digits. A compile-time check keeps each code in the table at most once, so the first
 * match is the only one.
 */
#include "graphics/DirectXErrors.h"

#include <cstdint>
#include <cstdio>

namespace Dudi
{
namespace
{

constexpr bool NamesAreDistinct()
{
    const size_t count = sizeof(platform::kDirectXResultNames) / sizeof(platform::ResultName);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (platform::kDirectXResultNames[i].code == platform::kDirectXResultNames[j].code)
                return false;
    return true;
}
static_assert(NamesAreDistinct(), "every result has one name");

} // namespace

std::string GetDirectXErrorString(platform::HResult result)
{
    for (const platform::ResultName& entry : platform::kDirectXResultNames)
        if (entry.code == result)
            return entry.name;
    char digits[16];
    // The cast through uint32_t prints negative codes as their 32-bit pattern, and at most 8
    // digits fit in the buffer.
    std::snprintf(digits, sizeof(digits), "%x",
                  static_cast<unsigned>(static_cast<uint32_t>(result)));
    return digits;
}

} // namespace Dudi
