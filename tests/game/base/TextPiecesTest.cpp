/*
 * Fixes how the text helpers cut and read text: words and pieces split only at plain spaces, and
 * leading numbers are read with set results for text that holds no number and for values out of
 * range.
 */
#include "game/base/TextPieces.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using Pieces = std::vector<std::string>;

TEST(TextPieces, FirstWordIsEverythingBeforeTheFirstSpace)
{
    EXPECT_EQ(FirstWord(std::string("12 a b")), "12");
    EXPECT_EQ(FirstWord(std::string("12")), "12");
    // A leading space gives an empty first word, and a tab is no separator, as the wide case
    // shows.
    EXPECT_EQ(FirstWord(std::string(" 12")), "");
    EXPECT_EQ(FirstWord(std::wstring(L"-1\tx y")), L"-1\tx");
}

TEST(TextPieces, SplitBySpaces)
{
    // Runs of spaces count as one separator and trailing spaces add nothing, but leading spaces
    // give one empty first piece: "  " splits into a single empty piece, while "" gives none.
    const std::pair<const char*, Pieces> cases[] = {
        {"10 20", {"10", "20"}},
        {"10  20", {"10", "20"}},
        {" 10", {"", "10"}},
        {"   10 ", {"", "10"}},
        {"10 20 ", {"10", "20"}},
        {"", {}},
        {"  ", {""}},
        {"1\t2 3", {"1\t2", "3"}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(SplitBySpaces(std::string(text)), pieces) << '"' << text << '"';
    EXPECT_EQ(SplitBySpaces(std::wstring(L"0 \u00e9 5")),
              (std::vector<std::wstring>{L"0", L"\u00e9", L"5"}));
}

TEST(TextPieces, LeadingInt)
{
    // Leading tabs, spaces and CR are skipped; a lone sign, a space after the sign or a hex prefix
    // gives 0, and values past the int range clamp to INT_MAX or INT_MIN.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"42", 42},
        {L"-7 x", -7},
        {L"+3", 3},
        {L"  \t12abc", 12},
        {L"\r5", 5},
        {L"abc", 0},
        {L"", 0},
        {L"-", 0},
        {L"- 5", 0},
        {L"0x1F", 0},
        {L"2147483647", INT_MAX},
        {L"2147483648", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"-99999999999999999999", INT_MIN},
        {L"\u0661", 0}, // Arabic-Indic digits are not decimal digits here
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingInt(text), value) << '"' << text << '"';
}

TEST(TextPieces, LeadingDouble)
{
    // nan, inf and hex are not read, and an exponent without digits is ignored (2e gives 2), while
    // 1e999, beyond double, gives 0 just as no number does.
    const std::pair<const wchar_t*, double> cases[] = {
        {L"0.800000", 0.8}, {L"1", 1.0},      {L"-0.25x", -0.25}, {L" .5", 0.5},
        {L"5.", 5.0},       {L"2e3", 2000.0}, {L"2e", 2.0},       {L"2e+", 2.0},
        {L"1.5E-1", 0.15},  {L".", 0.0},      {L"x1", 0.0},       {L"", 0.0},
        {L"nan", 0.0},      {L"inf", 0.0},    {L"0x10", 0.0},     {L"1e999", 0.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingDouble(text), value) << '"' << text << '"';
}

// A reader that needs to tell "0" from no number at all, or from one too large to hold.
TEST(TextPieces, LeadingNumber)
{
    // No number, a bare sign or point, nan, infinity and the overflowing 1e999 all give an empty
    // optional, where LeadingDouble would give 0.
    for (const wchar_t* text : {L"", L"x1", L".", L"-", L"nan", L"inf", L"-infinity", L"1e999"})
        EXPECT_FALSE(LeadingNumber(text).has_value()) << '"' << text << '"';
    const std::pair<const wchar_t*, double> cases[] = {
        {L"0", 0.0}, {L"-0.25x", -0.25}, {L"1e308", 1e308}, {L"2e", 2.0}};
    for (const auto& [text, value] : cases)
    {
        ASSERT_TRUE(LeadingNumber(text).has_value()) << '"' << text << '"';
        EXPECT_DOUBLE_EQ(*LeadingNumber(text), value) << '"' << text << '"';
    }
}

} // namespace
