/*
 * Checks StrFormat and WStrFormat for printf-style output, wide text and characters passed to %s
 * and %c, positional arguments, and results that span the internal buffer sizes. Results past the
 * largest capacity are cut rather than lost.
 */
#include "core/StringFormat.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

// The longest result either formatter returns, 320 doubled twelve times; longer output is cut to
// this many characters.
constexpr size_t kLongest = 1310720;

// Text that changes from character to character, so a cut or a shift shows.
template <typename Char>
std::basic_string<Char> Varied(size_t length)
{
    // Cycling 'a' to 'z' by index means a dropped, repeated or shifted character changes the text.
    std::basic_string<Char> text(length, Char(0));
    for (size_t i = 0; i < length; ++i)
        text[i] = Char('a' + i % 26);
    return text;
}

TEST(StringFormat, NarrowFormatsAsPrintfDoes)
{
    // "%05.1f" rounds 3.14159 to one decimal and zero-pads it to five characters, giving "003.1".
    EXPECT_EQ(StrFormat("%d-%s-%05.1f|%-4s|%x|%%", 7, "ab", 3.14159, "z", 255u),
              "7-ab-003.1|z   |ff|%");
    EXPECT_EQ(StrFormat("%s", ""), "");
    EXPECT_EQ(StrFormat("caf\xe9 %c", '\xe9'), "caf\xe9 \xe9");
}

TEST(StringFormat, WideFormatsTakeWideStringsAndCharacters)
{
    EXPECT_EQ(WStrFormat(L"%ls=%d %lc", L"x\u00e9\u0101", 5, wint_t(0x20ac)),
              L"x\u00e9\u0101=5 \u20ac");
    // Formats from data files write %s and %c for wide arguments.
    const std::wstring fromData = L"Hello %s, %c! [%-6s] [%5.2s] %%s";
    // "%5.2s" keeps two characters of "xyz" and right-aligns them in five, giving "   xy". The
    // doubled "%%s" prints a literal "%s".
    EXPECT_EQ(WStrFormat(fromData.c_str(), L"W\u00e9lt", wint_t(0x101), L"ab", L"xyz"),
              L"Hello W\u00e9lt, \u0101! [ab    ] [   xy] %s");
    EXPECT_EQ(WStrFormat(L"%2$s %1$s", L"a", L"b"), L"b a");
    EXPECT_EQ(WStrFormat(L"%d%%%ls%5.1f", 3, L"\u00ff", 2.25), L"3%\u00ff  2.2");
}

class FormatLength : public testing::TestWithParam<size_t>
{
};

// Around the stack buffer of 160 characters and the heap capacities that double from 320.
TEST_P(FormatLength, NarrowTextComesBackWhole)
{
    const std::string text = Varied<char>(GetParam());
    EXPECT_EQ(StrFormat("%s", text.c_str()), text);
    if (GetParam() >= 2)
    {
        // Dropping two characters keeps "a" + inner + "z" at exactly the parameter's length, so
        // each boundary is also crossed with literal text around the argument.
        const std::string inner = text.substr(1, text.size() - 2);
        EXPECT_EQ(StrFormat("a%sz", inner.c_str()), "a" + inner + "z");
    }
}

TEST_P(FormatLength, WideTextComesBackWhole)
{
    const std::wstring text = Varied<wchar_t>(GetParam());
    EXPECT_EQ(WStrFormat(L"%ls", text.c_str()), text);
    EXPECT_EQ(WStrFormat(L"%s", text.c_str()), text);
}

// The lengths sit on both sides of each capacity: 159 to 161 around the stack buffer, 319 to 321
// around the first heap size, and the largest capacity itself.
INSTANTIATE_TEST_SUITE_P(Lengths, FormatLength,
                         testing::Values(0, 1, 159, 160, 161, 319, 320, 321, 641, 5000, 100000,
                                         kLongest - 1, kLongest));

TEST(StringFormat, TextsBeyondTheLargestCapacityAreCut)
{
    // Both lengths exceed kLongest, so each narrow and wide result must be exactly the first
    // kLongest characters.
    for (size_t length : {kLongest + 1, size_t(2000000)})
    {
        const std::string narrow = Varied<char>(length);
        const std::string narrowResult = StrFormat("%s", narrow.c_str());
        EXPECT_EQ(narrowResult.size(), kLongest);
        EXPECT_EQ(narrowResult, narrow.substr(0, kLongest));

        const std::wstring wide = Varied<wchar_t>(length);
        const std::wstring wideResult = WStrFormat(L"%ls", wide.c_str());
        EXPECT_EQ(wideResult.size(), kLongest);
        EXPECT_EQ(wideResult, wide.substr(0, kLongest));
    }
}

} // namespace
