// Drawing the screen: only dirty top-level widgets, in list order, each with its whole
// subtree translated to its place and clipped to its parent, and the overlays widgets
// defer, drawn in rising priority before the first widget of a higher priority.
#include "WidgetTestFixture.h"

#include "graphics/Graphics.h"
#include "support/MemoryScreen.h"

namespace
{

using Dudi::Rect;
using testing_support::RecordingWidget;
using testing_support::WidgetLog;

using Dudi::Color;
using Dudi::Graphics;

// Each test draws into a 200 by 150 memory screen, and pixels that nothing drew read back as 0,
// which the tests use to show where drawing stopped.
class WidgetDrawTest : public testing_support::WidgetTestFixture
{
protected:
    // The manager gets the screen's image in the constructor, so every DrawScreen in a test body
    // writes pixels that the test can read back.
    WidgetDrawTest() { manager.mScreenImage = screen.Image(); }

    // The widget fills its rectangle with the colour.
    static void Paint(RecordingWidget* widget, uint32_t color)
    {
        // The lambda reads the widget's size when it runs, and it fills from 0,0 because the
        // context is already translated to the widget's place.
        widget->onDraw = [widget, color](Graphics* g)
        {
            g->SetColor(Color(color));
            g->FillRect(0, 0, widget->mWidth, widget->mHeight);
        };
    }

    testing_support::MemoryScreen screen{200, 150};
};

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// b lies at x 200, wholly off the 200-wide screen, and is still drawn, so DrawScreen goes by the
// dirty flag and not by what is on screen. The second call finds nothing dirty, draws nothing and
// returns false.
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
    // Nothing was drawn, so DrawScreen reports false, and the hidden widget keeps its dirty flag.
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(hidden->mDirty);
}

// Trace: board draws and defers overlay 0, and that overlay is drawn just before dialog because
// dialog's priority 1 is higher. late and last draw after dialog, and no higher priority follows
// them, so the overlays still pending (0, 1, 5) are drawn at the end in rising order.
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

// Overlays 3 and 1 are deferred while board's overlay 2 is being drawn. They are still drawn in
// this pass, sorted among themselves, so 1 comes after 2, and the list is empty when DrawScreen
// returns.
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

// Trace: the panel covers x 20..119 and y 30..79. The child at 10,10 inside it starts at 30,40,
// and its 150 columns are cut at x 119, which leaves 90 by 20 green pixels and x 120 untouched.
TEST_F(WidgetDrawTest, ChildrenDrawAtTheirPlaceClippedToTheirParent)
{
    RecordingWidget* panel = Add("panel", Rect(20, 30, 100, 50));
    Paint(panel, kRed);
    RecordingWidget* child = Add("child", Rect(10, 10, 150, 20), panel);
    Paint(child, kGreen);
    manager.DrawScreen();
    EXPECT_EQ(screen.Pixel(20, 30), kRed);
    EXPECT_EQ(screen.Pixel(119, 79), kRed);
    EXPECT_EQ(screen.Pixel(19, 30), 0u);
    EXPECT_EQ(screen.Count(Rect(30, 40, 90, 20), kGreen), 90 * 20);
    EXPECT_EQ(screen.Pixel(120, 45), 0u);

    // A parent that does not clip lets its children draw beyond it.
    screen.Clear();
    panel->mClip = false;
    // The previous DrawScreen cleared every dirty flag, so without this nothing would be drawn
    // again.
    manager.MarkAllDirty();
    manager.DrawScreen();
    EXPECT_EQ(screen.Count(Rect(30, 40, 150, 20), kGreen), 150 * 20);
    // Neither does a subtree without the clip flag.
    screen.Clear();
    panel->mClip = true;
    // mClip stays true here, and removing the Clip flag through the flag modifier is enough on its
    // own to stop the clipping.
    panel->mWidgetFlagsMod.mRemoveFlags = Dudi::WidgetFlag::Clip;
    manager.MarkAllDirty();
    manager.DrawScreen();
    EXPECT_EQ(screen.Count(Rect(30, 40, 150, 20), kGreen), 150 * 20);
}

TEST_F(WidgetDrawTest, WhatADrawChangesInTheContextStaysAwayFromTheChildren)
{
    RecordingWidget* panel = Add("panel", Rect(0, 0, 100, 100));
    panel->onDraw = [](Graphics* g)
    {
        g->Translate(50, 50);
        g->ClipRect(0, 0, 1, 1);
        g->SetColor(Color(kBlue));
    };
    RecordingWidget* child = Add("child", Rect(10, 10, 20, 20), panel);
    child->onDraw = [](Graphics* g) { g->FillRect(0, 0, 20, 20); };
    RecordingWidget* second = Add("second", Rect(40, 10, 20, 20), panel);
    Paint(second, kGreen);
    manager.DrawScreen();
    // The child draws in the context's starting colour, at its own place, unclipped.
    EXPECT_EQ(screen.Count(Rect(10, 10, 20, 20), 0xFF000000), 400);
    EXPECT_EQ(screen.Count(Rect(40, 10, 20, 20), kGreen), 400);
    // Had the panel's Translate(50,50) carried over, the child's fill would start at 60,60.
    EXPECT_EQ(screen.Pixel(60, 60), 0u);
}

// The widget at 50,40, the destination's corner, lands at image pixel 0,0, and the one at 100,90
// lands at 50,50, because the corner's offset is subtracted.
TEST_F(WidgetDrawTest, TheScreenDestinationsCornerIsTheImagesTopLeftPixel)
{
    manager.SetScreenMapping(Rect(0, 0, 200, 150), Rect(50, 40, 200, 150));
    Paint(Add("corner", Rect(50, 40, 10, 10)), kRed);
    Paint(Add("inside", Rect(100, 90, 10, 10)), kGreen);
    manager.DrawScreen();
    EXPECT_EQ(screen.Count(Rect(0, 0, 10, 10), kRed), 100);
    EXPECT_EQ(screen.Count(Rect(50, 50, 10, 10), kGreen), 100);
}

TEST_F(WidgetDrawTest, OverlaysDrawAtTheirWidgetsPlaceOverEverythingDrawnBefore)
{
    RecordingWidget* board = Add("board", Rect(30, 30, 50, 50));
    Paint(board, kRed);
    board->overlayPriority = 0;
    board->onOverlay = [](Graphics* g)
    {
        g->SetColor(Color(kBlue));
        g->FillRect(0, 0, 5, 5);
    };
    RecordingWidget* panel = Add("panel", Rect(100, 20, 50, 50));
    RecordingWidget* child = Add("child", Rect(10, 10, 10, 10), panel);
    child->overlayPriority = 0;
    child->onOverlay = [](Graphics* g)
    {
        g->SetColor(Color(kGreen));
        g->FillRect(0, 0, 5, 5);
    };
    // cover is drawn after board and paints over board's corner, yet board's blue overlay still
    // shows there, so the overlays come after these widgets. The child's overlay lands at 100+10,
    // 20+10.
    Paint(Add("cover", Rect(0, 0, 40, 40)), kRed);
    manager.DrawScreen();
    EXPECT_EQ(screen.Count(Rect(30, 30, 5, 5), kBlue), 25);
    EXPECT_EQ(screen.Pixel(35, 30), kRed);
    EXPECT_EQ(screen.Count(Rect(110, 30, 5, 5), kGreen), 25);
}

// The first draw, in software, gets fast stretching without linear blending, and with hardware3D
// set both flip. MarkDirty is needed because the first draw left the widget clean.
TEST_F(WidgetDrawTest, TheContextStretchesFastUnlessDrawingGoesThrough3D)
{
    RecordingWidget* widget = Add("w", Rect(0, 0, 10, 10));
    std::vector<std::pair<bool, bool>> seen;
    widget->onDraw = [&](Graphics* g) { seen.push_back({g->mFastStretch, g->mLinearBlend}); };
    manager.DrawScreen();
    host.hardware3D = true;
    widget->MarkDirty();
    manager.DrawScreen();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST_F(WidgetDrawTest, AnOverlayAskedForOutsideADrawIsForgottenByTheNextDraw)
{
    RecordingWidget* widget = Add("w", Rect(0, 0, 10, 10));
    Settle();
    widget->DeferOverlay(0);
    // Drawn by hand into another image, as a dialog rendered into a picture.
    testing_support::MemoryScreen picture(10, 10);
    Graphics g(picture.Image());
    Dudi::ModalFlags flags;
    manager.InitModalFlags(&flags);
    // Its priority would have the pending overlays drawn first.
    RecordingWidget* late = Add("late", Rect(20, 0, 10, 10));
    late->mPriority = 1;
    // Drawn by hand, late's higher priority does not pull w's pending overlay in, so only late's
    // own draw is logged.
    late->DrawAll(&flags, &g);
    EXPECT_EQ(log, (WidgetLog{"late draw"}));
    log.clear();
    manager.DrawScreen();
    // late is drawn again, and w's overlay, deferred before, is not drawn.
    EXPECT_EQ(log, (WidgetLog{"late draw"}));
}

} // namespace
