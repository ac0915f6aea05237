#include "game/profiles/CUserManager.h"

#include "ProfileFixtures.h"
#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "game/text/TestText.h"
#include "game/text/WideTextFile.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBoxes.h"
#include "platform/system/Utf.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace
{

using namespace Dudi;
using game_test::kThreeProfiles;
using game_test::kTwoProfiles;
using game_test::Utf16Le;

// Every field of every profile, in order, in one line per profile.
std::string Describe(CUserManager& manager)
{
    std::string text;
    for (int i = 0; i < manager.GetUserCount(); ++i)
    {
        const CUser& user = *manager.GetUser(i);
        text += platform::Utf16ToUtf8(user.mName) + ":" + std::to_string(user.mScores) + ":" +
                std::to_string(user.mMoney) + ":" + std::to_string(user.mSoundVolume) + ":" +
                std::to_string(user.mMusicVolume) + ":[";
        for (const CompletedLevel& level : user.mCompletedLevels)
            text += level.levelFile + "=" + platform::Utf16ToUtf8(level.rank) + ",";
        text += "]{";
        for (const auto& [key, value] : user.mFlags)
            text += platform::Utf16ToUtf8(key) + "=" + std::to_string(value) + ",";
        text += "}\n";
    }
    return text;
}

void ReadText(CUserManager& manager, const std::string& bytes)
{
    WideTextFile file;
    file.SetBytes(bytes, WideTextFile::Form::Utf16);
    manager.Read(file, "data.dat");
}

// A private app-data folder, an application whose volumes the manager reads and sets,
// and the debug output collected.
class Profiles : public testing::Test
{
protected:
    void SetUp() override
    {
        SetAppDataFolder(mFolder.Path() + "appdata/");
        // Each report is a line of its own on standard error.
        platform::SetDebugSink(
            [this](const std::string& line)
            {
                EXPECT_EQ(line.empty() ? '\0' : line.back(), '\n') << line;
                mLog += line;
            });
        platform::SetMessageBoxes(&mBoxes);
        mApp.SetMusicLevel(0.25);
        mApp.SetEffectsLevel(0.5);
    }
    void TearDown() override
    {
        platform::SetMessageBoxes(nullptr);
        platform::SetDebugSink(nullptr);
        SetAppDataFolder("");
    }

    std::string FileBytes() const { return mFolder.Read("appdata/data.dat"); }
    bool FileExists() const { return std::filesystem::exists(mFolder.Path() + "appdata/data.dat"); }
    void WriteFile(const std::string& bytes) { mFolder.Write("appdata/data.dat", bytes); }

    // The files of the app-data folder, by name.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path() + "appdata"))
            names.insert(entry.path().filename().string());
        return names;
    }

    testing_support::TempFolder mFolder;
    DudiAppBase mApp;
    std::string mLog;
    platform::HeadlessMessageBoxes mBoxes;
};

TEST_F(Profiles, TheFileRoundTripsByteForByte)
{
    WriteFile(Utf16Le(kTwoProfiles));
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(Describe(manager),
              "Tom:12500:-3:0.350000:1.000000:[data/configs/level_1.xml=gold,"
              "data\\configs\\competition\\1.xml=not_win,]{disable_tips=1,rak_help_flag=1,"
              "tutorial=1,}\n"
              "Mar\xC3\xAD"
              "a:0:7:0.800000:0.000000:[data/configs/level_2.xml=silver,]{"
              "competition_open_help=0,}\n");
    EXPECT_EQ(manager.GetActiveUserName(), L"Mar\u00eda");
    // Loading applies no volumes.
    EXPECT_EQ(mApp.GetMusicLevel(), 0.25);
    EXPECT_EQ(mApp.GetEffectsLevel(), 0.5);
    EXPECT_EQ(mLog, "");

    EXPECT_TRUE(manager.Save());
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes, Utf16Le(kTwoProfiles));
    // No signature, one unit per character, low byte first, LF alone.
    EXPECT_EQ(bytes.substr(0, 6), std::string("a\0c\0t\0", 6));
    EXPECT_EQ(bytes.substr(22, 10), std::string("\n\0M\0a\0r\0\xED\0", 10));
}

TEST_F(Profiles, WhatTheGameChangesIsWrittenInTheFileOrder)
{
    CUserManager manager(&mApp);
    manager.Load();
    manager.AddUser(L"Tom");
    EXPECT_EQ(manager.GetUser(0)->mMusicVolume, 0.8f);
    manager.SetLevelRank("data/configs/level_1.xml", L"gold");
    manager.SetLevelRank("data\\configs\\competition\\1.xml", L"not_win");
    manager.SetFlag("tutorial", 1);
    manager.SetFlagW(L"disable_tips", 1);
    manager.SetFlag("rak_help_flag", 1);
    manager.GetActiveUser()->mScores += 12500;
    manager.GetActiveUser()->mMoney -= 3;
    manager.SetSoundVolume(0.35);
    manager.SetMusicVolume(1.0);

    mApp.SetMusicLevel(0.0);
    manager.AddUser(L"Mar\u00eda");
    manager.SetLevelRank("data/configs/level_2.xml", L"silver");
    manager.SetFlag("competition_open_help", 0);
    manager.GetActiveUser()->mMoney = 7;
    manager.Save();
    EXPECT_EQ(FileBytes(), Utf16Le(kTwoProfiles));
}

struct ReaderCase
{
    const char* name;
    std::u16string text;
    std::string activeName;
    std::string profiles;
};

class ReaderRulesTest : public testing::TestWithParam<ReaderCase>
{
};

TEST_P(ReaderRulesTest, ReadsWhatTheKeysSay)
{
    platform::SetDebugSink([](const std::string&) {});
    CUserManager manager(nullptr);
    ReadText(manager, Utf16Le(GetParam().text));
    platform::SetDebugSink(nullptr);
    EXPECT_EQ(Describe(manager), GetParam().profiles);
    const std::wstring active = manager.GetUserCount() > 0 ? manager.GetActiveUserName() : L"";
    EXPECT_EQ(platform::Utf16ToUtf8(active), GetParam().activeName);
}

const char kEmptyProfile[] = ":0:0:0.800000:0.800000:[]{}\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderRulesTest,
    testing::Values(
        ReaderCase{"Empty", u"", "", ""},
        ReaderCase{"NoProfiles", u"active user\nGone\nusers info\n", "", ""},
        // Keys are whole lines, case-sensitive; empty lines are skipped, also before values.
        ReaderCase{"KeysAreExactLines",
                   u"junk\nactive user\n\n\nB\nUsers info\nusers info \nusers info\n"
                   u"name\n\n\nA\nName\nX\nscores \n9\nuser end\n"
                   u"name\nB\nuser end\n",
                   "B", "A:0:0:0.800000:0.800000:[]{}\nB:0:0:0.800000:0.800000:[]{}\n"},
        // A volume below 0 is silence.
        ReaderCase{"AnyOrderAndLeadingNumbers",
                   u"users info\nmusic_volume\n0.5 loud\nmoney\n12abc\nscores\nabc\n"
                   u"sound_volume\n-0.25\nname\nZ\nuser end\n",
                   "Z", "Z:0:12:0.000000:0.500000:[]{}\n"},
        // An active name that names no profile gives way to the first profile.
        ReaderCase{"UnknownActiveName", u"active user\nNobody\nusers info\nname\nA\nuser end\n",
                   "A", "A:0:0:0.800000:0.800000:[]{}\n"},
        ReaderCase{"EscapesTabsAndCarriageReturnsInValues",
                   u"users info\nname\nTwo\\nLines\tX\\\\y\\z\r\nuser end\n",
                   "Two\nLines\tX\\y\\z\r", "Two\nLines\tX\\y\\z\r:0:0:0.800000:0.800000:[]{}\n"},
        // A file with CR LF line ends has no key the reader knows.
        ReaderCase{"CarriageReturnLineFeeds", u"users info\r\nname\r\nA\r\nuser end\r\n", "", ""},
        ReaderCase{"CutOffBlockDropped", u"users info\nname\nA\nuser end\nname\nB\nscores\n5\n",
                   "A", "A:0:0:0.800000:0.800000:[]{}\n"},
        ReaderCase{"CutOffInLevels",
                   u"users info\nname\nA\nuser end\nname\nB\ncomplete levels\nlevel name\nx\n", "A",
                   "A:0:0:0.800000:0.800000:[]{}\n"},
        ReaderCase{"CutOffInFlags",
                   u"users info\nname\nA\nuser end\nname\nB\nflags\nk\n1\nuser end\n", "A",
                   "A:0:0:0.800000:0.800000:[]{}\n"},
        // "level rank" before any level: its value is read as a line of the section,
        // here the end of the section.
        ReaderCase{"RankBeforeAnyLevel",
                   u"users info\ncomplete levels\nlevel rank\ncomplete levels end\n"
                   u"level name\nlost.xml\nuser end\n",
                   "", kEmptyProfile},
        ReaderCase{"RankBeforeAnyLevelIgnored",
                   u"users info\ncomplete levels\nlevel rank\ngold\nlevel name\na.xml\n"
                   u"junk\nlevel rank\nsilver\nlevel rank\nnone\nlevel name\nb.xml\n"
                   u"complete levels end\nuser end\n",
                   "", ":0:0:0.800000:0.800000:[a.xml=none,b.xml=,]{}\n"},
        // Each flag line is a key and the next its value; a key given twice keeps the last.
        ReaderCase{"FlagsTakeLinesInPairs",
                   u"users info\nflags\nb\n2\na\nx\nb\n3\nname\n4\nflags end\nuser end\n", "",
                   ":0:0:0.800000:0.800000:[]{a=0,b=3,name=4,}\n"},
        // Lines beyond Latin-1 narrow to an empty level file.
        ReaderCase{"WideLevelFile",
                   u"users info\ncomplete levels\nlevel name\n\u4e2d.xml\nlevel rank\ngold\n"
                   u"complete levels end\nuser end\n",
                   "", ":0:0:0.800000:0.800000:[=gold,]{}\n"},
        ReaderCase{"DuplicateNamesKept",
                   u"users info\nname\nA\nscores\n1\nuser end\nname\nA\nscores\n2\nuser end\n", "A",
                   "A:1:0:0.800000:0.800000:[]{}\nA:2:0:0.800000:0.800000:[]{}\n"},
        ReaderCase{"LongLines",
                   u"users info\nname\n" + std::u16string(100000, u'w') + u"\nuser end\n" +
                       std::u16string(100000, u'j') + u"\n",
                   std::string(100000, 'w'),
                   std::string(100000, 'w') + ":0:0:0.800000:0.800000:[]{}\n"}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

struct NumberCase
{
    const char* name;
    // The lines of the profile "Z" after its name.
    std::u16string lines;
    // The profile as read, and the debug output's words about the value; empty when the
    // value is taken as it stands.
    std::string profile;
    std::string logged;
};

class NumberTest : public Profiles, public testing::WithParamInterface<NumberCase>
{
};

// A hand-edited or damaged file may hold any number. Volumes are 0..1 and one that is no
// finite number plays at the start volume; no other number is so large that a sum the
// game makes with it could pass the range of an int. The file is not taken for damaged,
// and what is saved reads back the same, without a word.
TEST_P(NumberTest, NumbersAreHeldWithinTheirRange)
{
    WriteFile(Utf16Le(u"active user\nZ\nusers info\nname\nZ\n" + GetParam().lines + u"user end\n"));
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(Describe(manager), GetParam().profile);
    if (GetParam().logged.empty())
        EXPECT_EQ(mLog, "");
    else
        EXPECT_EQ(mLog, "Profiles file " + mFolder.Path() +
                            "appdata/data.dat: profile \"Z\": " + GetParam().logged + "\n");
    EXPECT_EQ(mBoxes.History().size(), 0u);
    EXPECT_EQ(Files(), std::set<std::string>{"data.dat"});

    ASSERT_TRUE(manager.Save());
    mLog.clear();
    CUserManager again(&mApp);
    again.Load();
    EXPECT_EQ(Describe(again), GetParam().profile);
    EXPECT_EQ(mLog, "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberTest,
    testing::Values(
        NumberCase{"VolumeAboveOne", u"sound_volume\n1e308\n", "Z:0:0:1.000000:0.800000:[]{}\n",
                   "sound_volume \"1e308\" is outside 0..1; using 1"},
        NumberCase{"VolumeBelowZero", u"music_volume\n-5\n", "Z:0:0:0.800000:0.000000:[]{}\n",
                   "music_volume \"-5\" is outside 0..1; using 0"},
        NumberCase{"VolumeNotANumber", u"sound_volume\nnan\n", "Z:0:0:0.800000:0.800000:[]{}\n",
                   "sound_volume \"nan\" is no finite number; using 0.8"},
        NumberCase{"VolumeInfinite", u"music_volume\n-inf\n", "Z:0:0:0.800000:0.800000:[]{}\n",
                   "music_volume \"-inf\" is no finite number; using 0.8"},
        NumberCase{"VolumeBeyondADouble", u"sound_volume\n1e999\n",
                   "Z:0:0:0.800000:0.800000:[]{}\n",
                   "sound_volume \"1e999\" is no finite number; using 0.8"},
        NumberCase{"VolumeOfWords", u"music_volume\nloud\n", "Z:0:0:0.800000:0.800000:[]{}\n",
                   "music_volume \"loud\" is no finite number; using 0.8"},
        // The debug output quotes the start of a long line.
        NumberCase{"VolumeOfALongLine", u"music_volume\n" + std::u16string(400, u'9') + u"\n",
                   "Z:0:0:0.800000:0.800000:[]{}\n",
                   "music_volume \"" + std::string(40, '9') +
                       "...\" is no finite number; using 0.8"},
        NumberCase{"ScoresBeyondTheLimit", u"scores\n99999999999999\n",
                   "Z:999999999:0:0.800000:0.800000:[]{}\n",
                   "scores \"99999999999999\" is beyond the limit; using 999999999"},
        NumberCase{"MoneyBelowTheLimit", u"money\n-2147483648\n",
                   "Z:0:-999999999:0.800000:0.800000:[]{}\n",
                   "money \"-2147483648\" is beyond the limit; using -999999999"},
        NumberCase{"FlagBeyondTheLimit", u"flags\ntutorial\n5000000000\nflags end\n",
                   "Z:0:0:0.800000:0.800000:[]{tutorial=999999999,}\n",
                   "flag \"tutorial\" \"5000000000\" is beyond the limit; using 999999999"},
        NumberCase{"AtTheLimits",
                   u"scores\n999999999\nmoney\n-999999999\nsound_volume\n1\nmusic_volume\n0\n"
                   u"flags\nx\n-999999999\nflags end\n",
                   "Z:999999999:-999999999:1.000000:0.000000:[]{x=-999999999,}\n", ""}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

// Only a profile that is kept is reported, under its name; values of a profile cut off
// by the end of the file were never used.
TEST_F(Profiles, ReplacedValuesAreReportedForTheProfilesKept)
{
    WriteFile(Utf16Le(u"users info\nscores\n-9999999999\nname\nA\nuser end\n"
                      u"name\nB\nsound_volume\nnan\n"));
    CUserManager manager(&mApp);
    manager.Load();
    ASSERT_EQ(manager.GetUserCount(), 1);
    EXPECT_NE(mLog.find(": profile \"A\": scores \"-9999999999\" is beyond the limit; using "
                        "-999999999\n"),
              std::string::npos)
        << mLog;
    EXPECT_EQ(mLog.find("sound_volume"), std::string::npos) << mLog;
}

TEST_F(Profiles, LongNamesRoundTrip)
{
    const std::wstring name(100000, L'w');
    CUserManager manager(&mApp);
    manager.AddUser(name);
    CUserManager again(&mApp);
    again.Load();
    ASSERT_EQ(again.GetUserCount(), 1);
    EXPECT_EQ(again.GetActiveUserName(), name);
}

TEST_F(Profiles, DamageIsReportedWithWhatCouldBeRead)
{
    WriteFile(Utf16Le(u"active user\nA\nusers info\nname\nA\n???\nuser end\nname\nB\nsc") + "x");
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(manager.GetUserCount(), 1);
    EXPECT_NE(mLog.find("data.dat is damaged: 2 lines not understood were skipped; a profile cut "
                        "off by the end of the file was dropped; it ends in half a character; 1 "
                        "profiles were read"),
              std::string::npos)
        << mLog;

    // One line is counted as one.
    mLog.clear();
    WriteFile(Utf16Le(u"active user\nA\nusers info\nname\nA\n???\nuser end\n"));
    CUserManager oneLine(&mApp);
    oneLine.Load();
    EXPECT_EQ(oneLine.GetUserCount(), 1);
    EXPECT_NE(mLog.find("data.dat is damaged: 1 line not understood was skipped; "),
              std::string::npos)
        << mLog;

    // Text in another encoding holds no profile list.
    mLog.clear();
    WriteFile("users info\nname\nA\nuser end\n");
    CUserManager utf8(&mApp);
    utf8.Load();
    EXPECT_EQ(utf8.GetUserCount(), 0);
    EXPECT_NE(mLog.find("it holds no list of profiles"), std::string::npos) << mLog;
}

std::string FlippedBit()
{
    std::string bytes = Utf16Le(kTwoProfiles);
    bytes[bytes.find(Utf16Le(u"users info"))] ^= 0x01;
    return bytes;
}

std::u16string WithCarriageReturns()
{
    std::u16string text;
    for (const char16_t unit : kTwoProfiles)
        text += unit == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, unit);
    return text;
}

std::u16string WithoutUsersInfo()
{
    std::u16string text = kTwoProfiles;
    return text.erase(text.find(u"users info\n"), 11);
}

struct DamagedCase
{
    const char* name;
    std::string bytes;
    // What could be read, and the name the menu greets.
    int profiles;
    std::wstring greeted;
};

class DamagedFileTest : public Profiles, public testing::WithParamInterface<DamagedCase>
{
};

// A file that could not be read whole is never written over: it is kept beside the new
// one, the player is told where, and the menu greets only a profile that was read.
TEST_P(DamagedFileTest, IsKeptAsideAndThePlayerIsTold)
{
    const DamagedCase& damaged = GetParam();
    WriteFile(damaged.bytes);
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(manager.GetUserCount(), damaged.profiles);
    EXPECT_EQ(manager.GetActiveUserName(), damaged.greeted);

    std::string aside;
    for (const std::string& name : Files())
    {
        if (name.rfind("data.dat.damaged-", 0) == 0)
            aside = name;
    }
    ASSERT_NE(aside, "") << mLog;
    EXPECT_EQ(mFolder.Read("appdata/" + aside), damaged.bytes);
    const auto boxes = mBoxes.History();
    ASSERT_EQ(boxes.size(), 1u) << mLog;
    EXPECT_EQ(boxes[0].caption, "Player Profiles");
    EXPECT_NE(boxes[0].text.find(mFolder.Path() + "appdata/data.dat\""), std::string::npos)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(mFolder.Path() + "appdata/" + aside), std::string::npos)
        << boxes[0].text;
    EXPECT_NE(
        boxes[0].text.find(std::to_string(damaged.profiles) + " profiles could be read from it"),
        std::string::npos)
        << boxes[0].text;
    // What was read replaced the damaged file at once.
    EXPECT_EQ(FileExists(), damaged.profiles > 0);
    if (damaged.profiles > 0)
    {
        CUserManager again(&mApp);
        again.Load();
        EXPECT_EQ(again.GetUserCount(), damaged.profiles);
    }

    // The next change writes a new file and leaves the damaged one alone.
    manager.AddUser(L"New");
    EXPECT_EQ(mFolder.Read("appdata/" + aside), damaged.bytes);
    EXPECT_EQ(manager.GetUserCount(), damaged.profiles + 1);
    EXPECT_EQ(mBoxes.History().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    testing::Values(
        DamagedCase{"FlippedBitInTheKey", FlippedBit(), 0, L""},
        DamagedCase{"CarriageReturnLineFeeds", Utf16Le(WithCarriageReturns()), 0, L""},
        DamagedCase{"Utf8",
                    platform::Utf16ToUtf8(std::wstring(kTwoProfiles.begin(), kTwoProfiles.end())),
                    0, L""},
        DamagedCase{"KeyMissing", Utf16Le(WithoutUsersInfo()), 0, L""},
        // The active profile was cut off: the first one read is greeted.
        DamagedCase{"CutShort", Utf16Le(kTwoProfiles).substr(0, Utf16Le(kTwoProfiles).size() - 9),
                    1, L"Tom"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(Profiles, AFileThatCannotBeOpenedIsKeptAsideToo)
{
    std::filesystem::create_directories(mFolder.Path() + "appdata/data.dat/inside");
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(manager.GetUserCount(), 0);
    ASSERT_EQ(mBoxes.History().size(), 1u);
    EXPECT_NE(mBoxes.History()[0].text.find("it cannot be opened"), std::string::npos);
    manager.AddUser(L"New");
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_TRUE(FileExists());
}

TEST_F(Profiles, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    // A folder so deep that "data.dat" and its temporary files fit in a path, but the
    // name kept for a damaged file does not.
    std::string folder = mFolder.Path();
    while (folder.size() < 4070 - 201)
        folder += std::string(200, 'd') + "/";
    folder += std::string(4070 - folder.size() - 1, 'e') + "/";
    ASSERT_EQ(folder.size(), 4070u);
    std::filesystem::create_directories(folder);
    SetAppDataFolder(folder);
    const std::string damaged = FlippedBit();
    std::ofstream(folder + "data.dat", std::ios::binary) << damaged;
    const auto fileBytes = [&]
    {
        std::ifstream in(folder + "data.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    CUserManager manager(&mApp);
    manager.Load();
    manager.AddUser(L"New");
    manager.SetFlag("tutorial", 1);
    EXPECT_EQ(fileBytes(), damaged);
    const auto boxes = mBoxes.History();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("could not be moved aside (File name too long), so it is left "
                                 "as it is and nothing is saved until it can be"),
              std::string::npos)
        << boxes[0].text;
    EXPECT_NE(boxes[1].text.find("Your progress could not be saved"), std::string::npos);
    EXPECT_EQ(manager.GetUserCount(), 1);
    // Once the file is gone, saving goes on.
    std::filesystem::remove(folder + "data.dat");
    EXPECT_TRUE(manager.Save());
    CUserManager again(&mApp);
    again.Load();
    EXPECT_EQ(again.GetActiveUserName(), L"New");
}

// A player's own copy beside the file stays, however old and whatever its name.
TEST_F(Profiles, LeftoverTemporariesOfSavesCutShortAreRemovedAtTheStart)
{
    WriteFile(Utf16Le(kTwoProfiles));
    const std::string stale = mFolder.Write("appdata/data.dat.dudi-tmp-Ab12Cd", "half");
    mFolder.Write("appdata/data.dat.dudi-tmp-Xy34Zw", "half");
    const std::string backup = mFolder.Write("appdata/data.dat.backup", Utf16Le(kTwoProfiles));
    for (const std::string& old : {stale, backup})
        std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() -
                                                  std::chrono::minutes(2));
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(Files(),
              (std::set<std::string>{"data.dat", "data.dat.backup", "data.dat.dudi-tmp-Xy34Zw"}));
    EXPECT_EQ(mBoxes.History().size(), 0u);
}

TEST_F(Profiles, WithoutAFileTheVolumesAre08AndNoFileIsMade)
{
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(manager.GetUserCount(), 0);
    EXPECT_EQ(manager.GetActiveUser(), nullptr);
    EXPECT_EQ(mApp.GetMusicLevel(), double(0.8f));
    EXPECT_EQ(mApp.GetEffectsLevel(), double(0.8f));
    EXPECT_FALSE(FileExists());
    EXPECT_EQ(mLog, "");
}

TEST_F(Profiles, WithoutAHomeNothingIsReadOrWrittenAndThePlayerPlaysOn)
{
    // Relative names would land in the working folder: the game's own.
    testing_support::ScopedWorkingFolder inside(mFolder.Path());
    mFolder.Write("data.dat", Utf16Le(kTwoProfiles));
    SetNoAppDataFolder();
    CUserManager manager(&mApp);
    manager.Load();
    EXPECT_EQ(manager.GetUserCount(), 0);
    EXPECT_EQ(mApp.GetMusicLevel(), double(0.8f));

    manager.AddUser(L"A");
    EXPECT_EQ(manager.GetActiveUserName(), L"A");
    EXPECT_FALSE(manager.Save());
    EXPECT_EQ(mFolder.Read("data.dat"), Utf16Le(kTwoProfiles));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"data.dat"});
    EXPECT_EQ(mBoxes.History().size(), 0u);
}

TEST_F(Profiles, WithoutAnActiveProfileNothingChanges)
{
    CUserManager manager(&mApp);
    EXPECT_EQ(manager.GetActiveUser(), nullptr);
    EXPECT_EQ(manager.GetActiveUserName(), L"");
    EXPECT_FALSE(manager.IsLevelCompleted("a.xml"));
    EXPECT_EQ(manager.GetLevelRank("a.xml"), L"");
    EXPECT_EQ(manager.GetFlagW(L"tutorial"), -1);
    manager.SetLevelRank("a.xml", L"gold");
    EXPECT_FALSE(FileExists());
    manager.SetFlag("tutorial", 1);
    manager.SetMusicVolume(0.1);
    EXPECT_EQ(manager.GetUserCount(), 0);
    EXPECT_EQ(FileBytes(), Utf16Le(u"users info\n"));
}

TEST_F(Profiles, ActiveProfileFallsBackToTheFirstAndSelectingAppliesItsVolumes)
{
    CUserManager manager(&mApp);
    ReadText(manager,
             Utf16Le(u"users info\nname\nA\nsound_volume\n0.1\nmusic_volume\n0.2\nuser end\n"
                     u"name\nB\nsound_volume\n0.3\nmusic_volume\n0.4\nuser end\n"));
    EXPECT_EQ(manager.FindUser(L"B"), manager.GetUser(1));
    EXPECT_EQ(manager.FindUser(L"b"), nullptr);
    EXPECT_EQ(manager.GetUser(2), nullptr);
    EXPECT_EQ(manager.GetUser(-1), nullptr);
    EXPECT_EQ(manager.GetActiveUser(), manager.GetUser(0));

    manager.SetActiveUser(L"B", false);
    EXPECT_EQ(mApp.GetMusicLevel(), 0.4);
    EXPECT_EQ(mApp.GetEffectsLevel(), 0.3);
    EXPECT_FALSE(FileExists());
    manager.SetActiveUser(L"nobody", true);
    EXPECT_EQ(manager.GetActiveUserName(), L"A");
    EXPECT_EQ(mApp.GetMusicLevel(), 0.2);
    EXPECT_TRUE(FileExists());
}

TEST_F(Profiles, AddingTakesTheCurrentVolumesAndDeletingMovesTheActiveProfile)
{
    CUserManager manager(&mApp);
    manager.AddUser(L"A");
    const std::string afterA = FileBytes();
    EXPECT_EQ(afterA, manager.Write());
    mApp.SetMusicLevel(0.75);
    manager.AddUser(L"B");
    manager.AddUser(L"C");
    EXPECT_EQ(manager.GetUser(1)->mMusicVolume, 0.75);
    EXPECT_EQ(manager.GetUser(1)->mSoundVolume, 0.5);
    EXPECT_EQ(manager.GetActiveUserName(), L"C");
    // Pointers to profiles stay valid while others come and go.
    CUser* b = manager.FindUser(L"B");

    manager.DeleteUser(L"A");
    EXPECT_EQ(manager.GetActiveUserName(), L"C");
    EXPECT_EQ(b, manager.GetUser(0));
    mApp.SetMusicLevel(0.0);
    manager.DeleteUser(L"C");
    EXPECT_EQ(manager.GetActiveUserName(), L"B");
    // Deleting applies no volumes.
    EXPECT_EQ(mApp.GetMusicLevel(), 0.0);
    manager.DeleteUser(L"nobody");
    EXPECT_EQ(manager.GetUserCount(), 1);
    manager.DeleteUser(L"B");
    EXPECT_EQ(manager.GetUserCount(), 0);
    EXPECT_EQ(manager.GetActiveUserName(), L"B");
    EXPECT_EQ(FileBytes(), Utf16Le(u"active user\nB\nusers info\n"));
}

struct RankCase
{
    const char* name;
    const wchar_t* before;
    const wchar_t* after;
    const wchar_t* result;
};

class RankTest : public testing::TestWithParam<RankCase>
{
};

TEST_P(RankTest, RecordedRanksOnlyImprove)
{
    testing_support::TempFolder folder;
    SetAppDataFolder(folder.Path());
    CUserManager manager(nullptr);
    manager.AddUser(L"P");
    manager.SetLevelRank("other.xml", L"none");
    if (*GetParam().before)
        manager.SetLevelRank("level.xml", GetParam().before);
    manager.SetLevelRank("level.xml", GetParam().after);
    EXPECT_EQ(manager.GetLevelRank("level.xml"), GetParam().result);
    EXPECT_EQ(manager.GetLevelRank("other.xml"), L"none");
    EXPECT_TRUE(manager.IsLevelCompleted("level.xml"));
    SetAppDataFolder("");
}

INSTANTIATE_TEST_SUITE_P(
    Ranks, RankTest,
    testing::Values(RankCase{"SilverAfterGold", L"gold", L"silver", L"gold"},
                    RankCase{"GoldAfterSilver", L"silver", L"gold", L"gold"},
                    RankCase{"SilverAfterNotWin", L"not_win", L"silver", L"silver"},
                    RankCase{"SilverAfterNone", L"none", L"silver", L"silver"},
                    RankCase{"SilverAfterSilver", L"silver", L"silver", L"silver"},
                    RankCase{"NoneAfterSilver", L"silver", L"none", L"silver"},
                    RankCase{"NotWinAfterSilver", L"silver", L"not_win", L"silver"},
                    RankCase{"NotWinAfterNone", L"none", L"not_win", L"none"},
                    RankCase{"FirstNotWin", L"", L"not_win", L"not_win"},
                    RankCase{"FirstGold", L"", L"gold", L"gold"}),
    [](const testing::TestParamInfo<RankCase>& info) { return info.param.name; });

TEST_F(Profiles, RanksAndFlagsOfTheActiveProfile)
{
    CUserManager manager(&mApp);
    manager.AddUser(L"P");
    manager.SetLevelRank("", L"gold");
    manager.SetLevelRank("a.xml", L"");
    EXPECT_TRUE(manager.GetActiveUser()->mCompletedLevels.empty());
    manager.SetLevelRank("Data/a.xml", L"silver");
    EXPECT_FALSE(manager.IsLevelCompleted("data/a.xml"));
    EXPECT_EQ(manager.GetLevelRank("Data/a.xml"), L"silver");
    // A level recorded twice (from an edited file) changes in every entry.
    manager.GetActiveUser()->mCompletedLevels.push_back({"twice.xml", L"none"});
    manager.GetActiveUser()->mCompletedLevels.push_back({"twice.xml", L"not_win"});
    manager.SetLevelRank("twice.xml", L"silver");
    EXPECT_EQ(manager.GetActiveUser()->mCompletedLevels[1].rank, L"silver");
    EXPECT_EQ(manager.GetActiveUser()->mCompletedLevels[2].rank, L"silver");
    manager.GetActiveUser()->mCompletedLevels.resize(1);

    EXPECT_EQ(manager.GetFlag("rak_help_flag"), -1);
    manager.SetFlag("rak_help_flag", 1);
    manager.SetFlagW(L"\u00e9", 3);
    manager.SetFlag("\xe9", 4);
    EXPECT_EQ(manager.GetFlagW(L"rak_help_flag"), 1);
    EXPECT_EQ(manager.GetFlagW(L"\u00e9"), 4);
    manager.SetSoundVolume(0.125);
    CUserManager again(&mApp);
    again.Load();
    EXPECT_EQ(Describe(again), "P:0:0:0.125000:0.250000:[Data/a.xml=silver,]{rak_help_flag=1,"
                               "\xC3\xA9=4,}\n");
}

// An empty active name written as its line would make the reader take "users info" for
// the name, and every profile would be lost at the next save.
TEST_F(Profiles, AnEmptyActiveNameNeverHidesTheProfiles)
{
    CUserManager manager(&mApp);
    manager.AddUser(L"A");
    manager.AddUser(L"B");
    manager.SetActiveUser(L"", true);

    CUserManager again(&mApp);
    again.Load();
    EXPECT_EQ(again.GetUserCount(), 2);
    EXPECT_EQ(again.GetActiveUserName(), L"A");
    EXPECT_EQ(mLog, "");
}

// Other empty values are left out with their keys, or not written when they could not be
// read back, so that the reader never takes the next key for a value.
TEST_F(Profiles, EmptyValuesNeverShiftTheKeysThatFollow)
{
    CUserManager manager(&mApp);
    manager.AddUser(L"A");
    manager.AddUser(L"");
    manager.SetFlag("", 9);
    manager.SetFlag("after", 1);
    manager.GetActiveUser()->mCompletedLevels.push_back({"", L"gold"});
    manager.GetActiveUser()->mCompletedLevels.push_back({"kept.xml", L""});
    manager.GetActiveUser()->mScores = 42;
    manager.GetUser(0)->mMoney = 5;
    manager.Save();

    CUserManager again(&mApp);
    again.Load();
    EXPECT_EQ(Describe(again), "A:0:5:0.500000:0.250000:[]{}\n"
                               ":42:0:0.500000:0.250000:[kept.xml=,]{after=1,}\n");
    EXPECT_EQ(again.GetActiveUser(), again.GetUser(1));
    EXPECT_EQ(mLog, "");
}

// The reader turns a backslash and an n into a line break; a break written as it stands
// would cut the value in two and could let its second half pass for a key.
TEST_F(Profiles, LineBreaksInValuesAreWrittenAsTheEscapeAgain)
{
    WriteFile(Utf16Le(u"active user\nA\\nuser end\nusers info\nname\nA\\nuser end\n"
                      u"complete levels\nlevel name\nx\\ny.xml\nlevel rank\nno\\n\n"
                      u"complete levels end\nflags\nk\\nscores\n1\nflags end\nscores\n3\n"
                      u"user end\n"));
    CUserManager manager(&mApp);
    manager.Load();
    const std::string expected =
        "A\nuser end:3:0:0.800000:0.800000:[x\ny.xml=no\n,]{k\nscores=1,}\n";
    ASSERT_EQ(Describe(manager), expected);
    manager.Save();
    EXPECT_EQ(FileBytes(), Utf16Le(u"active user\nA\\nuser end\nusers info\nname\nA\\nuser end\n"
                                   u"complete levels\nlevel name\nx\\ny.xml\nlevel rank\n"
                                   u"no\\n\ncomplete levels end\nflags\nk\\nscores\n1\n"
                                   u"flags end\nscores\n3\nmoney\n0\nsound_volume\n0.800000\n"
                                   u"music_volume\n0.800000\nuser end\n"));
    CUserManager again(&mApp);
    again.Load();
    EXPECT_EQ(Describe(again), expected);
    EXPECT_EQ(again.GetActiveUserName(), L"A\nuser end");
}

// Names come from the player's typing and from edited files: whatever units they hold
// come back from the file as they were, and so do flag keys.
class HostileNameTest : public testing::TestWithParam<std::wstring>
{
};

TEST_P(HostileNameTest, NamesComeBackUnitForUnit)
{
    testing_support::TempFolder folder;
    SetAppDataFolder(folder.Path());
    const std::wstring& name = GetParam();
    {
        CUserManager manager(nullptr);
        manager.AddUser(L"first");
        manager.AddUser(name);
        manager.SetFlagW(name, 7);
        manager.SetLevelRank("data/configs/level_1.xml", name);
    }
    CUserManager again(nullptr);
    again.Load();
    SetAppDataFolder("");
    ASSERT_EQ(again.GetUserCount(), 2);
    EXPECT_EQ(again.GetUser(0)->mName, L"first");
    EXPECT_EQ(again.GetUser(1)->mName, name);
    EXPECT_EQ(again.GetActiveUserName(), name);
    EXPECT_EQ(again.GetFlagW(name), 7);
    EXPECT_EQ(again.GetLevelRank("data/configs/level_1.xml"), name);
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNameTest,
                         testing::Values(std::wstring(L"back\\nslash"), std::wstring(L"tab\there"),
                                         std::wstring(L"\t"), std::wstring(L"ends in \\"),
                                         std::wstring(L"\\\\server\\share"), std::wstring(L"\\\\n"),
                                         std::wstring(L"\\\\\\nn\\"), std::wstring(L"\\\n"),
                                         std::wstring(L"line\nfeed"), std::wstring(L"\n"),
                                         std::wstring(L"\\"), std::wstring(L"cr\rlf\r\n"),
                                         std::wstring(L"user end"), std::wstring(L"  spaces  "),
                                         std::wstring(L"nul\0inside", 10),
                                         std::wstring(L"pair \xD83D\xDE00 lone \xDC00"),
                                         std::wstring(L"\xFEFF"
                                                      L"signature")));

TEST_F(Profiles, AFailedSaveKeepsTheLastGoodFileAndSaysSo)
{
    CUserManager manager(&mApp);
    manager.AddUser(L"Kept");
    const std::string good = FileBytes();

    // Files may not grow beyond 16 bytes, so the new file cannot be written.
    bool saved;
    {
        testing_support::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        manager.AddUser(L"Lost");
        saved = manager.Save();
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(FileBytes(), good);
    EXPECT_NE(mLog.find("data.dat cannot be written (File too large)"), std::string::npos) << mLog;
    // Three saves failed in a row; the player is told once, with the file and the reason.
    auto boxes = mBoxes.History();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Player Profiles");
    EXPECT_NE(boxes[0].text.find("Your progress could not be saved: \"" + mFolder.Path() +
                                 "appdata/data.dat\" cannot be written (File too large)"),
              std::string::npos)
        << boxes[0].text;
    // The change stays in memory, and no half-written file is left beside the old one.
    EXPECT_EQ(manager.GetUserCount(), 2);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path() + "appdata"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);

    // A save that succeeds ends the run of failures: the next failure is told again.
    EXPECT_TRUE(manager.Save());
    EXPECT_EQ(mBoxes.History().size(), 1u);
    // A folder that cannot be made fails the same way.
    mFolder.Write("blocker", "file");
    SetAppDataFolder(mFolder.Path() + "blocker/appdata/");
    EXPECT_FALSE(manager.Save());
    EXPECT_FALSE(manager.Save());
    boxes = mBoxes.History();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("blocker/appdata/data.dat\" cannot be written (Not a directory)"),
              std::string::npos)
        << boxes[1].text;
}

} // namespace
