/*
 * Tests that MappedFile maps a whole file found with the same case-insensitive lookup as plain
 * opens. It also checks that reopening replaces the mapping, and that failed opens leave no data.
 */
#include "platform/files/MappedFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(MappedFile, ShowsTheWholeFileAndFindsItLikePlainOpens)
{
    testing_support::TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += char(i * 7);
    folder.Write("Data/Main.PAK", bytes);

    platform::MappedFile mapping;
    // A backslash and lower case still find Data/Main.PAK.
    ASSERT_TRUE(mapping.Open(folder.Path() + "data\\main.pak"));
    ASSERT_EQ(mapping.Size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapping.Data()), mapping.Size()), bytes);

    // Opening another file drops the first mapping.
    folder.Write("empty", "");
    // An empty file still opens, with a size of zero.
    ASSERT_TRUE(mapping.Open(folder.Path() + "empty"));
    EXPECT_EQ(mapping.Size(), 0u);
}

TEST(MappedFile, MissingFilesAndFoldersDoNotMap)
{
    testing_support::TempFolder folder;
    platform::MappedFile mapping;
    EXPECT_FALSE(mapping.Open(folder.Path() + "missing.pak"));
    EXPECT_FALSE(mapping.Open(folder.Path()));
    // After failed opens, the mapping shows a null pointer and a size of zero.
    EXPECT_EQ(mapping.Data(), nullptr);
    EXPECT_EQ(mapping.Size(), 0u);
}

} // namespace
