/*
 * Builds sound files as byte strings. Small packers turn integers into little- or big-endian
 * bytes, the chunk helpers wrap those bytes in tagged, sized RIFF chunks, and Riff and Wav
 * assemble a whole WAVE file from them. Au builds a Sun AU header followed by its data. Fixtures
 * are read whole from the folder the build names.
 */
#include "SoundTestFiles.h"

#include <fstream>
#include <sstream>

namespace sound_testing
{

std::string Le16(uint16_t value)
{
    // Low byte first: 0x1234 gives the bytes 0x34, 0x12.
    return {char(value & 0xFF), char(value >> 8)};
}

std::string Le32(uint32_t value)
{
    // Two little-endian halves, low half first, so 0x00010002 gives 02 00 01 00.
    return Le16(uint16_t(value)) + Le16(uint16_t(value >> 16));
}

std::string Be32(uint32_t value)
{
    // High byte first; each char conversion keeps only the low 8 bits of the shifted value.
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string Pcm16(const std::vector<int16_t>& samples)
{
    std::string bytes;
    for (const int16_t sample : samples)
        bytes += Le16(uint16_t(sample));
    return bytes;
}

std::string ChunkWithSize(const char* tag, uint32_t size, const std::string& bytes)
{
    // The size is written as given rather than taken from bytes, which lets a test build a chunk
    // that misstates its length.
    return std::string(tag, 4) + Le32(size) + bytes;
}

std::string Chunk(const char* tag, const std::string& bytes)
{
    return ChunkWithSize(tag, uint32_t(bytes.size()), bytes);
}

std::string FmtChunk(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Bytes per frame: mono 16-bit gives 2 and stereo 16-bit gives 4, so the byte rate that
    // follows is 44100 * 4 = 176400 for stereo at 44100.
    const uint16_t align = uint16_t(channels * bits / 8);
    return Chunk("fmt ", Le16(formatTag) + Le16(channels) + Le32(rate) + Le32(rate * align) +
                             Le16(align) + Le16(bits));
}

std::string Riff(const std::string& chunks)
{
    // The RIFF size counts the WAVE tag plus the chunks, hence the added 4.
    return "RIFF" + Le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}

std::string Wav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& pcm)
{
    // Format tag 1 is plain PCM.
    return Riff(FmtChunk(1, channels, rate, bits) + Chunk("data", pcm));
}

std::string Au(uint32_t dataOffset, uint32_t dataSize, uint32_t encoding, uint32_t rate,
               uint32_t channels, const std::string& data)
{
    std::string bytes =
        ".snd" + Be32(dataOffset) + Be32(dataSize) + Be32(encoding) + Be32(rate) + Be32(channels);
    // A data offset past the 24-byte header is padded with zeros; a smaller offset leaves the
    // header as is, so the data then starts at byte 24 whatever the field says.
    if (bytes.size() < dataOffset)
        bytes.resize(dataOffset, '\0');
    return bytes + data;
}

std::string FixturePath(const std::string& name)
{
    return std::string(DUDI_SOUND_FIXTURES) + "/" + name;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // Copies every byte through the stream buffer, so binary data passes through unchanged.
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace sound_testing
