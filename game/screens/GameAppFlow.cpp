// Which screen is shown: the flow state, the "Menu" and "Game" resource groups and their
// loading behind the loading screen, the menu screens, the music and the two profile
// dialogs that the menus open.
#include "GameApp.h"

#include "CCompetitionScreen.h"
#include "CCreateUserDialog.h"
#include "CDeleteUserDialog.h"
#include "CLoadScreen.h"
#include "CMainMenuScreen.h"
#include "CSelectLevelScreen.h"

#include "game/base/UIScale.h"

#include "core/StringFormat.h"
#include "graphics/Image.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

std::string GameApp::ManifestOf(const std::string& group)
{
    return group == "Menu" ? "data/resourcemanifest/menu.xml" : "data/resourcemanifest/game.xml";
}

void GameApp::GoMainMenu()
{
    mFlowState = GameFlowState::MainMenu;
    ChangeResourceGroup("Menu");
}

void GameApp::GoSelectLevel()
{
    mFlowState = GameFlowState::SelectLevel;
    ChangeResourceGroup("Menu");
}

void GameApp::GoCompetition()
{
    mFlowState = GameFlowState::Competition;
    ChangeResourceGroup("Menu");
}

void GameApp::ChangeResourceGroup(const std::string& group)
{
    if (mCurrentGroup == "Menu" && mResourceManager)
    {
        mMenuResourceManager = mResourceManager;
        mResourceManager = nullptr;
    }
    if (group == "Menu" && mMenuResourceManager)
    {
        if (mResourceManager && mResourceManager != mMenuResourceManager)
            delete mResourceManager;
        mResourceManager = mMenuResourceManager;
        mCurrentGroup = "Menu";
    }
    if (group != mCurrentGroup)
    {
        mLoadScreen = new CLoadScreen(this);
        PutOnScreen(mLoadScreen);
        // The first load keeps the manager that the framework made.
        if (!mCurrentGroup.empty())
        {
            if (mMenuResourceManager == mResourceManager)
                mResourceManager = nullptr;
            delete mResourceManager;
            mResourceManager = new ResourceManager(this);
        }
        mCurrentGroup = group;
        if (!mResourceManager->ParseResourcesFile(ManifestOf(group)))
            ReportResourceError(true);
        StartLoadingGroup(group);
        StartLoader();
        return;
    }
    // Nothing is loading here, so no loading screen is held.
    if (mFlowState == GameFlowState::Level)
        PlayMusic(MusicTrack::Level);
    ShowScreenForState();
}

void GameApp::LoadingThreadProc()
{
    // The loading screen redraws itself every update and reads the counters, so nothing
    // of the widget tree is touched from this thread.
    LoadResourceGroup(mCurrentGroup);
}

void GameApp::LoadingThreadCompleted()
{
    // A failed load has its error shown by the framework, which then quits.
    if (mLoadingFailed)
        return;
    // The board is built now, a second before it is shown, and starts its music.
    if (mCurrentGroup == "Game" && mFlowState == GameFlowState::Level)
        CreateBoard();
    if (mLoadScreen)
        mLoadScreen->SetFinished();
}

void GameApp::ShowScreenForState()
{
    switch (mFlowState)
    {
    case GameFlowState::MainMenu:
        PlayMusic(MusicTrack::Menu);
        ShowMainMenu();
        break;
    case GameFlowState::SelectLevel:
        PlayMusic(MusicTrack::Menu);
        ShowSelectLevel();
        break;
    case GameFlowState::Competition:
        PlayMusic(MusicTrack::Menu);
        ShowCompetition();
        break;
    case GameFlowState::Level:
        // The board chose its music when it was built.
        ShowBoard(mLevelFile, mFromLevelMap);
        break;
    default:
        break;
    }
    if (mLoadScreen)
    {
        mLoadScreen->RemoveAndDelete();
        mLoadScreen = nullptr;
    }
}

void GameApp::PutOnScreen(Widget* screen)
{
    screen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(screen);
    mWidgetManager->SetFocus(screen);
}

void GameApp::ShowMainMenu()
{
    if (!mMainMenuReached)
    {
        mMainMenuReached = true;
        platform::DebugOutput(StrFormat("Main menu after %d ms\r\n",
                                        int(platform::GetClock().TickMs() - mConstructionTick)));
    }
    mFlowState = GameFlowState::MainMenuShown;
    mBoard = nullptr;
    mSelectLevel = nullptr;
    mCompetition = nullptr;
    mMainMenu = new CMainMenuScreen(this);
    PutOnScreen(mMainMenu);
}

void GameApp::ShowSelectLevel()
{
    mMainMenu = nullptr;
    mBoard = nullptr;
    mSelectLevel = new CSelectLevelScreen(this);
    PutOnScreen(mSelectLevel);
}

void GameApp::ShowCompetition()
{
    mMainMenu = nullptr;
    mBoard = nullptr;
    mCompetition = new CCompetitionScreen(this);
    PutOnScreen(mCompetition);
}

std::string GameApp::GetMusicFile(int track)
{
    switch (track)
    {
    case MusicTrack::Level:
        return "music/level_music.ogg";
    case MusicTrack::Contests:
        return "music/contests.ogg";
    default:
        return "music/menu_music.ogg";
    }
}

void GameApp::PlayMusic(int track)
{
    if (track == mCurrentTrack)
        return;
    if (!mMusicInterface->IsMusicLoaded(track))
        mMusicInterface->LoadMusic(track, GetMusicFile(track));
    // 2.5 s from silence to full volume; the track before goes in half that time.
    mMusicInterface->FadeIn(track, 0, 0.004, false);
    if (mCurrentTrack != MusicTrack::None)
        mMusicInterface->FadeOut(mCurrentTrack, true, 0.008);
    mCurrentTrack = track;
}

void GameApp::ShowCreateUserDialog()
{
    Image* component = GetResImage("IMAGE_CREATE_USER");
    auto* dialog = new CCreateUserDialog(this, component);
    dialog->Resize(int(mWidth / 2 - component->GetWidth() * gUIScale * 0.5), mHeight / 2,
                   int(component->GetWidth() * gUIScale), int(component->GetHeight() * gUIScale));
    RegisterDialog(DialogId::CreateUser, dialog);
    mWidgetManager->SetFocus(dialog);
}

void GameApp::ShowDeleteUserDialog(const std::wstring& name)
{
    Image* component = GetResImage("IMAGE_EXIT_DIALOG");
    auto* dialog = new CDeleteUserDialog(this, name, component);
    dialog->Resize(int(mWidth / 2 - component->GetWidth() * gUIScale * 0.5), mHeight / 2,
                   int(component->GetWidth() * gUIScale), int(component->GetHeight() * gUIScale));
    RegisterDialog(DialogId::DeleteUser, dialog);
    mWidgetManager->SetFocus(dialog);
}

} // namespace Dudi
