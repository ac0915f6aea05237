/*
 * Checks the file helpers that take game-style paths against a case-sensitive file system. Those
 * paths may use backslashes or slashes, any letter case, and * or ? patterns. Each test builds a
 * small tree in the fixture's own temporary folder with TempFolder::Write and std::filesystem,
 * calls one helper, and inspects the result with std::filesystem. The AppDataFolder fixture saves
 * the process-wide folder when it is constructed and restores it in TearDown, so its cases do not
 * carry into later tests.
 */
#include "core/FileHelpers.h"
#include "core/AppDataFolder.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
namespace fs = std::filesystem;

// Gives each test a fresh temporary folder; the helpers below take paths relative to it.
class FileHelpers : public testing::Test
{
protected:
    bool Exists(const std::string& relative) const
    {
        std::error_code ignored;
        // symlink_status looks at a link itself, so a dangling link or a link to a folder counts
        // as existing and its target is never followed. The error_code overload keeps a failed
        // lookup from throwing and reports it as not existing.
        return fs::exists(fs::symlink_status(mFolder.Path() + relative, ignored));
    }

    // Sets a file's last write time exactly, also before 1970 and past 2038.
    bool Touch(const std::string& path, const std::string& epochSeconds) const
    {
        // touch -d @N takes seconds since 1970 with an optional fraction or minus sign. The path
        // is single-quoted so a folder name with spaces reaches the shell as one argument.
        const std::string command = "touch -d @" + epochSeconds + " '" + path + "'";
        // Any non-zero status from the shell gives false, including when touch itself cannot run.
        return std::system(command.c_str()) == 0;
    }

    testing_support::TempFolder mFolder;
};

TEST_F(FileHelpers, FileExistsFindsNamesAndPatterns)
{
    mFolder.Write("Data/Levels/Level_1.xml", "<level/>");
    mFolder.Write("Data/README", "r");
    const std::string base = mFolder.Path();

    // Each pair is a path under the temporary folder and whether FileExists should report it.
    // Names match regardless of case and separator, and * and ? patterns match file names. A bare
    // folder counts, but a trailing separator or a path running through a file does not.
    const std::pair<const char*, bool> cases[] = {
        {"Data/Levels/Level_1.xml", true},
        {"data\\levels\\LEVEL_1.XML", true},
        {"Data\\Levels\\*.xml", true},
        {"DATA/levels/lev?l_1.*", true},
        {"Data/Levels/*.png", false},
        {"Data/*.*", true},
        {"Data/readme.*", true},
        {"Data", true},
        {"data\\LEVELS", true},
        {"Data/Levels/", false},
        {"Data/Levels/Level_2.xml", false},
        {"Nothing\\*.*", false},
        {"Data/Levels/Level_1.xml/x", false},
    };
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(FileExists(base + path), exists) << path;
}

TEST_F(FileHelpers, MkDirCreatesEveryFolderAlongThePath)
{
    const std::string base = mFolder.Path();
    // With mixed separators, every missing folder along a\b/c is created in one call.
    MkDir(base + "a\\b/c");
    EXPECT_TRUE(fs::is_directory(base + "a/b/c"));
    // Calling again on a tree that already exists is harmless and leaves it a directory.
    MkDir(base + "a\\b/c");
    EXPECT_TRUE(fs::is_directory(base + "a/b/c"));

    // Existing folders are reused whatever their case.
    MkDir(base + "A\\B\\New\\");
    EXPECT_TRUE(fs::is_directory(base + "a/b/New"));
    // On a case-sensitive file system an upper-case A would exist here if MkDir had created the
    // path literally instead of reusing a.
    EXPECT_FALSE(Exists("A"));

    // A file in the way is a failure, silently.
    mFolder.Write("file", "x");
    // MkDir returns nothing, so the failure shows only as the missing sub folder.
    MkDir(base + "file/sub");
    EXPECT_FALSE(Exists("file/sub"));
}

TEST_F(FileHelpers, DeltreeRemovesAFolderWithEverythingInIt)
{
    mFolder.Write("Tree/a.txt", "a");
    mFolder.Write("Tree/sub/b.txt", "b");
    mFolder.Write("Tree/sub/deeper/c", "c");
    // An empty folder inside the tree must be removed as well.
    fs::create_directories(mFolder.Path() + "Tree/empty");
    mFolder.Write("Beside.txt", "stays");

    // A lower-case name with a trailing backslash still finds Tree; true means every entry and the
    // folder itself were removed.
    EXPECT_TRUE(Deltree(mFolder.Path() + "tree\\"));
    EXPECT_FALSE(Exists("Tree"));
    EXPECT_TRUE(Exists("Beside.txt"));

    // A folder that is already gone, an empty path and a plain file all give false, and the plain
    // file is left in place.
    EXPECT_FALSE(Deltree(mFolder.Path() + "Tree"));
    EXPECT_FALSE(Deltree(""));
    mFolder.Write("plain", "x");
    EXPECT_FALSE(Deltree(mFolder.Path() + "plain"));
    EXPECT_TRUE(Exists("plain"));
}

TEST_F(FileHelpers, DeltreeNeverFollowsSymbolicLinks)
{
    const std::string base = mFolder.Path();
    mFolder.Write("Outside/keep.txt", "keep");
    mFolder.Write("Outside/inner/keep2.txt", "keep");
    mFolder.Write("Tree/own.txt", "own");
    // The tree holds links to a folder, to a file and to nothing, plus one link nested a level
    // down. Deltree must remove the links themselves while their targets under Outside stay.
    fs::create_directory_symlink(base + "Outside", base + "Tree/linkToFolder");
    fs::create_symlink(base + "Outside/keep.txt", base + "Tree/linkToFile");
    fs::create_symlink(base + "Nowhere", base + "Tree/dangling");
    fs::create_directories(base + "Tree/sub");
    fs::create_directory_symlink(base + "Outside/inner", base + "Tree/sub/deepLink");

    EXPECT_TRUE(Deltree(base + "Tree"));
    EXPECT_FALSE(Exists("Tree"));
    // Contents read back unchanged show that no link was walked into.
    EXPECT_EQ(mFolder.Read("Outside/keep.txt"), "keep");
    EXPECT_EQ(mFolder.Read("Outside/inner/keep2.txt"), "keep");

    // A link given as the folder itself is not walked through either.
    fs::create_directory_symlink(base + "Outside", base + "Link");
    // Both spellings are refused, and the link itself is still there afterwards.
    EXPECT_FALSE(Deltree(base + "Link"));
    EXPECT_FALSE(Deltree(base + "Link/"));
    EXPECT_EQ(mFolder.Read("Outside/keep.txt"), "keep");
    EXPECT_TRUE(Exists("Link"));
}

TEST_F(FileHelpers, DeltreeTakesNamesInTheTreeLiterally)
{
    // A name holding backslashes must not be read as a path out of the tree.
    mFolder.Write("keep.txt", "keep");
    // On Linux a backslash is an ordinary name character, so these are single files named
    // ..\keep.txt and ..\..\x inside Tree.
    mFolder.Write("Tree/..\\keep.txt", "inside");
    mFolder.Write("Tree/..\\..\\x", "inside");
    EXPECT_TRUE(Deltree(mFolder.Path() + "Tree"));
    EXPECT_FALSE(Exists("Tree"));
    // The file beside Tree keeps its own content, so neither inside name was taken as ../keep.txt.
    EXPECT_EQ(mFolder.Read("keep.txt"), "keep");
}

TEST_F(FileHelpers, DeltreeGoesOnPastAnEntryItCannotRemove)
{
    mFolder.Write("Tree/a.txt", "a");
    mFolder.Write("Tree/locked/stuck.txt", "s");
    mFolder.Write("Tree/locked/free.txt", "f");
    mFolder.Write("Tree/z/z.txt", "z");
    const std::string stuck = mFolder.Path() + "Tree/locked/stuck.txt";
    // An immutable file cannot be removed even with the rights of root.
    if (std::system(("chattr +i '" + stuck + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "the file system cannot mark a file immutable";

    // Deltree runs while stuck.txt is immutable; its result is stored and checked only after the
    // flag is cleared.
    const bool removed = Deltree(mFolder.Path() + "Tree");
    // Cleared straight away so the fixture's TempFolder can remove the file when the test ends.
    std::system(("chattr -i '" + stuck + "'").c_str());

    // false reports the one entry that stayed. The checks below show the walk went on anyway: the
    // sibling in locked, a.txt and the whole z folder are gone.
    EXPECT_FALSE(removed);
    EXPECT_TRUE(Exists("Tree/locked/stuck.txt"));
    EXPECT_FALSE(Exists("Tree/locked/free.txt"));
    EXPECT_FALSE(Exists("Tree/a.txt"));
    EXPECT_FALSE(Exists("Tree/z"));
}

TEST_F(FileHelpers, GetFileDateGivesSecondsSince1970)
{
    const std::string path = mFolder.Write("Saves/Profile.dat", "x");
    // The expected values show that fractions are dropped toward zero, so 1234567890.75 gives
    // 1234567890 and -1.5 gives -1. Times before 1970 or past 2038 come back as full 64-bit
    // seconds.
    const std::pair<const char*, int64_t> cases[] = {
        {"10", 10},         {"1234567890.75", 1234567890}, {"4102444800", 4102444800}, {"-1.5", -1},
        {"-86400", -86400},
    };
    for (const auto& [epoch, seconds] : cases)
    {
        ASSERT_TRUE(Touch(path, epoch));
        EXPECT_EQ(GetFileDate(path), seconds) << epoch;
        // The same file found by a case-folded backslash name, and by a pattern, yields the same
        // date.
        EXPECT_EQ(GetFileDate(mFolder.Path() + "saves\\PROFILE.DAT"), seconds) << epoch;
        EXPECT_EQ(GetFileDate(mFolder.Path() + "Saves\\*.dat"), seconds) << epoch;
    }
    // A missing file, or a pattern that matches nothing, gives 0.
    EXPECT_EQ(GetFileDate(mFolder.Path() + "Saves/missing.dat"), 0);
    EXPECT_EQ(GetFileDate(mFolder.Path() + "Saves/*.png"), 0);
}

// The folder is process-wide: the test neither counts on what earlier tests left in it
// nor leaves its own cases behind.
class AppDataFolder : public testing::Test
{
protected:
    // Puts back the folder found before the test, so later tests see the process-wide value
    // unchanged.
    void TearDown() override { SetAppDataFolder(mFound); }

    // Initialised when the fixture is constructed, before the test body changes the folder.
    const std::string mFound = GetAppDataFolder();
};

TEST_F(AppDataFolder, KeepsOneFolderEndingInASeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/.local/share/Q/P", "/home/u/.local/share/Q/P\\"},
        {"/data/", "/data/"},
        {"C:\\Users\\u\\", "C:\\Users\\u\\"},
        {"", ""},
    };
    for (const auto& [folder, stored] : cases)
    {
        SetAppDataFolder(folder);
        EXPECT_EQ(GetAppDataFolder(), stored) << folder;
    }
}

} // namespace
