/*
 * Sits at the root of the widget tree and turns the application's input into widget calls. It maps
 * the mouse onto its coordinates and tracks three widgets: the one under the mouse (mOverWidget),
 * the one holding the pressed buttons (mLastDownWidget with the mDownButtons bits) and the one
 * with the focus, to which keys are routed. A stack of PreModalInfo records lets base modal
 * widgets nest, each changing the flags of what lies below it. UpdateFrame and DrawScreen run the
 * container traversals from here, and DrawScreen drains the deferred overlays.
 * DropWidgetReferences runs for each widget leaving the tree, so that none of these pointers is
 * left on it.
 */
#include "WidgetManager.h"

#include "Widget.h"
#include "WidgetHost.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"

#include <algorithm>

#include <climits>

namespace Dudi
{

namespace
{
constexpr int kTabKey = 9;
constexpr int kControlKey = 17;
constexpr int kMiddleClick = 3;
// Every flag but MarkDirty.
constexpr int kManagerFlags = WidgetFlag::Update | WidgetFlag::Draw | WidgetFlag::Clip |
                              WidgetFlag::AllowMouse | WidgetFlag::AllowFocus;
} // namespace

WidgetManager::WidgetManager(WidgetHost* app)
    : mApp(app), mMinOverlayPriority(INT_MAX), mWidgetFlags(kManagerFlags)
{
    // The root is its own manager, so its traversals run and widgets added to it receive it.
    mWidgetManager = this;
}

WidgetManager::~WidgetManager() = default;

void WidgetManager::SetScreenMapping(const Rect& source, const Rect& dest)
{
    mMouseSourceRect = source;
    mScreenDestRect = dest;
    // Sized so the destination sits with equal margins on both sides: a destination at x 100 with
    // width 1600 gives a width of 1800.
    mWidth = dest.mWidth + 2 * dest.mX;
    mHeight = dest.mHeight + 2 * dest.mY;
}

void WidgetManager::RemapMouse(int& x, int& y)
{
    // An empty source leaves the point unmapped, which also avoids a division by zero.
    if (mMouseSourceRect.mWidth == 0 || mMouseSourceRect.mHeight == 0)
        return;
    // Integer scaling from the source to the destination, truncated: with source (0, 0, 800, 600)
    // and destination (100, 50, 1600, 1200), x 400 maps to 400 * 1600 / 800 + 100 = 900.
    x = (x - mMouseSourceRect.mX) * mScreenDestRect.mWidth / mMouseSourceRect.mWidth +
        mScreenDestRect.mX;
    y = (y - mMouseSourceRect.mY) * mScreenDestRect.mHeight / mMouseSourceRect.mHeight +
        mScreenDestRect.mY;
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* widgetX, int* widgetY)
{
    return FindWidgetAt(x, y, GetWidgetFlags(), widgetX, widgetY);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* widgetX, int* widgetY)
{
    Widget* widget = GetAnyWidgetAt(x, y, widgetX, widgetY);
    // A disabled widget is still found, so it still hides what lies below it, but it gets no
    // input.
    return widget && !widget->mDisabled ? widget : nullptr;
}

void WidgetManager::SendMouseEnter(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mHandCursor)
        widget->ShowHandCursor(true);
}

void WidgetManager::SendMouseLeave(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mHandCursor)
        widget->ShowHandCursor(false);
}

void WidgetManager::LeaveOverWidget()
{
    if (Widget* left = mOverWidget)
    {
        // Cleared before the call, so a MouseLeave that leads back here sends no second leave.
        mOverWidget = nullptr;
        SendMouseLeave(left);
    }
}

void WidgetManager::MousePosition(int x, int y)
{
    // Stored before any event goes out, so handlers that reach RecheckMouseOver or SendMouseUps
    // use the new point.
    const int oldX = mLastMouseX;
    const int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int widgetX = 0;
    int widgetY = 0;
    Widget* under = GetWidgetAt(x, y, &widgetX, &widgetY);
    if (under != mOverWidget)
    {
        LeaveOverWidget();
        mOverWidget = under;
        if (under)
        {
            // A newly entered widget always gets one MouseMove; the same widget gets one only when
            // the point has changed.
            SendMouseEnter(under);
            under->MouseMove(widgetX, widgetY);
        }
    }
    else if (under && (x != oldX || y != oldY))
    {
        under->MouseMove(widgetX, widgetY);
    }
}

bool WidgetManager::MouseMove(int x, int y)
{
    // While any button is held the move is a drag, even when the press hit no widget and there is
    // no holder.
    if (mDownButtons != 0)
    {
        MouseDrag(x, y);
        return true;
    }
    mMouseInWindow = true;
    MousePosition(x, y);
    return true;
}

void WidgetManager::StoreCapturedPosition(int x, int y)
{
    mMouseInWindow = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // Only the holder may stay the widget under the mouse; with no holder, any hover ends.
    if (mOverWidget != mLastDownWidget)
        LeaveOverWidget();
}

void WidgetManager::RecheckHolderOver(int x, int y)
{
    Widget* holder = mLastDownWidget;
    if (!holder)
        return;
    // The holder is left when the point moves off it and entered again when the point comes back,
    // without a MouseMove.
    if (GetWidgetAt(x, y, nullptr, nullptr) != holder)
    {
        LeaveOverWidget();
    }
    else if (!mOverWidget)
    {
        mOverWidget = holder;
        SendMouseEnter(holder);
    }
}

void WidgetManager::MouseDrag(int x, int y)
{
    StoreCapturedPosition(x, y);
    if (Widget* holder = mLastDownWidget)
    {
        // Drag coordinates are in the holder's own coordinates and may fall outside it or go
        // negative.
        const Point origin = holder->GetAbsPos();
        holder->MouseDrag(x - origin.mX, y - origin.mY);
    }
    RecheckHolderOver(x, y);
}

// While buttons are held only the widget holding them can be the widget under the
// mouse, whichever button event moved it.
void WidgetManager::ButtonMousePosition(int x, int y)
{
    if (mDownButtons != 0)
    {
        StoreCapturedPosition(x, y);
        RecheckHolderOver(x, y);
    }
    else
    {
        MousePosition(x, y);
    }
}

namespace
{
int ButtonBit(int clickCode)
{
    // Negative codes are right, 3 is middle, and any other code is left, such as 1 or 2 for single
    // and double left clicks.
    if (clickCode < 0)
        return WidgetManager::kRightButton;
    if (clickCode == kMiddleClick)
        return WidgetManager::kMiddleButton;
    return WidgetManager::kLeftButton;
}
} // namespace

bool WidgetManager::MouseDown(int x, int y, int clickCode)
{
    const int bit = ButtonBit(clickCode);
    ButtonMousePosition(x, y);
    // Any press off the popup closes it. RemovePopup removes it from the manager itself, so its
    // parent coordinates are the manager's.
    if (mPopupWidget && !mPopupWidget->Contains(x, y))
        RemovePopup();
    // A widget already holding buttons gets every further press, wherever it lands; otherwise the
    // widget under the point gets it, and there may be none.
    Widget* receiver = mLastDownWidget ? mLastDownWidget : GetWidgetAt(x, y, nullptr, nullptr);
    // The bit is set even when no widget was hit, so a press over nothing still blocks hovering
    // until it is released.
    mDownButtons |= bit;
    mLastDownWidget = receiver;
    if (receiver)
    {
        // Focus moves before MouseDown, so the widget already has it while handling the press.
        if (receiver->WantsFocus())
            SetFocus(receiver);
        receiver->mIsDown = true;
        const Point origin = receiver->GetAbsPos();
        receiver->MouseDown(x - origin.mX, y - origin.mY, clickCode);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCode)
{
    const int bit = ButtonBit(clickCode);
    Widget* holder = mLastDownWidget;
    // Only the release of a button the holder holds is delivered; a stray release just clears its
    // bit.
    if (holder && (mDownButtons & bit))
    {
        mDownButtons &= ~bit;
        // The holder keeps the mouse until its last button is released, and it is let go before
        // MouseUp, so its handler sees no holder.
        if (mDownButtons == 0)
            mLastDownWidget = nullptr;
        holder->mIsDown = false;
        const Point origin = holder->GetAbsPos();
        holder->MouseUp(x - origin.mX, y - origin.mY, clickCode);
    }
    else
    {
        mDownButtons &= ~bit;
    }
    // With no buttons left after the release, hovering resumes and may enter the widget now under
    // the point.
    ButtonMousePosition(x, y);
    return true;
}

bool WidgetManager::MouseExit()
{
    mMouseInWindow = false;
    LeaveOverWidget();
    return true;
}

bool WidgetManager::MouseWheel(int delta)
{
    // The wheel goes to the focus widget, not to the one under the mouse.
    if (mFocusWidget)
        mFocusWidget->MouseWheel(delta);
    return true;
}

void WidgetManager::SendMouseUps(Widget* widget, int buttons)
{
    const Point origin = widget->GetAbsPos();
    const int x = mLastMouseX - origin.mX;
    const int y = mLastMouseY - origin.mY;
    // One MouseUp for each held button, in the order left, right, middle, with the click codes
    // MouseUp expects, at the last known mouse point in the widget's coordinates.
    const std::pair<int, int> releases[] = {
        {kLeftButton, 1}, {kRightButton, -1}, {kMiddleButton, kMiddleClick}};
    for (const auto& [bit, clickCode] : releases)
    {
        if (buttons & bit)
        {
            widget->mIsDown = false;
            widget->MouseUp(x, y, clickCode);
        }
    }
}

void WidgetManager::FlushMouseUps()
{
    Widget* holder = mLastDownWidget;
    const int buttons = mDownButtons;
    // Buttons pressed over no widget are forgotten as well: their releases may never
    // come, and until they did no widget could be entered.
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    if (holder && buttons != 0)
        SendMouseUps(holder, buttons);
}

void WidgetManager::RecheckMouseOver()
{
    // While buttons are held, also when the press hit no widget, nothing new is entered.
    if (mDownButtons != 0)
    {
        if (GetWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr) != mLastDownWidget)
            LeaveOverWidget();
        return;
    }
    if (mMouseInWindow)
        MousePosition(mLastMouseX, mLastMouseY);
}

void WidgetManager::RemovePopup()
{
    if (Widget* popup = mPopupWidget)
    {
        // Cleared before the removal, so RemovedFromManager finds no popup pointer left on this
        // widget.
        mPopupWidget = nullptr;
        RemoveWidget(popup);
    }
}

bool WidgetManager::KeyDown(int key)
{
    // Keys out of range still reach the focus widget but are not recorded.
    if (key >= 0 && key < kKeyCount)
        mKeyDown[key] = true;
    if (mFocusWidget)
        mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    if (key >= 0 && key < kKeyCount)
        mKeyDown[key] = false;
    // Releasing Tab while Control is held is swallowed, as KeyChar hands Control+Tab to
    // mDefaultTabWidget instead of the focus widget.
    if (key == kTabKey && mKeyDown[kControlKey])
        return true;
    if (mFocusWidget)
        mFocusWidget->KeyUp(key);
    return true;
}

bool WidgetManager::KeyChar(wchar_t character)
{
    if (character == kTabKey && mKeyDown[kControlKey])
    {
        if (mDefaultTabWidget)
            mDefaultTabWidget->KeyChar(character);
        return true;
    }
    if (mFocusWidget)
        mFocusWidget->KeyChar(character);
    return true;
}

void WidgetManager::AppGotFocus()
{
    if (mAppHasFocus)
        return;
    // Repeated notices are ignored, so the focus widget's GotFocus and LostFocus alternate.
    mAppHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::AppLostFocus()
{
    if (!mAppHasFocus)
        return;
    // Every key still recorded as held is first released to the focus widget, so no key stays down
    // while the application is away.
    for (int key = 0; key < kKeyCount; ++key)
    {
        if (mKeyDown[key])
            KeyUp(key);
    }
    mAppHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
    // A widget of another manager, or none, leaves no focus. GotFocus is held back until the
    // application has focus, and AppGotFocus then sends it.
    if (widget && widget->mWidgetManager == this)
    {
        mFocusWidget = widget;
        if (mAppHasFocus)
            widget->GotFocus();
    }
    else
    {
        mFocusWidget = nullptr;
    }
}

void WidgetManager::DropWidgetReferences(Widget* widget)
{
    if (widget == mOverWidget)
        LeaveOverWidget();
    // The holder is let go first and then told that each held button was released.
    if (widget == mLastDownWidget)
    {
        mLastDownWidget = nullptr;
        SendMouseUps(widget, mDownButtons);
        mDownButtons = 0;
    }
    if (widget == mFocusWidget)
    {
        // Cleared before LostFocus, so the handler sees that it no longer has the focus.
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::ForgetModalReferences(Widget* widget)
{
    // Nulled entries let RemoveBaseModal unwind past records whose widgets have left the tree.
    for (PreModalInfo& record : mModalStack)
    {
        if (record.mPrevBaseModalWidget == widget)
            record.mPrevBaseModalWidget = nullptr;
        if (record.mPrevFocusWidget == widget)
            record.mPrevFocusWidget = nullptr;
    }
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagsMod& belowModal)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowModal;
    // Nothing lies below no modal widget.
    if (!widget)
        return;
    // With the mouse taken from what lies below, a widget below the modal one loses the hover and
    // the hold, with a MouseUp for each held button. IsBelow counts the modal widget's own
    // descendants as above it, so they keep theirs.
    if (belowModal.mRemoveFlags & WidgetFlag::AllowMouse)
    {
        if (mOverWidget && IsBelow(mOverWidget, widget))
            LeaveOverWidget();
        if (mLastDownWidget && IsBelow(mLastDownWidget, widget))
        {
            Widget* holder = mLastDownWidget;
            const int buttons = mDownButtons;
            mLastDownWidget = nullptr;
            mDownButtons = 0;
            SendMouseUps(holder, buttons);
        }
    }
    if ((belowModal.mRemoveFlags & WidgetFlag::AllowFocus) && mFocusWidget &&
        IsBelow(mFocusWidget, widget))
    {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        // Cleared before LostFocus, so the handler sees that it no longer has the focus.
        focus->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    AddBaseModalWithFlags(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::AddBaseModalWithFlags(Widget* widget, const FlagsMod& belowModal)
{
    // The record keeps the modal widget, focus and below-modal modifier in force before, for
    // RemoveBaseModal to put back.
    mModalStack.push_back({widget, mBaseModalWidget, mFocusWidget, mBelowModalFlagsMod});
    SetBaseModal(widget, belowModal);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    // Only the top record's widget can be removed; any other widget is ignored.
    if (mModalStack.empty() || mModalStack.back().mBaseModalWidget != widget)
        return;
    for (;;)
    {
        const PreModalInfo record = mModalStack.back();
        // A record whose previous modal widget left the tree meanwhile leaves the record
        // below it to be undone as well.
        const bool last = record.mPrevBaseModalWidget != nullptr || mModalStack.size() == 1;
        SetBaseModal(record.mPrevBaseModalWidget, record.mPrevBelowModalFlagsMod);
        // Focus returns to the recorded widget only if nothing has taken it meanwhile.
        if (!mFocusWidget && record.mPrevFocusWidget)
        {
            mFocusWidget = record.mPrevFocusWidget;
            if (mAppHasFocus)
                mFocusWidget->GotFocus();
        }
        mModalStack.pop_back();
        if (last)
            return;
    }
}

bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    // Each tick advances the count that UpdateAll compares, so each widget's Update runs once per
    // tick.
    ++mUpdateCount;
    // The manager's own update is never run.
    mLastWMUpdateCount = mUpdateCount;
    UpdateAll(&flags);
    // The root's dirty flag, which every MarkDirty chain sets when it reaches the root.
    return mDirty;
}

bool WidgetManager::UpdateFrameF(float fraction)
{
    ModalFlags flags;
    InitModalFlags(&flags);
    // Fractional updates do not advance the tick count.
    UpdateAllF(&flags, fraction);
    return mDirty;
}

void WidgetManager::PrepareForWidget(Graphics& g, Widget* widget, bool hardware3D) const
{
    // Software drawing uses fast stretching; the 3-D path uses linear blending.
    g.SetFastStretch(!hardware3D);
    g.SetLinearBlend(hardware3D);
    // Manager coordinates are moved onto the screen image by the destination's corner.
    g.Translate(-mScreenDestRect.mX, -mScreenDestRect.mY);
    const Point position = widget->GetAbsPos();
    g.Translate(position.mX, position.mY);
}

bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    // Only the root's children carry the marks that decide what is redrawn; a dirty one is redrawn
    // with its whole subtree.
    const bool anyDirty =
        std::any_of(mWidgets.begin(), mWidgets.end(), [](Widget* w) { return w->mDirty; });

    // Overlays deferred during the last draw were either drawn then or are dropped here.
    mOverlays.clear();
    mMinOverlayPriority = INT_MAX;

    Graphics screen(mScreenImage);
    // Lets FlushDeferredOverlayWidgets draw while this draw lasts; it is cleared before returning.
    mDrawGraphics = &screen;
    // The surface stays locked for the whole draw rather than for each drawing call.
    DDImage* surfaceImage = dynamic_cast<DDImage*>(mScreenImage);
    const bool locked = surfaceImage && surfaceImage->LockSurface();

    bool drew = false;
    if (anyDirty)
    {
        const bool hardware3D = mApp && mApp->IsHardware3D();
        for (Widget* widget : mWidgets)
        {
            // Counted even when the modal widget itself is clean, so widgets after it still get
            // the over flags.
            if (widget == mBaseModalWidget)
                flags.mIsOver = true;
            if (widget->mDirty && widget->mVisible)
            {
                Graphics g(screen);
                PrepareForWidget(g, widget, hardware3D);
                widget->DrawAll(&flags, &g);
                drew = true;
                widget->mDirty = false;
            }
        }
    }
    // Draws every overlay still pending, whatever its priority.
    FlushDeferredOverlayWidgets(INT_MAX);

    // Unlocked only when this draw locked it.
    if (locked)
        surfaceImage->UnlockSurface();
    mDrawGraphics = nullptr;
    return drew;
}

void WidgetManager::AddDeferredOverlay(Widget* widget, int priority)
{
    mOverlays.push_back({widget, priority, false});
    // Tracks the lowest pending priority for the quick test in DrawAll.
    if (priority < mMinOverlayPriority)
        mMinOverlayPriority = priority;
}

void WidgetManager::FlushDeferredOverlayWidgets(int maxPriority)
{
    // Outside a draw there is nothing to draw on; DrawScreen forgets them when it starts.
    if (!mDrawGraphics)
        return;
    // Each pass draws every pending overlay at the current lowest priority and finds the next
    // lowest. It stops when none is left, clearing the list, or when the next lowest is not below
    // maxPriority. Example: pending priorities 5, 2 and 9, flushed with 6, draw 2, then 5, and
    // leave 9 as the lowest.
    for (;;)
    {
        int lowest = INT_MAX;
        // By index: overlays deferred while these draw are visited too.
        for (size_t i = 0; i < mOverlays.size(); ++i)
        {
            if (mOverlays[i].mDrawn)
                continue;
            if (mOverlays[i].mPriority == mMinOverlayPriority)
            {
                mOverlays[i].mDrawn = true;
                Widget* widget = mOverlays[i].mWidget;
                Graphics g(*mDrawGraphics);
                PrepareForWidget(g, widget, g.mIs3D);
                widget->DrawOverlayWithPriority(&g, mOverlays[i].mPriority);
            }
            else if (mOverlays[i].mPriority < lowest)
            {
                lowest = mOverlays[i].mPriority;
            }
        }
        mMinOverlayPriority = lowest;
        if (lowest == INT_MAX)
        {
            mOverlays.clear();
            return;
        }
        if (lowest >= maxPriority)
            return;
    }
}

int WidgetManager::GetWidgetFlags()
{
    // While the application lacks focus, the lost-focus modifier applies to every traversal and
    // hit test.
    return mAppHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
}

void WidgetManager::InitModalFlags(ModalFlags* flags)
{
    // With no modal widget, every widget is over it from the start; the under flags are the over
    // flags with the below-modal modifier applied.
    flags->mIsOver = mBaseModalWidget == nullptr;
    flags->mOverFlags = GetWidgetFlags();
    flags->mUnderFlags = mBelowModalFlagsMod.Apply(flags->mOverFlags);
}

} // namespace Dudi
