/*
 * Tests BreakBoxText, which wraps message text so that no line holds more than a given number of
 * characters. It keeps the text's own line breaks, breaks paths after their slashes, and cuts a
 * piece with no slashes into pieces of the full line length. The helpers split the output into
 * lines, count UTF-8 characters rather than bytes, and remove spaces and newlines so the wrapped
 * text can be compared with the original.
 */
#include "platform/system/BoxText.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

size_t Characters(const std::string& utf8)
{
    size_t count = 0;
    // Counts every byte except continuation bytes of the form 10xxxxxx, so é (C3 A9) counts as one
    // character.
    for (const char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// Breaking may change only spaces and line breaks, so text with those removed must be identical
// before and after.
std::string Without(std::string text, const std::string& dropped)
{
    std::string kept;
    for (const char c : text)
        if (dropped.find(c) == std::string::npos)
            kept += c;
    return kept;
}

struct BreakCase
{
    const char* name;
    std::string text;
    size_t lineCharacters;
    std::string broken;
};

class BoxText : public testing::TestWithParam<BreakCase>
{
};

TEST_P(BoxText, BreaksAsAReaderWould)
{
    EXPECT_EQ(platform::BreakBoxText(GetParam().text, GetParam().lineCharacters),
              GetParam().broken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxText,
    testing::Values(
        BreakCase{"ShortTextStays", "Shall the sea stay blue?", 72, "Shall the sea stay blue?"},
        BreakCase{"WordsMoveToTheNextLine", "one two three four", 9, "one two\nthree\nfour"},
        BreakCase{"AWordOfExactlyALineFits", "abcde abcde", 5, "abcde\nabcde"},
        BreakCase{"LineBreaksOfTheTextAreKept", "one two\n\nthree", 20, "one two\n\nthree"},
        BreakCase{"APathBreaksAfterItsSlashes", "in \"/home/ann/.local/data.dat\" now", 12,
                  "in \"/home/\nann/.local/\ndata.dat\"\nnow"},
        BreakCase{"APieceWithoutSlashesIsCut", "x abcdefghij", 4, "x\nabcd\nefgh\nij"},
        // Each of é, € and the fish is one character, of two, three and four bytes.
        BreakCase{"CharactersAreCountedNotBytes",
                  "\xC3\xA9\xC3\xA9\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x90\x9F", 5,
                  "\xC3\xA9\xC3\xA9\xC3\xA9\n\xE2\x82\xAC\xF0\x9F\x90\x9F"}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(BoxTextDamagedProfiles, EveryLineFitsAndNoWordIsLost)
{
    const std::string folder =
        "/home/a-player-with-a-long-name/.local/share/Quillbrook/Azure_shoal_bazaar/";
    const std::string text =
        "The player profiles in \"" + folder +
        "data.dat\" could not be read whole (line 14 of profile \"Ann\" is damaged); 2 "
        "profiles could be read from it.\n\nThe damaged file is kept as \"" +
        folder + "data.dat.damaged-20261216-113000\".";
    // No width is passed, so the lines are checked against kBoxLineCharacters.
    const std::string broken = platform::BreakBoxText(text);
    for (const std::string& line : Lines(broken))
        EXPECT_LE(Characters(line), platform::kBoxLineCharacters) << line;
    EXPECT_EQ(Without(broken, " \n"), Without(text, " \n"));
    // The blank line between the two paragraphs survives the wrapping.
    EXPECT_NE(broken.find("from it.\n\nThe damaged"), std::string::npos) << broken;
    // A line that ends inside a quoted path ends after one of its slashes.
    size_t quotes = 0;
    // The quotes are counted across all lines so far. An odd count means the current line ends
    // inside a quoted path.
    for (const std::string& line : Lines(broken))
    {
        for (const char c : line)
            quotes += c == '"';
        if (quotes % 2 == 1)
        {
            EXPECT_EQ(line.back(), '/') << line;
        }
    }
}

} // namespace
