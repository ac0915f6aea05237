// Everything on screen: a rectangle in its parent's coordinates that updates once per
// update tick, draws itself, takes the focus and hears keys.
#pragma once

#include "WidgetContainer.h"

namespace Dudi
{

class Widget : public WidgetContainer
{
public:
    Widget() = default;

    void Update() override;
    virtual void Resize(int x, int y, int width, int height);
    // Drawn later in the same draw when asked for with DeferOverlay.
    virtual void DrawOverlayWithPriority(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* /*g*/) {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t /*character*/) {}
    // Tab moves the focus to mTabNext, Shift+Tab to mTabPrev.
    virtual void KeyDown(int key);
    virtual void KeyUp(int /*key*/) {}
    // In parent coordinates; the right and bottom edges are outside.
    virtual bool Contains(int x, int y);

    void DeferOverlay(int priority);

    bool mVisible = true;
    bool mHittable = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false; // does not fill its rectangle opaquely
    bool mHandCursor = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
};

} // namespace Dudi
