/*
 * Tests PakInterface, the layer that serves reads from mounted pak archives and passes everything
 * else to plain files. The PakTest fixture packs a fixed set of files into main.pak with
 * WritePakArchive and switches the working folder to the temporary folder. It also gathers the
 * layer's debug output, and each test mounts, opens, reads, seeks or searches and compares the
 * result with the packed bytes. Damaged archives are built byte by byte with PakFormat helpers,
 * passed through Scramble, and must be refused with no entry recorded. The last test checks the
 * global gPakInterface and the Pak free functions that use it or fall back to plain streams.
 */
#include "core/PakInterface.h"
#include "PakWriter.h"
#include "core/PakFormat.h"
#include "platform/system/DebugOutput.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using Dudi::PakFile;
using Dudi::PakInterface;
using testing_support::ScopedWorkingFolder;
using testing_support::TempFolder;

// Each step applies the linear congruential rule seed*1103515245+12345 and keeps bits 16 to 23.
// Each seed thus yields a repeatable byte pattern that can hold zero bytes and carriage returns.
std::string Patterned(size_t size, unsigned seed)
{
    std::string bytes;
    for (size_t i = 0; i < size; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        bytes += char(seed >> 16);
    }
    return bytes;
}

// Reference for character and line reads from the archive, which drop every '\r', lone ones
// included.
std::string WithoutCarriageReturns(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// Compares without printing megabytes when they differ.
testing::AssertionResult SameBytes(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return testing::AssertionSuccess();
    // Index of the first differing byte, or the shorter size when one string is a prefix of the
    // other.
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return testing::AssertionFailure() << "sizes " << got.size() << " and " << expected.size()
                                       << ", first difference at byte " << at;
}

struct PackedFile
{
    std::string name;
    std::string bytes;
};

// Built once on first call, and its order gives the indices the tests use: Files()[1] is the
// 10-byte Y.png and Files()[2] the text with mixed line endings. The set also covers an empty
// file, one of 200000 bytes, and a lone '\r'.
const std::vector<PackedFile>& Files()
{
    static const std::vector<PackedFile> files = {
        {"Data/Images/X.png", Patterned(777, 1)},
        {"Data/Images/Y.png", Patterned(10, 2)},
        {"Data/readme.txt", "line one\r\nline two\n\r\n\ra rather long third line\rend"},
        {"Data/Sounds/empty.wav", ""},
        {"Data/big.bin", Patterned(200000, 3)},
        {"Top.TXT", "top\n"},
    };
    return files;
}

// The files packed into "main.pak" in a fresh working folder; they are not on disk
// under their own names, so whatever a read returns came from the archive.
class PakTest : public testing::Test
{
protected:
    // Packs content/ into main.pak while paths are still absolute. mPak exists before SetUp but
    // mounts nothing until a test asks.
    void SetUp() override
    {
        for (const PackedFile& file : Files())
            mFolder.Write("content/" + file.name, file.bytes);
        std::string error;
        ASSERT_TRUE(
            Dudi::WritePakArchive(mFolder.Path() + "content", mFolder.Path() + "main.pak", error))
            << error;
        // From here on, relative names such as main.pak and Data/... resolve inside the temporary
        // folder.
        mWorking = std::make_unique<ScopedWorkingFolder>(mFolder.Path());
        // Collects every debug line, so a test can require silence or look for a given message.
        platform::SetDebugSink([this](const std::string& line) { mDebugLines += line; });
    }
    void TearDown() override
    {
        platform::SetDebugSink(nullptr);
        // Restores the previous working folder before the fixture's TempFolder deletes this one.
        mWorking.reset();
    }

    // Reads in pieces of the given size until FRead returns 0, appending only the count actually
    // read.
    std::string ReadWhole(PakFile* file, size_t chunk)
    {
        std::string bytes;
        std::string buffer(chunk, '\0');
        size_t count;
        while ((count = mPak.FRead(buffer.data(), 1, chunk, file)) > 0)
            bytes.append(buffer, 0, count);
        return bytes;
    }

    TempFolder mFolder;
    std::unique_ptr<ScopedWorkingFolder> mWorking;
    PakInterface mPak;
    std::string mDebugLines;
};

TEST_F(PakTest, EveryFileReadsBackThroughEveryOperation)
{
    ASSERT_TRUE(mPak.MountPakFile("main.pak"));
    // One record per packed file, so none was dropped or duplicated.
    EXPECT_EQ(mPak.mPakRecordMap.size(), Files().size());
    for (const PackedFile& packed : Files())
    {
        SCOPED_TRACE(packed.name);
        const std::string& bytes = packed.bytes;
        const long size = long(bytes.size());
        PakFile* file = mPak.FOpen(packed.name, "rb");
        ASSERT_NE(file, nullptr);
        // A non-null record shows the open was served from the archive, not from disk.
        ASSERT_NE(file->mRecord, nullptr);

        // Whole reads, in odd-sized pieces.
        EXPECT_TRUE(SameBytes(ReadWhole(file, 7), bytes));
        EXPECT_EQ(mPak.FTell(file), size);
        EXPECT_TRUE(mPak.FEof(file));

        // Seeks from every origin, clamped to the file.
        struct Seek
        {
            long offset;
            int origin;
            long position;
        };
        // Each row starts from the position restored after the row before, so for the 10-byte
        // Y.png the SEEK_CUR rows land on 8 and then 6; for the empty file every row lands on 0.
        // LONG_MIN from the current position clamps to 0, and LONG_MAX from the end clamps to the
        // size. The unknown origin 7 still returns 0 and leaves the position at the size set by
        // the row before.
        const Seek seeks[] = {
            {0, SEEK_SET, 0},
            {5, SEEK_SET, std::min(5L, size)},
            {3, SEEK_CUR, std::min(8L, size)},
            {-2, SEEK_CUR, std::max(0L, std::min(8L, size) - 2)},
            {0, SEEK_END, size},
            {-4, SEEK_END, std::max(0L, size - 4)},
            {-100, SEEK_SET, 0},
            {size + 100, SEEK_SET, size},
            {LONG_MIN, SEEK_CUR, 0},
            {LONG_MAX, SEEK_END, size},
            {1, 7, size},
        };
        for (const Seek& seek : seeks)
        {
            SCOPED_TRACE(std::to_string(seek.offset) + " from " + std::to_string(seek.origin));
            EXPECT_EQ(mPak.FSeek(file, seek.offset, seek.origin), 0);
            ASSERT_EQ(mPak.FTell(file), seek.position);
            char piece[5] = {};
            const size_t count = mPak.FRead(piece, 1, sizeof(piece), file);
            // substr clamps at the end, so a read taken at the end compares with an empty string.
            EXPECT_EQ(std::string(piece, count), bytes.substr(size_t(seek.position), 5));
            // The read above moved the position, and the next SEEK_CUR row must start from the
            // expected one.
            mPak.FSeek(file, seek.position, SEEK_SET);
        }

        // Character reads drop carriage returns; pushed-back bytes come again.
        mPak.FSeek(file, 0, SEEK_SET);
        std::string characters;
        for (int c; (c = mPak.FGetC(file)) != EOF;)
            characters += char(c);
        EXPECT_TRUE(SameBytes(characters, WithoutCarriageReturns(bytes)));

        // Lines as fgets gives them, without carriage returns (text files only: a zero
        // byte would end the text early).
        mPak.FSeek(file, 0, SEEK_SET);
        // Files holding a zero byte skip the line check but must still be closed.
        if (bytes.find('\0') != std::string::npos)
        {
            mPak.FClose(file);
            continue;
        }
        std::string lines;
        char line[8];
        // An 8-byte buffer forces long lines to arrive in pieces of at most 7 characters.
        while (char* got = mPak.FGetS(line, sizeof(line), file))
        {
            EXPECT_EQ(got, line);
            const std::string text = line;
            EXPECT_LE(text.size(), sizeof(line) - 1);
            // A newline may only end a piece, as with fgets.
            EXPECT_TRUE(text.find('\n') == std::string::npos || text.back() == '\n') << text;
            lines += text;
        }
        EXPECT_TRUE(SameBytes(lines, WithoutCarriageReturns(bytes)));
        EXPECT_EQ(mPak.FClose(file), 0);
    }
    // Reading packed entries must produce no debug output.
    EXPECT_TRUE(mDebugLines.empty()) << mDebugLines;
}

TEST_F(PakTest, NamesResolveRegardlessOfCaseSlashesAndTheWorkingFolder)
{
    ASSERT_TRUE(mPak.MountPakFile("MAIN.PAK"));
    // An absolute name inside the working folder is made relative before lookup.
    const std::string absolute = std::filesystem::current_path().string() + "/Data/Images/X.png";
    for (const std::string& name :
         {std::string("Data/Images/X.png"), std::string("data\\images\\\\x.PNG"),
          std::string("data//sounds/../images/x.png"), absolute})
    {
        SCOPED_TRACE(name);
        // Upper-case R and a t in the mode still select reading from the archive.
        PakFile* file = mPak.FOpen(name, "Rt");
        ASSERT_NE(file, nullptr);
        EXPECT_NE(file->mRecord, nullptr);
        EXPECT_EQ(ReadWhole(file, 100), Files()[0].bytes);
        mPak.FClose(file);
    }
    // Names above the working folder are not the archive's.
    EXPECT_EQ(mPak.FOpen("../Data/Images/X.png", "rb"), nullptr);
    EXPECT_EQ(mPak.FOpen("x/../../Data/Images/X.png", "rb"), nullptr);
}

TEST(PakPath, CanonicalNames)
{
    TempFolder folder;
    ScopedWorkingFolder working(folder.Path());
    const std::string here = std::filesystem::current_path().string();
    // Canonical names are upper case with backslashes and single separators. Each .. removes the
    // whole component before it, while a leading .. and each . are kept. The working folder is
    // stripped from absolute names, and other absolute names keep their leading separator. A byte
    // above 0x7F passes through without a case change.
    const std::pair<std::string, std::string> cases[] = {
        {"Data/Images/X.png", "DATA\\IMAGES\\X.PNG"},
        {"data\\images\\\\x.png", "DATA\\IMAGES\\X.PNG"},
        {"A/B/../D", "A\\D"},
        {"AB/../D", "D"},
        {"A/B/C/../../D", "A\\D"},
        {"../x.png", "..\\X.PNG"},
        {"../../x", "..\\..\\X"},
        {"a/../../x", "..\\X"},
        {"./a", ".\\A"},
        {"a/./b", "A\\.\\B"},
        {"a/.hidden", "A\\.HIDDEN"},
        {"caf\xe9.txt", "CAF\xe9.TXT"},
        {here + "/Data/X.png", "DATA\\X.PNG"},
        {"/elsewhere//data/x.png", "\\ELSEWHERE\\DATA\\X.PNG"},
        {"", ""},
    };
    for (const auto& [path, canonical] : cases)
        EXPECT_EQ(Dudi::CanonicalizePakPath(path), canonical) << path;
}

TEST_F(PakTest, WritingAndUnknownNamesGoToPlainFiles)
{
    ASSERT_TRUE(mPak.MountPakFile("main.pak"));
    std::filesystem::create_directories("Data");
    // A writing mode never consults the archive: the lower-case name ends up in the existing Data
    // folder on disk, with no record.
    PakFile* file = mPak.FOpen("data/readme.txt", "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mRecord, nullptr);
    std::fputs("written", file->mFile);
    mPak.FClose(file);
    EXPECT_EQ(mFolder.Read("Data/readme.txt"), "written");

    // Reading still comes from the archive, which the plain file does not change.
    file = mPak.FOpen("data/readme.txt", "r");
    // Still the packed bytes, not the word just written.
    EXPECT_EQ(ReadWhole(file, 64), Files()[2].bytes);
    mPak.FClose(file);

    // A plain file read through the same operations keeps its carriage returns in
    // lines, as the standard streams do.
    file = mPak.FOpen("content/Data/readme.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mRecord, nullptr);
    char line[64];
    ASSERT_NE(mPak.FGetS(line, sizeof(line), file), nullptr);
    EXPECT_STREQ(line, "line one\r\n");
    EXPECT_EQ(mPak.FSeek(file, 0, SEEK_END), 0);
    EXPECT_EQ(mPak.FTell(file), long(Files()[2].bytes.size()));
    mPak.FClose(file);

    // A name found in neither the archive nor the folder gives null.
    EXPECT_EQ(mPak.FOpen("Data/missing.txt", "rb"), nullptr);
    EXPECT_EQ(mPak.FOpenW(L"Data/readme.txt", L"rb"), nullptr);
}

TEST_F(PakTest, ReadsStopAtTheEndOfTheEntry)
{
    ASSERT_TRUE(mPak.MountPakFile("main.pak"));
    PakFile* file = mPak.FOpen("Data/Images/Y.png", "rb"); // 10 bytes
    ASSERT_NE(file, nullptr);

    // Pushing back at offset 0 returns the character, but the position cannot move before the
    // start.
    EXPECT_EQ(mPak.UnGetC('q', file), 'q');
    EXPECT_EQ(mPak.FTell(file), 0);
    uint32_t words[4] = {};
    // Four 4-byte items ask for 16 bytes, and only two whole items fit in 10. The position still
    // moves to the end, consuming the two trailing bytes.
    EXPECT_EQ(mPak.FRead(words, 4, 4, file), 2u);
    EXPECT_EQ(mPak.FTell(file), 10);
    EXPECT_TRUE(mPak.FEof(file));
    EXPECT_EQ(mPak.FGetC(file), EOF);
    char line[4];
    EXPECT_EQ(mPak.FGetS(line, sizeof(line), file), nullptr);

    // Three pushed-back characters are read again, from the archive's bytes.
    const std::string& bytes = Files()[1].bytes;
    for (int i = 0; i < 3; ++i)
        mPak.UnGetC('?', file);
    // Three steps back from 10 give 7, and stepping back also clears end-of-file.
    EXPECT_EQ(mPak.FTell(file), 7);
    EXPECT_FALSE(mPak.FEof(file));
    for (int i = 7; i < 10; ++i)
        EXPECT_EQ(mPak.FGetC(file), uint8_t(bytes[size_t(i)]));
    EXPECT_TRUE(mPak.FEof(file));

    mPak.FSeek(file, 0, SEEK_SET);
    // Zero-sized items read nothing. Then 3-byte items fit three times into 10 bytes, again ending
    // at offset 10.
    EXPECT_EQ(mPak.FRead(words, 0, 4, file), 0u);
    EXPECT_EQ(mPak.FRead(words, 3, 4, file), 3u);
    EXPECT_EQ(mPak.FTell(file), 10);

    wchar_t wide[4] = {L'a', L'b', L'c', 0};
    // At end of file, FGetSW still returns the buffer and leaves its contents as they were.
    EXPECT_EQ(mPak.FGetSW(wide, 4, file), wide);
    EXPECT_EQ(std::wstring(wide), L"abc");
    mPak.FClose(file);
}

TEST_F(PakTest, TheArchiveMountedLastServesASharedName)
{
    mFolder.Write("second/Top.txt", "second top");
    mFolder.Write("second/Extra.txt", "extra");
    std::string error;
    ASSERT_TRUE(
        Dudi::WritePakArchive(mFolder.Path() + "second", mFolder.Path() + "second.pak", error));
    ASSERT_TRUE(mPak.MountPakFile("main.pak"));
    ASSERT_TRUE(mPak.MountPakFile("second.pak"));
    // Each successful mount adds one collection.
    EXPECT_EQ(mPak.mPakCollections.size(), 2u);

    // Both archives hold TOP.TXT under the same canonical key. The one mounted later serves it,
    // and its record keeps its own spelling, Top.txt.
    PakFile* top = mPak.FOpen("top.txt", "rb");
    EXPECT_EQ(ReadWhole(top, 64), "second top");
    EXPECT_EQ(top->mRecord->mFileName, "Top.txt");
    mPak.FClose(top);
    PakFile* image = mPak.FOpen("Data/Images/Y.png", "rb");
    // Names found only in the first archive are still served from it.
    EXPECT_EQ(ReadWhole(image, 64), Files()[1].bytes);
    mPak.FClose(image);
}

// Collects the names from one search, and the attributes when asked, then expects the close to
// succeed. A pattern that finds nothing returns an empty list without a handle.
std::vector<std::string> FindAll(PakInterface& pak, const std::string& pattern,
                                 std::vector<uint32_t>* attributes = nullptr)
{
    std::vector<std::string> names;
    Dudi::PakFindResult result;
    Dudi::PakFindData* find = pak.FindFirstFile(pattern, result);
    if (!find)
        return names;
    do
    {
        names.push_back(result.mFileName);
        if (attributes)
            attributes->push_back(result.mFileAttributes);
    } while (pak.FindNextFile(find, result));
    EXPECT_TRUE(pak.FindClose(find));
    return names;
}

using Names = std::vector<std::string>;

TEST_F(PakTest, FindsReportArchiveEntriesInKeyOrderThenTheFileSystem)
{
    ASSERT_TRUE(mPak.MountPakFile("main.pak"));
    mFolder.Write("Data/Images/disk.png", "on disk");
    mFolder.Write("Data/Images/X.png", "also on disk");

    std::vector<uint32_t> attributes;
    // Archive entries come first, in canonical-key order, and report attribute 0. Disk files
    // follow with 0x80, so X.png appears once from each source.
    EXPECT_EQ(FindAll(mPak, "data/images/*.png", &attributes),
              (Names{"X.png", "Y.png", "X.png", "disk.png"}));
    EXPECT_EQ(attributes, (std::vector<uint32_t>{0, 0, 0x80, 0x80}));
    // The prefix reaches into sub-folders; ".*" and an empty end match everything.
    EXPECT_EQ(FindAll(mPak, "Data/*.*"),
              (Names{"big.bin", "X.png", "Y.png", "readme.txt", "empty.wav", "Images"}));
    EXPECT_EQ(FindAll(mPak, "data/*"),
              (Names{"big.bin", "X.png", "Y.png", "readme.txt", "empty.wav", "Images"}));
    // The star reaches any depth in the archive, and DATA\README.TXT sorts before TOP.TXT.
    EXPECT_EQ(FindAll(mPak, "*.TXT"), (Names{"readme.txt", "Top.TXT"}));
    // Without a star only the file system is searched.
    EXPECT_EQ(FindAll(mPak, "data/images/x.png"), (Names{"X.png"}));
    // readme.txt exists only in the archive, so a search without a star finds nothing.
    EXPECT_EQ(FindAll(mPak, "data/readme.txt"), Names{});
    EXPECT_EQ(FindAll(mPak, "nothing/*.png"), Names{});

    Dudi::PakFindResult result;
    Dudi::PakFindData* find = mPak.FindFirstFile("data/big.*", result);
    ASSERT_NE(find, nullptr);
    // The size comes from the record, split into 32-bit low and high halves, and the time is the
    // record's own.
    EXPECT_EQ(result.mFileSizeLow, 200000u);
    EXPECT_EQ(result.mFileSizeHigh, 0u);
    EXPECT_EQ(result.mLastWriteTime, mPak.mPakRecordMap.at("DATA\\BIG.BIN").mFileTime);
    EXPECT_GT(result.mLastWriteTime, 116444736000000000ull); // after 1970
    mPak.FindClose(find);
}

// Archives damaged in the ways a truncated copy or a broken writer leaves them.
std::string Header(uint32_t magic = Dudi::PakFormat::kMagic, uint32_t version = 0)
{
    // Eight bytes: the magic, then the version, each written by AppendU32; the defaults give a
    // valid magic and version 0.
    std::string bytes;
    Dudi::PakFormat::AppendU32(bytes, magic);
    Dudi::PakFormat::AppendU32(bytes, version);
    return bytes;
}

// One table entry: a zero flag byte, a one-byte name length, the name, a 32-bit size and a 64-bit
// time of 0. For a.txt that makes 7 bytes before the size, which SizeCutOff relies on.
std::string Entry(const std::string& name, uint32_t size)
{
    std::string bytes = std::string(1, '\0') + char(name.size()) + name;
    Dudi::PakFormat::AppendU32(bytes, size);
    Dudi::PakFormat::AppendU64(bytes, 0);
    return bytes;
}

// A label for the test name, the bytes before scrambling, and a fragment the refusal message must
// contain.
struct DamagedArchive
{
    const char* label;
    std::string plain;
    const char* reason;
};

class DamagedArchiveTest : public testing::TestWithParam<DamagedArchive>
{
};

TEST_P(DamagedArchiveTest, IsRefusedWithoutReadingOutOfBounds)
{
    TempFolder folder;
    ScopedWorkingFolder working(folder.Path());
    std::string bytes = GetParam().plain;
    // The layout is passed through Scramble before it is written, as the valid archives in the
    // mount tests below are.
    Dudi::PakFormat::Scramble(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    folder.Write("main.pak", bytes);
    // A plain file with an entry's name shows that a refused mount still lets opens fall back to
    // disk.
    folder.Write("Data/a.txt", "plain file");

    std::string lines;
    platform::SetDebugSink([&](const std::string& line) { lines += line; });
    PakInterface pak;
    const bool mounted = pak.MountPakFile("main.pak");
    platform::SetDebugSink(nullptr);

    EXPECT_FALSE(mounted);
    EXPECT_NE(lines.find("Pak archive main.pak refused: "), std::string::npos) << lines;
    EXPECT_NE(lines.find(GetParam().reason), std::string::npos) << lines;
    // No entry from a partly read table may remain after a refusal.
    EXPECT_TRUE(pak.mPakRecordMap.empty());
    EXPECT_TRUE(pak.mPakCollections.empty());
    PakFile* file = pak.FOpen("data/A.TXT", "rb");
    ASSERT_NE(file, nullptr);
    char text[16] = {};
    EXPECT_EQ(pak.FRead(text, 1, sizeof(text), file), 10u);
    EXPECT_STREQ(text, "plain file");
    pak.FClose(file);
}

// A 0x80 flag byte after the entries closes the table, and NoEndOfTable leaves it out. NameCutOff
// claims a 200-byte name but holds 6, and SizeCutOff stops two bytes into the size. The size rows
// need 11, 4+7=11 and 0xFFFFFFFF bytes where the data holds 10, 10 and 1.
INSTANTIATE_TEST_SUITE_P(
    Pak, DamagedArchiveTest,
    testing::Values(
        DamagedArchive{"Empty", "", "too short"},
        DamagedArchive{"CutInTheHeader", Header().substr(0, 6), "too short"},
        DamagedArchive{"WrongMagic", Header(0xBAC04AC1) + "\x80", "wrong magic number"},
        DamagedArchive{"VersionOne", Header(Dudi::PakFormat::kMagic, 1) + "\x80", "version 1"},
        DamagedArchive{"NoEndOfTable", Header() + Entry("a.txt", 0), "no end"},
        DamagedArchive{"NameCutOff", Header() + std::string("\0\xc8", 2) + "Data\\a", "cut off"},
        DamagedArchive{"SizeCutOff", Header() + Entry("a.txt", 1).substr(0, 9), "cut off"},
        DamagedArchive{"EntryPastTheEnd",
                       Header() + Entry("Data\\a.txt", 11) + "\x80" + "0123456789",
                       "runs past the end"},
        DamagedArchive{"LaterEntryPastTheEnd",
                       Header() + Entry("Data\\a.txt", 4) + Entry("b", 7) + "\x80" + "0123456789",
                       "\"b\" runs past the end"},
        DamagedArchive{"HugeSize", Header() + Entry("Data\\a.txt", 0xFFFFFFFF) + "\x80" + "x",
                       "runs past the end"}),
    [](const testing::TestParamInfo<DamagedArchive>& info) { return info.param.label; });

TEST(PakMount, SpecialTablesAndMissingArchives)
{
    TempFolder folder;
    ScopedWorkingFolder working(folder.Path());
    // A 0xff flag byte ends the table before the entry after it, so never.txt is never recorded.
    std::string ended = Header() + "\xff" + Entry("never.txt", 0) + "\x80";
    Dudi::PakFormat::Scramble(reinterpret_cast<unsigned char*>(ended.data()), ended.size());
    folder.Write("ended.pak", ended);

    PakInterface pak;
    // A table that ends at once mounts with no entries.
    EXPECT_TRUE(pak.MountPakFile("ended.pak"));
    EXPECT_TRUE(pak.mPakRecordMap.empty());
    // Nothing in the layer opens the archive itself from its mapping.
    PakFile* self = pak.FOpen("ended.pak", "rb");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->mRecord, nullptr);
    pak.FClose(self);
    // A missing archive fails without adding a collection, leaving only the one from ended.pak.
    EXPECT_FALSE(pak.MountPakFile("missing.pak"));
    EXPECT_EQ(pak.mPakCollections.size(), 1u);
}

TEST(PakMount, EntryNamesWrittenWithSlashesAreFoundAsAnyOther)
{
    TempFolder folder;
    ScopedWorkingFolder working(folder.Path());
    // One name is written with slashes and one with backslashes, and the data bytes abcde hold 3
    // and then 2.
    std::string bytes = Header() + Entry("data/levels/one.xml", 3) + Entry("data\\two.xml", 2) +
                        "\x80" + "abcde";
    Dudi::PakFormat::Scramble(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    folder.Write("main.pak", bytes);

    PakInterface pak;
    ASSERT_TRUE(pak.MountPakFile("main.pak"));
    for (const char* name : {"data/levels/one.xml", "DATA\\Levels\\One.xml", "data\\two.xml",
                             "data/two.xml"})
    {
        PakFile* file = pak.FOpen(name, "rb");
        ASSERT_NE(file, nullptr) << name;
        EXPECT_NE(file->mRecord, nullptr) << name;
        pak.FClose(file);
    }
    // The key is canonical, while the record keeps the name as written with its slashes turned
    // into backslashes.
    EXPECT_EQ(pak.mPakRecordMap.at("DATA\\LEVELS\\ONE.XML").mFileName, "data\\levels\\one.xml");
}

TEST_F(PakTest, AccessorsUseThePublishedLayerOrPlainStreams)
{
    // The fixture's own mPak is not the published layer; gPakInterface is set up outside this
    // test.
    ASSERT_EQ(Dudi::LookupPakInterface(), Dudi::gPakInterface);
    EXPECT_NE(Dudi::LookupPakInterface(), &mPak);

    // A fresh program layer publishes itself again.
    delete Dudi::gPakInterface;
    Dudi::gPakInterface = new PakInterface;
    ASSERT_EQ(Dudi::LookupPakInterface(), Dudi::gPakInterface);
    ASSERT_TRUE(Dudi::gPakInterface->MountPakFile("main.pak"));

    const std::string& text = Files()[2].bytes;
    // The first pass goes through the global layer. Its last steps delete and clear the global, so
    // the second pass reads the copy on disk through plain streams.
    for (const bool withLayer : {true, false})
    {
        SCOPED_TRACE(withLayer ? "through the layer" : "plain streams");
        const std::string name = withLayer ? "Data/readme.txt" : "content/Data/readme.txt";
        PakFile* file = Dudi::PakOpen(name, "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->mRecord != nullptr, withLayer);
        EXPECT_EQ(Dudi::PakSeek(file, 0, SEEK_END), 0);
        EXPECT_EQ(Dudi::PakTell(file), long(text.size()));
        EXPECT_EQ(Dudi::PakSeek(file, -3, SEEK_END), 0);
        // The text ends in end, so three bytes from the end is e.
        EXPECT_EQ(Dudi::PakGetC(file), 'e');
        EXPECT_EQ(Dudi::PakUnGetC('e', file), 'e');
        char tail[8] = {};
        // The pushed-back e is read again with n and d, and the read stops at the end of the data.
        EXPECT_EQ(Dudi::PakRead(tail, 1, sizeof(tail), file), 3u);
        EXPECT_STREQ(tail, "end");
        EXPECT_TRUE(Dudi::PakEof(file));
        EXPECT_EQ(Dudi::PakClose(file), 0);

        delete Dudi::gPakInterface;
        Dudi::gPakInterface = nullptr;
        ASSERT_EQ(Dudi::LookupPakInterface(), nullptr);
    }
    // With no layer the archive name is not found, since no plain file has that name.
    EXPECT_EQ(Dudi::PakOpen("Data/readme.txt", "rb"), nullptr);
    // A fresh layer is published again for the tests that follow.
    Dudi::gPakInterface = new PakInterface;
}

} // namespace
