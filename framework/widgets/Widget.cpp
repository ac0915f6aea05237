/*
 * Implements the base widget: visibility, enabling, geometry and colour table changes mark the
 * widget dirty and, once it has a manager, let the manager recheck what the mouse is over. Raw
 * click codes are split into a button and a click count before the per-button handlers get them,
 * and Tab moves focus along mTabNext or mTabPrev. Calls that need the manager or its application
 * do nothing while mWidgetManager is null.
 */
#include "Widget.h"

#include "WidgetHost.h"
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
    // Code 3 is always a middle single click, a negative code is a right click counted by its
    // magnitude (-2 is a right double click), and any other code is a left click with that count.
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

void Widget::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (mWidgetManager)
        mWidgetManager->RecheckMouseOver();
}

void Widget::SetColorsRGBA(const int (*colors)[4], int count)
{
    // The table is rebuilt from scratch, so entries past the new count are dropped.
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColors(const int (*colors)[3], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    // Growing fills the gap with black: setting index 4 on an empty table leaves 0 to 3 black.
    if (size_t(index) >= mColors.size())
        mColors.resize(size_t(index) + 1, Color::Black);
    mColors[size_t(index)] = color;
    MarkDirty();
}

Color Widget::GetColorOr(int index, const Color& fallback)
{
    if (index < 0 || size_t(index) >= mColors.size())
        return fallback;
    return mColors[size_t(index)];
}

const Color& Widget::GetColor(int index)
{
    // A missing index gets a reference to one static black, so the returned reference stays valid.
    static const Color kMissing = Color::Black;
    if (index < 0 || size_t(index) >= mColors.size())
        return kMissing;
    return mColors[size_t(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (disabled == mDisabled)
        return;
    mDisabled = disabled;
    // A disabled widget stops being one the manager keeps references to.
    if (disabled && mWidgetManager)
        mWidgetManager->DropWidgetReferences(this);
    MarkDirty();
    if (disabled || !mWidgetManager)
        return;
    // Enabled under the mouse: entered at once rather than at the next move.
    const int mouseX = mWidgetManager->mLastMouseX;
    const int mouseY = mWidgetManager->mLastMouseY;
    // The manager's mouse is absolute while Contains works in the parent's coordinates, so the
    // parent's absolute position is taken off.
    const Point parent = mParent ? mParent->GetAbsPos() : Point{};
    if (Contains(mouseX - parent.mX, mouseY - parent.mY))
        mWidgetManager->MousePosition(mouseX, mouseY);
}

void Widget::ShowHandCursor(bool show)
{
    if (mWidgetManager && mWidgetManager->mApp)
        mWidgetManager->mApp->SelectCursor(show ? CursorId::Hand : CursorId::Pointer);
}

void Widget::ResizeToRect(const Rect& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Move(int x, int y)
{
    Resize(x, y, mWidth, mHeight);
}

void Widget::Resize(int x, int y, int width, int height)
{
    // An unchanged rectangle does nothing; otherwise the old area is marked before the move and
    // the new one after.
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
    // Shift held steps back along the tab chain, otherwise forward.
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
    // The button-independent handler runs before the per-button one.
    MouseUpAnyButton(x, y);
    const ClickButton click = ButtonOfClick(clickCode);
    MouseUpButton(x, y, click.button, click.count);
}

int Widget::GetNumDigits(int number)
{
    int digits = 1;
    // 12345 gives 5; 0 and every negative number give 1.
    for (int rest = number; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

bool Widget::Contains(int x, int y)
{
    // Half-open and in the parent's coordinates; the hit insets are not applied here, only in
    // GetInsetRect.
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
