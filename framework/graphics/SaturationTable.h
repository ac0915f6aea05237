// The saturating-add table of additive drawing: the sum of two 8-bit channels indexes it
// and reads back the sum capped at 255.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Dudi
{

constexpr std::array<uint8_t, 512> MakeSaturationTable()
{
    std::array<uint8_t, 512> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint8_t(i < 256 ? i : 255);
    return table;
}

inline constexpr std::array<uint8_t, 512> kSaturationTable = MakeSaturationTable();

// The sum of two channel values of 0..255, capped at 255.
constexpr uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    return kSaturationTable[a + b];
}

static_assert(SaturatingAdd(100, 155) == 255 && SaturatingAdd(255, 255) == 255 &&
                  SaturatingAdd(3, 4) == 7,
              "the table saturates at 255");

} // namespace Dudi
