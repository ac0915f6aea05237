/*
 * Tests how the user data and settings roots are chosen from XDG variables and HOME. An XDG value
 * is used only if it is absolute and not writable by every user; otherwise HOME is used. If HOME
 * is writable by every user too, the result is empty. The tests also check the executable's folder
 * and private, multi-level folder creation.
 */
#include "platform/files/Folders.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using testing_support::ScopedEnv;

TEST(Folders, UserRootsFollowXdgThenHome)
{
    {
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        // The trailing slash here is not doubled in the result; company and product are each added
        // with a closing slash.
        ScopedEnv config("XDG_CONFIG_HOME", "/x/config/");
        EXPECT_EQ(platform::AppDataRoot("Quillbrook", "Game"), "/x/data/Quillbrook/Game/");
        EXPECT_EQ(platform::SettingsRoot("Quillbrook", "Game"), "/x/config/Quillbrook/Game/");
    }
    // The scope above has ended, so its XDG values no longer apply to these calls.
    ScopedEnv home("HOME", "/home/u");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    // A relative XDG value is not allowed and falls back to the home default.
    ScopedEnv config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(platform::AppDataRoot("C", "P"), "/home/u/.local/share/C/P/");
    EXPECT_EQ(platform::SettingsRoot("C", "P"), "/home/u/.config/C/P/");
}

TEST(Folders, AFolderEveryUserCanWriteToIsNeverUsed)
{
    testing_support::TempFolder folder;
    const std::string open = folder.Path() + "open";
    const std::string own = folder.Path() + "own";
    for (const auto& [path, mode] : {std::pair{open, 01777}, std::pair{own, 0700}})
    {
        // The folder is created as 0700 and then chmod sets the mode, because mkdir's mode is
        // reduced by the umask. 01777 is writable by everyone, with the sticky bit set.
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        ASSERT_EQ(chmod(path.c_str(), mode_t(mode)), 0);
    }
    // An open XDG folder falls back to the home's default, as a relative one does...
    ScopedEnv home("HOME", own.c_str());
    ScopedEnv data("XDG_DATA_HOME", open.c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(platform::AppDataRoot("C", "P"), own + "/.local/share/C/P/");
    EXPECT_EQ(platform::SettingsRoot("C", "P"), own + "/.config/C/P/");
    // ...and an open home leaves no folder at all: nothing is kept.
    ScopedEnv openHome("HOME", open.c_str());
    EXPECT_EQ(platform::AppDataRoot("C", "P"), "");
    EXPECT_EQ(platform::SettingsRoot("C", "P"), "");
}

TEST(Folders, ExecutableFolderHoldsTheTestProgram)
{
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    struct stat st;
    // The folder ends in a slash, so the test binary's name can be appended directly.
    EXPECT_EQ(stat((folder + "platform_tests").c_str(), &st), 0);
}

TEST(Folders, MakeFoldersCreatesEveryLevelPrivately)
{
    testing_support::TempFolder folder;
    const std::string deep = folder.Path() + "a/b/c";
    ASSERT_TRUE(platform::MakeFolders(deep));
    // A second call on folders that already exist still succeeds.
    EXPECT_TRUE(platform::MakeFolders(deep));
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    // Only the deepest level's permission bits are checked here.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    folder.Write("file", "x");
    // A regular file in the middle of the path makes creation fail.
    EXPECT_FALSE(platform::MakeFolders(folder.Path() + "file/sub"));
}

} // namespace
