// The application's resource groups: starting a group's loading run, the loading work
// that fills the current resource manager on the loader thread, and the report of a
// resource error, which waits for the primary thread when it is met off it.
#include "DudiAppBase.h"

#include "graphics/DDInterface.h"
#include "platform/video/DisplayDevice.h"
#include "resources/ResourceManager.h"

namespace Dudi
{

void DudiAppBase::StartLoadingGroup(const std::string& group)
{
    mLoadingTotal = mResourceManager ? mResourceManager->GetNumResources(group) : 0;
    mLoadingProgress = 0;
    mLoadingFailed = false;
    mLoaderStarted = false;
    mLoaderFinished = false;
    mLoadingComplete = false;
    // A playback completes this run, too, at the update the recording completed it.
    mDemoLoadingComplete = false;
    StartLoader();
}

bool DudiAppBase::LoadResourceGroup(const std::string& group)
{
    if (!mResourceManager)
        return false;
    mResourceManager->StartLoadResources(group);
    while (mResourceManager->LoadNextResource())
    {
        ++mLoadingProgress;
        if (mShutdown)
            return false;
    }
    if (!mResourceManager->HadError())
        return true;
    ReportResourceError(false);
    mLoadingFailed = true;
    return false;
}

void DudiAppBase::ReportResourceError(bool endProcess)
{
    ShowFatalError(mResourceManager ? mResourceManager->GetErrorText() : std::string());
    if (!endProcess)
        return;
    if (!mCurrentlyWindowed && mDisplay && mDisplay->mDD)
        mDisplay->mDD->RestoreDisplayMode();
    // The program cannot go on without its resources: a failed start.
    QuitProcess(1);
}

bool DudiAppBase::DeferOffPrimaryThread(const std::wstring& text)
{
    if (OnPrimaryThread())
        return false;
    std::lock_guard<std::mutex> hold(mPendingErrorsLock);
    mPendingErrors.push_back(text);
    return true;
}

void DudiAppBase::ShowPendingErrors()
{
    std::vector<std::wstring> errors;
    {
        std::lock_guard<std::mutex> hold(mPendingErrorsLock);
        errors.swap(mPendingErrors);
    }
    for (const std::wstring& text : errors)
        ShowFatalError(text);
}

} // namespace Dudi
