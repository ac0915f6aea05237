#include "platform/files/Folders.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        const char* old = std::getenv(name);
        mHad = old != nullptr;
        if (old)
            mOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    bool mHad;
    std::string mOld;
};

TEST(Folders, UserRootsFollowXdgThenHome)
{
    {
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        ScopedEnv config("XDG_CONFIG_HOME", "/x/config/");
        EXPECT_EQ(platform::AppDataRoot("Quillbrook", "Game"), "/x/data/Quillbrook/Game/");
        EXPECT_EQ(platform::SettingsRoot("Quillbrook", "Game"), "/x/config/Quillbrook/Game/");
    }
    ScopedEnv home("HOME", "/home/u");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    // A relative XDG value is not allowed and falls back to the home default.
    ScopedEnv config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(platform::AppDataRoot("C", "P"), "/home/u/.local/share/C/P/");
    EXPECT_EQ(platform::SettingsRoot("C", "P"), "/home/u/.config/C/P/");
}

TEST(Folders, ExecutableFolderHoldsTheTestProgram)
{
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    struct stat st;
    EXPECT_EQ(stat((folder + "platform_tests").c_str(), &st), 0);
}

TEST(Folders, MakeFoldersCreatesEveryLevelPrivately)
{
    testing_support::TempFolder folder;
    const std::string deep = folder.Path() + "a/b/c";
    ASSERT_TRUE(platform::MakeFolders(deep));
    EXPECT_TRUE(platform::MakeFolders(deep));
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    folder.Write("file", "x");
    EXPECT_FALSE(platform::MakeFolders(folder.Path() + "file/sub"));
}

} // namespace
