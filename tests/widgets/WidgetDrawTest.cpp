// Drawing the screen: only dirty top-level widgets, in list order, each with its whole
// subtree, and the overlays widgets defer, drawn in rising priority before the first
// widget of a higher priority.
#include "WidgetTestFixture.h"

namespace
{

using Dudi::Rect;
using testing_support::RecordingWidget;
using testing_support::WidgetLog;

using WidgetDrawTest = testing_support::WidgetTestFixture;

TEST_F(WidgetDrawTest, DrawScreenDrawsTheDirtyWidgetsOnceInOrder)
{
    Add("a", Rect(0, 0, 100, 100));
    Add("b", Rect(200, 0, 100, 100));
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(log, (WidgetLog{"a draw", "b draw"}));
    log.clear();
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetDrawTest, InvisibleWidgetsAreNotDrawnAndStayDirty)
{
    RecordingWidget* hidden = Add("hidden", Rect(0, 0, 10, 10));
    hidden->mVisible = false;
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(hidden->mDirty);
}

TEST_F(WidgetDrawTest, OverlaysAreDrawnBeforeTheFirstWidgetOfHigherPriority)
{
    RecordingWidget* board = Add("board", Rect(0, 0, 800, 600));
    board->overlayPriority = 0;
    RecordingWidget* dialog = Add("dialog", Rect(100, 100, 200, 100));
    dialog->mPriority = 1;
    dialog->overlayPriority = 1;
    RecordingWidget* late = Add("late", Rect(500, 500, 10, 10));
    late->overlayPriority = 5;
    RecordingWidget* last = Add("last", Rect(600, 500, 10, 10));
    last->overlayPriority = 0;
    manager.DrawScreen();
    EXPECT_EQ(log,
              (WidgetLog{"board draw", "board overlay 0", "dialog draw", "late draw", "last draw",
                         "last overlay 0", "dialog overlay 1", "late overlay 5"}));
}

TEST_F(WidgetDrawTest, AnOverlayDeferredWhileOverlaysAreDrawnIsDrawnInTheSameDraw)
{
    RecordingWidget* board = Add("board", Rect(0, 0, 800, 600));
    board->overlayPriority = 2;
    RecordingWidget* helper = Add("helper", Rect(0, 0, 10, 10));
    board->onOverlay = [&](Dudi::Graphics*)
    {
        helper->DeferOverlay(3);
        helper->DeferOverlay(1);
    };
    manager.DrawScreen();
    EXPECT_EQ(log, (WidgetLog{"board draw", "helper draw", "board overlay 2", "helper overlay 1",
                              "helper overlay 3"}));
    EXPECT_TRUE(manager.mOverlays.empty());
}

} // namespace
