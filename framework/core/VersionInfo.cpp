/*
 * Reads a PE image held in memory and extracts the ProductVersion string. It checks the MZ and PE
 * signatures, finds the resource table's RVA in the optional header and maps it to a file offset
 * through the section table. It then walks three resource directory levels to the first
 * version-type entry and descends the version block tree: root, "StringFileInfo", a string table,
 * "ProductVersion". Reads go through Bytes, which returns nothing past the end, and any failed
 * read or inconsistent field ends the search with an empty string.
 */
#include "VersionInfo.h"

#include "StringHelpers.h"

#include <cstdint>
#include <optional>

namespace Dudi
{

namespace
{
// 16 is the resource type number that Windows assigns to version resources.
constexpr uint32_t kVersionResourceType = 16;
// A set high bit in a directory entry's offset marks a subdirectory, and a clear bit marks a data
// entry.
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
// Resource directories nest type, name and language.
constexpr int kResourceLevels = 3;
// The tables are tried in this order, and the first one holding a ProductVersion wins.
const char* const kStringTables[] = {"040904B0", "040904E4"};

// Little-endian reads that fail past the end instead of reading beyond it.
class Bytes
{
public:
    // Only a reference is kept, so the string must outlive the Bytes object. In
    // ProductVersionOfImage the caller's argument does.
    explicit Bytes(const std::string& bytes) : mBytes(bytes) {}
    std::optional<uint32_t> U16(size_t at) const { return Read(at, 2); }
    std::optional<uint32_t> U32(size_t at) const { return Read(at, 4); }
    size_t Size() const { return mBytes.size(); }

private:
    std::optional<uint32_t> Read(size_t at, size_t count) const
    {
        // The check is written as a subtraction so that at + count cannot overflow. For example,
        // size 10, at 8 and count 4 give 2 < 4, so the read fails.
        if (at > mBytes.size() || mBytes.size() - at < count)
            return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 0; i < count; ++i)
            value |= uint32_t(uint8_t(mBytes[at + i])) << (8 * i);
        return value;
    }
    const std::string& mBytes;
};

// The file offset of a relative virtual address, through the section table.
std::optional<size_t> FileOffset(const Bytes& file, size_t sections, uint32_t count, uint32_t rva)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // Section headers are 40 bytes each. Offsets 8, 12, 16 and 20 hold the virtual size,
        // virtual address, raw data size and raw data pointer.
        const size_t header = sections + 40 * size_t(i);
        const auto virtualSize = file.U32(header + 8);
        const auto address = file.U32(header + 12);
        const auto rawSize = file.U32(header + 16);
        const auto rawPointer = file.U32(header + 20);
        if (!virtualSize || !address || !rawSize || !rawPointer)
            return std::nullopt;
        // Using the larger of the two sizes lets an RVA inside either range match. An offset that
        // lands beyond the file fails later, when Bytes is read there.
        const uint32_t extent = *virtualSize > *rawSize ? *virtualSize : *rawSize;
        if (rva >= *address && rva - *address < extent)
            return size_t(*rawPointer) + (rva - *address);
    }
    return std::nullopt;
}

// The version resource as (file offset, size).
std::optional<std::pair<size_t, size_t>> FindVersionResource(const Bytes& file)
{
    if (file.U16(0) != 0x5A4Du) // "MZ"
        return std::nullopt;
    // Offset 0x3C holds the file offset of the PE signature.
    const auto peOffset = file.U32(0x3C);
    if (!peOffset || file.U32(*peOffset) != 0x00004550u) // "PE\0\0"
        return std::nullopt;
    // The COFF header follows the 4-byte signature. It holds the section count at +2 and the
    // optional header size at +16, and the optional header starts right after its 20 bytes.
    const size_t coff = size_t(*peOffset) + 4;
    const auto sectionCount = file.U16(coff + 2);
    const auto optionalSize = file.U16(coff + 16);
    const size_t optional = coff + 20;
    const auto magic = file.U16(optional);
    if (!sectionCount || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
        return std::nullopt;
    // 0x20B (PE32+) has wider fields, so its directory count sits at 108 and its directories at
    // 112, against 92 and 96 for 0x10B.
    const bool wide = *magic == 0x20B;
    const auto directoryCount = file.U32(optional + (wide ? 108 : 92));
    if (!directoryCount || *directoryCount < 3)
        return std::nullopt;
    // Each data directory is 8 bytes and the resource table is entry 2. For a PE32 image that is
    // offset 96 + 16 = 112 in the optional header.
    const auto resourceRva = file.U32(optional + (wide ? 112 : 96) + 2 * 8);
    // The section table begins after the optional header's declared size, not after a fixed size.
    const size_t sections = optional + *optionalSize;
    if (!resourceRva || *resourceRva == 0)
        return std::nullopt;
    const auto root = FileOffset(file, sections, *sectionCount, *resourceRva);
    if (!root)
        return std::nullopt;

    size_t directory = *root;
    for (int level = 0; level < kResourceLevels; ++level)
    {
        // A directory has a 16-byte header with the named and numbered entry counts at 12 and 14.
        // Its 8-byte entries follow from offset 16, all named ones first.
        const auto named = file.U16(directory + 12);
        const auto ids = file.U16(directory + 14);
        if (!named || !ids)
            return std::nullopt;
        std::optional<uint32_t> target;
        for (uint32_t i = 0; i < *named + *ids && !target; ++i)
        {
            const size_t entry = directory + 16 + 8 * size_t(i);
            const auto name = file.U32(entry);
            // The type must be the version type; any name and language will do.
            if (name && (level > 0 || *name == kVersionResourceType))
                target = file.U32(entry + 4);
        }
        // Levels 0 and 1 must lead to subdirectories and level 2 to a data entry. Any other
        // pattern rejects the file.
        if (!target || (level < kResourceLevels - 1) != ((*target & kSubdirectoryBit) != 0))
            return std::nullopt;
        // Entry offsets count from the start of the resource section, not from the current
        // directory.
        directory = *root + (*target & ~kSubdirectoryBit);
    }
    // The data entry holds the data's RVA at 0 and its size at 4.
    const auto dataRva = file.U32(directory);
    const auto dataSize = file.U32(directory + 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    const auto data = FileOffset(file, sections, *sectionCount, *dataRva);
    // The bounds check is again done by subtraction to avoid overflow, and it requires the whole
    // resource to lie inside the file.
    if (!data || *data > file.Size() || file.Size() - *data < *dataSize)
        return std::nullopt;
    return std::make_pair(*data, size_t(*dataSize));
}

// One block of the version tree: its key, its value and the range of its children.
struct Block
{
    // The key is read as UTF-16 units widened one by one to wchar_t.
    std::wstring key;
    // File offset of the value, already aligned to 4 from base.
    size_t value = 0;
    size_t valueBytes = 0;
    // File offset of the first child. It may lie past end when the block has no children.
    size_t children = 0;
    // One past the block's last byte, at + length.
    size_t end = 0;
};

// Alignment counts from base, the start of the resource, not from file offset 0. For example, base
// 0x1002 and offset 0x1007 give 0x1002 + 8 = 0x100A.
size_t Align4(size_t offset, size_t base)
{
    return base + ((offset - base + 3) & ~size_t(3));
}

std::optional<Block> ReadBlock(const Bytes& file, size_t at, size_t limit, size_t base)
{
    // The block header holds the total length, the value length and the type, where 1 means text.
    // The key follows from offset 6.
    const auto length = file.U16(at);
    const auto valueLength = file.U16(at + 2);
    const auto type = file.U16(at + 4);
    // A length under 6 cannot hold the header, and the block must fit within the parent's limit.
    if (!length || !valueLength || !type || *length < 6 || at + *length > limit)
        return std::nullopt;
    Block block;
    block.end = at + *length;
    size_t cursor = at + 6;
    for (;;)
    {
        const auto unit = file.U16(cursor);
        // The key's terminating zero must lie inside the block, otherwise the block is rejected.
        if (!unit || cursor >= block.end)
            return std::nullopt;
        cursor += 2;
        if (*unit == 0)
            break;
        block.key += wchar_t(*unit);
    }
    block.value = Align4(cursor, base);
    // Text values count their length in characters.
    block.valueBytes = *type == 1 ? 2 * size_t(*valueLength) : size_t(*valueLength);
    block.children = Align4(block.value + block.valueBytes, base);
    // The value must fit inside the block. Children are not checked here, because FindChild's loop
    // bound stops at end.
    if (block.value > block.end || block.valueBytes > block.end - block.value)
        return std::nullopt;
    return block;
}

// The comparison ignores the case of a-z only, and the lengths must match exactly. So
// "stringfileinfo" matches "StringFileInfo", but "StringFileInfoX" does not.
bool SameKey(const std::wstring& key, const char* wanted)
{
    size_t i = 0;
    for (; wanted[i]; ++i)
    {
        if (i >= key.size())
            return false;
        wchar_t a = key[i];
        char b = wanted[i];
        if (a >= L'a' && a <= L'z')
            a -= L'a' - L'A';
        if (b >= 'a' && b <= 'z')
            b -= 'a' - 'A';
        if (a != wchar_t(uint8_t(b)))
            return false;
    }
    return i == key.size();
}

// The child of the block with the key.
std::optional<Block> FindChild(const Bytes& file, const Block& parent, const char* key, size_t base)
{
    size_t at = parent.children;
    // At least 6 bytes must remain for another header, so trailing padding shorter than that ends
    // the search quietly.
    while (at + 6 <= parent.end)
    {
        const auto child = ReadBlock(file, at, parent.end, base);
        if (!child)
            return std::nullopt;
        if (SameKey(child->key, key))
            return child;
        // Siblings start at the next 4-aligned offset after the previous child ends.
        at = Align4(child->end, base);
    }
    return std::nullopt;
}
} // namespace

std::string ProductVersionOfImage(const std::string& bytes)
{
    const Bytes file(bytes);
    const auto resource = FindVersionResource(file);
    if (!resource)
        return std::string();
    const size_t base = resource->first;
    // The root block spans the whole resource, and its end limits every nested read.
    const auto root = ReadBlock(file, base, base + resource->second, base);
    if (!root)
        return std::string();
    const auto strings = FindChild(file, *root, "StringFileInfo", base);
    if (!strings)
        return std::string();
    for (const char* tableKey : kStringTables)
    {
        const auto table = FindChild(file, *strings, tableKey, base);
        // A missing table, or a table without ProductVersion, moves on to the next code page.
        const auto version = table ? FindChild(file, *table, "ProductVersion", base) : std::nullopt;
        if (!version)
            continue;
        std::wstring text;
        for (size_t i = 0; i + 2 <= version->valueBytes; i += 2)
        {
            // ReadBlock has checked that the value lies inside its block. The loop stops at the
            // value's end or at the first zero unit, whichever comes first.
            const wchar_t unit = wchar_t(*file.U16(version->value + i));
            if (unit == 0)
                break;
            text += unit;
        }
        // A character above U+00FF makes this return empty, without trying the remaining table.
        return WStringToString(text);
    }
    return std::string();
}

} // namespace Dudi
