// Recording a run and playing it back: a headless run of scripted desktop input through
// the real main loop is recorded, then played back, and the widgets see the same calls at
// the same updates. Also the settings and the clipboard answered from the demo, the close that the
// application may still refuse, the keys that never reach the widgets, the numbered demo
// files, the playback keys and a demo file that cannot be played.
#include "DesktopEvents.h"
#include "support/InputWidget.h"
#include "support/TempFolder.h"
#include "support/WindowTestApp.h"

#include "DemoLister.h"

#include "app/DemoCommand.h"
#include "app/DemoEvent.h"
#include "app/DemoFile.h"
#include "core/AppDataFolder.h"
#include "platform/files/Folders.h"
#include "platform/files/SettingsStore.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Clipboard.h"
#include "platform/window/WinCodes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;

// The recorded run's input, pushed as the desktop would send it after the given updates.
class ScriptedApp : public WindowTestApp
{
public:
    explicit ScriptedApp(Journal& journal) : WindowTestApp(journal) {}
    void FrameUpdate() override
    {
        WindowTestApp::FrameUpdate();
        mJournal.push_back("update " + std::to_string(mUpdateCount));
        const auto step = script.find(mUpdateCount);
        if (step != script.end())
            step->second(*this);
    }
    void LoadingThreadProc() override
    {
        if (loading)
            loading();
    }
    std::map<int, std::function<void(ScriptedApp&)>> script;
    // The loader thread's work; none by default.
    std::function<void()> loading;
};

// The commands of a demo file, one line each with the update it comes at; time padding
// left out.
std::vector<std::string> ListCommands(const std::string& path)
{
    Dudi::DemoFile demo;
    std::string error;
    EXPECT_TRUE(Dudi::LoadDemoFile(path, nullptr, demo, error)) << error;
    std::vector<std::string> lines;
    for (const std::string& line : Dudi::ListDemoCommands(demo))
    {
        if (line.find("TimePadding") == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

class DemoPlaybackTest : public testing::Test
{
protected:
    void SetUp() override { platform::SetClock(&clock); }
    void TearDown() override { platform::SetClock(nullptr); }

    // A run of the loop until the given update, with the widget at (20, 10) taking the
    // keys; the journal holds what the widget and the updates saw.
    Journal Run(bool record, int updates,
                const std::map<int, std::function<void(ScriptedApp&)>>& script,
                int* updateCount = nullptr, std::function<void()> loading = {})
    {
        Journal journal;
        InputWidget widget(journal);
        {
            ScriptedApp app(journal);
            app.mRegistryKey = "Quillbrook\\DemoTest";
            app.mDemoFileName = demoFile;
            app.mRecordingDemo = record;
            app.mPlayingDemo = !record;
            app.mStopAfterUpdates = updates;
            app.script = script;
            app.loading = loading;
            app.Initialize();
            widget.Resize(20, 10, 400, 300);
            app.mWidgetManager->AddWidget(&widget);
            app.mWidgetManager->SetFocus(&widget);
            app.RunUntilQuit();
            app.mWidgetManager->RemoveWidget(&widget);
            if (updateCount)
                *updateCount = app.mUpdateCount;
        }
        return journal;
    }

    platform::FakeClock clock{50000};
    TempFolder folder;
    std::string demoFile = folder.Path() + "run.dmo";
};

TEST_F(DemoPlaybackTest, PlaybackGivesTheWidgetsTheRecordedCallsAtTheSameUpdates)
{
    std::map<int, std::function<void(ScriptedApp&)>> script = {
        {3, [](ScriptedApp& app) { PushMotion(app.Window(), 60, 40); }},
        {5, [](ScriptedApp& app) { PushMotion(app.Window(), 75, 22); }},
        {6,
         [](ScriptedApp& app)
         {
             PushButton(app.Window(), true, SDL_BUTTON_LEFT, 1, 300, 200);
             PushButton(app.Window(), false, SDL_BUTTON_LEFT, 1, 300, 200);
         }},
        {9,
         [](ScriptedApp& app) { PushButton(app.Window(), true, SDL_BUTTON_RIGHT, 2, 310, 190); }},
        {10,
         [](ScriptedApp& app) { PushButton(app.Window(), false, SDL_BUTTON_RIGHT, 2, 310, 190); }},
        {12,
         [](ScriptedApp& app)
         {
             PushKey(app.Window(), true, SDLK_a, SDL_SCANCODE_A);
             PushText(app.Window(), "a\xC3\xA9");
             PushKey(app.Window(), false, SDLK_a, SDL_SCANCODE_A);
         }},
        {30, [](ScriptedApp& app) { PushWheel(app.Window(), -2); }},
        {47, [](ScriptedApp& app) { PushMotion(app.Window(), 5, 470); }},
    };
    int recordedUpdates = 0;
    const Journal recorded = Run(true, 60, script, &recordedUpdates);
    ASSERT_TRUE(std::filesystem::exists(demoFile));

    int playedUpdates = 0;
    const Journal played = Run(false, 60, {}, &playedUpdates);
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(playedUpdates, recordedUpdates);
    EXPECT_EQ(recordedUpdates, 60);
    // The script reached the widgets: the recording is not of an idle run.
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "down 290,180 -2"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "char 233"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "wheel -2"), recorded.end());
}

TEST_F(DemoPlaybackTest, ThePointerLeavingAndComingBackShowsTheSameCursorInPlayback)
{
    // Every update notes whether the pointer counts as over the window.
    std::map<int, std::function<void(ScriptedApp&)>> notes;
    for (int update = 1; update <= 30; ++update)
        notes[update] = [](ScriptedApp& app)
        { app.mJournal.push_back(app.mMouseInWindow ? "in" : "out"); };
    // Only the timer notices the pointer leaving the window and coming back over it.
    std::map<int, std::function<void(ScriptedApp&)>> script = notes;
    const auto also = [&script](int update, std::function<void(ScriptedApp&)> step)
    {
        script[update] = [note = script[update], step](ScriptedApp& app)
        {
            note(app);
            step(app);
        };
    };
    also(3, [](ScriptedApp& app) { PushMotion(app.Window(), 60, 40); });
    also(8, [](ScriptedApp& app) { PushWindowEvent(app.Window(), SDL_WINDOWEVENT_LEAVE); });
    also(16, [](ScriptedApp& app) { PushWindowEvent(app.Window(), SDL_WINDOWEVENT_ENTER); });
    const Journal recorded = Run(true, 30, script);
    // In after the move, out once the timer saw it leave, in again once it saw it back.
    const auto stateAt = [&recorded](int update)
    {
        const auto at =
            std::find(recorded.begin(), recorded.end(), "update " + std::to_string(update));
        return at + 1 < recorded.end() ? *(at + 1) : std::string();
    };
    ASSERT_EQ(stateAt(5), "in");
    ASSERT_EQ(stateAt(12), "out");
    ASSERT_EQ(stateAt(25), "in");

    const Journal played = Run(false, 30, notes);
    EXPECT_EQ(played, recorded);
}

TEST_F(DemoPlaybackTest, RunningToTheEndGivesTheSameCallsAndStopsThere)
{
    std::map<int, std::function<void(ScriptedApp&)>> script = {
        {2, [](ScriptedApp& app) { PushMotion(app.Window(), 100, 100); }},
        {20, [](ScriptedApp& app) { PushButton(app.Window(), true, SDL_BUTTON_LEFT, 1, 90, 90); }},
        {21, [](ScriptedApp& app) { PushButton(app.Window(), false, SDL_BUTTON_LEFT, 1, 90, 90); }},
    };
    const Journal recorded = Run(true, 40, script);

    // Fast-forward from the first update, with no time passing between updates.
    Journal journal;
    InputWidget widget(journal);
    ScriptedApp app(journal);
    app.mRegistryKey = "Quillbrook\\DemoTest";
    app.mDemoFileName = demoFile;
    app.mPlayingDemo = true;
    app.mDemoRunToEnd = true;
    app.Initialize();
    widget.Resize(20, 10, 400, 300);
    app.mWidgetManager->AddWidget(&widget);
    app.mWidgetManager->SetFocus(&widget);
    // The loading has ended before the first step, as the recorded run's had.
    app.StartLoader();
    app.AwaitLoader();
    app.ShowMainWindow();
    // Steps until the run to the end is over; a stall would leave it on.
    for (int step = 0; step < 1000 && app.mDemoRunToEnd; ++step)
        app.StepOnce();
    EXPECT_FALSE(app.mDemoRunToEnd);
    EXPECT_EQ(app.mUpdateCount, 40);
    // Held at the end: more steps run no update.
    for (int step = 0; step < 20; ++step)
        app.StepOnce();
    EXPECT_EQ(app.mUpdateCount, 40);
    app.mWidgetManager->RemoveWidget(&widget);
    // The same calls up to the last update; the recorded run went on to quit.
    const auto upToEnd = [](const Journal& calls)
    { return Journal(calls.begin(), std::find(calls.begin(), calls.end(), "update 40")); };
    EXPECT_EQ(upToEnd(journal), upToEnd(recorded));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "up 70,80 1"), journal.end());
}

TEST_F(DemoPlaybackTest, ARunRecordedWhileItsLoadingNeverEndedPlaysToItsEnd)
{
    // The recorded run's loading lasts past its last update; its input ends early.
    std::promise<void> lastUpdate;
    std::shared_future<void> recordingEnds = lastUpdate.get_future().share();
    std::map<int, std::function<void(ScriptedApp&)>> script = {
        {2, [](ScriptedApp& app) { PushMotion(app.Window(), 100, 100); }},
        {20, [](ScriptedApp& app) { PushButton(app.Window(), true, SDL_BUTTON_LEFT, 1, 90, 90); }},
        {21, [](ScriptedApp& app) { PushButton(app.Window(), false, SDL_BUTTON_LEFT, 1, 90, 90); }},
        {40, [&lastUpdate](ScriptedApp&) { lastUpdate.set_value(); }},
    };
    const Journal recorded = Run(true, 40, script, nullptr, [recordingEnds] { recordingEnds.wait(); });
    const std::vector<std::string> commands = ListCommands(demoFile);
    ASSERT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& line)
                            { return line.find("LoadingComplete") != std::string::npos; }),
              0);

    // Played back with a loading that has long ended, it holds the recorded one back.
    std::string log;
    platform::SetDebugSink([&](const std::string& line) { log += line; });
    int playedUpdates = 0;
    const Journal played = Run(false, 100, {}, &playedUpdates);
    platform::SetDebugSink(nullptr);
    EXPECT_EQ(log.find("cannot be played on"), std::string::npos) << log;
    EXPECT_EQ(playedUpdates, 40);
    EXPECT_EQ(played, recorded);
}

TEST_F(DemoPlaybackTest, AStreamThatCannotBeReadOrEndsBeforeTheLoadingEndsThePlaybackWithAMessage)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> stream;
        const char* fault;
    };
    // Sixteen zero bits: a mouse move at update 0 whose coordinates are missing; eight
    // zero bits: not even one command.
    const Case cases[] = {
        {"UnreadableCommand", {0x00, 0x00}, "its recorded input cannot be read after update 0."},
        {"EndsBeforeTheLoading", {0x00}, "its recorded input ends before the loading completes."},
    };
    Run(true, 5, {});
    Dudi::DemoFile recorded;
    std::string error;
    ASSERT_TRUE(Dudi::LoadDemoFile(demoFile, nullptr, recorded, error)) << error;
    for (const Case& c : cases)
    {
        Dudi::DemoFile demo = recorded;
        demo.stream = c.stream;
        demo.totalUpdates = 3000;
        std::ofstream(demoFile, std::ios::binary | std::ios::trunc) << Dudi::WriteDemoFile(demo);
        std::string log;
        platform::SetDebugSink([&](const std::string& line) { log += line; });
        int updates = 0;
        Run(false, 3000, {}, &updates);
        platform::SetDebugSink(nullptr);
        EXPECT_LT(updates, 100) << c.name;
        EXPECT_NE(log.find("The demo file " + demoFile + " cannot be played on: " + c.fault),
                  std::string::npos)
            << c.name << ": " << log;
    }
}

TEST_F(DemoPlaybackTest, HeldAtTheEndThePlaybackSleepsAsAnIdleLoopDoes)
{
    Run(true, 20, {});

    Journal journal;
    ScriptedApp app(journal);
    app.mRegistryKey = "Quillbrook\\DemoTest";
    app.mDemoFileName = demoFile;
    app.mPlayingDemo = true;
    app.Initialize();
    app.StartLoader();
    app.AwaitLoader();
    app.ShowMainWindow();
    for (int step = 0; step < 10000 && !app.DemoPlaybackFinished(); ++step)
        app.StepOnce();
    ASSERT_TRUE(app.DemoPlaybackFinished());

    // The fake clock moves only while the loop sleeps: a loop that never sleeps spins.
    const uint32_t heldAt = clock.TimerMs();
    for (int step = 0; step < 400; ++step)
        app.StepOnce();
    EXPECT_EQ(app.mUpdateCount, 20);
    EXPECT_GE(clock.TimerMs() - heldAt, 500u) << app.mSleepCount << " sleeps";
}

TEST_F(DemoPlaybackTest, SettingsAreAnsweredFromTheRecordingAndTheStoreIsLeftAlone)
{
    // The desktop's clipboard holds something else by the time the demo is played back.
    std::string clipboard = "recorded";
    std::map<int, std::function<void(ScriptedApp&)>> script = {
        {4,
         [&clipboard](ScriptedApp& app)
         {
             app.RegWriteInt("Level", 7);
             int level = 0;
             app.RegReadInt("Level", level);
             app.mJournal.push_back("level " + std::to_string(level));
             app.mJournal.push_back(app.PakFileExists("no such file") ? "file" : "no file");
             platform::SetClipboardText(clipboard);
             app.mJournal.push_back("paste " + app.PasteTextFromClipboard());
         }},
    };
    Run(true, 10, script);
    // Another value by the time the demo is played back.
    platform::SettingsStore store("Quillbrook\\DemoTest");
    platform::SettingsValue eight;
    eight.type = platform::RegType::Dword;
    eight.bytes = std::string("\x08\x00\x00\x00", 4);
    ASSERT_TRUE(store.Write("", "Level", eight));
    ASSERT_TRUE(store.Flush());

    // The playback makes the same calls; the answers come from the recording.
    clipboard = "other";
    Journal played = Run(false, 10, script);
    EXPECT_NE(std::find(played.begin(), played.end(), "level 7"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "no file"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "paste recorded"), played.end());
    platform::SettingsValue value;
    ASSERT_TRUE(platform::SettingsStore("Quillbrook\\DemoTest").Read("", "Level", value));
    EXPECT_EQ(value.bytes, eight.bytes);
    // Start-up's mark of a run in progress does not outlive the playback either.
    ASSERT_TRUE(platform::SettingsStore("Quillbrook\\DemoTest").Read("", "InProgress", value));
    EXPECT_EQ(value.bytes, std::string(4, '\0'));
}

TEST_F(DemoPlaybackTest, ARecordedCloseAsksTheApplicationAgain)
{
    // The close is refused in the recorded run; playback asks again instead of quitting.
    std::map<int, std::function<void(ScriptedApp&)>> script = {
        {5,
         [](ScriptedApp& app)
         {
             app.allowClose = false;
             PushWindowEvent(app.Window(), SDL_WINDOWEVENT_CLOSE);
         }},
    };
    int updates = 0;
    const Journal recorded = Run(true, 12, script, &updates);
    EXPECT_EQ(updates, 12);
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "can close?"), recorded.end());
    const std::vector<std::string> commands = ListCommands(demoFile);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "5 Close"), commands.end());

    // Playback with an application that lets it close ends at the recorded close.
    Journal journal;
    ScriptedApp app(journal);
    app.mRegistryKey = "Quillbrook\\DemoTest";
    app.mDemoFileName = demoFile;
    app.mPlayingDemo = true;
    app.mStopAfterUpdates = 12;
    app.Initialize();
    app.RunUntilQuit();
    EXPECT_EQ(app.mUpdateCount, 5);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "can close?"), journal.end());
}

TEST_F(DemoPlaybackTest, KeysThatNeverReachTheWidgetsAreNotRecorded)
{
    std::map<int, std::function<void(ScriptedApp&)>> script = {
        {2,
         [](ScriptedApp& app)
         {
             // Alt+Enter switches the screen mode and goes no further.
             PushKey(app.Window(), true, SDLK_LALT, SDL_SCANCODE_LALT);
             PushKey(app.Window(), true, SDLK_RETURN, SDL_SCANCODE_RETURN);
             PushKey(app.Window(), false, SDLK_LALT, SDL_SCANCODE_LALT);
         }},
        {3,
         [](ScriptedApp& app)
         {
             app.interceptKeyDown = [](int key, bool, bool) { return key == 'Q'; };
             PushKey(app.Window(), true, SDLK_q, SDL_SCANCODE_Q);
         }},
    };
    Run(true, 6, script);
    for (const std::string& line : ListCommands(demoFile))
    {
        EXPECT_EQ(line.find("KeyDown 0x0d"), std::string::npos) << line;
        EXPECT_EQ(line.find("KeyDown 0x51"), std::string::npos) << line;
    }
}

// Numbered demos in the application-data folder.
struct SlotCase
{
    const char* name;
    const char* option;
    std::vector<const char*> before;
    const char* file; // the demo file the run uses
    bool deletesOldest;
};

const SlotCase kSlots[] = {
    {"PlayNewest", "-playnum=1", {"dudiapp3.dmo", "dudiapp7.dmo"}, "dudiapp7.dmo", false},
    {"PlaySecondNewest", "-playnum=2", {"dudiapp3.dmo", "dudiapp7.dmo"}, "dudiapp6.dmo", false},
    {"RecordPastTheLimit", "-recnum=2", {"dudiapp3.dmo", "dudiapp7.dmo"}, "dudiapp8.dmo", true},
    {"RecordBelowTheLimit", "-recnum=3", {"dudiapp3.dmo", "dudiapp7.dmo"}, "dudiapp8.dmo", false},
    {"RecordIntoAnEmptyFolder", "-recnum=2", {}, "dudiapp1.dmo", false},
    {"RecordThenPlay", "-recnum=2 -play", {"dudiapp3.dmo", "dudiapp7.dmo"}, "dudiapp8.dmo", false},
};

class DemoSlotTest : public testing::TestWithParam<SlotCase>
{
protected:
    void SetUp() override { Dudi::SetAppDataFolder(folder.Path()); }
    void TearDown() override { Dudi::SetAppDataFolder(""); }
    TempFolder folder;
};

TEST_P(DemoSlotTest, FindsTheFileInTheApplicationDataFolder)
{
    Journal journal;
    WindowTestApp app(journal);
    const std::string folder = Dudi::GetAppDataFolder();
    for (const char* name : GetParam().before)
        std::ofstream(folder + name) << "x";
    app.SplitCommandLine(GetParam().option);
    EXPECT_EQ(app.mDemoFileName, folder + GetParam().file);
    // Only a run that records deletes the oldest, and only once start-up knows it.
    if (app.mRecordingDemo && app.mDemoRecordLimit > 0)
        app.PickDemoSlot(app.mDemoPrefix, app.mDemoRecordLimit, true);
    if (!GetParam().before.empty())
    {
        EXPECT_EQ(std::filesystem::exists(folder + GetParam().before[0]),
                  !GetParam().deletesOldest);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, DemoSlotTest, testing::ValuesIn(kSlots),
                         [](const testing::TestParamInfo<SlotCase>& info)
                         { return std::string(info.param.name); });

TEST(DemoSlotStartTest, StartUpDeletesTheOldestOnlyWhenItRecords)
{
    platform::FakeClock clock{1000};
    platform::SetClock(&clock);
    Journal journal;
    {
        WindowTestApp app(journal);
        const std::string folder = platform::AppDataRoot(app.mCompanyName, app.mProductName);
        Dudi::SetAppDataFolder(folder);
        std::filesystem::create_directories(folder);
        for (const char* name : {"dudiapp3.dmo", "dudiapp7.dmo"})
            std::ofstream(folder + name) << "x";
        app.SplitCommandLine("-recnum=2");
        app.Initialize();
        EXPECT_FALSE(std::filesystem::exists(folder + "dudiapp3.dmo"));
        EXPECT_TRUE(std::filesystem::exists(folder + "dudiapp7.dmo"));
        std::filesystem::remove(folder + "dudiapp7.dmo");
    }
    platform::SetClock(nullptr);
}

// Replayed window commands take the roads the live messages take.
class ReplayHooksApp : public Dudi::DudiAppBase
{
public:
    void UrlOpened(const std::string& url) override
    {
        opened.push_back(url);
        DudiAppBase::UrlOpened(url);
    }
    std::vector<std::string> opened;
};

TEST(DemoReplayHooksTest, LeavingTheWindowAndGoingToTheBackgroundAreReplayedInFull)
{
    Journal journal;
    InputWidget widget(journal);
    ReplayHooksApp app;
    widget.Resize(0, 0, 100, 100);
    app.mWidgetManager->AddWidget(&widget);
    for (const Dudi::DemoEvent& event : {Dudi::DemoEvent::Long(Dudi::DemoCommand::MouseEnter),
                                         Dudi::DemoEvent::Long(Dudi::DemoCommand::MouseMove),
                                         Dudi::DemoEvent::Long(Dudi::DemoCommand::MouseLeave),
                                         Dudi::DemoEvent::Flag(Dudi::DemoCommand::Active, false)})
        Dudi::WriteDemoEvent(app.mDemoBuffer, event);
    app.mPlayingDemo = true;
    app.mOpeningUrl = true;
    app.mUrl = "https://example.org/help";

    // The pointer is at (0, 0) over the widget, then leaves the window.
    app.DemoReplayStep();
    EXPECT_FALSE(app.mMouseInWindow);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "enter"), journal.end());
    EXPECT_EQ(journal.back(), "leave");
    // The browser came to the front while the page was being opened.
    EXPECT_FALSE(app.mActive);
    EXPECT_EQ(app.opened, std::vector<std::string>{"https://example.org/help"});
    EXPECT_FALSE(app.mOpeningUrl);
    app.mWidgetManager->RemoveWidget(&widget);
}

TEST(DemoPlaybackKeysTest, SpeedJumpsStepsAndPause)
{
    Dudi::DudiAppBase app;
    app.mPlayingDemo = true;
    app.mUpdatePeriod = 10;
    app.mDemoEndUpdate = 20000;
    app.mUpdateCount = 500;
    app.DemoPlaybackKey(L'+');
    app.DemoPlaybackKey(L'+');
    EXPECT_DOUBLE_EQ(app.mSpeed, 2.25);
    app.DemoPlaybackKey(L'-');
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.5);
    app.DemoPlaybackKey(L'=');
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.0);
    app.DemoPlaybackKey(L'6');
    EXPECT_EQ(app.mDemoJumpTo, 20000 - 6000);
    app.DemoPlaybackKey(L'9');
    EXPECT_EQ(app.mDemoJumpTo, 20000 - 500);
    app.DemoPlaybackKey(L'0');
    EXPECT_EQ(app.mDemoJumpTo, 20000);
    app.DemoPlaybackKey(L'N');
    EXPECT_EQ(app.mDemoJumpTo, 501);
    EXPECT_TRUE(app.mDemoForceDraw);
    app.DemoPlaybackKey(L'p');
    EXPECT_TRUE(app.mDemoPaused);
    app.DemoPlaybackKey(L'P');
    EXPECT_FALSE(app.mDemoPaused);
    app.DemoPlaybackKey(L'm');
    EXPECT_TRUE(app.mDemoRunToEnd);
}

TEST(DemoPlaybackKeysTest, TheSoundKeySilencesAndRestoresEachLevelOnItsOwn)
{
    Dudi::DudiAppBase app;
    app.mPlayingDemo = true;
    app.SetMusicLevel(0.5);
    app.SetEffectsLevel(0.0);
    app.mSavedSfxVolume = 0.75;
    app.DemoPlaybackKey(L's');
    EXPECT_DOUBLE_EQ(app.GetMusicLevel(), 0.0);
    EXPECT_DOUBLE_EQ(app.GetEffectsLevel(), 0.75);
    app.DemoPlaybackKey(L'S');
    EXPECT_DOUBLE_EQ(app.GetMusicLevel(), 0.5);
    EXPECT_DOUBLE_EQ(app.GetEffectsLevel(), 0.0);
}

TEST(DemoPlaybackKeysTest, TheJumpBoxReadsHoursMinutesAndSeconds)
{
    Dudi::DudiAppBase app;
    app.mUpdatePeriod = 10;
    app.mDemoEndUpdate = 100000;
    EXPECT_EQ(app.DemoJumpTarget("1:30"), 100000 - 9100);
    EXPECT_EQ(app.DemoJumpTarget("1:00:00"), 100000 - 360100);
    EXPECT_EQ(app.DemoJumpTarget("45"), 100000 - 4600);

    // Typed into the box: its old text is selected and goes with the first key.
    app.mPlayingDemo = true;
    app.DemoPlaybackKey(L'j');
    EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::JumpTime);
    for (wchar_t c : std::wstring(L"1:30\r"))
        app.DemoPlaybackKey(c);
    EXPECT_EQ(app.mDemoPrompt, Dudi::DudiAppBase::DemoPrompt::None);
    EXPECT_EQ(app.mDemoJumpTo, 100000 - 9100);
}

TEST(DemoPlaybackKeysTest, TheMarkerListShowsTheMarkersAheadWithTheirTimeToTheEnd)
{
    Dudi::DudiAppBase app;
    app.mUpdatePeriod = 10;
    app.mDemoEndUpdate = 400000;
    app.mUpdateCount = 1000;
    app.mDemoMarkers = {{"start", 10}, {"boss", 20000}, {"end", 399000}};
    EXPECT_EQ(app.DemoMarkerLines(),
              (std::vector<std::string>{"boss (01:03:20)", "end (00:00:10)"}));

    // Chosen in the list: the second line ahead, with the keys.
    app.mPlayingDemo = true;
    app.DemoPlaybackKey(L'l');
    for (int press = 0; press < 2; ++press)
        EXPECT_TRUE(app.DemoPromptInput(platform::WindowMessage::KeyDown,
                                        platform::VirtualKey::Down, 0, 0));
    app.DemoPlaybackKey(L'\r');
    EXPECT_EQ(app.mDemoJumpTo, 399000);
}

class DemoRefusedAtStartTest : public testing::Test
{
protected:
    TempFolder folder;
};

TEST_F(DemoRefusedAtStartTest, AFileThatCannotBePlayedEndsStartUpWithAFailure)
{
    const std::string path = folder.Path() + "bad.dmo";
    std::ofstream(path, std::ios::binary) << "not a demo at all";
    Journal journal;
    WindowTestApp app(journal);
    app.SplitCommandLine("-play -demofile=" + path);
    EXPECT_EXIT(app.Initialize(), testing::ExitedWithCode(1), "FATAL ERROR: Invalid demo file .*bad\\.dmo\\.");

    WindowTestApp missing(journal);
    missing.SplitCommandLine("-play -demofile=" + folder.Path() + "none.dmo");
    EXPECT_EXIT(missing.Initialize(), testing::ExitedWithCode(1),
                "FATAL ERROR: Demo file not found: .*none\\.dmo");
}

} // namespace
