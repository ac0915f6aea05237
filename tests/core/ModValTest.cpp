/*
 * Tests the tunable-constant reader. ModVal parses the argument after a tagged M( or M2( in a
 * source file, and ReparseChangedFiles rereads changed sources and updates what the fixture
 * functions return. The argument and tag tests call the parsing pieces directly. The reparse
 * fixture points ModVal at a temporary source root holding the two files the fixture claims to be,
 * and records message boxes headlessly. It calls each fixture function once so both files are
 * registered; each test then rewrites a file, reparses, and compares the returned values and the
 * last box shown.
 */
#include "core/ModVal.h"
#include "ModValFixture.h"
#include "core/FileHelpers.h"
#include "platform/files/Folders.h"
#include "platform/system/MessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace
{

using namespace Dudi;

// One row of the argument table: the text as it follows the opening parenthesis, which parsers
// accept it, and the value each accepted parse yields.
struct ArgumentCase
{
    const char* name;
    const char* text;
    bool isString, isInt, isDouble;
    int intValue;
    double doubleValue;
    const char* stringValue;
};

class ModValArguments : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P(ModValArguments, ReadAsTheSourceWritesThem)
{
    const ArgumentCase& c = GetParam();
    std::string text;
    int number = -1;
    double real = -1;
    EXPECT_EQ(ModVal::ParseString(c.text, text), c.isString);
    EXPECT_EQ(ModVal::ParseInt(c.text, number), c.isInt);
    EXPECT_EQ(ModVal::ParseDouble(c.text, real), c.isDouble);
    // Outputs are compared only for parsers that accepted, since a refused parse makes no promise
    // about its output.
    if (c.isString)
    {
        EXPECT_EQ(text, c.stringValue);
    }
    if (c.isInt)
    {
        EXPECT_EQ(number, c.intValue);
    }
    if (c.isDouble)
    {
        EXPECT_DOUBLE_EQ(real, c.doubleValue);
    }
}

// The rows show the grammar. Hex is read only without a sign, a trailing f is accepted only for
// doubles, and no space may come before the closing parenthesis. In strings, the escapes \", \\,
// \n and \t are read while \q is refused. The name generator uses each row's label.
INSTANTIATE_TEST_SUITE_P(
    Table, ModValArguments,
    ::testing::Values(ArgumentCase{"Hex", "0x1F)", false, true, false, 31, 0, ""},
                      ArgumentCase{"Negative", "-5)", false, true, true, -5, -5, ""},
                      ArgumentCase{"NegativeHexIsNoNumber", "-0x5)", false, false, false, 0, 0, ""},
                      ArgumentCase{"FloatSuffix", "1.5f)", false, false, true, 0, 1.5, ""},
                      ArgumentCase{"Fraction", "1.25)", false, false, true, 0, 1.25, ""},
                      ArgumentCase{"LeadingSpace", " 5)", false, false, false, 0, 0, ""},
                      ArgumentCase{"TrailingText", "5 )", false, false, false, 0, 0, ""},
                      ArgumentCase{"UnknownName", "kSpeed)", false, false, false, 0, 0, ""},
                      ArgumentCase{"EscapedQuote", "\"a\\\"b\")", true, false, false, 0, 0, "a\"b"},
                      ArgumentCase{"Escapes", "\"\\\\\\n\\t\"", true, false, false, 0, 0, "\\\n\t"},
                      ArgumentCase{"UnknownEscape", "\"a\\qb\")", false, false, false, 0, 0, ""},
                      ArgumentCase{"Unterminated", "\"abc", false, false, false, 0, 0, ""}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST(ModValNames, IntegerArgumentsMayNameAValue)
{
    // The name map is process-wide, so this entry stays for every later test in the run.
    ModVal::GetNameMap()["kReefDepth"] = 12;
    int value = 0;
    // The result is the mapped 12: the + 1 after the name is not added.
    EXPECT_TRUE(ModVal::ParseInt("kReefDepth + 1)", value));
    EXPECT_EQ(value, 12);
}

TEST(ModValTags, SplitOffOrdinalAndLineFromTheEnd)
{
    // Text to split, whether it splits, and the key, ordinal and line expected.
    struct Case
    {
        const char* text;
        bool split;
        const char* key;
        int ordinal, line;
    } cases[] = {
        {"game/Board.cpp12,40", true, "game/Board.cpp", 12, 40},
        {"level7,3,9", true, "level7,", 3, 9},
        {"12,40", false, "", 0, 0},
        {"Board.cpp12", false, "", 0, 0},
        {"Board.cpp,40", false, "", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        int ordinal = 0;
        int line = 0;
        // Digits after the last comma are the line, and the digits just before that comma are the
        // ordinal; whatever precedes them is the key, so level7,3,9 keeps level7, as its key. A
        // missing key, ordinal or comma refuses the split.
        EXPECT_EQ(ModVal::SplitTagText(text, ordinal, line), c.split) << c.text;
        if (c.split)
        {
            EXPECT_EQ(text, c.key);
            EXPECT_EQ(ordinal, c.ordinal);
            EXPECT_EQ(line, c.line);
        }
    }
}

// The fixture's files are written under a private source root, each version stamped
// later than the last, so every rewrite counts as a change.
class ModValReparse : public ::testing::Test
{
protected:
    // Writes both files fresh and stamped later than anything read before, so the first reparse in
    // each test sees both as changed. The lagoon text puts FixtureDepth on its fifth line and
    // kReef puts the three reef functions on lines three to five, matching the #line directives
    // the fixture was compiled under.
    void SetUp() override
    {
        ModVal::SetSourceRoot(mRoot.Path());
        platform::SetMessageBoxes(&mBoxes);
        WriteReef(kReef);
        WriteLagoon("\n\n\n\nint FixtureDepth() { return M(40); }\n");
        // Used constants register their files; the reparse reads only those.
        FixtureSpeed();
        FixtureScale();
        FixtureName();
        FixtureDepth();
    }
    // Restores the message boxes and the source root that other tests expect.
    void TearDown() override
    {
        platform::SetMessageBoxes(nullptr);
        ModVal::SetSourceRoot(".");
    }

    void WriteReef(const std::string& text) { Write("modval/reef.cpp", text); }
    void WriteLagoon(const std::string& text) { Write("modval/lagoon.cpp", text); }

    void Write(const std::string& name, const std::string& text)
    {
        const std::string path = mRoot.Write(name, text);
        // Static, so the stamp keeps rising across tests. It starts an hour ahead of now and gains
        // 10 seconds per write, so each write is newer than any earlier read, even within one
        // clock second.
        static auto stamp = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
        stamp += std::chrono::seconds(10);
        std::filesystem::last_write_time(path, stamp);
    }

    std::string LastBox() const
    {
        // Caption and text of the most recent box, joined by a colon and a space, or empty when
        // none was shown.
        const auto shown = mBoxes.History();
        return shown.empty() ? "" : shown.back().caption + ": " + shown.back().text;
    }

    static constexpr const char* kReef = "#include \"ModValFixture.h\"\n"
                                         "#include \"core/TunableConstants.h\"\n"
                                         "int FixtureSpeed() { return M(5); }\n"
                                         "double FixtureScale() { return M(1.5); }\n"
                                         "const char* FixtureName() { return M2(\"reef\"); }\n";

    testing_support::TempFolder mRoot;
    platform::HeadlessMessageBoxes mBoxes;
};

TEST_F(ModValReparse, RewrittenSourceChangesTheRunningValues)
{
    WriteReef("#include \"ModValFixture.h\"\n"
              "#include \"core/TunableConstants.h\"\n"
              "int FixtureSpeed() { return M(0x10); }\n"
              "double FixtureScale() { return M(2.25f); }\n"
              "const char* FixtureName() { return M2(\"coral \\\"deep\\\"\"); }\n");
    // reef.cpp changed and parses, so this succeeds; the box text is printed only if it does not.
    ASSERT_TRUE(ModVal::ReparseChangedFiles()) << LastBox();
    EXPECT_EQ(FixtureSpeed(), 16);
    EXPECT_DOUBLE_EQ(FixtureScale(), 2.25);
    EXPECT_STREQ(FixtureName(), "coral \"deep\"");
    // lagoon.cpp was not rewritten, so FixtureDepth keeps its compiled value.
    EXPECT_EQ(FixtureDepth(), 40);
}

TEST_F(ModValReparse, NothingChangedWarnsWithEveryFileRead)
{
    // The first reparse consumes the changes written by SetUp; the second finds none, returns
    // false and warns. The warning lists the parsed files in name order, each on a CRLF line
    // indented by two spaces.
    ASSERT_TRUE(ModVal::ReparseChangedFiles()) << LastBox();
    EXPECT_FALSE(ModVal::ReparseChangedFiles());
    EXPECT_EQ(LastBox(), "MODVAL WARNING!: WARNING: No file changes detected.  Files parsed: "
                         "\r\n  modval/lagoon.cpp\r\n  modval/reef.cpp");
}

TEST_F(ModValReparse, ValuesStayWhenTheSourceCannotBeUsed)
{
    WriteReef("#include \"ModValFixture.h\"\n"
              "#include \"core/TunableConstants.h\"\n"
              "int FixtureSpeed() { return M(7); }\n"
              "double FixtureScale() { return M(0.5); }\n"
              "const char* FixtureName() { return M2(\"kelp\"); }\n");
    ASSERT_TRUE(ModVal::ReparseChangedFiles()) << LastBox();

    // The speed constant now has a bare word as its argument, which the grammar refuses.
    WriteReef("#include \"ModValFixture.h\"\n"
              "#include \"core/TunableConstants.h\"\n"
              "int FixtureSpeed() { return M(fast); }\n");
    EXPECT_FALSE(ModVal::ReparseChangedFiles());
    EXPECT_EQ(LastBox(), "MODVAL ERROR: ERROR in modval/reef.cpp on line 3.  Parsing Error.");
    // A failed reparse applies nothing from the file, so the speed set by the earlier good reparse
    // stays.
    EXPECT_EQ(FixtureSpeed(), 7);

    std::filesystem::remove(mRoot.Path() + "modval/reef.cpp");
    // A registered file that can no longer be opened gives its own error box, and every value
    // keeps what the last good reparse set.
    EXPECT_FALSE(ModVal::ReparseChangedFiles());
    EXPECT_EQ(LastBox(), "MODVAL ERROR!: ERROR: Unable to open modval/reef.cpp for reparsing.");
    EXPECT_EQ(FixtureSpeed(), 7);
    EXPECT_DOUBLE_EQ(FixtureScale(), 0.5);
    EXPECT_STREQ(FixtureName(), "kelp");
}

TEST_F(ModValReparse, OnlyTaggedParenthesesOutsideStringsAndCommentsAreRead)
{
    // The M( here sit in a string, a block comment, a line comment continued by a trailing
    // backslash, or right after another identifier letter as in KM(. The test passes only if
    // FixtureDepth takes 41.
    WriteLagoon("const char* text = \"M(oops)\"; /* M(oops)\n"
                " still M(oops) */ // M(oops) \\\n"
                "carried M(oops)\n"
                "int y = M(7);\n"
                "M(oops) KM(oops) int FixtureDepth() { return M(41); }\n");
    EXPECT_TRUE(ModVal::ReparseChangedFiles()) << LastBox();
    EXPECT_EQ(FixtureDepth(), 41);
}

TEST_F(ModValReparse, BrokenSyntaxIsReportedWithItsLine)
{
    // Each case is a source that cannot be scanned and the box it must produce. An open quote is
    // reported on its own line, and a backslash-newline carries a string or line comment on to the
    // end of the file. An open block comment is reported on the last line read, and a space after
    // M( gives a plain parsing error.
    struct Case
    {
        const char* source;
        const char* box;
    } cases[] = {
        {"x\n\"open\n", "MODVAL ERROR: ERROR in modval/lagoon.cpp on line 2: Error parsing quotes"},
        {"\"open \\\n", "MODVAL ERROR: ERROR in modval/lagoon.cpp on line 1: Error parsing quotes"},
        {"/* open\n\n",
         "MODVAL ERROR: ERROR in modval/lagoon.cpp on line 2: Error parsing c comment"},
        {"// open \\\n",
         "MODVAL ERROR: ERROR in modval/lagoon.cpp on line 1: Error parsing c++ comment"},
        {"\n\n\n\nint FixtureDepth() { return M( 41); }\n",
         "MODVAL ERROR: ERROR in modval/lagoon.cpp on line 5.  Parsing Error."},
    };
    // Every failed case must leave this value in place.
    const int before = FixtureDepth();
    for (const Case& c : cases)
    {
        WriteLagoon(c.source);
        // Each write is stamped newer, so every case is reread even though the one before it
        // failed.
        EXPECT_FALSE(ModVal::ReparseChangedFiles()) << c.source;
        EXPECT_EQ(LastBox(), c.box);
    }
    EXPECT_EQ(FixtureDepth(), before);
}

} // namespace
