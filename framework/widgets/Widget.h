// Everything on screen: a rectangle in its parent's coordinates that updates once per
// update tick, draws itself, takes the focus and hears keys and the mouse.
#pragma once

#include "Insets.h"
#include "WidgetContainer.h"

namespace Dudi
{

class Widget : public WidgetContainer
{
public:
    Widget() = default;

    void Update() override;
    virtual void Resize(int x, int y, int width, int height);
    virtual bool WantsFocus() { return mWantsFocus; }
    // Drawn later in the same draw when asked for with DeferOverlay.
    virtual void DrawOverlayWithPriority(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* /*g*/) {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t /*character*/) {}
    // Tab moves the focus to mTabNext, Shift+Tab to mTabPrev.
    virtual void KeyDown(int key);
    virtual void KeyUp(int /*key*/) {}

    // The mouse, in the widget's own coordinates. Buttons are 0 left, 1 right, 2 middle.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int /*x*/, int /*y*/) {}
    virtual void MouseDownButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) {}
    // Click codes: 3 middle; n > 0 left with n clicks; n < 0 right with -n clicks.
    virtual void MouseDown(int x, int y, int clickCode);
    virtual void MouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) {}
    virtual void MouseUp(int x, int y, int clickCode);
    virtual void MouseUpAnyButton(int /*x*/, int /*y*/) {}
    // The mouse moved while the widget holds it (a button went down on it).
    virtual void MouseDrag(int /*x*/, int /*y*/) {}
    virtual void MouseWheel(int /*delta*/) {}
    // The last test of hit testing, in the widget's own coordinates.
    virtual bool IsPointVisible(int /*x*/, int /*y*/) { return true; }

    // In parent coordinates; the right and bottom edges are outside.
    virtual bool Contains(int x, int y);
    // The rectangle less mHitInsets, in parent coordinates.
    virtual Rect GetInsetRect();

    void DeferOverlay(int priority);

    bool mVisible = true;
    bool mHittable = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false; // does not fill its rectangle opaquely
    Insets mHitInsets;
    bool mHandCursor = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
};

} // namespace Dudi
