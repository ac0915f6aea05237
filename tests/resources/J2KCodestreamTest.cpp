// A JPEG 2000 file's main header weighed against its bytes before the codec library
// sees it: the small fixtures with their SIZ fields changed one at a time.
#include "resources/ImageLib.h"
#include "resources/J2KCodestream.h"

#include "core/PakInterface.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Declares the sanitizer runtime's hook installer. The allocation test below uses it to see the
// size of every block allocated while the reader runs.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onAllocation)(const volatile void*, size_t), void (*onRelease)(const volatile void*));
#endif

namespace
{

namespace ImageLib = Dudi::ImageLib;

// Reads a fixture whole as raw bytes. A file that cannot be opened gives an empty string.
std::string Fixture(const std::string& name)
{
    std::ifstream in("fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the codestream starts in quads.jp2 (after its "jp2c" box header).
constexpr size_t kJp2Codestream = 0x55;
// The SIZ fields' places in a codestream.
constexpr size_t kWidth = 8;
// The tile sizes are 32-bit and the component count 16-bit, matching With32 and With16 below. The
// image height, four bytes past kWidth, has no name of its own and is reached as kWidth + 4.
constexpr size_t kTileWidth = 24;
constexpr size_t kTileHeight = 28;
constexpr size_t kComponents = 40;

// Writes big-endian, as codestream fields are: 0x00080010 at 8 puts the bytes 00 08 00 10 at
// 8..11. It works on a copy, so each case changes only its own bytes. at + 3 must lie inside the
// string.
std::string With32(std::string bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
    return bytes;
}

// The same for 16 bits: 0x0100 becomes the bytes 01 00.
std::string With16(std::string bytes, size_t at, uint16_t value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
    return bytes;
}

// Hands the bytes over as unsigned data with their exact length, so the cut-short cases end where
// the string ends.
bool Fits(const std::string& bytes)
{
    return ImageLib::J2KHeaderFitsItsBytes(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           bytes.size());
}

TEST(J2KCodestream, AHeaderMustDeclareNoMoreThanItsBytesCanHold)
{
    const std::string j2k = Fixture("quads.j2k");
    const std::string jp2 = Fixture("quads.jp2");
    // Pins what the cases count on: the fixture's 353 bytes and the codestream's start at
    // kJp2Codestream in the JP2 file.
    ASSERT_EQ(j2k.size(), 353u);
    ASSERT_EQ(jp2.compare(kJp2Codestream, 4, "\xFF\x4F\xFF\x51"), 0);
    std::string renamedBox = jp2;
    // Changes the last byte of the box type, so no box carries the codestream box's name any more.
    renamedBox[kJp2Codestream - 1] = 'x';
    // The four bytes eight before the codestream hold the box's length. Zero there means the box
    // runs to the end of the file; 4096 claims more bytes than the file has.
    const std::string toTheEnd = With32(jp2, kJp2Codestream - 8, 0);
    const std::string beyondTheEnd = With32(jp2, kJp2Codestream - 8, 4096);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool fits;
    };
    const Case cases[] = {
        {"CodestreamAsMade", j2k, true},
        {"Jp2AsMade", jp2, true},
        {"Jp2LastBoxRunsToTheEnd", toTheEnd, true},
        {"FourTilesOfEight", With32(With32(j2k, kTileWidth, 8), kTileHeight, 8), true},
        // The fuzz finding: 32,769 tiles of 16 x 16 in 353 bytes.
        {"WideImageOfSmallTiles", With32(j2k, kWidth, 0x00080010), false},
        {"Jp2WideImageOfSmallTiles", With32(jp2, kJp2Codestream + kWidth, 0x00080010), false},
        {"TilesOfOnePixel", With32(With32(j2k, kTileWidth, 1), kTileHeight, 1), false},
        {"NoTileWidth", With32(j2k, kTileWidth, 0), false},
        {"MorePixelsThanAnyImage",
         With32(With32(With32(With32(j2k, kWidth, 1u << 16), kWidth + 4, 1u << 16), kTileWidth,
                       1u << 16),
                kTileHeight, 1u << 16),
         false},
        {"NoComponent", With16(j2k, kComponents, 0), false},
        {"FiveComponents", With16(j2k, kComponents, 5), false},
        {"CutInsideSiz", j2k.substr(0, 30), false},
        {"SizLongerThanTheFile", With16(j2k.substr(0, 60), 4, 0x0100), false},
        {"Jp2WithoutCodestreamBox", renamedBox, false},
        {"Jp2BoxBeyondTheEnd", beyondTheEnd, false},
        {"NoSiz", With16(j2k, 2, 0xFF52), false},
    };
    // Each case is checked on its own, and its name in the failure output tells which one broke.
    for (const Case& c : cases)
        EXPECT_EQ(Fits(c.bytes), c.fits) << c.name;
}

#if defined(__SANITIZE_ADDRESS__)
// Set only around ReadJ2KImage, so loading the fixture and opening the file are not measured.
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};

// Keeps the largest single block size requested while gWatching is set, from whichever thread
// allocates.
void NoteAllocation(const volatile void*, size_t size)
{
    if (gWatching.load(std::memory_order_relaxed) &&
        size > gLargest.load(std::memory_order_relaxed))
        gLargest.store(size, std::memory_order_relaxed);
}

// Releases are not measured, but the installer takes both callbacks.
void NoteRelease(const volatile void*) {}

TEST(J2KCodestream, TheReaderRefusesManyTilesInFewBytesBeforeTheLibraryAllocatesForThem)
{
    ASSERT_NE(ImageLib::LoadJ2KCodec(), nullptr) << "libopenjp2.so.7 is part of the install";
    // Static, so the hooks are installed once per process even if the test runs again. A zero
    // result means they were not installed.
    static const int installed =
        __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteRelease);
    ASSERT_NE(installed, 0);
    const std::string bytes = With32(Fixture("quads.j2k"), kWidth, 0x00080010);
    Dudi::PakFile* file = Dudi::PakOpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(file, nullptr);
    gLargest = 0;
    gWatching = true;
    // With 32,769 tiles in 353 bytes, the read must give null without any single block of 1 MiB or
    // more.
    const std::unique_ptr<ImageLib::Image> image = ImageLib::ReadJ2KImage(file);
    gWatching = false;
    Dudi::PakClose(file);
    EXPECT_EQ(image, nullptr);
    EXPECT_LT(gLargest.load(), size_t(1) << 20);
}
#endif

} // namespace
