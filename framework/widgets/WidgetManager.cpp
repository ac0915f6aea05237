#include "WidgetManager.h"

#include "Widget.h"

#include <climits>

namespace Dudi
{

namespace
{
constexpr int kTabKey = 9;
constexpr int kControlKey = 17;
// Every flag but MarkDirty.
constexpr int kManagerFlags = WidgetFlag::Update | WidgetFlag::Draw | WidgetFlag::Clip |
                              WidgetFlag::AllowMouse | WidgetFlag::AllowFocus;
} // namespace

WidgetManager::WidgetManager(DudiAppBase* app)
    : mApp(app), mMinOverlayPriority(INT_MAX), mWidgetFlags(kManagerFlags)
{
    mWidgetManager = this;
}

WidgetManager::~WidgetManager() = default;

void WidgetManager::SetScreenMapping(const Rect& source, const Rect& dest)
{
    mMouseSourceRect = source;
    mScreenDestRect = dest;
    mWidth = dest.mWidth + 2 * dest.mX;
    mHeight = dest.mHeight + 2 * dest.mY;
}

void WidgetManager::RemapMouse(int& x, int& y)
{
    if (mMouseSourceRect.mWidth == 0 || mMouseSourceRect.mHeight == 0)
        return;
    x = (x - mMouseSourceRect.mX) * mScreenDestRect.mWidth / mMouseSourceRect.mWidth +
        mScreenDestRect.mX;
    y = (y - mMouseSourceRect.mY) * mScreenDestRect.mHeight / mMouseSourceRect.mHeight +
        mScreenDestRect.mY;
}

bool WidgetManager::KeyDown(int key)
{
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
    mAppHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::AppLostFocus()
{
    if (!mAppHasFocus)
        return;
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
    if (widget == mFocusWidget)
    {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    ++mUpdateCount;
    // The manager's own update is never run.
    mLastWMUpdateCount = mUpdateCount;
    UpdateAll(&flags);
    return mDirty;
}

bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    bool anyDirty = false;
    for (Widget* widget : mWidgets)
        anyDirty = anyDirty || widget->mDirty;

    mOverlays.clear();
    mMinOverlayPriority = INT_MAX;

    bool drew = false;
    if (anyDirty)
    {
        for (Widget* widget : mWidgets)
        {
            if (widget == mBaseModalWidget)
                flags.mIsOver = true;
            if (widget->mDirty && widget->mVisible)
            {
                widget->DrawAll(&flags, mDrawGraphics);
                drew = true;
                widget->mDirty = false;
            }
        }
    }
    FlushDeferredOverlayWidgets(INT_MAX);
    return drew;
}

void WidgetManager::AddDeferredOverlay(Widget* widget, int priority)
{
    mOverlays.push_back({widget, priority, false});
    if (priority < mMinOverlayPriority)
        mMinOverlayPriority = priority;
}

void WidgetManager::FlushDeferredOverlayWidgets(int maxPriority)
{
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
                mOverlays[i].mWidget->DrawOverlayWithPriority(mDrawGraphics,
                                                              mOverlays[i].mPriority);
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
    return mAppHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
}

void WidgetManager::InitModalFlags(ModalFlags* flags)
{
    flags->mIsOver = mBaseModalWidget == nullptr;
    flags->mOverFlags = GetWidgetFlags();
    flags->mUnderFlags = mBelowModalFlagsMod.Apply(flags->mOverFlags);
}

} // namespace Dudi
