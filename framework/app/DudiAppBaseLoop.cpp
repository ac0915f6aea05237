// The main loop: input passes and timing passes, 100 updates a second of game time with
// a capped catch-up, drawing and presenting, sleeping when ahead, pacing while the
// loader works, recovering a lost display, pausing under the screen saver, demo
// fast-forward, and the deferred deletion of widgets.
#include "DudiAppBase.h"

#include "DemoCommand.h"
#include "DemoEvent.h"

#include "core/StringFormat.h"

#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/IdleMonitor.h"
#include "platform/system/MessageBoxes.h"
#include "platform/system/Threads.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{

namespace
{
// The most game time a stall can leave to catch up: 20 updates.
constexpr double kMaxAccumulatedMs = 200.0;
// A frame is presented at least this often, changed or not.
constexpr uint32_t kPresentEveryMs = 1000;
constexpr uint32_t kIdleCheckEveryMs = 1000;
constexpr uint32_t kScreenSaverReadingEveryMs = 10000;
// While loading, a timing pass gives the loader up to this much time...
constexpr int kMaxLoaderYieldMs = 250;
// ...and presents are at least max(draw time, 15) + 35 ms apart.
constexpr int kMinLoadingDrawMs = 15;
constexpr int kLoadingPresentGapMs = 35;
constexpr uint32_t kRecoveryRetryMs = 1000;
constexpr uint32_t kFastForwardDrawEveryMs = 1000;

// Signed difference of two wrapping timer values: positive when now is later.
int32_t Since(uint32_t now, uint32_t then)
{
    return int32_t(now - then);
}

uint32_t Timer()
{
    return platform::GetClock().TimerMs();
}
} // namespace

void DudiAppBase::RunUntilQuit()
{
    if (mShutdown)
        return;
    StartCursorThread();
    if (mStartLoaderOnRun)
        StartLoader();
    ShowMainWindow();

    const uint32_t start = Timer();
    mLoopRunning = true;
    mLastDisplayChangeTime = start;
    mLastInputTime = start;
    mLastTimerTick = start;
    PumpLoop();
    PurgeDeferredDeletes();
    mLoopRunning = false;
    AwaitLoader();

    const uint32_t elapsed = Timer() - start;
    platform::DebugOutput(StrFormat("Seconds       = %g\r\n", elapsed / 1000.0));
    platform::DebugOutput(StrFormat("Sleep Count   = %d\r\n", mSleepCount));
    platform::DebugOutput(StrFormat("Update Count  = %d\r\n", mUpdateCount));
    platform::DebugOutput(StrFormat("Draw Count    = %d\r\n", mDrawCount.load()));
    platform::DebugOutput(StrFormat("Draw Time     = %d\r\n", mDrawTime));
    platform::DebugOutput(StrFormat("Screen Blt    = %d\r\n", mLastPresentDuration));
    const int frameTime = mDrawTime + mLastPresentDuration;
    if (frameTime > 0)
        platform::DebugOutput(StrFormat("Avg FPS       = %d\r\n", mDrawCount * 1000 / frameTime));

    OnRunDone();
    SaveRegistrySettings();
}

void DudiAppBase::PumpLoop()
{
    while (!mShutdown)
    {
        mLeaveNestedLoops = false;
        StepUntilUpdated();
    }
}

bool DudiAppBase::StepUntilUpdated()
{
    for (;;)
    {
        bool updated = false;
        if (!StepOnce(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool DudiAppBase::StepOnce(bool* updated)
{
    if (updated)
        *updated = false;
    if (mLeaveNestedLoops)
        return false;
    if (mLoopPhase == 3)
        mLoopPhase = 0;
    ++mStepDepth;
    if (mLoopPhase == 0)
    {
        if (!InputPass())
            mLoopPhase = 1;
    }
    else if (mPauseState == 2)
    {
        platform::GetClock().SleepMs(uint32_t(mUpdatePeriod));
        mLoopPhase = 3;
    }
    else if (mPauseState == 1)
    {
        // One last frame before the pause.
        mPauseState = 2;
        TryFrameUpdate();
        SmoothUpdate(1.0f);
        DrawIfNeeded();
    }
    else
    {
        const int before = mUpdateCount;
        TimeAndRunFrame(true);
        if (updated && mUpdateCount != before)
            *updated = true;
    }
    --mStepDepth;
    FlushSettingsAfterStep();
    return true;
}

bool DudiAppBase::TimeAndRunFrame(bool allowSleep)
{
    platform::Clock& clock = platform::GetClock();
    const double step = mUpdatePeriod / mSpeed;

    if (mQuitRequested || (mStopAfterUpdates > 0 && mUpdateCount >= mStopAfterUpdates))
        Quit();
    // A run that stops by itself also stops where the demo it plays does.
    if (mStopAfterUpdates > 0 && DemoPlaybackFinished())
        Quit();
    if (mPlayingDemo && mDemoPrompt != DemoPrompt::None)
        return HoldForDemoPrompt(allowSleep);
    if (mPlayingDemo && FastForwardDemo())
        return true;

    if (!mDemoPaused && mSpeed > 0)
    {
        const uint32_t passStart = clock.TimerMs();
        int slept = 0;
        AccumulateFrameTime();
        if (mLoopPhase == 1 && mScreenSaverRunning)
        {
            // Paused under the screen saver: no game time piles up, input passes go on,
            // and each pass watches for the user's return and then sleeps a step.
            mLoopPhase = 3;
            mUpdatesWithoutDraw = 0;
            ResetFrameClock();
            DrawIfNeeded();
            if (!allowSleep)
                return false;
            ++mSleepCount;
            clock.SleepMs(uint32_t(step));
            slept = int(step);
        }
        else if (mLoopPhase == 1)
        {
            ++mUpdatesWithoutDraw;
            bool draw;
            if (mUpdatesWithoutDraw >= int(std::ceil(mSpeed * 10)) && mLoadingComplete)
            {
                draw = true;
            }
            else if (mTimeAccumulator < step)
            {
                draw = true;
            }
            else if (TryFrameUpdate())
            {
                draw = false;
                mLoopPhase = 2;
                mUpdatedSinceDraw = true;
            }
            else
            {
                // Refused (playback held at its end, or waiting for the loading to agree
                // with the recording): no game time passed, so none is left to catch up,
                // and the passes wait as idle ones do.
                draw = true;
                mTimeAccumulator = 0.0;
                mUpdatedSinceDraw = true;
            }
            if (draw)
            {
                mLoopPhase = 3;
                mUpdatesWithoutDraw = 0;
                if (mUpdatedSinceDraw)
                {
                    DrawIfNeeded();
                }
                else
                {
                    const int rest = int(step - mTimeAccumulator);
                    if (rest > 0)
                    {
                        if (!allowSleep)
                            return false;
                        ++mSleepCount;
                        clock.SleepMs(uint32_t(rest));
                        slept = rest;
                    }
                }
            }
        }
        else if (mLoopPhase == 2)
        {
            mLoopPhase = 3;
            PurgeDeferredDeletes();
            SmoothUpdate(1.0f);
            PurgeDeferredDeletes();
            mTimeAccumulator -= step;
        }

        if (mLoaderRunning)
        {
            // Twice the time this pass worked, less what it already slept.
            int yield = 2 * Since(clock.TimerMs() - uint32_t(slept), passStart) - slept;
            yield = std::min(yield, kMaxLoaderYieldMs);
            if (yield >= 0)
            {
                if (!allowSleep)
                    return false;
                clock.SleepMs(uint32_t(yield));
            }
        }
    }
    PurgeDeferredDeletes();
    return true;
}

bool DudiAppBase::FastForwardDemo()
{
    while (mUpdateCount < mDemoJumpTo || mDemoRunToEnd)
    {
        if (!mDemoMuted && !mDemoForceDraw)
        {
            mDemoMuted = true;
            Silence(true);
        }
        ResetFrameClock();
        if (!TryFrameUpdate())
        {
            // Nothing is left to run to at the recorded end.
            if (DemoPlaybackFinished())
            {
                mDemoRunToEnd = false;
                mDemoJumpTo = 0;
            }
            // The next step is an input pass, so that the keys and a close still work.
            mLoopPhase = 3;
            return true;
        }
        PurgeDeferredDeletes();
        SmoothUpdate(1.0f);
        PurgeDeferredDeletes();
        const uint32_t tick = platform::GetClock().TickMs();
        if (!mFastForwardDrawn)
        {
            mFastForwardDrawn = true;
            mLastFastForwardDraw = tick;
        }
        if (tick - mLastFastForwardDraw >= kFastForwardDrawEveryMs || mDemoForceDraw)
        {
            mDemoForceDraw = false;
            mLastFastForwardDraw = tick;
            DrawIfNeeded();
            mLoopPhase = 3;
            return true;
        }
    }
    if (mDemoMuted)
    {
        mDemoMuted = false;
        if (mSoundManager)
            mSoundManager->StopAllSounds();
        Unsilence(true);
    }
    return false;
}

void DudiAppBase::AccumulateFrameTime()
{
    const uint32_t now = Timer();
    if (mLastAccumulateTime != 0)
    {
        mTimeAccumulator += Since(now, mLastAccumulateTime);
        mTimeAccumulator = std::min(mTimeAccumulator, kMaxAccumulatedMs);
    }
    mLastAccumulateTime = now;
}

void DudiAppBase::ResetFrameClock()
{
    mTimeAccumulator = 0.0;
    mLastAccumulateTime = Timer();
}

bool DudiAppBase::TryFrameUpdate()
{
    if (mScreenSaverRunning)
        return false;
    if (mPlayingDemo)
    {
        // The input recorded after the previous update comes first.
        DemoReplayStep();
        const std::string fault = DemoStreamFault();
        if (!fault.empty())
        {
            mPlayingDemo = false;
            ShowMessageBox("The demo file " + mDemoFileName + " cannot be played on: " + fault +
                               ".",
                           "Demo Playback", platform::BoxType::Ok);
            Quit();
            return false;
        }
        if (mLoaderFinished && !mLoadingComplete && mDemoLoadingComplete)
            HandleLoadingCompleted();
        if (mLoadingComplete != mDemoLoadingComplete)
            return false;
        // Playback holds at the end of the recording.
        if (DemoPlaybackFinished())
            return false;
    }
    else if (mLoaderFinished && !mLoadingComplete)
    {
        DemoRecord(DemoEvent::Long(DemoCommand::LoadingComplete));
        HandleLoadingCompleted();
    }
    if (mShutdown)
        return false;
    FrameUpdate();
    return true;
}

void DudiAppBase::HandleLoadingCompleted()
{
    platform::SetCurrentThreadPriority(platform::ThreadPriority::Normal);
    mLoadingComplete = true;
    mLoaderRunning = false;
    ShowPendingErrors();
    LoadingThreadCompleted();
    if (mLoadingFailed)
        Quit();
}

void DudiAppBase::FrameUpdate()
{
    ++mUpdateCount;
    if (!mMinimized)
        mWidgetManager->UpdateFrame();
    if (mMusicInterface)
        mMusicInterface->Update();
    PurgeSharedImages();
}

void DudiAppBase::SmoothUpdate(float /*fraction*/) {}

bool DudiAppBase::SkipPresent()
{
    mUpdatedSinceDraw = false;
    mLastDrawSkipped = true;
    return false;
}

bool DudiAppBase::DrawIfNeeded()
{
    platform::Clock& clock = platform::GetClock();
    const uint32_t now = clock.TimerMs();
    if (mDisplayLost)
    {
        PresentScreen(nullptr);
        return SkipPresent();
    }
    UpdateOverlays();
    if (now - mLastIdleCheck > kIdleCheckEveryMs)
    {
        mLastIdleCheck = now;
        TrackIdleTime(now);
    }
    if (mScreenSaverRunning)
        return SkipPresent();

    mDrawing = true;
    const bool drew = mWidgetManager->DrawScreen();
    mDrawing = false;
    if (!drew && now - mLastPresentTime < kPresentEveryMs && !mForcePresent)
        return SkipPresent();
    if (Since(now, mNextPresentTime) < 0)
        return SkipPresent();

    ++mDrawCount;
    mLastDrawSkipped = false;
    mDrawTime += int(clock.TimerMs() - now);
    if (MemoryImage* screen = mWidgetManager->mScreenImage)
    {
        Graphics g(screen);
        DrawOverlays(g);
        DrawDemoPrompt(g);
    }
    if (mWaitForVSync && mCurrentlyWindowed && mDisplay)
    {
        // Presents one display frame apart.
        const uint32_t frame = mDisplay->mMillisecondsPerFrame;
        const uint32_t sinceLast = clock.TimerMs() - mLastPresentTime;
        if (sinceLast < frame)
            clock.SleepMs(frame - sinceLast);
    }

    mLastPresentTime = clock.TimerMs();
    PresentScreen(nullptr);
    AccumulateFrameTime();
    const uint32_t end = clock.TimerMs();
    mLastPresentDuration = int(end - mLastPresentTime);

    if (mLoaderStarted && !mLoaderFinished)
    {
        // Leave the loader most of the processor.
        mNextPresentTime +=
            uint32_t(std::max(Since(end, now), kMinLoadingDrawMs) + kLoadingPresentGapMs);
        if (Since(end, mNextPresentTime) >= 0)
            mNextPresentTime = end;
    }
    else
    {
        mNextPresentTime = end;
    }
    mUpdatedSinceDraw = false;
    mForcePresent = false;
    return true;
}

void DudiAppBase::PresentScreen(const Rect* area)
{
    if (mDrawing || mShutdown || mScreenSaverRunning)
        return;
    if (PresentDisplay(area))
    {
        mDisplayLost = false;
        mLastRecoveryTick = 0;
        return;
    }
    mDisplayLost = true;
    const uint32_t tick = platform::GetClock().TickMs();
    const bool due = mActive || (tick - mLastRecoveryTick > kRecoveryRetryMs && mCurrentlyWindowed);
    if (due && !mMinimizedNow && !mMinimized)
    {
        mLastRecoveryTick = tick;
        RecoverDisplay();
    }
}

void DudiAppBase::RecoverDisplay()
{
    mWidgetManager->mScreenImage = nullptr;
    if (mWindowed && !ScreenFitsInWindow())
    {
        if (mNoFullScreen)
        {
            ShowFatalError(LookupString("PLEASE_SET_COLOR_DEPTH",
                                        L"Please set your desktop color depth to 16 bit."));
            Quit();
        }
        else
        {
            mForceFullScreen = true;
            ChangeScreenMode(false);
        }
        return;
    }

    const int result = InitDisplay();
    if (mWindowed && result == RESULT_INVALID_COLORDEPTH)
    {
        if (mActive)
        {
            ChangeScreenMode(false);
            mForceFullScreen = true;
        }
    }
    else if (result == RESULT_3D_INIT_FAIL)
    {
        SetHardware3D(false, true);
    }
    else if (result == RESULT_OK)
    {
        ReInitImages();
        mWidgetManager->MarkAllDirty();
        mLastDisplayChangeTime = Timer();
    }
}

void DudiAppBase::TrackIdleTime(uint32_t now)
{
    platform::IdleMonitor& monitor = platform::GetIdleMonitor();
    // The desktop's screen saver may start over a windowed game once it has loaded; in
    // full screen, while loading and as a screen saver itself, the game holds it off.
    monitor.AllowScreenSaver(!mScreenSaverMode && mCurrentlyWindowed && mLoadingComplete);
    if (mScreenSaverMode || !mCurrentlyWindowed)
        return;
    if (now - mLastScreenSaverReading > kScreenSaverReadingEveryMs)
    {
        mLastScreenSaverReading = now;
        const platform::ScreenSaverSettings settings = monitor.ReadScreenSaverSettings();
        // Pause a little before the screen saver would start.
        const int64_t seconds = std::max<int64_t>(int64_t(settings.timeoutSeconds) - 2, 1);
        mScreenSaverTimeoutMs = uint32_t(seconds * 1000);
        mScreenSaverEnabled = settings.enabled;
        if (!settings.enabled)
            mScreenSaverRunning = false;
    }
    uint32_t lastInput = 0;
    if (monitor.LastInputTime(lastInput))
        mLastInputTime = Since(lastInput, now) > 0 ? now : lastInput;
    if (!mScreenSaverEnabled)
        return;

    const uint32_t idle = now - mLastInputTime;
    if (mScreenSaverRunning)
    {
        if (!monitor.ScreenSaverRunning() && idle < mScreenSaverTimeoutMs)
        {
            mScreenSaverRunning = false;
            mWidgetManager->MarkAllDirty();
        }
    }
    else if (idle > mScreenSaverTimeoutMs)
    {
        mScreenSaverRunning = true;
    }
}

void DudiAppBase::DeferDelete(Widget* widget)
{
    mDeferredDeletes.emplace_back(mStepDepth, widget);
}

void DudiAppBase::PurgeDeferredDeletes()
{
    for (auto entry = mDeferredDeletes.begin(); entry != mDeferredDeletes.end();)
    {
        // Queued by a step further out that is still running.
        if (entry->first < mStepDepth)
        {
            ++entry;
            continue;
        }
        Widget* widget = entry->second;
        entry = mDeferredDeletes.erase(entry);
        delete widget;
    }
}

} // namespace Dudi
