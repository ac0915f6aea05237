// The toolkit's scroll bar: a value from 0 to (maximum - page size) shown as a thumb on a
// track between two arrow buttons. The arrows step by 1 and the track pages by the page
// size, both repeating while held; the thumb can be dragged. Every change is reported to
// the listener. The bar disables itself (and can hide itself) while there is nothing to
// scroll. ResizeScrollbar, not a plain resize, lays the arrows out.
#pragma once

#include "ButtonListener.h"
#include "ScrollListener.h"
#include "Widget.h"

namespace Dudi
{

class ScrollbuttonWidget;

class ScrollbarWidget : public Widget, public ButtonListener
{
public:
    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // True hides the bar at once, also when it could scroll.
    virtual void SetHideWhenNotScrollable(bool hide);
    virtual void SetMaxValue(double maxValue);
    virtual void SetPageSize(double pageSize);
    // Reports the (clamped) value in every case.
    virtual void SetValue(double value);
    // Lays nothing out: ResizeScrollbar does.
    virtual void SetHorizontal(bool horizontal);
    virtual void ResizeScrollbar(int x, int y, int width, int height);
    virtual bool AtBottom();
    virtual void GoToBottom();
    virtual void DrawThumb(Graphics* g, int x, int y, int width, int height);
    // Along the bar: the track between the arrows, the thumb and its place.
    virtual int GetTrackSize();
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    // Keeps the value in range, enables (and shows) the bar while it can scroll, and
    // reports a value that moved.
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    // -1 before the thumb, 1 past it, 0 on it, along the bar.
    virtual int CompareWithThumb(int x, int y);

    // The arrows: a step on the press, then one on each update from the 25th of holding.
    void OnButtonPress(int id) override;
    void OnButtonHeld(int id) override;

    ScrollbuttonWidget* mUpButton;
    ScrollbuttonWidget* mDownButton;
    bool mHideWhenNotScrollable = false;
    int mId;
    double mValue = 0.0;
    double mMaxValue = 0.0;
    double mPageSize = 0.0;
    bool mHorizontal = false;
    bool mThumbDragging = false;
    int mDragStartThumbPos = 0;
    int mDragStartX = 0;
    int mDragStartY = 0;
    int mPagingMode = 0; // 0 none, 1 toward 0, 2 toward the maximum
    int mPagingCounter = 0;
    int mArrowCounter = 0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    ScrollListener* mListener;
};

} // namespace Dudi
