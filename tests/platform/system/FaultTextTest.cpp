// What the fault handler writes without the heap: hexadecimal and decimal numbers, text
// cut at its buffer, and the module and logical address of a code address in a memory
// map.
#include "platform/system/FaultText.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// The digit count given to Hex is a minimum. 0x1F with 4 gives 001F, and ~0 with 1 still prints
// all sixteen digits. Line appends CR and LF.
TEST(FaultText, WritesNumbersAndLinesAndStopsAtItsBuffer)
{
    char buffer[64];
    platform::FaultText text(buffer, sizeof(buffer));
    text.Hex(0xC0000005, 8);
    text.Put(" ");
    text.Hex(0x1F, 4);
    text.Put(" ");
    text.Hex(0, 1);
    text.Put(" ");
    text.Hex(~0ull, 1);
    text.Put(" ");
    text.Dec(-120);
    text.Put(" ");
    text.Dec(0);
    text.Line();
    EXPECT_STREQ(buffer, "C0000005 001F 0 FFFFFFFFFFFFFFFF -120 0\r\n");

    // An eight-byte buffer holds seven characters and the terminator. Anything written after it is
    // full is dropped, including the later Hex.
    char small[8];
    platform::FaultText cut(small, sizeof(small));
    cut.Put("0123456789");
    cut.Hex(0xABCDEF, 8);
    EXPECT_STREQ(small, "0123456");
    EXPECT_EQ(cut.Length(), 7u);
}

// The map uses the line layout of /proc/self/maps. The last line has no path, which stands for
// anonymous memory.
const char* const kMap =
    "55d0c2a00000-55d0c2a1b000 r--p 00000000 08:01 1234       /opt/game/azure\n"
    "55d0c2a1b000-55d0c2b00000 r-xp 0001b000 08:01 1234       /opt/game/azure\n"
    "55d0c2b00000-55d0c2b20000 r--p 00100000 08:01 1234       /opt/game/azure\n"
    "55d0c3000000-55d0c3100000 rw-p 00000000 00:00 0          [heap]\n"
    "7f0000000000-7f0000028000 r--p 00000000 08:01 99         /usr/lib/libc.so.6\n"
    "7f0000028000-7f00001bd000 r-xp 00028000 08:01 99         /usr/lib/libc.so.6\n"
    "7f00001bd000-7f00001be000 rw-p 00000000 00:00 0 \n";

struct SpotCase
{
    uintptr_t address;
    const char* path;
    int segment;
    uintptr_t offset;
};

TEST(FaultText, FindsTheModuleSegmentAndOffsetOfAnAddress)
{
    // Segments count the mappings of one file from 1. The offset is measured from the start of the
    // file's first mapping, so 0x55d0c2a1b010 minus 0x55d0c2a00000 gives 0x1b010, in segment 2.
    const SpotCase cases[] = {
        {0x55d0c2a1b010, "/opt/game/azure", 2, 0x1b010},
        {0x55d0c2a00000, "/opt/game/azure", 1, 0},
        {0x55d0c2b1ffff, "/opt/game/azure", 3, 0x11ffff},
        {0x7f0000030000, "/usr/lib/libc.so.6", 2, 0x30000},
        // Anonymous memory, the heap and addresses outside every mapping: no module.
        {0x7f00001bd008, "", 0, 0},
        {0x55d0c3000010, "", 0, 0},
        {0x10, "", 0, 0},
    };
    for (const SpotCase& c : cases)
    {
        platform::ModuleSpot spot;
        // FindModuleInMap returns true only when the address lies in a mapping that has a file
        // path.
        EXPECT_EQ(platform::FindModuleInMap(kMap, c.address, spot), c.path[0] != '\0');
        EXPECT_STREQ(spot.path, c.path) << std::hex << c.address;
        EXPECT_EQ(spot.segment, c.segment) << std::hex << c.address;
        EXPECT_EQ(spot.offset, c.offset) << std::hex << c.address;
    }
}

void CodeOfThisProgram() {}

TEST(FaultText, FindsThisProgramsOwnCode)
{
    platform::ModuleSpot spot;
    // The address of a function in this test binary has to resolve to the binary's own file.
    ASSERT_TRUE(platform::FindModule(reinterpret_cast<uintptr_t>(&CodeOfThisProgram), spot));
    EXPECT_STREQ(platform::FileNamePart(spot.path), "platform_tests");
    EXPECT_GE(spot.segment, 1);
}

TEST(FaultText, TakesTheFileNameAfterEitherSeparator)
{
    EXPECT_STREQ(platform::FileNamePart("/usr/lib/libc.so.6"), "libc.so.6");
    EXPECT_STREQ(platform::FileNamePart("C:\\game\\main.exe"), "main.exe");
    EXPECT_STREQ(platform::FileNamePart("plain"), "plain");
    // A path that ends in a separator has an empty file name.
    EXPECT_STREQ(platform::FileNamePart("ends/"), "");
}

} // namespace
