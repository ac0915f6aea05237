// The sound manager's WAV and Sun AU readers, the decoded-sound cache and the MP3
// decoder's way into a slot.
#include "DSoundManager.h"

#include "core/AppDataFolder.h"
#include "core/PakInterface.h"
#include "platform/audio/Mixer.h"
#include "platform/files/FileFind.h"
#include "platform/files/FileOpen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Dudi
{

namespace
{
// Any value reads back: readers take the key from the file.
constexpr uint8_t kCacheKey = 0xA5;
// Cache files are written in pieces of 64 KiB.
constexpr size_t kWriteChunk = 64 * 1024;

using PakFileHolder = std::unique_ptr<PakFile, int (*)(PakFile*)>;

bool ReadBytes(PakFile* file, void* bytes, size_t count)
{
    // A zero-length read succeeds without touching the file.
    return count == 0 || PakRead(bytes, 1, count, file) == count;
}

bool ReadTag(PakFile* file, char (&tag)[4])
{
    return ReadBytes(file, tag, 4);
}

bool IsTag(const char (&tag)[4], const char* expected)
{
    return std::memcmp(tag, expected, 4) == 0;
}

template <typename T>
bool ReadLittle(PakFile* file, T& value)
{
    unsigned char bytes[sizeof(T)];
    if (!ReadBytes(file, bytes, sizeof(T)))
        return false;
    value = 0;
    // Bytes are combined from last to first, so 0x34 0x12 reads as 0x1234.
    for (size_t i = sizeof(T); i-- > 0;)
        value = T((value << 8) | bytes[i]);
    return true;
}

bool ReadBig32(PakFile* file, uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReadBytes(file, bytes, 4))
        return false;
    value =
        uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return true;
}

// The file's length in bytes, leaving the read position where it was.
bool FileLength(PakFile* file, uint64_t& length)
{
    const long here = PakTell(file);
    // Goes to the end to learn the length, then seeks back to where it was.
    if (here < 0 || PakSeek(file, 0, 2) != 0)
        return false;
    const long end = PakTell(file);
    if (end < 0 || PakSeek(file, here, 0) != 0)
        return false;
    length = uint64_t(end);
    return true;
}

void XorBytes(uint8_t* bytes, size_t count, uint8_t key)
{
    // XOR with the same key twice restores the bytes, so one function both scrambles and
    // unscrambles.
    for (size_t i = 0; i < count; ++i)
        bytes[i] ^= key;
}

// One decoded sample of 8-bit mu-law.
constexpr int16_t MuLawSample(uint8_t byte)
{
    // A high bit set gives a positive sample. Forcing that bit into c leaves the magnitude to the
    // low seven bits: 0x80 gives 40672 - 256*128 = 7904, times 4 is 31616, matching the check
    // below.
    const int sign = byte >= 0x80 ? 1 : -1;
    const int c = byte | 0x80;
    int magnitude = 0;
    if (c >= 0xF0)
        magnitude = 510 - 2 * c;
    else if (c >= 0xE0)
        magnitude = 988 - 4 * c;
    else if (c >= 0xD0)
        magnitude = 1880 - 8 * c;
    else if (c >= 0xC0)
        magnitude = 3536 - 16 * c;
    else if (c >= 0xB0)
        magnitude = 6592 - 32 * c;
    else if (c >= 0xA0)
        magnitude = 12192 - 64 * c;
    else if (c >= 0x90)
        magnitude = 22368 - 128 * c;
    else
        magnitude = 40672 - 256 * c;
    return int16_t(sign * magnitude * 4);
}
static_assert(MuLawSample(0xFF) == 0 && MuLawSample(0x7F) == 0);
static_assert(MuLawSample(0x80) == 31616 && MuLawSample(0x00) == -31616);

class LittleEndianWriter
{
public:
    // Exactly four bytes are appended, without a terminator.
    void Tag(const char* tag) { mBytes.append(tag, 4); }
    void U8(uint8_t value) { mBytes += char(value); }
    void U16(uint16_t value)
    {
        // Low byte first, as the little-endian writer needs.
        U8(uint8_t(value));
        U8(uint8_t(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(uint16_t(value));
        U16(uint16_t(value >> 16));
    }
    void Text(const std::string& text) { mBytes += text; }
    const std::string& Bytes() const { return mBytes; }

private:
    std::string mBytes;
};
} // namespace

std::string SoundCachePath(const std::string& name)
{
    if (!HasAppDataFolder())
        return "";
    // name[1] == ':' catches a drive such as "C:"; short names are refused first so these indexes
    // stay in range.
    if (name.size() <= 2 || name[0] == '\\' || name[0] == '/' || name[1] == ':')
        return "";
    size_t start = 0;
    // The bound includes size() so that a final component after the last separator is checked too;
    // "a/../b" is refused, while "a..b" is not, since that component is four characters.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0)
            return "";
        start = end + 1;
    }
    // Example: "sounds/boom" becomes the folder, then "cached\sounds/boom.wav".
    return GetAppDataFolder() + "cached\\" + name + ".wav";
}

std::unique_ptr<platform::SoundBuffer>
DSoundManager::CreateSlotBuffer(const platform::PcmFormat& format, uint64_t byteCount)
{
    // The size is checked against the mixer's limit before it is narrowed to 32 bits, so a large
    // value cannot wrap into a small buffer.
    if (!mDevice || byteCount > platform::Mixer::kMaxBufferBytes)
        return nullptr;
    return mDevice->GetMixer().CreateBuffer(format, uint32_t(byteCount));
}

bool DSoundManager::LoadWAVSound(int id, const std::string& path)
{
    return LoadWAVSound(id, PakOpen(path, "rb"));
}

bool DSoundManager::LoadWAVSound(int id, PakFile* opened)
{
    // Taken over before any check, so every return below closes the file; a null file is never
    // passed to PakClose.
    PakFileHolder file(opened, &PakClose);
    if (id < 0 || id >= kMaxSounds)
        return false;
    uint64_t length = 0;
    char tag[4];
    uint32_t riffSize = 0;
    if (!file || !FileLength(file.get(), length) || !ReadTag(file.get(), tag) ||
        !IsTag(tag, "RIFF") || !ReadLittle(file.get(), riffSize) || !ReadTag(file.get(), tag) ||
        !IsTag(tag, "WAVE"))
        return false;

    platform::PcmFormat format; // 1 channel, 22050 Hz, 16 bits unless a "fmt " says more
    uint8_t key = 0;
    // Every pass moves at least 8 bytes on, and no chunk may run past the file, so the
    // walk ends.
    while (!PakEof(file.get()))
    {
        uint32_t chunkSize = 0;
        if (!ReadTag(file.get(), tag) || !ReadLittle(file.get(), chunkSize))
            return false;
        const long chunkStart = PakTell(file.get());
        // Example: a chunk starting at byte 20 and claiming 90 bytes in a 100-byte file ends at
        // 110 and is refused.
        if (chunkStart < 0 || uint64_t(chunkStart) + chunkSize > length)
            return false;

        if (IsTag(tag, "fmt "))
        {
            uint16_t formatTag = 0, blockAlign = 0;
            uint32_t bytesPerSecond = 0;
            // Only plain PCM, tag 1, is accepted; any bytes beyond these fields are skipped by the
            // seek at the end of the pass.
            if (!ReadLittle(file.get(), formatTag) || !ReadLittle(file.get(), format.channels) ||
                !ReadLittle(file.get(), format.samplesPerSecond) ||
                !ReadLittle(file.get(), bytesPerSecond) || !ReadLittle(file.get(), blockAlign) ||
                !ReadLittle(file.get(), format.bitsPerSample) || formatTag != 1)
                return false;
        }
        else if (IsTag(tag, "dep "))
        {
            uint16_t pathLength = 0;
            uint32_t timeLow = 0, timeHigh = 0;
            if (!ReadLittle(file.get(), pathLength))
                return false;
            std::string source(std::min<uint16_t>(pathLength, 255), '\0');
            if (!ReadBytes(file.get(), source.data(), source.size()) ||
                !ReadLittle(file.get(), timeLow) || !ReadLittle(file.get(), timeHigh))
                return false;
            uint64_t current = 0;
            // Any difference from the recorded time rejects the cached copy, so LoadSound goes on
            // to decode the source again.
            platform::GetFileWriteTime(source, &current);
            if ((uint64_t(timeHigh) << 32 | timeLow) != current)
                return false; // the source changed since this copy was made
        }
        else if (IsTag(tag, "xor "))
        {
            if (!ReadLittle(file.get(), key))
                return false;
        }
        else if (IsTag(tag, "data"))
        {
            // The data chunk ends the walk, so any "fmt " or "xor " chunk has to come before it;
            // WriteCachedWAV writes them in that order.
            std::unique_ptr<platform::SoundBuffer> buffer = CreateSlotBuffer(format, chunkSize);
            if (!buffer || !ReadBytes(file.get(), buffer->Samples(), chunkSize))
                return false;
            // Closed before the samples are unscrambled, since nothing more is read.
            file.reset();
            XorBytes(buffer->Samples(), chunkSize, key);
            mSourceSounds[id] = std::move(buffer);
            return true;
        }
        // The next chunk is found from the chunk's start and declared size, whatever a known chunk
        // actually read.
        if (PakSeek(file.get(), long(chunkStart + chunkSize), 0) != 0)
            return false;
    }
    return false;
}

bool DSoundManager::LoadAUSound(int id, const std::string& path)
{
    return LoadAUSound(id, PakOpen(path, "rb"));
}

bool DSoundManager::LoadAUSound(int id, PakFile* opened)
{
    PakFileHolder file(opened, &PakClose);
    if (id < 0 || id >= kMaxSounds)
        return false;
    uint64_t length = 0;
    char tag[4];
    uint32_t dataOffset = 0, dataSize = 0, encoding = 0, rate = 0, channels = 0;
    if (!file || !FileLength(file.get(), length) || !ReadTag(file.get(), tag) ||
        !IsTag(tag, ".snd") || !ReadBig32(file.get(), dataOffset) ||
        !ReadBig32(file.get(), dataSize) || !ReadBig32(file.get(), encoding) ||
        !ReadBig32(file.get(), rate) || !ReadBig32(file.get(), channels))
        return false;
    // The data must lie within the file; sizes are added in 64 bits so nothing wraps.
    if (uint64_t(dataOffset) + dataSize > length || channels > 0xFFFF ||
        PakSeek(file.get(), long(dataOffset), 0) != 0)
        return false;
    // Encoding 1 is mu-law, expanded to 16 bits; encoding 2 is 8-bit linear. Any other encoding is
    // refused.
    const uint16_t bits = encoding == 1 ? 16 : encoding == 2 ? 8 : 0;
    if (bits == 0)
        return false;

    const platform::PcmFormat format{uint16_t(channels), rate, bits};
    std::unique_ptr<platform::SoundBuffer> buffer =
        CreateSlotBuffer(format, uint64_t(bits) * dataSize / 8);
    if (!buffer)
        return false;
    std::vector<uint8_t> raw(dataSize);
    if (!ReadBytes(file.get(), raw.data(), raw.size()))
        return false;
    file.reset();

    uint8_t* samples = buffer->Samples();
    if (encoding == 1)
    {
        for (size_t i = 0; i < raw.size(); ++i)
        {
            const int16_t sample = MuLawSample(raw[i]);
            // memcpy writes the sample in the machine's byte order without an aligned 16-bit
            // store.
            std::memcpy(samples + 2 * i, &sample, 2);
        }
    }
    else
    {
        // AU's 8-bit linear samples are signed; the buffer's are unsigned.
        for (size_t i = 0; i < raw.size(); ++i)
            samples[i] = raw[i] ^ 0x80;
    }
    mSourceSounds[id] = std::move(buffer);
    return true;
}

bool DSoundManager::LoadFMODSound(int id, const std::string& path)
{
    // MP3 files load only when a decoder was given.
    if (id < 0 || id >= kMaxSounds || !mMp3Decoder)
        return false;
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    if (!mMp3Decoder->Decode(path, format, pcm))
        return false;
    std::unique_ptr<platform::SoundBuffer> buffer =
        mDevice ? mDevice->GetMixer().CreateBuffer(format, std::move(pcm)) : nullptr;
    if (!buffer)
        return false;
    mSourceSounds[id] = std::move(buffer);
    return true;
}

bool DSoundManager::WriteCachedWAV(const std::string& cachePath, int id,
                                   const std::string& sourcePath)
{
    // The path length must fit the 16-bit field that the reader reads.
    if (cachePath.empty() || id < 0 || id >= kMaxSounds || !mSourceSounds[id] ||
        sourcePath.size() > 0xFFFF)
        return false;
    const platform::SoundBuffer& buffer = *mSourceSounds[id];
    const platform::PcmFormat& format = buffer.Format();
    const uint32_t dataSize = buffer.Size();
    const uint16_t pathLength = uint16_t(sourcePath.size());
    uint64_t sourceTime = 0;
    platform::GetFileWriteTime(sourcePath, &sourceTime);

    LittleEndianWriter header;
    header.Tag("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for "fmt ", 18 plus
    // the path for "dep ", 9 for "xor " and 8 for the data header, which makes 63 plus the path
    // and the data.
    header.U32(63 + pathLength + dataSize);
    header.Tag("WAVE");
    header.Tag("fmt ");
    header.U32(16);
    header.U16(1);
    header.U16(format.channels);
    header.U32(format.samplesPerSecond);
    header.U32(format.AverageBytesPerSecond());
    header.U16(format.BlockAlign());
    header.U16(format.bitsPerSample);
    header.Tag("dep ");
    // The "dep " body is the 2-byte length, the path and the 8-byte time.
    header.U32(pathLength + 10u);
    header.U16(pathLength);
    header.Text(sourcePath);
    header.U32(uint32_t(sourceTime));
    header.U32(uint32_t(sourceTime >> 32));
    header.Tag("xor ");
    // A one-byte chunk with no pad byte; the reader finds the next chunk by adding this exact
    // size, so the two agree.
    header.U32(1);
    header.U8(kCacheKey);
    header.Tag("data");
    header.U32(dataSize);

    // Written through the plain file system, not the pak layer.
    FILE* out = platform::OpenFile(cachePath, "wb");
    if (!out)
        return false;
    bool written =
        std::fwrite(header.Bytes().data(), 1, header.Bytes().size(), out) == header.Bytes().size();
    // Scrambled a piece at a time: instances may be playing the buffer's samples.
    std::vector<uint8_t> piece;
    // Example: 150000 data bytes go out as pieces of 65536, 65536 and 18928.
    for (uint32_t at = 0; written && at < dataSize; at += uint32_t(piece.size()))
    {
        piece.assign(buffer.Samples() + at,
                     buffer.Samples() + at + std::min<size_t>(kWriteChunk, dataSize - at));
        XorBytes(piece.data(), piece.size(), kCacheKey);
        written = std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
    }
    // The file is always closed, and the result is false if any write or the close failed.
    return std::fclose(out) == 0 && written;
}

} // namespace Dudi
