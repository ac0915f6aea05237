// Every screen and dialog of the game, each as the software renderer draws it at
// 1024 x 768 while the game runs in this process on the generated data, kept as a picture
// under "artefacts/screens/" of the build folder and gathered onto one contact sheet
// ("artefacts/screens.png") for looking the whole game over at a glance. Each screen
// matches its golden frame (DUDI_UPDATE_GOLDEN=1 writes them anew), and each text the
// screens write in their own colours reads on the art drawn around it.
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

#include "game/boards/CSimpleBoard.h"
#include "game/screens/CCreateUserDialog.h"
#include "game/screens/CDeleteUserDialog.h"
#include "game/screens/CLoseDialog.h"
#include "game/screens/CMySlider.h"
#include "game/screens/COptionsDialog.h"

#include "core/AppDataFolder.h"
#include "graphics/DDInterface.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "platform/video/Surface.h"
#include "platform/window/WinCodes.h"
#include "resources/ImageLib.h"
#include "support/Contrast.h"
#include "support/GoldenFrame.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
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
    // The screenshot, checked to show a picture, to differ from the one before it and to
    // match its golden frame.
    void ShootScreen(const std::string& name, const std::string& label, int updates = 60)
    {
        const std::vector<uint32_t> pixels = Shoot(name, label, updates);
        ASSERT_EQ(pixels.size(), size_t(run.app.mWidth) * size_t(run.app.mHeight)) << name;
        EXPECT_GT(Colours(pixels), 50u) << name;
        EXPECT_NE(pixels, previous) << name << " looks like the screen before it";
        previous = pixels;
        testing_support::ExpectGoldenFrame(
            pixels.data(), run.app.mWidth, run.app.mHeight,
            std::string(DUDI_SOURCE_DIR) + "/tests/game/screens/golden/screens/" + name + ".png",
            std::string(DUDI_GAME_FOLDER) + "artefacts/screens_review/" + name + ".png");
    }
    // A block of text as a screen draws it, in screen pixels, and its colour (0xRRGGBB).
    struct TextBlock
    {
        std::string what;
        int left, top, right, bottom;
        uint32_t colour;
    };
    // One line: from its baseline's start, as wide as the font measures it.
    static TextBlock Line(const std::string& what, Font* font, const std::wstring& text, int x,
                          int baseline, uint32_t colour)
    {
        return {what, x, baseline - font->GetAscent(), x + font->StringWidth(text),
                baseline + font->GetDescent(), colour};
    }
    // The art drawn around each block, a frame of three pixels from three pixels out,
    // differs from the text's colour by 4.5:1 or more wherever it lies.
    void ExpectReadable(const std::string& screen, const std::vector<TextBlock>& blocks)
    {
        const std::vector<uint32_t>& pixels = previous;
        const int width = run.app.mWidth;
        const int height = run.app.mHeight;
        ASSERT_EQ(pixels.size(), size_t(width) * size_t(height)) << screen;
        for (const TextBlock& b : blocks)
        {
            double worst = 100;
            int at = -1;
            for (int y = std::max(b.top - 6, 0); y < std::min(b.bottom + 6, height); ++y)
                for (int x = std::max(b.left - 6, 0); x < std::min(b.right + 6, width); ++x)
                {
                    const bool near =
                        x >= b.left - 3 && x < b.right + 3 && y >= b.top - 3 && y < b.bottom + 3;
                    if (near)
                        continue;
                    const double contrast = testing_support::Contrast(
                        pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu, b.colour);
                    if (contrast < worst)
                    {
                        worst = contrast;
                        at = y * width + x;
                    }
                }
            std::ostringstream where;
            where << screen << ": " << b.what << ", worst at (" << at % width << ", "
                  << at / width << ")";
            EXPECT_GE(worst, 4.5) << where.str();
        }
    }
    // Lines of the text as a word wrap at the width would make them.
    static int WrappedLines(Font* font, const std::wstring& text, int wrapWidth)
    {
        int lines = 1;
        std::wstring line;
        std::wistringstream words(text);
        for (std::wstring word; words >> word;)
        {
            const std::wstring longer = line.empty() ? word : line + L" " + word;
            if (!line.empty() && font->StringWidth(longer) > wrapWidth)
            {
                ++lines;
                line = word;
            }
            else
                line = longer;
        }
        return lines;
    }
    // The label of a button, centred on it as the game's buttons draw it, in the colour
    // the button's state draws it in: its highlight while the mouse is over it (a menu
    // button's only once the button is opaque enough to take a click), which a press
    // needs too.
    static TextBlock Label(const std::string& what, ButtonWidget* button)
    {
        Font* font = button->mFont;
        const int x = button->mX + (button->mWidth - font->StringWidth(button->mLabel)) / 2;
        const int ascent = font->GetAscent();
        const int y = button->mY + (button->mHeight + ascent - ascent / 6 - 1) / 2;
        const auto* menuButton = dynamic_cast<const CButton*>(button);
        const bool lit = button->mIsOver && (!menuButton || menuButton->IsClickable());
        const Color& colour = button->GetColor(lit ? ButtonColor::LabelHilite : ButtonColor::Label);
        return Line(what, font, button->mLabel, x, y, colour.ToInt() & 0xFFFFFFu);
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
    {
        auto* create = dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::CreateUser));
        ASSERT_NE(create, nullptr);
        Font* font = run.app.GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL");
        const std::wstring prompt = run.app.GetText(1099);
        ExpectReadable("create profile",
                       {Line("prompt", font, prompt,
                             create->mX + create->mWidth / 2 - font->StringWidth(prompt) / 2,
                             create->mY + int(170 * gUIScale), 0x000000)});
    }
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
    ASSERT_NE(run.OpenProfileManager(), nullptr);
    ShootScreen("profile_manager", "profile manager");
    run.app.ShowDeleteUserDialog(L"Ann");
    ASSERT_NE(run.app.FindDialog(DialogId::DeleteUser), nullptr);
    ShootScreen("delete_profile", "delete profile");
    {
        auto* remove = dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::DeleteUser));
        ASSERT_NE(remove, nullptr);
        Font* font = run.app.GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL");
        const int widest = std::max(font->StringWidth(run.app.GetText(1093)),
                                    font->StringWidth(L"Really delete the trader Ann?"));
        const int centre = remove->mX + remove->mWidth / 2;
        ExpectReadable("delete profile",
                       {{"title and question", centre - widest / 2,
                         remove->mY + int(140 * gUIScale) - font->GetAscent(),
                         centre + widest / 2 + 1,
                         remove->mY + int(160 * gUIScale) + font->GetDescent(), 0x000000}});
    }
    run.ClickCentre(
        dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::DeleteUser))->GetCancelButton());
    ASSERT_TRUE(Closed(DialogId::DeleteUser));
    run.Key(platform::VirtualKey::Escape);
    ASSERT_TRUE(Closed(DialogId::UserManager));
    ASSERT_EQ(users->GetActiveUserName(), L"Ann");

    ClickMenu(CMainMenuScreen::kOptions);
    ASSERT_NE(run.app.FindDialog(DialogId::Options), nullptr);
    ShootScreen("options", "options");
    {
        auto* options = dynamic_cast<COptionsDialog*>(run.app.FindDialog(DialogId::Options));
        ASSERT_NE(options, nullptr);
        Font* font = run.app.GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL");
        const float s = gUIScale;
        auto above = [&](const char* what, Widget* slider, int textId)
        {
            const std::wstring text = run.app.GetText(textId);
            return Line(what, font, text,
                        options->mX + options->mWidth / 2 - font->StringWidth(text) / 2,
                        int(slider->mY - 7 * s), 0x000000);
        };
        auto beside = [&](const char* what, Checkbox* box, int textId)
        {
            return Line(what, font, run.app.GetText(textId), int(box->mX + 40 * s),
                        int(box->mY - box->mHeight + 37 * s), 0x000000);
        };
        ExpectReadable("options", {above("music", options->GetMusicSlider(), 1021),
                                   above("sound", options->GetSoundSlider(), 1022),
                                   beside("full screen", options->GetFullscreenBox(), 1020),
                                   beside("tips", options->GetTipsBox(), 1024)});
    }
    run.Key(platform::VirtualKey::Escape);
    ASSERT_TRUE(Closed(DialogId::Options));

    ClickMenu(CMainMenuScreen::kCompetition);
    ASSERT_NE(run.app.GetCompetitionScreen(), nullptr);
    // Once the screen has faded in from black.
    ShootScreen("competitions", "competitions", 150);
    ExpectReadable("competitions",
                   {Label("Back", run.app.GetCompetitionScreen()->GetButton(CCompetitionScreen::kBackId))});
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
    if (auto* board = dynamic_cast<CSimpleBoard*>(run.app.GetBoard()))
        ExpectReadable("match level", {Label("Back", board->GetBackButton())});
    GameBoardContext& context = run.app.GetBoardContext();
    run.Key(platform::VirtualKey::Escape);
    ASSERT_NE(run.app.FindDialog(DialogId::ExitLevel), nullptr);
    ShootScreen("exit_dialog", "exit level");
    {
        auto* exit = dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::ExitLevel));
        ASSERT_NE(exit, nullptr);
        Font* font = run.app.GetScaledFont("FONT_TEXT_DIALOGS");
        const float s = gUIScale;
        // One line centred at the baseline, the lines of a wrapped question about it,
        // within margins of 40.
        const int margin = int(40 * s);
        const int lines = WrappedLines(font, run.app.GetText(1050), exit->mWidth - 2 * margin);
        const int spacing = font->GetLineSpacing();
        const int first =
            exit->mY + int(exit->mHeight / 2 + 20 * s) - (lines - 1) * spacing / 2;
        ExpectReadable("exit level",
                       {{"question", exit->mX + margin, first - font->GetAscent(),
                         exit->mX + exit->mWidth - margin,
                         first + (lines - 1) * spacing + font->GetDescent(),
                         0x000000}});
    }
    // The tip beside OK, once it has risen under the pointer.
    {
        auto* exit = dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::ExitLevel));
        const Widget* ok = exit->GetOkButton();
        run.app.mWidgetManager->MouseMove(ok->mX + ok->mWidth / 2, ok->mY + ok->mHeight / 2);
        ShootScreen("exit_dialog_tip", "exit level, tip", 70);
        run.app.mWidgetManager->MouseMove(5, 5);
    }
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
            Font* header = run.app.GetScaledFont("FONT_TEXT_STATS_HEADER");
            Font* rows = run.app.GetScaledFont("FONT_TEXT_STATS");
            const float s = gUIScale;
            const std::wstring title = run.app.GetText(1014);
            ExpectReadable(
                label, {Line("title", header, title,
                             stats->mX + (stats->mWidth - header->StringWidth(title)) / 2,
                             stats->mY + int(110 * s), 0x2D19E6),
                        {"rows", stats->mX + int(60 * s),
                         stats->mY + int(167 * s) - rows->GetAscent(),
                         stats->mX + int(450 * s) + rows->StringWidth(L"12340"),
                         stats->mY + int(217 * s) + rows->GetDescent(), 0x000000}});
        }
        Widget* message = run.app.FindDialog(DialogId::Lose);
        if (!message)
            message = run.app.FindDialog(DialogId::NoTurns);
        if (auto* lose = dynamic_cast<CMessageDialog*>(message))
        {
            Font* font = run.app.GetScaledFont("FONT_TEXT_DIALOGS");
            const float s = gUIScale;
            const int lines = lose->GetLineCount();
            const int lineHeight = int(20 * s);
            const int first =
                lose->mY + lose->mHeight / 2 - (font->GetHeight() + lineHeight * lines) / 2;
            ExpectReadable(label, {{"message", lose->mX + int(30 * s), first - font->GetAscent(),
                                    lose->mX + int(lose->mWidth - 35 * s),
                                    first + (lines - 1) * lineHeight + font->GetDescent(),
                                    0x000000}});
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
