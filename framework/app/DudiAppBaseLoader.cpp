// The loader thread: runs the application's loading work beside the main loop and
// reports back through flags that the loop polls.
#include "DudiAppBase.h"

#include "core/StringFormat.h"

#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/Threads.h"

#include <system_error>

namespace Dudi
{

void DudiAppBase::StartLoader()
{
    if (mLoaderStarted)
        return;
    // A thread of an earlier loading run has finished by now; it still has to be joined.
    AwaitLoader();
    mLoaderRunning = true;
    // Drawing the loading screen stays responsive while the loader takes the rest.
    platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
    mLoaderStarted = true;
    try
    {
        mLoaderThread = std::thread(LoaderThreadMain, this);
    }
    catch (const std::system_error&)
    {
        // Nothing would ever load: the completion quits as after a failed load.
        platform::DebugOutput("The loader thread could not be started\r\n");
        mLoadingFailed = true;
        mLoaderFinished = true;
    }
}

void DudiAppBase::LoaderThreadMain(DudiAppBase* app)
{
    app->LoadingThreadProc();
    platform::DebugOutput(StrFormat("Resource Loading Time: %d\r\n",
                                    int(platform::GetClock().TickMs() - app->mConstructionTick)));
    app->mLoaderFinished = true;
}

void DudiAppBase::AwaitLoader()
{
    if (mLoaderThread.joinable())
        mLoaderThread.join();
}

double DudiAppBase::LoaderProgress()
{
    if (mLoadingComplete)
        return 1.0;
    if (!mLoaderStarted || mLoadingTotal == 0)
        return 0.0;
    const double progress = double(mLoadingProgress) / mLoadingTotal;
    return progress < 1.0 ? progress : 1.0;
}

} // namespace Dudi
