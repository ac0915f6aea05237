#include "platform/files/SettingsStore.h"
#include "platform/files/Folders.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/WinCodes.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{

using platform::SettingsStore;
using platform::SettingsValue;
namespace RegType = platform::RegType;

const char kKey[] = "Quillbrook\\Coralia";

SettingsValue Value(uint32_t type, const std::string& bytes)
{
    SettingsValue value;
    value.type = type;
    value.bytes = bytes;
    return value;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Spit(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every test starts from an empty settings folder.
class SettingsStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(platform::SettingsRoot("Quillbrook", "Coralia"));
        platform::SetDebugSink([this](const std::string& line) { mDebugLines += line; });
    }
    void TearDown() override { platform::SetDebugSink(nullptr); }

    std::string mDebugLines;
};

TEST_F(SettingsStoreTest, EveryTypeAndByteSurvivesANewStore)
{
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);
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
    EXPECT_NE(text.find("\nMusicVolume=dword:85\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nBig=dword:4294967295\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[Test3D]\n"), std::string::npos) << text;
    EXPECT_TRUE(mDebugLines.empty()) << mDebugLines;
}

TEST_F(SettingsStoreTest, FileIsPrivateAndNamesIgnoreCase)
{
    SettingsStore store("Quillbrook/Coralia/");
    ASSERT_TRUE(store.Write("Group\\Inner", "Volume", Value(RegType::Sz, "a")));
    ASSERT_TRUE(store.Write("GROUP\\\\inner\\", "VOLUME", Value(RegType::Sz, "b")));

    struct stat st;
    ASSERT_EQ(stat(store.FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SettingsStore again(kKey);
    SettingsValue read;
    ASSERT_TRUE(again.Read("group\\INNER", "volume", read));
    EXPECT_EQ(read.bytes, "b");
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
    EXPECT_TRUE(store.Delete("", "is3d"));
    EXPECT_FALSE(store.Delete("", "Is3D"));
    EXPECT_FALSE(store.Delete("NoSuchKey", "Keep"));

    SettingsStore again(kKey);
    SettingsValue read;
    EXPECT_FALSE(again.Read("", "Is3D", read));
    EXPECT_TRUE(again.Read("", "Keep", read));
}

TEST_F(SettingsStoreTest, KeysMapToFoldersBelowTheSettingsRoot)
{
    const std::string root = platform::SettingsRoot("x", "y");
    const std::string config = root.substr(0, root.size() - std::string("x/y/").size());
    EXPECT_EQ(SettingsStore("Solo").FilePath(), config + "Solo/settings.cfg");
    EXPECT_EQ(SettingsStore("A\\B\\C").FilePath(), config + "A/B/C/settings.cfg");
    // Parts that would leave the settings root are dropped.
    EXPECT_EQ(SettingsStore("..\\..\\etc/./x").FilePath(), config + "etc/x/settings.cfg");

    SettingsStore none("\\..\\");
    EXPECT_EQ(none.FilePath(), "");
    EXPECT_FALSE(none.Write("", "x", Value(RegType::Sz, "x")));
    SettingsValue read;
    EXPECT_FALSE(none.Read("", "x", read));
}

TEST_F(SettingsStoreTest, HandEditedFilesAreRead)
{
    const std::string path = SettingsStore(kKey).FilePath();
    Spit(path, "; my settings\r\n\r\nScreenMode=dword:1\r\n[Test3D]\r\nWarning=sz:slow%20card\r\n"
               "Guid=binary:00FFa0\n");
    SettingsStore store(kKey);
    SettingsValue read;
    ASSERT_TRUE(store.Read("", "ScreenMode", read));
    EXPECT_EQ(read.bytes, std::string("\1\0\0\0", 4));
    ASSERT_TRUE(store.Read("Test3D", "Warning", read));
    EXPECT_EQ(read.bytes, "slow card");
    ASSERT_TRUE(store.Read("Test3D", "Guid", read));
    EXPECT_EQ(read.bytes, std::string("\0\xff\xa0", 3));
    EXPECT_TRUE(mDebugLines.empty()) << mDebugLines;
}

TEST_F(SettingsStoreTest, DamagedFilesGiveTheDefaultsAndAreRewrittenCleanly)
{
    const char* damaged[] = {
        "Good=dword:1\nno equals sign\n", "Good=dword:1\nBad=dword:4294967296\n",
        "Good=dword:1\nBad=dword:-1\n",   "Good=dword:1\nBad=sz:broken%2\n",
        "Good=dword:1\nBad=binary:abc\n", "Good=dword:1\nBad=binary:zz\n",
        "Good=dword:1\nBad=text:x\n",     "Good=dword:1\nBad=hex(x):00\n",
        "Good=dword:1\n[Unclosed\n",      "Good=dword:1\n\x01\x02garbage",
    };
    for (const char* text : damaged)
    {
        SCOPED_TRACE(text);
        mDebugLines.clear();
        const std::string path = SettingsStore(kKey).FilePath();
        Spit(path, text);
        SettingsStore store(kKey);
        SettingsValue read;
        EXPECT_FALSE(store.Read("", "Good", read));
        EXPECT_NE(mDebugLines.find("is damaged"), std::string::npos) << mDebugLines;

        ASSERT_TRUE(store.Write("", "Fresh", Value(RegType::Dword, std::string(4, '\0'))));
        mDebugLines.clear();
        SettingsStore again(kKey);
        EXPECT_TRUE(again.Read("", "Fresh", read));
        EXPECT_FALSE(again.Read("", "Good", read));
        EXPECT_TRUE(mDebugLines.empty()) << mDebugLines;
    }
}

TEST_F(SettingsStoreTest, AnUnreadableFileGivesTheDefaults)
{
    SettingsStore store(kKey);
    std::filesystem::create_directories(store.FilePath());
    SettingsValue read;
    EXPECT_FALSE(store.Read("", "Anything", read));
    EXPECT_NE(mDebugLines.find("cannot be read"), std::string::npos) << mDebugLines;
    // It cannot be replaced either; the failure is reported, not hidden.
    EXPECT_FALSE(store.Write("", "Anything", Value(RegType::Sz, "x")));
    EXPECT_NE(mDebugLines.find("cannot be written"), std::string::npos) << mDebugLines;
    EXPECT_FALSE(store.Read("", "Anything", read));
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
    // the size limit kills its writer.
    auto crashWhileSaving = []
    {
        SettingsStore store(kKey);
        SettingsValue read;
        store.Read("", "Kept", read);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        store.Write("", "Huge", Value(RegType::Binary, std::string(100000, 'h')));
        std::exit(0);
    };
    EXPECT_EXIT(crashWhileSaving(), testing::KilledBySignal(SIGXFSZ), "");

    EXPECT_EQ(Slurp(path), before);
    SettingsStore store(kKey);
    SettingsValue read;
    ASSERT_TRUE(store.Read("", "Kept", read));
    EXPECT_EQ(read.bytes, "old value");
    EXPECT_FALSE(store.Read("", "Huge", read));
}

} // namespace
