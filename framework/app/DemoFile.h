// A demo file as a whole: the header (magic, format version, random seed, the program's
// version text), the marker block, the update count at saving, and the command stream's
// bytes. Integers of the header are little-endian; the marker block is written in the
// bit buffer's encoding. Reading refuses what the program could not play, with the
// texts the program shows for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Dudi
{

struct DemoMarker
{
    std::string name;
    int update = 0;
};

struct DemoFile
{
    static constexpr uint32_t kMagic = 0x42BEEF78;
    static constexpr uint32_t kVersion = 2;
    // The longest version text a reader takes; the rest of a longer one is skipped.
    static constexpr size_t kMaxVersionText = 255;

    uint32_t version = kVersion;
    uint32_t seed = 0;
    std::string versionText;
    // Only in files of version 2 and later.
    std::vector<DemoMarker> markers;
    int totalUpdates = 0;
    std::vector<uint8_t> stream;
};

// The file's bytes, always in the current version.
std::string WriteDemoFile(const DemoFile& demo);

// Reads the bytes of a file. With expectedVersionText, a file recorded by another version
// of the program is refused, and so are unknown format versions and update counts beyond
// an int. False with the reason in error: "Invalid demo file." (followed by what is wrong
// when that can be told) or "This demo file appears to be for '<version text>'".
bool ReadDemoFile(const std::string& bytes, const std::string* expectedVersionText, DemoFile& demo,
                  std::string& error);

// The same for a plain file (never through the pak layer); a file that cannot be read
// gives "Demo file not found: <path>", an invalid one "Invalid demo file <path>." and what
// is wrong.
bool LoadDemoFile(const std::string& path, const std::string* expectedVersionText, DemoFile& demo,
                  std::string& error);

} // namespace Dudi
