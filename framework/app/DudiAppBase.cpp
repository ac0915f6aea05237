// Construction and destruction of the application object, and its dialog listener.
#include "DudiAppBase.h"

#include "CrashCatcher.h"
#include "DebugOverlays.h"

#include "core/PathHelpers.h"

#include "graphics/DDInterface.h"
#include "platform/files/Folders.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"
#include "platform/video/DisplayHost.h"
#include "platform/video/DisplayLoss.h"
#include "platform/window/Cursors.h"
#include "platform/window/MessageSource.h"
#include "platform/window/Window.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

DudiAppBase* gDudiAppBase = nullptr;

namespace
{
constexpr int kYesButton = 1000;
constexpr int kNoButton = 1001;
constexpr int kYesOffset = 2000;
constexpr int kNoOffset = 3000;
} // namespace

DudiAppBase::DudiAppBase()
{
    // A copy of the program started to show a crash report does nothing else.
    CrashCatcher::RunViewerIfAsked();
    gDudiAppBase = this;
    CrashCatcher::UseViewer(true);
    gImageHost = this;
    gDialogHost = this;
    // Optional: without the system's codec JPEG 2000 files read as nothing. Quitting frees it.
    ImageLib::LoadJ2KCodec();

    mStartFolder = RemoveTrailingSlash(platform::ExecutableFolder());
    mProductVersion = ReadProductVersion(platform::ExecutablePath());
    platform::Clock& clock = platform::GetClock();
    mConstructionTick = clock.TickMs();
    mLastPresentTime = clock.TimerMs();
    mNextPresentTime = mLastPresentTime;

    // Additive drawing adds two 8-bit channels and looks the sum up here.
    for (int i = 0; i < 512; ++i)
        mSaturationTable[i] = (unsigned char)(i < 256 ? i : 255);

    DefineString("DIALOG_BUTTON_OK", L"OK");
    DefineString("DIALOG_BUTTON_CANCEL", L"CANCEL");
    DefineString("UPDATE_CHECK_TITLE", L"Update Check");
    DefineString("UPDATE_CHECK_BODY",
                 L"Checking if there are any updates available for this product ...");
    DefineString("UP_TO_DATE_TITLE", L"Up to Date");
    DefineString("UP_TO_DATE_BODY",
                 L"There are no updates available for this product at this time.");
    DefineString("NEW_VERSION_TITLE", L"New Version");
    DefineString("NEW_VERSION_BODY",
                 L"There is an update available for this product.  Would you like to visit "
                 L"the web site to download it?");

    mDemoFileName = mDemoPrefix + ".dmo";
    mWidgetManager = new WidgetManager(this);
    mResourceManager = new ResourceManager(this);
    mMessageSource = std::make_unique<platform::MessageSource>();
}

DudiAppBase::~DudiAppBase()
{
    Quit();
    AskAboutHardware3D();
    // After the settings that quitting saved, so that the recording holds them too.
    SaveDemo();
    // Everything the end keeps is kept: a display lost from here on only ends the process.
    platform::SetDisplayLossHandler(nullptr);
    // The loading work may still use the images, the display and the managers.
    AwaitLoader();

    // While the windows are open: the desktop frees every cursor with the last of them.
    // Quitting has stopped the cursor from changing again.
    delete mHandCursor;
    mHandCursor = nullptr;
    delete mDragCursor;
    mDragCursor = nullptr;
    platform::GetCursors().ReleaseSystemCursors();
    if (mHiddenWindow)
    {
        mHiddenWindow->SetUserData(nullptr);
        delete mHiddenWindow;
        mHiddenWindow = nullptr;
    }
    DeleteDialogs();
    // What was queued for deletion after an update that never came.
    PurgeDeferredDeletes();
    delete mWidgetManager;
    mWidgetManager = nullptr;
    mOverlays.reset();
    // Its images, sounds and fonts go before the shared images and the sound manager.
    delete mResourceManager;
    mResourceManager = nullptr;
    DeleteSharedImages();
    // After every image of the application's own and before the windows and the
    // display host that it uses.
    delete mDisplay;
    mDisplay = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    if (mMainWindow)
    {
        mMainWindow->SetUserData(nullptr);
        delete mMainWindow;
        mMainWindow = nullptr;
    }

    if (gDudiAppBase == this)
    {
        gDudiAppBase = nullptr;
        CrashCatcher::UseViewer(false);
    }
    if (gImageHost == this)
        gImageHost = nullptr;
    if (gDialogHost == this)
        gDialogHost = nullptr;

    mInstanceMutex.reset();
}

void DudiAppBase::OnDialogButtonDown(int dialogId, int buttonId)
{
    if (buttonId == kYesButton)
        OnButtonPress(dialogId + kYesOffset);
    else if (buttonId == kNoButton)
        OnButtonPress(dialogId + kNoOffset);
}

void DudiAppBase::OnDialogButtonClick(int dialogId, int buttonId)
{
    if (buttonId == kYesButton)
        OnButtonClick(dialogId + kYesOffset);
    else if (buttonId == kNoButton)
        OnButtonClick(dialogId + kNoOffset);
}

} // namespace Dudi
