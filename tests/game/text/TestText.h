// Bytes of wide text for the game's file fixtures.
#pragma once

#include <string>

namespace game_test
{

// Each UTF-16 code unit as two bytes, low byte first.
inline std::string Utf16Le(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text)
    {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

} // namespace game_test
