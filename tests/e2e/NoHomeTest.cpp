// The built program started with HOME unset or empty and no XDG folders, as from outside
// a session: it keeps its settings in the home that the user's account names, and never
// in a folder that every user can write to; with no home to use it says so once and
// plays on without saving. The account comes from a passwd file of the test's own,
// read through nss_wrapper, so that the user's real home is never touched.
#include "E2eSupport.h"

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using e2e::Slurp;
using testing_support::ChildProcess;

const std::string kSettings = ".config/Quillbrook/Coralia/settings.cfg";
const std::string kNotSaved = "Settings and progress are not saved: ";

enum class Home
{
    Private,   // the account's home, the user's alone
    OpenToAll, // the account's home, writable by every user
    Missing,   // the account names a folder that does not exist
};

struct HomeCase
{
    const char* name;
    const char* homeVariable; // "HOME" removes it; "HOME=" leaves it empty
    Home home;
};

// Why nothing is saved, as the log says it once; empty when the settings are kept.
std::string Told(Home home, const std::string& path)
{
    switch (home)
    {
    case Home::OpenToAll:
        return "the home folder \"" + path + "\" can be written by every user";
    case Home::Missing:
        return "HOME is not set, and the user's account names no home folder";
    default:
        return "";
    }
}

size_t Occurrences(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class NoHome : public testing::TestWithParam<HomeCase>
{
protected:
    // The test's account: the real user's ids, with the case's home.
    std::vector<std::string> AccountEnvironment(const std::string& home)
    {
        const std::string passwd =
            folder.Write("passwd", "player:x:" + std::to_string(getuid()) + ":" +
                                       std::to_string(getgid()) + ":Player:" + home + ":/bin/sh\n");
        const std::string group =
            folder.Write("group", "players:x:" + std::to_string(getgid()) + ":\n");
        // The sanitizers' runtime need not come first when nss_wrapper is preloaded.
        return {"LD_PRELOAD=" NSS_WRAPPER_LIBRARY, "NSS_WRAPPER_PASSWD=" + passwd,
                "NSS_WRAPPER_GROUP=" + group, "ASAN_OPTIONS=verify_asan_link_order=0"};
    }

    testing_support::TempFolder folder;
};

TEST_P(NoHome, SettingsLandInTheAccountsOwnHomeOrNowhere)
{
    const HomeCase& c = GetParam();
    const std::string home = folder.Path() + "home";
    if (c.home != Home::Missing)
    {
        std::filesystem::create_directory(home);
        chmod(home.c_str(), c.home == Home::OpenToAll ? 01777 : 0700);
    }
    std::vector<std::string> environment = AccountEnvironment(home);

    // The account the game will see, as the system's own lookup gives it.
    const std::string lookup = folder.Path() + "getent.txt";
    ChildProcess getent({"/usr/bin/getent", "passwd", std::to_string(getuid())}, lookup,
                        environment);
    ASSERT_EQ(getent.Wait(10000), 0);
    ASSERT_NE(Slurp(lookup).find(":" + home + ":"), std::string::npos) << Slurp(lookup);

    for (const char* variable :
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        environment.push_back(variable);
    environment.push_back(c.homeVariable);
    const std::string output = folder.Path() + "output.txt";
    ChildProcess game({GAME_PROGRAM}, output, environment);
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);
    game.Terminate();
    EXPECT_EQ(game.Wait(10000), 0) << Slurp(output);

    const std::string log = Slurp(output);
    const std::string told = Told(c.home, home);
    if (told.empty())
    {
        // Kept, and ended in order with the run marked as ended.
        EXPECT_NE(Slurp(home + "/" + kSettings).find("InProgress=dword:0"), std::string::npos)
            << log;
        EXPECT_EQ(log.find(kNotSaved), std::string::npos) << log;
        return;
    }
    EXPECT_EQ(Occurrences(log, kNotSaved), 1u) << log;
    EXPECT_NE(log.find(kNotSaved + told), std::string::npos) << log;
    if (c.home == Home::OpenToAll)
    {
        EXPECT_TRUE(std::filesystem::is_empty(home)) << "written into the open home";
    }
}

INSTANTIATE_TEST_SUITE_P(Homes, NoHome,
                         testing::Values(HomeCase{"HomeUnset", "HOME", Home::Private},
                                         HomeCase{"HomeEmpty", "HOME=", Home::Private},
                                         HomeCase{"AccountHomeOpenToEveryUser", "HOME",
                                                  Home::OpenToAll},
                                         HomeCase{"AccountHomeMissing", "HOME", Home::Missing}),
                         [](const testing::TestParamInfo<HomeCase>& info)
                         { return info.param.name; });

} // namespace
