/*
 * Pins the grammar of the text-to-number helpers. StringToInt and WStringToInt must agree on every
 * integer case, WStringToDouble takes plain decimals, and CommaSeparate groups digits with commas.
 * A refused text leaves the output at 0, and an accepted integer too large for 32 bits wraps.
 */
#include "core/NumberText.h"
#include "core/StringHelpers.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

struct IntCase
{
    const char* text;
    bool accepted;
    int value;
};

// Found by gtest through argument-dependent lookup, so a failing case prints as its quoted text.
void PrintTo(const IntCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class IntegerGrammar : public testing::TestWithParam<IntCase>
{
};

// Narrow and wide text follow one grammar; a refused text leaves the output 0.
TEST_P(IntegerGrammar, NarrowAndWide)
{
    const IntCase& c = GetParam();
    int narrow = 12345;
    EXPECT_EQ(StringToInt(c.text, &narrow), c.accepted);
    EXPECT_EQ(narrow, c.value);
    int wide = 12345;
    // The narrow text is widened first, so both parsers see the same characters.
    EXPECT_EQ(WStringToInt(StringToWString(c.text), &wide), c.accepted);
    EXPECT_EQ(wide, c.value);
}

// Overflow wraps modulo 2^32: 2147483648 becomes INT_MIN, 4294967295 becomes -1 and 0x100000001
// becomes 1. A bare 0x or - reads as 0, and leading or trailing spaces and a plus sign are
// refused. Names are built from the index because the texts are not valid test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerGrammar,
    testing::Values(IntCase{"123", true, 123}, IntCase{"-42", true, -42}, IntCase{"0", true, 0},
                    IntCase{"007", true, 7}, IntCase{"0x1F", true, 31}, IntCase{"0X1f", true, 31},
                    IntCase{"0xAbCdEf", true, 0xABCDEF}, IntCase{"0x", true, 0},
                    IntCase{"-", true, 0}, IntCase{"", false, 0}, IntCase{" 1", false, 0},
                    IntCase{"1 ", false, 0}, IntCase{"+1", false, 0}, IntCase{"1.5", false, 0},
                    IntCase{"12a", false, 0}, IntCase{"-0x10", false, 0},
                    IntCase{"-x10", true, -16}, IntCase{"10x", false, 0}, IntCase{"5x1", false, 0},
                    IntCase{"x1", false, 0}, IntCase{"0x0x1", false, 0}, IntCase{"1-", false, 0},
                    IntCase{"2147483647", true, INT_MAX}, IntCase{"2147483648", true, INT_MIN},
                    IntCase{"4294967295", true, -1}, IntCase{"4294967296", true, 0},
                    IntCase{"0xFFFFFFFF", true, -1}, IntCase{"0x100000001", true, 1},
                    IntCase{"-2147483648", true, INT_MIN}, IntCase{"\xb9", false, 0}),
    [](const testing::TestParamInfo<IntCase>& info)
    { return "Case" + std::to_string(info.index); });

TEST(NumberText, WideTextOnlyTakesAsciiDigits)
{
    int value = 1;
    // Arabic-indic and full-width digits are not digits of the grammar.
    EXPECT_FALSE(WStringToInt(L"\u0661", &value));
    EXPECT_FALSE(WStringToInt(L"\uff11", &value));
    EXPECT_FALSE(WStringToInt(std::wstring(1, wchar_t(0x10031)), &value));
    // Each refusal set value to 0, overwriting the initial 1.
    EXPECT_EQ(value, 0);
}

TEST(NumberText, DecimalGrammar)
{
    struct Case
    {
        const wchar_t* text;
        bool accepted;
        double value;
    };
    // A lone sign or point reads as 0, and either side of the point may be empty. Exponents, plus
    // signs, spaces, a second point and a sign after the point are refused.
    const Case cases[] = {
        {L"3.25", true, 3.25}, {L"-0.5", true, -0.5},   {L".5", true, 0.5},
        {L"5.", true, 5.0},    {L"42", true, 42.0},     {L"-", true, 0.0},
        {L".", true, 0.0},     {L"0.125", true, 0.125}, {L"", false, 0.0},
        {L"1e3", false, 0.0},  {L"1.2.3", false, 0.0},  {L"+1", false, 0.0},
        {L" 1", false, 0.0},   {L"1 ", false, 0.0},     {L"1.-2", false, 0.0},
        {L"--1", false, 0.0},
    };
    for (const Case& c : cases)
    {
        double value = 99.0;
        EXPECT_EQ(WStringToDouble(c.text, &value), c.accepted) << testing::PrintToString(c.text);
        EXPECT_DOUBLE_EQ(value, c.value) << testing::PrintToString(c.text);
    }
}

TEST(NumberText, CommaSeparateGroupsByThreeFromTheRight)
{
    // Negative values give an empty string rather than a minus sign.
    const std::pair<int, std::wstring> cases[] = {
        {0, L"0"},
        {5, L"5"},
        {999, L"999"},
        {1000, L"1,000"},
        {12345, L"12,345"},
        {100000, L"100,000"},
        {1234567, L"1,234,567"},
        {INT_MAX, L"2,147,483,647"},
        {-5, L""},
        {INT_MIN, L""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CommaSeparate(value), text) << value;
}

} // namespace
