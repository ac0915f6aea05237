#include "Widget.h"

#include "WidgetManager.h"

namespace Dudi
{

namespace
{
constexpr int kTabKey = 9;
constexpr int kShiftKey = 16;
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

bool Widget::Contains(int x, int y)
{
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

void Widget::DeferOverlay(int priority)
{
    if (mWidgetManager)
        mWidgetManager->AddDeferredOverlay(this, priority);
}

} // namespace Dudi
