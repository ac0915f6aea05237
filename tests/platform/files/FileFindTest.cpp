/*
 * Tests wildcard lookup through FindFiles. The first test builds a folder of odd names and checks,
 * pattern by pattern, which names come back and in what order. The second test checks the size,
 * folder flag and modification time reported for each entry.
 */
#include "platform/files/FileFind.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// Names are kept in the order FindFiles returns them, so each comparison below also checks the
// order.
std::vector<std::string> Names(const std::vector<platform::FoundFile>& found)
{
    std::vector<std::string> names;
    for (const platform::FoundFile& file : found)
        names.push_back(file.name);
    return names;
}

using List = std::vector<std::string>;

TEST(FileFind, MatchesWildcardsWithoutRegardToCase)
{
    testing_support::TempFolder folder;
    for (const char* name : {"Shell.PNG", "coral.png", "coral.png.bak", "README", "a.b.c", "x.pn"})
        folder.Write(std::string("Data/") + name, "x");
    folder.Write("Data/Sub/inner.png", "x");
    const std::string base = folder.Path();

    struct Case
    {
        std::string pattern;
        List names;
    };
    // Expected lists are in byte order, with upper case before lower case. "*.*" also matches
    // names without a dot, such as README and Sub. "?" needs exactly one character, so x.pn is
    // left out. Sub/inner.png never appears, so no pattern searches subfolders. The folder part
    // matches "Data" in any case and with either slash.
    const Case cases[] = {
        {"DATA\\*.PNG", {"Shell.PNG", "coral.png"}},
        {"data/*.png*", {"Shell.PNG", "coral.png", "coral.png.bak"}},
        {"data/c?ral.*", {"coral.png", "coral.png.bak"}},
        {"data/*.*", {"README", "Shell.PNG", "Sub", "a.b.c", "coral.png", "coral.png.bak", "x.pn"}},
        {"data/*", {"README", "Shell.PNG", "Sub", "a.b.c", "coral.png", "coral.png.bak", "x.pn"}},
        {"data/readme.*", {"README"}},
        {"data/*.pn?", {"Shell.PNG", "coral.png"}},
        {"data/shell.png", {"Shell.PNG"}},
        {"data/*.jpg", {}},
        {"nowhere/*", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Names(platform::FindFiles(base + c.pattern)), c.names);
    }
}

TEST(FileFind, ReportsSizesFoldersAndModificationTimes)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Write("f.bin", std::string(1234, 'z'));
    folder.Write("dir/x", "");
    // 2001-09-09 01:46:40 UTC is 1e9 seconds after 1970.
    const timespec times[2] = {{1000000000, 500}, {1000000000, 1234567}};
    // utimensat takes access time first and modification time second. Only the second one, with
    // 1234567 ns, should show up in writeTime.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    const auto found = platform::FindFiles(folder.Path() + "*");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "dir");
    EXPECT_TRUE(found[0].folder);
    EXPECT_EQ(found[1].name, "f.bin");
    EXPECT_FALSE(found[1].folder);
    EXPECT_EQ(found[1].size, 1234u);
    // writeTime counts 100-nanosecond ticks from the FILETIME epoch. The 1234567 ns become 12345
    // ticks, and the leftover 67 ns are dropped.
    EXPECT_EQ(found[1].writeTime, (1000000000ull + 11644473600ull) * 10000000ull + 12345ull);
}

} // namespace
