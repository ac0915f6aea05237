// The product version read from a Windows executable's version resource. The test builds
// small PE files in memory: a section holding the resource directory (type, name,
// language), the data entry and the version tree of blocks.
#include "core/VersionInfo.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Writes the low byte first, in place; the string must already reach at + 1.
void Put16(std::string& bytes, size_t at, uint32_t value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Writes the two 16-bit halves, low half first, giving four little-endian bytes.
void Put32(std::string& bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// Each ASCII character is followed by a zero byte, giving little-endian UTF-16, and the string
// ends with a two-byte zero terminator.
std::string Utf16(const std::string& ascii)
{
    std::string bytes;
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes + std::string(2, '\0');
}

void Pad4(std::string& bytes)
{
    // Rounds the size up to a multiple of four: 6 becomes 8, and 8 stays 8.
    bytes.resize((bytes.size() + 3) & ~size_t(3), '\0');
}

// A block of the version tree: length, value length, type, key, value, children.
std::string Block(const std::string& key, int type, const std::string& value, int valueLength,
                  const std::vector<std::string>& children = {})
{
    // The six header bytes hold length, value length and type. They stay zero until the block's
    // full size is known.
    std::string bytes(6, '\0');
    bytes += Utf16(key);
    Pad4(bytes);
    bytes += value;
    for (const std::string& child : children)
    {
        Pad4(bytes);
        bytes += child;
    }
    // The length covers the header, key, padding, value and every child, but no padding after the
    // last child.
    Put16(bytes, 0, uint32_t(bytes.size()));
    Put16(bytes, 2, uint32_t(valueLength));
    Put16(bytes, 4, uint32_t(type));
    return bytes;
}

std::string TextBlock(const std::string& key, const std::string& text)
{
    // The value length counts characters plus the terminator, not bytes.
    return Block(key, 1, Utf16(text), int(text.size()) + 1);
}

// A version tree with one string table per (table key, product version).
std::string VersionTree(const std::vector<std::pair<std::string, std::string>>& tables)
{
    // Each table also holds CompanyName before ProductVersion, so a reader must find the key
    // rather than take the first string.
    std::vector<std::string> tableBlocks;
    for (const auto& table : tables)
        tableBlocks.push_back(Block(
            table.first, 1, "", 0,
            {TextBlock("CompanyName", "Quillbrook"), TextBlock("ProductVersion", table.second)}));
    std::vector<std::string> children;
    // With no tables, the StringFileInfo block is left out entirely and only VarFileInfo remains.
    if (!tables.empty())
        children.push_back(Block("StringFileInfo", 1, "", 0, tableBlocks));
    children.push_back(Block("VarFileInfo", 1, "", 0));
    // The root carries a 52-byte all-zero binary value of type 0 ahead of its children.
    return Block("VS_VERSION_INFO", 0, std::string(52, '\0'), 52, children);
}

// A PE file (PE32, or PE32+ when wide) whose one section holds the version resource.
std::string PeFile(const std::string& tree, bool wide = false)
{
    constexpr uint32_t kSectionRva = 0x1000;
    constexpr uint32_t kRawStart = 0x200;
    // Three directories of 0x18 bytes each (a 16-byte header plus one 8-byte entry) sit at 0x00,
    // 0x18 and 0x30. The 16-byte data entry sits at 0x48, so the tree starts at 0x58.
    std::string resource(0x58, '\0');
    // Type 16, then name 1, then language 0x409, each a directory of one entry.
    Put16(resource, 0x0E, 1);
    Put32(resource, 0x10, 16);
    // The high bit marks an entry that leads to a subdirectory, here the one at 0x18.
    Put32(resource, 0x14, 0x80000018u);
    Put16(resource, 0x18 + 0x0E, 1);
    Put32(resource, 0x18 + 0x10, 1);
    Put32(resource, 0x18 + 0x14, 0x80000030u);
    Put16(resource, 0x30 + 0x0E, 1);
    Put32(resource, 0x30 + 0x10, 0x409);
    // Without the high bit, the language entry leads to the data entry at 0x48.
    Put32(resource, 0x30 + 0x14, 0x48);
    // The data entry gives the tree's address as the section's RVA plus 0x58, followed by the
    // tree's size.
    Put32(resource, 0x48, kSectionRva + 0x58);
    Put32(resource, 0x4C, uint32_t(tree.size()));
    resource += tree;

    std::string file(kRawStart, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    // Offset 0x3C points to the PE signature at 0x40, and the COFF header follows it at 0x44.
    Put32(file, 0x3C, 0x40);
    Put32(file, 0x40, 0x4550);
    const size_t coff = 0x44;
    const uint32_t optionalSize = wide ? 240 : 224;
    Put16(file, coff + 2, 1);
    Put16(file, coff + 16, optionalSize);
    const size_t optional = coff + 20;
    Put16(file, optional, wide ? 0x20B : 0x10B);
    // Sets the count of data directories, whose table starts four bytes later; the offsets differ
    // between PE32 and PE32+.
    Put32(file, optional + (wide ? 108 : 92), 16);
    const size_t directories = optional + (wide ? 112 : 96);
    // The third data directory, 16 bytes in, points to the resource section.
    Put32(file, directories + 16, kSectionRva);
    Put32(file, directories + 20, uint32_t(resource.size()));
    // The single section header follows the optional header. Its virtual size, RVA, raw size and
    // raw offset map RVA 0x1000 to file offset 0x200.
    const size_t section = optional + optionalSize;
    Put32(file, section + 8, uint32_t(resource.size()));
    Put32(file, section + 12, kSectionRva);
    Put32(file, section + 16, uint32_t(resource.size()));
    Put32(file, section + 20, kRawStart);
    // The header area fills exactly 0x200 bytes, so the resource starts at file offset 0x200 as
    // the section header states.
    return file + resource;
}

struct VersionCase
{
    const char* name;
    std::string file;
    std::string version;
};

class VersionInfoTest : public testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionInfoTest, ReadsTheProductVersion)
{
    EXPECT_EQ(Dudi::ProductVersionOfImage(GetParam().file), GetParam().version);
}

std::string Damaged()
{
    std::string file = PeFile(VersionTree({{"040904B0", "2.5"}}));
    // File offset 0x258 is the root block's length field, which now claims 0xFFFF bytes.
    Put16(file, 0x200 + 0x58, 0xFFFF); // the root block claims more than the resource
    return file;
}

// The table key ending B0 wins even when listed second, and lower-case keys still match. Every
// failure gives an empty string: another language, no tables, a non-PE file, or a file cut 0x30
// bytes into the resource directory, before the data entry and tree. The lambda makes each case's
// name its test name.
INSTANTIATE_TEST_SUITE_P(
    Files, VersionInfoTest,
    testing::Values(
        VersionCase{"UnicodeTable", PeFile(VersionTree({{"040904B0", "2.5"}})), "2.5"},
        VersionCase{"WesternTableOnly", PeFile(VersionTree({{"040904E4", "1.0.3"}})), "1.0.3"},
        VersionCase{"UnicodeTableFirst",
                    PeFile(VersionTree({{"040904E4", "9"}, {"040904B0", "2.5"}})), "2.5"},
        VersionCase{"LowerCaseTableKey", PeFile(VersionTree({{"040904b0", "4"}})), "4"},
        VersionCase{"OtherLanguageOnly", PeFile(VersionTree({{"040704B0", "3"}})), ""},
        VersionCase{"NoStringTables", PeFile(VersionTree({})), ""},
        VersionCase{"Pe32Plus", PeFile(VersionTree({{"040904B0", "6.1"}}), true), "6.1"},
        VersionCase{"ElfExecutable",
                    std::string("\x7F"
                                "ELF\x02\x01\x01",
                                7) +
                        std::string(64, '\0'),
                    ""},
        VersionCase{"Truncated", PeFile(VersionTree({{"040904B0", "2.5"}})).substr(0, 0x230), ""},
        VersionCase{"Damaged", Damaged(), ""}, VersionCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

} // namespace
