/*
 * Tests how DudiAppBase keeps its settings in a settings.cfg file, inside a folder that
 * platform::SettingsRoot picks from the company and product in the registry key. A load marks the
 * run as in progress, and a clean save clears that mark, so a run that never saves is noticed by
 * the next one. Numbers read from the file are brought into range, and sub-keys become [sections].
 * Changes are held and written to the file together, and the file's identity shows when it was
 * replaced. A file that cannot be written is retried after a delay and logged once per failure.
 * Before each test, SetUp deletes the folders of both companies used.
 */
#include "app/DudiAppBase.h"
#include "platform/files/Folders.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/WinCodes.h"
#include "support/InstalledClock.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <sys/stat.h>

namespace
{

using Dudi::DudiAppBase;

// Names the company and then the product. SettingsFile uses the same pair by default.
const char kKey[] = "Quillbrook\\Coralia";

std::string SettingsFile(const std::string& company = "Quillbrook",
                         const std::string& product = "Coralia")
{
    return platform::SettingsRoot(company, product) + "settings.cfg";
}

// Reads the whole file as bytes. A missing file gives an empty string, since nothing is extracted
// from the stream.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each test starts as a first run on this machine.
class RegistrySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An empty product gives the company's folder, so every product under it is removed.
        // "Other" covers the test that redirects the key.
        for (const char* company : {"Quillbrook", "Other"})
            std::filesystem::remove_all(platform::SettingsRoot(company, ""));
    }
};

TEST_F(RegistrySettingsTest, SettingsSurviveTheNextRunAndAnUncleanEndIsNoticed)
{
    {
        DudiAppBase app;
        app.mRegistryKey = kKey;
        // On a first run there is no file, so the defaults stay, such as a music volume of 0.85
        // and windowed mode. The load also writes InProgress as 1 straight away.
        app.LoadRegistrySettings();
        EXPECT_TRUE(app.mRegistryLoaded);
        EXPECT_TRUE(app.mLastRunEndedCleanly);
        EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
        EXPECT_TRUE(app.mWindowed);
        int inProgress = 0;
        ASSERT_TRUE(app.RegReadInt("InProgress", inProgress));
        EXPECT_EQ(inProgress, 1);

        // The volume is stored as a whole percent: 0.29 times 100 is 28.999…, which is kept as 28,
        // so it reads back as 0.28.
        app.mMusicVolume = 0.29;
        app.mSfxVolume = 0.5;
        // A mute count of 2 with 1 automatic mute saves Muted as 1, and the next load reads that
        // back as a count of 1.
        app.mMuteCount = 2;
        app.mAutoMuteCount = 1;
        app.mWindowed = false;
        app.mPreferredX = 120;
        app.mPreferredY = -40;
        app.mCustomCursors = true;
        app.mWaitForVSync = true;
        app.SaveRegistrySettings();
        ASSERT_TRUE(app.RegReadInt("InProgress", inProgress));
        EXPECT_EQ(inProgress, 0);
    }
    {
        DudiAppBase app;
        app.mRegistryKey = kKey;
        app.LoadRegistrySettings();
        EXPECT_TRUE(app.mLastRunEndedCleanly);
        EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.28);
        EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.5);
        EXPECT_EQ(app.mMuteCount, 1);
        EXPECT_FALSE(app.mWindowed);
        EXPECT_EQ(app.mPreferredX, 120);
        EXPECT_EQ(app.mPreferredY, -40);
        EXPECT_TRUE(app.mCustomCursors);
        EXPECT_TRUE(app.mWaitForVSync);
        // This run dies: its shutdown never saves the settings.
        app.mRegistryLoaded = false;
    }
    DudiAppBase app;
    app.mRegistryKey = kKey;
    app.LoadRegistrySettings();
    EXPECT_FALSE(app.mLastRunEndedCleanly);
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.28);
}

TEST_F(RegistrySettingsTest, StoredValuesLoadAsTheSettingsTableSays)
{
    {
        DudiAppBase writer;
        writer.mRegistryKey = kKey;
        // The raw numbers map as follows: a volume of 50 becomes 0.5, a ScreenMode of 0 means
        // windowed, and any nonzero flag such as 7 means true.
        writer.RegWriteInt("MusicVolume", 50);
        writer.RegWriteInt("SfxVolume", 100);
        writer.RegWriteInt("Muted", 3);
        writer.RegWriteInt("ScreenMode", 0);
        writer.RegWriteInt("CustomCursors", 7);
        // A text entry is ignored where a number is expected, so mWaitForVSync keeps the false set
        // below.
        writer.RegWriteText("WaitForVSync", "1"); // text where a number belongs
        writer.RegWriteInt("Mp3Sounds", 1);
    }
    DudiAppBase app;
    app.mRegistryKey = kKey;
    app.mWindowed = false;
    app.mPreferredX = 5;
    app.mWaitForVSync = false;
    app.LoadRegistrySettings();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.5);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 1.0);
    // The user's silence is one, however many the file says.
    EXPECT_EQ(app.mMuteCount, 1);
    EXPECT_TRUE(app.mWindowed);
    EXPECT_TRUE(app.mCustomCursors);
    EXPECT_TRUE(app.mMp3Sounds);
    // Absent or unusable values keep what the application held.
    EXPECT_EQ(app.mPreferredX, 5);
    // PreferredY was neither preset nor stored, so it keeps the application's own -1.
    EXPECT_EQ(app.mPreferredY, -1);
    EXPECT_FALSE(app.mWaitForVSync);
    EXPECT_TRUE(app.mLastRunEndedCleanly);

    // A silence of the application's own is not saved as the user's.
    app.mMuteCount = 3;
    app.mAutoMuteCount = 3;
    app.SaveRegistrySettings();
    int muted = -1;
    ASSERT_TRUE(app.RegReadInt("Muted", muted));
    EXPECT_EQ(muted, 0);
    app.mAutoMuteCount = 2;
    app.SaveRegistrySettings();
    ASSERT_TRUE(app.RegReadInt("Muted", muted));
    EXPECT_EQ(muted, 1);
    int screenMode = -1;
    ASSERT_TRUE(app.RegReadInt("ScreenMode", screenMode));
    // The load made the application windowed, which is saved as a ScreenMode of 0.
    EXPECT_EQ(screenMode, 0);
}

TEST_F(RegistrySettingsTest, SubKeysAreCreatedAndReadBack)
{
    {
        DudiAppBase app;
        // A trailing backslash in the key is accepted. RegWriteText is static, yet its entry still
        // lands in this key's file, as the check below shows.
        app.mRegistryKey = "Quillbrook\\Coralia\\";
        ASSERT_TRUE(DudiAppBase::RegWriteText("Test3D\\RuntimeError", "CreateDevice: failed"));
        ASSERT_TRUE(app.RegWriteFlag("Test3D\\Deeper\\Flag", true));
    }
    // The first sub-key level becomes a [Test3D] section header, and text entries are typed sz.
    EXPECT_NE(Slurp(SettingsFile()).find("\n[Test3D]\nRuntimeError=sz:"), std::string::npos);

    DudiAppBase app;
    app.mRegistryKey = kKey;
    unsigned char buffer[64];
    uint32_t type = 0;
    uint32_t count = sizeof(buffer);
    // On entry, count is the buffer's size; on return it is the number of bytes read. Here that is
    // the 20 characters, with no terminating zero.
    ASSERT_TRUE(app.RegReadValue("Test3D\\RuntimeError", type, buffer, count));
    EXPECT_EQ(type, platform::RegType::Sz);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "CreateDevice: failed");
    bool flag = false;
    // Both section and entry names are matched without regard to case. A name with no sub-key does
    // not find the entry inside a section.
    EXPECT_TRUE(app.RegReadFlag("test3d\\deeper\\FLAG", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(app.RegReadFlag("RuntimeError", flag));

    // A buffer too small for the value reads nothing.
    count = 4;
    // A value of 20 bytes does not fit in 4, so the read fails.
    EXPECT_FALSE(app.RegReadValue("Test3D\\RuntimeError", type, buffer, count));
    // Text is not a number.
    int number = 42;
    EXPECT_FALSE(app.RegReadInt("Test3D\\RuntimeError", number));
    EXPECT_EQ(number, 42);
    const unsigned char twoBytes[2] = {1, 0};
    // A dword value holding only 2 bytes is refused as a number, and the output keeps 42.
    ASSERT_TRUE(app.RegWriteValue("Short", platform::RegType::Dword, twoBytes, 2));
    EXPECT_FALSE(app.RegReadInt("Short", number));
    EXPECT_EQ(number, 42);
}

TEST_F(RegistrySettingsTest, DeletedEntriesAreGone)
{
    DudiAppBase app;
    app.mRegistryKey = kKey;
    ASSERT_TRUE(app.RegWriteFlag("Is3D", true));
    ASSERT_TRUE(app.RegWriteFlag("Test3D\\Is3D", true));
    // Deletion matches without regard to case and removes only the top-level Is3D. Deleting a name
    // that was never written has no effect on the reads below.
    app.RegDeleteEntry(L"is3d");
    app.RegDeleteEntry(L"Never\\Written");
    bool flag = false;
    EXPECT_FALSE(app.RegReadFlag("Is3D", flag));
    EXPECT_TRUE(app.RegReadFlag("Test3D\\Is3D", flag));
    app.RegDeleteEntry(L"Test3D\\Is3D");
    EXPECT_FALSE(app.RegReadFlag("Test3D\\Is3D", flag));
}

TEST_F(RegistrySettingsTest, WithoutARegistryKeyNothingIsStored)
{
    DudiAppBase app;
    app.mWindowed = false;
    // With no key, the load still marks the settings as loaded but changes no field. Writes fail,
    // and the demo time reads back empty.
    app.LoadRegistrySettings();
    EXPECT_TRUE(app.mRegistryLoaded);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_FALSE(app.RegWriteInt("MusicVolume", 10));
    int value = 0;
    EXPECT_FALSE(app.RegReadInt("MusicVolume", value));
    app.SaveRegistrySettings();
    app.WriteDemoJumpTime("1:00");
    EXPECT_EQ(app.ReadDemoJumpTime(), "");
    // A key of a lone backslash is treated as no key, and no company folder is created.
    app.mRegistryKey = "\\";
    EXPECT_FALSE(app.RegWriteInt("MusicVolume", 10));
    EXPECT_FALSE(std::filesystem::exists(platform::SettingsRoot("Quillbrook", "")));
}

TEST_F(RegistrySettingsTest, TheStringTableCanRedirectTheKey)
{
    DudiAppBase app;
    app.mRegistryKey = kKey;
    // The string table's RegistryKey replaces mRegistryKey during the load, so the save goes to
    // the Other\Place file only.
    app.DefineString("RegistryKey", L"Other\\Place");
    app.LoadRegistrySettings();
    EXPECT_EQ(app.mRegistryKey, "Other\\Place");
    app.SaveRegistrySettings();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_NE(Slurp(SettingsFile("Other", "Place")).find("InProgress=dword:0"), std::string::npos);
}

TEST_F(RegistrySettingsTest, AScreenSaverRunLeavesInProgressAlone)
{
    DudiAppBase app;
    app.mRegistryKey = kKey;
    // A screen-saver run never writes the InProgress mark.
    app.mScreenSaverMode = true;
    app.LoadRegistrySettings();
    int value = 0;
    EXPECT_FALSE(app.RegReadInt("InProgress", value));
}

TEST_F(RegistrySettingsTest, ADamagedLineIsSkippedAndTheNextSaveKeepsTheRest)
{
    std::filesystem::create_directories(platform::SettingsRoot("Quillbrook", "Coralia"));
    std::ofstream(SettingsFile()) << "MusicVolume=dword:10\nthis is not a setting\n"
                                     "PreferredX=dword:300\n[Test3D]\nWarning=sz:slow\n";
    std::string lines;
    platform::SetDebugSink([&](const std::string& line) { lines += line; });
    {
        DudiAppBase app;
        app.mRegistryKey = kKey;
        app.LoadRegistrySettings();
        // A stored 10 is ten percent.
        EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.1);
        EXPECT_EQ(app.mPreferredX, 300);
        app.mSfxVolume = 0.4;
        app.SaveRegistrySettings();
    }
    platform::SetDebugSink(nullptr);
    EXPECT_NE(lines.find("line 2 is damaged"), std::string::npos) << lines;
    const std::string text = Slurp(SettingsFile());
    // The save writes back what was kept, so the damaged line is gone and the section stays whole.
    EXPECT_EQ(text.find("not a setting"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[Test3D]\nWarning=sz:slow\n"), std::string::npos) << text;

    DudiAppBase app;
    app.mRegistryKey = kKey;
    app.LoadRegistrySettings();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.1);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.4);
    EXPECT_EQ(app.mPreferredX, 300);
    EXPECT_TRUE(app.mLastRunEndedCleanly);
}

// The identity of the file on disk: a new one each time the file is replaced.
ino_t FileIdentity(const std::string& path)
{
    struct stat st;
    // Gives 0 when the file does not exist. A file replaced by a new one gets a new inode.
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(RegistrySettingsTest, ChangesReachTheFileTogetherAfterEachStepAndOnceAtTheEnd)
{
    DudiAppBase app;
    app.mRegistryKey = kKey;
    app.LoadRegistrySettings();
    // The run is marked at once, so that a run that dies from here on is noticed.
    EXPECT_NE(Slurp(SettingsFile()).find("InProgress=dword:1"), std::string::npos);
    // The identity recorded right after the load's own write.
    const ino_t loaded = FileIdentity(SettingsFile());

    ASSERT_TRUE(app.RegWriteFlag("Is3D", true));
    ASSERT_TRUE(DudiAppBase::RegWriteText("Test3D\\Warning", "slow"));
    // Both writes are held in memory, so the file is still the same one until StepOnce writes them
    // together.
    EXPECT_EQ(FileIdentity(SettingsFile()), loaded);
    app.StepOnce();
    const ino_t stepped = FileIdentity(SettingsFile());
    EXPECT_NE(stepped, loaded);
    EXPECT_NE(Slurp(SettingsFile()).find("Warning=sz:slow"), std::string::npos);

    // Quitting saves the settings and the end of the loop saves them again: the file
    // is written once.
    app.Quit();
    // Quitting replaces the file once. The later save, with nothing changed, leaves the same file
    // in place.
    const ino_t quit = FileIdentity(SettingsFile());
    EXPECT_NE(quit, stepped);
    EXPECT_NE(Slurp(SettingsFile()).find("InProgress=dword:0"), std::string::npos);
    app.SaveRegistrySettings();
    EXPECT_EQ(FileIdentity(SettingsFile()), quit);
}

// Counts the times text occurs in the whole of the debug output.
class DebugLines
{
public:
    DebugLines()
    {
        platform::SetDebugSink([this](const std::string& line) { mText += line; });
    }
    ~DebugLines() { platform::SetDebugSink(nullptr); }
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        // Each search starts one character past the previous match, so overlapping occurrences are
        // counted too.
        for (size_t at = mText.find(text); at != std::string::npos; at = mText.find(text, at + 1))
            ++count;
        return count;
    }
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

TEST_F(RegistrySettingsTest, AnUnwritableFileIsTriedRarelyAndLoggedOnce)
{
    // The clock starts at 50000, and the advance below moves it by 30000.
    testing_support::InstalledClock clock{50000};
    DebugLines debug;
    DudiAppBase app;
    app.mRegistryKey = kKey;
    app.LoadRegistrySettings();
    // A folder where the file belongs: it can be read around, never replaced.
    std::filesystem::remove(SettingsFile());
    // A folder at the file's path makes every attempt to replace the file fail.
    std::filesystem::create_directory(SettingsFile());
    ASSERT_TRUE(app.RegWriteInt("MusicVolume", 33));
    // All 500 steps try the write again, but only the first failure is logged.
    for (int step = 0; step < 500; ++step)
        app.StepOnce();
    EXPECT_EQ(debug.Count("cannot be written"), 1u) << debug.Text();

    // The file can be written again; the loop does not try at once...
    std::filesystem::remove(SettingsFile());
    // The step right after the path is freed does not write yet. After 30000 more on the clock it
    // does, and logs once that the file is written again.
    app.StepOnce();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    // ...but within half a minute.
    clock.Advance(30000);
    app.StepOnce();
    EXPECT_NE(Slurp(SettingsFile()).find("MusicVolume=dword:33"), std::string::npos);
    EXPECT_EQ(debug.Count("is written again"), 1u) << debug.Text();

    // A new failure is logged again, and the end of the run tries at once.
    std::filesystem::remove(SettingsFile());
    std::filesystem::create_directory(SettingsFile());
    ASSERT_TRUE(app.RegWriteInt("MusicVolume", 44));
    app.StepOnce();
    // The new failure is logged a second time. SaveRegistrySettings then writes at once, with no
    // delay.
    app.StepOnce();
    EXPECT_EQ(debug.Count("cannot be written"), 2u) << debug.Text();
    std::filesystem::remove(SettingsFile());
    app.SaveRegistrySettings();
    EXPECT_NE(Slurp(SettingsFile()).find("MusicVolume=dword:"), std::string::npos);
}

// Pairs a stored entry name and raw 32-bit value with a pointer to the field it loads into and the
// value that field must hold.
struct StoredNumber
{
    const char* name;
    uint32_t stored;
    int DudiAppBase::*field;
    int expected;
};

class StoredNumberTest : public RegistrySettingsTest,
                         public testing::WithParamInterface<StoredNumber>
{
};

// A hand-edited or damaged file may hold any 32-bit number: each setting takes the
// nearest value that means something.
TEST_P(StoredNumberTest, NumbersAreBroughtIntoTheirRange)
{
    {
        DudiAppBase writer;
        writer.mRegistryKey = kKey;
        // Stored values above 2147483647 wrap to negative ints; for example, 4294967295 becomes
        // -1.
        writer.RegWriteInt(GetParam().name, int(GetParam().stored));
    }
    DudiAppBase app;
    app.mRegistryKey = kKey;
    app.LoadRegistrySettings();
    EXPECT_EQ(app.*GetParam().field, GetParam().expected);
}

// These member pointers are constants so that the parameter lists below can name them.
int DudiAppBase::*const kPreferredX = &DudiAppBase::mPreferredX;
int DudiAppBase::*const kPreferredY = &DudiAppBase::mPreferredY;
int DudiAppBase::*const kMuteCount = &DudiAppBase::mMuteCount;

// Positions are limited to between -32768 and 32767: 2147483647 gives 32767, 2147483648 wraps to
// -2147483648 and gives -32768, and 4294967200 wraps to -96. Muted becomes 0 or 1, so -1 gives 0
// and 2147483647 gives 1. Each test is named after its entry and raw value, such as
// PreferredX_4294967295.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredNumberTest,
    testing::Values(StoredNumber{"PreferredX", 2147483647u, kPreferredX, 32767},
                    StoredNumber{"PreferredX", 2147483648u, kPreferredX, -32768},
                    StoredNumber{"PreferredX", 4294967295u, kPreferredX, -1},
                    StoredNumber{"PreferredX", 4294967200u, kPreferredX, -96},
                    StoredNumber{"PreferredX", 32767u, kPreferredX, 32767},
                    StoredNumber{"PreferredY", 2147483647u, kPreferredY, 32767},
                    StoredNumber{"PreferredY", 4000000000u, kPreferredY, -32768},
                    StoredNumber{"PreferredY", 1200u, kPreferredY, 1200},
                    StoredNumber{"Muted", 4294967295u, kMuteCount, 0},
                    StoredNumber{"Muted", 2147483647u, kMuteCount, 1},
                    StoredNumber{"Muted", 1u, kMuteCount, 1}),
    [](const testing::TestParamInfo<StoredNumber>& info)
    { return std::string(info.param.name) + "_" + std::to_string(info.param.stored); });

TEST_F(RegistrySettingsTest, VolumesAreBroughtIntoTheirRange)
{
    {
        DudiAppBase writer;
        writer.mRegistryKey = kKey;
        // A percent of 2147483647 loads as 1.0, and -5 loads as 0.0.
        writer.RegWriteInt("MusicVolume", 2147483647);
        writer.RegWriteInt("SfxVolume", -5);
    }
    DudiAppBase app;
    app.mRegistryKey = kKey;
    app.LoadRegistrySettings();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 1.0);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.0);
}

// Whatever volume reached the application, the file gets a percent from 0 to 100, never
// a number that every later start reads as silence; a volume that is no number leaves
// the last good one.
TEST_F(RegistrySettingsTest, VolumesAreSavedWithinTheirRange)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Values above one, including infinity, save as 100, and negative ones as 0. Here 0.5 saves as
    // 50, while NaN leaves the 40 written just before.
    const std::pair<double, int> cases[] = {{1e308, 100},   {-5, 0},   {infinity, 100},
                                            {-infinity, 0}, {0.5, 50}, {std::nan(""), 40}};
    for (const auto& [volume, percent] : cases)
    {
        DudiAppBase app;
        app.mRegistryKey = kKey;
        // The earlier 40 is what a NaN volume must leave behind.
        ASSERT_TRUE(app.RegWriteInt("MusicVolume", 40));
        ASSERT_TRUE(app.RegWriteInt("SfxVolume", 40));
        app.mMusicVolume = volume;
        app.mSfxVolume = volume;
        app.SaveRegistrySettings();
        int music = -1;
        int effects = -1;
        ASSERT_TRUE(app.RegReadInt("MusicVolume", music));
        ASSERT_TRUE(app.RegReadInt("SfxVolume", effects));
        EXPECT_EQ(music, percent) << volume;
        EXPECT_EQ(effects, percent) << volume;
    }
}

TEST_F(RegistrySettingsTest, TheDemoJumpTimeKeepsItsTerminatingZero)
{
    DudiAppBase app;
    app.mRegistryKey = kKey;
    EXPECT_EQ(app.ReadDemoJumpTime(), "");
    app.WriteDemoJumpTime("1:02:03");
    EXPECT_EQ(app.ReadDemoJumpTime(), "1:02:03");
    unsigned char buffer[16];
    uint32_t type = 0;
    uint32_t count = sizeof(buffer);
    ASSERT_TRUE(app.RegReadValue("DemoJumpTime", type, buffer, count));
    EXPECT_EQ(type, platform::RegType::Sz);
    // The time is stored with its terminating zero: 8 bytes for 7 characters.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), std::string("1:02:03\0", 8));
    // More than the 1000-byte box holds reads as nothing.
    app.WriteDemoJumpTime(std::string(1000, '9'));
    EXPECT_EQ(app.ReadDemoJumpTime(), "");
}

} // namespace
