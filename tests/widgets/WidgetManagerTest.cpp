// The widget tree as the main loop drives it: updates, dirty marking, drawing order,
// deferred overlays, the focus and the key states.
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

} // namespace
