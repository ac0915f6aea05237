/*
 * Tests FindFile, ListFolder and the remove calls against real folders. The first test checks
 * Windows-style name matching, where FindFile returns the first match or nothing. The second test
 * builds a folder link and a dangling link. It checks that listing reports links as they are,
 * while finding and removing treat them differently.
 */
#include "platform/files/FileSystem.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace
{

namespace fs = std::filesystem;

TEST(FileSystem, FindFileMatchesNamesAsWindowsDoes)
{
    testing_support::TempFolder folder;
    for (const char* name : {"Level_1.xml", "README", "[x].txt", ".hidden", "a.b.c"})
        folder.Write(name, "x");
    fs::create_directory(folder.Path() + "Sub");
    const std::string base = folder.Path();

    // Each pair is a pattern and the name it must find, or nullptr for no match. Brackets are
    // literal characters, not a character set, so only "[x].txt" finds that file. "*.*" and "*"
    // return ".hidden" first, so dot-files are not skipped. An empty pattern matches nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Level_1.xml", "Level_1.xml"},
        {"level_1.XML", "Level_1.xml"},
        {"*.XML", "Level_1.xml"},
        {"LEVEL_?.xml", "Level_1.xml"},
        {"Level_??.xml", nullptr},
        {"readme.*", "README"},
        {"*.*", ".hidden"},
        {"*", ".hidden"},
        {"*.c", "a.b.c"},
        {"[x].txt", "[x].txt"},
        {"x].txt", nullptr},
        {"[xy].txt", nullptr},
        {"*.png", nullptr},
        {"sub", "Sub"},
        {"", nullptr},
    };
    for (const auto& [pattern, name] : cases)
    {
        const std::optional<platform::FileInfo> found = platform::FindFile(base, pattern);
        ASSERT_EQ(found.has_value(), name != nullptr) << pattern;
        if (name)
        {
            EXPECT_EQ(found->name, name) << pattern;
        }
    }
    EXPECT_TRUE(platform::FindFile(base, "Sub")->isFolder);
    EXPECT_FALSE(platform::FindFile(base, "README")->isFolder);
    // A folder that does not exist gives no result instead of an error.
    EXPECT_FALSE(platform::FindFile(base + "Nothing", "*").has_value());
}

TEST(FileSystem, LinksAreListedAsLinksButFoundAsTheirTargets)
{
    testing_support::TempFolder folder;
    const std::string base = folder.Path();
    folder.Write("Target/file.txt", "x");
    fs::create_directories(base + "List/RealFolder");
    fs::create_directory_symlink(base + "Target", base + "List/FolderLink");
    fs::create_symlink(base + "Missing", base + "List/Dangling");

    std::vector<platform::FileInfo> entries;
    ASSERT_TRUE(platform::ListFolder(base + "List/", &entries));
    std::map<std::string, bool> isFolder;
    for (const platform::FileInfo& entry : entries)
        isFolder[entry.name] = entry.isFolder;
    // Both links are listed as non-folders, even though FolderLink points at a folder.
    EXPECT_EQ(isFolder, (std::map<std::string, bool>{
                            {"Dangling", false}, {"FolderLink", false}, {"RealFolder", true}}));

    // FindFile follows the link to its target, yet it still returns the dangling link by its name,
    // matched without regard to case.
    EXPECT_TRUE(platform::FindFile(base + "List", "FolderLink")->isFolder);
    EXPECT_TRUE(platform::FindFile(base + "List", "dangling").has_value());

    // A link is not listed as a folder, with or without a trailing slash. The failed call also
    // leaves entries empty, even though the earlier call had filled it.
    EXPECT_FALSE(platform::ListFolder(base + "List/FolderLink", &entries));
    EXPECT_FALSE(platform::ListFolder(base + "List/FolderLink/", &entries));
    EXPECT_TRUE(entries.empty());
    // RemoveFolder refuses a link, while RemoveFile deletes only the link and leaves the target's
    // contents in place.
    EXPECT_FALSE(platform::RemoveFolder(base + "List/FolderLink/"));
    EXPECT_TRUE(platform::RemoveFile(base + "List/FolderLink"));
    EXPECT_TRUE(fs::exists(base + "Target/file.txt"));
    // Target still holds file.txt, so removing it fails, while the empty RealFolder goes.
    EXPECT_FALSE(platform::RemoveFolder(base + "Target"));
    EXPECT_TRUE(platform::RemoveFolder(base + "List/RealFolder/"));
}

} // namespace
