/*
 * Checks the string helpers: ASCII-only upper-casing, Latin-1 conversion between narrow and wide
 * strings, trimming, case-blind search and ordering, and XML entity decoding.
 */
#include "core/StringHelpers.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace Dudi;

TEST(StringHelpers, UpperCaseChangesOnlyAsciiLetters)
{
    // Bytes and wide characters above ASCII, such as é, ÿ and Greek alpha, come back unchanged;
    // only a to z change.
    EXPECT_EQ(StringToUpper("abc XYZ 09 {}_~ \xe9\xff"), "ABC XYZ 09 {}_~ \xe9\xff");
    EXPECT_EQ(WStringToUpper(L"abz\u00e9\u00ff\u0101\u03b1`{"), L"ABZ\u00e9\u00ff\u0101\u03b1`{");
    EXPECT_EQ(StringToUpper(""), "");
}

TEST(StringHelpers, NarrowAndWideConvertAsLatin1)
{
    // Each byte 0 to 255 widens to the wide character of the same value and narrows back to
    // itself, so the conversion is a one-to-one Latin-1 mapping.
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += char(byte);
    const std::wstring wide = StringToWString(every);
    ASSERT_EQ(wide.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(int(wide[size_t(i)]), i);
    EXPECT_EQ(WStringToString(wide), every);

    EXPECT_EQ(StringToWString("caf\xe9"), L"caf\u00e9");
    EXPECT_EQ(WStringToString(L"caf\u00e9"), "caf\xe9");
    // One character without a byte form empties the whole result.
    EXPECT_EQ(WStringToString(L"abc\u0100"), "");
    EXPECT_EQ(WStringToString(L"\u20ac 5"), "");
    // A 20000-character string checks that a long conversion is not cut short.
    EXPECT_EQ(WStringToString(std::wstring(20000, L'\u00e9')), std::string(20000, '\xe9'));
}

TEST(StringHelpers, TrimRemovesTheSixSpaceCharactersAtBothEnds)
{
    // Only space, tab, newline, vertical tab, form feed and carriage return are trimmed. The
    // Latin-1 no-break byte \xa0 stays, and an embedded NUL stays inside the result.
    const std::pair<std::string, std::string> cases[] = {
        {"  a b  ", "a b"},
        {"\t\n\v\f\r x\r\n", "x"},
        {" \t\r\n", ""},
        {"", ""},
        {"x", "x"},
        {"\xa0x\xa0", "\xa0x\xa0"},
        {std::string("a\0b ", 4), std::string("a\0b", 3)},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(Trim(text), trimmed) << '"' << text << '"';
}

TEST(StringHelpers, FindIgnoringCase)
{
    struct Case
    {
        const char* text;
        const char* what;
        int index;
    };
    // The result is the index of the first match or -1. An empty search text is found at 0 in
    // non-empty text but gives -1 in empty text. Case folding covers ASCII only, so \xc9 does not
    // match \xe9.
    const Case cases[] = {
        {"Hello World", "WORLD", 6},
        {"aaB", "AB", 1},
        {"abc", "abc", 0},
        {"abc", "abcd", -1},
        {"abc", "", 0},
        {"", "", -1},
        {"", "a", -1},
        {"abc", "x", -1},
        {"a_b", "A_B", 0},
        {"\xc9", "\xe9", -1},
        {"xyzXYZ", "Zx", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrFindNoCase(c.text, c.what), c.index) << c.text << " / " << c.what;
}

TEST(StringHelpers, StringLessOrdersNamesWithoutRegardToCase)
{
    struct Case
    {
        const char* first;
        const char* second;
        bool less;
    };
    // Each pair is compared in lower case, and a shorter prefix sorts first. Strings that differ
    // only in case are not less in either order.
    const Case cases[] = {
        {"abc", "ABD", true},
        {"ABD", "abc", false},
        {"abc", "ABC", false},
        {"ABC", "abc", false},
        {"ab", "ABC", true},
        {"ABC", "ab", false},
        {"", "a", true},
        {"a", "", false},
        // Letters compare as lower case, so '_' (between the cases) sorts before both.
        {"_", "A", true},
        {"_", "a", true},
        {"Z", "_", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringLess(c.first, c.second), c.less) << c.first << " < " << c.second;

    // Used as a map comparator, StringLess makes names that differ only in case share one key. The
    // second assignment therefore overwrites the first, and "image_coin" sorts first because 'c'
    // comes before 's'.
    std::map<std::string, int, bool (*)(const std::string&, const std::string&)> names(&StringLess);
    names["IMAGE_Shell"] = 1;
    names["image_shell"] = 2;
    names["image_coin"] = 3;
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.begin()->first, "image_coin");
    EXPECT_EQ(names["Image_Shell"], 2);
}

TEST(StringHelpers, XmlEntitiesDecode)
{
    // Only lower-case named entities decode; &nbsp; becomes a plain space and &cr; a newline. An
    // unknown name, including "&LT;" and "&#65;", loses the text between the ampersand and the
    // semicolon but keeps the ampersand. An ampersand with no later semicolon is left alone.
    // Decoding runs once, so "&amp;lt;" becomes "&lt;".
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a&lt;b&gt;", L"a<b>"},
        {L"&amp;&quot;&apos;", L"&\"'"},
        {L"&nbsp;", L" "},
        {L"1&cr;2", L"1\n2"},
        {L"&foo;x", L"&x"},
        {L"&LT;", L"&"},
        {L"&#65;", L"&"},
        {L"a & b", L"a & b"},
        {L"a & b;c", L"a &c"},
        {L"&amp;lt;", L"&lt;"},
        {L"&;", L"&"},
        {L"", L""},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(XMLDecodeString(text), decoded) << testing::PrintToString(text);
}

} // namespace
