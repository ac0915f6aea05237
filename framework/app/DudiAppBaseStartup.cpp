// Start-up: settings, folders, command line, the single running copy, seeds, the window
// and the sound; and the one orderly way out, Quit.
#include "DudiAppBase.h"

#include "DemoCommand.h"
#include "DemoEvent.h"

#include "core/AppDataFolder.h"
#include "core/MersenneTwister.h"
#include "core/PakInterface.h"
#include "core/StringFormat.h"
#include "core/StringHelpers.h"

#include "graphics/DDInterface.h"
#include "platform/files/FileFind.h"
#include "platform/files/FileOpen.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/system/Clock.h"
#include "platform/system/CloseRequest.h"
#include "platform/system/CommandLine.h"
#include "platform/system/FaultCatcher.h"
#include "platform/system/SingleInstance.h"
#include "platform/video/DisplayDevice.h"
#include "platform/video/DisplayLoss.h"
#include "platform/window/WinCodes.h"
#include "resources/ImageLib.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace Dudi
{

namespace
{
// A start-up that cannot go on ends the process with this code.
constexpr int kStartupFailed = 1;
// A second copy that brought the running one to the front has done what it was started for.
constexpr int kHandedOver = 0;
// Used when -recnum gives no count, or a count of zero or less.
constexpr int kDefaultRecordedDemos = 5;

// Relative unless it names a drive ("C:...") or a root ("/...", "\\...").
bool IsRelativeName(const std::string& name)
{
    if (name.size() < 2)
        return true;
    // Example: "C:game.dmo" and "/x" are kept as given, while "demo.dmo" is placed in the app data
    // folder.
    if (name[0] == '/' || name[1] == ':')
        return false;
    return !(name.size() >= 3 && name[2] == '\\');
}

std::string InAppDataFolder(const std::string& name)
{
    return IsRelativeName(name) ? GetAppDataFolder() + name : name;
}

// A plain function, so it can be passed to the display-loss handler. It does nothing when no
// application exists.
void EndApplicationWithoutDisplay()
{
    if (gDudiAppBase)
        gDudiAppBase->EndWithoutDisplay();
}

// Text that is empty or not a number gives 0, which the -recnum and -playnum handling then
// corrects.
int DecimalValue(const std::string& text)
{
    return int(std::strtol(text.c_str(), nullptr, 10));
}
} // namespace

void DudiAppBase::Initialize()
{
    // Recorded even when shutting down, because Quit compares against it to tell which thread is
    // calling.
    mPrimaryThreadId = std::this_thread::get_id();
    mPrimaryThreadNumber = platform::CurrentThreadNumber();
    if (mShutdown)
        return;
    platform::WatchCloseSignals();
    platform::SetDisplayLossHandler(&EndApplicationWithoutDisplay);
    OnInitStart();
    // Settings are loaded before the command line is read, so an option such as -nosound overrides
    // the stored NoSound value.
    LoadRegistrySettings();

    const std::string appData = platform::AppDataRoot(mCompanyName, mProductName);
    if (appData.empty())
        SetNoAppDataFolder();
    else
        SetAppDataFolder(appData);
    mDemoFileName = InAppDataFolder(mDemoFileName);

    if (!mCommandLineParsed)
        ReadCommandLine();
    // The oldest numbered demo is removed only here, once recording is confirmed and the limit is
    // known.
    if (mRecordingDemo && mDemoRecordLimit > 0)
        PickDemoSlot(mDemoPrefix, mDemoRecordLimit, true);
    // Playback puts back the InProgress value that LoadRegistrySettings just overwrote with 1.
    if (mPlayingDemo)
        UndoRunMark();
    // A screen saver may run alongside another copy.
    if (mScreenSaverMode)
        mSingleInstance = false;
    if (!HandleChangeDir(mStartFolder))
        platform::ChangeWorkingFolder(mStartFolder);
    if (gPakInterface)
        gPakInterface->MountPakFile("main.pak");

    mNotifyMessage = platform::WindowMessage::RegisteredFirst;
    mInstanceMutex =
        std::make_unique<platform::SingleInstance>(mProductName + "Mutex", "Notify" + mProductName);
    // OnSecondInstance may end the process before anything else is created.
    if (!mInstanceMutex->Acquire())
        OnSecondInstance();

    platform::Clock& clock = platform::GetClock();
    // The framework's generator is seeded before the demo loads. The C library's generator gets
    // its own seed afterwards.
    mRandomSeed = int(clock.TickMs());
    SRand(unsigned(mRandomSeed));
    if (mPlayingDemo)
    {
        std::string error;
        if (!LoadDemo(error))
        {
            mPlayingDemo = false;
            ShowFatalError(error);
            QuitProcess(kStartupFailed);
        }
    }
    std::srand(clock.TickMs());

    CreateHiddenWindow();
    CreateBuiltInCursors();
    OnBeforeMainWindow();
    mWidgetManager->SetScreenMapping(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));
    // A screen that does not fit in a window forces full-screen mode.
    if (!ScreenFitsInWindow())
    {
        mWindowed = false;
        mForceFullScreen = true;
    }
    CreateMainWindow();
    if (mPlayingDemo)
    {
        // The recorded run's screen mode and refresh rate, for the rest of playback.
        DemoEvent mode;
        // If the recorded exchange is not available, playback keeps this run's own mode and
        // refresh rate.
        if (DemoTakeExchange(DemoCommand::DisplayMode, mode))
        {
            mWindowed = mode.flag;
            mRefreshRate = mode.refreshRate;
        }
    }

    if (!mSoundManager)
        mSoundManager = CreateSoundManager();
    // The levels loaded from the settings are applied only after the sound manager and music
    // player exist.
    SetEffectsLevel(mSfxVolume);
    mMusicInterface = CreateMusicPlayer(mHiddenWindow);
    SetMusicLevel(mMusicVolume);
    if (mScreenSaverMode)
        SelectCursor(CursorId::None);

    OnInitDone();
    mInitialized = true;
}

std::string DudiAppBase::CommandLineArguments(const std::string& commandLine)
{
    size_t nameEnd;
    if (!commandLine.empty() && commandLine[0] == '"')
    {
        nameEnd = commandLine.find('"', 1);
        if (nameEnd == std::string::npos)
            return std::string();
        ++nameEnd;
    }
    else
    {
        nameEnd = commandLine.find(' ');
        if (nameEnd == std::string::npos)
            return std::string();
    }
    const size_t blank = commandLine.find(' ', nameEnd);
    return blank == std::string::npos ? std::string() : commandLine.substr(blank + 1);
}

void DudiAppBase::ReadCommandLine()
{
    SplitCommandLine(CommandLineArguments(platform::ProcessCommandLine()));
    mCommandLineParsed = true;
}

// Example: -demofile="my demo.dmo" -nosound applies ("-demofile", "my demo.dmo") at the closing
// quote, then ("-nosound", "") at the last character. The quote characters themselves are not
// kept.
void DudiAppBase::SplitCommandLine(const std::string& arguments)
{
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool inValue = false;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const char c = arguments[i];
        bool tokenEnds = false;
        if (c == '"')
        {
            inQuotes = !inQuotes;
            tokenEnds = !inQuotes;
        }
        else if (c == ' ' && !inQuotes)
        {
            tokenEnds = true;
        }
        else if (c == '=')
        {
            inValue = true;
        }
        else
        {
            (inValue ? value : name) += c;
        }
        // The last character also ends a token, so a final option without a trailing space still
        // applies; empty names, as from doubled spaces, are skipped.
        if ((tokenEnds || i + 1 == arguments.size()) && !name.empty())
        {
            ApplyCommandLineOption(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

void DudiAppBase::ApplyCommandLineOption(const std::string& name, const std::string& value)
{
    // -play, -record, -recnum and -playnum each clear the other mode, so the last one on the line
    // wins.
    if (name == "-play")
    {
        mPlayingDemo = true;
        mRecordingDemo = false;
    }
    else if (name == "-record")
    {
        mRecordingDemo = true;
        mPlayingDemo = false;
    }
    else if (name == "-recnum")
    {
        // Example: -recnum=3 with files numbered up to 7 names the new recording prefix8.dmo; with
        // no files it is prefix1.dmo.
        int count = DecimalValue(value);
        if (count <= 0)
            count = kDefaultRecordedDemos;
        // The oldest goes only once start-up knows that this run records.
        const int newest = PickDemoSlot(mDemoPrefix, count, false);
        mDemoFileName = InAppDataFolder(mDemoPrefix + StrFormat("%d.dmo", newest + 1));
        mDemoRecordLimit = count;
        mRecordingDemo = true;
        mPlayingDemo = false;
    }
    else if (name == "-playnum")
    {
        // -playnum=1 plays the newest demo and -playnum=2 the one before it. Example: newest 7 and
        // -playnum=2 gives prefix6.dmo.
        int back = DecimalValue(value) - 1;
        if (back < 0)
            back = 0;
        const int newest = PickDemoSlot(mDemoPrefix, back, false);
        // Played from the folder the numbered demos are recorded in and searched in.
        mDemoFileName = InAppDataFolder(mDemoPrefix + StrFormat("%d.dmo", newest - back));
        mPlayingDemo = true;
        mRecordingDemo = false;
    }
    else if (name == "-demofile")
    {
        mDemoFileName = InAppDataFolder(value);
    }
    else if (name == "-crash")
    {
        RunCrashReport();
    }
    else if (name == "-screensaver")
    {
        mScreenSaverMode = true;
    }
    else if (name == "-changedir")
    {
        mStartFolder = value;
    }
    else if (name == "-nosound")
    {
        mNoSound = true;
    }
    else
    {
        // Any unknown option ends start-up.
        ShowFatalError(
            LookupString("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ") +
            StringToWString(name));
        QuitProcess(kStartupFailed);
    }
}

// Gathers N from each file named prefixN.dmo. The sorted set makes begin the lowest and rbegin the
// highest number; no files gives 0. At the limit, deleting the lowest leaves room for the new
// recording.
int DudiAppBase::PickDemoSlot(const std::string& prefix, int limit, bool deleteOldest)
{
    const std::string folder = GetAppDataFolder();
    std::set<int> numbers;
    for (const platform::FoundFile& file : platform::FindFiles(folder + prefix + "*.dmo"))
    {
        int number = 0;
        if (file.name.compare(0, prefix.size(), prefix) == 0 &&
            std::sscanf(file.name.c_str() + prefix.size(), "%d.dmo", &number) == 1)
            numbers.insert(number);
    }
    if (numbers.empty())
        return 0;
    if (deleteOldest && int(numbers.size()) >= limit)
        platform::RemoveFile(
            platform::ResolvePath(folder + prefix + StrFormat("%d.dmo", *numbers.begin())));
    return *numbers.rbegin();
}

void DudiAppBase::OnSecondInstance()
{
    // With single-instance checking off, the second copy simply carries on starting up.
    if (!mSingleInstance)
        return;
    // A copy that cannot reach the running one started nothing that the user sees.
    const bool handedOver = mNotifyMessage != 0 && mInstanceMutex->Notify(0, 0);
    QuitProcess(handedOver ? kHandedOver : kStartupFailed);
}

void DudiAppBase::OnNotifyMessage(uintptr_t wParam, intptr_t /*lParam*/)
{
    if (wParam == 0)
        RaiseMainWindow();
}

void DudiAppBase::HandleCloseRequest()
{
    if (!CanCloseNow())
        return;
    // During playback, registry reads and writes made after this no longer take events from the
    // recording.
    mDemoClosing = true;
    Quit();
}

void DudiAppBase::Quit()
{
    // Off the primary thread, Quit only leaves a request. Before Initialize has recorded an id,
    // any thread may quit.
    if (mPrimaryThreadId != std::thread::id() && std::this_thread::get_id() != mPrimaryThreadId)
    {
        mQuitRequested = true;
        return;
    }
    // Calls after the first do nothing, so shutdown runs once.
    if (mShutdown)
        return;
    mLeaveNestedLoops = true;
    mShutdown = true;
    OnQuitStart();
    // The user's volumes are restored before SaveRegistrySettings runs further down.
    RestoreUserVolumes();
    AwaitCursorThread();
    if (mMusicInterface)
        mMusicInterface->StopAllMusic();
    if (!mCurrentlyWindowed && mDisplay && mDisplay->mDD)
        mDisplay->mDD->RestoreDisplayMode();
    HideMainWindow();
    if (mRegistryLoaded)
        SaveRegistrySettings();
    ImageLib::FreeJ2KCodec();
}

// Used when the display is lost: it skips window, music and cursor handling, but still saves the
// settings and the demo.
void DudiAppBase::EndWithoutDisplay()
{
    mShutdown = true;
    RestoreUserVolumes();
    if (mRegistryLoaded)
        SaveRegistrySettings();
    SaveDemo();
}

void DudiAppBase::RestoreUserVolumes()
{
    // Only playback replaces the user's levels, so only playback has saved ones to restore.
    if (!mPlayingDemo)
        return;
    SetMusicLevel(mSavedMusicVolume);
    SetEffectsLevel(mSavedSfxVolume);
}

void DudiAppBase::QuitProcess(int exitCode)
{
    // The settings changed so far are kept, as they would be at an orderly end.
    if (gDudiAppBase)
        gDudiAppBase->FlushSettings();
    // std::exit runs static destructors but does not unwind the caller's stack.
    std::exit(exitCode);
}

} // namespace Dudi
