// Every screen and dialog of the game, each as the software renderer draws it at
// 1024 x 768 while the game runs in this process on the generated data, kept as a picture
// under "artefacts/screens/" of the build folder and gathered onto one contact sheet
// ("artefacts/screens.png") for looking the whole game over at a glance.
#include "GameRun.h"

#include "game/base/UIScale.h"
#include "game/boards/CSimpleBoard.h"
#include "game/comics/CComicsPages.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CCompetitionScreen.h"
#include "game/screens/CCreditsScreen.h"
#include "game/screens/CGameDialog.h"
#include "game/screens/CHelpDialog.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/CSelectLevelScreen.h"
#include "game/screens/CStatsDialog.h"
#include "game/screens/CUserManagerDialog.h"
#include "game/screens/GameBoardContext.h"

#include "ContactSheet.h"

#include "core/AppDataFolder.h"
#include "graphics/DDInterface.h"
#include "graphics/Image.h"
#include "platform/video/Surface.h"
#include "platform/window/WinCodes.h"
#include "resources/ImageLib.h"
#include "widgets/DialogButton.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

const std::string kFolder = std::string(DUDI_GAME_FOLDER) + "artefacts/screens/";

// The lowest numbered level file of the board kind; empty when there is none.
std::string FirstLevelOf(int kind)
{
    for (int number = 1; number <= 99; ++number)
    {
        const std::string file = "data/configs/level_" + std::to_string(number) + ".xml";
        if (std::filesystem::exists(file) && GetLevelBoardKind(file) == kind)
            return file;
    }
    return {};
}

class ScreensContactSheet : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(GetAppDataFolder() + "data.dat");
        std::filesystem::create_directories(kFolder);
    }
    // Lets what opened settle, draws the screen and keeps it under the name; the pixels,
    // empty when the screen could not be read.
    std::vector<uint32_t> Shoot(const std::string& name, const std::string& label, int updates = 60)
    {
        run.Updates(updates);
        run.Draw();
        platform::Surface* surface = run.app.GetDDInterface()->mDrawSurface.get();
        if (surface == nullptr)
            return {};
        const int width = surface->Width();
        const int height = surface->Height();
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        if (surface->ReadArgb(platform::Rect{0, 0, width, height}, pixels.data(), width) != 0)
            return {};
        ImageLib::Image picture;
        picture.Create(width, height);
        for (size_t i = 0; i < pixels.size(); ++i)
            picture.mBits[i] = pixels[i] | 0xFF000000u;
        const std::string file = kFolder + name + ".png";
        EXPECT_TRUE(ImageLib::WritePNGImage(file, picture)) << file;
        shots.push_back({file, label});
        return pixels;
    }
    // How many different colours the picture holds: a screen that failed to draw is one
    // flat colour, or black with a few.
    static size_t Colours(const std::vector<uint32_t>& pixels)
    {
        std::set<uint32_t> seen;
        for (size_t i = 0; i < pixels.size() && seen.size() < 1000; i += 7)
            seen.insert(pixels[i] & 0xFFFFFFu);
        return seen.size();
    }
    // The screenshot, checked to show a picture and to differ from the one before it.
    void ShootScreen(const std::string& name, const std::string& label, int updates = 60)
    {
        const std::vector<uint32_t> pixels = Shoot(name, label, updates);
        ASSERT_EQ(pixels.size(), size_t(run.app.mWidth) * size_t(run.app.mHeight)) << name;
        EXPECT_GT(Colours(pixels), 50u) << name;
        EXPECT_NE(pixels, previous) << name << " looks like the screen before it";
        previous = pixels;
    }
    void ClickMenu(int button)
    {
        run.UpdateUntil(
            [&]
            {
                CMainMenuScreen* menu = run.app.GetMainMenu();
                if (menu)
                    run.ClickCentre(menu->GetButton(button));
                return run.app.GetMainMenu() == nullptr ||
                       run.app.FindDialog(DialogId::Options) != nullptr;
            },
            600);
    }
    bool Closed(int dialogId)
    {
        return run.UpdateUntil([&] { return !run.app.FindDialog(dialogId); }, 80);
    }
    // From the main menu into a level, as the level map starts one; true once its board
    // is on the screen.
    bool OpenLevel(const std::string& levelFile)
    {
        if (!run.app.GetMainMenu())
            return false;
        run.app.GetMainMenu()->RemoveButtons();
        run.app.StartLevel(levelFile, true);
        return run.AwaitLoader() &&
               run.UpdateUntil(
                   [&] {
                       return run.app.GetBoard() &&
                              run.app.mWidgetManager->HasWidget(run.app.GetBoard());
                   },
                   300);
    }
    // Leaves the level through its exit dialog, and the level map for the menu.
    bool LeaveLevel()
    {
        run.Key(platform::VirtualKey::Escape);
        auto* exit = dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::ExitLevel));
        if (!exit)
            return false;
        run.Updates(60);
        run.ClickCentre(exit->GetOkButton());
        if (!run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 100))
            return false;
        run.Updates(2);
        run.ClickCentre(run.app.GetSelectLevelScreen()->GetBackButton());
        return run.UpdateUntil([&] { return run.app.GetMainMenu() != nullptr; }, 100);
    }

    GameRun run;
    std::vector<datagen::SheetPicture> shots;
    std::vector<uint32_t> previous;
};

TEST_F(ScreensContactSheet, EveryScreenAndDialogOnOneSheet)
{
    // The first start: the main menu asks for the first profile's name.
    gShowLogos = false;
    run.app.Initialize();
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.FindDialog(DialogId::CreateUser); }, 400));
    ShootScreen("create_profile", "create profile");
    run.Type(L"Ann");
    run.Key(platform::VirtualKey::Return);
    ASSERT_TRUE(Closed(DialogId::CreateUser));
    // A profile well on its way: ranks on the map and the first competitions open.
    CUserManager* users = run.app.GetUserManager();
    users->SetFlag("tutorial", 1);
    const wchar_t* ranks[] = {L"gold", L"silver", L"bronze"};
    for (int number = 0; number <= 7; ++number)
        users->SetLevelRank("data/configs/level_" + std::to_string(number) + ".xml",
                            ranks[number % 3]);
    ShootScreen("main_menu", "main menu", 100);

    // The profile manager from the button at the top left, and the delete question.
    const int x = int(170 * gUIScale);
    const int y = int(30 * gUIScale);
    run.app.mWidgetManager->MouseMove(x, y);
    run.Updates(1);
    run.Click(x, y);
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.FindDialog(DialogId::UserManager); }, 40));
    ShootScreen("profile_manager", "profile manager");
    run.app.ShowDeleteUserDialog(L"Ann");
    ASSERT_NE(run.app.FindDialog(DialogId::DeleteUser), nullptr);
    ShootScreen("delete_profile", "delete profile");
    run.ClickCentre(
        dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::DeleteUser))->GetCancelButton());
    ASSERT_TRUE(Closed(DialogId::DeleteUser));
    run.Key(platform::VirtualKey::Escape);
    ASSERT_TRUE(Closed(DialogId::UserManager));
    ASSERT_EQ(users->GetActiveUserName(), L"Ann");

    ClickMenu(CMainMenuScreen::kOptions);
    ASSERT_NE(run.app.FindDialog(DialogId::Options), nullptr);
    ShootScreen("options", "options");
    run.Key(platform::VirtualKey::Escape);
    ASSERT_TRUE(Closed(DialogId::Options));

    ClickMenu(CMainMenuScreen::kCompetition);
    ASSERT_NE(run.app.GetCompetitionScreen(), nullptr);
    // Once the screen has faded in from black.
    ShootScreen("competitions", "competitions", 150);
    run.Key(platform::VirtualKey::Escape);
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetMainMenu() != nullptr; }, 10));

    ClickMenu(CMainMenuScreen::kPlay);
    ASSERT_NE(run.app.GetSelectLevelScreen(), nullptr);
    // The map tells of the open competitions in a bubble at this first visit.
    ShootScreen("level_map", "level map");
    if (run.app.FindDialog(DialogId::Help))
        run.app.CloseDialog(DialogId::Help);
    ASSERT_TRUE(run.UpdateUntil(
        [&]
        {
            if (CSelectLevelScreen* map = run.app.GetSelectLevelScreen())
                run.ClickCentre(map->GetBackButton());
            return run.app.GetMainMenu() != nullptr;
        },
        100));

    // The tutorial's first intro page with both its panels shown.
    ASSERT_TRUE(OpenLevel("data/configs/level_0.xml"));
    auto* tutorial = dynamic_cast<CSimpleBoard*>(run.app.GetBoard());
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->GetPages(), nullptr);
    for (int panel = 0; panel < 2; ++panel)
        tutorial->GetPages()->Advance();
    ShootScreen("intro_pages", "intro pages", 150);
    ASSERT_TRUE(LeaveLevel());

    // A match level, and each dialog that a level opens over it; with tips off, so that
    // no tip holds the board, and past the levels that open with a comic strip.
    run.app.GetUserManager()->SetFlag("disable_tips", 1);
    ASSERT_TRUE(OpenLevel("data/configs/level_3.xml"));
    // Once the board has slid in and its cells have dropped into place.
    ShootScreen("match_level", "match level", 500);
    GameBoardContext& context = run.app.GetBoardContext();
    run.Key(platform::VirtualKey::Escape);
    ASSERT_NE(run.app.FindDialog(DialogId::ExitLevel), nullptr);
    ShootScreen("exit_dialog", "exit level");
    run.Key(platform::VirtualKey::Space);
    ASSERT_TRUE(Closed(DialogId::ExitLevel));
    // The results sheet waits a second, counts the time and the score for two seconds each
    // and fades its medal in for one: shot once all of it shows.
    const struct
    {
        const char* label;
        std::function<void()> open;
        int updates;
    } dialogs[] = {
        {"lose", [&] { context.ShowLoseDialog(0); }, 60},
        {"no moves", [&] { context.ShowNoTurnsDialog(); }, 60},
        {"statistics", [&] { context.ShowStatsDialog(95.5f, 12340, L"silver"); }, 620},
    };
    for (const auto& [label, open, updates] : dialogs)
    {
        open();
        std::string name = label;
        std::replace(name.begin(), name.end(), ' ', '_');
        ShootScreen(name + "_dialog", label, updates);
        if (auto* stats = dynamic_cast<CStatsDialog*>(run.app.FindDialog(DialogId::Stats)))
        {
            EXPECT_EQ(stats->GetCountState(), 5) << "the sheet was shot before its figures";
        }
        for (int id : {DialogId::Lose, DialogId::NoTurns, DialogId::Stats})
        {
            if (run.app.FindDialog(id))
                run.app.CloseDialog(id);
        }
        run.Updates(1);
    }
    // The help bubble, centred on the screen as a level's tip opens it.
    Image* bubble = run.app.GetImage("images/help/help_big");
    ASSERT_NE(bubble, nullptr);
    auto* help = new CHelpDialog(&run.app, bubble, run.app.GetText(3));
    const int width = int(bubble->GetWidth() * gUIScale);
    const int height = int(bubble->GetHeight() * gUIScale);
    help->Resize(int(512 * gUIScale - width * 0.5f), int(384 * gUIScale - height * 0.5f), width,
                 height);
    run.app.RegisterDialog(help);
    run.app.mWidgetManager->SetFocus(help);
    ShootScreen("help_dialog", "help");
    run.app.CloseDialog(DialogId::Help);
    run.Updates(1);
    ASSERT_TRUE(LeaveLevel());

    ASSERT_TRUE(OpenLevel(FirstLevelOf(BoardKind::Pairs)));
    ShootScreen("pairs_level", "pairs level", 300);
    ASSERT_TRUE(LeaveLevel());
    ASSERT_TRUE(OpenLevel(FirstLevelOf(BoardKind::Puzzle)));
    ShootScreen("puzzle_level", "puzzle level", 200);
    ASSERT_TRUE(LeaveLevel());

    // The credits over the menu's sea, as the last puzzle ends in them, with lines up.
    run.app.GetMainMenu()->RemoveButtons();
    run.app.ShowCredits();
    ASSERT_NE(run.app.GetCreditsScreen(), nullptr);
    ShootScreen("credits", "credits", 600);

    // The sheet: four screens a row, each at a quarter of its size.
    std::string error;
    const std::string sheet = std::string(DUDI_GAME_FOLDER) + "artefacts/screens.png";
    EXPECT_TRUE(datagen::WriteContactSheet(shots, 0.25, 4 * (256 + 10) + 10, true, sheet, error))
        << error;
    const std::unique_ptr<ImageLib::Image> written = ImageLib::ReadPNGImage(sheet);
    ASSERT_NE(written, nullptr) << sheet;
    // Four to a row, the rows as many as the screens ask for.
    const int rows = int(shots.size() + 3) / 4;
    EXPECT_EQ(written->GetWidth(), 4 * 266 + 10);
    EXPECT_EQ(written->GetHeight(), 10 + rows * (192 + 10 + 14));
}

} // namespace

// The sheet's labels are drawn through cairo's own text, whose font lookup keeps
// fontconfig's configuration for the rest of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
