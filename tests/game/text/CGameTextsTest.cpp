/*
 * Checks how CGameTexts turns a text table into id-to-text entries. Table wraps UTF-16LE bytes in
 * a WideTextFile of the UnicodeText form and reads them. The second test loads files from a
 * temporary folder and collects each report through a debug sink. Its expectations fix the exact
 * wording of those reports.
 */
#include "game/text/CGameTexts.h"

#include "TestText.h"
#include "game/text/WideTextFile.h"
#include "platform/system/DebugOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_test::Utf16Le;

CGameTexts Table(const std::u16string& text)
{
    WideTextFile file;
    file.SetBytes(Utf16Le(text), WideTextFile::Form::UnicodeText);
    CGameTexts texts;
    texts.Read(file);
    return texts;
}

TEST(GameTexts, ReadsIdSpaceTextLines)
{
    const CGameTexts texts = Table(u"\xFEFF"
                                   u"5 two  spaces here\r\n"
                                   u"-1 Azure Shoal Bazaar\r\n"
                                   u"word not a number\r\n"
                                   u"0 zero\r\n"
                                   u"00 also zero\r\n"
                                   u"12\r\n"
                                   u"7 first\r\n"
                                   u"\r\n"
                                   u"9 line\\nbreak\tand tab\r\n"
                                   u"7 second\r\n"
                                   u"+8 plus\r\n"
                                   u"10x  suffix\r\n"
                                   u" 11 leading space");
    // Only the single space after the id is dropped; the double space inside the text stays.
    EXPECT_EQ(texts.GetText(5), L"two  spaces here");
    EXPECT_EQ(texts.GetText(-1), L"Azure Shoal Bazaar");
    // Both lines with id 0 still leave GetText(0) empty.
    EXPECT_EQ(texts.GetText(0), L"");
    // An id alone gives an empty text.
    EXPECT_EQ(texts.GetText(12), L"");
    // The escaped n becomes a line feed and the tab four spaces, as the line reader turns them.
    EXPECT_EQ(texts.GetText(9), L"line\nbreak    and tab");
    // Id 7 appears twice and the later line wins.
    EXPECT_EQ(texts.GetText(7), L"second");
    EXPECT_EQ(texts.GetText(8), L"plus");
    // The id is the number the first word starts with.
    EXPECT_EQ(texts.GetText(10), L" suffix");
    // A line starting with a space gives id 11 no entry.
    EXPECT_EQ(texts.GetText(11), L"");
    EXPECT_EQ(texts.GetText(4), L"");
}

TEST(GameTexts, LoadsTheFileAndReportsAMissingOne)
{
    testing_support::TempFolder folder;
    std::string log;
    // Each report is a line of its own on standard error.
    platform::SetDebugSink(
        [&log](const std::string& line)
        {
            EXPECT_EQ(line.back(), '\n') << line;
            log += line;
        });

    CGameTexts texts;
    texts.Load(folder.Write("data/gametexts.txt", "\xEF\xBB\xBF"
                                                  "1097 Pl\xC3\xA4yer\r\n1098 Taken"));
    EXPECT_EQ(texts.GetText(1097), L"Pl\u00e4yer");
    EXPECT_EQ(texts.GetText(1098), L"Taken");
    EXPECT_EQ(log, "");

    CGameTexts missing;
    missing.Load(folder.Path() + "data/missing.txt");
    EXPECT_EQ(missing.GetText(1097), L"");
    EXPECT_NE(log.find("missing.txt cannot be read"), std::string::npos) << log;

    // Text of another encoding holds no entry and says so.
    CGameTexts wrong;
    wrong.Load(folder.Write("data/big_endian.txt", std::string("\xFE\xFF\0"
                                                               "1\0 \0x",
                                                               8)));
    EXPECT_EQ(wrong.GetText(1), L"");
    EXPECT_NE(log.find("big_endian.txt holds no text"), std::string::npos) << log;

    // A file cut in half: what it lost is told when it is asked for, once.
    log.clear();
    // The signature takes 2 bytes and "1 first\r\n" 18, so byte 21 is the first half of the "2".
    const std::string whole = Utf16Le(u"\xFEFF"
                                      u"1 first\r\n"
                                      u"2 second\r\n");
    CGameTexts cut;
    // Cut one byte into the second line.
    cut.Load(folder.Write("data/cut.txt", whole.substr(0, 21)));
    EXPECT_EQ(cut.GetText(1), L"first");
    EXPECT_EQ(cut.GetText(2), L"");
    // Asking again for the lost id must not add a second report; the exact log below proves it.
    EXPECT_EQ(cut.GetText(2), L"");
    EXPECT_EQ(log, folder.Path() + "data/cut.txt ends in half a character, so it is cut short: " +
                       "1 texts were read\n" + folder.Path() +
                       "data/cut.txt has no text 2: it shows empty\n");
    // The sink captures log by reference, so it is cleared before log goes out of scope.
    platform::SetDebugSink(nullptr);
}

} // namespace
