// The game's regression run: level 1 played from the main menu through the real main loop
// with desktop input, recorded as a demo, then played back from the same profiles file;
// the playback must end with the same profiles file ("data.dat") as the recorded run.
#include "AutoPlay.h"

#include "game/particles/CParticleEmitter.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/CSelectLevelScreen.h"
#include "game/screens/CStatsDialog.h"

#include "app/DesktopEvents.h"

#include "core/AppDataFolder.h"
#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"
#include "widgets/DialogButton.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Dudi;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The game whose desktop input comes from a script while it records: the script looks at
// the screens after each update and pushes the clicks a player would make, as the
// desktop sends them. During playback the demo's input alone drives it.
class ScriptedGame : public game_testing::TestGameApp
{
public:
    void FrameUpdate() override
    {
        game_testing::TestGameApp::FrameUpdate();
        const std::string screen = Screen();
        if (screens.empty() || screens.back().second != screen)
            screens.emplace_back(mUpdateCount, screen);
        if (mRecordingDemo && !mShutdown)
            Script();
    }

    // Each change of what is on show, with the update it came at, in either mode.
    std::vector<std::pair<int, std::string>> screens;
    // Where the script has come to.
    bool levelStarted = false;
    bool levelWon = false;
    bool done = false;

private:
    std::string Screen()
    {
        if (FindDialog(DialogId::Stats))
            return "results";
        if (GetMainMenu())
            return "menu";
        if (GetSelectLevelScreen())
            return "map";
        if (GetBoard() && mWidgetManager->HasWidget(GetBoard()))
            return "level " + GetLevelFile();
        return "loading";
    }
    // A click at a point of the game's screen, made where the window shows that point:
    // full screen, the game's picture is scaled onto the desktop.
    void Click(int x, int y)
    {
        const Rect& source = mWidgetManager->mMouseSourceRect;
        const Rect& screen = mWidgetManager->mScreenDestRect;
        if (source.mWidth > 0 && source.mHeight > 0)
        {
            x = (x - screen.mX) * source.mWidth / screen.mWidth + source.mX;
            y = (y - screen.mY) * source.mHeight / screen.mHeight + source.mY;
        }
        const uint32_t window = mMainWindow->Id();
        testing_support::PushMotion(window, x, y);
        testing_support::PushButton(window, true, SDL_BUTTON_LEFT, 1, x, y);
        testing_support::PushButton(window, false, SDL_BUTTON_LEFT, 1, x, y);
    }
    void ClickCentre(Widget* widget)
    {
        Click(widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2);
    }
    void Script()
    {
        // A step every fifth update, time for a dialog or a screen to take the last one.
        if (mUpdateCount % 5 != 0)
            return;
        if (CMainMenuScreen* menu = GetMainMenu(); menu && !levelStarted)
            return ClickCentre(menu->GetButton(CMainMenuScreen::kPlay));
        if (CSelectLevelScreen* map = GetSelectLevelScreen())
        {
            if (levelWon)
            {
                done = true;
                return Quit();
            }
            // Next starts the current level, level 1.
            levelStarted = true;
            return ClickCentre(map->GetNextButton());
        }
        if (auto* stats = dynamic_cast<CStatsDialog*>(FindDialog(DialogId::Stats)))
        {
            levelWon = true;
            // The first click ends the count, the second is on OK.
            return stats->GetCountState() < 5 ? ClickCentre(stats)
                                              : ClickCentre(stats->GetOkButton());
        }
        if (FindDialog(DialogId::NoTurns) || FindDialog(DialogId::Help))
        {
            testing_support::PushKey(mMainWindow->Id(), true, SDLK_SPACE, SDL_SCANCODE_SPACE);
            testing_support::PushKey(mMainWindow->Id(), false, SDLK_SPACE, SDL_SCANCODE_SPACE);
            return;
        }
        auto* board = dynamic_cast<CSimpleBoard*>(GetBoard());
        std::array<Point, 2> clicks;
        if (board && mWidgetManager->HasWidget(board) &&
            game_testing::FindMoveClicks(board, clicks))
        {
            for (const Point& click : clicks)
                Click(click.mX, click.mY);
        }
    }
};

// Each sleep of the loop passes far more time than asked for, so that the loop catches up
// with as many updates as it runs between two draws at most, as on a machine too slow
// to draw every frame: drawing is most of the run's time.
class HurriedClock : public platform::FakeClock
{
public:
    using FakeClock::FakeClock;
    void SleepMs(uint32_t ms) override { FakeClock::SleepMs(ms * 1000); }
};

class LevelDemo : public testing::Test
{
protected:
    LevelDemo() : inside(DUDI_GAME_FOLDER) { platform::SetClock(&clock); }
    ~LevelDemo() override { platform::SetClock(nullptr); }

    // A run of the game until it quits or the updates run out; what the script reached.
    struct Reached
    {
        std::vector<std::pair<int, std::string>> screens;
        bool done = false;
        int updates = 0;
    };
    Reached Run(bool record)
    {
        ScriptedGame game;
        game.UseAppDataFolder();
        profiles = GetAppDataFolder() + "data.dat";
        // The profiles file is found where the application says, once it exists.
        std::filesystem::remove(profiles);
        if (record)
        {
            // A profile that has had its tutorial: Play leads to the map.
            CUserManager users(nullptr);
            users.AddUser(L"Ann");
            users.SetActiveUser(L"Ann", true);
            users.SetFlag("tutorial", 1);
            start = ReadFile(profiles);
        }
        else
        {
            WriteFile(profiles, start);
        }
        gShowLogos = false;
        // The boards' shared motion starts afresh, as in a new process.
        CBaseBoard::ResetSharedMotion();
        CParticleEmitter::ForgetRandomSeed();
        game.mDemoFileName = demoFile;
        game.mRecordingDemo = record;
        game.mPlayingDemo = !record;
        // The playback runs to the end as fast as it can, without drawing: what the
        // recorded run drew must not have changed what it did.
        game.mDemoRunToEnd = !record;
        // Both runs go ten times as fast as the game would, so that the loop draws only
        // every hundredth update.
        game.mSpeed = 10;
        game.mStopAfterUpdates = 60000;
        game.Initialize();
        game.RunUntilQuit();
        return {game.screens, game.done, game.mUpdateCount};
    }

    HurriedClock clock{90000};
    testing_support::ScopedWorkingFolder inside;
    testing_support::TempFolder folder;
    std::string demoFile = folder.Path() + "level_1.dmo";
    std::string profiles;
    // The profiles file both runs start from.
    std::string start;
};

TEST_F(LevelDemo, PlayingBackARecordedWinOfLevelOneEndsWithTheSameProfilesFile)
{
    const Reached recorded = Run(true);
    std::vector<std::string> order;
    for (const auto& [update, screen] : recorded.screens)
        order.push_back(screen);
    ASSERT_EQ(order,
              (std::vector<std::string>{"loading", "menu", "map", "loading",
                                        "level data/configs/level_1.xml", "results", "map"}));
    ASSERT_TRUE(recorded.done) << "the script stopped after " << recorded.updates << " updates";
    ASSERT_TRUE(std::filesystem::exists(demoFile));
    ASSERT_FALSE(start.empty());
    const std::string afterRecording = ReadFile(profiles);
    // The won level is in the file.
    ASSERT_NE(afterRecording, start);

    const Reached played = Run(false);
    EXPECT_EQ(played.updates, recorded.updates);
    EXPECT_EQ(played.screens, recorded.screens);
    EXPECT_EQ(ReadFile(profiles), afterRecording);
}

} // namespace
