// The list box: sorted insertion and sorting, linked lists that act as the columns of one
// table, hilite and clicks from the mouse, the page size and the lines drawn, and indexes
// outside the lines.
#include "WidgetTestFixture.h"

#include "support/FixedMetricFont.h"
#include "support/MemoryScreen.h"
#include "widgets/ListWidget.h"

#include <string>
#include <vector>

namespace
{

using Dudi::ListWidget;
using testing_support::FixedMetricFont;
using Lines = std::vector<std::wstring>;

// Both lists report to this fixture, which records each event as a line of text in heard.
class ListFixture : public testing_support::WidgetTestFixture, public Dudi::ListListener
{
protected:
    ListFixture()
    {
        list.Resize(0, 0, 100, 108);
        manager.AddWidget(&list);
    }
    // The child is removed as well because Link adds it to the manager.
    ~ListFixture() override
    {
        manager.RemoveWidget(&list);
        manager.RemoveWidget(&child);
    }
    void ListClicked(int id, int index, int clickCount) override
    {
        heard.push_back("click " + std::to_string(id) + " " + std::to_string(index) + " " +
                        std::to_string(clickCount));
    }
    void ListClosed(int id) override { heard.push_back("closed " + std::to_string(id)); }
    void ListHiliteChanged(int id, int oldIndex, int newIndex) override
    {
        heard.push_back("hilite " + std::to_string(id) + " " + std::to_string(oldIndex) + ">" +
                        std::to_string(newIndex));
    }
    // The lines are added unsorted, in the order given, as the sort tests rely on.
    void Fill(ListWidget& target, const Lines& lines)
    {
        for (const std::wstring& line : lines)
            target.AddLine(line, false);
    }
    // Links the lists both ways and places the child to the right of the head, at x 100 to 200. A
    // mouse at x 150 is therefore over the child.
    void Link()
    {
        list.mChildList = &child;
        child.mParentList = &list;
        child.Resize(100, 0, 100, 108);
        manager.AddWidget(&child);
    }

    FixedMetricFont font; // 8 pixels high
    // Ids 1 and 2 show up in the recorded events, so a test can tell the lists apart.
    ListWidget list{1, &font, this};
    ListWidget child{2, &font, this};
    std::vector<std::string> heard;
};

struct SortedInsert
{
    const char* name;
    Lines lines;
    std::wstring text;
    int index;
};

class ListSortedInsertTest : public ListFixture, public testing::WithParamInterface<SortedInsert>
{
};

TEST_P(ListSortedInsertTest, GoesBeforeTheFirstGreaterLine)
{
    Fill(list, GetParam().lines);
    // AddLine with sorting on returns the index where the line went.
    EXPECT_EQ(list.AddLine(GetParam().text, true), GetParam().index);
    EXPECT_EQ(list.GetStringAt(GetParam().index), GetParam().text);
    EXPECT_EQ(list.GetLineCount(), int(GetParam().lines.size()) + 1);
}

// The cases expect a case-sensitive order, with capitals before small letters. A new line goes
// after equal lines. The comparison stops at the shorter text, so "b" counts as equal to "bc" and
// goes after it, at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListSortedInsertTest,
    testing::Values(SortedInsert{"Between", {L"b", L"d"}, L"c", 1},
                    SortedInsert{"First", {L"b", L"d"}, L"a", 0},
                    SortedInsert{"Appended", {L"b", L"d"}, L"e", 2},
                    SortedInsert{"AfterAnEqualLine", {L"b", L"d"}, L"b", 1},
                    SortedInsert{"CapitalsComeFirst", {L"a"}, L"B", 0},
                    SortedInsert{"ALongerLineOfTheSameStartCountsAsEqual", {L"bc", L"d"}, L"b", 1},
                    SortedInsert{"IntoAnEmptyList", {}, L"x", 0}),
    [](const testing::TestParamInfo<SortedInsert>& info) { return std::string(info.param.name); });

struct SortCase
{
    const char* name;
    Lines lines;
    int padWidth;
    bool ascending;
    Lines sorted;
};

class ListSortTest : public ListFixture, public testing::WithParamInterface<SortCase>
{
};

TEST_P(ListSortTest, OrdersByTheKeys)
{
    Fill(list, GetParam().lines);
    // Each line's colour goes with it.
    for (int i = 0; i < list.GetLineCount(); ++i)
        list.SetLineColor(i, Dudi::Color(i, 0, 0));
    list.mSortPadWidth = GetParam().padWidth;
    list.Sort(GetParam().ascending);
    EXPECT_EQ(list.mLines, GetParam().sorted);
    for (int i = 0; i < list.GetLineCount(); ++i)
    {
        const int from = int(
            std::find(GetParam().lines.begin(), GetParam().lines.end(), list.mLines[size_t(i)]) -
            GetParam().lines.begin());
        EXPECT_EQ(list.mLineColors[size_t(i)].mRed, from) << i;
    }
}

// With a pad width of 3 the numbers sort by value: "7", "12", "100". Without padding they sort by
// character: "100", "12", "7". Sort puts a prefix first ("a" before "ab"), unlike the equal-prefix
// rule of a sorted AddLine.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListSortTest,
    testing::Values(
        SortCase{"Ascending", {L"c", L"a", L"b"}, 0, true, {L"a", L"b", L"c"}},
        SortCase{"Descending", {L"c", L"a", L"b"}, 0, false, {L"c", L"b", L"a"}},
        SortCase{"CaseSensitive", {L"a", L"B"}, 0, true, {L"B", L"a"}},
        SortCase{"APrefixComesFirst", {L"ab", L"a"}, 0, true, {L"a", L"ab"}},
        SortCase{"PaddedNumbers", {L"12", L"100", L"7"}, 3, true, {L"7", L"12", L"100"}},
        SortCase{"UnpaddedNumbers", {L"12", L"100", L"7"}, 0, true, {L"100", L"12", L"7"}}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

using ListTest = ListFixture;

TEST_F(ListTest, EqualKeysKeepTheirOrder)
{
    Fill(list, {L"b", L"a", L"b", L"a"});
    for (int i = 0; i < 4; ++i)
        list.SetLineColor(i, Dudi::Color(i, 0, 0));
    list.Sort(true);
    std::vector<int> reds;
    for (const Dudi::Color& color : list.mLineColors)
        reds.push_back(color.mRed);
    // b, a, b, a with reds 0 to 3 sort to a(1), a(3), b(0), b(2): equal lines keep their order.
    EXPECT_EQ(reds, (std::vector<int>{1, 3, 0, 2}));
}

TEST_F(ListTest, LinkedListsActAsTheColumnsOfOneTable)
{
    Link();
    // A line added to the child gives the head a "-" line at the same index, so both columns keep
    // the same number of rows.
    EXPECT_EQ(child.AddLine(L"x", false), 0);
    EXPECT_EQ(list.mLines, Lines{L"-"});
    EXPECT_EQ(child.mLines, Lines{L"x"});
    list.SetLine(0, L"b");
    list.AddLine(L"a", true);
    EXPECT_EQ(list.mLines, (Lines{L"a", L"b"}));
    EXPECT_EQ(child.mLines, (Lines{L"-", L"x"}));

    // Selection and line colours set on either list are mirrored to the other.
    child.SetSelect(1);
    EXPECT_EQ(list.mSelectIdx, 1);
    EXPECT_EQ(child.mSelectIdx, 1);
    list.SetLineColor(0, Dudi::Color(9, 9, 9));
    EXPECT_EQ(child.mLineColors[0], Dudi::Color(9, 9, 9));

    // Sorting by the head's column, then the child's, moves both columns.
    child.SetLine(0, L"z");
    list.SetLine(0, L"b");
    // Both head lines are "b", so the child's column decides the order: "x" before "z". With
    // mChildKeyFirst the child's column is compared first, and descending gives "z", "x".
    list.Sort(true);
    EXPECT_EQ(child.mLines, (Lines{L"x", L"z"}));
    list.mChildKeyFirst = true;
    list.Sort(false);
    EXPECT_EQ(child.mLines, (Lines{L"z", L"x"}));

    // Removing row 0 from the child removes it from the head too, leaving the row ("b", "x").
    child.RemoveLine(0);
    EXPECT_EQ(list.mLines, Lines{L"b"});
    EXPECT_EQ(child.mLines, Lines{L"x"});

    // Hilite follows the mouse in both; scrolling the head scrolls the child.
    manager.MouseMove(150, 6);
    EXPECT_EQ(list.mHiliteIdx, 0);
    EXPECT_EQ(child.mHiliteIdx, 0);
    list.ScrollPositionChanged(1, 2.5);
    EXPECT_EQ(child.mPosition, 2.5);

    list.RemoveAll();
    EXPECT_TRUE(child.mLines.empty());
    EXPECT_EQ(child.mSelectIdx, -1);
}

TEST_F(ListTest, RemovingALineKeepsTheHiliteAndSelectionNumbers)
{
    Fill(list, {L"a", L"b", L"c"});
    list.SetSelect(2);
    list.SetHilite(2);
    // An index of -1 is ignored.
    list.RemoveLine(-1);
    EXPECT_EQ(list.GetLineCount(), 3);
    list.RemoveLine(0);
    EXPECT_EQ(list.mLines, (Lines{L"b", L"c"}));
    // The remaining lines are not renumbered: selection and hilite stay at 2 though only indexes 0
    // and 1 remain.
    EXPECT_EQ(list.mSelectIdx, 2);
    EXPECT_EQ(list.mHiliteIdx, 2);
    // Past the end: drawing skips what is not there.
    list.RemoveLine(1);
    testing_support::MemoryScreen screen(100, 108);
    Dudi::Graphics g(screen.Image());
    list.Draw(&g);
}

TEST_F(ListTest, IndexesOutsideTheLinesAreIgnored)
{
    Fill(list, {L"a", L"b"});
    EXPECT_EQ(list.GetStringAt(-1), L"");
    EXPECT_EQ(list.GetStringAt(2), L"");
    list.SetLine(5, L"x");
    list.RemoveLine(2);
    list.SetLineColor(2, Dudi::Color(1, 2, 3));
    list.SetLineColorByText(L"none", Dudi::Color(1, 2, 3));
    EXPECT_EQ(list.mLines, (Lines{L"a", L"b"}));
    EXPECT_EQ(list.GetLineIdx(L"b"), 1);
    // Lookup is by exact, case-sensitive text.
    EXPECT_EQ(list.GetLineIdx(L"B"), -1);
}

struct PageCase
{
    const char* name;
    int height;
    double position;
    double pageSize;
    Lines drawn;
};

class ListPageTest : public ListFixture, public testing::WithParamInterface<PageCase>
{
};

TEST_P(ListPageTest, DrawsThePageAndOneLineMore)
{
    const PageCase& c = GetParam();
    list.mItemHeight = 20;
    list.Resize(0, 0, 100, c.height);
    EXPECT_DOUBLE_EQ(list.mPageSize, c.pageSize);
    Fill(list, {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"});
    list.ScrollPositionChanged(0, c.position);
    testing_support::MemoryScreen screen(100, 120);
    Dudi::Graphics g(screen.Image());
    // The list was built with this font, so the drawing calls are collected there.
    FixedMetricFont& drawnFont = font;
    drawnFont.mCalls.clear();
    list.Draw(&g);
    Lines drawn;
    for (const auto& call : drawnFont.mCalls)
        drawn.push_back(call.text);
    EXPECT_EQ(drawn, c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListPageTest,
    testing::Values(
        PageCase{"WholePage", 108, 0.0, 5.0, {L"0", L"1", L"2", L"3", L"4", L"5", L"6"}},
        PageCase{"FractionalPage", 100, 0.0, 4.6, {L"0", L"1", L"2", L"3", L"4", L"5"}},
        PageCase{"Scrolled", 108, 2.5, 5.0, {L"2", L"3", L"4", L"5", L"6", L"7", L"8"}},
        PageCase{"AtTheEnd", 108, 6.0, 5.0, {L"6", L"7", L"8", L"9"}},
        PageCase{"TooLowForALine", 20, 0.0, 1.0, {L"0", L"1", L"2"}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(ListTest, TheMouseHilitesAndClicksTheLineUnderIt)
{
    list.mItemHeight = 20;
    Fill(list, {L"a", L"b", L"c"});
    // The top margin belongs to the first line.
    manager.MouseMove(10, 0);
    manager.MouseMove(10, 3);
    manager.MouseMove(10, 24);
    manager.MouseDown(10, 24, 2);
    manager.MouseUp(10, 24, 2);
    manager.MouseMove(10, 70); // below the last line
    manager.MouseDown(10, 70, 1);
    manager.MouseUp(10, 70, 1);
    manager.MouseMove(10, 30);
    manager.MouseMove(300, 300); // out of the list
    EXPECT_EQ(heard, (std::vector<std::string>{"hilite 1 -1>0", "hilite 1 0>1", "click 1 1 2",
                                               "hilite 1 1>-1", "hilite 1 -1>1", "hilite 1 1>-1"}));
    // The last entry in the fixture's log is expected to be "cursor 0".
    EXPECT_EQ(log.back(), "cursor 0");
    heard.clear();
    // Removing the list from the manager reports it closed, with its id.
    manager.RemoveWidget(&list);
    EXPECT_EQ(heard, std::vector<std::string>{"closed 1"});
}

TEST_F(ListTest, ALineHeightOfZeroHilitesNothing)
{
    list.mItemHeight = 0;
    list.Resize(0, 0, 100, 108);
    // With no line height the page size is 1 and no line is hilited. The optimal height is the
    // 8-pixel font height alone.
    EXPECT_EQ(list.mPageSize, 1.0);
    Fill(list, {L"a"});
    manager.MouseMove(10, 10);
    EXPECT_EQ(list.mHiliteIdx, -1);
    EXPECT_EQ(list.GetOptimalHeight(), 8);
}

TEST_F(ListTest, TheSelectedAndHilitedLinesTakeTheirColours)
{
    list.mJustify = 1;
    Fill(list, {L"aa", L"bbbb", L"cc"});
    list.SetLineColor(2, Dudi::Color(1, 2, 3));
    list.SetSelect(1);
    list.SetHilite(0);
    testing_support::MemoryScreen screen(100, 108);
    Dudi::Graphics g(screen.Image());
    font.mCalls.clear();
    list.Draw(&g);
    ASSERT_EQ(font.mCalls.size(), 3u);
    // Centred: (100 - width) / 2; baselines one line (8) apart from 4 + the ascent 6.
    EXPECT_EQ(font.mCalls[0], (testing_support::DrawCall{L"aa", 46, 10, 0xFF00C000}));
    EXPECT_EQ(font.mCalls[1], (testing_support::DrawCall{L"bbbb", 42, 18, 0xFFFFFFFF}));
    EXPECT_EQ(font.mCalls[2], (testing_support::DrawCall{L"cc", 46, 26, 0xFF010203}));
    // The selected line's background, the full width, and the white outline.
    EXPECT_EQ(screen.Pixel(1, 13), 0xFF000080u);
    EXPECT_EQ(screen.Pixel(98, 19), 0xFF000080u);
    EXPECT_EQ(screen.Pixel(0, 50), 0xFFFFFFFFu);
    EXPECT_EQ(screen.Pixel(1, 50), 0u);
    // The expected sizes are the widest line (16) plus 16, and three lines of 8 plus 8.
    EXPECT_EQ(list.GetOptimalWidth(), 16 + 16);
    EXPECT_EQ(list.GetOptimalHeight(), 3 * 8 + 8);
}

} // namespace
