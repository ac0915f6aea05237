#include "Widget.h"

#include "WidgetManager.h"

namespace Dudi
{

namespace
{
constexpr int kTabKey = 9;
constexpr int kShiftKey = 16;
constexpr int kMiddleClick = 3;

struct ClickButton
{
    int button; // 0 left, 1 right, 2 middle
    int count;
};

ClickButton ButtonOfClick(int clickCode)
{
    if (clickCode == kMiddleClick)
        return {2, 1};
    if (clickCode < 0)
        return {1, -clickCode};
    return {0, clickCode};
}
} // namespace

void Widget::Update()
{
    WidgetContainer::Update();
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager)
        mWidgetManager->RecheckMouseOver();
}

void Widget::DrawOverlayWithPriority(Graphics* g, int /*priority*/)
{
    DrawOverlay(g);
}

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyDown(int key)
{
    if (key != kTabKey || !mWidgetManager)
        return;
    Widget* target = mWidgetManager->mKeyDown[kShiftKey] ? mTabPrev : mTabNext;
    if (target)
        mWidgetManager->SetFocus(target);
}

void Widget::MouseDown(int x, int y, int clickCode)
{
    const ClickButton click = ButtonOfClick(clickCode);
    MouseDownButton(x, y, click.button, click.count);
}

void Widget::MouseUp(int x, int y, int clickCode)
{
    MouseUpAnyButton(x, y);
    const ClickButton click = ButtonOfClick(clickCode);
    MouseUpButton(x, y, click.button, click.count);
}

bool Widget::Contains(int x, int y)
{
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

Rect Widget::GetInsetRect()
{
    return Rect(mX + mHitInsets.mLeft, mY + mHitInsets.mTop,
                mWidth - mHitInsets.mLeft - mHitInsets.mRight,
                mHeight - mHitInsets.mTop - mHitInsets.mBottom);
}

void Widget::DeferOverlay(int priority)
{
    if (mWidgetManager)
        mWidgetManager->AddDeferredOverlay(this, priority);
}

} // namespace Dudi
