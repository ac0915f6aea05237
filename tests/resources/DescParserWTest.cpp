/*
 * These tests cover the descriptor parser end to end. They check how a file is split into commands
 * by semicolons or, optionally, by unindented lines, how commands are tokenised into nested lists
 * with quotes, escapes and comments, how errors are reported with their text and line, and how
 * UTF-16 files are recognised. RecordingParser overrides HandleCommand and Error to log what the
 * parser does. LoadBytes writes raw bytes to a temporary file, runs LoadDescriptor on it and
 * returns a snapshot of the outcome. Other tests call the static helpers and the define-aware
 * value conversions directly.
 */
#include "resources/DescParserW.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::DataElement;
using Dudi::DescParserW;
using Dudi::ListDataElement;
using Dudi::SingleDataElementW;
using testing_support::TempFolder;

// Records each command as "line|(word, parameters...)"; a command word "Stop" fails.
class RecordingParser : public DescParserW
{
public:
    // mCmdSep holds the separator flags; by default only semicolons end a command.
    explicit RecordingParser(int32_t separators = CMDSEP_SEMICOLON) { mCmdSep = separators; }

    bool HandleCommand(const ListDataElement& params) override
    {
        // Each command is logged with the parser's current line, which is the line of the
        // command's first character (LineOfTheFirstCharacter). Returning false when the first
        // token prints as "Stop" makes LoadDescriptor give up on the rest of the file.
        mCommands.push_back(std::to_wstring(mCurrentLineNum) + L"|" + DataElementToString(params));
        return DataElementToString(*params.mElementVector[0]) != L"Stop";
    }
    bool Error(const std::wstring& message) override
    {
        // The error and the line it occurred on are recorded before deferring to the base, so the
        // base still handles the message and GetErrorText reports it.
        ++mErrorCount;
        mErrorLine = mCurrentLineNum;
        return DescParserW::Error(message);
    }

    // Tokenises text (which must parse) as one list.
    ListDataElement Parse(const std::wstring& text)
    {
        ListDataElement list;
        // The parser's error text is appended to the failure message if the text does not parse.
        EXPECT_TRUE(ParseToList(text, list, false, nullptr)) << mError;
        return list;
    }
    // The first value of the text.
    std::unique_ptr<DataElement> Value(const std::wstring& text)
    {
        ListDataElement list = Parse(text);
        // at(0) throws if the text produced no value; the element's ownership is moved out of the
        // local list.
        return std::move(list.mElementVector.at(0));
    }
    void Define(const std::wstring& upperName, const std::wstring& valueText)
    {
        // The key is stored exactly as given, so callers pass upper case. That is the form the
        // case-blind lookup in DefinesAreFoundWithoutRegardToCase is shown to find.
        mDefineMap[upperName] = Value(valueText);
    }

    std::vector<std::wstring> mCommands;
    int mErrorCount = 0;
    // Stays -1 unless Error was called.
    int32_t mErrorLine = -1;
};

struct FileResult
{
    bool ok;
    std::vector<std::wstring> commands;
    std::wstring error;
    int32_t errorLine;
};

// Besides loading, this checks that at most one error was reported and that the current line and
// command are reset afterwards, whether the load succeeded or failed. Everything is copied into
// the result because the parser is gone once this returns.
FileResult LoadBytes(const std::string& bytes, int32_t separators = DescParserW::CMDSEP_SEMICOLON)
{
    TempFolder folder;
    RecordingParser parser(separators);
    const bool ok = parser.LoadDescriptor(folder.Write("font.txt", bytes));
    EXPECT_LE(parser.mErrorCount, 1) << "an error is reported once";
    EXPECT_EQ(parser.GetCurrentLine(), 0);
    EXPECT_TRUE(parser.GetCurrentCommand().empty());
    return {ok, parser.mCommands, parser.GetErrorText(), parser.mErrorLine};
}

struct CommandCase
{
    const char* name;
    const char* text;
    int32_t separators;
    std::vector<std::wstring> commands;
};

class DescriptorCommands : public testing::TestWithParam<CommandCase>
{
};

TEST_P(DescriptorCommands, AreCollectedAndTokenisedAsWritten)
{
    const FileResult result = LoadBytes(GetParam().text, GetParam().separators);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.commands, GetParam().commands);
}

// kBoth adds CMDSEP_NO_INDENT, under which a line starting in its first column begins a new
// command.
constexpr int32_t kSemi = DescParserW::CMDSEP_SEMICOLON;
constexpr int32_t kBoth = DescParserW::CMDSEP_SEMICOLON | DescParserW::CMDSEP_NO_INDENT;

// A '#' opens a comment only as a line's first non-blank character, so "a#b" stays one token. A
// carriage return, and the next line's leading blanks, are dropped even inside quotes. In
// "UnindentedLineStartsACommand" the unindented comment line ends Bar, and the indented 4 forms a
// command of its own. Repeated commas make no empty tokens. Outside quotes a backslash makes the
// next character ordinary, but it cannot hide a semicolon. Inside quotes it escapes a quote or a
// backslash, and the token keeps its quotes.
INSTANTIATE_TEST_SUITE_P(
    Texts, DescriptorCommands,
    testing::Values(
        CommandCase{"SemicolonsSeparate", "Foo 1;Bar 2", kSemi, {L"1|(Foo, 1)", L"1|(Bar, 2)"}},
        CommandCase{"QuotedSemicolonStays", "Foo 'a;b';", kSemi, {L"1|(Foo, 'a;b')"}},
        CommandCase{"CommentLines",
                    "# head\nFoo 1;\n   # indented comment\nBar\n  # inside\n  2 a#b;",
                    kSemi,
                    {L"2|(Foo, 1)", L"4|(Bar, 2, a#b)"}},
        CommandCase{"RestOfLineAfterSemicolonMayBeAComment",
                    "Foo 1;   # Bar 9;\nBaz 2;",
                    kSemi,
                    {L"1|(Foo, 1)", L"2|(Baz, 2)"}},
        CommandCase{
            "CarriageReturnsGoEvenInQuotes", "Foo 'a\r\n    b'\r\n;", kSemi, {L"1|(Foo, 'a\nb')"}},
        CommandCase{"LineOfTheFirstCharacter",
                    "\n\n  Foo\n 1\n 2;\n\nBar 3",
                    kSemi,
                    {L"3|(Foo, 1, 2)", L"7|(Bar, 3)"}},
        CommandCase{"UnindentedLineStartsACommand",
                    "Foo 1\n\t2\nBar 3\n# note\n  4",
                    kBoth,
                    {L"1|(Foo, 1, 2)", L"3|(Bar, 3)", L"5|(4)"}},
        CommandCase{"WithoutNoIndentLinesJoin", "Foo 1\nBar 3", kSemi, {L"1|(Foo, 1, Bar, 3)"}},
        CommandCase{"Lists",
                    "A (1 2);A (1 (2,3))4;A x,,y",
                    kSemi,
                    {L"1|(A, (1, 2))", L"1|(A, (1, (2, 3)), 4)", L"1|(A, x, y)"}},
        CommandCase{"SeparatorsOnlyCallNothing", ";;, ,;\n\n", kSemi, {}},
        CommandCase{"EscapesOutsideQuotes", "A a\\,b \\(x y\\)", kSemi, {L"1|(A, a,b, (x, y))"}},
        CommandCase{"EscapeAtTheEndIsDropped", "A x\\", kSemi, {L"1|(A, x)"}},
        CommandCase{
            "BackslashDoesNotProtectASemicolon", "A x\\;B y", kSemi, {L"1|(A, x)", L"1|(B, y)"}},
        CommandCase{
            "EscapedQuoteInsideQuotes", "A 'it\\'s' \"q\\\\\"", kSemi, {L"1|(A, 'it's', \"q\\\")"}},
        CommandCase{"OtherQuoteIsOrdinary",
                    "A 'say \"hi\"' \"it's\"",
                    kSemi,
                    {L"1|(A, 'say \"hi\"', \"it's\")"}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

struct ErrorCase
{
    const char* name;
    const char* text;
    const wchar_t* error;
};

class DescriptorErrors : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(DescriptorErrors, StopTheFileWithTheirText)
{
    const FileResult result = LoadBytes(std::string("Ok 1;\n") + GetParam().text + ";\nAfter 2;");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(result.errorLine, 2);
    EXPECT_EQ(result.commands, std::vector<std::wstring>{L"1|(Ok, 1)"});
}

// A list in a list in a list..., as a hostile file may nest them.
std::string Nested(int depth)
{
    // For example, Nested(2) is "((x))".
    return std::string(size_t(depth), '(') + "x" + std::string(size_t(depth), ')');
}
// Kept as a static string because an ErrorCase holds only its c_str pointer, which must stay valid
// for the whole test run.
const std::string kTooDeep = "A " + Nested(60000);

INSTANTIATE_TEST_SUITE_P(
    Texts, DescriptorErrors,
    testing::Values(ErrorCase{"SingleQuotes", "A 'x", L"Unterminated Single Quotes"},
                    ErrorCase{"DoubleQuotes", "A (\"x)", L"Unterminated Double Quotes"},
                    ErrorCase{"List", "A (1 (2)", L"Unterminated List"},
                    ErrorCase{"ListEnd", "A 1)", L"Unexpected List End"},
                    ErrorCase{"ListStart", "A(1 2)", L"Unexpected List Start"},
                    ErrorCase{"MissingCommand", "(1 2) A", L"Missing Command"},
                    ErrorCase{"NestedTooDeeply", kTooDeep.c_str(), L"Lists Nested Too Deeply"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Parsing fills a list that is itself the outermost level, so kMaxListDepth nested lists give
// kMaxListDepth + 1 list levels above the "x".
TEST(DescParserW, ListsAreReadUpToTheNestingBound)
{
    // Widens by copying each byte, which is enough for the ASCII texts built here.
    const auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
    RecordingParser parser;
    ListDataElement deepest;
    EXPECT_TRUE(parser.ParseToList(wide(Nested(DescParserW::kMaxListDepth)), deepest, false,
                                   nullptr));
    const DataElement* inner = &deepest;
    for (int level = 0; level <= DescParserW::kMaxListDepth; ++level)
    {
        ASSERT_TRUE(inner->mIsList) << "level " << level;
        inner = static_cast<const ListDataElement*>(inner)->mElementVector.at(0).get();
    }
    EXPECT_EQ(DescParserW::DataElementToString(*inner), L"x");

    ListDataElement tooDeep;
    EXPECT_FALSE(parser.ParseToList(wide(Nested(DescParserW::kMaxListDepth + 1)), tooDeep, false,
                                    nullptr));
    EXPECT_EQ(parser.GetErrorText(), L"Lists Nested Too Deeply");
    // The bound counts the open lists only: the next text is read again from the top.
    ListDataElement again;
    EXPECT_TRUE(parser.ParseToList(wide(Nested(DescParserW::kMaxListDepth)), again, false,
                                   nullptr));
}

TEST(DescParserW, AFailingCommandStopsTheFile)
{
    // The Stop command is logged before its false result ends the load, so B is never handled.
    const FileResult result = LoadBytes("A 1;Stop;B 2;");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.commands, (std::vector<std::wstring>{L"1|(A, 1)", L"1|(Stop)"}));
}

TEST(DescParserW, AMissingFileIsReportedAsAFailure)
{
    TempFolder folder;
    RecordingParser parser;
    EXPECT_FALSE(parser.LoadDescriptor(folder.Path() + "absent.txt"));
    EXPECT_EQ(parser.mErrorCount, 1);
    // The error text must name the file that could not be opened.
    EXPECT_NE(parser.GetErrorText().find(L"absent.txt"), std::wstring::npos);
    EXPECT_TRUE(parser.mCommands.empty());
}

// Writes the byte-order mark and then each 16-bit unit in the chosen byte order.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text)
    {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(DescParserW, ReadsUtf16InBothByteOrdersAndOtherFilesByteByByte)
{
    const std::u16string text = u"A '\u00e9\u4e2d';";
    for (bool bigEndian : {false, true})
    {
        const FileResult result = LoadBytes(Utf16(text, bigEndian));
        EXPECT_EQ(result.commands, std::vector<std::wstring>{L"1|(A, '\u00e9\u4e2d')"})
            << "big endian " << bigEndian;
    }
    // The unit FFFF ends a UTF-16 file.
    EXPECT_EQ(LoadBytes(Utf16(u"A 1;\uffffB 2;", false)).commands,
              std::vector<std::wstring>{L"1|(A, 1)"});
    // UTF-8, signature and all, is read as bytes.
    EXPECT_EQ(LoadBytes("\xEF\xBB\xBF"
                        "A '\xC3\xA9';")
                  .commands,
              std::vector<std::wstring>{L"1|(\u00ef\u00bb\u00bfA, '\u00c3\u00a9')"});
}

struct UnquoteCase
{
    const wchar_t* token;
    const wchar_t* text;
};

class Unquote : public testing::TestWithParam<UnquoteCase>
{
};

TEST_P(Unquote, DropsTheQuotesAndKeepsDoubledOnes)
{
    // For example, 'it''s' becomes it's, while abc' is unchanged because it does not start with a
    // quote.
    EXPECT_EQ(DescParserW::Unquote(GetParam().token), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Tokens, Unquote,
                         testing::Values(UnquoteCase{L"'it''s'", L"it's"},
                                         UnquoteCase{L"'a\"b'", L"a\"b"},
                                         UnquoteCase{L"'a'''", L"a''"}, UnquoteCase{L"\"x\"", L"x"},
                                         UnquoteCase{L"abc'", L"abc'"}, UnquoteCase{L"''", L"'"}));

TEST(DescParserW, LiteralsAreNumbersAndQuotedStrings)
{
    // Only the first character decides: a digit, a sign or a quote makes a literal, so "9x" and
    // "-a" count. Letters, underscore, "(" and the empty string do not.
    for (const wchar_t* literal : {L"0", L"9x", L"-a", L"+", L"'q'", L"\"q\""})
        EXPECT_TRUE(DescParserW::IsImmediate(literal)) << literal;
    for (const wchar_t* name : {L"a1", L"_", L"", L"(x"})
        EXPECT_FALSE(DescParserW::IsImmediate(name)) << name;
}

TEST(DescParserW, DefinesAreFoundWithoutRegardToCase)
{
    RecordingParser parser;
    parser.Define(L"FOO", L"1");
    for (const wchar_t* name : {L"Foo", L"FOO", L"foo"})
        EXPECT_NE(parser.FindDefine(name), nullptr) << name;
    EXPECT_EQ(parser.FindDefine(L"bar"), nullptr);
}

TEST(DescParserW, ResolvingAListUnquotesAndReplacesDefines)
{
    RecordingParser parser;
    parser.Define(L"X", L"(2 'c')");
    parser.Define(L"Y", L"'kept'");
    ListDataElement resolved;
    // Top-level quoted tokens lose their quotes, and a nested '' becomes ' as in Unquote. Names
    // are replaced by their define values as stored, so X's 'c' and Y's 'kept' keep their quotes.
    // Numbers are left as they are.
    ASSERT_TRUE(parser.ResolveList(parser.Parse(L"1 'a b' X (Y '')"), resolved));
    EXPECT_EQ(DescParserW::DataElementToString(resolved), L"(1, a b, (2, 'c'), ('kept', '))");

    // An unknown name inside a nested list fails, and the message quotes the name as written, in
    // its original case.
    EXPECT_FALSE(parser.ResolveList(parser.Parse(L"1 (nOne)"), resolved));
    EXPECT_EQ(parser.GetErrorText(), L"Unable to Dereference \"nOne\"");
}

TEST(DescParserW, ValuesReadAsText)
{
    RecordingParser parser;
    parser.Define(L"NAME", L"'file.png'");
    parser.Define(L"LIST", L"(1 2)");
    std::wstring text;
    // A quoted value is unquoted, with its doubled quote made single. A defined name gives its
    // define's value, unquoted. An undefined plain name is returned as itself, with no error.
    EXPECT_TRUE(parser.DataToString(*parser.Value(L"'a''b'"), text));
    EXPECT_EQ(text, L"a'b");
    EXPECT_TRUE(parser.DataToString(*parser.Value(L"name"), text));
    EXPECT_EQ(text, L"file.png");
    EXPECT_TRUE(parser.DataToString(*parser.Value(L"plain"), text));
    EXPECT_EQ(text, L"plain");
    // A list, given directly or through a define, cannot become text. This fails without calling
    // Error and leaves the output empty.
    EXPECT_FALSE(parser.DataToString(*parser.Value(L"List"), text));
    EXPECT_FALSE(parser.DataToString(*parser.Value(L"(x)"), text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(parser.mErrorCount, 0);
}

TEST(DescParserW, ValuesReadAsLists)
{
    RecordingParser parser;
    parser.Define(L"LIST", L"(1 (2))");
    parser.Define(L"ONE", L"'x'");
    ListDataElement list;
    // Only a value that is, or names, a list converts; a defined single value or a quoted literal
    // fails.
    ASSERT_TRUE(parser.DataToList(*parser.Value(L"List"), list));
    EXPECT_EQ(DescParserW::DataElementToString(list), L"(1, (2))");
    EXPECT_FALSE(parser.DataToList(*parser.Value(L"one"), list));
    EXPECT_FALSE(parser.DataToList(*parser.Value(L"'q'"), list));

    std::vector<std::wstring> texts{L"stale"};
    // The previous contents of the output are replaced. Quoted elements are unquoted, while a
    // defined name's value keeps its quotes ('x').
    ASSERT_TRUE(parser.DataToStringVector(*parser.Value(L"(7 'b c' one)"), texts));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"7", L"b c", L"'x'"}));
    EXPECT_FALSE(parser.DataToStringVector(*parser.Value(L"list"), texts));
    EXPECT_TRUE(texts.empty()) << "a nested list empties the output";
    // A single value fails without calling Error; only an undefined name is reported through
    // Error.
    EXPECT_FALSE(parser.DataToStringVector(*parser.Value(L"one"), texts));
    EXPECT_EQ(parser.mErrorCount, 0);
    EXPECT_FALSE(parser.DataToStringVector(*parser.Value(L"missing"), texts));
    EXPECT_EQ(parser.GetErrorText(), L"Unable to Dereference \"missing\"");
}

TEST(DescParserW, ValuesReadAsNumbers)
{
    RecordingParser parser;
    parser.Define(L"NUMBERS", L"(3 4)");
    std::vector<int32_t> ints;
    // Hexadecimal with 0x is accepted (0x10 gives 16), and a name resolves to its defined list.
    ASSERT_TRUE(parser.DataToIntVector(*parser.Value(L"(1 -2 0x10)"), ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{1, -2, 16}));
    ASSERT_TRUE(parser.DataToIntVector(*parser.Value(L"numbers"), ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{3, 4}));
    // 1.5 is rejected without an error, and the numbers read before it are kept.
    EXPECT_FALSE(parser.DataToIntVector(*parser.Value(L"(1 1.5 2)"), ints));
    EXPECT_EQ(ints, std::vector<int32_t>{1}) << "numbers before the bad one stay";
    EXPECT_EQ(parser.mErrorCount, 0);
    EXPECT_FALSE(parser.DataToIntVector(*parser.Value(L"(1 x)"), ints));
    EXPECT_EQ(parser.GetErrorText(), L"Unable to Dereference \"x\"");

    std::vector<double> doubles;
    ASSERT_TRUE(parser.DataToDoubleVector(*parser.Value(L"(1 0.5 -2.25)"), doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1, 0.5, -2.25}));
    // Exponent notation is rejected, even though plain decimals are read.
    EXPECT_FALSE(parser.DataToDoubleVector(*parser.Value(L"(1e3)"), doubles));
}

TEST(DescParserW, CopiesOfListsAreDeep)
{
    RecordingParser parser;
    ListDataElement original = parser.Parse(L"(a (b c))");
    ListDataElement copy(original);
    // The nested string in the original is changed after copying, so the copy printing the old
    // text shows the nested lists were cloned, not shared.
    static_cast<SingleDataElementW&>(
        *static_cast<ListDataElement&>(*original.mElementVector[0]).mElementVector[0])
        .mString = L"changed";
    EXPECT_EQ(DescParserW::DataElementToString(copy), L"((a, (b, c)))");
    ListDataElement assigned = parser.Parse(L"z");
    // Assignment replaces the earlier "z" content with the copied lists.
    assigned = copy;
    EXPECT_EQ(DescParserW::DataElementToString(assigned), L"((a, (b, c)))");
}

} // namespace
