// Helpers of the sound tests: sound files built byte by byte, the committed fixtures,
// and a working folder of a test's own.
#pragma once

#include "support/ScopedWorkingFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sound_testing
{

// Little-endian (WAV) and big-endian (AU) packing.
std::string Le16(uint16_t value);
std::string Le32(uint32_t value);
std::string Be32(uint32_t value);

// 16-bit little-endian samples.
std::string Pcm16(const std::vector<int16_t>& samples);

// A RIFF/WAVE file from chunks given in order; Chunk gives a tag, its size field and
// its bytes (size and bytes may disagree on purpose).
std::string Chunk(const char* tag, const std::string& bytes);
std::string ChunkWithSize(const char* tag, uint32_t size, const std::string& bytes);
std::string FmtChunk(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits);
std::string Riff(const std::string& chunks);
// A plain PCM WAV file.
std::string Wav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& pcm);

// A Sun AU file: the header's five fields, then the data.
std::string Au(uint32_t dataOffset, uint32_t dataSize, uint32_t encoding, uint32_t rate,
               uint32_t channels, const std::string& data);

// A committed fixture's full path.
std::string FixturePath(const std::string& name);
std::string ReadFile(const std::string& path);

using testing_support::ScopedWorkingFolder;

} // namespace sound_testing
