#include "ProfileFixtures.h"
#include "core/AppDataFolder.h"
#include "game/profiles/CUserManager.h"
#include "game/text/TestText.h"
#include "game/text/WideTextFile.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace
{

using namespace Dudi;

// Each kill ends a new saving process at a random moment of its second or a later save;
// the whole test takes a few seconds.
constexpr int kKills = 25;

void ReadProfiles(CUserManager& manager, const std::string& bytes)
{
    WideTextFile file;
    file.SetBytes(bytes, WideTextFile::Form::Utf16);
    manager.Read(file, "data.dat");
}

TEST(ProfileSaveKill, TheFileIsAlwaysTheOldOrTheNewProfiles)
{
    testing_support::TempFolder folder;
    const std::string appData = folder.Path() + "appdata/";
    const std::string two = game_test::Utf16Le(game_test::kTwoProfiles);
    const std::string three = game_test::Utf16Le(game_test::kThreeProfiles);
    CUserManager twoProfiles(nullptr);
    CUserManager threeProfiles(nullptr);
    ReadProfiles(twoProfiles, two);
    ReadProfiles(threeProfiles, three);
    ASSERT_EQ(twoProfiles.Write(), two);
    ASSERT_EQ(threeProfiles.Write(), three);
    // The saving process: three profiles, then two, and again, until it is killed.
    const auto saveForever = [&]
    {
        SetAppDataFolder(appData);
        while (threeProfiles.Save() && twoProfiles.Save())
        {
        }
        return 1;
    };

    std::mt19937 random(2024);
    int cutShort = 0;
    for (int kill = 0; kill < kKills; ++kill)
    {
        folder.Write("appdata/data.dat", two);
        {
            testing_support::ChildProcess child(saveForever, folder.Path() + "child.log");
            ASSERT_TRUE(child.Started());
            // Its first save replaces the two profiles by three; it took at least as long
            // as one save, so a pause of up to that long ends the process within the saves
            // that follow, at any point of them.
            const auto start = std::chrono::steady_clock::now();
            while (folder.Read("appdata/data.dat") != three)
            {
                ASSERT_LT(std::chrono::steady_clock::now(), start + std::chrono::seconds(20))
                    << "the saving process does not save: " << folder.Read("child.log");
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            const auto firstSave = std::chrono::steady_clock::now() - start;
            std::this_thread::sleep_for(
                std::uniform_int_distribution<int64_t>(0, firstSave.count())(random) *
                std::chrono::steady_clock::duration(1));
        } // killed here

        const std::string bytes = folder.Read("appdata/data.dat");
        ASSERT_TRUE(bytes == two || bytes == three) << "kill " << kill << ": " << bytes.size();
        // What the kill left behind is gone at the next start, once it has lain there
        // long enough that no save can still be writing it.
        for (const auto& entry : std::filesystem::directory_iterator(appData))
        {
            if (entry.path().filename() != "data.dat")
            {
                ++cutShort;
                std::filesystem::last_write_time(entry.path(),
                                                 std::filesystem::file_time_type::clock::now() -
                                                     std::chrono::minutes(2));
            }
        }
        SetAppDataFolder(appData);
        CUserManager manager(nullptr);
        manager.Load();
        SetAppDataFolder("");
        EXPECT_EQ(manager.GetUserCount(), bytes == two ? 2 : 3);
        for (const auto& entry : std::filesystem::directory_iterator(appData))
            EXPECT_EQ(entry.path().filename(), "data.dat") << "kill " << kill;
    }
    // A kill that found a save half-done left its temporary file behind.
    std::printf("%d of %d kills cut a save short\n", cutShort, kKills);
    EXPECT_GT(cutShort, 0);
}

} // namespace
