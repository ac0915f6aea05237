// The widget manager's own state: the focus and the key table, the modal stack with the
// focus it restores, the popup, the hand cursor, the mapping of window positions and
// the references it drops when widgets leave.
#include "WidgetTestFixture.h"

namespace
{

using Dudi::Rect;
using Dudi::WidgetManager;
using testing_support::RecordingWidget;
using testing_support::WidgetLog;

using WidgetManagerTest = testing_support::WidgetTestFixture;

TEST_F(WidgetManagerTest, ScreenMappingScalesWindowPositionsAndSizesTheManager)
{
    manager.SetScreenMapping(Rect(0, 0, 800, 600), Rect(0, 0, 1024, 768));
    int x = 400;
    int y = 300;
    manager.RemapMouse(x, y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    manager.SetScreenMapping(Rect(0, 0, 800, 600), Rect(112, 84, 800, 600));
    EXPECT_EQ(manager.mWidth, 1024);
    EXPECT_EQ(manager.mHeight, 768);
    // Before a window exists the mapping has no source to scale from.
    manager.SetScreenMapping(Rect(), Rect(0, 0, 800, 600));
    x = 7;
    manager.RemapMouse(x, y);
    EXPECT_EQ(x, 7);
}

TEST_F(WidgetManagerTest, TheApplicationFocusKeepsTheFocusWidgetAndClearsTheKeyTable)
{
    RecordingWidget* field = Add("field", Rect(0, 0, 10, 10));
    manager.SetFocus(field);
    manager.KeyDown(65);
    manager.KeyDown(16);
    manager.AppLostFocus();
    EXPECT_FALSE(manager.mKeyDown[16]);
    EXPECT_FALSE(manager.mKeyDown[65]);
    EXPECT_FALSE(field->mHasFocus);
    EXPECT_EQ(manager.mFocusWidget, field);
    // Given the focus while the application has none, it hears of it only on return.
    RecordingWidget* other = Add("other", Rect(0, 0, 10, 10));
    log.clear();
    manager.SetFocus(other);
    EXPECT_EQ(log, (WidgetLog{"field lost focus"}));
    manager.AppGotFocus();
    EXPECT_TRUE(other->mHasFocus);
    EXPECT_EQ(log.back(), "other got focus");
}

TEST_F(WidgetManagerTest, AFocusedWidgetLeavingTheTreeLosesTheFocus)
{
    RecordingWidget* panel = Add("panel", Rect(0, 0, 10, 10));
    RecordingWidget* field = Add("field", Rect(0, 0, 10, 10), panel);
    manager.SetFocus(field);
    manager.SetFocus(field);
    manager.RemoveWidget(panel);
    EXPECT_EQ(log, (WidgetLog{"field got focus", "field lost focus"}));
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    EXPECT_FALSE(field->mHasFocus);
    // A widget outside the tree cannot take the focus.
    manager.SetFocus(field);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
}

TEST_F(WidgetManagerTest, TheFirstWidgetPressedKeepsTheMouseUntilTheLastButtonIsUp)
{
    RecordingWidget* a = Add("a", Rect(0, 0, 100, 100));
    RecordingWidget* b = Add("b", Rect(100, 0, 100, 100));
    manager.MouseDown(5, 5, 1);
    EXPECT_TRUE(a->mIsDown);
    manager.MouseDown(150, 5, -1);
    EXPECT_EQ(manager.mDownButtons, WidgetManager::kLeftButton | WidgetManager::kRightButton);
    EXPECT_FALSE(b->mIsOver);
    manager.MouseUp(150, 5, 1);
    EXPECT_FALSE(a->mIsDown);
    EXPECT_EQ(manager.mLastDownWidget, a);
    EXPECT_EQ(manager.mDownButtons, WidgetManager::kRightButton);
    manager.MouseUp(150, 5, -1);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mDownButtons, 0);
    EXPECT_EQ(manager.mOverWidget, b);
    EXPECT_TRUE(b->mIsOver);
    EXPECT_EQ(a->anyButtonUps, 2);
}

TEST_F(WidgetManagerTest, AWidgetHoldingTheMouseHearsItsReleasesWhenItLeavesTheTree)
{
    RecordingWidget* a = Add("a", Rect(0, 0, 100, 100));
    manager.MouseDown(5, 5, -1);
    Settle();
    manager.RemoveWidget(a);
    EXPECT_EQ(log, (WidgetLog{"a leave", "a up 5,5 1/1"}));
    EXPECT_EQ(manager.mOverWidget, nullptr);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mDownButtons, 0);
}

TEST_F(WidgetManagerTest, APressOutsideThePopupRemovesIt)
{
    Add("page", Rect(0, 0, 400, 400));
    RecordingWidget* popup = Add("popup", Rect(100, 100, 50, 50));
    manager.mPopupWidget = popup;
    manager.MouseDown(120, 120, 1);
    manager.MouseUp(120, 120, 1);
    EXPECT_TRUE(manager.HasWidget(popup));
    manager.MouseDown(10, 10, 1);
    EXPECT_FALSE(manager.HasWidget(popup));
    EXPECT_EQ(manager.mPopupWidget, nullptr);
    // A popup that leaves the tree otherwise is forgotten too.
    RecordingWidget* menu = Add("menu", Rect(0, 0, 10, 10));
    manager.mPopupWidget = menu;
    manager.RemoveWidget(menu);
    EXPECT_EQ(manager.mPopupWidget, nullptr);
}

TEST_F(WidgetManagerTest, TheWheelGoesToTheFocusAndSystemColoursToEveryWidget)
{
    RecordingWidget* field = Add("field", Rect(0, 0, 10, 10));
    Add("child", Rect(0, 0, 10, 10), field);
    Add("other", Rect(0, 0, 10, 10));
    Settle();
    manager.MouseWheel(-1);
    manager.SetFocus(field);
    manager.MouseWheel(2);
    manager.SysColorChangedAll();
    EXPECT_EQ(log, (WidgetLog{"field got focus", "field wheel 2", "field colours", "child colours",
                              "other colours"}));
}

TEST_F(WidgetManagerTest, TreeChangesUnderTheMouseEnterAndLeave)
{
    RecordingWidget* a = Add("a", Rect(0, 0, 100, 100));
    manager.MouseMove(150, 50);
    Settle();
    a->Resize(0, 0, 200, 100);
    RecordingWidget* b = Add("b", Rect(120, 0, 100, 100));
    a->Move(300, 300);
    manager.RemoveWidget(b);
    EXPECT_EQ(log, (WidgetLog{"a enter", "a move 150,50", "a leave", "b enter", "b move 30,50",
                              "b leave"}));
    EXPECT_EQ(manager.mOverWidget, nullptr);
    // While a button is held only a leave can happen.
    a->Move(0, 0);
    manager.MouseDown(10, 10, 1);
    log.clear();
    RecordingWidget* c = Add("c", Rect(0, 0, 50, 50));
    EXPECT_EQ(log, (WidgetLog{"a leave"}));
    EXPECT_FALSE(c->mIsOver);
}

TEST_F(WidgetManagerTest, HandCursorWidgetsAskForTheHandWhileTheMouseIsOverThem)
{
    RecordingWidget* button = Add("button", Rect(0, 0, 100, 100));
    button->mHandCursor = true;
    Add("plain", Rect(100, 0, 100, 100));
    manager.MouseMove(10, 10);
    manager.MouseMove(150, 10);
    EXPECT_EQ(log, (WidgetLog{"button enter", "cursor 1", "button move 10,10", "button leave",
                              "cursor 0", "plain enter", "plain move 50,10"}));
}

// The modal stack: a dialog over a page with a field that had the focus.
class ModalStackTest : public testing_support::WidgetTestFixture
{
protected:
    void SetUp() override
    {
        page = Add("page", Rect(0, 0, 800, 600));
        field = Add("field", Rect(10, 10, 100, 20), page);
        dialog = Add("dialog", Rect(200, 200, 300, 200));
        button = Add("button", Rect(10, 10, 50, 20), dialog);
        second = Make("second", Rect(250, 250, 100, 100));
        manager.SetFocus(field);
        Settle();
    }

    RecordingWidget* page = nullptr;
    RecordingWidget* field = nullptr;
    RecordingWidget* dialog = nullptr;
    RecordingWidget* button = nullptr;
    RecordingWidget* second = nullptr;
};

TEST_F(ModalStackTest, AModalWidgetShutsOffTheMouseAndTheFocusBelowIt)
{
    manager.MouseDown(15, 15, 1);
    manager.AddBaseModal(dialog);
    EXPECT_EQ(log, (WidgetLog{"field enter", "field move 5,5", "field down 5,5 0/1", "field leave",
                              "field up 5,5 0/1", "field lost focus"}));
    EXPECT_EQ(manager.mDownButtons, 0);
    log.clear();
    // Below it nothing takes the mouse; the dialog and its children do.
    manager.MouseUp(15, 15, 1);
    manager.MouseDown(15, 15, 1);
    manager.MouseUp(15, 15, 1);
    manager.MouseMove(215, 215);
    EXPECT_EQ(log, (WidgetLog{"button enter", "button move 5,5"}));
    // The page still updates and draws.
    log.clear();
    manager.MarkAllDirty();
    manager.UpdateFrame();
    manager.DrawScreen();
    EXPECT_EQ(log, (WidgetLog{"page update", "field update", "dialog update", "button update",
                              "page draw", "field draw", "dialog draw", "button draw"}));
    // The focus below it cannot be taken back by a click.
    field->mWantsFocus = true;
    manager.MouseDown(15, 15, 1);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
}

TEST_F(ModalStackTest, RemovingTheModalWidgetRestoresTheFocus)
{
    manager.AddBaseModal(dialog);
    manager.SetFocus(button);
    manager.SetFocus(nullptr);
    log.clear();
    manager.RemoveBaseModal(dialog);
    EXPECT_EQ(log, (WidgetLog{"field got focus"}));
    EXPECT_EQ(manager.mFocusWidget, field);
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);
    EXPECT_TRUE(manager.mModalStack.empty());
    manager.MouseMove(15, 15);
    EXPECT_EQ(manager.mOverWidget, field);

    // Someone else holding the focus keeps it.
    manager.AddBaseModal(dialog);
    manager.SetFocus(button);
    manager.RemoveBaseModal(dialog);
    EXPECT_EQ(manager.mFocusWidget, button);
}

TEST_F(ModalStackTest, ClosingADialogAsTheApplicationDoesGivesThePageBackItsFocus)
{
    manager.AddBaseModal(dialog);
    manager.SetFocus(button);
    log.clear();
    // Taken out of the tree first, then off the modal stack.
    manager.RemoveWidget(dialog);
    manager.RemoveBaseModal(dialog);
    EXPECT_EQ(log, (WidgetLog{"button lost focus", "field got focus"}));
    EXPECT_TRUE(manager.mModalStack.empty());
    EXPECT_EQ(manager.GetWidgetAt(15, 15, nullptr, nullptr), field);
}

TEST_F(ModalStackTest, OnlyTheTopModalWidgetIsRemovedAndAnEarlierOneClosedMeanwhileGoesWithIt)
{
    manager.AddBaseModal(dialog);
    manager.AddWidget(second);
    manager.AddBaseModal(second);
    // Not on top: nothing changes.
    manager.RemoveBaseModal(dialog);
    EXPECT_EQ(manager.mBaseModalWidget, second);
    EXPECT_EQ(manager.mModalStack.size(), 2u);
    // The first dialog leaves the tree while the second is up.
    manager.RemoveWidget(dialog);
    EXPECT_EQ(manager.mModalStack.back().mPrevBaseModalWidget, nullptr);
    manager.RemoveBaseModal(second);
    EXPECT_TRUE(manager.mModalStack.empty());
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);
    EXPECT_EQ(manager.mBelowModalFlagsMod.mRemoveFlags, 0);
    EXPECT_EQ(manager.mFocusWidget, field);
}

TEST_F(ModalStackTest, ClosingModalWidgetsInOrderRestoresEachLevel)
{
    manager.AddBaseModal(dialog);
    manager.SetFocus(button);
    manager.AddWidget(second);
    manager.AddBaseModal(second);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    manager.RemoveBaseModal(second);
    EXPECT_EQ(manager.mBaseModalWidget, dialog);
    EXPECT_EQ(manager.mFocusWidget, button);
    EXPECT_EQ(manager.mModalStack.size(), 1u);
    // The first dialog's level is in force again: the page below it stays shut off.
    EXPECT_EQ(manager.GetWidgetAt(15, 15, nullptr, nullptr), nullptr);
    manager.RemoveBaseModal(dialog);
    EXPECT_EQ(manager.GetWidgetAt(15, 15, nullptr, nullptr), field);
}

TEST_F(ModalStackTest, AModifierThatKeepsTheMouseLeavesTheWidgetsBelowAlone)
{
    manager.MouseMove(15, 15);
    log.clear();
    manager.AddBaseModalWithFlags(dialog, Dudi::FlagsMod{0, Dudi::WidgetFlag::Update});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.mFocusWidget, field);
    manager.UpdateFrame();
    EXPECT_EQ(log, (WidgetLog{"dialog update", "button update"}));
}

TEST_F(WidgetManagerTest, AModalWidgetInsideAContainerShutsOffWhatTheWalksMeetBeforeIt)
{
    Add("page", Rect(0, 0, 50, 50));
    RecordingWidget* panel = Add("panel", Rect(100, 100, 400, 400));
    panel->mHittable = false;
    RecordingWidget* before = Add("before", Rect(0, 0, 100, 100), panel);
    RecordingWidget* modal = Add("modal", Rect(150, 0, 100, 100), panel);
    Add("after", Rect(300, 0, 100, 100), panel);
    Add("top", Rect(600, 0, 100, 100));
    manager.AddBaseModalWithFlags(modal, Dudi::FlagsMod{0, Dudi::WidgetFlag::Update |
                                                               Dudi::WidgetFlag::Draw |
                                                               Dudi::WidgetFlag::AllowMouse});
    Settle();
    manager.MarkAllDirty();
    manager.UpdateFrame();
    manager.DrawScreen();
    // From the modal widget on, the rest of the walk works normally, also past the end of
    // the container that holds it.
    EXPECT_EQ(log, (WidgetLog{"modal update", "after update", "top update", "modal draw",
                              "after draw", "top draw"}));
    // In the container's hit test the modal widget is passed before the one below it.
    EXPECT_EQ(manager.GetWidgetAt(150, 150, nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(260, 150, nullptr, nullptr), modal);
    manager.RemoveBaseModal(modal);
    EXPECT_EQ(manager.GetWidgetAt(150, 150, nullptr, nullptr), before);
}

} // namespace
