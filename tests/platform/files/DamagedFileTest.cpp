/*
 * Tests that a damaged file is renamed beside itself with a time stamp added, and that repeated
 * renames never reuse a name. Each pass writes new bytes to the same path and moves them aside;
 * the returned names are checked against a pattern, against each other, and against their
 * contents.
 */
#include "platform/files/DamagedFile.h"

#include "support/TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace
{

TEST(DamagedFile, MovedAsideUnderItsTimeAndNeverOverAnother)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Path() + "data.dat";
    std::vector<std::string> asides;
    for (const char* bytes : {"first", "second", "third"})
    {
        folder.Write("data.dat", bytes);
        asides.push_back(platform::MoveDamagedFileAside(path));
        ASSERT_FALSE(asides.back().empty()) << bytes;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The temporary path is escaped so its characters match literally. The name must then be
    // followed by ".damaged-20", six digits, a dash, six digits, and an optional "-2" or "-3" when
    // the plain name is taken.
    const std::regex named(
        std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
        R"(\.damaged-20\d{6}-\d{6}(-[23])?)");
    for (const std::string& aside : asides)
        EXPECT_TRUE(std::regex_match(aside, named)) << aside;
    // Three moves within the same second or across one: never the same name.
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
    EXPECT_NE(asides[0], asides[2]);
    // Stripping the folder prefix gives the relative name that Read expects.
    EXPECT_EQ(folder.Read(asides[0].substr(folder.Path().size())), "first");
    EXPECT_EQ(folder.Read(asides[2].substr(folder.Path().size())), "third");

    // errno is cleared first so that ENOENT can only come from the failing move, which returns an
    // empty string.
    errno = 0;
    EXPECT_EQ(platform::MoveDamagedFileAside(folder.Path() + "missing"), "");
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
