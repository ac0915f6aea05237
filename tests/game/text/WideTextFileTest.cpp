#include "game/text/WideTextFile.h"

#include "TestText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace Dudi;
using game_test::Utf16Le;

std::vector<std::wstring> AllLines(WideTextFile& file)
{
    std::vector<std::wstring> lines;
    for (std::wstring line = ReadWideLine(file); !line.empty(); line = ReadWideLine(file))
        lines.push_back(line);
    return lines;
}

std::vector<std::wstring> Lines(const std::u16string& text)
{
    WideTextFile file;
    file.SetBytes(Utf16Le(text), WideTextFile::Form::Utf16);
    return AllLines(file);
}

using Lines_ = std::vector<std::wstring>;

TEST(ReadWideLine, SkipsEmptyLinesAndTurnsEscapesAndTabs)
{
    EXPECT_EQ(Lines(u"a\\nb\n"), (Lines_{L"a\nb"}));
    EXPECT_EQ(Lines(u"\n\nx\n"), (Lines_{L"x"}));
    EXPECT_EQ(Lines(u"\tx\ty"), (Lines_{L"    x    y"}));
    // An n at the start of a line or after any other character stays.
    EXPECT_EQ(Lines(u"n\nan\n/n"), (Lines_{L"n", L"an", L"/n"}));
    // Only the backslash right before the n goes: "\\n" keeps the first backslash.
    EXPECT_EQ(Lines(u"a\\\\nb"), (Lines_{L"a\\\nb"}));
    // A line that is only an escaped break is not empty.
    EXPECT_EQ(Lines(u"\\n\nz"), (Lines_{L"\n", L"z"}));
    // Carriage returns are characters of the line in this form.
    EXPECT_EQ(Lines(u"a\r\nb\r"), (Lines_{L"a\r", L"b\r"}));
    // The last line needs no line feed; an empty file has none.
    EXPECT_EQ(Lines(u"one\ntwo"), (Lines_{L"one", L"two"}));
    EXPECT_EQ(Lines(u""), Lines_{});
    // Unpaired surrogates and the signature character are units like any other.
    EXPECT_EQ(Lines(u"\xFEFF\xD800x\xDC00"), (Lines_{L"\xFEFF\xD800x\xDC00"}));
}

TEST(ReadWideLine, ReadsLongLinesWhole)
{
    const std::u16string longLine(100000, u'q');
    const Lines_ lines = Lines(longLine + u"\nend");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::wstring(100000, L'q'));
}

struct EncodingCase
{
    const char* name;
    std::string bytes;
};

class UnicodeTextTest : public testing::TestWithParam<EncodingCase>
{
};

// One text in every form the text table may come in: a signature names the encoding,
// none means UTF-16LE, CR LF reads as LF and a lone CR stays.
TEST_P(UnicodeTextTest, ReadsTheSameLines)
{
    WideTextFile file;
    file.SetBytes(GetParam().bytes, WideTextFile::Form::UnicodeText);
    EXPECT_EQ(AllLines(file), (Lines_{L"1 \u00e9t\u00e9", L"2 \u4e2d\r\xD83D\xDE00", L"3 x"}));
    EXPECT_FALSE(file.HadOddByte());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, UnicodeTextTest,
    testing::Values(EncodingCase{"Utf16WithSignature",
                                 Utf16Le(u"\xFEFF"
                                         u"1 \u00e9t\u00e9\r\n2 \u4e2d\r\U0001F600\r\n\r\n3 x")},
                    EncodingCase{"Utf16WithoutSignature",
                                 Utf16Le(u"1 \u00e9t\u00e9\r\n2 \u4e2d\r\U0001F600\n3 x\r\n")},
                    EncodingCase{"Utf8WithSignature",
                                 "\xEF\xBB\xBF"
                                 "1 \xC3\xA9t\xC3\xA9\r\n2 \xE4\xB8\xAD\r\xF0\x9F\x98\x80"
                                 "\r\n3 x"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

TEST(WideTextFile, UnicodeTextTurnsBadUtf8IntoReplacementCharacters)
{
    WideTextFile file;
    file.SetBytes("\xEF\xBB\xBF"
                  "a\xFF\xC3",
                  WideTextFile::Form::UnicodeText);
    EXPECT_EQ(ReadWideLine(file), L"a\xFFFD\xFFFD");
}

TEST(WideTextFile, DropsAnOddLastByteAndSaysSo)
{
    WideTextFile file;
    file.SetBytes(Utf16Le(u"ab") + "c", WideTextFile::Form::Utf16);
    EXPECT_EQ(ReadWideLine(file), L"ab");
    EXPECT_TRUE(file.HadOddByte());
    // The signature is not special in this form.
    file.SetBytes(Utf16Le(u"\xFEFFz"), WideTextFile::Form::Utf16);
    EXPECT_EQ(ReadWideLine(file), L"\xFEFFz");
    EXPECT_FALSE(file.HadOddByte());
}

TEST(WideTextFile, OpensThroughThePlainFileLayer)
{
    testing_support::TempFolder folder;
    folder.Write("Data/Texts.txt", Utf16Le(u"\xFEFF"
                                           u"5 x"));
    WideTextFile file;
    ASSERT_TRUE(file.Open(folder.Path() + "data\\texts.txt", WideTextFile::Form::UnicodeText));
    EXPECT_EQ(ReadWideLine(file), L"5 x");
    EXPECT_FALSE(file.Open(folder.Path() + "missing.txt", WideTextFile::Form::Utf16));
    EXPECT_FALSE(file.Open(folder.Path() + "Data", WideTextFile::Form::Utf16));
}

TEST(WriteWideText, WritesLittleEndianUnitsAndNothingElse)
{
    std::string bytes = "x";
    WriteWideText(bytes, L"A\u00e9\u4e2d\xD83D\xDE00");
    WriteWideText(bytes, L"");
    EXPECT_EQ(bytes, std::string("xA\0\xE9\0\x2D\x4E\x3D\xD8\x00\xDE", 11));
}

} // namespace
