// The cursor thread: follows the mouse every 10 ms and moves the display's software
// cursor on the screen between presents, so that a custom cursor stays smooth however
// slowly frames are drawn. It calls no SDL: the mouse position comes from the primary
// thread's input, the screen from the display under its lock.
#include "DudiAppBase.h"

#include "graphics/DDInterface.h"
#include "platform/system/Clock.h"
#include "platform/system/Threads.h"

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
        const int x = mPlayingDemo ? mDemoMouseX : mMouseX.load();
        const int y = mPlayingDemo ? mDemoMouseY : mMouseY.load();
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
