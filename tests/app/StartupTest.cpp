// Start-up, the command line, the single running copy, shutdown, the dialog listener
// and the volume levels of the application object.
#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "core/MersenneTwister.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "platform/files/Folders.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "widgets/WidgetManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Dudi::DudiAppBase;
using Options = std::vector<std::pair<std::string, std::string>>;

// Records each option handed to ApplyCommandLineOption instead of acting on it, so
// SplitCommandLine's output can be compared as ordered name and value pairs.
class OptionRecorder : public DudiAppBase
{
public:
    void ApplyCommandLineOption(const std::string& name, const std::string& value) override
    {
        options.emplace_back(name, value);
    }
    Options options;
};

// One command line and the argument text expected once its program name is removed.
struct ArgumentCase
{
    const char* commandLine;
    const char* arguments;
};

class CommandLineArguments : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(CommandLineArguments, FollowTheProgramName)
{
    EXPECT_EQ(DudiAppBase::CommandLineArguments(GetParam().commandLine), GetParam().arguments);
}

// A quoted program name may hold spaces, an unclosed quote swallows the whole line and leaves no
// arguments, and text stuck to a closing quote, as in "game"x, is dropped up to the next space.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineArguments,
                         testing::Values(ArgumentCase{"game -play -record", "-play -record"},
                                         ArgumentCase{"\"C:\\My Games\\game.exe\" -play", "-play"},
                                         ArgumentCase{"\"C:\\My Games\\game.exe -play", ""},
                                         ArgumentCase{"game", ""}, ArgumentCase{"\"game\"", ""},
                                         ArgumentCase{"\"game\"x -a", "-a"}));

// One command line and the ordered name and value pairs it is expected to split into.
struct SplitCase
{
    const char* text;
    Options options;
};

class SplitCommandLine : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitCommandLine, GivesNameValuePairs)
{
    OptionRecorder app;
    app.SplitCommandLine(GetParam().text);
    EXPECT_EQ(app.options, GetParam().options);
}

// Quotes are taken off whether they wrap a value or the whole option, extra spaces add nothing,
// and blank text yields no options. The table expects "-a=1=2" to give the name "-a" and the value
// "12".
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitCommandLine,
    testing::Values(SplitCase{"-demofile=\"my demo.dmo\" -play",
                              {{"-demofile", "my demo.dmo"}, {"-play", ""}}},
                    SplitCase{"\"-demofile=a b.dmo\"", {{"-demofile", "a b.dmo"}}},
                    SplitCase{"-recnum=3  -screensaver", {{"-recnum", "3"}, {"-screensaver", ""}}},
                    SplitCase{"-a=1=2", {{"-a", "12"}}}, SplitCase{"", {}}, SplitCase{"   ", {}},
                    SplitCase{"-x", {{"-x", ""}}}));

// An application whose folders lie in a test folder and that never leaves the working
// folder it was started in.
class StartupApp : public DudiAppBase
{
public:
    // Reports success without changing folder, so the test process stays where it started while
    // the asked-for folder is kept for checking.
    bool HandleChangeDir(const std::string& folder) override
    {
        changeDirAsked = folder;
        return true;
    }
    // Counted instead of acted on, so the hand-over test can see that the running copy is raised
    // exactly once.
    void RaiseMainWindow() override { ++raises; }
    void OnQuitStart() override { ++quitStarts; }
    std::string changeDirAsked;
    int raises = 0;
    int quitStarts = 0;
};

class StartupTest : public testing::Test
{
protected:
    // Points the app data folder at the fresh temporary folder before each test, so demo paths
    // built by option handling land there.
    void SetUp() override
    {
        app.mCompanyName = "Quillbrook";
        app.mProductName = "StartupTest";
        Dudi::SetAppDataFolder(folder.Path());
    }
    testing_support::TempFolder folder;
    StartupApp app;
};

TEST_F(StartupTest, OptionsSwitchDemoModesAndPlaces)
{
    app.ApplyCommandLineOption("-record", "");
    EXPECT_TRUE(app.mRecordingDemo);
    app.ApplyCommandLineOption("-play", "");
    EXPECT_TRUE(app.mPlayingDemo);
    EXPECT_FALSE(app.mRecordingDemo);
    app.ApplyCommandLineOption("-demofile", "saved.dmo");
    // A relative demo name is placed in the app data folder; absolute names in either slash style,
    // below, are kept as given.
    EXPECT_EQ(app.mDemoFileName, folder.Path() + "saved.dmo");
    EXPECT_TRUE(app.mPlayingDemo);
    app.ApplyCommandLineOption("-demofile", "/tmp/elsewhere.dmo");
    EXPECT_EQ(app.mDemoFileName, "/tmp/elsewhere.dmo");
    app.ApplyCommandLineOption("-demofile", "D:\\demo.dmo");
    EXPECT_EQ(app.mDemoFileName, "D:\\demo.dmo");
    app.ApplyCommandLineOption("-screensaver", "");
    EXPECT_TRUE(app.IsScreenSaverMode());
    app.ApplyCommandLineOption("-changedir", "/srv/game");
    EXPECT_EQ(app.mStartFolder, "/srv/game");
    app.ApplyCommandLineOption("-nosound", "");
    EXPECT_TRUE(app.mNoSound);
}

TEST_F(StartupTest, NumberedDemosAreRecordedFoundAndPlayedInTheAppDataFolder)
{
    // Numbered demos 2, 3, 7, 9 and 12 exist; a file with another stem must be left out of the
    // numbering.
    for (const int n : {2, 3, 7, 9, 12})
        folder.Write("dudiapp" + std::to_string(n) + ".dmo", "demo");
    folder.Write("other4.dmo", "not ours");

    // Worked: -playnum 1 picks the newest, 12; -playnum 2 expects 11, the newest minus one, even
    // though no dudiapp11.dmo exists.
    app.ApplyCommandLineOption("-playnum", "1");
    EXPECT_EQ(app.mDemoFileName, folder.Path() + "dudiapp12.dmo");
    EXPECT_TRUE(app.mPlayingDemo);
    app.ApplyCommandLineOption("-playnum", "2");
    EXPECT_EQ(app.mDemoFileName, folder.Path() + "dudiapp11.dmo");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "dudiapp2.dmo"));

    // The new one follows the newest; the oldest goes only once start-up knows that the
    // run records (a later option may still turn recording off).
    app.ApplyCommandLineOption("-recnum", "");
    EXPECT_EQ(app.mDemoFileName, folder.Path() + "dudiapp13.dmo");
    EXPECT_TRUE(app.mRecordingDemo);
    EXPECT_FALSE(app.mPlayingDemo);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "dudiapp2.dmo"));
    // With no value the record limit is 5; a value sets it, as 3 does next, and files with other
    // stems survive.
    EXPECT_EQ(app.mDemoRecordLimit, 5);
    app.ApplyCommandLineOption("-recnum", "3");
    EXPECT_EQ(app.mDemoRecordLimit, 3);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "other4.dmo"));
}

TEST_F(StartupTest, TheFirstNumberedDemoIsOne)
{
    // An empty folder has no newest number, so the first recording is numbered 1.
    app.ApplyCommandLineOption("-recnum", "0");
    EXPECT_EQ(app.mDemoFileName, folder.Path() + "dudiapp1.dmo");
}

TEST_F(StartupTest, AnUnknownOptionIsReportedAndEndsTheProcessWithAFailure)
{
    // EXPECT_EXIT runs the call in a child process and matches the pattern against what it writes
    // to standard error, so the test process keeps running.
    EXPECT_EXIT(app.ApplyCommandLineOption("-foo", ""), testing::ExitedWithCode(1),
                "FATAL ERROR: Invalid command line parameter: -foo");
    // Names are compared exactly.
    EXPECT_EXIT(app.ApplyCommandLineOption("-PLAY", ""), testing::ExitedWithCode(1),
                "Invalid command line parameter: -PLAY");
}

TEST_F(StartupTest, DemoPlaybackThatCannotStartEndsTheProcessWithAFailure)
{
    app.mCommandLineParsed = true;
    app.mPlayingDemo = true;
    app.mDemoFileName = "missing.dmo";
    // A demo to play that does not exist ends the process with code 1 during Initialize.
    EXPECT_EXIT(app.Initialize(), testing::ExitedWithCode(1), "Demo file not found: ");
}

TEST_F(StartupTest, InitializeSetsUpFoldersSeedsScreenAndSound)
{
    app.mCommandLineParsed = true;
    app.mNoSound = true;
    app.mWidth = 1024;
    app.mHeight = 768;
    app.Initialize();
    EXPECT_TRUE(app.mInitialized);
    // Initialize replaces the test folder set in SetUp with the platform's folder for the company
    // and product names, and puts the default demo name in it.
    EXPECT_EQ(Dudi::GetAppDataFolder(), platform::AppDataRoot("Quillbrook", "StartupTest"));
    EXPECT_EQ(app.mDemoFileName, Dudi::GetAppDataFolder() + "dudiapp.dmo");
    // The asked-for start folder is the executable folder without its trailing separator.
    EXPECT_EQ(app.changeDirAsked,
              platform::ExecutableFolder().substr(0, platform::ExecutableFolder().size() - 1));
    EXPECT_TRUE(app.mRegistryLoaded);
    EXPECT_EQ(app.mWidgetManager->mWidth, 1024);
    EXPECT_EQ(app.mWidgetManager->mHeight, 768);
    EXPECT_TRUE(app.mCurrentlyWindowed);
    EXPECT_TRUE(app.mActive);
    // The display is set up for the window and the widgets draw into its screen image.
    ASSERT_NE(app.mDisplay, nullptr);
    EXPECT_TRUE(app.mDisplay->mInitialized);
    EXPECT_TRUE(app.mDisplay->mIsWindowed);
    EXPECT_EQ(app.mWidgetManager->mScreenImage, app.mDisplay->GetScreenImage());
    // Sound off: a sound manager without a device, a silent music player.
    ASSERT_NE(app.mSoundManager, nullptr);
    EXPECT_FALSE(app.mSoundManager->Initialized());
    ASSERT_NE(app.mMusicInterface, nullptr);
    // The generator was reseeded with the start-up tick.
    Dudi::MersenneTwister seeded(unsigned(app.mRandomSeed));
    EXPECT_EQ(Dudi::Rand(), seeded.Next());
}

TEST_F(StartupTest, AScreenTooLargeForAWindowStartsFullScreen)
{
    class SmallDesktopApp : public StartupApp
    {
    public:
        // Reporting that the screen cannot fit makes Initialize drop windowed mode and force full
        // screen, as the checks below expect.
        bool ScreenFitsInWindow() override { return false; }
    };
    SmallDesktopApp small;
    small.mProductName = "SmallDesktop";
    small.mCommandLineParsed = true;
    small.Initialize();
    EXPECT_FALSE(small.mWindowed);
    EXPECT_TRUE(small.mForceFullScreen);
    EXPECT_FALSE(small.mCurrentlyWindowed);
    EXPECT_FALSE(small.mDisplay->mIsWindowed);
}

TEST_F(StartupTest, QuitRunsOnceAndSavesTheSettings)
{
    class Player : public Dudi::MusicInterface
    {
    public:
        explicit Player(int* stops) : mStops(stops) {}
        void StopAllMusic() override { ++*mStops; }
        int* mStops;
    };
    int stops = 0;
    // Loads settings under this key so that what Quit saves can be read back with RegReadInt
    // below.
    app.mRegistryKey = "Quillbrook\\StartupTest";
    app.LoadRegistrySettings();
    app.mMusicInterface = new Player(&stops);
    app.mMusicVolume = 0.4;
    app.Quit();
    // The second Quit must change nothing: the quit hook and the music stop are each expected
    // once.
    app.Quit();
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mLeaveNestedLoops);
    EXPECT_EQ(app.quitStarts, 1);
    EXPECT_EQ(stops, 1);
    int volume = 0;
    ASSERT_TRUE(app.RegReadInt("MusicVolume", volume));
    // The music level of 0.4 is saved as a whole percentage, 40.
    EXPECT_EQ(volume, 40);
    // A loop that has quit takes no more steps.
    EXPECT_FALSE(app.StepOnce());
}

TEST_F(StartupTest, ACloseRequestQuitsOnlyWhenTheApplicationAllowsIt)
{
    class Busy : public StartupApp
    {
    public:
        bool CanCloseNow() override { return allow; }
        bool allow = false;
    };
    Busy busy;
    // With CanCloseNow false the request is ignored; once allowed, it shuts down and also marks
    // the demo as closing.
    busy.HandleCloseRequest();
    EXPECT_FALSE(busy.mShutdown);
    busy.allow = true;
    busy.HandleCloseRequest();
    EXPECT_TRUE(busy.mShutdown);
    EXPECT_TRUE(busy.mDemoClosing);
}

TEST_F(StartupTest, ASecondCopyHandsOverToTheRunningOneAndEnds)
{
    app.mCommandLineParsed = true;
    app.Initialize();
    const std::string output = folder.Path() + "second.txt";
    // Runs the helper as a separate process under this app's product name, with its output written
    // to a file, while this copy is already initialized.
    testing_support::ChildProcess second({SECOND_INSTANCE_HELPER, "StartupTest"}, output);
    ASSERT_TRUE(second.Started());
    // Handing over is what the second copy was started for: no failure.
    EXPECT_EQ(second.Wait(20000), 0);
    EXPECT_EQ(folder.Read("second.txt").find("first"), std::string::npos);
    EXPECT_EQ(app.raises, 0);
    app.StepOnce(); // the input pass hands the notification on
    EXPECT_EQ(app.raises, 1);

    // In screen-saver mode a second copy runs on its own.
    testing_support::ChildProcess other({SECOND_INSTANCE_HELPER, "StartupTest", "-screensaver"},
                                        output);
    // With -screensaver the helper skips the hand-over, finishes start-up and returns its own code
    // 3.
    EXPECT_EQ(other.Wait(20000), 3);
}

TEST_F(StartupTest, ASecondCopyThatCannotReachTheRunningOneFails)
{
    // A running copy that holds the lock but hears nobody: its socket is gone.
    platform::SingleInstance running("DeafMutex", "NotifyDeaf");
    ASSERT_TRUE(running.Acquire());
    // Removing the channel file leaves the lock held with nothing listening, so the helper can
    // neither start nor hand over and exits with 1 without printing.
    ASSERT_TRUE(std::filesystem::remove(running.ChannelPath()));
    const std::string output = folder.Path() + "second.txt";
    testing_support::ChildProcess second({SECOND_INSTANCE_HELPER, "Deaf"}, output);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(20000), 1);
    EXPECT_EQ(folder.Read("second.txt").find("first"), std::string::npos);
}

TEST_F(StartupTest, WithNoCopyRunningTheProgramStarts)
{
    const std::string output = folder.Path() + "first.txt";
    // Nothing holds the lock for this product name, so the helper starts, prints "first" and exits
    // with 3.
    testing_support::ChildProcess first({SECOND_INSTANCE_HELPER, "NothingElseRuns"}, output);
    EXPECT_EQ(first.Wait(20000), 3);
    EXPECT_NE(folder.Read("first.txt").find("first"), std::string::npos);
}

// One dialog id and button id, and the ids the application's own button handlers are expected to
// receive.
struct ButtonCase
{
    int dialog;
    int button;
    std::vector<int> presses;
};

class DialogButtons : public testing::TestWithParam<ButtonCase>
{
};

TEST_P(DialogButtons, ReachTheApplicationAsItsOwnButtons)
{
    class Listener : public DudiAppBase
    {
    public:
        void OnButtonPress(int id) override { presses.push_back(id); }
        void OnButtonClick(int id) override { clicks.push_back(id); }
        std::vector<int> presses;
        std::vector<int> clicks;
    };
    Listener app;
    // Both the down and the click are sent, so presses and clicks must each carry the same
    // translated id.
    app.OnDialogButtonDown(GetParam().dialog, GetParam().button);
    app.OnDialogButtonClick(GetParam().dialog, GetParam().button);
    EXPECT_EQ(app.presses, GetParam().presses);
    EXPECT_EQ(app.clicks, GetParam().presses);
}

// Worked: button 1000 of dialog 7 arrives as 2007 and button 1001 of dialog 9 as 3009, that is
// 2000 or 3000 plus the dialog id; buttons 999 and 1002 reach no handler.
INSTANTIATE_TEST_SUITE_P(Buttons, DialogButtons,
                         testing::Values(ButtonCase{7, 1000, {2007}}, ButtonCase{9, 1001, {3009}},
                                         ButtonCase{6, 999, {}}, ButtonCase{6, 1002, {}}));

TEST(ApplicationObject, ConstructionSetsTheDefaultsAndThePointer)
{
    {
        // Construction registers the object as gDudiAppBase; the check after the block ends shows
        // destruction clears it.
        DudiAppBase app;
        EXPECT_EQ(Dudi::gDudiAppBase, &app);
        EXPECT_EQ(app.mDemoFileName, "dudiapp.dmo");
        EXPECT_EQ(app.mStartFolder + "/", platform::ExecutableFolder());
        EXPECT_EQ(app.mProductName, "Product");
        EXPECT_EQ(app.mTitle, L"DudiApp");
        EXPECT_EQ(app.mWidth, 640);
        EXPECT_EQ(app.mHeight, 480);
        // The table maps 0 to 255 onto themselves and clamps 256 to 511 to 255.
        EXPECT_EQ(app.mSaturationTable[0], 0);
        EXPECT_EQ(app.mSaturationTable[200], 200);
        EXPECT_EQ(app.mSaturationTable[255], 255);
        EXPECT_EQ(app.mSaturationTable[256], 255);
        EXPECT_EQ(app.mSaturationTable[511], 255);
        ASSERT_NE(app.mWidgetManager, nullptr);
        EXPECT_TRUE(app.mWidgetManager->mAppHasFocus);
    }
    EXPECT_EQ(Dudi::gDudiAppBase, nullptr);
}

TEST(ApplicationObject, TheReservedQueryAnswersNo)
{
    DudiAppBase app;
    EXPECT_FALSE(app.ReservedQuery(0, 0));
    EXPECT_FALSE(app.ReservedQuery(7, -1));
}

TEST(ApplicationObject, ButtonDownCallsButtonPress)
{
    class Listener : public DudiAppBase
    {
    public:
        void OnButtonPress(int id) override { pressed = id; }
        int pressed = 0;
    };
    Listener app;
    // OnButtonDown passes its id to OnButtonPress; the second argument does not change which id
    // arrives.
    app.OnButtonDown(42, 2);
    EXPECT_EQ(app.pressed, 42);
}

// Records every volume handed to the music player, in order, so whole sequences can be compared.
class Player : public Dudi::MusicInterface
{
public:
    void SetVolume(double volume) override { volumes.push_back(volume); }
    std::vector<double> volumes;
};

// Worked from the expected list: 0.6 for the first level, 0.0 for each silence, 0.0 when 0.5 is
// set while silenced, 0.0 when the automatic silence ends with the user's still held, then 0.5 for
// the last end and again for the extra one.
TEST(Volumes, SilencesNestAndTheLevelsComeBackWithTheLast)
{
    DudiAppBase app;
    auto* player = new Player();
    app.mMusicInterface = player;
    app.SetMusicLevel(0.6);
    app.Silence(false);
    app.Silence(true);
    app.SetMusicLevel(0.5); // stored, but the music stays silent
    EXPECT_TRUE(app.IsSilenced());
    app.Unsilence(true);
    EXPECT_TRUE(app.IsSilenced());
    // Ending the automatic silence brings its count back to 0 while the user's silence keeps the
    // music off.
    EXPECT_EQ(app.mAutoMuteCount, 0);
    app.Unsilence(false);
    EXPECT_FALSE(app.IsSilenced());
    app.Unsilence(false); // no count below 0, the levels are applied again
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(player->volumes, (std::vector<double>{0.6, 0.0, 0.0, 0.0, 0.0, 0.5, 0.5}));
}

} // namespace
