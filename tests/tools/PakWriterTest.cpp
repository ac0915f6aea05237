/*
 * Checks the archive writer against a byte layout spelled out in full in the tests. The layout is
 * a four-byte header and four zero bytes, then one entry per file (a zero byte, a one-byte name
 * length, the backslash-separated name, a four-byte size and an eight-byte time), then a 0x80 byte
 * and the file contents in entry order. Every stored byte is XORed with 0xF7. SetModified pins
 * each file's time, and FileTime turns those seconds into the stored eight-byte value, so the
 * expected bytes never change.
 */
#include "PakWriter.h"
#include "core/PakFormat.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using testing_support::TempFolder;

// Sets both the access and the modification time to the given second, so the time stored in the
// archive does not depend on when the test runs.
void SetModified(const std::string& path, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Adds a fixed offset to the seconds and counts ten million steps per second; 0 seconds gives
// 116444736000000000.
uint64_t FileTime(time_t seconds)
{
    return (uint64_t(seconds) + 11644473600ull) * 10000000ull;
}

TEST(PakWriter, WritesTheArchiveFormatByteForByte)
{
    TempFolder folder;
    SetModified(folder.Write("in/b.txt", "hi"), 1000000000);
    SetModified(folder.Write("in/A/c.bin", std::string("\0\xff", 2)), 1500000000);

    std::string error;
    ASSERT_TRUE(Dudi::WritePakArchive(folder.Path() + "in", folder.Path() + "out.pak", error))
        << error;

    std::string expected = std::string("\xc0\x4a\xc0\xba", 4) + std::string(4, '\0');
    // A\c.bin is expected first: the zero byte, name length 7, the name with a backslash, then its
    // size 2 as four little-endian bytes.
    expected += std::string("\0\x07", 2) + "A\\c.bin" + std::string("\x02\0\0\0", 4);
    Dudi::PakFormat::AppendU64(expected, FileTime(1500000000));
    expected += std::string("\0\x05", 2) + "b.txt" + std::string("\x02\0\0\0", 4);
    Dudi::PakFormat::AppendU64(expected, FileTime(1000000000));
    // A single 0x80 byte closes the table; the contents then follow in entry order, two bytes for
    // c.bin and two for b.txt.
    expected += '\x80';
    expected += std::string("\0\xff", 2) + "hi";

    const std::string stored = folder.Read("out.pak");
    ASSERT_EQ(stored.size(), expected.size());
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(uint8_t(stored[i]), uint8_t(expected[i]) ^ 0xF7) << "byte " << i;
}

TEST(PakWriter, AnEmptyFolderGivesAnEmptyTable)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() + "in");
    std::string error;
    ASSERT_TRUE(Dudi::WritePakArchive(folder.Path() + "in/", folder.Path() + "e.pak", error));
    std::string expected = std::string("\xc0\x4a\xc0\xba", 4) + std::string(4, '\0') + "\x80";
    for (char& c : expected)
        c = char(uint8_t(c) ^ 0xF7);
    EXPECT_EQ(folder.Read("e.pak"), expected);
}

TEST(PakWriter, RefusesWhatTheFormatCannotHoldAndLeavesNoArchive)
{
    TempFolder folder;
    // The relative name is 120 + 1 + 140 = 261 characters, more than the one-byte length holds, so
    // the writer must fail with 255 in its message.
    folder.Write("in/" + std::string(120, 'a') + "/" + std::string(140, 'b'), "x");
    folder.Write("old.pak", "previous archive");
    std::string error;
    EXPECT_FALSE(Dudi::WritePakArchive(folder.Path() + "in", folder.Path() + "old.pak", error));
    EXPECT_NE(error.find("255"), std::string::npos) << error;
    EXPECT_EQ(folder.Read("old.pak"), "previous archive");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "old.pak.part"));

    EXPECT_FALSE(Dudi::WritePakArchive(folder.Path() + "missing", folder.Path() + "x.pak", error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "x.pak"));
}

TEST(PakWriter, AnArchiveInsideTheFolderIsNotPackedIntoItself)
{
    TempFolder folder;
    folder.Write("a.txt", "a");
    std::string error;
    ASSERT_TRUE(Dudi::WritePakArchive(folder.Path(), folder.Path() + "main.pak", error));
    const std::string first = folder.Read("main.pak");
    // Packing again, with main.pak now inside the packed folder, must give the same bytes, which
    // holds only if the archive itself is left out.
    ASSERT_TRUE(Dudi::WritePakArchive(folder.Path(), folder.Path() + "main.pak", error));
    EXPECT_EQ(folder.Read("main.pak"), first);
}

} // namespace
