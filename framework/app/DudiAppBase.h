// The application object: one per process, created by the program entry as the
// game's own application class. It owns the application-wide settings and managers,
// the display among them, and carries the main loop; framework code reaches it through
// gDudiAppBase, images reach it as their host through gImageHost, image fonts load
// their images and show their errors through it as their FontHost, and resource
// managers load their groups through it as their ResourceHost.
#pragma once

#include "DemoFile.h"

#include "core/Buffer.h"
#include "graphics/DDImage.h"
#include "graphics/DisplayOwner.h"
#include "graphics/ImageHost.h"
#include "core/Rect.h"
#include "graphics/SharedImage.h"
#include "platform/files/SettingsStore.h"
#include "resources/ImageLib.h"
#include "resources/ResourceHost.h"
#include "widgets/ButtonListener.h"
#include "widgets/DialogHost.h"
#include "widgets/WidgetHost.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform
{
class Cursor;
class DisplayHost;
class MessageSource;
class SingleInstance;
class Window;
} // namespace platform

namespace Dudi
{

class DDImage;
class DDInterface;
struct DebugOverlays;
struct DemoEvent;
class Dialog;
class Graphics;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;

// A window message as the window procedure received it, waiting for the input pass.
struct DeferredMessage
{
    platform::Window* mWindow = nullptr;
    uint32_t mMessage = 0;
    uintptr_t mWParam = 0;
    intptr_t mLParam = 0;
};

class DudiAppBase : public ButtonListener,
                    public DialogHost,
                    public DisplayOwner,
                    public ImageHost,
                    public WidgetHost,
                    public ResourceHost
{
public:
    static constexpr int kCursorCount = CursorId::Count;

    DudiAppBase();
    virtual ~DudiAppBase();

    DudiAppBase(const DudiAppBase&) = delete;
    DudiAppBase& operator=(const DudiAppBase&) = delete;
    friend intptr_t MainWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam);

    // Dialog buttons 1000 (yes, OK) and 1001 (no, cancel) of dialog d reach the
    // application's own button operations as d + 2000 and d + 3000.
    void OnDialogButtonDown(int dialogId, int buttonId) override;
    void OnDialogButtonClick(int dialogId, int buttonId) override;
    // Makes the cursor (a CursorId) the current one.
    void SelectCursor(int cursorId) override;

    // Main loop (DudiAppBaseLoop.cpp).
    // The timing pass; false only when it would have slept and sleeping was not allowed.
    virtual bool TimeAndRunFrame(bool allowSleep);
    // One logic update; the game overrides it and calls it.
    virtual void FrameUpdate();
    // Handles loading completion, then runs one update; false when none ran.
    virtual bool TryFrameUpdate();
    virtual void SmoothUpdate(float fraction);
    // Queues the widget for deletion once the current step is over.
    virtual void DeferDelete(Widget* widget);
    // Runs the program until it quits.
    virtual void RunUntilQuit();
    // Draws the dirty widgets and presents; true when a frame was presented.
    virtual bool DrawIfNeeded();
    // Presents the screen image (all of it when area is null), or recovers a lost display.
    virtual void PresentScreen(const Rect* area);
    virtual void PumpLoop();
    // One step of the loop: an input pass or a timing pass. False only while nested
    // loops must unwind; updated (when given) tells whether an update ran.
    bool StepOnce(bool* updated = nullptr) override;
    // Steps until one ran an update (true) or a step refused (false).
    virtual bool StepUntilUpdated();
    void AccumulateFrameTime();
    // Forgets the time that passed: after anything that held the loop up.
    void ResetFrameClock();
    void TrackIdleTime(uint32_t now);
    void PurgeDeferredDeletes();

    // Start-up, command line and shutdown (DudiAppBaseStartup.cpp).
    // The start-up sequence; the game overrides it and calls it first.
    virtual void Initialize();
    virtual void OnInitStart() {}
    virtual void OnBeforeMainWindow() {}
    virtual void OnInitDone() {}
    virtual void OnQuitStart() {}
    virtual void OnRunDone() {}
    // Orderly shutdown; from another thread it only asks the primary thread to quit.
    virtual void Quit();
    // The desktop's display is gone (its X server ended, as it does first at a logout):
    // keeps what the end of a session keeps without a word to the display, whose window
    // place is then the one its last move told. Nothing is shown or asked any more.
    void EndWithoutDisplay();
    virtual void ReadCommandLine();
    virtual void SplitCommandLine(const std::string& arguments);
    virtual void ApplyCommandLineOption(const std::string& name, const std::string& value);
    virtual void OnNotifyMessage(uintptr_t wParam, intptr_t lParam);
    // Whether the minimised main window may open again: not while it is disabled.
    virtual bool CanRestoreFromIcon();
    // The single-instance lock was taken: hand over to the running copy and end, with
    // exit code 0 once it has been told, 1 when it cannot be reached.
    virtual void OnSecondInstance();
    // True keeps the working folder as it is.
    virtual bool HandleChangeDir(const std::string& /*folder*/) { return false; }
    // Asked before a close request quits.
    virtual bool CanCloseNow() { return true; }
    // A question kept for a game to answer in its own way: the framework never asks it,
    // and its own answer is no.
    virtual bool ReservedQuery(int /*first*/, int /*second*/) { return false; }
    // The arguments of a process command line: everything after the first blank that
    // follows the program name (which may be quoted); empty when there are none.
    static std::string CommandLineArguments(const std::string& commandLine);
    // Ends the process at once, with the changed settings written; the application's
    // destructor does not run.
    [[noreturn]] static void QuitProcess(int exitCode);
    bool IsScreenSaverMode() const { return mScreenSaverMode; }
    // A close request (the window's close box, an interrupt): quits unless the
    // application refuses it now. The end of the session quits without asking.
    void HandleCloseRequest();
    // The number k of the newest numbered demo file in the application-data folder (0
    // when there is none); with deleteOldest, removes the oldest when at least limit exist.
    int PickDemoSlot(const std::string& prefix, int limit, bool deleteOldest);

    // Loader thread (DudiAppBaseLoader.cpp).
    void StartLoader();
    void AwaitLoader();
    // The loading work; runs on the loader thread.
    virtual void LoadingThreadProc() {}
    // Called once, on the primary thread, when the loading work has ended.
    virtual void LoadingThreadCompleted() {}
    // 0.0 .. 1.0.
    virtual double LoaderProgress();

    // The mouse cursor (DudiAppBaseCursor.cpp): a system cursor, one of the two built-in
    // hands, or an image of the application's that the display's software cursor draws
    // (while custom cursors are on, during demo playback, and always for
    // CursorId::Custom); the arrow after a crash and outside the display area.
    virtual void ApplyCursor();
    // Ids other than 0 to 12 are ignored.
    void SetCursorBitmap(int cursorId, Image* image);
    void UseCustomCursors(bool on);
    // Makes the two built-in cursors, once.
    void CreateBuiltInCursors();
    // Resource groups (DudiAppBaseResources.cpp).
    // On the primary thread, with the group's manifest read into the current manager:
    // sets the progress counts to the group's resources and starts a new loading run.
    void StartLoadingGroup(const std::string& group);
    // The loading work of a group, on the loader thread: loads the current manager's
    // group one resource at a time, counting each, until it is loaded or the
    // application shuts down. On an error it reports it, marks the loading failed (the
    // completion then quits) and answers false.
    bool LoadResourceGroup(const std::string& group);
    // Shows the current manager's error text as a fatal error; with endProcess the
    // process then ends. Off the primary thread the text waits for the primary thread,
    // which shows it when loading completes.
    virtual void ReportResourceError(bool endProcess);

    // Cursor thread (DudiAppBaseCursor.cpp): moves the software cursor between presents
    // until the application shuts down.
    void StartCursorThread();
    void CursorThreadMain();
    // Returns once the cursor thread has ended (it ends after mShutdown is set).
    void AwaitCursorThread();

    // Volumes (DudiAppBaseVolume.cpp). Silences nest; while any is in force the music
    // and the effects play at volume 0, and the levels come back with the last one.
    virtual bool IsSilenced();
    virtual void SetMusicLevel(double volume);
    virtual void SetEffectsLevel(double volume);
    virtual void Silence(bool automatic);
    virtual void Unsilence(bool automatic);

    // Sound effects, the level getters, the program's wave-output volume and the making
    // of the sound manager and music player (DudiAppBaseSound.cpp). An effect plays
    // once, released when it ends; without a sound manager or a free channel nothing
    // plays.
    virtual void PlayEffect(int soundId, int pan);
    virtual void PlayEffect(int soundId);
    virtual double GetSystemVolume();
    virtual double GetMusicLevel();
    virtual double GetEffectsLevel();
    // Stores the level as the effects level without applying it, and sets the program's
    // wave-output volume.
    virtual void SetSystemVolume(double volume);
    // With sound off (mNoSound) the manager has no device and the player is silent;
    // both play through the shared audio device otherwise, and silently when none opens.
    // With mMp3Sounds the manager decodes ".mp3" effects through libmpg123; without the
    // library, or with one that lacks an entry point, a box names it and the process ends.
    virtual SoundManager* CreateSoundManager();
    SoundManager* GetSoundManager() override { return mSoundManager; }
    virtual MusicInterface* CreateMusicPlayer(platform::Window* window);

    // Main window, screen modes and the 3-D switch (DudiAppBaseWindow.cpp).
    // (Re)creates the main window for the requested mode and sets the display up for
    // it, answering what the display's initialisation reports.
    virtual void CreateMainWindow();
    // Sets the display up for the current window and mode; a display result code.
    virtual int InitDisplay();
    // Switches the screen mode and 3-D; force re-creates the window even in the same mode.
    virtual void ChangeScreenMode(bool windowed, bool is3D, bool force);
    // The same with the current 3-D state, without force.
    virtual void ChangeScreenMode(bool windowed);
    // Re-creates the window in the current mode.
    virtual void ChangeScreenMode();
    // Draws straight into a video-memory surface, or not.
    virtual void SetVideoMemoryScreen(bool on);
    // Without reinitialize the caller re-creates the window. Needs the display.
    void SetHardware3D(bool on, bool reinitialize);
    // The display draws through its 3-D layer.
    bool IsHardware3D() const override;
    // Whether the 3-D capability test found 3-D drawing usable, and recommends it;
    // false while no test has run.
    bool Hardware3DSupported() const;
    bool Hardware3DRecommended() const;
    // At shutdown, after 3-D was switched during the run: keeps the choice in "Is3D", or
    // asks the user whether to keep it; and asks again when the 3-D layer failed to draw.
    void AskAboutHardware3D();
    virtual void OnBeforeDisplayInit() {}
    virtual void OnAfterDisplayInit() {}
    // The window that owns the music player; it shows nothing.
    void CreateHiddenWindow();
    virtual void ShowMainWindow();
    virtual void HideMainWindow();
    // Restores the main window when minimised and brings it to the front.
    virtual void RaiseMainWindow();
    // The logical screen fits in the largest client area a window can have on the desktop.
    virtual bool ScreenFitsInWindow();
    // The desktop and the display, made on first use unless a test installed its own.
    platform::DisplayHost& GetDisplayHost();

    // Window procedure and deferred input (DudiAppBaseInput.cpp).
    // Waiting window messages and one deferred message; true while deferred messages remain.
    virtual bool InputPass();
    // Takes every waiting window message to the window procedure.
    void PumpWindowMessages();
    // Handles the oldest deferred message; whether more remain.
    bool DrainMessageQueue();
    // Applies the active state (active and not minimised) when it changed.
    void UpdateActiveState();
    void ClearKeyStates();
    // A character typed with Alt that is taken without complaint (Alt+Enter, Alt+R).
    virtual bool IsSysCharHandled(wchar_t character);
    // True swallows the key before it is deferred.
    virtual bool InterceptKeyDown(int /*key*/, bool /*control*/, bool /*alt*/) { return false; }
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    // Appends a line to "ScrError.txt", the error log of screen-saver mode.
    virtual void LogScreenSaverError(const std::string& text);

    // The display's owner and the images' host (DudiAppBaseDisplay.cpp).
    DisplaySettings GetDisplaySettings() override;
    bool IsInModalPopup() override { return mInModalPopup; }
    void SetScreenBounds(const Rect& bounds) override { mScreenBounds = bounds; }
    // The display's 3-D capability test reached a verdict that was not the recorded one.
    // An override calls this first: the main window's set-up then lets the verdict decide.
    void On3DTestFinished() override;
    platform::SettingsStore* SettingsKey() override;
    void WriteSettingText(const std::string& valueName, const std::string& text) override;
    bool IsMinimizedNow() override;
    bool IsPlayingDemo() override;
    // The set of live images, guarded by the display lock.
    void RegisterImage(MemoryImage* image) override;
    // Also drops the image's textures.
    void UnregisterImage(MemoryImage* image) override;
    void ReleaseImage3D(MemoryImage* image) override;
    const NativeDisplay* GetNativeDisplay() override;
    DDInterface* GetDDInterface() override { return mDisplay; }
    bool RecoverBits(MemoryImage* image) override;
    // Images make their display data again once the display is set up anew.
    virtual void ReInitImages();
    // Images drop what they keep on the display before it is set up again.
    virtual void DeleteNativeImageData();
    // Shows the screen image (area null: all of it); false when the display is lost.
    virtual bool PresentDisplay(const Rect* area);

    // Image files, shared images, copies and mirrors (DudiAppBaseImages.cpp).
    // Under the display lock, each registered image drops its extra buffers.
    virtual void DeleteExtraImageData();
    // A new surface image of the file's pixels, owned by the caller; null when the file
    // does not read.
    DDImage* LoadImageFile(const std::string& fileName, bool commitBits) override;
    // The shared image of the file name and variant (letter case aside), loaded at its
    // first acquisition; a name beginning with "!" gives an empty image to draw into.
    // isNew, when given, tells whether this acquisition made the entry.
    SharedImageRef AcquireSharedImage(const std::string& fileName, const std::string& variant,
                                      bool* isNew = nullptr) override;
    void RequestSharedImagePurge() override;
    // Deletes the shared images nobody refers to, once one was let go since the last purge.
    void PurgeSharedImages();
    // New images, owned by the caller, with the source's cel grid and animation.
    DDImage* CopyImageRect(const Rect& rect, Image* source);
    DDImage* DuplicateImage(Image* source);
    // Reverses every row of the image's pixels.
    void FlipImageHorizontally(Image* image);

    // Dialogs by id (DudiAppBaseDialogs.cpp). A registered dialog is in the widget
    // manager, and a modal one is its base modal widget, until it is closed; one id holds
    // one dialog, and registering under an id in use closes the dialog it held.
    // A framework dialog without images, reporting to the application.
    virtual Dialog* MakeDialog(int dialogId, bool modal, const std::wstring& header,
                               const std::wstring& lines, const std::wstring& footer,
                               int buttonMode);
    virtual Dialog* ShowDialog(int dialogId, bool modal, const std::wstring& header,
                               const std::wstring& lines, const std::wstring& footer,
                               int buttonMode);
    virtual Dialog* FindDialog(int dialogId);
    // Under the dialog's own id. A dialog of width 0 is sized to half the screen's width
    // and the height it prefers there, centred across and a fifth down.
    virtual void RegisterDialog(Dialog* dialog);
    virtual void RegisterDialog(int dialogId, Dialog* dialog);
    // Only the dialog registered under its id.
    bool CloseDialog(Dialog* dialog) override;
    virtual bool CloseDialog(int dialogId);
    // Forgets the dialog; removes it from the widget manager when asked to (deleting it
    // implies that) and deletes it once the current update is over. False when no
    // dialog is registered under the id.
    virtual bool CloseDialog(int dialogId, bool removeWidget, bool deleteDialog);
    virtual int DialogCount();
    virtual void OnModalDialogAdded() {}
    virtual void OnModalDialogRemoving() {}

    // Message boxes (DudiAppBaseHost.cpp).
    // Around a system box: in full screen the input that comes meanwhile is not
    // deferred; afterwards the keys and buttons held are let go of and the time spent in
    // the box does not count as game time.
    virtual void EnterModalPopup();
    virtual void LeaveModalPopup();
    void ShowFatalError(const std::string& text) override;
    virtual void ShowFatalError(const std::wstring& text);
    // The box's answer (BoxAnswer of WinCodes.h). In screen-saver mode nothing is shown:
    // the text is logged and the answer is 1.
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, int type);
    virtual int ShowMessageBox(const std::wstring& text, const std::wstring& caption, int type);
    // Clipboard, web pages and version (DudiAppBaseWeb.cpp).
    // Puts the Latin-1 text on the desktop's clipboard; nothing during demo playback.
    void CopyTextToClipboard(const std::string& text) override;
    // The clipboard's text in Latin-1, characters beyond it as "?"; a demo records the
    // answer and its playback answers from the recording.
    std::string PasteTextFromClipboard() override;
    // The outcome of the web page pending since LaunchUrl; both end the wait, and
    // UrlOpened quits when the launch asked for it.
    virtual void UrlOpenFailed(const std::string& url);
    virtual void UrlOpened(const std::string& url);
    // Opens an http or https address in the user's browser; false (after UrlOpenFailed)
    // when it cannot be opened. The same address while it is pending is not opened again.
    virtual bool LaunchUrl(const std::string& url, bool quitAfterOpening);
    // The product version in the executable's or library's version resource; empty
    // when it has none.
    virtual std::string ReadProductVersion(const std::string& filePath);
    // A pending web page counts as opened once the application is put in the background,
    // and as failed when it stays in front for long; the timer of the main window asks.
    void CheckPendingUrl(uint32_t now);
    // Whether the file can be opened through the pak layer; a demo records the answer
    // and its playback answers from the recording.
    bool PakFileExists(const std::string& name);
    // The crash report as for an unhandled fault; the process then ends.
    [[noreturn]] virtual void RunCrashReport();

    // Crash report hooks (DudiAppBaseCrash.cpp). A fault silences the program and hides
    // its window before the report is shown.
    virtual void OnCrash();
    // The application's lines of the report: product, version, time since loading,
    // screen mode and the primary thread.
    virtual std::string DescribeForCrashReport();
    // The same lines written into the buffer, as the fault handler needs them: without
    // the heap or a lock, which the fault may have interrupted. Their length.
    size_t WriteCrashReportLines(char* buffer, size_t size) const;
    // Extra form fields of the report's upload (name to value).
    virtual void AddCrashReportFields(std::map<std::string, std::string>& /*fields*/) {}
    // A file to attach to the upload in place of the recorded demo; empty for none.
    virtual std::string GetCrashDemoFile() { return std::string(); }

    // Demo recording and playback (DudiAppBaseDemo.cpp). Recording notes every input
    // that reaches the widgets and every answer from outside, each tagged with the update
    // after which it came; playback feeds them back at the same updates.
    // Reads the demo file named by mDemoFileName; false with the reason in error.
    virtual bool LoadDemo(std::string& error);
    // Writes the demo file when recording.
    virtual void SaveDemo();
    // Writes the update delta before a recorded command, padding gaps of more than 15
    // updates with time-padding commands.
    void DemoPadTime();
    // The delta, then the command's flag and id.
    void DemoWriteHeader(bool shortCommand, int id);
    // Reads the next command's header unless one is pending; true when the pending
    // command is due in the current update. A consumer sets mDemoCommandConsumed.
    bool DemoFetchHeader();
    // Replays the input commands due at the current update.
    void DemoReplayStep();
    // Recording notes the bytes; playback replaces them with the recorded ones.
    void DemoExchangeBuffer(Buffer& buffer);
    // The same for a text and for one flag.
    void DemoExchangeText(std::string& text) override;
    void DemoExchangeByte(bool& value) override;
    // Takes the display's refresh rate and, when recording, records the display mode.
    void DemoNoteDisplayMode();
    // The keys of playback: speed, jumps, pause, single steps and the sound toggle; and
    // while a jump box or the marker list is open, its typing.
    void DemoPlaybackKey(wchar_t character);
    // Music and effects off, or back to the levels they had.
    void DemoToggleSound();
    // The jump box's text ("h:m:s", "m:s" or "s") as the update it jumps to, counted back
    // from the demo's end.
    int DemoJumpTarget(const std::string& text) const;
    // The marker list's lines: every marker still ahead, with the time from it to the end.
    std::vector<std::string> DemoMarkerLines() const;
    // Playback has replayed every command and reached the recorded end.
    bool DemoPlaybackFinished() const;

    // The jump box and the marker list of playback (DudiAppBaseDemoPrompt.cpp), drawn
    // over the frame while one is open; the demo holds meanwhile.
    struct DemoPromptLayout
    {
        Rect mFrame;
        Rect mCaption;
        Rect mCloseBox;
        Rect mEdit;
        Rect mOk;
        Rect mCancel;
        Rect mList;
        int mLineHeight = 0;
        int mVisibleLines = 0;
    };
    // Where the open box's parts lie on the screen.
    DemoPromptLayout LayOutDemoPrompt();
    void DrawDemoPrompt(Graphics& g);
    // A live mouse message or key-down while a box is open; true when the box took it.
    // Mouse positions are on the logical screen.
    bool DemoPromptInput(uint32_t message, uintptr_t wParam, int x, int y);

    // Debug keys, overlays, screenshots and reports (DudiAppBaseDebug.cpp).
    // A key-down before the widgets see it (while debug keys are on, and every one during
    // demo playback); true when it was used and must not reach them.
    virtual bool HandleDebugKey(int key);
    // The screen as "imageN.png" in the "_screenshots" folder of the application data;
    // nothing without that folder (HasAppDataFolder), as for the report below.
    void SaveScreenshot();
    // "_dump/imagelist.html" in the application data: every image in memory, largest
    // first, with a picture and a thumbnail of each.
    void WriteImageReport();
    // A box with the counts of images and sounds and the texture memory in use.
    void ShowVideoReport();
    // The number the next screenshot in the folder takes: one past the largest
    // "image<number>.png" in it.
    static int NextScreenshotNumber(const std::string& folder);

    // Overlays over the finished frame (DudiAppBaseOverlay.cpp). The draw step brings
    // them up to date before the widgets draw and draws them after, while mShowOverlay is
    // set: the frame rate or the pointer position, and the time left in a demo played back.
    void UpdateOverlays();
    void DrawOverlays(Graphics& g);
    // The frame rate counts again from 0.
    void ResetOverlayMeasure();
    DebugOverlays& Overlays();

    // String table: framework texts by id, each lookup carrying its built-in default.
    std::wstring LookupString(const std::string& id, const std::wstring& defaultText) const;
    void DefineString(const std::string& id, const std::wstring& text);

    // Settings kept under the registry key (a per-user settings file). A value name
    // "group\name" addresses the value name in the sub-key group. With no registry key
    // every read and write fails.
    bool RegWriteValue(const std::string& valueName, uint32_t type, const unsigned char* data,
                       uint32_t byteCount);
    // Text without its terminating zero, written through the process's application.
    static bool RegWriteText(const std::string& valueName, const std::string& text);
    bool RegWriteInt(const std::string& valueName, int value);
    bool RegWriteFlag(const std::string& valueName, bool value);
    // byteCount gives the buffer's size and receives the value's; a value larger than
    // the buffer fails.
    bool RegReadValue(const std::string& valueName, uint32_t& type, unsigned char* data,
                      uint32_t& byteCount);
    // Only 4-byte numbers read; value is left alone otherwise.
    bool RegReadInt(const std::string& valueName, int& value);
    bool RegReadFlag(const std::string& valueName, bool& value);
    void RegDeleteEntry(const std::wstring& valueName);
    // The fixed set of settings, read at start-up and written at shutdown.
    virtual void LoadRegistrySettings();
    virtual void SaveRegistrySettings();
    // Changed settings reach the file together: here, which start-up calls after loading
    // and shutdown after saving the settings.
    void FlushSettings();
    // The same after every step of the loop; while the file cannot be written, it is
    // tried again only every half minute.
    void FlushSettingsAfterStep();
    // The demo jump-to-time box's last text, kept apart from demo recording and playback.
    std::string ReadDemoJumpTime();
    void WriteDemoJumpTime(const std::string& text);

    // Names and places.
    int mRandomSeed = 0;
    std::string mCaptionPrefix;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::wstring mTitle = L"DudiApp";
    std::string mRegistryKey; // "Company\Product"; empty: no settings storage
    std::string mStartFolder; // the executable's folder, without a final separator
    std::string mProductVersion;
    // The picture file of the program's data that the main window carries as its icon;
    // empty for none.
    std::string mIconFile;
    std::map<std::string, std::wstring> mStringTable;

    // Screen and window.
    // Where the framed window's frame has its top-left corner on the desktop (the
    // window's outer place, as the settings keep it); -1 for centred.
    int mPreferredX = -1;
    int mPreferredY = -1;
    int mWidth = 640; // logical screen
    int mHeight = 480;
    int mFullScreenBitDepth = 16;
    bool mWindowed = true;
    bool mCurrentlyWindowed = true;
    bool mForceFullScreen = false; // windowed mode refused for this run
    bool mNoFullScreen = false;    // full screen refused for this run
    bool mAllowPageFlip = true;
    bool mTabletPC = false;
    bool mVideoMemoryScreen = false;
    bool mWideWindows = false;
    int mRefreshRate = 100;
    bool mWaitForVSync = false;
    bool m3DChangedThisRun = false;
    bool mAutoEnable3D = false;
    bool mTest3D = false;
    int mMinVideoMemory = 6; // megabytes
    int mRecommendedVideoMemory = 14;
    Rect mScreenBounds;
    unsigned char mSaturationTable[512];
    platform::Window* mMainWindow = nullptr;
    platform::Window* mHiddenWindow = nullptr;
    // Made with the first main window; the display host outlives it.
    DDInterface* mDisplay = nullptr;
    std::unique_ptr<platform::DisplayHost> mDisplayHost;
    // Where the window messages come from.
    std::unique_ptr<platform::MessageSource> mMessageSource;

    // Owned managers.
    WidgetManager* mWidgetManager = nullptr;
    ResourceManager* mResourceManager = nullptr;
    SoundManager* mSoundManager = nullptr;
    MusicInterface* mMusicInterface = nullptr;
    std::map<int, Dialog*> mDialogs;
    std::list<Dialog*> mDialogList;
    std::set<MemoryImage*> mImageSet; // registered by the images themselves
    // By (file name, variant), both upper-cased; the entries own their images.
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImages;
    bool mPurgeSharedImages = false;

    // Sound.
    double mMusicVolume = 0.85; // 0..1
    double mSfxVolume = 0.85;
    double mSavedMusicVolume = 0.0; // kept while demo playback silences sound
    double mSavedSfxVolume = 0.0;
    int mMuteCount = 0;     // every active silence
    int mAutoMuteCount = 0; // the silences the user did not ask for
    bool mDemoMuted = false;
    bool mMuteWhenInactive = true;
    // Sound off: no sound device and a silent music player (setting "NoSound", option
    // "-nosound").
    bool mNoSound = false;
    // MP3 sound effects (setting "Mp3Sounds"); off by default.
    bool mMp3Sounds = false;
    // The codec library they are decoded through; empty for the system's libmpg123.
    std::string mMp3Library;

    // Start-up and shutdown.
    bool mCommandLineParsed = false;
    std::unique_ptr<platform::SingleInstance> mInstanceMutex;
    bool mSingleInstance = true;
    uint32_t mNotifyMessage = 0;
    std::thread::id mPrimaryThreadId;
    uint32_t mPrimaryThreadNumber = 0; // the system's number of the same thread
    bool mCrashed = false;
    std::atomic<bool> mShutdown{false};
    bool mLeaveNestedLoops = false;
    bool mInitialized = false;
    bool mScreenSaverMode = false;
    bool mRegistryLoaded = false;
    // Read at start-up: false when the previous run never saved its settings.
    bool mLastRunEndedCleanly = true;
    uint32_t mConstructionTick = 0;

    // Input and window state.
    std::deque<DeferredMessage> mDeferredMessages;
    bool mInModalPopup = false;
    bool mOpeningUrl = false;
    std::string mUrl;
    uint32_t mUrlOpenTime = 0; // tick of the launch
    bool mQuitOnUrlOpened = false;
    uint32_t mLastTimerTick = 0;
    uint32_t mTimerResumeTick = 0;
    uint32_t mLastInputTime = 0;
    bool mMouseInWindow = false;
    bool mActive = true;
    bool mMinimized = false;
    bool mMinimizedNow = false;
    bool mWindowDisabled = false;
    bool mAppliedActive = true;
    bool mCtrlDown = false;
    bool mAltDown = false;

    // Cursors.
    Image* mCursorImages[kCursorCount] = {};
    int mCursorId = 0;
    platform::Cursor* mHandCursor = nullptr;
    platform::Cursor* mDragCursor = nullptr;
    bool mCustomCursors = false;
    // Present at the next draw even when nothing was drawn; set from the start, so that the
    // first frame shows at once instead of after the idle present's second.
    bool mForcePresent = true;

    // Loop and frame timing.
    int mUpdatesWithoutDraw = 0;
    int mUpdatePeriod = 10; // milliseconds of game time per update
    bool mDrawing = false;
    bool mLastDrawSkipped = false;
    bool mUpdatedSinceDraw = true;
    double mTimeAccumulator = 0.0;    // milliseconds not yet used by updates, at most 200
    uint32_t mLastAccumulateTime = 0; // 0: none yet
    uint32_t mLastDisplayChangeTime = 0;
    int mSleepCount = 0;
    std::atomic<int> mDrawCount{0}; // read by the cursor thread
    int mUpdateCount = 0;
    int mLoopPhase = 0; // 0 input, 1 timing, 2 after an update, 3 step done
    int mStepDepth = 0;
    double mSpeed = 1.0;
    uint32_t mLastPresentTime = 0;
    std::atomic<uint32_t> mNextPresentTime{0}; // read by the cursor thread
    int mLastPresentDuration = 0;
    int mDrawTime = 0;
    int mPauseState = 0; // 0 running, 1 pause requested, 2 paused
    bool mShowOverlay = false;
    int mOverlayMode = 0; // 0 frame rate, 1 pointer position
    // The developer keys of HandleDebugKey; nothing in the framework turns them on.
    bool mDebugKeysEnabled = false;
    std::list<std::pair<int, Widget*>> mDeferredDeletes; // (step depth, widget)
    bool mLoopRunning = false;
    // A run without a desktop ends once this many updates have run (0: never).
    int mStopAfterUpdates = 0;

    // Loader and cursor threads.
    bool mStartLoaderOnRun = true;
    bool mLoaderStarted = false;
    std::atomic<bool> mLoaderFinished{false};
    bool mLoadingComplete = false;
    bool mLoaderRunning = false;
    // Set by the loading work when it failed; completion then quits.
    std::atomic<bool> mLoadingFailed{false};
    // Fatal errors met off the primary thread, shown by it when loading completes.
    std::mutex mPendingErrorsLock;
    std::vector<std::wstring> mPendingErrors;
    std::atomic<bool> mQuitRequested{false};
    std::atomic<bool> mCursorThreadRunning{false};
    // The mouse in the main window's client area as the window procedure last saw it;
    // the cursor thread follows it.
    std::atomic<int> mMouseX{0};
    std::atomic<int> mMouseY{0};
    std::atomic<int> mLoadingTotal{0};
    std::atomic<int> mLoadingProgress{0};

    // Demo recording and playback.
    bool mRecordingDemo = false;
    bool mPlayingDemo = false;
    bool mDemoClosing = false;
    bool mDemoPaused = false;
    int mDemoJumpTo = 0;
    bool mDemoRunToEnd = false;
    bool mDemoForceDraw = false;
    std::string mDemoPrefix = "dudiapp";
    std::string mDemoFileName;
    Buffer mDemoBuffer;
    int mDemoEndUpdate = 0;
    // The cursor thread follows them during playback.
    std::atomic<int> mDemoMouseX{0};
    std::atomic<int> mDemoMouseY{0};
    int mDemoNextUpdate = 0;
    bool mDemoLoadingComplete = false;
    // The pending command's header: consumed (none pending), short flag, id, and the
    // stream's read position before it.
    bool mDemoCommandConsumed = true;
    bool mDemoCommandShort = false;
    int mDemoCommandId = 0;
    int mDemoCommandReadPos = 0;
    // A command that cannot be read ends playback's reading of the stream.
    bool mDemoStreamBroken = false;
    std::vector<DemoMarker> mDemoMarkers;
    // "-recnum": the oldest numbered demo goes once start-up knows that it records.
    int mDemoRecordLimit = 0;
    // The jump box or the marker list of playback, while one is open.
    enum class DemoPrompt
    {
        None,
        JumpTime,
        Markers
    };
    DemoPrompt mDemoPrompt = DemoPrompt::None;
    // The overlays' fonts and images and the frame-rate measure; made on first use.
    std::unique_ptr<DebugOverlays> mOverlays;
    std::string mDemoPromptText;
    bool mDemoPromptSelected = false; // the text is selected: typing replaces it
    // The box's part that the left button went down on.
    enum class DemoPromptPart
    {
        None,
        Ok,
        Cancel,
        CloseBox
    };
    DemoPromptPart mDemoPromptPressed = DemoPromptPart::None;
    // The marker list's selected line (-1: none) and its first line shown.
    int mDemoPromptSelection = -1;
    int mDemoPromptTop = 0;

private:
    // The store of the current registry key, or null when there is none.
    platform::SettingsStore* RegistryStore();
    // Start-up marks the run as in progress before it knows that it plays a demo, whose
    // settings never reach the store; playback puts back what the last run left.
    void UndoRunMark();
    // Splits "group\name" into sub-key and value name; the store as RegistryStore.
    platform::SettingsStore* LocateValue(const std::string& valueName, std::string& subKey,
                                         std::string& name);
    // Completion of the loading work, on the primary thread.
    void HandleLoadingCompleted();
    // True on the thread that runs the windows, and before start-up knows which one it is.
    bool OnPrimaryThread() const;
    // A fatal error met off the primary thread is kept for it (true); on it, or before
    // start-up knows it, false.
    bool DeferOffPrimaryThread(const std::wstring& text);
    // The kept fatal errors, shown on the primary thread.
    void ShowPendingErrors();
    // The draw pass's exit without a present.
    bool SkipPresent();
    void RecoverDisplay();
    // The demo fast-forward of a timing pass; true when it ended the pass.
    bool FastForwardDemo();
    // Recording: the command, after the updates since the previous one. Input is
    // recorded only before shutdown.
    void DemoRecord(const DemoEvent& event);
    void DemoRecordInput(const DemoEvent& event);
    // A mouse message as recording notes it: entering the window, the move (also one of
    // no distance, so that playback gives the widgets the same calls), then the button.
    void DemoRecordMouse(int x, int y, int clickCode, bool isButton, bool down);
    // Playback: the pending command taken for an exchange of its own, whether due or not;
    // false, with nothing taken, after a close or at the stream's end, and for a
    // command of another id.
    bool DemoTakeExchange(int id, DemoEvent& event);
    void DemoExecute(const DemoEvent& event);
    // No command is pending and none is left to read.
    bool DemoStreamEnded() const;
    // Why playback cannot go on: a command that cannot be read, or the stream ending
    // before the loading it recorded completed. Empty while it can.
    std::string DemoStreamFault() const;
    void DemoPromptKey(wchar_t character);
    void OpenDemoPrompt(DemoPrompt prompt);
    void CloseDemoPrompt();
    void AcceptDemoJumpTime();
    // Jumps to the marker of that line of the list, and closes it.
    void ChooseDemoMarker(int line);
    void SelectDemoMarkerLine(int line);
    // The updates of the markers still ahead, as the list shows them.
    std::vector<int> DemoMarkersAhead() const;
    // A timing pass while a box is open: no update runs; the frame shows the box.
    bool HoldForDemoPrompt(bool allowSleep);
    // The application's activation or minimising applied, alike for a window message
    // and a replayed command.
    void ApplyActivation();
    void ApplyMinimized(bool minimized);
    // The window procedure's work for a window of this application.
    intptr_t HandleWindowMessage(platform::Window* window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam);
    intptr_t DeferMessage(platform::Window* window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam);
    intptr_t DefaultHandling(platform::Window* window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);
    void DispatchDeferred(const DeferredMessage& deferred);
    void HandleDeferredMouse(const DeferredMessage& deferred);
    void HandleTimer(platform::Window* window);
    // Screen-saver mode sees every message first; true when it took the message.
    bool ScreenSaverInputFilter(platform::Window* window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam, intptr_t& result);
    void CloseScreenSaver(platform::Window* window);
    // Puts a new framed window where the user had it, inside the desktop's work area.
    void PlaceWindow(platform::Window& window);
    // Takes the framed main window's place, frame included, from the window itself (a
    // move may not have reached the queue yet) as the place of the next framed window.
    void KeepWindowPlace();
    // The user's own volumes back in place of a played demo's, for the settings to keep.
    void RestoreUserVolumes();
    // Gives the main window the picture of mIconFile, read once for every window to come.
    void GiveMainWindowIcon();
    // Shows the display failure with its reason and ends the process.
    [[noreturn]] void FailDisplay(int result, const std::string& error);
    // Neither a window nor full screen can show the game: says so and ends the process.
    [[noreturn]] void FailNoScreenMode();
    // Gives the widgets the display's new screen image, black until they draw into it.
    void TakeScreenImage();
    static void LoaderThreadMain(DudiAppBase* app);
    static void CursorThreadEntry(DudiAppBase* app);
    // The shared images go with the application, before its display.
    void DeleteSharedImages();
    // The registered dialogs go with the application, before its widget manager.
    void DeleteDialogs();

    std::unique_ptr<platform::SettingsStore> mRegistryStore;
    std::string mRegistryStoreKey;
    std::thread mLoaderThread;
    std::thread mCursorThread;

    // Screen-saver pause: while set, nothing updates, draws or presents.
    bool mScreenSaverRunning = false;
    bool mScreenSaverEnabled = false;
    uint32_t mScreenSaverTimeoutMs = 0;
    uint32_t mLastScreenSaverReading = 0;
    uint32_t mLastIdleCheck = 0;
    // A present failed; each draw pass retries until one succeeds.
    bool mDisplayLost = false;
    uint32_t mLastRecoveryTick = 0;
    bool mFastForwardDrawn = false;
    uint32_t mLastFastForwardDraw = 0;

    // The display's 3-D capability test has a new verdict that the stored "Is3D" must
    // not overrule.
    bool mNew3DVerdict = false;

    // The main window's icon; null when mIconFile names none or it cannot be read.
    std::unique_ptr<ImageLib::Image> mIcon;
    bool mIconRead = false;

    // Screen-saver mode: where the mouse was, how often it has moved since, and whether
    // the saver is closing.
    bool mSaverMouseKnown = false;
    int mSaverMouseX = 0;
    int mSaverMouseY = 0;
    int mSaverMouseMoves = 0;
    bool mSaverClosing = false;
    // "ScrError.txt" has had its first line of this run.
    bool mScreenSaverLogStarted = false;
};

// The window procedure of the application's windows: handles a few messages at once
// and defers the rest (input and state changes) to the input passes.
intptr_t MainWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);

// The one application of the process; set by the constructor, cleared by the destructor.
extern DudiAppBase* gDudiAppBase;

} // namespace Dudi
