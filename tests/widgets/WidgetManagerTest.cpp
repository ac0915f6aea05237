// The widget tree as the main loop drives it: updates, dirty marking, drawing order,
// deferred overlays, the focus, the key states and the mouse.
#include "widgets/WidgetManager.h"
#include "widgets/Widget.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Dudi::Rect;
using Dudi::Widget;
using Dudi::WidgetManager;

// Notes what happens to it in a shared journal.
class NotedWidget : public Widget
{
public:
    NotedWidget(std::string name, std::vector<std::string>* journal)
        : mName(std::move(name)), mJournal(journal)
    {
    }
    void Update() override
    {
        Widget::Update();
        mJournal->push_back("update " + mName);
        if (onUpdate)
            onUpdate();
    }
    void Draw(Dudi::Graphics*) override
    {
        mJournal->push_back("draw " + mName);
        if (overlayPriority >= 0)
            DeferOverlay(overlayPriority);
    }
    void DrawOverlay(Dudi::Graphics*) override { mJournal->push_back("overlay " + mName); }
    void GotFocus() override
    {
        Widget::GotFocus();
        mJournal->push_back("got focus " + mName);
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        mJournal->push_back("lost focus " + mName);
    }
    void KeyUp(int key) override { mJournal->push_back(mName + " up " + std::to_string(key)); }
    void KeyChar(wchar_t c) override { mJournal->push_back(mName + " char " + std::to_string(c)); }
    void MouseEnter() override { mJournal->push_back("enter " + mName); }
    void MouseLeave() override { mJournal->push_back("leave " + mName); }
    void MouseMove(int x, int y) override { Note("move", x, y); }
    void MouseDrag(int x, int y) override { Note("drag", x, y); }
    void MouseDownButton(int x, int y, int button, int clicks) override
    {
        Note("down", x, y, " " + std::to_string(button) + "/" + std::to_string(clicks));
    }
    void MouseUpButton(int x, int y, int button, int clicks) override
    {
        Note("up", x, y, " " + std::to_string(button) + "/" + std::to_string(clicks));
    }
    void MouseWheel(int delta) override
    {
        mJournal->push_back(mName + " wheel " + std::to_string(delta));
    }
    void SysColorChanged() override { mJournal->push_back("colours " + mName); }
    void Note(const std::string& what, int x, int y, const std::string& more = "")
    {
        mJournal->push_back(mName + " " + what + " " + std::to_string(x) + "," + std::to_string(y) +
                            more);
    }

    std::string mName;
    std::vector<std::string>* mJournal;
    std::function<void()> onUpdate;
    int overlayPriority = -1;
};

class WidgetManagerTest : public testing::Test
{
protected:
    WidgetManagerTest() { manager.SetScreenMapping(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600)); }
    ~WidgetManagerTest() override { manager.RemoveAllWidgets(false, true); }

    NotedWidget* Add(const std::string& name, Rect rect)
    {
        widgets.push_back(std::make_unique<NotedWidget>(name, &journal));
        NotedWidget* widget = widgets.back().get();
        widget->Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
        manager.AddWidget(widget);
        return widget;
    }
    // Draws until nothing is dirty and forgets the journal.
    void Settle()
    {
        manager.DrawScreen();
        journal.clear();
    }

    WidgetManager manager{nullptr};
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<NotedWidget>> widgets;
};

TEST_F(WidgetManagerTest, DrawScreenDrawsTheDirtyWidgetsOnceInOrder)
{
    Add("a", Rect(0, 0, 100, 100));
    Add("b", Rect(200, 0, 100, 100));
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(journal, (std::vector<std::string>{"draw a", "draw b"}));
    journal.clear();
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetManagerTest, AnOpaqueDirtyWidgetRedrawsTheOverlappingWidgetsAboveIt)
{
    NotedWidget* bottom = Add("bottom", Rect(0, 0, 800, 600));
    NotedWidget* middle = Add("middle", Rect(100, 100, 200, 200));
    Add("above", Rect(250, 250, 100, 100));
    Add("apart", Rect(500, 500, 50, 50));
    Add("touching", Rect(300, 100, 50, 50)); // shares only an edge with middle
    Settle();
    middle->MarkDirty();
    manager.DrawScreen();
    EXPECT_EQ(journal, (std::vector<std::string>{"draw middle", "draw above"}));

    // A widget that is not opaque is redrawn with what lies below it, down to the first
    // opaque widget that covers it, which brings everything above that one along.
    journal.clear();
    middle->mHasAlpha = true;
    middle->MarkDirty();
    manager.DrawScreen();
    EXPECT_EQ(journal, (std::vector<std::string>{"draw bottom", "draw middle", "draw above",
                                                 "draw apart", "draw touching"}));
    EXPECT_FALSE(bottom->mDirty);
}

TEST_F(WidgetManagerTest, RemovingAWidgetRepaintsWhatLayBelowIt)
{
    Add("bottom", Rect(0, 0, 400, 400));
    NotedWidget* top = Add("top", Rect(50, 50, 100, 100));
    Settle();
    manager.RemoveWidget(top);
    manager.DrawScreen();
    EXPECT_EQ(journal, (std::vector<std::string>{"draw bottom"}));
}

TEST_F(WidgetManagerTest, UpdateFrameUpdatesEachWidgetOncePerFrame)
{
    NotedWidget* a = Add("a", Rect(0, 0, 10, 10));
    NotedWidget* b = Add("b", Rect(0, 0, 10, 10));
    Add("c", Rect(0, 0, 10, 10));
    // a removes itself; b moves to the top mid-walk: nobody is skipped or updated twice.
    a->onUpdate = [&] { manager.RemoveWidget(a); };
    b->onUpdate = [&]
    {
        manager.RemoveWidget(b);
        manager.AddWidget(b);
    };
    Settle();
    manager.UpdateFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "update c"}));
    EXPECT_EQ(manager.mUpdateCount, 1);
    EXPECT_EQ(b->mUpdateCount, 1);
}

TEST_F(WidgetManagerTest, ADetachedWidgetIsNeitherUpdatedNorDrawn)
{
    NotedWidget* a = Add("a", Rect(0, 0, 10, 10));
    manager.RemoveWidget(a);
    journal.clear();
    manager.UpdateFrame();
    manager.DrawScreen();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(a->mWidgetManager, nullptr);
    EXPECT_EQ(a->mParent, nullptr);
}

TEST_F(WidgetManagerTest, HigherZOrdersStayOnTop)
{
    NotedWidget* high = Add("high", Rect(0, 0, 10, 10));
    high->mZOrder = 1;
    manager.RemoveWidget(high);
    manager.AddWidget(high);
    NotedWidget* low = Add("low", Rect(0, 0, 10, 10));
    EXPECT_EQ(manager.mWidgets.front(), low);
    EXPECT_EQ(manager.mWidgets.back(), high);
}

TEST_F(WidgetManagerTest, InvisibleWidgetsAreNotDrawnAndStayDirty)
{
    NotedWidget* hidden = Add("hidden", Rect(0, 0, 10, 10));
    hidden->mVisible = false;
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(hidden->mDirty);
}

TEST_F(WidgetManagerTest, OverlaysAreDrawnBeforeTheFirstWidgetOfHigherPriority)
{
    NotedWidget* board = Add("board", Rect(0, 0, 800, 600));
    board->overlayPriority = 0;
    NotedWidget* dialog = Add("dialog", Rect(100, 100, 200, 100));
    dialog->mPriority = 1;
    NotedWidget* late = Add("late", Rect(500, 500, 10, 10));
    late->overlayPriority = 5;
    manager.DrawScreen();
    EXPECT_EQ(journal, (std::vector<std::string>{"draw board", "overlay board", "draw dialog",
                                                 "draw late", "overlay late"}));
}

TEST_F(WidgetManagerTest, LosingTheApplicationFocusReleasesHeldKeys)
{
    NotedWidget* field = Add("field", Rect(0, 0, 10, 10));
    manager.SetFocus(field);
    manager.KeyDown(65);
    manager.KeyDown(16);
    journal.clear();
    manager.AppLostFocus();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"field up 16", "field up 65", "lost focus field"}));
    EXPECT_FALSE(manager.mKeyDown[16]);
    EXPECT_FALSE(manager.mKeyDown[65]);
    journal.clear();
    manager.AppGotFocus();
    EXPECT_EQ(journal, (std::vector<std::string>{"got focus field"}));
    EXPECT_EQ(manager.mFocusWidget, field);
}

TEST_F(WidgetManagerTest, ControlTabGoesToTheDefaultTabWidgetOrNowhere)
{
    NotedWidget* field = Add("field", Rect(0, 0, 10, 10));
    manager.SetFocus(field);
    manager.KeyDown(17);
    journal.clear();
    manager.KeyChar(L'\t');
    manager.KeyUp(9);
    EXPECT_TRUE(journal.empty());
    NotedWidget* tabTarget = Add("target", Rect(0, 0, 10, 10));
    manager.mDefaultTabWidget = tabTarget;
    manager.KeyChar(L'\t');
    manager.KeyUp(17);
    manager.KeyChar(L'x');
    EXPECT_EQ(journal,
              (std::vector<std::string>{"target char 9", "field up 17", "field char 120"}));
}

TEST_F(WidgetManagerTest, TabMovesTheFocusAlongTheTabLinks)
{
    NotedWidget* first = Add("first", Rect(0, 0, 10, 10));
    NotedWidget* second = Add("second", Rect(0, 0, 10, 10));
    first->mTabNext = second;
    second->mTabPrev = first;
    manager.SetFocus(first);
    manager.KeyDown(9);
    EXPECT_EQ(manager.mFocusWidget, second);
    manager.KeyDown(16);
    manager.KeyDown(9);
    EXPECT_EQ(manager.mFocusWidget, first);
}

TEST_F(WidgetManagerTest, AFocusedWidgetLeavingTheTreeLosesTheFocus)
{
    NotedWidget* field = Add("field", Rect(0, 0, 10, 10));
    manager.SetFocus(field);
    manager.RemoveWidget(field);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    EXPECT_FALSE(field->mHasFocus);
    // A widget outside the tree cannot take the focus.
    manager.SetFocus(field);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
}

TEST_F(WidgetManagerTest, ScreenMappingScalesWindowPositionsIntoTheScreen)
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
}

TEST_F(WidgetManagerTest, MovingFromOneWidgetOntoAnotherLeavesThenEnters)
{
    Add("a", Rect(0, 0, 100, 100));
    Add("b", Rect(100, 0, 100, 100));
    Settle();
    manager.MouseMove(50, 50);
    manager.MouseMove(60, 50);
    manager.MouseMove(60, 50);
    manager.MouseMove(100, 99); // the right edge belongs to b
    manager.MouseExit();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a", "a move 50,50", "a move 60,50",
                                                 "leave a", "enter b", "b move 0,99", "leave b"}));
    EXPECT_FALSE(manager.mMouseInWindow);
}

TEST_F(WidgetManagerTest, TheWidgetPressedKeepsTheMouseUntilTheRelease)
{
    Add("a", Rect(0, 0, 100, 100));
    Add("b", Rect(200, 0, 100, 100));
    Settle();
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, 1);
    manager.MouseMove(250, 20); // onto b
    manager.MouseMove(-40, 20); // off every widget, still a's
    manager.MouseMove(20, 30);  // back onto a
    manager.MouseMove(260, 30);
    manager.MouseUp(260, 30, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "enter a", "a move 10,10", "a down 10,10 0/1", "a drag 250,20",
                           "leave a", "a drag -40,20", "a drag 20,30", "enter a", "a drag 260,30",
                           "leave a", "a up 260,30 0/1", "enter b", "b move 60,30"}));
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
}

TEST_F(WidgetManagerTest, ClickCodesBecomeButtonsAndClickCounts)
{
    NotedWidget* a = Add("a", Rect(0, 0, 100, 100));
    Settle();
    manager.MouseDown(5, 5, 1);
    manager.MouseUp(5, 5, 1);
    manager.MouseDown(5, 5, 2);
    manager.MouseUp(5, 5, 1);
    manager.MouseDown(5, 5, -2);
    manager.MouseUp(5, 5, -1);
    manager.MouseDown(5, 5, 3);
    manager.MouseUp(5, 5, 3);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter a", "a move 5,5", "a down 5,5 0/1", "a up 5,5 0/1",
                                        "a down 5,5 0/2", "a up 5,5 0/1", "a down 5,5 1/2",
                                        "a up 5,5 1/1", "a down 5,5 2/1", "a up 5,5 2/1"}));
    EXPECT_FALSE(a->mIsDown);
}

TEST_F(WidgetManagerTest, TheMouseIsHeldUntilTheLastButtonGoesUp)
{
    NotedWidget* a = Add("a", Rect(0, 0, 100, 100));
    Add("b", Rect(100, 0, 100, 100));
    manager.MouseDown(5, 5, 1);
    manager.MouseDown(150, 5, -1); // a keeps the mouse
    manager.MouseUp(150, 5, 1);
    EXPECT_FALSE(a->mIsDown);
    EXPECT_EQ(manager.mLastDownWidget, a);
    EXPECT_EQ(manager.mDownButtons, WidgetManager::kRightButton);
    Settle();
    manager.MouseUp(150, 5, -1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a up 150,5 1/1"}));
    EXPECT_EQ(manager.mDownButtons, 0);
    // The second press entered b, where the mouse now is.
    EXPECT_EQ(manager.mOverWidget, manager.mWidgets.back());
    // A release with nothing held goes nowhere.
    journal.clear();
    manager.MouseUp(150, 5, 3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetManagerTest, HitTestingFindsTheTopmostWidgetThatTakesTheMouse)
{
    NotedWidget* below = Add("below", Rect(0, 0, 200, 200));
    NotedWidget* panel = Add("panel", Rect(50, 50, 100, 100));
    panel->mHittable = false;
    auto child = std::make_unique<NotedWidget>("child", &journal);
    child->Resize(10, 10, 20, 20);
    panel->AddWidget(child.get());
    int x = 0;
    int y = 0;
    EXPECT_EQ(manager.GetWidgetAt(65, 65, &x, &y), child.get());
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    // A widget that is not hittable passes the point to what lies below it.
    EXPECT_EQ(manager.GetWidgetAt(100, 100, &x, &y), below);
    below->mHitInsets.mRight = 20;
    EXPECT_EQ(manager.GetWidgetAt(185, 10, &x, &y), nullptr);
    // A disabled widget blocks the widgets below it: the press reaches nobody.
    below->mHitInsets = Dudi::Insets();
    child->mDisabled = true;
    EXPECT_EQ(manager.GetAnyWidgetAt(65, 65, nullptr, nullptr), child.get());
    Settle();
    manager.MouseDown(65, 65, 1);
    manager.MouseUp(65, 65, 1);
    EXPECT_TRUE(journal.empty());
    panel->RemoveWidget(child.get());
}

TEST_F(WidgetManagerTest, AWidgetHoldingTheMouseGetsItsReleasesWhenItLeavesOrIsFlushed)
{
    NotedWidget* a = Add("a", Rect(0, 0, 100, 100));
    manager.MouseDown(5, 5, 1);
    manager.MouseDown(5, 5, 3);
    Settle();
    manager.FlushMouseUps();
    EXPECT_EQ(journal, (std::vector<std::string>{"a up 5,5 0/1", "a up 5,5 2/1"}));
    EXPECT_EQ(manager.mDownButtons, 0);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);

    manager.MouseDown(5, 5, -1);
    journal.clear();
    manager.RemoveWidget(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"leave a", "a up 5,5 1/1"}));
    EXPECT_EQ(manager.mOverWidget, nullptr);
    EXPECT_EQ(manager.mDownButtons, 0);
}

TEST_F(WidgetManagerTest, APressOutsideThePopupRemovesIt)
{
    Add("page", Rect(0, 0, 400, 400));
    NotedWidget* popup = Add("popup", Rect(100, 100, 50, 50));
    manager.mPopupWidget = popup;
    manager.MouseDown(120, 120, 1);
    manager.MouseUp(120, 120, 1);
    EXPECT_TRUE(manager.HasWidget(popup));
    manager.MouseDown(10, 10, 1);
    EXPECT_FALSE(manager.HasWidget(popup));
    EXPECT_EQ(manager.mPopupWidget, nullptr);
}

TEST_F(WidgetManagerTest, TheWheelAndSystemColoursReachTheirWidgets)
{
    NotedWidget* field = Add("field", Rect(0, 0, 10, 10));
    auto child = std::make_unique<NotedWidget>("child", &journal);
    field->AddWidget(child.get());
    Add("other", Rect(0, 0, 10, 10));
    Settle();
    manager.MouseWheel(-1);
    manager.SetFocus(field);
    manager.MouseWheel(2);
    manager.SysColorChangedAll();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"got focus field", "field wheel 2", "colours field",
                                        "colours child", "colours other"}));
    field->RemoveWidget(child.get());
}

TEST_F(WidgetManagerTest, TreeChangesUnderTheMouseEnterAndLeave)
{
    NotedWidget* a = Add("a", Rect(0, 0, 100, 100));
    manager.MouseMove(150, 50);
    Settle();
    a->Resize(0, 0, 200, 100);
    NotedWidget* b = Add("b", Rect(120, 0, 100, 100));
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a", "a move 150,50", "leave a", "enter b",
                                                 "b move 30,50"}));
    EXPECT_EQ(manager.mOverWidget, b);
}

} // namespace
