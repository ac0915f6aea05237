// The game application started in this process on the generated data, headless, with
// the loop driven by the test: updates, draws now and then, and input handed to the
// widget manager as the window would hand it.
#pragma once

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/CSelectLevelScreen.h"
#include "game/screens/GameApp.h"

#include "core/AppDataFolder.h"
#include "core/MersenneTwister.h"
#include "platform/files/Folders.h"
#include "platform/window/WinCodes.h"

#include "support/ScopedWorkingFolder.h"
#include "widgets/Dialog.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace game_testing
{

class TestGameApp : public Dudi::GameApp
{
public:
    TestGameApp()
    {
        // The logos play once per process; each game a test starts is a first start.
        Dudi::gShowLogos = true;
        mCommandLineParsed = true;
        mNoSound = true;
    }
    // The start seeds the random numbers from the clock; a test's game deals the same
    // cells on every run instead, so that what it checks does not hang on the deal. A
    // demo's playback keeps the seed of its recording.
    void OnBeforeMainWindow() override
    {
        if (!mPlayingDemo)
        {
            mRandomSeed = kRandomSeed;
            Dudi::SRand(unsigned(kRandomSeed));
            std::srand(unsigned(kRandomSeed));
        }
        Dudi::GameApp::OnBeforeMainWindow();
    }
    static constexpr int kRandomSeed = 20261215;
    // The test has made the data's folder the working folder.
    bool HandleChangeDir(const std::string&) override { return true; }
    // Names the folder of the profiles and saves before the start does, so that a test
    // can lay a profiles file there for the start to find.
    void UseAppDataFolder()
    {
        Dudi::SetAppDataFolder(platform::AppDataRoot(mCompanyName, mProductName));
    }
    void PutBoard(Dudi::Widget* board) { mBoard = board; }
    using Dudi::GameApp::LoadWinImages;
    using Dudi::GameApp::PlayEffect;
    // Every sound effect played, by its number, in order.
    void PlayEffect(int soundId) override
    {
        mEffectsPlayed.push_back(soundId);
        Dudi::GameApp::PlayEffect(soundId);
    }
    std::vector<int> mEffectsPlayed;
    using Dudi::GameApp::ChangeScreenMode;
    // The last mode asked for: windowed, 3-D and force.
    void ChangeScreenMode(bool windowed, bool is3D, bool force) override
    {
        mModeAsked = {windowed, is3D, force};
        Dudi::GameApp::ChangeScreenMode(windowed, is3D, force);
    }
    std::vector<bool> mModeAsked;
    // Input passes until the window's events are handled (a window on a real X server).
    void Settle()
    {
        while (InputPass())
        {
        }
    }
};

class GameRun
{
public:
    explicit GameRun(const std::string& folder = DUDI_GAME_FOLDER) : mInside(folder) {}

    // Waits for the loader thread, for ten seconds at most.
    bool AwaitLoader()
    {
        for (int i = 0; i < 10000 && !app.mLoaderFinished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return app.mLoaderFinished;
    }
    // count updates, each followed by the deletions it deferred; a draw every 25th and
    // one at the end of a run of ten or more, so that what opened is on the screen.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            app.TryFrameUpdate();
            app.PurgeDeferredDeletes();
            if (++mSinceDraw >= 25 || (count >= 10 && i == count - 1))
                Draw();
        }
    }
    void Draw()
    {
        app.mWidgetManager->MarkAllDirty();
        app.DrawIfNeeded();
        mSinceDraw = 0;
    }
    // Updates until the condition holds, at most limit; whether it came to hold.
    bool UpdateUntil(const std::function<bool()>& condition, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
                return true;
            Updates(1);
        }
        return condition();
    }
    // Clicks through the comic pages in front of a level as a player does: each click
    // shows a page's next panel or ends the page. The clicks it took; -1 when the pages
    // are still there after 40.
    int ClickThroughPages(const std::function<bool()>& pagesShown)
    {
        int clicks = 0;
        const bool ended = UpdateUntil(
            [&]
            {
                if (!pagesShown())
                    return true;
                Click(512, 384);
                ++clicks;
                Updates(5);
                return false;
            },
            40);
        return ended ? clicks : -1;
    }
    // Starts the game without its logos, runs it to the main menu and makes the first
    // profile through the create dialog; false when a step does not come.
    bool StartWithFirstProfile(const std::wstring& name)
    {
        Dudi::gShowLogos = false;
        app.Initialize();
        if (!AwaitLoader() || !UpdateUntil([&] { return app.GetMainMenu() != nullptr; }, 200) ||
            !UpdateUntil([&] { return app.FindDialog(Dudi::DialogId::CreateUser); }))
            return false;
        Updates(60);
        Type(name);
        Key(platform::VirtualKey::Return);
        return UpdateUntil([&] { return !app.FindDialog(Dudi::DialogId::CreateUser); });
    }
    // Starts the game from no profiles file with its logos, and makes the profile while
    // they play, before the first start asks for one; false when the main menu does not
    // come.
    bool StartWithProfileDuringLogos(const std::wstring& name)
    {
        return StartAndAddProfile(name, true);
    }
    // Starts the game without its logos or stored profiles, runs it to the main menu and
    // makes a new profile of the name the active one; false when the menu does not come.
    bool StartWithProfile(const std::wstring& name)
    {
        if (!StartAndAddProfile(name, false))
            return false;
        app.GetUserManager()->SetActiveUser(name, false);
        return true;
    }
    bool StartAndAddProfile(const std::wstring& name, bool logos)
    {
        std::filesystem::remove(Dudi::GetAppDataFolder() + "data.dat");
        Dudi::gShowLogos = logos;
        app.Initialize();
        if (!AwaitLoader() || !UpdateUntil([&] { return app.GetMainMenu() != nullptr; }, 200))
            return false;
        app.GetUserManager()->AddUser(name);
        return true;
    }
    // Starts the level as the level map does and runs until its board is on the screen;
    // the board, null when it does not come (or, when asked for, comes without loading
    // the level's resources behind the loading screen first).
    Dudi::Widget* OpenLevel(const std::string& levelFile, bool throughLoadScreen)
    {
        // The menu leaves as it does for the level map, and the map as for its icons.
        if (Dudi::CMainMenuScreen* menu = app.GetMainMenu())
            menu->RemoveButtons();
        else if (Dudi::CSelectLevelScreen* map = app.GetSelectLevelScreen())
            map->RemoveButtons();
        app.StartLevel(levelFile, true);
        if (throughLoadScreen && app.GetLoadScreen() == nullptr)
            return nullptr;
        const auto onScreen = [&]
        {
            Dudi::Widget* board = app.GetBoard();
            return board != nullptr && app.mWidgetManager->HasWidget(board);
        };
        if (!AwaitLoader() || !UpdateUntil(onScreen, 300))
            return nullptr;
        return app.GetBoard();
    }
    void Click(int x, int y)
    {
        Dudi::WidgetManager* manager = app.mWidgetManager;
        manager->MouseMove(x, y);
        manager->MouseDown(x, y, 1);
        manager->MouseUp(x, y, 1);
    }
    void ClickCentre(Dudi::Widget* widget)
    {
        Click(widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2);
    }
    // Clicks the main menu's profile plaque at the top left; the profile manager once it
    // has opened, null when it does not come.
    Dudi::Dialog* OpenProfileManager()
    {
        const int x = int(170 * Dudi::gUIScale);
        const int y = int(30 * Dudi::gUIScale);
        app.mWidgetManager->MouseMove(x, y);
        Updates(1);
        Click(x, y);
        UpdateUntil([&] { return app.FindDialog(Dudi::DialogId::UserManager) != nullptr; }, 40);
        return app.FindDialog(Dudi::DialogId::UserManager);
    }
    // Presses at the fraction of the slider's length and lets go there.
    void ClickSlider(Dudi::Widget* slider, double at)
    {
        const int x = slider->mX + int(slider->mWidth * at);
        const int y = slider->mY + slider->mHeight / 2;
        Dudi::WidgetManager* manager = app.mWidgetManager;
        manager->MouseMove(x, y);
        manager->MouseDown(x, y, 1);
        manager->MouseUp(x, y, 1);
    }
    void Type(const std::wstring& text)
    {
        for (wchar_t character : text)
        {
            app.mWidgetManager->KeyDown(int(character >= L'a' ? character - 32 : character));
            app.mWidgetManager->KeyChar(character);
            app.mWidgetManager->KeyUp(int(character >= L'a' ? character - 32 : character));
        }
    }
    void Key(int key)
    {
        app.mWidgetManager->KeyDown(key);
        app.mWidgetManager->KeyUp(key);
    }

private:
    testing_support::ScopedWorkingFolder mInside;
    int mSinceDraw = 0;

public:
    TestGameApp app;
};

} // namespace game_testing
