// Pairs and puzzle levels in the game started in this process on the generated data:
// each is picked on the level map, solved with the mouse, records its rank in the
// profiles file and leads back to the map; a pairs level whose oxygen runs out opens the
// lose dialog and deals a new grid. The credits, as the end of the game shows them,
// roll to their end and lead to the map.
#include "GameRun.h"

#include "game/base/CXmlNode.h"
#include "game/base/TextPieces.h"
#include "game/base/UIScale.h"
#include "game/boards/CCreditsRoll.h"
#include "game/boards/CPairBoard.h"
#include "game/boards/CPuzzleBoard.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CCreditsScreen.h"
#include "game/screens/CLoseDialog.h"
#include "game/screens/CSelectLevelScreen.h"

#include "graphics/Image.h"
#include "support/TempFolder.h"
#include "widgets/DialogButton.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

class GameBoardKinds : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.StartWithProfileDuringLogos(L"Ann"));
        CUserManager* users = run.app.GetUserManager();
        users->SetFlag("tutorial", 1);
        // Help bubbles would wait for the player; these tests play the levels alone.
        users->SetFlag("disable_tips", 1);
    }
    // The first level of the map played on a board of the kind, with every level before
    // it won so that the map offers it next; the level after it, empty when it is the
    // last. Empty when the map has no such level.
    std::string UnlockFirstOfKind(int kind, std::string& next)
    {
        const std::unique_ptr<CXmlNode> map = LoadXmlFile("data/levels.xml");
        if (!map)
            return {};
        std::vector<std::string> levels;
        for (unsigned i = 0; i < map->GetChildCount(); ++i)
        {
            if (const CXmlAttribute* config = map->GetChild(int(i))->FindAttribute("config"))
                levels.push_back(config->mValue);
        }
        for (size_t i = 0; i < levels.size(); ++i)
        {
            if (GetLevelBoardKind(levels[i]) != kind)
            {
                run.app.GetUserManager()->SetLevelRank(levels[i], L"gold");
                continue;
            }
            next = i + 1 < levels.size() ? levels[i + 1] : std::string();
            return levels[i];
        }
        return {};
    }
    // Play on the main menu, then a click on the level's icon on the map; the board once
    // it is on the screen, null when it does not come.
    Widget* OpenFromMap(const std::string& levelFile)
    {
        // The menu takes clicks once it has faded in.
        const bool left = run.UpdateUntil(
            [&]
            {
                if (CMainMenuScreen* menu = run.app.GetMainMenu())
                    run.ClickCentre(menu->GetButton(CMainMenuScreen::kPlay));
                return run.app.GetMainMenu() == nullptr;
            },
            1500);
        if (!left)
            return nullptr;
        run.Updates(1);
        CSelectLevelScreen* map = run.app.GetSelectLevelScreen();
        if (map == nullptr)
            return nullptr;
        EXPECT_EQ(levelFile, map->GetCurrentLevel());
        for (const LevelMapEntry& level : map->GetLevels())
        {
            if (level.levelFile != levelFile)
                continue;
            const int x = int(level.x * gUIScale);
            const int y = int(level.y * gUIScale);
            run.app.mWidgetManager->MouseMove(x, y);
            run.Draw();
            run.Click(x, y);
        }
        if (run.app.GetSelectLevelScreen() != nullptr || !run.AwaitLoader() ||
            !run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300))
            return nullptr;
        return run.app.GetBoard();
    }
    bool OnScreen(Widget* widget)
    {
        return widget != nullptr && run.app.mWidgetManager->HasWidget(widget);
    }
    // The rank of the level as the profiles file holds it.
    std::wstring SavedRank(const std::string& level)
    {
        CUserManager reread(&run.app);
        reread.Load();
        reread.SetActiveUser(L"Ann", false);
        return reread.GetLevelRank(level);
    }
    void ClickCell(CPairBoard* board, const CPairCell& cell)
    {
        const float s = gUIScale;
        run.Click(board->mX + int(cell.GetCenterX() * s), board->mY + int(cell.GetCenterY() * s));
    }
    // Turns over two cells of one kind whenever nothing is face up; false when no pair is
    // left to click.
    bool ClickAPair(CPairBoard* board)
    {
        CPairCellManager& cells = board->GetCells();
        if (!cells.GetSelection().empty())
            return true;
        std::map<std::string, CPairCell*> seen;
        for (int col = 0; col < cells.GetCols(); ++col)
            for (int row = 0; row < cells.GetRows(); ++row)
            {
                CPairCell* cell = cells.GetCell(col, row);
                if (cell == nullptr)
                    continue;
                auto [other, fresh] = seen.emplace(cell->GetConfig().file, cell);
                if (!fresh)
                {
                    ClickCell(board, *other->second);
                    ClickCell(board, *cell);
                    return true;
                }
            }
        return false;
    }
    // Waits for the board to slide in, then clears pairs until it leaves play.
    void SolvePairs(CPairBoard* board, int maxUpdates)
    {
        ASSERT_TRUE(run.UpdateUntil([&] { return board->GetSlideOffsetValue() == 0; }, 400));
        for (int i = 0; i < maxUpdates && board->GetState() == PairBoardState::Playing; ++i)
        {
            if (!board->IsPaused())
                ClickAPair(board);
            run.Updates(1);
        }
    }

    // Carries every piece with the mouse to the place its level file gives it. A dropped
    // piece moves to the end of the list, so the pieces are taken in the file's order
    // from a copy of the list made first.
    void SolvePuzzle(CPuzzleBoard* board)
    {
        const std::unique_ptr<CXmlNode> root = LoadXmlFile(board->GetLevelFile());
        ASSERT_NE(root, nullptr);
        const CXmlNode* config = nullptr;
        for (unsigned i = 0; i < root->GetChildCount() && config == nullptr; ++i)
        {
            if (root->GetChild(int(i))->GetName() == "PuzzleConfig")
                config = root->GetChild(int(i));
        }
        ASSERT_NE(config, nullptr);
        std::vector<const CPuzzlePiece*> pieces;
        for (const auto& piece : board->GetPuzzle().GetPieces())
            pieces.push_back(piece.get());
        ASSERT_EQ(pieces.size(), size_t(config->GetChildCount()));
        ASSERT_FALSE(pieces.empty());
        const float s = gUIScale;
        for (size_t index = 0; index < pieces.size(); ++index)
        {
            const CXmlAttribute* right = config->GetChild(int(index))->FindAttribute("right_pos");
            ASSERT_NE(right, nullptr);
            const std::vector<std::string> place = SplitBySpaces(right->mValue);
            ASSERT_EQ(place.size(), 2u);
            const CPuzzlePiece* piece = pieces[index];
            const int grabX = piece->GetImage()->GetWidth() / 2;
            const int grabY = piece->GetImage()->GetHeight() / 2;
            run.Click(int((piece->GetX() + float(grabX)) * s),
                      int((piece->GetY() + float(grabY)) * s));
            run.Updates(1);
            EXPECT_EQ(board->GetPuzzle().GetHeld(), piece);
            run.Click(int(float(std::stoi(place[0]) + grabX + 3) * s),
                      int(float(std::stoi(place[1]) + grabY - 2) * s));
            run.Updates(1);
            EXPECT_TRUE(piece->IsPlaced()) << "piece " << index;
        }
    }

    GameRun run;
};

TEST_F(GameBoardKinds, APairsLevelFromTheMapIsClearedAndRecordsItsRank)
{
    std::string next;
    const std::string level = UnlockFirstOfKind(BoardKind::Pairs, next);
    ASSERT_FALSE(level.empty());
    auto* board = dynamic_cast<CPairBoard*>(OpenFromMap(level));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(run.app.GetMusicTrack(), MusicTrack::Level);
    SolvePairs(board, 20000);
    ASSERT_EQ(board->GetState(), PairBoardState::Won);
    EXPECT_GT(board->GetScore(), 0);
    // Saved the moment the grid was cleared.
    EXPECT_EQ(SavedRank(level), board->GetMedal());
    EXPECT_NE(SavedRank(level), L"");

    run.Updates(30);
    run.Click(500, 700);
    // The first pairs level turns its background into its other picture on the way out;
    // the picture fades in as it is drawn.
    for (int i = 0; i < 1500 && run.app.GetSelectLevelScreen() == nullptr; ++i)
    {
        run.Updates(1);
        run.Draw();
    }
    ASSERT_NE(run.app.GetSelectLevelScreen(), nullptr);
    EXPECT_EQ(run.app.GetBoard(), nullptr);
    EXPECT_EQ(run.app.GetResourceGroup(), "Menu");
    run.Updates(2);
    run.Draw();
    EXPECT_EQ(run.app.GetSelectLevelScreen()->GetCurrentLevel(), next);
}

TEST_F(GameBoardKinds, APuzzleLevelFromTheMapIsSolvedAndEndsInTheCredits)
{
    std::string next;
    const std::string level = UnlockFirstOfKind(BoardKind::Puzzle, next);
    ASSERT_FALSE(level.empty());
    auto* board = dynamic_cast<CPuzzleBoard*>(OpenFromMap(level));
    ASSERT_NE(board, nullptr);
    SolvePuzzle(board);
    ASSERT_EQ(board->GetState(), PuzzleBoardState::Won);
    EXPECT_EQ(SavedRank(level), L"gold");

    run.Click(500, 700);
    EXPECT_EQ(board->GetState(), PuzzleBoardState::ChestReveal);
    ASSERT_TRUE(run.UpdateUntil([&] { return board->GetCredits() != nullptr; }, 1500));
    EXPECT_TRUE(board->AreChestsDone());
    // A click while the credits roll after the chests takes the player to the map.
    run.Click(500, 700);
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 80));
    EXPECT_EQ(run.app.GetBoard(), nullptr);
    run.Updates(2);
    run.Draw();
    EXPECT_EQ(run.app.GetSelectLevelScreen()->GetCurrentLevel(), next);
}

// A pairs level that leads on to a puzzle: the chain's rank is the one the pairs level
// earned, recorded under the pairs level's name when the puzzle is done.
TEST_F(GameBoardKinds, APuzzleAfterAPairsLevelRecordsThePairsRankForTheChain)
{
    std::string next;
    const std::string puzzleLevel = UnlockFirstOfKind(BoardKind::Puzzle, next);
    ASSERT_FALSE(puzzleLevel.empty());
    testing_support::TempFolder folder;
    const std::string pairs = folder.Write(
        "before_the_puzzle.xml",
        "<Root_Element gold_time=\"0\" silver_time=\"500\" include_level=\"" + puzzleLevel +
            "\"><PairsConfig/>"
            "<CellManagerSettings x_cells_count=\"2\" y_cells_count=\"2\"><CellsConfigs>"
            "<Cell config=\"data/cells/blue.xml\"/></CellsConfigs></CellManagerSettings>"
            "</Root_Element>");
    run.app.GetMainMenu()->RemoveButtons();
    run.app.StartLevel(pairs, true);
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300));
    auto* first = dynamic_cast<CPairBoard*>(run.app.GetBoard());
    ASSERT_NE(first, nullptr);
    SolvePairs(first, 2000);
    ASSERT_EQ(first->GetState(), PairBoardState::Won);
    EXPECT_EQ(SavedRank(pairs), L"") << "the chain records its rank at its end";

    run.Updates(30);
    run.Click(500, 700);
    ASSERT_TRUE(run.UpdateUntil(
        [&] { return dynamic_cast<CPuzzleBoard*>(run.app.GetBoard()) != nullptr; }, 300));
    auto* puzzle = static_cast<CPuzzleBoard*>(run.app.GetBoard());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(puzzle); }, 300));
    SolvePuzzle(puzzle);
    ASSERT_EQ(puzzle->GetState(), PuzzleBoardState::Won);
    EXPECT_EQ(SavedRank(pairs), L"silver");
    EXPECT_EQ(SavedRank(puzzleLevel), L"");
}

TEST_F(GameBoardKinds, PairsOxygenRunningOutOpensTheLoseDialogAndANewGridFollows)
{
    testing_support::TempFolder folder;
    // Five units of oxygen: about three left once the board has slid in.
    const std::string level =
        folder.Write("short_breath.xml",
                     "<Root_Element max_oxygen=\"5\"><PairsConfig/>"
                     "<CellManagerSettings x_cells_count=\"4\" y_cells_count=\"2\"><CellsConfigs>"
                     "<Cell config=\"data/cells/blue.xml\"/><Cell config=\"data/cells/crab.xml\"/>"
                     "</CellsConfigs></CellManagerSettings></Root_Element>");
    run.app.GetMainMenu()->RemoveButtons();
    run.app.StartLevel(level, true);
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return OnScreen(run.app.GetBoard()); }, 300));
    auto* board = dynamic_cast<CPairBoard*>(run.app.GetBoard());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(run.UpdateUntil([&] { return board->GetSlideOffsetValue() == 0; }, 400));
    ASSERT_EQ(board->GetCells().CountCells(), 8);
    ASSERT_TRUE(ClickAPair(board));
    ASSERT_TRUE(run.UpdateUntil([&] { return board->GetCells().CountCells() == 6; }, 200));

    ASSERT_TRUE(run.UpdateUntil([&] { return board->GetState() != PairBoardState::Playing; }, 400));
    ASSERT_EQ(board->GetState(), PairBoardState::Lost);
    auto* lose = dynamic_cast<CLoseDialog*>(run.app.FindDialog(DialogId::Lose));
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(board->IsPaused());
    EXPECT_EQ(SavedRank(level), L"");
    run.Updates(60);
    run.ClickCentre(lose->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Lose); }, 80));
    EXPECT_EQ(run.app.GetBoard(), board);
    EXPECT_TRUE(OnScreen(board));
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(board->GetState(), PairBoardState::Playing);
    EXPECT_EQ(board->GetCells().CountCells(), 8);
    EXPECT_FLOAT_EQ(board->GetOxygen(), 5.0f);
}

TEST_F(GameBoardKinds, TheCreditsRollToTheirEndAndLeadToTheMap)
{
    run.app.GetMainMenu()->RemoveButtons();
    run.app.ShowCredits();
    CCreditsScreen* credits = run.app.GetCreditsScreen();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(OnScreen(credits));
    EXPECT_EQ(run.app.GetMainMenu(), nullptr);
    const size_t lines = credits->GetRoll().GetLines().size();
    EXPECT_GT(lines, 10u);
    // One line a second from 31 until the last line is up, and five seconds more.
    const int expected = int((CCreditsRoll::kStartPosition - (28 - float(lines)) + 5) * 100);
    int updates = 0;
    // Drawn now and then only: the roll's timing does not depend on its drawing.
    while (updates < expected + 100 && run.app.GetCreditsScreen() != nullptr)
    {
        run.app.TryFrameUpdate();
        run.app.PurgeDeferredDeletes();
        if (++updates % 500 == 0)
            run.Draw();
    }
    EXPECT_NEAR(updates, expected, 3);
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }, 5));
    EXPECT_EQ(run.app.GetFlowState(), GameFlowState::SelectLevel);
}

} // namespace
