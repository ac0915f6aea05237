// The pak archive format, in one place for the reader (PakInterface) and the archive
// writer so that both agree to the byte.
//
//   magic u32, version u32
//   per file: flags u8 (0), name length u8, name (backslash-separated, relative to
//             the game's folder, not terminated), size u32, file time u64 (FILETIME)
//   end of table: one byte with bit 7 set
//   data: the files' bytes back to back, in table order
//
// Numbers are little-endian. Every byte of the archive, header and table included, is
// stored XOR-ed with kScramble.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Dudi
{
namespace PakFormat
{

constexpr uint32_t kMagic = 0xBAC04AC0;
constexpr uint32_t kVersion = 0;
constexpr unsigned char kEndOfTable = 0x80;
constexpr unsigned char kScramble = 0xF7;
constexpr size_t kMaxNameLength = 255;

inline void Scramble(unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes[i] ^= kScramble;
}

inline uint32_t ReadU32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

inline uint64_t ReadU64(const unsigned char* bytes)
{
    return uint64_t(ReadU32(bytes)) | uint64_t(ReadU32(bytes + 4)) << 32;
}

inline void AppendU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

inline void AppendU64(std::string& out, uint64_t value)
{
    AppendU32(out, uint32_t(value));
    AppendU32(out, uint32_t(value >> 32));
}

} // namespace PakFormat
} // namespace Dudi
