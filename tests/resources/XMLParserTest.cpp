/*
 * Tests the XML reader, which hands out one element per NextElement call (start, end, text or
 * instruction), each tagged with its section, the slash-joined path of the open tags. Parse opens
 * bytes from memory through PakOpenMemory, and ReadAll collects elements until the reader stops,
 * then records the failure flag, error text and line. Describe turns elements into short strings
 * for comparison. Cases cover attribute quirks, text trimming, comments, encodings named by
 * byte-order signatures, nesting bounds, how much section text is written, error messages with
 * lines, and opening from disk or a mounted archive.
 */
#include "resources/XMLParser.h"

#include "PakWriter.h"
#include "core/PakInterface.h"
#include "core/StringHelpers.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::XMLElement;
using Dudi::XMLParser;

struct Parsed
{
    std::vector<XMLElement> elements;
    bool failed = false;
    std::wstring error;
    int line = 0;
};

// Reads every element of the bytes until the reader stops.
Parsed ReadAll(XMLParser& parser)
{
    Parsed parsed;
    XMLElement element;
    // One element object is reused for every call, which is what lets the reader write sections
    // incrementally.
    while (parser.NextElement(&element))
        parsed.elements.push_back(element);
    parsed.failed = parser.HasFailed();
    if (!parsed.failed)
    {
        // After a clean end, the last call leaves the element's type at XML_NONE.
        EXPECT_EQ(element.mType, Dudi::XML_NONE);
    }
    parsed.error = parser.GetErrorText();
    parsed.line = parser.GetCurrentLineNum();
    return parsed;
}

Parsed Parse(const std::string& bytes)
{
    XMLParser parser;
    EXPECT_TRUE(parser.OpenFile(Dudi::PakOpenMemory(bytes.data(), bytes.size()), "memory.xml"));
    return ReadAll(parser);
}

// "S:a", "E:a", "T:text", "I:target|body", each with its section after '@'.
std::vector<std::wstring> Describe(const std::vector<XMLElement>& elements)
{
    std::vector<std::wstring> out;
    for (const XMLElement& e : elements)
    {
        // The letters are indexed by mType's numeric value, so they follow the enumeration's
        // order.
        static const wchar_t* kKinds[] = {L"N", L"S", L"E", L"T", L"I", L"C"};
        std::wstring text = std::wstring(kKinds[e.mType]) + L":" + e.mValue;
        if (e.mType == Dudi::XML_INSTRUCTION)
            text += L"|" + e.mInstruction;
        out.push_back(text + L"@" + e.mSection);
    }
    return out;
}

using Attributes = std::map<std::wstring, std::wstring>;

TEST(XMLParser, ElementsCarryTheirSectionAndSelfClosingTagsEndAtTheNextCall)
{
    const Parsed parsed = Parse("<a>\n  <b/>\n  <c x=\"1\">  two   words  </c>\n</a>\n");
    ASSERT_FALSE(parsed.failed) << parsed.error;
    // A start tag's section is the path of its enclosing tags, while an end tag's section includes
    // itself, as with "S:b@a" and "E:b@a/b". The self-closing b gives its end on the following
    // call, and the text is trimmed and collapsed to "two words".
    EXPECT_EQ(Describe(parsed.elements),
              (std::vector<std::wstring>{L"S:a@", L"S:b@a", L"E:b@a/b", L"S:c@a",
                                         L"T:two words@a/c", L"E:c@a/c", L"E:a@a"}));
    EXPECT_EQ(parsed.elements[3].mAttributes, (Attributes{{L"x", L"1"}}));
}

struct TagCase
{
    const char* name;
    const char* text;
    Attributes attributes;
    bool selfClosing;
    const wchar_t* tagName = L"a";
};

class StartTagTest : public testing::TestWithParam<TagCase>
{
};

TEST_P(StartTagTest, ReadsAttributesAndClosing)
{
    const TagCase& c = GetParam();
    // An open tag is closed by an explicit end tag, so both forms end cleanly.
    const std::string text =
        std::string(c.text) + (c.selfClosing ? "" : "</" + Dudi::WStringToString(c.tagName) + ">");
    const Parsed parsed = Parse(text);
    ASSERT_FALSE(parsed.failed) << parsed.error;
    ASSERT_EQ(parsed.elements.size(), 2u);
    EXPECT_EQ(parsed.elements[0].mType, Dudi::XML_START);
    EXPECT_EQ(parsed.elements[0].mValue, c.tagName);
    EXPECT_EQ(parsed.elements[0].mAttributes, c.attributes);
    EXPECT_EQ(parsed.elements[1].mType, Dudi::XML_END);
    EXPECT_EQ(parsed.elements[1].mValue, c.tagName);
}

// A quoted value ending in '/' makes the tag self-closing and loses the slash. A bare name
// followed by '/' keeps the slash in the name instead. Single quotes stay in the value, and '=' in
// a bare value is dropped. A repeated name keeps its last value. Without a space, the following
// attribute is merged into the value. Entities are decoded in names and values, and a declaration
// reads as a start tag named "!DOCTYPE".
INSTANTIATE_TEST_SUITE_P(
    Tags, StartTagTest,
    testing::Values(
        TagCase{"SlashRightAfterName", "<a/>", {}, true},
        TagCase{"SpaceBeforeSlash", "<a />", {}, true},
        TagCase{"SlashAfterQuotedValue", "<a b=\"c\"/>", {{L"b", L"c"}}, true},
        TagCase{"QuotedValueEndingInSlash", "<a b=\"dir/\">", {{L"b", L"dir"}}, true},
        TagCase{"NameWithoutValueBeforeSlash", "<a b/>", {{L"b/", L""}}, false},
        TagCase{"SingleQuotesStayInTheValue", "<a b='c'>", {{L"b", L"'c'"}}, false},
        TagCase{"SpacesAroundEquals", "<a b = \"c d\" e=f>", {{L"b", L"c d"}, {L"e", L"f"}}, false},
        TagCase{"EqualsInsideQuotesIsKept", "<a b=\"x=y\">", {{L"b", L"x=y"}}, false},
        TagCase{"EqualsInBareValueIsDropped", "<a b=x=y>", {{L"b", L"xy"}}, false},
        TagCase{"NameGivenTwiceKeepsTheLastValue", "<a b=\"1\" b=\"2\">", {{L"b", L"2"}}, false},
        TagCase{"NoSpaceBetweenAttributesMakesOne", "<a b=\"1\"c=\"2\">", {{L"b", L"1c2"}}, false},
        TagCase{"BareNameAndEmptyQuotedValue",
                "<a b c=\"\" d>",
                {{L"b", L""}, {L"c", L""}, {L"d", L""}},
                false},
        TagCase{
            "EntitiesInNamesAndValues", "<a b&amp;=\"&lt;&quot;&gt;\">", {{L"b&", L"<\">"}}, false},
        TagCase{"DeclarationIsAStartTag", "<!DOCTYPE x>", {{L"x", L""}}, false, L"!DOCTYPE"}),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST(XMLParser, TextIsTrimmedAndCollapsedExceptInsideDoubleQuotes)
{
    const Parsed parsed = Parse("<a>  one   two \" x   y \"  &lt;b&unknown;c  </a>");
    ASSERT_FALSE(parsed.failed) << parsed.error;
    ASSERT_EQ(parsed.elements.size(), 3u);
    // Quoted spans keep their quotes and inner spaces. "&lt;" decodes to '<', and the unknown
    // entity leaves only its '&'.
    EXPECT_EQ(parsed.elements[1].mValue, L"one two \" x   y \" <b&c");
}

TEST(XMLParser, CommentsAreSkippedOnlyWithSpaceAfterTheirOpening)
{
    // A comment starting with "<!-- " is skipped whole, including any '<' and "--" inside it.
    // Without that space, "<!--x-->" is read as a start tag named "!--x--".
    EXPECT_EQ(Describe(Parse("<a><!-- a <comment> -- here --><b/></a>").elements),
              (std::vector<std::wstring>{L"S:a@", L"S:b@a", L"E:b@a/b", L"E:a@a"}));
    const Parsed tight = Parse("<!--x-->");
    ASSERT_FALSE(tight.failed);
    ASSERT_EQ(tight.elements.size(), 1u);
    EXPECT_EQ(tight.elements[0].mType, Dudi::XML_START);
    EXPECT_EQ(tight.elements[0].mValue, L"!--x--");
}

TEST(XMLParser, InstructionKeepsItsBodyUndecoded)
{
    const Parsed parsed = Parse("<?xml version=\"1.0\" a=\"&lt;\"?>\n<a/>");
    ASSERT_FALSE(parsed.failed) << parsed.error;
    ASSERT_EQ(parsed.elements.size(), 3u);
    // The instruction's value is its target and mInstruction holds the raw body, leading space and
    // "&lt;" included, with no attributes parsed.
    EXPECT_EQ(Describe(parsed.elements)[0], L"I:xml| version=\"1.0\" a=\"&lt;\"@");
    EXPECT_TRUE(parsed.elements[0].mAttributes.empty());
}

struct EncodingCase
{
    const char* name;
    std::string bytes;
    std::wstring text;
};

class EncodingTest : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(EncodingTest, ReadsTheTextOfTheEncodingItsSignatureNames)
{
    const Parsed parsed = Parse(GetParam().bytes);
    ASSERT_FALSE(parsed.failed) << parsed.error;
    // The three elements are the start tag, the text and the end tag.
    ASSERT_EQ(parsed.elements.size(), 3u);
    EXPECT_EQ(parsed.elements[0].mValue, L"t");
    EXPECT_EQ(parsed.elements[1].mValue, GetParam().text);
}

// Each UTF-16 code unit becomes two bytes in the chosen order, so a surrogate pair is written as
// two units.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text)
    {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodingTest,
    testing::Values(
        EncodingCase{"Utf16LittleEndian", Utf16(u"\uFEFF<t>\u00E9\u4E2D</t>", false),
                     L"\u00E9\u4E2D"},
        EncodingCase{"Utf16BigEndian", Utf16(u"\uFEFF<t>\u00E9\u4E2D</t>", true), L"\u00E9\u4E2D"},
        // A pair beyond 16 bits keeps the low 16 bits of its code point (U+1F600).
        EncodingCase{"Utf16SurrogatePair", Utf16(u"\uFEFF<t>\U0001F600</t>", false),
                     std::wstring(1, wchar_t(0xF600))},
        EncodingCase{"Utf8WithSignature", "\xEF\xBB\xBF<t>\xC3\xA9\xE4\xB8\xAD</t>",
                     L"\u00E9\u4E2D"},
        EncodingCase{"Utf8WithoutSignatureIsLatin1", "<t>\xC3\xA9</t>", L"\u00C3\u00A9"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// depth elements named name, each inside the one before, all closed.
std::string Nested(size_t depth, const std::string& name)
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += "<" + name + ">";
    for (size_t i = 0; i < depth; ++i)
        text += "</" + name + ">";
    return text;
}

TEST(XMLParser, NestingUpToTheBoundReadsToTheEnd)
{
    const Parsed parsed = Parse(Nested(2048, "b"));
    EXPECT_FALSE(parsed.failed) << Dudi::WStringToString(parsed.error);
    // 2048 start tags and 2048 end tags give 4096 elements.
    ASSERT_EQ(parsed.elements.size(), 4096u);
    // Element 2047 is the innermost start tag, whose section holds 2047 names joined by 2046
    // slashes, 2047 * 2 - 1 characters.
    EXPECT_EQ(parsed.elements[2047].mSection.size(), 2047u * 2 - 1);
    EXPECT_EQ(parsed.elements[4095].mSection, L"b");
}

// Each element's section is the whole path, yet a file nested to the bound has only
// the tags opened and closed written into the element handed back each time.
TEST(XMLParser, ADeepFileWritesSectionsInProportionToItsSize)
{
    const std::string bytes = Nested(2048, "b");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(Dudi::PakOpenMemory(bytes.data(), bytes.size()), "deep.xml"));
    XMLElement element;
    size_t elements = 0;
    size_t deepest = 0;
    while (parser.NextElement(&element))
    {
        ++elements;
        deepest = std::max(deepest, element.mSection.size());
    }
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_EQ(elements, 4096u);
    // The innermost end tag carries all 2048 names, 2048 * 2 - 1 characters.
    EXPECT_EQ(deepest, 2048u * 2 - 1);
    // A copy of the whole path per element would write some 8 million characters.
    EXPECT_LE(parser.GetSectionCharsWritten(), bytes.size());
}

// An element that is not the one handed out last, or whose section was changed, gets
// the whole path again.
TEST(XMLParser, SectionsAreWholeWhateverElementIsHandedIn)
{
    const std::string bytes = "<a><b><c/></b><d>t</d></a>";
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(Dudi::PakOpenMemory(bytes.data(), bytes.size()), "m.xml"));
    XMLElement first;
    XMLElement second;
    std::vector<XMLElement> read;
    for (int i = 0;; ++i)
    {
        // first and second alternate in the pattern first, second, second, and at i == 4 the
        // section is overwritten before the call. Each element handed back must still hold the
        // whole path.
        XMLElement& element = i % 3 == 0 ? first : second;
        if (i == 4)
            element.mSection = L"x";
        if (!parser.NextElement(&element))
            break;
        read.push_back(element);
    }
    EXPECT_EQ(Describe(read),
              (std::vector<std::wstring>{L"S:a@", L"S:b@a", L"S:c@a/b", L"E:c@a/b/c", L"E:b@a/b",
                                         L"S:d@a", L"T:t@a/d", L"E:d@a/d", L"E:a@a"}));
}

struct ErrorCase
{
    const char* name;
    std::string bytes;
    std::wstring error;
    int line;
};

class ReadErrorTest : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(ReadErrorTest, StopsWithTheMessageAndLine)
{
    const Parsed parsed = Parse(GetParam().bytes);
    EXPECT_TRUE(parsed.failed);
    EXPECT_EQ(parsed.error, GetParam().error);
    EXPECT_EQ(parsed.line, GetParam().line);
}

// Text after the last tag and unclosed comments, quotes or instructions all end as "Unexpected End
// of File". A '<' inside a tag is reported on the line where it appears. Overlong, surrogate and
// cut-off UTF-8 sequences count as illegal characters. Both 2049 nested tags and a single name of
// 4097 characters report nesting that is too deep.
INSTANTIATE_TEST_SUITE_P(
    Errors, ReadErrorTest,
    testing::Values(
        ErrorCase{"MismatchedEnd", "<a>\n</b>", L"End 'b' Doesn't Match Start 'a'", 2},
        ErrorCase{"EndWithNothingOpen", "</a>", L"Unexpected End", 1},
        ErrorCase{"FileEndsInStartTag", "<a>\n<b x=\"1\"", L"Unexpected End of File", 2},
        ErrorCase{"TextAfterTheLastTag", "<a></a>\ntail", L"Unexpected End of File", 2},
        ErrorCase{"UnterminatedComment", "<a>\n<!-- open", L"Unexpected End of File", 2},
        ErrorCase{"UnterminatedQuote", "<a b=\"x>", L"Unexpected End of File", 1},
        ErrorCase{"UnterminatedInstruction", "<?xml a", L"Unexpected End of File", 1},
        ErrorCase{"LessThanInTag", "<a\n\n<b>", L"Unexpected '<'", 3},
        ErrorCase{"GreaterThanInText", "<a>x > y</a>", L"Unexpected '>'", 1},
        ErrorCase{"ControlCharacter", "<a>\x01</a>", L"Illegal Character", 1},
        ErrorCase{"Utf8Overlong", "\xEF\xBB\xBF<a>\xC0\x80</a>", L"Illegal Character", 1},
        ErrorCase{"Utf8Surrogate", "\xEF\xBB\xBF<a>\xED\xA0\x80</a>", L"Illegal Character", 1},
        ErrorCase{"Utf8CutOff", "\xEF\xBB\xBF<a>\xE4\xB8", L"Illegal Character", 1},
        ErrorCase{"NestedPastTheBound", Nested(2049, "b"), L"Elements Nested Too Deeply", 1},
        ErrorCase{"NameLongerThanTheBound", Nested(1, std::string(4097, 'n')),
                  L"Elements Nested Too Deeply", 1}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(XMLParser, WhitespaceAfterTheLastTagEndsCleanly)
{
    const Parsed parsed = Parse("<a>\n</a>\n  \n");
    EXPECT_FALSE(parsed.failed);
    EXPECT_EQ(parsed.elements.size(), 2u);
    // Three newlines are read before the end, so the line count is 4.
    EXPECT_EQ(parsed.line, 4);
}

TEST(XMLParser, FilesOpenFromTheFileSystemOrTheMountedArchive)
{
    testing_support::TempFolder folder;
    folder.Write("Loose/Level.xml", "<level n=\"1\"/>");
    folder.Write("packed/data/Config.xml", "<config>\r\n<x/>\r\n</config>\r\n");

    XMLParser loose;
    // The file was written as "Loose/Level.xml" and opened with different case and a backslash,
    // and it is still found.
    ASSERT_TRUE(loose.OpenFile(folder.Path() + "loose\\LEVEL.xml"));
    EXPECT_EQ(Describe(ReadAll(loose).elements),
              (std::vector<std::wstring>{L"S:level@", L"E:level@level"}));

    XMLParser missing;
    EXPECT_FALSE(missing.OpenFile(folder.Path() + "none.xml"));
    EXPECT_TRUE(missing.HasFailed());
    EXPECT_EQ(missing.GetErrorText(),
              L"Unable to open file " + Dudi::StringToWString(folder.Path() + "none.xml"));
    EXPECT_EQ(missing.GetCurrentLineNum(), 0);
    EXPECT_EQ(missing.GetFileName(), "");
    XMLElement element;
    EXPECT_FALSE(missing.NextElement(&element));

    std::string error;
    ASSERT_TRUE(Dudi::WritePakArchive(folder.Path() + "packed", folder.Path() + "test.pak", error));
    // The global pak interface is replaced with a fresh one before mounting the archive built from
    // the "packed" folder.
    delete Dudi::gPakInterface;
    Dudi::gPakInterface = new Dudi::PakInterface;
    ASSERT_TRUE(Dudi::gPakInterface->MountPakFile(folder.Path() + "test.pak"));
    XMLParser packed;
    // The archive entry was written as "Config.xml" with CRLF line ends, and it is still found and
    // read cleanly under a lower-case name.
    ASSERT_TRUE(packed.OpenFile("data/config.xml"));
    const Parsed parsed = ReadAll(packed);
    // A fresh interface is put back so no archive stays mounted after the test.
    delete Dudi::gPakInterface;
    Dudi::gPakInterface = new Dudi::PakInterface;
    EXPECT_FALSE(parsed.failed) << parsed.error;
    EXPECT_EQ(Describe(parsed.elements),
              (std::vector<std::wstring>{L"S:config@", L"S:x@config", L"E:x@config/x",
                                         L"E:config@config"}));
    EXPECT_EQ(packed.GetFileName(), "data/config.xml");
}

} // namespace
