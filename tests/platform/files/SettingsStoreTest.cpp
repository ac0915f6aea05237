/*
 * Tests a settings store that keeps typed values under backslash-separated keys and saves them as
 * a text file below the settings root. Every test starts with that root removed and collects debug
 * output through a sink, so it can check both what a fresh store reads back and what was reported.
 * Changes are held in memory until Flush, or until the store is destroyed, and then the whole file
 * is replaced. Leftover temporaries are cleared at the first Read, not when the store is built.
 */
#include "platform/files/SettingsStore.h"
#include "platform/files/Folders.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/WinCodes.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{

using platform::SettingsStore;
using platform::SettingsValue;
namespace RegType = platform::RegType;

// Some tests pass the same key with forward slashes and a trailing slash, and the stores built
// from either form share one file.
const char kKey[] = "Quillbrook\\Coralia";

// The bytes may hold zeros, so callers that need embedded zeros pass an explicit length when they
// build the string.
SettingsValue Value(uint32_t type, const std::string& bytes)
{
    SettingsValue value;
    value.type = type;
    value.bytes = bytes;
    return value;
}

// Reads the file as raw bytes. A missing file gives an empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes the parent folders first, so a file can be written by hand before any store has created
// them.
void Spit(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every test starts from an empty settings folder.
class SettingsStoreTest : public testing::Test
{
protected:
    // Removing the root means each test starts with no file at all. The sink appends every debug
    // line to mDebugLines so that tests can search it.
    void SetUp() override
    {
        std::filesystem::remove_all(platform::SettingsRoot("Quillbrook", "Coralia"));
        platform::SetDebugSink([this](const std::string& line) { mDebugLines += line; });
    }
    // The sink captures this fixture, so it has to be cleared before the fixture is destroyed.
    void TearDown() override { platform::SetDebugSink(nullptr); }

    std::string mDebugLines;
};

TEST_F(SettingsStoreTest, EveryTypeAndByteSurvivesANewStore)
{
    // The bytes 0 to 255 include NUL, line breaks, '=', '[' and '%', which the text format has to
    // escape.
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);
    // The names use the file's own syntax characters, a lone high byte and a newline. The values
    // include a two-byte Dword and type 7 with embedded zeros, and each must come back exactly as
    // written.
    const std::pair<std::string, SettingsValue> values[] = {
        {"MusicVolume", Value(RegType::Dword, std::string("\x55\0\0\0", 4))},
        {"Big", Value(RegType::Dword, "\xff\xff\xff\xff")},
        {"Text", Value(RegType::Sz, allBytes)},
        {"Blob", Value(RegType::Binary, allBytes)},
        {"Short", Value(RegType::Dword, "\x01\x02")},
        {"Other", Value(7, std::string("a\0b\0\0", 5))},
        {"Empty", Value(RegType::Sz, "")},
        {"odd = [name]; 100% \\ \xe9\n", Value(RegType::Sz, "x")},
        {"", Value(RegType::Binary, "default value")},
    };
    {
        // No Flush is called. This store writes the file when it is destroyed at the closing
        // brace.
        SettingsStore store(kKey);
        for (const auto& [name, value] : values)
        {
            ASSERT_TRUE(store.Write("", name, value)) << name;
            ASSERT_TRUE(store.Write("Test3D", name, value)) << name;
        }
    }
    SettingsStore store(kKey);
    EXPECT_EQ(store.FilePath(), platform::SettingsRoot("Quillbrook", "Coralia") + "settings.cfg");
    for (const std::string subKey : {"", "Test3D"})
    {
        for (const auto& [name, value] : values)
        {
            SCOPED_TRACE(subKey + "/" + name);
            SettingsValue read;
            ASSERT_TRUE(store.Read(subKey, name, read));
            EXPECT_EQ(read.type, value.type);
            EXPECT_EQ(read.bytes, value.bytes);
        }
    }
    // Plain readable text: one line per value.
    const std::string text = Slurp(store.FilePath());
    // The Dword bytes 55 00 00 00 are read as little-endian 0x55, which is 85. FF FF FF FF gives
    // 4294967295.
    EXPECT_NE(text.find("\nMusicVolume=dword:85\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nBig=dword:4294967295\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[Test3D]\n"), std::string::npos) << text;
    // Reading a file the store wrote itself must report nothing.
    EXPECT_TRUE(mDebugLines.empty()) << mDebugLines;
}

TEST_F(SettingsStoreTest, FileIsPrivateAndNamesIgnoreCase)
{
    SettingsStore store("Quillbrook/Coralia/");
    ASSERT_TRUE(store.Write("Group\\Inner", "Volume", Value(RegType::Sz, "a")));
    // Doubled and trailing backslashes and a different case still name the same key and value, so
    // this write overwrites "a" with "b".
    ASSERT_TRUE(store.Write("GROUP\\\\inner\\", "VOLUME", Value(RegType::Sz, "b")));
    ASSERT_TRUE(store.Flush());

    struct stat st;
    ASSERT_EQ(stat(store.FilePath().c_str(), &st), 0);
    // The permission bits allow only the owner to read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SettingsStore again(kKey);
    SettingsValue read;
    ASSERT_TRUE(again.Read("group\\INNER", "volume", read));
    EXPECT_EQ(read.bytes, "b");
    // Keys are matched whole, so a parent key does not find a value stored in its child.
    EXPECT_FALSE(again.Read("Group", "Volume", read));
    EXPECT_FALSE(again.Read("Group\\Inner", "Missing", read));
    // The name keeps the case it was created with.
    EXPECT_NE(Slurp(again.FilePath()).find("[Group\\Inner]\nVolume=sz:b\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, DeletedValuesStayDeleted)
{
    SettingsStore store(kKey);
    ASSERT_TRUE(store.Write("", "Is3D", Value(RegType::Dword, std::string(4, '\1'))));
    ASSERT_TRUE(store.Write("", "Keep", Value(RegType::Dword, std::string(4, '\2'))));
    // Delete ignores case. The second call returns false because the value is already gone.
    EXPECT_TRUE(store.Delete("", "is3d"));
    EXPECT_FALSE(store.Delete("", "Is3D"));
    // Deleting from a key that does not exist returns false and does not create the key.
    EXPECT_FALSE(store.Delete("NoSuchKey", "Keep"));
    ASSERT_TRUE(store.Flush());

    SettingsStore again(kKey);
    SettingsValue read;
    EXPECT_FALSE(again.Read("", "Is3D", read));
    EXPECT_TRUE(again.Read("", "Keep", read));
}

TEST_F(SettingsStoreTest, KeysMapToFoldersBelowTheSettingsRoot)
{
    const std::string root = platform::SettingsRoot("x", "y");
    // Strips the trailing "x/y/" to get the folder above every key, so the expected paths hold
    // wherever the root lies.
    const std::string config = root.substr(0, root.size() - std::string("x/y/").size());
    EXPECT_EQ(SettingsStore("Solo").FilePath(), config + "Solo/settings.cfg");
    EXPECT_EQ(SettingsStore("A\\B\\C").FilePath(), config + "A/B/C/settings.cfg");
    // Parts that would leave the settings root are dropped.
    EXPECT_EQ(SettingsStore("..\\..\\etc/./x").FilePath(), config + "etc/x/settings.cfg");

    // Once the ".." parts are dropped no part is left, so there is no file path and both Write and
    // Read fail.
    SettingsStore none("\\..\\");
    EXPECT_EQ(none.FilePath(), "");
    EXPECT_FALSE(none.Write("", "x", Value(RegType::Sz, "x")));
    SettingsValue read;
    EXPECT_FALSE(none.Read("", "x", read));
}

TEST_F(SettingsStoreTest, WithoutAHomeValuesLiveInMemoryAndNothingIsWritten)
{
    testing_support::TempFolder folder;
    const std::string open = folder.Path() + "open";
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // Mode 01777 lets every user write to the folder. The store must refuse to keep files there.
    ASSERT_EQ(chmod(open.c_str(), 01777), 0);
    testing_support::ScopedEnv home("HOME", open.c_str());
    // With XDG_CONFIG_HOME unset, the settings root is taken from HOME.
    testing_support::ScopedEnv config("XDG_CONFIG_HOME", nullptr);

    SettingsStore store(kKey);
    EXPECT_EQ(store.FilePath(), "");
    // Without a file, Write, Read and Flush still succeed, but the values live only in memory.
    EXPECT_TRUE(store.Write("Sub", "Name", Value(RegType::Sz, "Marlin")));
    SettingsValue read;
    ASSERT_TRUE(store.Read("Sub", "Name", read));
    EXPECT_EQ(read.bytes, "Marlin");
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(std::filesystem::is_empty(open));
    EXPECT_NE(mDebugLines.find("Settings and progress are not saved: the home folder \"" + open +
                               "\" can be written by every user"),
              std::string::npos)
        << mDebugLines;
}

TEST_F(SettingsStoreTest, HandEditedFilesAreRead)
{
    const std::string path = SettingsStore(kKey).FilePath();
    // The file mixes CRLF and LF line ends, a comment and a blank line. The escape %20 decodes to
    // a space, and the hex digits come in both cases.
    Spit(path, "; my settings\r\n\r\nScreenMode=dword:1\r\n[Test3D]\r\nWarning=sz:slow%20card\r\n"
               "Guid=binary:00FFa0\n");
    SettingsStore store(kKey);
    SettingsValue read;
    ASSERT_TRUE(store.Read("", "ScreenMode", read));
    // dword:1 comes back as four little-endian bytes.
    EXPECT_EQ(read.bytes, std::string("\1\0\0\0", 4));
    ASSERT_TRUE(store.Read("Test3D", "Warning", read));
    EXPECT_EQ(read.bytes, "slow card");
    ASSERT_TRUE(store.Read("Test3D", "Guid", read));
    EXPECT_EQ(read.bytes, std::string("\0\xff\xa0", 3));
    EXPECT_TRUE(mDebugLines.empty()) << mDebugLines;
}

// The identity of the file on disk: a new one each time the file is replaced.
ino_t FileIdentity(const std::string& path)
{
    struct stat st;
    // Returns 0 when stat fails, so a missing file never matches a real identity.
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(SettingsStoreTest, ABurstOfChangesReachesTheFileOnceAtTheFlush)
{
    auto store = std::make_unique<SettingsStore>(kKey);
    const std::string path = store->FilePath();
    for (const char* name : {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "InProgress"})
        ASSERT_TRUE(store->Write("", name, Value(RegType::Dword, std::string(4, '\1'))));
    ASSERT_TRUE(store->Write("Test3D", "Warning", Value(RegType::Sz, "slow")));
    EXPECT_TRUE(store->HasChanges());
    // Nothing reaches the disk before Flush.
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasChanges());
    const ino_t written = FileIdentity(path);
    ASSERT_NE(written, 0u);
    SettingsValue read;
    EXPECT_TRUE(SettingsStore(kKey).Read("Test3D", "Warning", read));

    // Values written again as they are, and a flush with nothing changed, leave the
    // file alone.
    ASSERT_TRUE(store->Write("", "muted", Value(RegType::Dword, std::string(4, '\1'))));
    // Writing "muted" with equal bytes counts as no change, even though the case of the name
    // differs.
    EXPECT_FALSE(store->HasChanges());
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(FileIdentity(path), written);

    // A store that goes writes what is still waiting.
    ASSERT_TRUE(store->Delete("", "Muted"));
    ASSERT_TRUE(store->Write("", "InProgress", Value(RegType::Dword, std::string(4, '\0'))));
    EXPECT_TRUE(store->HasChanges());
    EXPECT_EQ(FileIdentity(path), written);
    // Destroying the store flushes the pending Delete and Write, so the file gets a new identity.
    store.reset();
    EXPECT_NE(FileIdentity(path), written);
    SettingsStore again(kKey);
    EXPECT_FALSE(again.Read("", "Muted", read));
    ASSERT_TRUE(again.Read("", "InProgress", read));
    EXPECT_EQ(read.bytes, std::string(4, '\0'));
}

struct DamagedCase
{
    const char* name;
    const char* text;
    // The line of the text that is skipped.
    int badLine;
};

// Adds parameters to the fixture, so every case keeps SetUp's empty root and the debug sink.
class DamagedSettings : public SettingsStoreTest, public testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedSettings, OnlyTheDamagedLineIsSkippedAndTheRestIsKept)
{
    const std::string path = SettingsStore(kKey).FilePath();
    Spit(path, std::string("Good=dword:1\n") + GetParam().text + "\n[Test3D]\nAfter=sz:kept\n");
    {
        SettingsStore store(kKey);
        SettingsValue read;
        EXPECT_TRUE(store.Read("", "Good", read));
        EXPECT_TRUE(store.Read("Test3D", "After", read));
        EXPECT_NE(mDebugLines.find(": line " + std::to_string(GetParam().badLine) +
                                   " is damaged and is skipped"),
                  std::string::npos)
            << mDebugLines;
        // This gives the store a pending change, so its destruction rewrites the file without the
        // damaged line.
        ASSERT_TRUE(store.Write("", "Fresh", Value(RegType::Dword, std::string(4, '\0'))));
    }
    // The next save keeps everything else and mends the file.
    mDebugLines.clear();
    SettingsStore again(kKey);
    SettingsValue read;
    EXPECT_TRUE(again.Read("", "Fresh", read));
    EXPECT_TRUE(again.Read("", "Good", read));
    EXPECT_TRUE(again.Read("Test3D", "After", read));
    EXPECT_EQ(read.bytes, "kept");
    EXPECT_TRUE(mDebugLines.empty()) << mDebugLines;
    // The skipped line is dropped from the file, not carried over.
    EXPECT_EQ(Slurp(path).find("Bad"), std::string::npos) << Slurp(path);
}

INSTANTIATE_TEST_SUITE_P(Lines, DamagedSettings,
                         testing::Values(DamagedCase{"NoEqualsSign", "Bad value", 2},
                                         DamagedCase{"NumberTooLarge", "Bad=dword:4294967296", 2},
                                         DamagedCase{"NegativeNumber", "Bad=dword:-1", 2},
                                         DamagedCase{"BrokenEscape", "Bad=sz:broken%2", 2},
                                         DamagedCase{"OddHex", "Bad=binary:abc", 2},
                                         DamagedCase{"NotHex", "Bad=binary:zz", 2},
                                         DamagedCase{"UnknownType", "Bad=text:x", 2},
                                         DamagedCase{"BadTypeNumber", "Bad=hex(x):00", 2},
                                         DamagedCase{"Garbage", "\x01\x02" "Bad garbage", 2},
                                         DamagedCase{"AfterAComment", "; note\n\nBad=dword:", 4}),
                         [](const testing::TestParamInfo<DamagedCase>& info)
                         { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ValuesUnderADamagedKeyLineAreSkippedWithIt)
{
    const std::string path = SettingsStore(kKey).FilePath();
    Spit(path, "Good=dword:1\n[Unclosed\nLost=dword:2\n[Next]\nAfter=dword:3\n");
    SettingsStore store(kKey);
    SettingsValue read;
    EXPECT_TRUE(store.Read("", "Good", read));
    EXPECT_FALSE(store.Read("", "Lost", read));
    EXPECT_FALSE(store.Read("Unclosed", "Lost", read));
    EXPECT_TRUE(store.Read("Next", "After", read));
    EXPECT_NE(mDebugLines.find(": line 2 is damaged and is skipped"), std::string::npos)
        << mDebugLines;
    EXPECT_NE(mDebugLines.find(": line 3 lies under a damaged key and is skipped"),
              std::string::npos)
        << mDebugLines;
}

TEST_F(SettingsStoreTest, AnUnreadableFileGivesTheDefaults)
{
    SettingsStore store(kKey);
    // A folder at the file's path makes the file impossible to read or to replace.
    std::filesystem::create_directories(store.FilePath());
    SettingsValue read;
    EXPECT_FALSE(store.Read("", "Anything", read));
    EXPECT_NE(mDebugLines.find("cannot be read"), std::string::npos) << mDebugLines;
    // It cannot be replaced either; the failure is reported, not hidden, and the change
    // waits for the next try.
    ASSERT_TRUE(store.Write("", "Anything", Value(RegType::Sz, "x")));
    EXPECT_FALSE(store.Flush());
    EXPECT_NE(mDebugLines.find("cannot be written"), std::string::npos) << mDebugLines;
    // The failed Flush keeps the change pending. Once the folder is removed, the next Flush writes
    // it.
    EXPECT_TRUE(store.HasChanges());
    std::filesystem::remove(store.FilePath());
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(SettingsStore(kKey).Read("", "Anything", read));
    EXPECT_EQ(read.bytes, "x");
}

// A player's own copy beside the file stays, however old and whatever its name.
TEST_F(SettingsStoreTest, LeftoverTemporariesOfSavesCutShortAreRemovedAtTheFirstRead)
{
    const std::string path = SettingsStore(kKey).FilePath();
    Spit(path, "Kept=sz:yes\n");
    Spit(path + ".dudi-tmp-q1W2e3", "half a save");
    Spit(path + ".dudi-tmp-r4T5y6", "a save under way");
    Spit(path + ".backup", "Kept=sz:mine\n");
    // Only these two are aged five minutes. The fresh temporary could belong to a save still under
    // way, so it stays.
    for (const char* old : {".dudi-tmp-q1W2e3", ".backup"})
        std::filesystem::last_write_time(path + old, std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::minutes(5));
    SettingsStore store(kKey);
    // Building the store reads nothing, so the leftover is still there.
    EXPECT_TRUE(std::filesystem::exists(path + ".dudi-tmp-q1W2e3"));
    SettingsValue read;
    ASSERT_TRUE(store.Read("", "Kept", read));
    EXPECT_FALSE(std::filesystem::exists(path + ".dudi-tmp-q1W2e3"));
    EXPECT_TRUE(std::filesystem::exists(path + ".dudi-tmp-r4T5y6"));
    // The player's backup is neither removed nor changed.
    EXPECT_EQ(Slurp(path + ".backup"), "Kept=sz:mine\n");
}

TEST_F(SettingsStoreTest, ASaveCutShortByACrashLeavesTheOldFileWhole)
{
    {
        SettingsStore store(kKey);
        ASSERT_TRUE(store.Write("", "Kept", Value(RegType::Sz, "old value")));
    }
    const std::string path = SettingsStore(kKey).FilePath();
    const std::string before = Slurp(path);

    // The process dies while the new contents are half written: any file grown past
    // the size limit kills its writer. A copy of this process, not a fresh run of the
    // program, which would save into private folders of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Runs in a copy of this process under the "fast" death-test style, so the store uses the same
    // settings root.
    auto crashWhileSaving = []
    {
        SettingsStore store(kKey);
        SettingsValue read;
        store.Read("", "Kept", read);
        rlimit limit;
        // With a 64-byte file size limit, writing past it raises SIGXFSZ, whose default action
        // kills the process. That happens while the temporary is half written.
        limit.rlim_cur = limit.rlim_max = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        store.Write("", "Huge", Value(RegType::Binary, std::string(100000, 'h')));
        store.Flush();
        // This line is reached only if the flush never hit the limit, which would make EXPECT_EXIT
        // fail.
        std::exit(0);
    };
    EXPECT_EXIT(crashWhileSaving(), testing::KilledBySignal(SIGXFSZ), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    // The save was cut short beside the file: its temporary file is left there.
    bool cutShort = false;
    // rfind with position 0 is a prefix test for a temporary named after the settings file.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(path).parent_path()))
        cutShort |= entry.path().string().rfind(path + ".dudi-tmp-", 0) == 0;
    EXPECT_TRUE(cutShort);
    // The real file is unchanged, because the rename over it never happened.
    EXPECT_EQ(Slurp(path), before);
    SettingsStore store(kKey);
    SettingsValue read;
    ASSERT_TRUE(store.Read("", "Kept", read));
    EXPECT_EQ(read.bytes, "old value");
    EXPECT_FALSE(store.Read("", "Huge", read));
}

} // namespace
