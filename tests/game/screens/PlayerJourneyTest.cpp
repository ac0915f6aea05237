// Whole journeys through the game started in this process on the generated data, as a
// player makes them with the mouse and the keyboard: the first start with its profile,
// the tutorial, the level map, a won level, the options, the credits and the way out;
// and a profile that has won its way to the competitions and starts the first one. After each step
// the screen on show and the lines of the profiles file ("data.dat") are checked.
#include "AutoPlay.h"

#include "game/base/UIScale.h"
#include "game/boards/CCreditsRoll.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CCompetitionScreen.h"
#include "game/screens/CCreditsScreen.h"
#include "game/screens/CGameDialog.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/CMySlider.h"
#include "game/screens/COptionsDialog.h"
#include "game/screens/CSelectLevelScreen.h"
#include "game/screens/CStatsDialog.h"
#include "game/text/WideTextFile.h"

#include "core/AppDataFolder.h"
#include "core/StringFormat.h"
#include "platform/files/FileOpen.h"
#include "platform/window/WinCodes.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Dudi;
using game_testing::GameRun;
using Lines = std::vector<std::wstring>;

std::string ProfilesFile()
{
    return GetAppDataFolder() + "data.dat";
}

// The profiles file line by line, as the game wrote it.
Lines ProfileLines()
{
    WideTextFile file;
    if (!file.Open(ProfilesFile(), WideTextFile::Form::Utf16))
        return {};
    Lines lines(1);
    for (int unit = file.Next(); unit >= 0; unit = file.Next())
    {
        if (unit == L'\n')
            lines.emplace_back();
        else
            lines.back() += wchar_t(unit);
    }
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// The lines of one profile's block as the game writes it.
Lines ProfileBlock(const std::wstring& name,
                   const std::vector<std::pair<std::string, std::wstring>>& ranks,
                   const std::vector<std::pair<std::wstring, int>>& flags, int scores, int money,
                   double sound, double music)
{
    Lines lines = {L"name", name, L"complete levels"};
    for (const auto& [level, rank] : ranks)
    {
        lines.insert(lines.end(), {L"level name", std::wstring(level.begin(), level.end()),
                                   L"level rank", rank});
    }
    lines.insert(lines.end(), {L"complete levels end", L"flags"});
    for (const auto& [key, value] : flags)
        lines.insert(lines.end(), {key, std::to_wstring(value)});
    lines.insert(lines.end(), {L"flags end", L"scores", std::to_wstring(scores), L"money",
                               std::to_wstring(money), L"sound_volume", WStrFormat(L"%f", sound),
                               L"music_volume", WStrFormat(L"%f", music), L"user end"});
    return lines;
}

Lines ProfilesFileOf(const std::wstring& active, const Lines& block)
{
    Lines lines = {L"active user", active, L"users info"};
    lines.insert(lines.end(), block.begin(), block.end());
    return lines;
}

void WriteProfilesFile(const Lines& lines)
{
    std::string bytes;
    for (const std::wstring& line : lines)
        WriteWideText(bytes, line + L"\n");
    std::filesystem::create_directories(GetAppDataFolder());
    FILE* file = platform::OpenFile(ProfilesFile(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

class PlayerJourney : public testing::Test
{
protected:
    void SetUp() override { std::filesystem::remove(ProfilesFile()); }

    bool OnScreen(Widget* widget)
    {
        return widget != nullptr && run.app.mWidgetManager->HasWidget(widget);
    }
    // Clicks the menu's button until the menu has gone: buttons take clicks only once
    // they have faded in.
    bool LeaveMenuBy(int button)
    {
        return run.UpdateUntil(
            [&]
            {
                if (CMainMenuScreen* menu = run.app.GetMainMenu())
                    run.ClickCentre(menu->GetButton(button));
                return run.app.GetMainMenu() == nullptr;
            },
            1500);
    }
    // Runs until the level's board is on the screen and, when asked to, plays it out; the
    // board, or null when it did not come or did not end.
    CSimpleBoard* PlayLevel(bool playOut = true)
    {
        if (!run.AwaitLoader() ||
            !run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300))
            return nullptr;
        auto* board = dynamic_cast<CSimpleBoard*>(run.app.GetBoard());
        if (board == nullptr || (playOut && !game_testing::PlayOut(run, board, 20000)))
            return nullptr;
        return board;
    }
    // The results sheet of a won level, skipped to its end and closed; true once the level
    // map is back.
    bool CloseResultsToMap()
    {
        if (!run.UpdateUntil([&] { return run.app.FindDialog(DialogId::Stats); }, 2000))
            return false;
        auto* stats = dynamic_cast<CStatsDialog*>(run.app.FindDialog(DialogId::Stats));
        run.Updates(60);
        run.ClickCentre(stats);
        run.Updates(1);
        run.ClickCentre(stats->GetOkButton());
        if (!run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 200))
            return false;
        // The map finds its current level when it first draws.
        run.Updates(2);
        run.Draw();
        return true;
    }
    // Esc in a level that has run a second, then OK in the exit dialog; false when the
    // dialog does not come.
    bool LeaveLevel()
    {
        run.Updates(100);
        run.Key(platform::VirtualKey::Escape);
        auto* exit = dynamic_cast<CGameDialog*>(run.app.FindDialog(DialogId::ExitLevel));
        if (exit == nullptr)
            return false;
        run.Updates(60);
        run.ClickCentre(exit->GetOkButton());
        return true;
    }
    bool Quit() { return LeaveMenuBy(CMainMenuScreen::kQuit) || run.app.mShutdown; }

    GameRun run;
};

TEST_F(PlayerJourney, FirstStartTutorialAWonLevelOptionsAndTheWayOut)
{
    // First start: the main menu, then the question for the first profile's name.
    ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
    ASSERT_NE(run.app.GetMainMenu(), nullptr);
    const CUser* ann = run.app.GetUserManager()->GetActiveUser();
    ASSERT_NE(ann, nullptr);
    const double startSound = ann->mSoundVolume;
    const double startMusic = ann->mMusicVolume;
    EXPECT_EQ(ProfileLines(),
              ProfilesFileOf(L"Ann", ProfileBlock(L"Ann", {}, {}, 0, 0, startSound, startMusic)));

    // Play: the map sends a fresh profile into the tutorial at its first update.
    ASSERT_TRUE(LeaveMenuBy(CMainMenuScreen::kPlay));
    EXPECT_NE(run.app.GetSelectLevelScreen(), nullptr);
    run.Updates(1);
    EXPECT_EQ(run.app.GetSelectLevelScreen(), nullptr);
    EXPECT_EQ(run.app.GetLevelFile(), "data\\configs\\level_0.xml");
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300));
    auto* tutorial = dynamic_cast<CSimpleBoard*>(run.app.GetBoard());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(run.app.GetResourceGroup(), "Game");
    // The tutorial takes the mouse only as its help leads; Esc and OK leave it for the map.
    ASSERT_TRUE(LeaveLevel());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 100));
    run.Updates(2);
    run.Draw();
    EXPECT_EQ(ProfileLines(), ProfilesFileOf(L"Ann", ProfileBlock(L"Ann", {}, {{L"tutorial", 1}}, 0,
                                                                  0, startSound, startMusic)));

    // The map: level 1 is the current level; its icon starts it.
    CSelectLevelScreen* map = run.app.GetSelectLevelScreen();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCurrentLevel(), "data/configs/level_1.xml");
    const LevelMapEntry first = map->GetLevels().front();
    run.app.mWidgetManager->MouseMove(int(first.x * gUIScale), int(first.y * gUIScale));
    run.Draw();
    run.Click(int(first.x * gUIScale), int(first.y * gUIScale));
    ASSERT_EQ(run.app.GetSelectLevelScreen(), nullptr);
    EXPECT_EQ(run.app.GetLevelFile(), "data/configs/level_1.xml");
    CSimpleBoard* level = PlayLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetState(), MatchBoardState::Won);
    const std::wstring levelMedal = level->GetMedal();
    ASSERT_TRUE(CloseResultsToMap());
    map = run.app.GetSelectLevelScreen();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCurrentLevel(), "data/configs/level_2.xml");
    const CUser* played = run.app.GetUserManager()->GetActiveUser();
    const int scores = played->mScores;
    const int money = played->mMoney;
    EXPECT_GT(scores, 0);
    const Lines afterLevels =
        ProfilesFileOf(L"Ann", ProfileBlock(L"Ann", {{"data/configs/level_1.xml", levelMedal}},
                                            {{L"oxygen_help_flag", 1}, {L"tutorial", 1}}, scores,
                                            money, startSound, startMusic));
    EXPECT_EQ(ProfileLines(), afterLevels);

    // Back to the menu and into the options: quieter music and sound, tips off.
    run.ClickCentre(map->GetBackButton());
    ASSERT_NE(run.app.GetMainMenu(), nullptr);
    ASSERT_TRUE(run.UpdateUntil(
        [&]
        {
            run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kOptions));
            return run.app.FindDialog(DialogId::Options) != nullptr;
        },
        400));
    auto* options = dynamic_cast<COptionsDialog*>(run.app.FindDialog(DialogId::Options));
    ASSERT_NE(options, nullptr);
    run.Updates(60);
    run.ClickSlider(options->GetMusicSlider(), 0.25);
    run.ClickSlider(options->GetSoundSlider(), 0.5);
    run.ClickCentre(options->GetTipsBox());
    EXPECT_FALSE(options->GetTipsBox()->IsChecked());
    const double music = run.app.GetMusicLevel();
    const double sound = run.app.GetEffectsLevel();
    EXPECT_NEAR(music, 0.25, 0.01);
    EXPECT_NEAR(sound, 0.5, 0.01);
    run.ClickCentre(options->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Options); }, 60));
    const Lines afterOptions = ProfilesFileOf(
        L"Ann", ProfileBlock(L"Ann", {{"data/configs/level_1.xml", levelMedal}},
                             {{L"disable_tips", 1}, {L"oxygen_help_flag", 1}, {L"tutorial", 1}},
                             scores, money, sound, music));
    EXPECT_EQ(ProfileLines(), afterOptions);

    // The credits, as the last puzzle ends in them: a click leads on to the map, and Back
    // to the menu.
    run.app.GetMainMenu()->RemoveButtons();
    run.app.ShowCredits();
    CCreditsScreen* credits = run.app.GetCreditsScreen();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(OnScreen(credits));
    EXPECT_GT(credits->GetRoll().GetLines().size(), 10u);
    run.Updates(200);
    run.Click(512, 384);
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 10));
    EXPECT_EQ(run.app.GetCreditsScreen(), nullptr);
    run.Updates(100);
    run.ClickCentre(run.app.GetSelectLevelScreen()->GetBackButton());
    ASSERT_NE(run.app.GetMainMenu(), nullptr);

    // Quit ends the run and leaves the file as it stood.
    ASSERT_TRUE(Quit());
    EXPECT_TRUE(run.app.mShutdown);
    EXPECT_EQ(ProfileLines(), afterOptions);
}

// The scores as the player sees them, from the first move of the tutorial to the results of
// level 3: the HUD shows the profile's total with the level's score counted once, before and
// after the win, and the results sheet ends on what the win added to the total.
TEST_F(PlayerJourney, TheHudAndTheResultsSheetAgreeWithTheProfilesTotalAtEveryStep)
{
    ASSERT_TRUE(run.StartWithFirstProfile(L"Ben"));
    CUser* ben = run.app.GetUserManager()->GetActiveUser();
    ASSERT_NE(ben, nullptr);
    // The tutorial's scripted help would play the first moves itself.
    run.app.GetUserManager()->SetFlag("disable_tips", 1);

    // Plays the board out while checking its HUD on every update, then lets the results
    // sheet count to its end and closes it.
    const auto playAndCheck = [&](CSimpleBoard* board, const std::function<void()>& beforeOk)
    {
        ASSERT_NE(board, nullptr);
        const int before = ben->mScores;
        bool sawScore = false;
        for (int i = 0; i < 20000 && board->GetState() == MatchBoardState::Playing; ++i)
        {
            ASSERT_EQ(board->GetHudScore(), before + board->GetScore()) << "update " << i;
            sawScore = sawScore || board->GetScore() > 0;
            if (run.app.FindDialog(DialogId::NoTurns))
                run.Key(platform::VirtualKey::Space);
            game_testing::ClickAMove(run, board);
            run.Updates(1);
        }
        ASSERT_EQ(board->GetState(), MatchBoardState::Won);
        EXPECT_TRUE(sawScore);
        EXPECT_GT(board->GetScore(), 0);
        EXPECT_EQ(ben->mScores, before + board->GetScore());
        CStatsDialog* stats = nullptr;
        ASSERT_TRUE(run.UpdateUntil(
            [&]
            {
                EXPECT_EQ(board->GetHudScore(), before + board->GetScore());
                stats = dynamic_cast<CStatsDialog*>(run.app.FindDialog(DialogId::Stats));
                return stats != nullptr;
            },
            2000));
        ASSERT_TRUE(run.UpdateUntil([&] { return stats->GetCountState() == 5; }, 1000));
        EXPECT_EQ(int(stats->GetShownScore()), ben->mScores - before);
        EXPECT_EQ(int(stats->GetShownScore()), board->GetScore());
        EXPECT_EQ(board->GetHudScore(), ben->mScores);
        beforeOk();
        run.ClickCentre(stats->GetOkButton());
        ASSERT_TRUE(
            run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 200));
        run.Updates(2);
        run.Draw();
        // The total the sheet added up to is the one kept in the profiles file.
        const Lines lines = ProfileLines();
        const auto scores = std::find(lines.begin(), lines.end(), L"scores");
        ASSERT_NE(scores, lines.end());
        ASSERT_NE(scores + 1, lines.end());
        EXPECT_EQ(*(scores + 1), std::to_wstring(ben->mScores));
    };

    ASSERT_TRUE(LeaveMenuBy(CMainMenuScreen::kPlay));
    run.Updates(1);
    ASSERT_EQ(run.app.GetLevelFile(), "data\\configs\\level_0.xml");
    playAndCheck(PlayLevel(false), [] {});
    const int afterTutorial = ben->mScores;
    EXPECT_GT(afterTutorial, 0);

    CSelectLevelScreen* map = run.app.GetSelectLevelScreen();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetCurrentLevel(), "data/configs/level_1.xml");
    const LevelMapEntry first = map->GetLevels().front();
    run.Click(int(first.x * gUIScale), int(first.y * gUIScale));
    ASSERT_EQ(run.app.GetLevelFile(), "data/configs/level_1.xml");
    // Level 2 counts as won too, so that the map leads on to level 3.
    playAndCheck(PlayLevel(false), [&]
                 { run.app.GetUserManager()->SetLevelRank("data/configs/level_2.xml", L"gold"); });
    EXPECT_GT(ben->mScores, afterTutorial);

    map = run.app.GetSelectLevelScreen();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetCurrentLevel(), "data/configs/level_3.xml");
    const LevelMapEntry third = map->GetLevels()[2];
    run.Click(int(third.x * gUIScale), int(third.y * gUIScale));
    ASSERT_EQ(run.app.GetLevelFile(), "data/configs/level_3.xml");
    playAndCheck(PlayLevel(false), [] {});
}

TEST_F(PlayerJourney, AProfileThatHasWonItsLevelsFindsTheFirstCompetitionOpen)
{
    // Cora has won the map's levels up to the one that opens the first two competitions.
    std::vector<std::pair<std::string, std::wstring>> won;
    for (int number = 0; number <= 6; ++number)
        won.emplace_back("data/configs/level_" + std::to_string(number) + ".xml", L"gold");
    const Lines fixture =
        ProfilesFileOf(L"Cora", ProfileBlock(L"Cora", won, {{L"tutorial", 1}}, 4200, 3, 0.6, 0.7));
    run.app.UseAppDataFolder();
    WriteProfilesFile(fixture);

    gShowLogos = false;
    run.app.Initialize();
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetMainMenu() != nullptr; }, 200));
    run.Updates(60);
    // A known profile is not asked for.
    EXPECT_EQ(run.app.FindDialog(DialogId::CreateUser), nullptr);
    EXPECT_EQ(run.app.GetUserManager()->GetActiveUserName(), L"Cora");

    ASSERT_TRUE(LeaveMenuBy(CMainMenuScreen::kCompetition));
    run.Updates(1);
    CCompetitionScreen* competitions = run.app.GetCompetitionScreen();
    ASSERT_NE(competitions, nullptr);
    for (int id = 1; id <= CCompetitionScreen::kCompetitionCount; ++id)
    {
        CButton* button = competitions->GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->mDisabled, id > 2) << id;
    }

    // The first competition starts against the computer; Esc and OK leave it for the
    // competition screen.
    run.Updates(60);
    run.ClickCentre(competitions->GetButton(1));
    EXPECT_EQ(run.app.GetCompetitionScreen(), nullptr);
    EXPECT_EQ(run.app.GetLevelFile(), CCompetitionScreen::CompetitionLevel(1));
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300));
    auto* board = dynamic_cast<CSimpleBoard*>(run.app.GetBoard());
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsCompetition());
    EXPECT_TRUE(board->GetCellManager()->HasAi());
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Contests);
    ASSERT_TRUE(LeaveLevel());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetCompetitionScreen()); }, 1000));
    competitions = run.app.GetCompetitionScreen();

    // Back to the menu and out; the fixture's lines come back as they went in.
    run.Updates(60);
    run.ClickCentre(competitions->GetButton(CCompetitionScreen::kBackId));
    run.Updates(1);
    ASSERT_NE(run.app.GetMainMenu(), nullptr);
    ASSERT_TRUE(Quit());
    EXPECT_TRUE(run.app.mShutdown);
    EXPECT_EQ(ProfileLines(), fixture);
}

} // namespace
