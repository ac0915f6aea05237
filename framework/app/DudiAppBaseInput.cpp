// The window procedure and the deferred input. The procedure answers a few messages at
// once and queues the input and state messages; each input pass of the main loop hands
// one queued message on, to the widget manager, to the activation and minimise
// handling, to the screen-mode switch or to the close request. Screen-saver mode puts a
// filter in front that closes the program on the user's return.
#include "DudiAppBase.h"

#include "DemoCommand.h"
#include "DemoEvent.h"

#include "graphics/DDInterface.h"
#include "platform/files/FileOpen.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"
#include "platform/video/DisplayHost.h"
#include "platform/window/MessageSource.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdio>

namespace Dudi
{

namespace Msg = platform::WindowMessage;
namespace Key = platform::VirtualKey;

namespace
{
// Timer messages more than this far apart mean the timer was held up.
constexpr uint32_t kTimerGapMs = 500;
// Mouse moves that screen-saver mode lets pass before it closes.
constexpr int kSaverMovesAllowed = 3;

// The button messages as the widget manager takes them.
struct Click
{
    uint32_t message;
    int clickCode; // 1 left, 2 left double click, -1 right, -2 right double click, 3 middle
    int button;    // the widget manager's bit of the button
    bool down;
};
constexpr Click kClicks[] = {
    {Msg::LButtonDown, 1, WidgetManager::kLeftButton, true},
    {Msg::LButtonDblClk, 2, WidgetManager::kLeftButton, true},
    {Msg::RButtonDown, -1, WidgetManager::kRightButton, true},
    {Msg::RButtonDblClk, -2, WidgetManager::kRightButton, true},
    {Msg::MButtonDown, 3, WidgetManager::kMiddleButton, true},
    {Msg::LButtonUp, 1, WidgetManager::kLeftButton, false},
    {Msg::RButtonUp, -1, WidgetManager::kRightButton, false},
    {Msg::MButtonUp, 3, WidgetManager::kMiddleButton, false},
};

bool IsMouseMessage(uint32_t message)
{
    // The middle button's double click and later messages are not taken.
    return message >= Msg::MouseMove && message <= Msg::MButtonUp;
}

// What an open box of demo playback sees first.
bool IsPromptInput(uint32_t message)
{
    return IsMouseMessage(message) || message == Msg::MouseWheel || message == Msg::KeyDown;
}

bool IsKeyMessage(uint32_t message)
{
    return message == Msg::KeyDown || message == Msg::KeyUp || message == Msg::SysKeyDown ||
           message == Msg::SysKeyUp;
}

bool IsDeferred(uint32_t message)
{
    switch (message)
    {
    case Msg::Move:
    case Msg::Size:
    case Msg::Close:
    case Msg::SysColorChange:
    case Msg::ActivateApp:
    case Msg::DisplayChange:
    case Msg::KeyDown:
    case Msg::KeyUp:
    case Msg::Char:
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::Timer:
    case Msg::MouseWheel:
        return true;
    default:
        return IsMouseMessage(message);
    }
}

bool IsColorChange(uint32_t message)
{
    return message == Msg::SysColorChange || message == Msg::DisplayChange;
}

int SignedLow(intptr_t value)
{
    return int16_t(uint16_t(uintptr_t(value) & 0xFFFF));
}

int SignedHigh(uintptr_t value)
{
    return int16_t(uint16_t((value >> 16) & 0xFFFF));
}

// What the desktop does with a message that no one took: Alt+F4 asks the window to close.
intptr_t DefaultWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam)
{
    if (message == Msg::SysKeyDown && wParam == uintptr_t(Key::F4))
        MainWindowProc(window, Msg::Close, 0, 0);
    return 0;
}
} // namespace

intptr_t MainWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam)
{
    if (gDudiAppBase && gDudiAppBase->mScreenSaverMode)
    {
        intptr_t result = 0;
        if (gDudiAppBase->ScreenSaverInputFilter(window, message, wParam, lParam, result))
            return result;
    }
    auto* app = static_cast<DudiAppBase*>(window->UserData());
    if (!app)
        return DefaultWindowProc(window, message, wParam);
    return app->HandleWindowMessage(window, message, wParam, lParam);
}

intptr_t DudiAppBase::HandleWindowMessage(platform::Window* window, uint32_t message,
                                          uintptr_t wParam, intptr_t lParam)
{
    switch (message)
    {
    case Msg::Paint:
        if (!mInitialized || mCrashed)
            break;
        if (mLoopRunning)
            PresentScreen(nullptr);
        return 0;
    case Msg::SysChar:
        if (IsSysCharHandled(wchar_t(wParam)))
            return 0;
        break;
    case Msg::SetCursor:
        if (!mCrashed)
            ApplyCursor();
        return 1;
    case Msg::EndSession:
        // Not a request the game may turn down: the session goes, and the program with it.
        KeepWindowPlace();
        Quit();
        break;
    case Msg::ActivateApp:
        // Known at once; the rest of the change waits for the input pass.
        if (window == mMainWindow && !mPlayingDemo)
            mActive = wParam != 0;
        return DeferMessage(window, message, wParam, lParam);
    case Msg::Size:
        // The desktop cannot be told beforehand to keep the icon shut: the window goes
        // back to being one as soon as it opens.
        if (window && window == mMainWindow && wParam != platform::SizeKind::Minimized &&
            mMinimizedNow && !CanRestoreFromIcon())
        {
            window->Minimize();
            return 0;
        }
        return DeferMessage(window, message, wParam, lParam);
    default:
        // The cursor thread follows the mouse as the messages come, deferred or not.
        if (window == mMainWindow && IsMouseMessage(message))
        {
            mMouseX = SignedLow(lParam);
            mMouseY = SignedHigh(uintptr_t(lParam));
        }
        if (IsDeferred(message))
            return DeferMessage(window, message, wParam, lParam);
        break;
    }
    return DefaultHandling(window, message, wParam, lParam);
}

bool DudiAppBase::CanRestoreFromIcon()
{
    return !mWindowDisabled;
}

intptr_t DudiAppBase::DeferMessage(platform::Window* window, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam)
{
    if (mInModalPopup)
        return DefaultHandling(window, message, wParam, lParam);
    if (IsKeyMessage(message))
    {
        const bool down = message == Msg::KeyDown || message == Msg::SysKeyDown;
        if (wParam == uintptr_t(Key::Control))
            mCtrlDown = down;
        else if (wParam == uintptr_t(Key::Menu))
            mAltDown = down;
        if (down && InterceptKeyDown(int(wParam), mCtrlDown, mAltDown))
            return 0;
    }

    const DeferredMessage* newest = mDeferredMessages.empty() ? nullptr : &mDeferredMessages.back();
    // Timer messages in a row are one.
    if (message == Msg::Timer && newest && newest->mMessage == Msg::Timer)
        return DefaultHandling(window, message, wParam, lParam);
    bool queue = true;
    // Once a close waits, nothing stale may overtake it.
    if (newest && newest->mMessage == Msg::Close)
        queue = false;
    else if (IsColorChange(message))
        queue = std::none_of(mDeferredMessages.begin(), mDeferredMessages.end(),
                             [](const DeferredMessage& waiting)
                             { return IsColorChange(waiting.mMessage); });
    if (queue)
        mDeferredMessages.push_back(DeferredMessage{window, message, wParam, lParam});

    switch (message)
    {
    case Msg::Size:
        mMinimizedNow = wParam == platform::SizeKind::Minimized;
        break;
    case Msg::SysKeyDown:
        // Alt+F4 still closes, through the default handling.
        if (wParam != uintptr_t(Key::F4))
            return 0;
        break;
    case Msg::Close:
        // Whether to close is decided when the queue reaches it.
        return 0;
    default:
        break;
    }
    return DefaultHandling(window, message, wParam, lParam);
}

intptr_t DudiAppBase::DefaultHandling(platform::Window* window, uint32_t message, uintptr_t wParam,
                                      intptr_t lParam)
{
    if (message == mNotifyMessage && mNotifyMessage != 0 && window == mMainWindow)
    {
        OnNotifyMessage(wParam, lParam);
        return 0;
    }
    return DefaultWindowProc(window, message, wParam);
}

bool DudiAppBase::InputPass()
{
    PumpWindowMessages();
    return DrainMessageQueue();
}

void DudiAppBase::PumpWindowMessages()
{
    if (mDisplayHost)
        mDisplayHost->ShowPending();
    while (!mShutdown)
    {
        uint32_t wParam = 0;
        uint32_t lParam = 0;
        if (mInstanceMutex && mInstanceMutex->TakeNotification(wParam, lParam))
        {
            if (mMainWindow)
                MainWindowProc(mMainWindow, mNotifyMessage, wParam, lParam);
            continue;
        }
        platform::Message message;
        if (!mMessageSource || !mMessageSource->Next(message))
            return;
        // A message taken out after the quit is dropped.
        if (mShutdown)
            return;
        platform::Window* window = message.window ? message.window : mMainWindow;
        if (window)
            MainWindowProc(window, message.message, message.wParam, message.lParam);
    }
}

bool DudiAppBase::DrainMessageQueue()
{
    if (mDeferredMessages.empty())
        return false;
    const DeferredMessage deferred = mDeferredMessages.front();
    mDeferredMessages.pop_front();
    // During demo playback the recorded input stands in for the live input; the keys
    // drive the playback itself.
    if (!mPlayingDemo)
    {
        DispatchDeferred(deferred);
    }
    else if (mDemoPrompt != DemoPrompt::None && IsPromptInput(deferred.mMessage))
    {
        int x = SignedLow(deferred.mLParam);
        int y = SignedHigh(uintptr_t(deferred.mLParam));
        if (IsMouseMessage(deferred.mMessage))
            mWidgetManager->RemapMouse(x, y);
        if (!DemoPromptInput(deferred.mMessage, deferred.mWParam, x, y) &&
            deferred.mMessage == Msg::KeyDown)
            HandleDebugKey(int(deferred.mWParam));
    }
    else if (deferred.mMessage == Msg::Char)
        DemoPlaybackKey(wchar_t(deferred.mWParam));
    else if (deferred.mMessage == Msg::KeyDown || deferred.mMessage == Msg::SysKeyDown)
        HandleDebugKey(int(deferred.mWParam));
    if (deferred.mMessage == Msg::Close && deferred.mWindow &&
        (deferred.mWindow == mMainWindow || deferred.mWindow == mHiddenWindow))
    {
        if (!mPlayingDemo)
            DemoRecordInput(DemoEvent::Long(DemoCommand::Close));
        HandleCloseRequest();
    }
    return !mDeferredMessages.empty();
}

void DudiAppBase::DispatchDeferred(const DeferredMessage& deferred)
{
    platform::Window* window = deferred.mWindow;
    const uintptr_t wParam = deferred.mWParam;
    switch (deferred.mMessage)
    {
    case Msg::ActivateApp:
        if (window != mMainWindow || mCrashed || mShutdown)
            break;
        DemoRecordInput(DemoEvent::Flag(DemoCommand::Active, mActive));
        ApplyActivation();
        break;
    case Msg::Move:
        if (window && window == mMainWindow)
            KeepWindowPlace();
        break;
    case Msg::Size:
    {
        const bool minimized = wParam == platform::SizeKind::Minimized;
        if (window && window == mMainWindow)
        {
            DemoRecordInput(DemoEvent::Flag(DemoCommand::Minimized, minimized));
            ApplyMinimized(minimized);
        }
        else
        {
            UpdateActiveState();
        }
        if (wParam == platform::SizeKind::Maximized)
            ChangeScreenMode(false);
        break;
    }
    case Msg::SysColorChange:
    case Msg::DisplayChange:
        mWidgetManager->SysColorChangedAll();
        mWidgetManager->MarkAllDirty();
        break;
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        mLastInputTime = mLastTimerTick;
        if (deferred.mMessage == Msg::SysKeyDown && wParam == uintptr_t(Key::Return) &&
            !mForceFullScreen && !mNoFullScreen)
        {
            // Alt+Enter switches between windowed and full screen and goes no further.
            ChangeScreenMode(!mWindowed);
            ClearKeyStates();
            break;
        }
        if (mDebugKeysEnabled && HandleDebugKey(int(wParam)))
            break;
        DemoRecordInput(DemoEvent::Key(DemoCommand::KeyDown, int(wParam)));
        mWidgetManager->KeyDown(int(wParam));
        break;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
        mLastInputTime = mLastTimerTick;
        DemoRecordInput(DemoEvent::Key(DemoCommand::KeyUp, int(wParam)));
        mWidgetManager->KeyUp(int(wParam));
        break;
    case Msg::Char:
        mLastInputTime = mLastTimerTick;
        DemoRecordInput(DemoEvent::Character(wchar_t(wParam)));
        mWidgetManager->KeyChar(wchar_t(wParam));
        break;
    case Msg::Timer:
        if (mLoopRunning && !mCrashed)
            HandleTimer(window);
        break;
    case Msg::MouseWheel:
    {
        // Notches, a partial one counting as none.
        const int notches = int8_t(SignedHigh(wParam) / platform::kWheelDelta);
        DemoEvent wheel = DemoEvent::Long(DemoCommand::MouseWheel);
        wheel.button = notches;
        DemoRecordInput(wheel);
        mWidgetManager->MouseWheel(notches);
        break;
    }
    default:
        if (IsMouseMessage(deferred.mMessage) && !mCrashed)
            HandleDeferredMouse(deferred);
        break;
    }
}

void DudiAppBase::HandleDeferredMouse(const DeferredMessage& deferred)
{
    int x = SignedLow(deferred.mLParam);
    int y = SignedHigh(uintptr_t(deferred.mLParam));
    mWidgetManager->RemapMouse(x, y);
    mLastInputTime = mLastTimerTick;
    const auto click =
        std::find_if(std::begin(kClicks), std::end(kClicks),
                     [&](const Click& entry) { return entry.message == deferred.mMessage; });
    const bool isButton = click != std::end(kClicks);
    DemoRecordMouse(x, y, isButton ? click->clickCode : 0, isButton, isButton && click->down);
    mWidgetManager->MouseMove(x, y);
    if (!mMouseInWindow)
    {
        mMouseInWindow = true;
        ApplyCursor();
    }
    if (!isButton)
        return;
    platform::Window* window = deferred.mWindow;
    if (click->down)
    {
        if (window)
            window->CaptureMouse();
        mWidgetManager->MouseDown(x, y, click->clickCode);
        return;
    }
    // The window keeps the mouse until the last held button is let go of.
    if (window && (mWidgetManager->mDownButtons & ~click->button) == 0)
        window->ReleaseMouse();
    mWidgetManager->MouseUp(x, y, click->clickCode);
}

void DudiAppBase::HandleTimer(platform::Window* window)
{
    const uint32_t now = platform::GetClock().TickMs();
    if (now - mLastTimerTick > kTimerGapMs)
        mTimerResumeTick = now;
    mLastTimerTick = now;
    CheckPendingUrl(now);
    if (!window || !mMessageSource)
        return;

    // Over the display area: what the display presents on, from the client area's
    // top-left pixel; it is larger than the logical screen when the frame is scaled up.
    const platform::Point origin = window->ClientOrigin();
    const platform::Point mouse = mMessageSource->MousePosition();
    const int width = mDisplay ? mDisplay->mDisplayWidth : mWidth;
    const int height = mDisplay ? mDisplay->mDisplayHeight : mHeight;
    const bool over = mMessageSource->MouseWindow() == window->Id() && mouse.x >= origin.x &&
                      mouse.y >= origin.y && mouse.x < origin.x + width &&
                      mouse.y < origin.y + height;
    if (over == mMouseInWindow)
        return;
    // Both ways, so that playback shows the cursor the recorded run showed.
    DemoRecordInput(DemoEvent::Long(over ? DemoCommand::MouseEnter : DemoCommand::MouseLeave));
    if (!over)
        mWidgetManager->MouseExit();
    mMouseInWindow = over;
    ApplyCursor();
}

void DudiAppBase::ApplyActivation()
{
    UpdateActiveState();
    // The browser took the foreground: the page opened.
    if (!mActive && mOpeningUrl)
    {
        const std::string url = mUrl;
        UrlOpened(url);
    }
    if (mActive && !mWindowed)
        mWidgetManager->MarkAllDirty();
}

void DudiAppBase::ApplyMinimized(bool minimized)
{
    if (!mShutdown && minimized != mMinimized)
    {
        mMinimized = minimized;
        if (minimized)
        {
            if (mMuteWhenInactive)
                Silence(true);
        }
        else
        {
            if (mMuteWhenInactive)
                Unsilence(true);
            mWidgetManager->MarkAllDirty();
        }
    }
    UpdateActiveState();
}

void DudiAppBase::UpdateActiveState()
{
    const bool active = mActive && !mMinimized;
    if (active == mAppliedActive)
        return;
    mAppliedActive = active;
    if (active)
    {
        if (mMuteWhenInactive)
            Unsilence(true);
        mWidgetManager->AppGotFocus();
        OnGotFocus();
        return;
    }
    if (mMuteWhenInactive)
        Silence(true);
    mWidgetManager->AppLostFocus();
    OnLostFocus();
    if (mMainWindow)
        mMainWindow->ReleaseMouse();
    mWidgetManager->FlushMouseUps();
}

void DudiAppBase::ClearKeyStates()
{
    std::fill(std::begin(mWidgetManager->mKeyDown), std::end(mWidgetManager->mKeyDown), false);
    mCtrlDown = false;
    mAltDown = false;
}

bool DudiAppBase::IsSysCharHandled(wchar_t character)
{
    // No complaint for Alt+Enter and Alt+R.
    return character == L'\r' || character == L'r' || character == L'R';
}

bool DudiAppBase::ScreenSaverInputFilter(platform::Window* window, uint32_t message,
                                         uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (mSaverClosing)
        return false;
    switch (message)
    {
    case Msg::Create:
        if (!mSaverMouseKnown && mMessageSource)
        {
            mSaverMouseKnown = true;
            mSaverMouseX = mMessageSource->MousePosition().x;
            mSaverMouseY = mMessageSource->MousePosition().y;
        }
        return false;
    case Msg::ActivateApp:
        if (wParam == 0)
            CloseScreenSaver(window);
        return false;
    case Msg::Close:
    case Msg::KeyDown:
    case Msg::SysKeyDown:
    case Msg::LButtonDown:
    case Msg::RButtonDown:
    case Msg::MButtonDown:
        CloseScreenSaver(window);
        return false;
    case Msg::MouseMove:
    {
        // On the desktop, so that moves count alike in any window.
        const platform::Point origin = window->ClientOrigin();
        const int x = origin.x + SignedLow(lParam);
        const int y = origin.y + SignedHigh(uintptr_t(lParam));
        if (x != mSaverMouseX || y != mSaverMouseY)
        {
            ++mSaverMouseMoves;
            mSaverMouseX = x;
            mSaverMouseY = y;
        }
        if (mSaverMouseMoves <= kSaverMovesAllowed)
        {
            result = 0;
            return true;
        }
        CloseScreenSaver(window);
        return false;
    }
    default:
        return false;
    }
}

void DudiAppBase::CloseScreenSaver(platform::Window* window)
{
    // This desktop has no screen-saver password to ask for: activity simply closes.
    if (mMainWindow && window != mMainWindow)
        return;
    mSaverClosing = true;
    if (mMessageSource)
        mMessageSource->Post(platform::Message{window, Msg::Close, 0, 0});
}

void DudiAppBase::LogScreenSaverError(const std::string& text)
{
    FILE* file = platform::OpenFile("ScrError.txt", mScreenSaverLogStarted ? "a+" : "w");
    if (!file)
        return;
    mScreenSaverLogStarted = true;
    std::fprintf(file, "%s %s %u\n", text.c_str(), platform::LocalTimeOfDay().c_str(),
                 platform::GetClock().TickMs());
    std::fclose(file);
}

} // namespace Dudi
