/*
 * Turns a DemoFile into the bytes of a file and back. WriteDemoFile lays out, in order, the
 * little-endian header, a length-prefixed marker block in the bit buffer's encoding, the update
 * count and the raw command stream. ReadDemoFile walks the same parts in the same order through
 * Reader, refusing each part that is short or out of range, and leaves demo reset to defaults on
 * most refusals. LoadDemoFile reads a file whole, hands it to ReadDemoFile and puts the path into
 * its invalid-file message.
 */
#include "DemoFile.h"

#include "core/Buffer.h"

#include "platform/files/FileOpen.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Dudi
{

namespace
{
// LoadDemoFile matches this text without its period: sizeof is 19, so sizeof - 2 is 17, the length
// of "Invalid demo file", and " <path>" goes in before the period.
const char kInvalid[] = "Invalid demo file.";

// Least significant byte first, matching Reader::U32.
void PutU32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

// Little-endian fields taken from the front of a file's bytes.
class Reader
{
public:
    explicit Reader(const std::string& bytes) : mBytes(bytes) {}

    // Each read checks Left first, so mPos never passes the end and this never wraps.
    size_t Left() const { return mBytes.size() - mPos; }
    bool U32(uint32_t& value)
    {
        if (Left() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(uint8_t(mBytes[mPos + size_t(i)])) << (8 * i);
        mPos += 4;
        return true;
    }
    // Fills a uint32_t so that the result can go straight to Bytes as a count.
    bool U16(uint32_t& value)
    {
        if (Left() < 2)
            return false;
        value = uint32_t(uint8_t(mBytes[mPos])) | uint32_t(uint8_t(mBytes[mPos + 1])) << 8;
        mPos += 2;
        return true;
    }
    bool Bytes(size_t count, std::string& out)
    {
        if (Left() < count)
            return false;
        out = mBytes.substr(mPos, count);
        mPos += count;
        return true;
    }
    std::string Rest() const { return mBytes.substr(mPos); }

private:
    // A reference: the Reader must not outlive the string it was given.
    const std::string& mBytes;
    size_t mPos = 0;
};

int BlockBitsLeft(const Buffer& block)
{
    return block.mDataBitSize - block.mReadBitPos;
}

// The markers of a marker block; false when it holds fewer than its count says.
bool ReadMarkers(const std::string& bytes, std::vector<DemoMarker>& markers)
{
    Buffer block;
    block.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    if (BlockBitsLeft(block) < 32)
        return false;
    const uint32_t count = uint32_t(block.ReadLong());
    while (markers.size() < count && BlockBitsLeft(block) >= 16)
    {
        DemoMarker marker;
        // Taken as unsigned, so the length is 0..65535 and never negative.
        const int length = uint16_t(block.ReadShort());
        if (BlockBitsLeft(block) < (length + 4) * 8)
            break;
        marker.name.resize(size_t(length));
        block.ReadBytes(reinterpret_cast<uint8_t*>(&marker.name[0]), length);
        marker.update = block.ReadLong();
        markers.push_back(std::move(marker));
    }
    return markers.size() == count;
}
} // namespace

std::string WriteDemoFile(const DemoFile& demo)
{
    std::string bytes;
    PutU32(bytes, DemoFile::kMagic);
    PutU32(bytes, DemoFile::kVersion);
    PutU32(bytes, demo.seed);
    // Longer texts are cut to fit the 16-bit length written below.
    const size_t textLength = std::min<size_t>(demo.versionText.size(), 0xFFFF);
    bytes += char(textLength & 0xFF);
    bytes += char(textLength >> 8);
    bytes.append(demo.versionText, 0, textLength);

    Buffer markers;
    markers.WriteLong(int32_t(demo.markers.size()));
    for (const DemoMarker& marker : demo.markers)
    {
        markers.WriteString(marker.name);
        markers.WriteLong(marker.update);
    }
    // The block's byte count goes first, so a reader can take exactly the block's bytes.
    PutU32(bytes, uint32_t(markers.GetDataLen()));
    bytes.append(reinterpret_cast<const char*>(markers.GetDataPtr()), size_t(markers.GetDataLen()));

    PutU32(bytes, uint32_t(demo.totalUpdates));
    bytes.append(demo.stream.begin(), demo.stream.end());
    return bytes;
}

bool ReadDemoFile(const std::string& bytes, const std::string* expectedVersionText, DemoFile& demo,
                  std::string& error)
{
    // Also empties markers, which ReadMarkers appends to.
    demo = DemoFile();
    Reader reader(bytes);
    uint32_t magic = 0;
    uint32_t textLength = 0;
    std::string text;
    if (!reader.U32(magic) || magic != DemoFile::kMagic || !reader.U32(demo.version) ||
        !reader.U32(demo.seed) || !reader.U16(textLength) || !reader.Bytes(textLength, text))
    {
        error = kInvalid;
        return false;
    }
    // Version 0 and any version newer than this program's are refused.
    if (demo.version < 1 || demo.version > DemoFile::kVersion)
    {
        error = std::string(kInvalid) + " Its format version " + std::to_string(demo.version) +
                " is not one this program plays.";
        return false;
    }
    // Only the first 255 characters are kept and compared; the rest is skipped.
    demo.versionText = text.substr(0, DemoFile::kMaxVersionText);
    if (expectedVersionText && demo.versionText != *expectedVersionText)
    {
        error = "This demo file appears to be for '" + demo.versionText + "'";
        return false;
    }

    // Version 1 files have no marker block.
    if (demo.version > 1)
    {
        uint32_t blockSize = 0;
        std::string block;
        // The block must leave room for the update count.
        if (!reader.U32(blockSize) || blockSize >= reader.Left() ||
            !reader.Bytes(blockSize, block) || !ReadMarkers(block, demo.markers))
        {
            error = kInvalid;
            return false;
        }
    }

    uint32_t totalUpdates = 0;
    // Needs the 4-byte count plus at least one stream byte, so an empty stream is refused.
    if (reader.Left() < 5 || !reader.U32(totalUpdates))
    {
        error = kInvalid;
        return false;
    }
    // Keeps the int conversion below non-negative.
    if (totalUpdates > uint32_t(std::numeric_limits<int>::max()))
    {
        error = std::string(kInvalid) + " Its update count " + std::to_string(totalUpdates) +
                " is more than a run can have.";
        return false;
    }
    demo.totalUpdates = int(totalUpdates);
    const std::string rest = reader.Rest();
    demo.stream.assign(rest.begin(), rest.end());
    return true;
}

bool LoadDemoFile(const std::string& path, const std::string* expectedVersionText, DemoFile& demo,
                  std::string& error)
{
    FILE* file = platform::OpenFile(path, "rb");
    if (!file)
    {
        error = "Demo file not found: " + path;
        return false;
    }
    std::string bytes;
    char chunk[4096];
    size_t read;
    // fread returns 0 at the end and on an error alike, so a failed read leaves short bytes for
    // ReadDemoFile to judge.
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, read);
    std::fclose(file);
    if (ReadDemoFile(bytes, expectedVersionText, demo, error))
        return true;
    // The message names the file it is about.
    if (error.compare(0, sizeof kInvalid - 2, kInvalid, sizeof kInvalid - 2) == 0)
        error.insert(sizeof kInvalid - 2, " " + path);
    return false;
}

} // namespace Dudi
