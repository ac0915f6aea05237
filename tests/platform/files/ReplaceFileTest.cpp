#include "platform/files/ReplaceFile.h"

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace
{

namespace fs = std::filesystem;

// Ages the file as if it had last been written that many seconds ago.
void Age(const std::string& path, int seconds)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Saves killed half-way leave "name.dudi-tmp-XXXXXX" beside the file; only those are
// removed, and only when no save could still be writing them. Files a player keeps
// beside it, whatever their names, stay, and so do the leftovers of older versions,
// whose names a player could have chosen too.
TEST(ReplaceFile, LeftoverTemporariesOfTheFileAloneAreRemoved)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Write("data.dat", "kept");
    const char* kept[] = {"data.dat.dudi-tmp-young1",
                          "data.dat.dudi-tmp-ABCDE",
                          "data.dat.dudi-tmp-ABCDEFG",
                          "data.dat.dudi-tmp-AB-DEF",
                          "data.dat.damaged-20261215",
                          "data.dat.backup",
                          "data.dat.aB3dE9",
                          "data.dat.dudi-tmp.aB3dE9",
                          "other.cfg.dudi-tmp-aB3dE9",
                          "xdata.dat.dudi-tmp-aB3dE9",
                          "data.dat"};
    for (const char* name : kept)
    {
        if (std::string(name) != "data.dat")
            folder.Write(name, "x");
        if (std::string(name) != "data.dat.dudi-tmp-young1")
            Age(folder.Path() + name, 3600);
    }
    for (const char* name :
         {"data.dat.dudi-tmp-aB3dE9", "data.dat.dudi-tmp-000000", "data.dat.dudi-tmp-ZZZZZZ"})
        Age(folder.Write(name, "half a save"), 120);
    fs::create_directory(folder.Path() + "data.dat.dudi-tmp-folder");
    Age(folder.Path() + "data.dat.dudi-tmp-folder", 3600);

    platform::RemoveLeftoverTemporaries(path);

    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert("data.dat.dudi-tmp-folder");
    EXPECT_EQ(Names(folder.Path()), expected);
    EXPECT_EQ(folder.Read("data.dat"), "kept");

    // A file in the working folder, and a folder that does not exist.
    platform::RemoveLeftoverTemporaries("no-such-folder/data.dat");
}

TEST(ReplaceFile, AFailedReplacementSaysWhy)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Write("data.dat", "old");
    bool replaced;
    int reason;
    {
        testing_support::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        errno = 0;
        replaced = platform::ReplaceFile(path, std::string(100, 'n'));
        reason = errno;
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(reason, EFBIG);
    EXPECT_EQ(folder.Read("data.dat"), "old");
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"data.dat"});

    // Over a folder: the rename's own reason.
    fs::create_directory(folder.Path() + "folder");
    errno = 0;
    EXPECT_FALSE(platform::ReplaceFile(folder.Path() + "folder", "x"));
    EXPECT_EQ(errno, EISDIR);
}

} // namespace
