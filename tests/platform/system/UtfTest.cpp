/*
 * Checks UTF-16 and UTF-8 conversion across the one- to four-byte ranges, a surrogate pair
 * included. Malformed input in either direction becomes U+FFFD characters rather than an error.
 */
#include "platform/system/Utf.h"

#include <gtest/gtest.h>

namespace
{

TEST(Utf, ConvertsEveryRangeBothWays)
{
    const std::wstring wide = {L'A', 0xE9, 0x20AC, 0xD83D, 0xDC1F};
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F";
    EXPECT_EQ(platform::Utf16ToUtf8(wide), utf8);
    EXPECT_EQ(platform::Utf8ToUtf16(utf8), wide);
}

TEST(Utf, BrokenInputBecomesReplacementCharacters)
{
    // A lone surrogate, an overlong form, a truncated sequence and a stray continuation.
    EXPECT_EQ(platform::Utf16ToUtf8(std::wstring{0xDC00, L'x'}), "\xEF\xBF\xBDx");
    // An overlong pair gives one U+FFFD per byte, and so does the truncated tail after 'a'.
    EXPECT_EQ(platform::Utf8ToUtf16("\xC0\xAF"), (std::wstring{0xFFFD, 0xFFFD}));
    EXPECT_EQ(platform::Utf8ToUtf16("a\xE2\x82"), (std::wstring{L'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(platform::Utf8ToUtf16("\x80z"), (std::wstring{0xFFFD, L'z'}));
}

} // namespace
