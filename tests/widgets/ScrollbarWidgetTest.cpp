// The scroll bar through the widget manager: the value kept in range and reported (twice
// when it had to be clamped), disabled or hidden with nothing to scroll, the arrows and
// the track repeating while held, the thumb dragged, and the looks of bar and arrows. A
// list hands its lines and page to the bar it is linked with.
#include "WidgetTestFixture.h"

#include "graphics/Graphics.h"
#include "support/FixedMetricFont.h"
#include "support/MemoryScreen.h"
#include "widgets/ListWidget.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/ScrollbuttonWidget.h"

#include <string>
#include <vector>

namespace
{

using Dudi::Rect;
using Reports = std::vector<double>;

// A vertical bar 20 wide and 140 long: arrows of 20 at each end, a track of 100.
class ScrollbarFixture : public testing_support::WidgetTestFixture, public Dudi::ScrollListener
{
protected:
    // The bar reports to this fixture under id 3.
    ScrollbarFixture()
    {
        bar.ResizeScrollbar(0, 0, 20, 140);
        manager.AddWidget(&bar);
    }
    ~ScrollbarFixture() override { manager.RemoveWidget(&bar); }
    void ScrollPositionChanged(int id, double position) override
    {
        EXPECT_EQ(id, 3);
        reports.push_back(position);
    }
    // Setting the range can itself report positions, so the reports are cleared to count only what
    // the test does next.
    void Range(double maxValue, double pageSize)
    {
        bar.SetMaxValue(maxValue);
        bar.SetPageSize(pageSize);
        reports.clear();
    }
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            manager.UpdateFrame();
    }

    Dudi::ScrollbarWidget bar{3, this};
    Reports reports;
};

struct ClampCase
{
    const char* name;
    double start;
    double set;
    Reports reports;
};

class ScrollbarClampTest : public ScrollbarFixture, public testing::WithParamInterface<ClampCase>
{
};

TEST_P(ScrollbarClampTest, KeepsTheValueInRange)
{
    Range(10, 4);
    // The start is written directly so that only SetValue reports. With a maximum of 10 and a page
    // of 4, the top value is 10 - 4 = 6.
    bar.mValue = GetParam().start;
    bar.SetValue(GetParam().set);
    EXPECT_EQ(reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollbarClampTest,
    testing::Values(ClampCase{"InRangeReportsOnce", 0, 3, {3}},
                    ClampCase{"AboveTheRangeReportsTheEndTwice", 0, 100, {6, 6}},
                    ClampCase{"BelowZeroReportsZeroTwice", 2, -5, {0, 0}},
                    ClampCase{"TheSameValueStillReports", 6, 6, {6}}),
    [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

using ScrollbarTest = ScrollbarFixture;

TEST_F(ScrollbarTest, ANewBarIsDisabledWithNoThumb)
{
    // A bar with no range and no listener: the thumb has size 0 and sits at 20, just below the
    // 20-pixel arrow. Moving it leaves the value at 0.
    Dudi::ScrollbarWidget fresh(1, nullptr);
    fresh.ResizeScrollbar(0, 0, 20, 140);
    EXPECT_TRUE(fresh.mDisabled);
    EXPECT_TRUE(fresh.mUpButton->mDisabled);
    EXPECT_TRUE(fresh.mDownButton->mDisabled);
    EXPECT_EQ(fresh.GetThumbSize(), 0);
    EXPECT_EQ(fresh.GetThumbPosition(), 20);
    fresh.SetThumbPosition(60);
    EXPECT_EQ(fresh.mValue, 0.0);
}

TEST_F(ScrollbarTest, ARangeThatShrinksMovesTheValueAndOneThatGrowsDoesNot)
{
    Range(10, 4);
    bar.SetValue(6);
    reports.clear();
    // The top value becomes 8 - 4 = 4, and that move is reported. Growing to 20 leaves 4, and
    // GoToBottom goes to 20 - 4 = 16.
    bar.SetMaxValue(8);
    EXPECT_EQ(reports, Reports{4});
    bar.SetMaxValue(20);
    EXPECT_EQ(reports, Reports{4});
    EXPECT_FALSE(bar.AtBottom());
    bar.GoToBottom();
    EXPECT_EQ(bar.mValue, 16);
    EXPECT_TRUE(bar.AtBottom());
}

TEST_F(ScrollbarTest, NothingToScrollDisablesAndCanHideTheBar)
{
    // A maximum equal to the page leaves nothing to scroll. The bar and both arrows are disabled
    // but stay visible until hiding is asked for.
    Range(5, 5);
    for (Dudi::Widget* widget :
         {static_cast<Dudi::Widget*>(&bar), static_cast<Dudi::Widget*>(bar.mUpButton),
          static_cast<Dudi::Widget*>(bar.mDownButton)})
    {
        EXPECT_TRUE(widget->mDisabled);
        EXPECT_TRUE(widget->mVisible);
    }
    bar.SetHideWhenNotScrollable(true);
    EXPECT_FALSE(bar.mVisible);
    EXPECT_FALSE(bar.mUpButton->mVisible);
    bar.SetMaxValue(6);
    EXPECT_TRUE(bar.mVisible);
    EXPECT_TRUE(bar.mDownButton->mVisible);
    EXPECT_FALSE(bar.mDisabled);
    EXPECT_FALSE(bar.mUpButton->mDisabled);
    // Asked to hide, it hides even while it can scroll, until the range is set again.
    bar.SetHideWhenNotScrollable(true);
    EXPECT_FALSE(bar.mVisible);
}

TEST_F(ScrollbarTest, TheThumbHasAMinimumSizeAndFollowsTheValue)
{
    // A page of 4 in 1000 would give a thumb of 0.4 pixels of the 100-pixel track, so it is raised
    // to 8. A page of 50 in 100 gives 50. That thumb travels 50 pixels over 50 values, so value 25
    // puts it at 20 + 25 = 45 to 94. Points above it compare as -1 and points below it as 1.
    Range(1000, 4);
    EXPECT_EQ(bar.GetTrackSize(), 100);
    EXPECT_EQ(bar.GetThumbSize(), 8);
    Range(100, 50);
    EXPECT_EQ(bar.GetThumbSize(), 50);
    bar.SetValue(25);
    EXPECT_EQ(bar.GetThumbPosition(), 20 + 25);
    EXPECT_EQ(bar.CompareWithThumb(0, 44), -1);
    EXPECT_EQ(bar.CompareWithThumb(0, 45), 0);
    EXPECT_EQ(bar.CompareWithThumb(0, 94), 0);
    EXPECT_EQ(bar.CompareWithThumb(0, 95), 1);
}

TEST_F(ScrollbarTest, AnArrowHeldForOneSecondSteps77Times)
{
    Range(1000, 10);
    // y 130 is in the down arrow (120 to 140). Over 100 updates, one second by the test's name,
    // the value is expected to step by 1 seventy-seven times, each step reported. A single click
    // in the up arrow at y 5 steps back one.
    manager.MouseDown(10, 130, 1);
    Updates(100);
    manager.MouseUp(10, 130, 1);
    EXPECT_EQ(bar.mValue, 77);
    EXPECT_EQ(reports.size(), 77u);
    manager.MouseDown(10, 5, 1);
    manager.MouseUp(10, 5, 1);
    EXPECT_EQ(bar.mValue, 76);
}

TEST_F(ScrollbarTest, ThePressOnTheTrackHeldForOneSecondPages17Times)
{
    Range(1000, 10);
    // The thumb is raised to 8 pixels at y 20, so y 119 is on the track below it. The value
    // reaches 170, seventeen pages of 10. Mode 2 lasts while the mouse is held, and once released
    // no further updates move the value.
    manager.MouseDown(10, 119, 1);
    Updates(100);
    EXPECT_EQ(bar.mValue, 170);
    EXPECT_EQ(bar.mPagingMode, 2);
    manager.MouseUp(10, 119, 1);
    EXPECT_EQ(bar.mPagingMode, 0);
    Updates(30);
    EXPECT_EQ(bar.mValue, 170);
}

TEST_F(ScrollbarTest, PagingStopsWhenTheThumbReachesTheMouse)
{
    Range(100, 10); // a thumb of 10 moving 90 pixels over 90 values
    bar.SetValue(50);
    // The thumb's top is 20 plus the value, so value 50 puts it at y 70. A press at y 30 above it
    // pages up once at once, to 40, in mode 1. It then goes to 30, 20 and 10, where the thumb
    // covers y 30 to 39, and stops.
    manager.MouseDown(10, 30, 1);
    EXPECT_EQ(bar.mValue, 40);
    EXPECT_EQ(bar.mPagingMode, 1);
    Updates(60);
    // The thumb covers y 30 from value 10 on.
    EXPECT_EQ(bar.mValue, 10);
    EXPECT_EQ(bar.mPagingMode, 0);
    manager.MouseUp(10, 30, 1);
}

TEST_F(ScrollbarTest, APressOnADisabledBarDoesNothing)
{
    Range(4, 4);
    manager.MouseDown(10, 100, 1);
    Updates(30);
    manager.MouseUp(10, 100, 1);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(bar.mPagingMode, 0);
}

TEST_F(ScrollbarTest, TheThumbIsDragged)
{
    // The thumb is 100 * 10 / 110 = 9 pixels, at y 20 to 28, so y 25 grabs it. 46 of the 91 pixels
    // of travel give 100 * 46 / 91 of the 100 values, and dragging past the end holds the value at
    // 100.
    Range(110, 10); // a thumb of 9 with 91 pixels to travel
    manager.MouseDown(10, 25, 1);
    EXPECT_TRUE(bar.mThumbDragging);
    manager.MouseMove(10, 25 + 46);
    EXPECT_NEAR(bar.mValue, 100.0 * 46 / 91, 1e-9);
    manager.MouseMove(10, 500);
    EXPECT_EQ(bar.mValue, 100);
    manager.MouseUp(10, 500, 1);
    EXPECT_FALSE(bar.mThumbDragging);
    EXPECT_EQ(bar.mPagingMode, 0);
}

TEST_F(ScrollbarTest, AHorizontalBarLaysItsArrowsOutAlongX)
{
    bar.SetHorizontal(true);
    // SetHorizontal alone moves nothing. The arrows are laid out along x by the next
    // ResizeScrollbar.
    EXPECT_EQ(bar.mDownButton->mY, 120); // nothing moves before the layout
    bar.ResizeScrollbar(0, 0, 140, 20);
    EXPECT_EQ(bar.mDownButton->GetRect(), Rect(120, 0, 20, 20));
    EXPECT_TRUE(bar.mUpButton->mHorizontal);
    Range(1000, 10);
    // x 130 is in the down arrow, now at x 120 to 140, and one click steps the value by 1.
    manager.MouseDown(130, 10, 1);
    manager.MouseUp(130, 10, 1);
    EXPECT_EQ(bar.mValue, 1);
}

TEST_F(ScrollbarTest, TheTrackDarkensOnThePagingSide)
{
    Range(100, 50); // the thumb covers y 20 to 69
    testing_support::MemoryScreen screen(20, 140);
    Dudi::Graphics g(screen.Image());
    // Paging mode is set directly, with no press, to pick which side of the thumb is darkened. The
    // bar's own Draw paints its whole length, including the areas under the arrows, as the counts
    // from y 0 and through y 139 show.
    bar.mPagingMode = 2;
    bar.Draw(&g);
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 20, 20), 0xFFE8E8E8u), 400);
    EXPECT_EQ(screen.CountNear(Rect(0, 70, 20, 70), 0xFF303030u), 20 * 70);
    // The thumb: face inside the bevel, black at its bottom and right.
    EXPECT_EQ(screen.CountNear(Rect(2, 22, 16, 46), 0xFFD4D4D4u), 16 * 46);
    EXPECT_EQ(screen.CountNear(Rect(0, 69, 20, 1), 0xFF000000u), 20);
}

struct ArrowCase
{
    const char* name;
    int id;
    bool horizontal;
    bool disabled;
    // The first and widest strip of the arrow, as the rectangles they fill.
    Rect tip;
    Rect base;
};

class ScrollbuttonDrawTest : public testing::TestWithParam<ArrowCase>
{
};

TEST_P(ScrollbuttonDrawTest, PointsTheArrowByIdAndLayout)
{
    const ArrowCase& c = GetParam();
    Dudi::ScrollbuttonWidget button(c.id, nullptr);
    button.Resize(0, 0, 20, 20);
    button.mHorizontal = c.horizontal;
    button.mDisabled = c.disabled;
    testing_support::MemoryScreen screen(20, 20);
    Dudi::Graphics g(screen.Image());
    button.Draw(&g);
    // A disabled arrow is drawn in a different ink than an enabled one.
    const uint32_t ink = c.disabled ? 0xFF848484u : 0xFF000000u;
    EXPECT_EQ(screen.CountNear(c.tip, ink), c.tip.mWidth * c.tip.mHeight);
    EXPECT_EQ(screen.CountNear(c.base, ink), c.base.mWidth * c.base.mHeight);
    // Beside the tip lies the face.
    const Rect beside =
        c.horizontal ? Rect(c.tip.mX, c.tip.mY - 1, 1, 1) : Rect(c.tip.mX - 1, c.tip.mY, 1, 1);
    EXPECT_EQ(screen.CountNear(beside, 0xFFD4D4D4u), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, ScrollbuttonDrawTest,
    testing::Values(ArrowCase{"Down", 1, false, false, Rect(9, 11, 1, 1), Rect(6, 8, 7, 1)},
                    ArrowCase{"Up", 0, false, false, Rect(9, 8, 1, 1), Rect(6, 11, 7, 1)},
                    ArrowCase{"Right", 1, true, false, Rect(11, 9, 1, 1), Rect(8, 6, 1, 7)},
                    ArrowCase{"Left", 0, true, false, Rect(8, 9, 1, 1), Rect(11, 6, 1, 7)},
                    ArrowCase{"DisabledIsGrey", 1, false, true, Rect(9, 11, 1, 1),
                              Rect(6, 8, 7, 1)}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollbarTest, AListDrivesTheRangeAndTheWheelScrollsIt)
{
    testing_support::FixedMetricFont font; // 8 pixels a line
    Dudi::ListWidget list(7, &font, nullptr);
    // The bar reports to the list, and mScrollbar lets the list pass its page and line count back.
    // A height of 48 gives a page of 5, fitting (48 - 8) / 8.
    Dudi::ScrollbarWidget listBar(8, &list);
    list.mScrollbar = &listBar;
    list.Resize(0, 0, 100, 48); // 5 lines
    EXPECT_EQ(listBar.mPageSize, 5.0);
    for (int i = 0; i < 20; ++i)
        list.AddLine(std::to_wstring(i), false);
    EXPECT_EQ(listBar.mMaxValue, 20.0);
    EXPECT_FALSE(listBar.mDisabled);
    // The test expects a wheel value of -3 to scroll to 5, and two values of +1 to bring it back
    // to 0.
    list.MouseWheel(-3);
    EXPECT_EQ(list.mPosition, 5.0);
    list.MouseWheel(1);
    list.MouseWheel(1);
    EXPECT_EQ(list.mPosition, 0.0);
    list.MouseWheel(0);
    EXPECT_EQ(listBar.mValue, 0.0);
    listBar.mMaxValue = 3;
    // RemoveLine with an index of -1 removes nothing. It still sets the bar's maximum back to the
    // line count, 20, over the 3 written directly.
    list.RemoveLine(-1);
    EXPECT_EQ(listBar.mMaxValue, 20.0);
    list.RemoveAll();
    EXPECT_TRUE(listBar.mDisabled);

    // In the manager the bar and the linked list stay directly in front of the list.
    manager.AddWidget(&list);
    manager.AddWidget(&listBar);
    // After the list is sent to the back and told of the change, the bar is expected directly in
    // front of it. Both are removed before the local widgets are destroyed.
    manager.BringToBack(&list);
    list.OrderInManagerChanged();
    auto at = manager.mWidgets.begin();
    EXPECT_EQ(*at++, &list);
    EXPECT_EQ(*at, &listBar);
    manager.RemoveWidget(&listBar);
    manager.RemoveWidget(&list);
}

} // namespace
