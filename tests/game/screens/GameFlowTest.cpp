// The game started in this process on the generated data: the loading screen first, the
// main menu a second after the "Menu" group has loaded, the first start's profile, the
// profile manager with its create and delete dialogs, the menu screens without loading,
// the resource groups, and the close request.
#include "GameRun.h"

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CCloseAppDialog.h"
#include "game/screens/CCreateUserDialog.h"
#include "game/screens/CDeleteUserDialog.h"
#include "game/screens/CGameDialog.h"
#include "game/screens/CLoadScreen.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/CSelectLevelScreen.h"
#include "game/screens/CUserManagerDialog.h"
#include "game/screens/GameBoardContext.h"

#include "core/AppDataFolder.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "platform/files/SettingsStore.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"
#include "resources/ResourceManager.h"
#include "support/TempFolder.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/ListWidget.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

std::wstring ProfileNames(CUserManager& users)
{
    std::wstring names;
    for (int i = 0; i < users.GetUserCount(); ++i)
        names += users.GetUser(i)->mName + L";";
    return names;
}

class GameFlow : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(GetAppDataFolder() + "data.dat");
        gShowLogos = true;
    }
    // Starts the game and runs it to its main menu.
    void StartToMainMenu()
    {
        run.app.Initialize();
        ASSERT_TRUE(run.AwaitLoader());
        ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetMainMenu() != nullptr; }, 200));
    }
    // Runs the logos off and the create-profile dialog up, and makes a profile of the name.
    void CreateFirstProfile(const std::wstring& name)
    {
        ASSERT_TRUE(run.UpdateUntil([&] { return run.app.FindDialog(DialogId::CreateUser); }));
        CreateProfile(name);
    }
    void CreateProfile(const std::wstring& name)
    {
        auto* create = dynamic_cast<CCreateUserDialog*>(run.app.FindDialog(DialogId::CreateUser));
        ASSERT_NE(create, nullptr);
        run.Updates(60);
        run.Type(name);
        run.Key(platform::VirtualKey::Return);
        ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::CreateUser); }));
    }
    // Over the main menu with a profile made, the create dialog opened again; null when
    // it does not open.
    CCreateUserDialog* OpenSecondCreateDialog()
    {
        StartToMainMenu();
        CreateFirstProfile(L"Ann");
        run.app.ShowCreateUserDialog();
        return dynamic_cast<CCreateUserDialog*>(run.app.FindDialog(DialogId::CreateUser));
    }
    CUserManagerDialog* OpenProfileManager()
    {
        const int x = int(170 * gUIScale);
        const int y = int(30 * gUIScale);
        run.app.mWidgetManager->MouseMove(x, y);
        run.Updates(1);
        EXPECT_TRUE(run.app.GetMainMenu()->IsProfilesHovered());
        run.Click(x, y);
        EXPECT_TRUE(run.UpdateUntil([&] { return run.app.FindDialog(DialogId::UserManager); }, 40));
        run.Updates(60);
        return dynamic_cast<CUserManagerDialog*>(run.app.FindDialog(DialogId::UserManager));
    }
    // Clicks the index-th line of the profile list.
    void ClickLine(CUserManagerDialog* manager, int index)
    {
        ListWidget* list = manager->GetList();
        const int line = list->mFont->GetLineSpacing();
        run.Click(list->mX + list->mWidth / 2, list->mY + line * index + line / 2);
    }

    GameRun run;
};

TEST_F(GameFlow, StartsOnTheLoadingScreenAndShowsTheMainMenuAfterTheMenuGroup)
{
    run.app.Initialize();
    CLoadScreen* loading = run.app.GetLoadScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(run.app.mWidgetManager->HasWidget(loading));
    EXPECT_EQ(run.app.GetResourceGroup(), "Menu");
    EXPECT_EQ(run.app.GetMainMenu(), nullptr);
    EXPECT_EQ(run.app.mTitle, run.app.GetText(-1));
    EXPECT_FALSE(run.app.mTitle.empty());

    ASSERT_TRUE(run.AwaitLoader());
    // The load's completion starts the loading screen's count of 101 updates.
    run.Updates(100);
    EXPECT_TRUE(loading->IsFinished());
    EXPECT_DOUBLE_EQ(run.app.LoaderProgress(), 1.0);
    EXPECT_EQ(run.app.GetMainMenu(), nullptr);
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::None);
    run.Updates(1);
    ASSERT_NE(run.app.GetMainMenu(), nullptr);
    EXPECT_EQ(run.app.GetLoadScreen(), nullptr);
    EXPECT_EQ(run.app.GetFlowState(), GameFlowState::MainMenuShown);
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Menu);
    // The menu's resources are there.
    EXPECT_NE(run.app.GetResImage("IMAGE_MAINMENU_BUTTON"), nullptr);
}

TEST_F(GameFlow, TheFirstStartAsksForAProfileOnceTheLogosAreOver)
{
    StartToMainMenu();
    int updates = 0;
    while (gShowLogos && updates < 1000)
    {
        EXPECT_EQ(run.app.FindDialog(DialogId::CreateUser), nullptr);
        EXPECT_FALSE(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kPlay)->mVisible);
        run.Updates(1);
        ++updates;
    }
    ASSERT_FALSE(gShowLogos);
    run.Updates(1);
    auto* create = dynamic_cast<CCreateUserDialog*>(run.app.FindDialog(DialogId::CreateUser));
    ASSERT_NE(create, nullptr);
    // With no profile at all there is no way out but creating one.
    EXPECT_TRUE(create->GetCancelButton()->mDisabled);
    EXPECT_FALSE(create->GetOkButton()->mDisabled);
    EXPECT_EQ(create->GetNameField()->mText, run.app.GetText(1097));
}

// One flipped bit in a key: nothing of the file can be read.
TEST_F(GameFlow, ADamagedProfilesFileIsKeptAsideToldAndNoProfileIsGreeted)
{
    run.app.UseAppDataFolder();
    const std::string folder = GetAppDataFolder();
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().filename().string().rfind("data.dat.damaged-", 0) == 0)
            std::filesystem::remove(entry.path());
    }
    std::string bytes;
    for (const char c : std::string("active user\nAnna\nusers jnfo\nname\nAnna\nuser end\n"))
        bytes += std::string{c, '\0'};
    std::ofstream(folder + "data.dat", std::ios::binary) << bytes;
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    StartToMainMenu();
    platform::SetMessageBoxes(nullptr);

    EXPECT_EQ(run.app.GetUserManager()->GetUserCount(), 0);
    EXPECT_EQ(run.app.GetUserManager()->GetActiveUserName(), L"");
    const auto shown = boxes.History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(folder + "data.dat\""), std::string::npos) << shown[0].text;
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("data.dat.damaged-", 0) != 0)
            continue;
        ++asides;
        EXPECT_NE(shown[0].text.find(folder + name), std::string::npos) << shown[0].text;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
    EXPECT_EQ(asides, 1);
    // The first start's question for a name comes as it does without a file.
    CreateFirstProfile(L"Bea");
    EXPECT_EQ(ProfileNames(*run.app.GetUserManager()), L"Bea;");
}

// The game has no mute of the player's own: a "Muted" kept in the settings would
// silence it for ever.
TEST_F(GameFlow, AStartLiftsASilenceThatNothingInTheGameCouldEnd)
{
    {
        platform::SettingsStore store("Quillbrook\\Coralia");
        platform::SettingsValue muted;
        muted.type = platform::RegType::Dword;
        muted.bytes = std::string("\1\0\0\0", 4);
        ASSERT_TRUE(store.Write("", "Muted", muted));
    }
    StartToMainMenu();
    EXPECT_FALSE(run.app.IsSilenced());
    run.app.SaveRegistrySettings();
    int muted = -1;
    ASSERT_TRUE(run.app.RegReadInt("Muted", muted));
    EXPECT_EQ(muted, 0);
}

TEST_F(GameFlow, ProfilesAreCreatedSelectedAndDeletedThroughTheDialogs)
{
    StartToMainMenu();
    CreateFirstProfile(L"Ann");
    CUserManager* users = run.app.GetUserManager();
    EXPECT_EQ(ProfileNames(*users), L"Ann;");
    EXPECT_EQ(users->GetActiveUserName(), L"Ann");

    CUserManagerDialog* manager = OpenProfileManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetList()->mLines.size(), 1u);
    run.ClickCentre(manager->GetButton(CUserManagerDialog::kNew));
    run.Updates(1);
    CreateProfile(L"Bob");
    EXPECT_EQ(ProfileNames(*users), L"Ann;Bob;");
    EXPECT_EQ(users->GetActiveUserName(), L"Bob");
    ASSERT_EQ(manager->GetList()->mLines.size(), 2u);
    EXPECT_EQ(manager->GetList()->mSelectIdx, 1);

    // Back to Ann through the list and Select; the manager closes.
    run.Updates(60);
    ClickLine(manager, 0);
    EXPECT_EQ(manager->GetList()->mSelectIdx, 0);
    run.ClickCentre(manager->GetButton(CUserManagerDialog::kSelect));
    EXPECT_EQ(users->GetActiveUserName(), L"Ann");
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::UserManager); }, 60));

    // Bob goes after the question.
    manager = OpenProfileManager();
    ASSERT_NE(manager, nullptr);
    ClickLine(manager, 1);
    run.ClickCentre(manager->GetButton(CUserManagerDialog::kDelete));
    run.Updates(1);
    auto* remove = dynamic_cast<CDeleteUserDialog*>(run.app.FindDialog(DialogId::DeleteUser));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetMessage(), FillPlaceholder(run.app.GetText(1094), L"Bob"));
    run.Updates(60);
    run.ClickCentre(remove->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::DeleteUser); }, 60));
    EXPECT_EQ(ProfileNames(*users), L"Ann;");
    EXPECT_EQ(manager->GetList()->mLines.size(), 1u);
    run.Key(platform::VirtualKey::Escape);
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::UserManager); }, 60));

    // Quit ends the run; the file holds what the dialogs left.
    run.Updates(10);
    CButton* quit = run.app.GetMainMenu()->GetButton(CMainMenuScreen::kQuit);
    run.ClickCentre(quit);
    EXPECT_TRUE(run.app.mShutdown);
    CUserManager saved(nullptr);
    saved.Load();
    EXPECT_EQ(ProfileNames(saved), L"Ann;");
    EXPECT_EQ(saved.GetActiveUserName(), L"Ann");
}

TEST_F(GameFlow, TheWheelScrollsTheProfileListOnceItIsOpen)
{
    StartToMainMenu();
    CreateFirstProfile(L"Ann");
    for (const wchar_t* name : {L"Ben", L"Cid", L"Dot", L"Eve", L"Fay", L"Gus", L"Hal", L"Ivy"})
        run.app.GetUserManager()->AddUser(name);
    run.app.GetUserManager()->SetActiveUser(L"Ann", false);
    CUserManagerDialog* manager = OpenProfileManager();
    ASSERT_NE(manager, nullptr);
    ScrollbarWidget* bar = manager->GetScrollbar();
    ASSERT_EQ(bar->mValue, 0);
    run.app.mWidgetManager->MouseWheel(-1);
    const double scrolled = bar->mValue;
    EXPECT_GT(scrolled, 0);
    run.app.mWidgetManager->MouseWheel(1);
    EXPECT_LT(bar->mValue, scrolled);
}

TEST_F(GameFlow, TheCreateDialogRefusesATakenOrEmptyName)
{
    CCreateUserDialog* create = OpenSecondCreateDialog();
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->GetCancelButton()->mDisabled);
    run.Updates(60);
    run.Type(L"Ann");
    EXPECT_TRUE(create->IsNameTaken());
    EXPECT_TRUE(create->GetOkButton()->mDisabled);
    // Enter does nothing while OK is disabled.
    run.Key(platform::VirtualKey::Return);
    EXPECT_FALSE(create->IsClosing());
    run.Key(platform::VirtualKey::Back);
    EXPECT_FALSE(create->IsNameTaken());
    EXPECT_FALSE(create->GetOkButton()->mDisabled);
    run.Key(platform::VirtualKey::Back);
    run.Key(platform::VirtualKey::Back);
    EXPECT_TRUE(create->GetOkButton()->mDisabled);
    // Eight characters at most.
    run.Type(L"Abcdefghij");
    EXPECT_EQ(create->GetNameField()->mText, L"Abcdefgh");
    // Two clicks on OK make one profile.
    run.ClickCentre(create->GetOkButton());
    run.ClickCentre(create->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::CreateUser); }, 60));
    EXPECT_EQ(ProfileNames(*run.app.GetUserManager()), L"Ann;Abcdefgh;");
}

// The prompt says how long a name may be, and a full field takes no further letter
// wherever the cursor stands, rather than dropping its last one.
TEST_F(GameFlow, TheNameFieldTakesNoNinthLetterAndThePromptSaysSo)
{
    CCreateUserDialog* create = OpenSecondCreateDialog();
    ASSERT_NE(create, nullptr);
    EXPECT_NE(run.app.GetText(1099).find(std::to_wstring(CCreateUserDialog::kMaxNameLength) +
                                         L" letters"),
              std::wstring::npos);
    run.Updates(60);
    run.Type(L"Marlinfi");
    ASSERT_EQ(create->GetNameField()->mText, L"Marlinfi");
    run.Key(platform::VirtualKey::Home);
    run.Key(platform::VirtualKey::Right);
    run.Type(L"x");
    EXPECT_EQ(create->GetNameField()->mText, L"Marlinfi");
    EXPECT_EQ(create->GetNameField()->mCursorPos, 1);
    run.Key(platform::VirtualKey::End);
    run.Type(L"sh");
    EXPECT_EQ(create->GetNameField()->mText, L"Marlinfi");
    // Room made, a letter goes in again.
    run.Key(platform::VirtualKey::Back);
    run.Type(L"sh");
    EXPECT_EQ(create->GetNameField()->mText, L"Marlinfs");
    EXPECT_FALSE(create->GetOkButton()->mDisabled);
}

TEST_F(GameFlow, IdleButtonsFadeOutAndTakeNoClicksUntilTheyAreBack)
{
    gShowLogos = false;
    StartToMainMenu();
    CreateFirstProfile(L"Ann");
    // The map of a profile that has had its tutorial stays on the screen.
    run.app.GetUserManager()->SetFlag("tutorial", 1);
    CMainMenuScreen* menu = run.app.GetMainMenu();
    CButton* play = menu->GetButton(CMainMenuScreen::kPlay);
    run.Updates(499);
    EXPECT_FLOAT_EQ(menu->GetButtonAlpha(), 255);
    run.Updates(200);
    EXPECT_FLOAT_EQ(menu->GetButtonAlpha(), 0);
    EXPECT_FLOAT_EQ(play->mAlpha, 0);

    // Back at 2 an update once the mouse moves; below 200 a click does nothing.
    run.app.mWidgetManager->MouseMove(5, 5);
    run.Updates(50);
    EXPECT_FLOAT_EQ(menu->GetButtonAlpha(), 100);
    run.ClickCentre(play);
    run.Updates(1);
    EXPECT_EQ(run.app.GetMainMenu(), menu);
    run.Updates(60);
    run.ClickCentre(play);
    run.Updates(1);
    EXPECT_NE(run.app.GetSelectLevelScreen(), nullptr);
}

TEST_F(GameFlow, TheMenuHasASwimmerForEveryFiveLevelsCompleted)
{
    gShowLogos = false;
    StartToMainMenu();
    EXPECT_EQ(CMainMenuScreen(&run.app).GetSwimmerCount(), 1u);
    CreateFirstProfile(L"Ann");
    CUser* user = run.app.GetUserManager()->GetActiveUser();
    ASSERT_NE(user, nullptr);
    const std::pair<size_t, size_t> cases[] = {{0, 1}, {4, 1}, {5, 2}, {10, 3}, {14, 3}};
    for (const auto& [completed, swimmers] : cases)
    {
        user->mCompletedLevels.assign(completed,
                                      CompletedLevel{"data/configs/level_1.xml", L"gold"});
        EXPECT_EQ(CMainMenuScreen(&run.app).GetSwimmerCount(), swimmers) << completed;
    }
}

TEST_F(GameFlow, MenuScreensFollowEachOtherWithoutLoading)
{
    StartToMainMenu();
    CreateFirstProfile(L"Ann");
    run.app.GetUserManager()->SetFlag("tutorial", 1);
    run.Updates(100);
    run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kPlay));
    run.Updates(1);
    CSelectLevelScreen* map = run.app.GetSelectLevelScreen();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(run.app.GetMainMenu(), nullptr);
    EXPECT_EQ(run.app.GetLoadScreen(), nullptr);
    run.ClickCentre(map->GetBackButton());
    ASSERT_NE(run.app.GetMainMenu(), nullptr);
    EXPECT_EQ(run.app.GetLoadScreen(), nullptr);
    EXPECT_EQ(run.app.GetSelectLevelScreen(), nullptr);
    // Coming back shows no logos; the menu fades in from black.
    EXPECT_FALSE(gShowLogos);
    EXPECT_FLOAT_EQ(run.app.GetMainMenu()->GetOverlayAlpha(), 255);
    run.Updates(1);
    EXPECT_FLOAT_EQ(run.app.GetMainMenu()->GetOverlayAlpha(), 255 - 2.55f);
    run.Updates(100);
    run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kCompetition));
    run.Updates(1);
    ASSERT_NE(run.app.GetCompetitionScreen(), nullptr);
    run.Key(platform::VirtualKey::Escape);
    run.Updates(1);
    EXPECT_NE(run.app.GetMainMenu(), nullptr);
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Menu);
}

TEST_F(GameFlow, TheMenuGroupIsKeptWhileAnotherLoadsAndComesBackAtOnce)
{
    StartToMainMenu();
    ResourceManager* menu = run.app.mResourceManager;
    // The menu leaves as it does for a level.
    run.app.GetMainMenu()->RemoveButtons();
    run.app.ChangeResourceGroup("Game");
    EXPECT_EQ(run.app.GetKeptMenuResources(), menu);
    EXPECT_NE(run.app.mResourceManager, menu);
    ASSERT_NE(run.app.GetLoadScreen(), nullptr);
    ASSERT_TRUE(run.AwaitLoader());
    run.Updates(101);
    EXPECT_EQ(run.app.GetLoadScreen(), nullptr);
    EXPECT_NE(run.app.GetResImage("IMAGE_LOSE_DIALOG"), nullptr);

    run.app.GoSelectLevel();
    EXPECT_EQ(run.app.mResourceManager, menu);
    EXPECT_EQ(run.app.GetResourceGroup(), "Menu");
    EXPECT_EQ(run.app.GetLoadScreen(), nullptr);
    EXPECT_NE(run.app.GetSelectLevelScreen(), nullptr);
    EXPECT_NE(run.app.GetResImage("IMAGE_MAINMENU_BUTTON"), nullptr);
}

TEST_F(GameFlow, ClosingTheWindowDuringALevelAsksFirst)
{
    StartToMainMenu();
    // On the menus the window closes at once.
    EXPECT_TRUE(run.app.CanCloseNow());

    auto* board = new Widget();
    run.app.PutBoard(board);
    run.app.mWidgetManager->AddWidget(board);
    EXPECT_FALSE(run.app.CanCloseNow());
    EXPECT_EQ(run.app.FindDialog(DialogId::CloseApp), nullptr);
    run.Updates(1);
    auto* close = dynamic_cast<CCloseAppDialog*>(run.app.FindDialog(DialogId::CloseApp));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(run.app.CanCloseNow());

    // Space is Cancel: the game goes on.
    run.Updates(60);
    run.Key(platform::VirtualKey::Space);
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::CloseApp); }, 60));
    EXPECT_FALSE(run.app.mShutdown);

    EXPECT_FALSE(run.app.CanCloseNow());
    run.Updates(1);
    close = dynamic_cast<CCloseAppDialog*>(run.app.FindDialog(DialogId::CloseApp));
    ASSERT_NE(close, nullptr);
    run.Updates(60);
    run.ClickCentre(close->GetOkButton());
    // Half a second later, as the timer's float steps reach it.
    run.Updates(49);
    EXPECT_FALSE(run.app.mShutdown);
    EXPECT_TRUE(run.UpdateUntil([&] { return bool(run.app.mShutdown); }, 2));

    // A board that has left the screen does not hold the close up.
    run.app.mWidgetManager->RemoveWidget(board);
    EXPECT_TRUE(run.app.CanCloseNow());
}

// Over another game dialog the close dialog stands open from its first update and acts at
// the update after the click, however seldom the screen is drawn.
TEST_F(GameFlow, OverAnotherDialogTheCloseDialogOpensAndActsWithoutBeingDrawn)
{
    StartToMainMenu();
    auto* board = new Widget();
    run.app.PutBoard(board);
    run.app.mWidgetManager->AddWidget(board);
    run.app.GetBoardContext().ShowExitDialog(false);
    ASSERT_NE(run.app.FindDialog(DialogId::ExitLevel), nullptr);
    EXPECT_FALSE(run.app.CanCloseNow());
    run.app.TryFrameUpdate();
    auto* close = dynamic_cast<CCloseAppDialog*>(run.app.FindDialog(DialogId::CloseApp));
    ASSERT_NE(close, nullptr);
    run.app.TryFrameUpdate();
    EXPECT_TRUE(close->GetOkButton()->mVisible);
    run.ClickCentre(close->GetOkButton());
    EXPECT_FALSE(run.app.mShutdown);
    run.app.TryFrameUpdate();
    EXPECT_TRUE(run.app.mShutdown);
}

// While the window is behind another one the dialogs go on opening, so that a close
// request made from outside finds its dialog open when the player comes back; only the
// profile dialogs wait with their timers until the window is active again.
TEST_F(GameFlow, AnInactiveWindowHoldsOnlyTheProfileDialogs)
{
    StartToMainMenu();
    CreateFirstProfile(L"Ann");
    auto* board = new Widget();
    run.app.PutBoard(board);
    run.app.mWidgetManager->AddWidget(board);
    struct Case
    {
        const char* name;
        int dialogId;
        std::function<void()> open;
        bool waits;
    };
    const Case cases[] = {
        {"close", DialogId::CloseApp, [&] { EXPECT_FALSE(run.app.CanCloseNow()); }, false},
        {"exit", DialogId::ExitLevel, [&] { run.app.GetBoardContext().ShowExitDialog(false); },
         false},
        {"create", DialogId::CreateUser, [&] { run.app.ShowCreateUserDialog(); }, true},
        {"delete", DialogId::DeleteUser, [&] { run.app.ShowDeleteUserDialog(L"Ann"); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        run.app.mActive = false;
        c.open();
        run.Updates(60);
        auto* dialog = dynamic_cast<CGameDialog*>(run.app.FindDialog(c.dialogId));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTimer() >= CGameDialog::kCloseDuration, !c.waits);
        run.app.mActive = true;
        run.Updates(60);
        EXPECT_GE(dialog->GetTimer(), CGameDialog::kCloseDuration);
        run.app.CloseDialog(c.dialogId);
        run.Updates(1);
    }
    EXPECT_EQ(run.app.GetUserManager()->GetUserCount(), 1);
}

TEST(GameStart, ABrokenManifestEndsTheStartWithAFatalErrorNamingTheFile)
{
    testing_support::TempFolder folder;
    for (const char* part : {"images", "IMAGES", "particles", "fonts", "sounds", "music"})
        std::filesystem::create_directory_symlink(std::string(DUDI_GAME_FOLDER) + part,
                                                  folder.Path() + part);
    std::filesystem::copy(std::string(DUDI_GAME_FOLDER) + "data", folder.Path() + "data",
                          std::filesystem::copy_options::recursive);
    std::ofstream(folder.Path() + "data/resourcemanifest/menu.xml", std::ios::trunc)
        << "<ResourceManifest><Resources id=\"Menu\"><Image id=\"X\"";
    EXPECT_EXIT(
        {
            GameRun run(folder.Path());
            run.app.Initialize();
        },
        testing::ExitedWithCode(1), "FATAL ERROR.*data/resourcemanifest/menu.xml");
}

} // namespace
