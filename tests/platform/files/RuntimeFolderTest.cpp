// The runtime folder without XDG_RUNTIME_DIR: a folder of the user's own in the temporary
// folder, where every user can make names, used only when no one else can reach into it.
#include "platform/files/Folders.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using testing_support::ScopedEnv;

// Another account's ids, for a folder of another user's (root alone can give one away).
constexpr uid_t kOtherUser = 65534;

enum class Found
{
    Nothing,        // no such name yet
    PrivateFolder,  // ours, mode 0700
    LinkToPrivate,  // a link to a folder of ours, mode 0700
    OpenToGroup,    // ours, mode 0750
    OpenToOthers,   // ours, mode 0703
    AnotherUsers,   // another user's, mode 0700
};

struct RuntimeCase
{
    const char* name;
    Found found;
    bool used;
};

std::ostream& operator<<(std::ostream& out, const RuntimeCase& c)
{
    return out << c.name;
}

// Puts what the case finds at the folder's name; false when it cannot be made here.
bool Place(Found found, const std::string& path, const std::string& elsewhere)
{
    const auto folder = [](const std::string& at, mode_t mode)
    { return mkdir(at.c_str(), 0700) == 0 && chmod(at.c_str(), mode) == 0; };
    switch (found)
    {
    case Found::Nothing:
        return true;
    case Found::PrivateFolder:
        return folder(path, 0700);
    case Found::LinkToPrivate:
        return folder(elsewhere, 0700) && symlink(elsewhere.c_str(), path.c_str()) == 0;
    case Found::OpenToGroup:
        return folder(path, 0750);
    case Found::OpenToOthers:
        return folder(path, 0703);
    case Found::AnotherUsers:
        return geteuid() == 0 && folder(path, 0700) && chown(path.c_str(), kOtherUser, kOtherUser) == 0;
    }
    return false;
}

class RuntimeFolderTest : public testing::TestWithParam<RuntimeCase>
{
};

TEST_P(RuntimeFolderTest, IsUsedOnlyWhenItIsARealFolderOfTheUsersAlone)
{
    const RuntimeCase& c = GetParam();
    if (c.found == Found::AnotherUsers && geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    testing_support::TempFolder tmp;
    const std::string path = tmp.Path() + "dudi-runtime-" + std::to_string(getuid());
    ASSERT_TRUE(Place(c.found, path, tmp.Path() + "elsewhere"));
    struct stat before;
    const bool existed = lstat(path.c_str(), &before) == 0;

    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmpdir("TMPDIR", tmp.Path().c_str());
    EXPECT_EQ(platform::RuntimeFolder(), c.used ? path + "/" : "");

    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    if (!existed)
    {
        EXPECT_TRUE(S_ISDIR(after.st_mode));
        EXPECT_EQ(after.st_mode & 07777, 0700u);
        EXPECT_EQ(after.st_uid, getuid());
        return;
    }
    // What was there is left as it was found.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
}

INSTANTIATE_TEST_SUITE_P(
    Temporary, RuntimeFolderTest,
    testing::Values(RuntimeCase{"MissingIsMade", Found::Nothing, true},
                    RuntimeCase{"PrivateFolder", Found::PrivateFolder, true},
                    RuntimeCase{"LinkInItsPlace", Found::LinkToPrivate, false},
                    RuntimeCase{"OpenToGroup", Found::OpenToGroup, false},
                    RuntimeCase{"OpenToOthers", Found::OpenToOthers, false},
                    RuntimeCase{"AnotherUsers", Found::AnotherUsers, false}),
    [](const testing::TestParamInfo<RuntimeCase>& info) { return info.param.name; });

TEST(RuntimeFolder, TheSessionsFolderComesFirstAndNothingIsMadeInTheTemporaryOne)
{
    testing_support::TempFolder tmp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", (tmp.Path() + "session").c_str());
    ScopedEnv tmpdir("TMPDIR", tmp.Path().c_str());
    EXPECT_EQ(platform::RuntimeFolder(), tmp.Path() + "session/");
    struct stat st;
    EXPECT_NE(lstat((tmp.Path() + "dudi-runtime-" + std::to_string(getuid())).c_str(), &st), 0);
}

} // namespace
