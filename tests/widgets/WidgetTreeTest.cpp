// The widget tree: the order of children by z-order and reordering, the update walk
// while widgets leave, move and arrive under it, the dirty marking that decides which
// top-level widgets are redrawn, hit testing and the colour table.
#include "WidgetTestFixture.h"

#include <map>

namespace
{

using Dudi::Rect;
using Dudi::Widget;
using testing_support::RecordingWidget;
using testing_support::WidgetLog;

// Order lists a container's children in mWidgets order, which the tests read bottom to top: the
// higher z-order always lands last.
class WidgetTreeTest : public testing_support::WidgetTestFixture
{
protected:
    std::vector<std::string> Order(const Dudi::WidgetContainer& parent)
    {
        std::vector<std::string> names;
        for (Widget* child : parent.mWidgets)
            names.push_back(static_cast<RecordingWidget*>(child)->mName);
        return names;
    }
    using Names = std::vector<std::string>;
};

// Traced: high, with z-order 1, stays last through every call; BringToFront(low) and
// PutBehind(low, stranger) each put low at the top of the zero band, and PutInFront(low2, high)
// stops low2 at that band's top.
TEST_F(WidgetTreeTest, HigherZOrdersStayOnTopWhateverTheRequestedPlace)
{
    RecordingWidget* high = Make("high", Rect(0, 0, 10, 10));
    high->mZOrder = 1;
    manager.AddWidget(high);
    RecordingWidget* low = Add("low", Rect(0, 0, 10, 10));
    RecordingWidget* low2 = Add("low2", Rect(0, 0, 10, 10));
    EXPECT_EQ(Order(manager), (Names{"low", "low2", "high"}));

    manager.BringToBack(high);
    manager.BringToFront(low);
    EXPECT_EQ(Order(manager), (Names{"low2", "low", "high"}));
    manager.PutInFront(low2, high);
    EXPECT_EQ(Order(manager), (Names{"low", "low2", "high"}));
    manager.PutBehind(high, low);
    EXPECT_EQ(Order(manager), (Names{"low", "low2", "high"}));
    // A reference that is not a child stands for the top of the band.
    Widget stranger;
    manager.PutBehind(low, &stranger);
    EXPECT_EQ(Order(manager), (Names{"low2", "low", "high"}));
    manager.PutInFront(low, low2);
    manager.PutBehind(low, low2);
    EXPECT_EQ(Order(manager), (Names{"low", "low2", "high"}));
    // Every move is reported to the widget moved; a stranger is not moved.
    EXPECT_EQ(log, (WidgetLog{"high reordered", "low reordered", "low2 reordered", "high reordered",
                              "low reordered", "low reordered", "low reordered"}));
    // The seven reorder calls gave the seven lines, PutBehind(high, low) and PutInFront(low, low2)
    // included although they left the order as it was; the adds logged nothing.
    log.clear();
    // Reordering a widget that is not a child neither logs nor adds it.
    manager.BringToFront(&stranger);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(manager.HasWidget(&stranger));
}

TEST_F(WidgetTreeTest, AddingTwiceOrAddingNoWidgetChangesNothing)
{
    RecordingWidget* a = Add("a", Rect(0, 0, 10, 10));
    Add("b", Rect(0, 0, 10, 10));
    // A duplicate or null add, and below a null or foreign remove, each leave the two children as
    // they were.
    manager.AddWidget(a);
    manager.AddWidget(nullptr);
    EXPECT_EQ(Order(manager), (Names{"a", "b"}));
    manager.RemoveWidget(nullptr);
    Widget stranger;
    manager.RemoveWidget(&stranger);
    EXPECT_EQ(manager.mWidgets.size(), 2u);
}

TEST_F(WidgetTreeTest, AWidgetAddedToAnAttachedContainerIsAttachedWithItsSubtree)
{
    // Built off the tree, the children have parents but no manager until the panel is added; then
    // the whole subtree gets it.
    RecordingWidget* panel = Make("panel", Rect(10, 20, 100, 100));
    RecordingWidget* child = Add("child", Rect(5, 6, 10, 10), panel);
    RecordingWidget* grandchild = Add("grandchild", Rect(1, 1, 2, 2), child);
    EXPECT_EQ(grandchild->mWidgetManager, nullptr);
    manager.AddWidget(panel);
    EXPECT_EQ(child->mWidgetManager, &manager);
    EXPECT_EQ(grandchild->mWidgetManager, &manager);
    // The absolute position sums the chain of offsets: 10 + 5 + 1 = 16 across, 20 + 6 + 1 = 27
    // down.
    EXPECT_EQ(grandchild->GetAbsPos().mX, 16);
    EXPECT_EQ(grandchild->GetAbsPos().mY, 27);
    // IsBelow holds for an ancestor under its descendant and for a subtree under a later top-level
    // widget, not for a descendant under its parent; a widget outside the tree counts as above
    // everything.
    EXPECT_TRUE(manager.IsBelow(panel, grandchild));
    EXPECT_TRUE(manager.IsBelow(grandchild, Add("later", Rect(0, 0, 1, 1))));
    EXPECT_FALSE(manager.IsBelow(grandchild, child));
    Widget stranger;
    EXPECT_FALSE(manager.IsBelow(&stranger, panel));
    EXPECT_TRUE(manager.IsBelow(panel, &stranger));

    // Removing the panel detaches only it: its children keep the panel as parent but lose the
    // manager.
    manager.RemoveWidget(panel);
    EXPECT_EQ(panel->mParent, nullptr);
    EXPECT_EQ(child->mParent, panel);
    EXPECT_EQ(child->mWidgetManager, nullptr);
    EXPECT_EQ(grandchild->mWidgetManager, nullptr);
}

TEST_F(WidgetTreeTest, RemoveAllWidgetsCanDeleteTheWholeSubtree)
{
    // Made with new and handed over: RemoveAllWidgets(true, true) deletes the panel with its
    // subtree, leaving the fixture destructor's RemoveAllWidgets nothing to remove.
    auto* panel = new RecordingWidget("panel", log);
    auto* child = new RecordingWidget("child", log);
    panel->AddWidget(child);
    child->AddWidget(new RecordingWidget("grandchild", log));
    manager.AddWidget(panel);
    // Deleted here: the sanitizer build reports any widget left behind or freed twice.
    manager.RemoveAllWidgets(true, true);
    EXPECT_TRUE(manager.mWidgets.empty());
}

TEST_F(WidgetTreeTest, TheUpdateWalkUpdatesEachWidgetOnceWhileTheTreeChangesUnderIt)
{
    RecordingWidget* a = Add("a", Rect(0, 0, 10, 10));
    RecordingWidget* b = Add("b", Rect(0, 0, 10, 10));
    RecordingWidget* c = Add("c", Rect(0, 0, 10, 10));
    RecordingWidget* d = Make("d", Rect(0, 0, 10, 10));
    RecordingWidget* e = Add("e", Rect(0, 0, 10, 10));
    // a leaves, b goes to the top and is walked again, c brings in d above the walk and
    // removes e, which the walk has not reached.
    a->onUpdate = [&] { manager.RemoveWidget(a); };
    b->onUpdate = [&] { manager.BringToFront(b); };
    c->onUpdate = [&]
    {
        manager.AddWidget(d);
        manager.RemoveWidget(e);
    };
    Settle();
    // Traced over a, b, c, e: a removes itself; b moves to the top, past e, and is not updated
    // again this frame, its count staying 1; c adds d at the top, which the walk reaches, and
    // removes e before it is reached.
    manager.UpdateFrame();
    EXPECT_EQ(log, (WidgetLog{"a update", "b update", "b reordered", "c update", "d update"}));
    // The manager counts one per UpdateFrame.
    EXPECT_EQ(manager.mUpdateCount, 1);
    EXPECT_EQ(b->mUpdateCount, 1);

    log.clear();
    a->onUpdate = b->onUpdate = c->onUpdate = nullptr;
    // The next frame walks the order the first left: c, then b, then d added above it.
    manager.UpdateFrame();
    EXPECT_EQ(log, (WidgetLog{"c update", "b update", "d update"}));
}

TEST_F(WidgetTreeTest, AWidgetLeavingDuringItsUpdateStopsWalkingItsChildren)
{
    RecordingWidget* panel = Add("panel", Rect(0, 0, 100, 100));
    RecordingWidget* first = Add("first", Rect(0, 0, 10, 10), panel);
    Add("second", Rect(0, 0, 10, 10), panel);
    Add("after", Rect(0, 0, 10, 10));
    // Removing the panel while its first child updates skips second, but the top-level walk goes
    // on to after.
    first->onUpdate = [&] { manager.RemoveWidget(panel); };
    manager.UpdateFrame();
    EXPECT_EQ(log, (WidgetLog{"panel update", "first update", "after update"}));
}

TEST_F(WidgetTreeTest, AnUpdateThatRunsAnotherUpdateLeavesTheOuterWalkIntact)
{
    RecordingWidget* a = Add("a", Rect(0, 0, 10, 10));
    RecordingWidget* b = Add("b", Rect(0, 0, 10, 10));
    Add("c", Rect(0, 0, 10, 10));
    RecordingWidget* late = Make("late", Rect(0, 0, 10, 10));
    // As a dialog waiting for its result runs the main loop from inside an update; the
    // outer walk then goes on after b, so the widget put at the bottom waits a frame.
    bool nested = false;
    // Traced: the outer walk updates a and b; b's inner frame, a being gone, updates b, which
    // returns at once, and c; late is then put at the bottom and b removed, and the outer walk
    // updates neither c again nor late, while both frames count.
    b->onUpdate = [&]
    {
        if (nested)
            return;
        nested = true;
        manager.RemoveWidget(a);
        manager.UpdateFrame();
        manager.AddWidget(late);
        manager.BringToBack(late);
        manager.RemoveWidget(b);
    };
    manager.UpdateFrame();
    EXPECT_EQ(log, (WidgetLog{"a update", "b update", "b update", "c update", "late reordered"}));
    EXPECT_EQ(manager.mUpdateCount, 2);
}

TEST_F(WidgetTreeTest, FlagModifiersChooseWhoUpdatesAndWhoMarksItselfDirty)
{
    RecordingWidget* frozen = Add("frozen", Rect(0, 0, 10, 10));
    RecordingWidget* child = Add("child", Rect(0, 0, 5, 5), frozen);
    // frozen loses Update and its child adds Update and MarkDirty back; the child's marking leaves
    // frozen, its top-level ancestor, dirty, and after, outside the modifier, is updated but stays
    // clean.
    frozen->mWidgetFlagsMod.mRemoveFlags = Dudi::WidgetFlag::Update;
    child->mWidgetFlagsMod.mAddFlags = Dudi::WidgetFlag::Update | Dudi::WidgetFlag::MarkDirty;
    RecordingWidget* after = Add("after", Rect(50, 50, 10, 10));
    Settle();
    manager.UpdateFrame();
    // The modifier of a container ends with its walk.
    EXPECT_EQ(log, (WidgetLog{"child update", "after update"}));
    EXPECT_TRUE(frozen->mDirty);
    EXPECT_FALSE(after->mDirty);
    // UpdateFrameF takes the same walk, so the child and after are updated last, in that order,
    // with the fraction.
    manager.UpdateFrameF(0.5f);
    EXPECT_EQ(log.back(), "after updatef 0.500000");
    EXPECT_EQ(log.end()[-2], "child updatef 0.500000");
}

TEST_F(WidgetTreeTest, ADetachedWidgetIsNeitherUpdatedNorDrawn)
{
    RecordingWidget* a = Add("a", Rect(0, 0, 10, 10));
    manager.RemoveWidget(a);
    log.clear();
    manager.UpdateFrame();
    manager.DrawScreen();
    EXPECT_TRUE(log.empty());
    // A removed widget keeps no manager and no parent, so neither walk reaches it.
    EXPECT_EQ(a->mWidgetManager, nullptr);
    EXPECT_EQ(a->mParent, nullptr);
}

// Which top-level widgets a change redraws: bottom covers the screen, middle lies on it,
// above overlaps middle, apart overlaps nothing but bottom, touching shares an edge
// with middle.
struct DirtyCase
{
    // Shown by PrintTo and used as the instantiated test's name.
    const char* name;
    // Applies the change to the widgets by name.
    void (*change)(std::map<std::string, RecordingWidget*>& widgets);
    // The draws expected from the next DrawScreen, in order; empty when nothing is redrawn.
    WidgetLog drawn;
};

void PrintTo(const DirtyCase& dirtyCase, std::ostream* out)
{
    *out << dirtyCase.name;
}

class DirtyMarkingTest : public testing_support::WidgetTestFixture,
                         public testing::WithParamInterface<DirtyCase>
{
};

// bottom covers 0-800 x 0-600, middle 100-300 both ways, above 250-350 both ways, apart 500-550,
// touching 300-350 x 100-150, so touching meets middle only at x = 300.
TEST_P(DirtyMarkingTest, RedrawsTheTopLevelWidgetsThatTheChangeReaches)
{
    std::map<std::string, RecordingWidget*> named{
        {"bottom", Add("bottom", Rect(0, 0, 800, 600))},
        {"middle", Add("middle", Rect(100, 100, 200, 200))},
        {"above", Add("above", Rect(250, 250, 100, 100))},
        {"apart", Add("apart", Rect(500, 500, 50, 50))},
        {"touching", Add("touching", Rect(300, 100, 50, 50))},
    };
    // The first DrawScreen draws the new widgets and returns true; the second returns true only
    // when it draws something, and afterwards no visible widget still in the tree is dirty.
    EXPECT_TRUE(manager.DrawScreen());
    log.clear();
    GetParam().change(named);
    EXPECT_EQ(manager.DrawScreen(), !GetParam().drawn.empty());
    EXPECT_EQ(log, GetParam().drawn);
    for (const auto& [name, widget] : named)
        EXPECT_FALSE(manager.HasWidget(widget) && widget->mVisible && widget->mDirty) << name;
}

const DirtyCase kDirtyCases[] = {
    {"NothingChanged", [](auto&) {}, {}},
    {"OpaqueWidgetBringsTheOverlappingOnesAbove",
     [](auto& w) { w["middle"]->MarkDirty(); },
     {"middle draw", "above draw"}},
    {"WidgetWithAlphaBringsWhatLiesBelowDownToAnOpaqueCover",
     [](auto& w)
     {
         // With alpha, middle needs bottom, the opaque widget under it, redrawn first, and
         // redrawing bottom brings each widget lying on it, apart and touching included.
         w["middle"]->mHasAlpha = true;
         w["middle"]->MarkDirty();
     },
     {"bottom draw", "middle draw", "above draw", "apart draw", "touching draw"}},
    {"TransparentWidgetBelowIsNoCover",
     [](auto& w)
     {
         // A middle with transparencies is no cover, so the walk down from above passes it and
         // reaches bottom.
         w["middle"]->mHasTransparencies = true;
         w["above"]->mHasAlpha = true;
         w["above"]->MarkDirty();
     },
     {"bottom draw", "middle draw", "above draw", "apart draw", "touching draw"}},
    {"OpaqueCoverEndsTheWalkDown",
     [](auto& w)
     {
         // At 120, 120 above's box, 120-220, lies wholly inside middle's 100-300, so opaque middle
         // covers it and bottom is not redrawn.
         w["above"]->mX = w["above"]->mY = 120;
         w["above"]->mHasAlpha = true;
         w["above"]->MarkDirty();
     },
     {"middle draw", "above draw"}},
    {"HidingRepaintsWhatLayBelow",
     [](auto& w) { w["apart"]->SetVisible(false); },
     {"bottom draw", "middle draw", "above draw", "touching draw"}},
    {"ShowingAnOpaqueWidgetRedrawsItAndWhatLiesAbove",
     [](auto& w)
     {
         // Hidden by the field alone, so only SetVisible(true) marks anything: middle, and above,
         // which overlaps it.
         w["middle"]->mVisible = false;
         w["middle"]->SetVisible(true);
     },
     {"middle draw", "above draw"}},
    {"RemovingRepaintsWhatLayBelow",
     [](auto& w) { w["apart"]->mParent->RemoveWidget(w["apart"]); },
     {"bottom draw", "middle draw", "above draw", "touching draw"}},
    {"MarkAllDirtyRedrawsEveryWidget",
     [](auto& w) { w["bottom"]->mParent->MarkAllDirty(); },
     {"bottom draw", "middle draw", "above draw", "apart draw", "touching draw"}},
};

// Each test is named by its case's name field.
INSTANTIATE_TEST_SUITE_P(Changes, DirtyMarkingTest, testing::ValuesIn(kDirtyCases),
                         [](const testing::TestParamInfo<DirtyCase>& info)
                         { return std::string(info.param.name); });

TEST_F(WidgetTreeTest, AChildIsDrawnWithItsTopLevelAncestorAndInvisibleOnesStayDirty)
{
    RecordingWidget* panel = Add("panel", Rect(0, 0, 400, 400));
    RecordingWidget* child = Add("child", Rect(10, 10, 20, 20), panel);
    Add("sibling", Rect(40, 10, 20, 20), panel);
    RecordingWidget* hidden = Add("hidden", Rect(70, 10, 20, 20), panel);
    RecordingWidget* elsewhere = Add("elsewhere", Rect(500, 0, 10, 10));
    hidden->mVisible = false;
    Settle();
    // Marking a child marks its top-level ancestor, panel, and nothing beyond: elsewhere stays
    // clean.
    child->MarkDirty();
    EXPECT_TRUE(panel->mDirty);
    EXPECT_FALSE(elsewhere->mDirty);
    // Drawing panel draws its visible children after it; hidden is passed over and keeps its mark,
    // while child's is cleared.
    manager.DrawScreen();
    EXPECT_EQ(log, (WidgetLog{"panel draw", "child draw", "sibling draw"}));
    EXPECT_TRUE(hidden->mDirty);
    EXPECT_FALSE(child->mDirty);
}

TEST_F(WidgetTreeTest, HitTestingFindsTheTopmostWidgetThatTakesTheMouse)
{
    RecordingWidget* below = Add("below", Rect(0, 0, 200, 200));
    // below covers 0-200; panel, 50-150, cannot be hit itself; child lies at absolute 60-80, so
    // (65, 65) is its local (5, 5), and outside lies at 170-190 x 50-70, beyond the panel.
    RecordingWidget* panel = Add("panel", Rect(50, 50, 100, 100));
    panel->mHittable = false;
    RecordingWidget* child = Add("child", Rect(10, 10, 20, 20), panel);
    RecordingWidget* outside = Add("outside", Rect(120, 0, 20, 20), panel);
    int x = 0;
    int y = 0;
    EXPECT_EQ(manager.GetWidgetAt(65, 65, &x, &y), child);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    // Children are found outside their parent's rectangle.
    EXPECT_EQ(manager.GetWidgetAt(175, 55, &x, &y), outside);
    // A widget that is not hittable passes the point to what lies below it.
    EXPECT_EQ(manager.GetWidgetAt(100, 100, &x, &y), below);
    // Right and bottom edges are outside; insets shrink the hit area only.
    EXPECT_EQ(manager.GetWidgetAt(200, 10, nullptr, nullptr), nullptr);
    // With a right inset of 20 the hit area ends before x = 180, so 185 misses, while Contains,
    // which does not apply insets, still holds it.
    below->mHitInsets.mRight = 20;
    EXPECT_EQ(manager.GetWidgetAt(185, 10, nullptr, nullptr), nullptr);
    EXPECT_TRUE(below->Contains(185, 10));
    // A disabled widget is found but not given the mouse.
    child->mDisabled = true;
    EXPECT_EQ(manager.GetAnyWidgetAt(65, 65, nullptr, nullptr), child);
    // GetWidgetAt does not fall through a disabled widget either: it answers null, not below.
    EXPECT_EQ(manager.GetWidgetAt(65, 65, nullptr, nullptr), nullptr);
    // A subtree that does not allow the mouse is passed over.
    panel->mWidgetFlagsMod.mRemoveFlags = Dudi::WidgetFlag::AllowMouse;
    // With AllowMouse removed from panel's subtree, even GetAnyWidgetAt skips child and finds
    // below.
    EXPECT_EQ(manager.GetAnyWidgetAt(65, 65, nullptr, nullptr), below);
}

TEST_F(WidgetTreeTest, APointTheWidgetCallsInvisibleFallsThroughToTheWidgetBelow)
{
    // Ring calls only its left and top 10-pixel strips visible, so (5, 30) hits it and (30, 30)
    // reaches below; on the stack, it is removed before leaving scope.
    struct Ring : RecordingWidget
    {
        using RecordingWidget::RecordingWidget;
        bool IsPointVisible(int x, int y) override { return x < 10 || y < 10; }
    };
    RecordingWidget* below = Add("below", Rect(0, 0, 100, 100));
    Ring ring("ring", log);
    ring.Resize(0, 0, 50, 50);
    manager.AddWidget(&ring);
    EXPECT_EQ(manager.GetWidgetAt(5, 30, nullptr, nullptr), &ring);
    EXPECT_EQ(manager.GetWidgetAt(30, 30, nullptr, nullptr), below);
    manager.RemoveWidget(&ring);
}

TEST_F(WidgetTreeTest, TheColourTableGrowsWithOpaqueBlackAndAnswersPastItsEnd)
{
    RecordingWidget* widget = Add("w", Rect(0, 0, 10, 10));
    const int rgb[][3] = {{1, 2, 3}, {4, 5, 6}};
    // Entries from three channels get alpha 255.
    widget->SetColors(rgb, 2);
    EXPECT_EQ(widget->GetColor(1), Dudi::Color(4, 5, 6, 255));
    // Setting index 5 grows the table to six entries, filling 2 to 4 with opaque black.
    widget->SetColor(5, Dudi::Color(7, 8, 9, 10));
    ASSERT_EQ(widget->mColors.size(), 6u);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(widget->GetColor(i), Dudi::Color::Black) << i;
    EXPECT_EQ(widget->GetColor(5), Dudi::Color(7, 8, 9, 10));
    // Past the end GetColor answers black and GetColorOr its fallback.
    EXPECT_EQ(widget->GetColor(6), Dudi::Color::Black);
    EXPECT_EQ(widget->GetColorOr(6, Dudi::Color::White), Dudi::Color::White);
    EXPECT_EQ(widget->GetColorOr(0, Dudi::Color::White), Dudi::Color(1, 2, 3));

    const int rgba[][4] = {{9, 8, 7, 6}};
    // SetColorsRGBA replaces the whole table, so one entry is left.
    widget->SetColorsRGBA(rgba, 1);
    ASSERT_EQ(widget->mColors.size(), 1u);
    EXPECT_EQ(widget->GetColor(0), Dudi::Color(9, 8, 7, 6));
}

TEST_F(WidgetTreeTest, ATableIsSetEntryByEntryThroughTheOverridableSetter)
{
    struct Forwarding : Widget
    {
        // Records each index SetColors passes through the override, showing it calls SetColor once
        // per entry, in order.
        void SetColor(int index, const Dudi::Color& color) override
        {
            seen.push_back(index);
            Widget::SetColor(index, color);
        }
        std::vector<int> seen;
    } widget;
    const int rgb[][3] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    widget.SetColors(rgb, 3);
    EXPECT_EQ(widget.seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(WidgetTreeTest, NumbersCountTheirDigits)
{
    Widget widget;
    // Any negative number counts one digit, -1234 as much as -5; the largest int has ten.
    const std::pair<int, int> cases[] = {{0, 1},  {9, 1},     {10, 2},         {12345, 5},
                                         {-5, 1}, {-1234, 1}, {2147483647, 10}};
    for (const auto& [number, digits] : cases)
        EXPECT_EQ(widget.GetNumDigits(number), digits) << number;
}

TEST_F(WidgetTreeTest, WidgetsThatShareOnlyAnEdgeDoNotIntersect)
{
    // Boxes are half-open: a 100-wide box at 0 ends before 100, so neighbours at 100 only touch,
    // and (99, 99) is its last pixel.
    RecordingWidget* a = Add("a", Rect(0, 0, 100, 100));
    EXPECT_FALSE(a->Intersects(Add("right", Rect(100, 0, 10, 10))));
    EXPECT_FALSE(a->Intersects(Add("below", Rect(0, 100, 10, 10))));
    EXPECT_TRUE(a->Intersects(Add("corner", Rect(99, 99, 10, 10))));
    EXPECT_FALSE(a->Contains(100, 50));
    EXPECT_FALSE(a->Contains(50, 100));
    EXPECT_TRUE(a->Contains(99, 99));
}

} // namespace
