/*
 * Checks the Dudi path helpers against tables of inputs and expected results. GetPathFrom resolves
 * a relative path against a folder, GetFileName and GetFileDir split a path, and AddTrailingSlash
 * and RemoveTrailingSlash add or drop a final separator. Each row runs in a loop whose failure
 * message names its inputs, so a failing row can be found.
 */
#include "core/PathHelpers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

// Leading ".." components use up the folder's names from the end. For example, "../../c.txt"
// against "a/b/" leaves "c.txt", but against "x/" the second ".." finds no name left and stays,
// giving "../c.txt". A rooted "/c.txt" keeps only the folder's drive ("D:\\c.txt"), and without a
// drive it comes back unchanged. An empty folder returns the relative path as it is, and "C:" is
// joined without a separator.
TEST(PathHelpers, GetPathFromResolvesAgainstTheFolder)
{
    struct Case
    {
        const char* relative;
        const char* folder;
        const char* result;
    };
    const Case cases[] = {
        {"../b/c.txt", "x\\y\\", "x\\b\\c.txt"},
        {"c.txt", "D:/data", "D:/data/c.txt"},
        {"/c.txt", "D:\\x", "D:\\c.txt"},
        {"../../c.txt", "x/", "../c.txt"},
        {"C:\\abs.txt", "x/", "C:\\abs.txt"},
        {"./a.txt", "x/y", "x/y/a.txt"},
        {"././a.txt", "x/", "x/a.txt"},
        {"../../c.txt", "a/b/", "c.txt"},
        {"sub/f.txt", "D:\\data", "D:\\data\\sub\\f.txt"},
        {"sub\\f.txt", "data/", "data\\sub\\f.txt"},
        {"..\\up.txt", "../", "..\\..\\up.txt"},
        {"../a.txt", "/", "/a.txt"},
        {"/c.txt", "x/y", "/c.txt"},
        // Only components before the first name are applied.
        {"a/../b.txt", "x/", "x/a/../b.txt"},
        {"c.txt", "", "c.txt"},
        {"../c.txt", "", "../c.txt"},
        {"c.txt", "C:", "C:c.txt"},
        {"", "x/y", "x/y/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathFrom(c.relative, c.folder), c.result)
            << c.relative << " against " << c.folder;
}

// GetFileName cuts at the last separator of either kind and drops only the last extension, so
// "archive.tar.gz" gives "archive.tar". A dot in a folder ("a.b/c") is not an extension.
// GetFileDir returns the text before the last separator, without that separator.
TEST(PathHelpers, NameAndFolderOfAPath)
{
    const std::pair<std::string, std::string> names[] = {
        {"data\\img\\shell.png", "shell"}, {"a.b/c", "c"}, {"readme", "readme"}, {".ini", ""},
        {"archive.tar.gz", "archive.tar"}, {"dir/", ""},   {"a/b\\c.d", "c"},    {"", ""},
    };
    for (const auto& [path, name] : names)
        EXPECT_EQ(GetFileName(path), name) << path;

    const std::pair<std::string, std::string> folders[] = {
        {"a/b\\c.txt", "a/b"}, {"c.txt", ""}, {"/c.txt", ""}, {"a\\", "a"}, {"", ""},
    };
    for (const auto& [path, folder] : folders)
        EXPECT_EQ(GetFileDir(path), folder) << path;
}

// AddTrailingSlash adds a backslash only when neither separator ends the text and leaves empty
// text empty. RemoveTrailingSlash takes off just one separator, so "a\\\\" keeps one.
TEST(PathHelpers, TrailingSeparators)
{
    EXPECT_EQ(AddTrailingSlash(""), "");
    EXPECT_EQ(AddTrailingSlash("a"), "a\\");
    EXPECT_EQ(AddTrailingSlash("a/"), "a/");
    EXPECT_EQ(AddTrailingSlash("a\\"), "a\\");
    EXPECT_EQ(RemoveTrailingSlash("a\\\\"), "a\\");
    EXPECT_EQ(RemoveTrailingSlash("a/"), "a");
    EXPECT_EQ(RemoveTrailingSlash("a"), "a");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
}

} // namespace
