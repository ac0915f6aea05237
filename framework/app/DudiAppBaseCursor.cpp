// The mouse cursor: which one shows for the current cursor id, and the cursor thread,
// which follows the mouse every 10 ms and moves the display's software cursor on the
// screen between presents, so that a custom cursor stays smooth however slowly frames
// are drawn. The thread calls no SDL: the mouse position comes from the primary
// thread's input, the screen from the display under its lock.
#include "BuiltInCursors.h"
#include "DudiAppBase.h"

#include "graphics/DDInterface.h"
#include "platform/system/Clock.h"
#include "platform/system/Threads.h"
#include "platform/window/Cursors.h"

#include <chrono>
#include <system_error>

namespace Dudi
{

namespace
{
// In real time, whatever clock the loop runs on: a test's clock moves only when the
// loop sleeps on it.
constexpr std::chrono::milliseconds kCursorPeriod(10);
// A present due within this many milliseconds past a frame's time draws the cursor.
constexpr uint32_t kPresentSlackMs = 5;
} // namespace

namespace
{
using platform::SystemCursor;

// What the ids without a cursor of the application's own show.
SystemCursor SystemCursorFor(int cursorId)
{
    switch (cursorId)
    {
    case CursorId::Text:
        return SystemCursor::IBeam;
    case CursorId::CircleSlash:
        return SystemCursor::No;
    case CursorId::SizeAll:
        return SystemCursor::SizeAll;
    case CursorId::SizeNESW:
        return SystemCursor::SizeNESW;
    case CursorId::SizeNS:
        return SystemCursor::SizeNS;
    case CursorId::SizeNWSE:
        return SystemCursor::SizeNWSE;
    case CursorId::SizeWE:
        return SystemCursor::SizeWE;
    case CursorId::Wait:
        return SystemCursor::Wait;
    default:
        return SystemCursor::Arrow;
    }
}
} // namespace

void DudiAppBase::CreateBuiltInCursors()
{
    platform::Cursors& cursors = platform::GetCursors();
    if (!mHandCursor)
        mHandCursor = cursors.Make(HandCursorPicture()).release();
    if (!mDragCursor)
        mDragCursor = cursors.Make(DragCursorPicture()).release();
}

void DudiAppBase::SelectCursor(int cursorId)
{
    mCursorId = cursorId;
    ApplyCursor();
}

void DudiAppBase::SetCursorBitmap(int cursorId, Image* image)
{
    if (cursorId < 0 || cursorId >= kCursorCount)
        return;
    mCursorImages[cursorId] = image;
    ApplyCursor();
}

void DudiAppBase::UseCustomCursors(bool on)
{
    mCustomCursors = on;
    ApplyCursor();
}

void DudiAppBase::ApplyCursor()
{
    // Once shutting down the cursors are let go of (see the destructor) and not made again.
    if (!mDisplay || mShutdown)
        return;
    platform::Cursors& cursors = platform::GetCursors();
    if (mCrashed || !mMouseInWindow)
    {
        cursors.ShowSystem(SystemCursor::Arrow);
        return;
    }
    Image* image = mCursorId >= 0 && mCursorId < kCursorCount ? mCursorImages[mCursorId] : nullptr;
    if (image && (mPlayingDemo || mCustomCursors || mCursorId == CursorId::Custom))
    {
        if (mDisplay->SetCursorImage(image))
            mForcePresent = true;
        // During playback the desktop's cursor is the user's, who cannot steer the game.
        if (mPlayingDemo)
            cursors.ShowSystem(SystemCursor::No);
        else
            cursors.Hide();
        return;
    }
    if (mDisplay->SetCursorImage(nullptr))
        mForcePresent = true;
    switch (mCursorId)
    {
    case CursorId::Hand:
        cursors.Show(mHandCursor);
        break;
    case CursorId::Dragging:
        cursors.Show(mDragCursor);
        break;
    case CursorId::None:
    case CursorId::Custom:
        cursors.Hide();
        break;
    default:
        cursors.ShowSystem(SystemCursorFor(mCursorId));
        break;
    }
}

void DudiAppBase::StartCursorThread()
{
    if (mCursorThreadRunning)
        return;
    mCursorThreadRunning = true;
    platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
    // A thread of an earlier run has ended by now; it still has to be joined.
    if (mCursorThread.joinable())
        mCursorThread.join();
    try
    {
        mCursorThread = std::thread(CursorThreadEntry, this);
    }
    catch (const std::system_error&)
    {
        // The cursor then moves with the presents only.
        mCursorThreadRunning = false;
    }
}

void DudiAppBase::CursorThreadEntry(DudiAppBase* app)
{
    app->CursorThreadMain();
}

void DudiAppBase::CursorThreadMain()
{
    platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
    platform::Clock& clock = platform::GetClock();
    int drawnX = 0;
    int drawnY = 0;
    while (!mShutdown)
    {
        const int x = mPlayingDemo ? mDemoMouseX.load() : mMouseX.load();
        const int y = mPlayingDemo ? mDemoMouseY.load() : mMouseY.load();
        DDInterface* display = mDisplay;
        if (display && mDrawCount != 0)
        {
            drawnX = display->mCursorX;
            drawnY = display->mCursorY;
        }
        if (display && (x != drawnX || y != drawnY))
        {
            // No present due soon (one paced into the future while loading counts as far
            // off): move the cursor now; otherwise the next present draws it there.
            const uint32_t sincePresent = clock.TimerMs() - mNextPresentTime;
            if (sincePresent > display->mMillisecondsPerFrame + kPresentSlackMs)
            {
                display->SetCursorPos(x, y);
                drawnX = x;
                drawnY = y;
            }
            else
            {
                display->mNextCursorX = x;
                display->mNextCursorY = y;
            }
        }
        std::this_thread::sleep_for(kCursorPeriod);
    }
    mCursorThreadRunning = false;
}

void DudiAppBase::AwaitCursorThread()
{
    if (mCursorThread.joinable())
        mCursorThread.join();
}

} // namespace Dudi
