// The pairs and puzzle boards on the generated data set, played headless: a solver
// clears each sample level, the rank lands in the profiles file and the board returns
// to the level map; oxygen running out on a pairs level opens the lose dialog and a new
// grid follows.
#include "PrivateAppDataFolder.h"
#include "TestBoardContext.h"

#include "game/base/UIScale.h"
#include "game/boards/CPairBoard.h"
#include "game/boards/CPuzzleBoard.h"
#include "game/boards/CSimpleBoard.h"
#include "game/comics/CComicsPages.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace
{

using board_testing::PrivateAppDataFolder;
using board_testing::TestBoardContext;
using Dudi::CPairBoard;
using Dudi::CPairCell;
using Dudi::CPuzzleBoard;
using Dudi::PairBoardState;
using Dudi::PuzzleBoardState;

// Exposes the protected oxygen and play-time fields so tests can set them directly.
class OpenPairBoard : public CPairBoard
{
public:
    using CPairBoard::CPairBoard;
    using CPairBoard::mOxygen;
    using CPairBoard::mPlayTime;
};

// A found-object bubble holds the board until the player closes it, which gives the board
// its play back.
void CloseBubbleAndUpdate(CPuzzleBoard& board)
{
    // Only a paused board is unpaused, and one update then follows.
    if (board.IsPaused())
        board.SetPaused(false);
    board.Update();
}

class PlayedBoard : public testing::Test
{
protected:
    // The working folder moves to the data root so relative paths such as data/configs/...
    // resolve. The scale is fixed at 1 so pixel positions in the tests are unscaled.
    PlayedBoard() : mFolder(DUDI_DATA_ROOT), mContext(mApp)
    {
        Dudi::gUIScale = 1.0f;
        // The salute state outlives a single board, so it is reset for each test. Within one test
        // it carries over, which the second-puzzle test relies on.
        Dudi::CPuzzleBoard::ResetSalute();
        // Ranks are saved under this active user, and SavedRank reads them back.
        mContext.users.AddUser(L"tester");
        mContext.users.SetActiveUser(L"tester", true);
    }

    // Close removes the board from the widget manager before the board is destroyed.
    ~PlayedBoard() override { Close(); }

    template <typename Board>
    Board& Open(const std::string& levelFile, unsigned seed = 5)
    {
        // Only one board is ever registered, because the previous one is removed first.
        Close();
        // The seed is set before construction so the dealt grid repeats between runs, and with it
        // counts such as the 30 cells of level 13.
        Dudi::SRand(seed);
        auto board = std::make_unique<Board>(mContext, levelFile);
        Board& result = *board;
        mBoard = std::move(board);
        mBoard->Resize(0, 0, 1024, 768);
        mApp.mWidgetManager->AddWidget(mBoard.get());
        // The level's bubble would pause the solver until a player closed it.
        mBoard->ClearHelp();
        return result;
    }

    void Close()
    {
        if (mBoard)
            mApp.mWidgetManager->RemoveWidget(mBoard.get());
        mBoard.reset();
    }

    void SlideIn()
    {
        // Boards start slid off the screen. Up to 400 updates bring the offset to 0, and a board
        // still sliding after that fails here.
        for (int i = 0; i < 400 && mBoard->GetSlideOffsetValue() != 0; ++i)
            mBoard->Update();
        ASSERT_EQ(0, mBoard->GetSlideOffsetValue());
    }

    bool Left() const
    {
        // The board counts as having left once "board removed" appears anywhere in the events, not
        // only as the last one.
        return std::find(mContext.events.begin(), mContext.events.end(), "board removed") !=
               mContext.events.end();
    }

    // Updates until the board has left, at most the given number of times.
    // The player closes the found object's bubble, which paused the board, as it opens.
    void UpdateUntilLeft(int maxUpdates)
    {
        for (int i = 0; i < maxUpdates && !Left(); ++i)
        {
            // Unpauses only when the latest event is the help bubble, so pauses from other dialogs
            // are left alone.
            if (mBoard->IsPaused() && !mContext.events.empty() && mContext.events.back() == "help")
                mBoard->SetPaused(false);
            mBoard->Update();
        }
    }

    // Clicks two cells of one kind whenever nothing is turned over, until no pair is left.
    void SolvePairs(CPairBoard& board, int maxUpdates)
    {
        // There is one board update per pass. The solver acts only while nothing is turned over,
        // so a pair's removal finishes before the next pair is clicked.
        for (int i = 0; i < maxUpdates && board.GetState() == PairBoardState::Playing; ++i)
        {
            Dudi::CPairCellManager& cells = board.GetCells();
            if (cells.GetSelection().empty())
            {
                // Holds the first cell seen of each file; a second cell of the same file completes
                // a pair.
                std::map<std::string, CPairCell*> seen;
                for (int col = 0; col < cells.GetCols(); ++col)
                    for (int row = 0; row < cells.GetRows(); ++row)
                    {
                        CPairCell* cell = cells.GetCell(col, row);
                        // After one pair is clicked the selection holds two cells, so the rest of
                        // the scan clicks nothing.
                        if (cell == nullptr || cells.GetSelection().size() == 2)
                            continue;
                        // emplace keeps the first entry, so other points at the earlier cell of
                        // the pair.
                        auto [other, fresh] = seen.emplace(cell->GetConfig().file, cell);
                        if (!fresh)
                        {
                            ClickCell(board, *other->second);
                            ClickCell(board, *cell);
                        }
                    }
            }
            board.Update();
        }
    }

    static void ClickCell(CPairBoard& board, const CPairCell& cell)
    {
        board.MouseDown(int(cell.GetCenterX()), int(cell.GetCenterY()), 1);
    }

    // Picks every loose piece up by its middle and drops it on its place.
    static void SolvePuzzle(CPuzzleBoard& board,
                            const std::map<const Dudi::CPuzzlePiece*, std::pair<int, int>>& places)
    {
        for (const auto& [piece, place] : places)
        {
            // The grab point is the middle of the image. The ASSERT checks that it lies on the
            // piece, since transparent parts do not hit.
            const Dudi::Image* image = piece->GetImage();
            const int grabX = image->GetWidth() / 2;
            const int grabY = image->GetHeight() / 2;
            ASSERT_TRUE(piece->HitTest(piece->GetX() + float(grabX), piece->GetY() + float(grabY)));
            board.MouseDown(int(piece->GetX()) + grabX, int(piece->GetY()) + grabY, 1);
            // The drop point is the place plus the grab offset, shifted by (2, −1). The piece
            // therefore lands slightly off its place and must snap to count as placed.
            board.MouseMove(place.first + grabX + 2, place.second + grabY - 1);
            // This second click sets the held piece down.
            board.MouseDown(place.first + grabX + 2, place.second + grabY - 1, 1);
            EXPECT_TRUE(piece->IsPlaced());
        }
    }

    std::wstring SavedRank(const std::string& level)
    {
        // A fresh manager reads the profiles file from disk, so only what was saved there counts.
        Dudi::CUserManager reread(&mApp);
        reread.Load();
        reread.SetActiveUser(L"tester", false);
        return reread.GetLevelRank(level);
    }

    testing_support::ScopedWorkingFolder mFolder;
    // Holds the level files that the tests write.
    testing_support::TempFolder mTemp;
    PrivateAppDataFolder mAppData;
    Dudi::DudiAppBase mApp;
    TestBoardContext mContext;
    // Declared last, so it is destroyed before the context and the app it uses. mContext in turn
    // needs mApp declared above it.
    std::unique_ptr<Dudi::CBaseBoard> mBoard;
};

struct PairsLevel
{
    const char* name;
    const char* file;
    // After the win click the board first enters its find-image state.
    bool findImage;
    // The background turns into its other picture before the board leaves.
    bool sceneChange;
};

class PairsSampleLevel : public PlayedBoard, public testing::WithParamInterface<PairsLevel>
{
};

TEST_P(PairsSampleLevel, SolverClearsItAndTheBoardReturnsToTheMap)
{
    const std::string file = GetParam().file;
    auto& board = Open<OpenPairBoard>(file);
    // The sample levels hold at least 20 cells.
    const int cellsAtStart = board.GetCells().CountCells();
    EXPECT_GE(cellsAtStart, 20);
    SlideIn();
    SolvePairs(board, 20000);
    ASSERT_EQ(PairBoardState::Won, board.GetState()) << "oxygen " << board.GetOxygen();
    EXPECT_TRUE(board.NoPairsLeft());
    EXPECT_GT(board.GetScore(), 0);
    EXPECT_EQ(board.GetMedal(), SavedRank(file));
    EXPECT_EQ(L"gold", board.GetMedal());

    // This click after the win leaves the result screen.
    board.MouseDown(500, 400, 1);
    if (GetParam().findImage)
    {
        EXPECT_EQ(PairBoardState::FindImage, board.GetState());
        // The find-image stage shows a help bubble, which UpdateUntilLeft closes. Ten more updates
        // let the board leave.
        UpdateUntilLeft(400);
        EXPECT_NE(mContext.events.end(),
                  std::find(mContext.events.begin(), mContext.events.end(), "help"));
        UpdateUntilLeft(10);
    }
    if (GetParam().sceneChange)
    {
        EXPECT_EQ(PairBoardState::SceneChange, board.GetState());
        // The new picture fades in as it is drawn.
        Dudi::MemoryImage screen(nullptr);
        screen.Create(1024, 768);
        Dudi::Graphics g(&screen);
        for (int i = 0; i < 1500 && !Left(); ++i)
        {
            board.Update();
            board.Draw(&g);
        }
    }
    ASSERT_TRUE(Left());
    EXPECT_EQ("level map", mContext.events.back());
}

INSTANTIATE_TEST_SUITE_P(
    Data, PairsSampleLevel,
    testing::Values(PairsLevel{"Level13", "data/configs/level_13.xml", false, true},
                    PairsLevel{"Level14", "data/configs/level_14.xml", true, false}),
    [](const testing::TestParamInfo<PairsLevel>& info) { return std::string(info.param.name); });

TEST_F(PlayedBoard, OxygenRunningOutLosesAndTheRestartDealsANewGrid)
{
    auto& board = Open<OpenPairBoard>("data/configs/level_13.xml");
    SlideIn();
    // Take one pair off, so that the new grid shows by its count.
    SolvePairs(board, 1);
    // Sixty updates let the removal of the clicked pair finish.
    for (int i = 0; i < 60; ++i)
        board.Update();
    // Adding back the removed pair gives the size of a full deal: 28 + 2 = 30.
    const int full = board.GetCells().CountCells() + 2;
    ASSERT_EQ(30, full);
    // Half a unit of oxygen drains away within the 200 updates below.
    board.mOxygen = 0.5f;
    for (int i = 0; i < 200 && board.GetState() == PairBoardState::Playing; ++i)
        board.Update();
    ASSERT_EQ(PairBoardState::Lost, board.GetState());
    EXPECT_EQ("lose dialog", mContext.events.back());
    EXPECT_TRUE(board.IsPaused());
    // A lost level saves no rank.
    EXPECT_EQ(L"", SavedRank("data/configs/level_13.xml"));

    board.RestartLevel();
    EXPECT_EQ(PairBoardState::Playing, board.GetState());
    EXPECT_FALSE(board.IsPaused());
    EXPECT_EQ(full, board.GetCells().CountCells());
    EXPECT_EQ(0, board.GetScore());
    EXPECT_FLOAT_EQ(float(board.GetMaxOxygen()), board.GetOxygen());
    // After the restart the board slides in again from 1024.
    EXPECT_EQ(1024, board.GetSlideOffsetValue());
}

TEST_F(PlayedBoard, PairsOxygenDrainsRefillsSlowlyAndBlinksBelowAThird)
{
    const std::string level = mTemp.Write(
        "fast.xml", "<Root_Element max_oxygen=\"100\" dec_oxygen_speed=\"2\"><PairsConfig/>"
                    "<CellManagerSettings x_cells_count=\"2\" y_cells_count=\"1\"><CellsConfigs>"
                    "<Cell config=\"data/cells/oxygen.xml\"/></CellsConfigs>"
                    "</CellManagerSettings></Root_Element>");
    auto& board = Open<OpenPairBoard>(level);
    SlideIn();
    board.mOxygen = 50;
    board.UpdateOxygen();
    // dec_oxygen_speed of 2 per second, at 100 updates a second, takes 0.02 per update: 50 becomes
    // 49.98.
    EXPECT_FLOAT_EQ(49.98f, board.GetOxygen());

    // Two oxygen cells of 10 percent each: 20 units, handed over 0.1 per update.
    board.mOxygen = 60;
    board.OnPairCollected(*board.GetCells().GetCell(0, 0));
    board.OnPairCollected(*board.GetCells().GetCell(1, 0));
    // Each oxygen cell adds 10 percent of the maximum of 100 to a pending amount rather than to
    // the bar.
    EXPECT_FLOAT_EQ(20.0f, board.GetPendingOxygen());
    board.UpdateOxygen();
    // One update drains 0.02 and hands over 0.1: 60 − 0.02 + 0.1 = 60.08.
    EXPECT_NEAR(60.08f, board.GetOxygen(), 1e-4);
    board.mOxygen = 95;
    board.OnPairCollected(*board.GetCells().GetCell(0, 0));
    // Collected oxygen is capped so that the bar and the pending amount together never pass the
    // maximum.
    EXPECT_LE(board.GetOxygen() + board.GetPendingOxygen(), 100.0f);

    // Below 30 of 100 the bar blinks: 30 updates shown, 30 hidden.
    int hidden = 0;
    for (int i = 0; i < 60; ++i)
    {
        // Reset on each pass so the pending refill cannot lift the bar above the threshold.
        board.mOxygen = 29.9f;
        board.Update();
        hidden += board.IsOxygenBarVisible() ? 0 : 1;
    }
    EXPECT_EQ(30, hidden);
    board.mOxygen = 50;
    // Above the threshold the bar shows steadily again.
    board.UpdateOxygen();
    EXPECT_TRUE(board.IsOxygenBarVisible());
}

struct MedalCase
{
    const char* name;
    float playTime;
    const wchar_t* medal;
};

class PairsMedal : public PlayedBoard, public testing::WithParamInterface<MedalCase>
{
};

TEST_P(PairsMedal, ByPlayTime)
{
    const std::string level = mTemp.Write(
        "medal.xml",
        "<Root_Element gold_time=\"60\" silver_time=\"90\"><PairsConfig/></Root_Element>");
    auto& board = Open<OpenPairBoard>(level);
    board.mPlayTime = GetParam().playTime;
    // With gold_time 60 and silver_time 90, a time of 45 is under both limits, 75 is under the
    // silver limit only, and 95 is over both.
    EXPECT_EQ(std::wstring(GetParam().medal), board.GetMedal());
}

INSTANTIATE_TEST_SUITE_P(Times, PairsMedal,
                         testing::Values(MedalCase{"Gold", 45, L"gold"},
                                         MedalCase{"Silver", 75, L"silver"},
                                         MedalCase{"None", 95, L"none"}),
                         [](const testing::TestParamInfo<MedalCase>& info)
                         { return std::string(info.param.name); });

// A won level whose background has a picture to change into slides out, fades the new
// picture in and leaves five seconds after it is fully shown, or at a click once it is.
TEST_F(PlayedBoard, WonPairsLevelShowsItsSceneChangeBeforeTheMap)
{
    const std::string level = mTemp.Write(
        "change.xml",
        "<Root_Element><PairsConfig/>"
        "<CellManagerSettings x_cells_count=\"2\" y_cells_count=\"1\"><CellsConfigs>"
        "<Cell config=\"data/cells/blue.xml\"/></CellsConfigs></CellManagerSettings>"
        "<BackgroundObjects><BackgroundObject name=\"images/puzzle/reef_0_0\" pos=\"10 20\" "
        "blur=\"2\" name_change=\"images/puzzle/reef_0_1\"/></BackgroundObjects>"
        "</Root_Element>");
    auto& board = Open<OpenPairBoard>(level);
    ASSERT_EQ(1u, board.GetPictures().size());
    // The background object's name_change picture is loaded as its changed picture.
    ASSERT_NE(nullptr, board.GetPictures()[0].changed);
    SlideIn();
    SolvePairs(board, 500);
    ASSERT_EQ(PairBoardState::Won, board.GetState());
    board.MouseDown(1, 1, 1);
    ASSERT_EQ(PairBoardState::SceneChange, board.GetState());
    EXPECT_TRUE(board.IsPictureChanging());

    Dudi::MemoryImage screen(nullptr);
    screen.Create(1024, 768);
    Dudi::Graphics g(&screen);
    auto frame = [&]
    {
        board.Update();
        board.Draw(&g);
    };
    // After 205 updates the board has slid fully out to 1024.
    for (int i = 0; i < 205; ++i)
        frame();
    ASSERT_EQ(1024, board.GetSlideOffsetValue());
    // A click before the new picture is fully shown does nothing.
    board.MouseDown(1, 1, 1);
    EXPECT_FALSE(Left());
    int shown = 0;
    for (; shown < 400 && board.GetPictureChangeTime() == 0; ++shown)
        frame();
    // One alpha step per frame, from 0 to 255, takes about 255 frames. The change time stays 0
    // until the picture is fully shown.
    EXPECT_NEAR(255, shown, 2) << "the new picture fades in by one step a frame";
    EXPECT_FLOAT_EQ(255, board.GetPictures()[0].changedAlpha);
    int waited = 0;
    for (; waited < 700 && !Left(); ++waited)
        frame();
    ASSERT_TRUE(Left());
    // About 500 updates, five seconds at 100 a second, pass after the picture is fully shown
    // before the board leaves.
    EXPECT_NEAR(500, waited, 3);
    EXPECT_EQ("level map", mContext.events.back());
}

TEST_F(PlayedBoard, EyeViewStopsPlayAndAClickBringsTheBoardBack)
{
    auto& board = Open<OpenPairBoard>("data/configs/level_13.xml");
    SlideIn();
    // Button 5 is the eye view, which stops play.
    board.OnButtonClick(5);
    EXPECT_EQ(PairBoardState::SceneView, board.GetState());
    const float oxygen = board.GetOxygen();
    for (int i = 0; i < 205; ++i)
        board.Update();
    EXPECT_EQ(1024, board.GetSlideOffsetValue());
    // Oxygen does not drain while the scene is viewed.
    EXPECT_FLOAT_EQ(oxygen, board.GetOxygen());
    // While the board slides back, clicks on the grid turn nothing over.
    board.MouseDown(10, 10, 1);
    // The first click after the board has slid out brings it back to play.
    EXPECT_EQ(PairBoardState::Playing, board.GetState());
    board.Update();
    const CPairCell* cell = board.GetCells().GetCell(0, 0);
    ClickCell(board, *cell);
    EXPECT_TRUE(board.GetCells().GetSelection().empty());
    // Play has resumed, so oxygen drains again.
    EXPECT_LT(board.GetOxygen(), oxygen);
}

// Every board draws all of its pictures once at its first frame, and only then.
TEST_F(PlayedBoard, EachBoardPrewarmsItsPicturesAtItsFirstDrawOnly)
{
    Dudi::MemoryImage screen(nullptr);
    screen.Create(1024, 768);
    Dudi::Graphics g(&screen);
    const auto prewarms = [this]
    { return std::count(mContext.events.begin(), mContext.events.end(), "prewarm"); };
    const auto drawTwice = [&](Dudi::Widget& board)
    {
        const auto before = prewarms();
        board.Draw(&g);
        // The first draw prewarms once; a second draw after an update does not.
        EXPECT_EQ(prewarms(), before + 1);
        board.Update();
        board.Draw(&g);
        EXPECT_EQ(prewarms(), before + 1);
    };
    // Open closes the previous board, so each check sees a single board.
    drawTwice(Open<Dudi::CSimpleBoard>("data/configs/level_1.xml"));
    drawTwice(Open<OpenPairBoard>("data/configs/level_13.xml"));
    drawTwice(Open<CPuzzleBoard>("data/configs/level_15.xml"));
}

TEST_F(PlayedBoard, EscapeOpensTheExitDialogOnlyWhileNotPaused)
{
    auto& board = Open<OpenPairBoard>("data/configs/level_13.xml");
    // 27 is the Escape key code. It opens the exit dialog and pauses the board.
    board.KeyDown(27);
    EXPECT_EQ("exit dialog", mContext.events.back());
    EXPECT_TRUE(board.IsPaused());
    const size_t events = mContext.events.size();
    // While the board is paused, a second Escape adds no event.
    board.KeyDown(27);
    EXPECT_EQ(events, mContext.events.size());
}

// A puzzle reached from a pairs level records the rank the pairs level earned, under
// the pairs level's name.
TEST_F(PlayedBoard, PuzzleAfterAPairsLevelRecordsThePairsRank)
{
    // With gold_time 1 and silver_time 500, a solve that takes longer than the gold time, as this
    // one does, earns silver.
    const std::string pairs = mTemp.Write(
        "pairs.xml",
        "<Root_Element gold_time=\"1\" silver_time=\"500\" include_level=\"" +
            std::string(DUDI_DATA_ROOT) +
            "/data/configs/level_15.xml\"><PairsConfig/>"
            "<CellManagerSettings x_cells_count=\"2\" y_cells_count=\"2\"><CellsConfigs>"
            "<Cell config=\"data/cells/blue.xml\"/></CellsConfigs>"
            "</CellManagerSettings></Root_Element>");
    auto& first = Open<OpenPairBoard>(pairs);
    SlideIn();
    SolvePairs(first, 2000);
    ASSERT_EQ(PairBoardState::Won, first.GetState());
    // The pairs level starts an include_level chain, so it saves nothing itself and carries its
    // rank on instead.
    EXPECT_EQ(L"", SavedRank(pairs)) << "the chain records at its end";
    first.MouseDown(1, 1, 1);
    ASSERT_TRUE(Left());
    EXPECT_EQ(L"silver", mContext.carriedRank);

    auto& puzzle = Open<CPuzzleBoard>("data/configs/level_15.xml");
    // The puzzle is marked as included, told its parent level and handed the carried rank, as the
    // chain would do.
    puzzle.SetIncluded();
    puzzle.SetParentLevel(pairs);
    puzzle.SetCarriedResult(0, 0, mContext.carriedRank);
    std::map<const Dudi::CPuzzlePiece*, std::pair<int, int>> places;
    // The places are listed column by column, x = 238 + 160·col and y = 166 + 180·row, and are
    // matched to the pieces in their stored order.
    const int rights[6][2] = {{238, 166}, {238, 346}, {398, 166},
                              {398, 346}, {558, 166}, {558, 346}};
    for (size_t i = 0; i < 6; ++i)
        places[puzzle.GetPuzzle().GetPieces()[i].get()] = {rights[i][0], rights[i][1]};
    SolvePuzzle(puzzle, places);
    puzzle.Update();
    ASSERT_EQ(PuzzleBoardState::Won, puzzle.GetState());
    EXPECT_EQ(L"silver", SavedRank(pairs));
    // The puzzle records the rank under the parent's name only.
    EXPECT_EQ(L"", SavedRank("data/configs/level_15.xml"));
}

struct PuzzleLevel
{
    const char* name;
    const char* file;
    // Closing comic pages come between the find text and the credits.
    bool endPages;
};

class PuzzleSampleLevel : public PlayedBoard, public testing::WithParamInterface<PuzzleLevel>
{
};

TEST_P(PuzzleSampleLevel, SolverPlacesEveryPieceAndTheChestsLeadBackToTheMap)
{
    const std::string file = GetParam().file;
    auto& board = Open<CPuzzleBoard>(file);
    const auto& pieces = board.GetPuzzle().GetPieces();
    ASSERT_EQ(6u, pieces.size());
    // The right places, read back from where a snapped piece ends up: the pictures lie
    // on one grid of 160 x 180 cells from (272, 200), reaching 34 beyond each cell.
    std::map<const Dudi::CPuzzlePiece*, std::pair<int, int>> places;
    // Level 15 uses the reef pictures and the other level the market ones.
    const std::string scene = file.find("15") != std::string::npos ? "reef" : "market";
    for (const auto& piece : pieces)
    {
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 2; ++row)
                if (piece->GetImage() ==
                    mContext.GetImage("images/puzzle/" + scene + "_" + std::to_string(col) + "_" +
                                      std::to_string(row)))
                    places[piece.get()] = {238 + 160 * col, 166 + 180 * row};
    }
    ASSERT_EQ(6u, places.size());
    for (const auto& piece : pieces)
    {
        // A width of 228 is a 160-pixel cell plus 34 on each side. That puts the corner for column
        // 0, row 0 at (272 − 34, 200 − 34) = (238, 166), the base of the places above.
        EXPECT_EQ(228, piece->GetImage()->GetWidth()) << "the pictures follow the grid above";
        EXPECT_FALSE(piece->HitTest(piece->GetX() + 1, piece->GetY() + 1)) << "clear corners";
    }
    SolvePuzzle(board, places);
    // Placing the last piece wins only at the next update.
    EXPECT_EQ(PuzzleBoardState::Playing, board.GetState());
    board.Update();
    ASSERT_EQ(PuzzleBoardState::Won, board.GetState());
    // A quick solve earns gold, saved under the level's own name.
    EXPECT_EQ(L"gold", SavedRank(file));

    board.MouseDown(500, 400, 1);
    ASSERT_EQ(PuzzleBoardState::ChestReveal, board.GetState());
    // A click before the chests are all shown does nothing.
    board.MouseDown(500, 400, 1);
    EXPECT_EQ(PuzzleBoardState::ChestReveal, board.GetState());
    int updates = 0;
    for (; updates < 1000 && !board.AreChestsDone(); ++updates)
        board.Update();
    ASSERT_TRUE(board.AreChestsDone());
    EXPECT_NEAR(450, updates, 20) << "the middle chest fades out about 4.5 s after the start";
    EXPECT_NE(mContext.sounds.end(),
              std::find(mContext.sounds.begin(), mContext.sounds.end(), "SOUND_SALUTE"));
    // The find text follows the salute, and the credits the find text.
    for (int i = 0; i < 500 && board.GetCredits() == nullptr && board.GetPages() == nullptr; ++i)
        CloseBubbleAndUpdate(board);
    // Level 16 has closing pages, while level 15 goes straight to the credits.
    ASSERT_EQ(GetParam().endPages, board.GetPages() != nullptr);
    if (GetParam().endPages)
    {
        // Button 7 skips the pages.
        board.OnButtonClick(7);
        board.Update();
    }
    ASSERT_NE(nullptr, board.GetCredits());
    EXPECT_NE(mContext.events.end(),
              std::find(mContext.events.begin(), mContext.events.end(), "help"));
    EXPECT_FALSE(Left());
    // A click while the credits roll after the chests ends them.
    board.MouseDown(500, 400, 1);
    ASSERT_TRUE(Left());
    EXPECT_EQ("board removed", mContext.events.back());
    EXPECT_NE(mContext.events.end(),
              std::find(mContext.events.begin(), mContext.events.end(), "level map"));
}

INSTANTIATE_TEST_SUITE_P(Data, PuzzleSampleLevel,
                         testing::Values(PuzzleLevel{"Level15", "data/configs/level_15.xml", false},
                                         PuzzleLevel{"Level16", "data/configs/level_16.xml", true}),
                         [](const testing::TestParamInfo<PuzzleLevel>& info)
                         { return std::string(info.param.name); });

TEST_F(PlayedBoard, SecondPuzzleOfTheRunHasNoSaluteAndGoesOnOnceTheChestsAreShown)
{
    for (int round = 0; round < 2; ++round)
    {
        // An empty puzzle has no pieces, so its first update already wins.
        auto& board = Open<CPuzzleBoard>(
            mTemp.Write("empty.xml", "<Root_Element><PuzzleConfig/></Root_Element>"));
        mContext.sounds.clear();
        mContext.events.clear();
        board.Update();
        ASSERT_EQ(PuzzleBoardState::Won, board.GetState());
        board.MouseDown(1, 1, 1);
        int updates = 0;
        for (; updates < 2000 && board.GetCredits() == nullptr; ++updates)
            board.Update();
        ASSERT_NE(nullptr, board.GetCredits());
        const bool saluted =
            std::count(mContext.sounds.begin(), mContext.sounds.end(), "SOUND_SALUTE") == 1;
        // The salute plays only in the first round, because its state carries over between boards.
        EXPECT_EQ(round == 0, saluted) << "round " << round;
        // The salute holds the credits back past 800 updates; without it they start within 460.
        if (round == 0)
            EXPECT_GT(updates, 800);
        else
            EXPECT_LT(updates, 460);
    }
}

// A won puzzle with an end strip plays it in place of the chests, and the credits follow
// the strip.
TEST_F(PlayedBoard, PuzzleEndStripPlaysBeforeTheCredits)
{
    // The end strip holds a single phrase, and as with every empty puzzle the first update wins.
    auto& board = Open<CPuzzleBoard>(mTemp.Write(
        "strip.xml", "<Root_Element><PuzzleConfig/><EndComics>"
                     "<Phrase text=\"2004\" draw_pos=\"310 110 400\" afterPhraseWait=\"0.5\"/>"
                     "</EndComics></Root_Element>"));
    board.Update();
    ASSERT_EQ(PuzzleBoardState::Won, board.GetState());
    board.MouseDown(1, 1, 1);
    ASSERT_EQ(PuzzleBoardState::EndComic, board.GetState());
    ASSERT_NE(nullptr, board.GetComic());
    EXPECT_EQ(nullptr, board.GetCredits());
    // Clicks and updates advance the strip until it ends or 3000 passes are used.
    for (int i = 0; i < 3000 && board.GetComic() != nullptr; ++i)
    {
        board.MouseDown(1, 1, 1);
        board.Update();
    }
    EXPECT_EQ(nullptr, board.GetComic());
    EXPECT_NE(nullptr, board.GetCredits());
}

// After the chests: the find text, then the closing pages in place of the board (with
// the skip button), then the credits, which roll to their end before the level map.
TEST_F(PlayedBoard, PuzzleEndShowsTheFindTextThePagesAndTheCreditsInTurn)
{
    // A one-page comic file, which the level points to through game_comics_end.
    const std::string page = mTemp.Write("end_page.xml", "<page>\n<image/>\n</page>\n");
    auto& board = Open<CPuzzleBoard>(
        mTemp.Write("ending.xml", "<Root_Element find_image_text_id=\"223\" game_comics_end=\"" +
                                      page + "\"><PuzzleConfig/></Root_Element>"));
    // The skip button exists from the start but stays hidden until the pages show.
    Dudi::ButtonWidget* skip = board.GetSkipButton();
    ASSERT_NE(nullptr, skip);
    EXPECT_FALSE(skip->mVisible);
    board.Update();
    ASSERT_EQ(PuzzleBoardState::Won, board.GetState());
    board.MouseDown(1, 1, 1);
    // The find text's bubble is closed as soon as it opens, so the pages follow.
    for (int i = 0; i < 2000 && board.GetPages() == nullptr; ++i)
        CloseBubbleAndUpdate(board);
    ASSERT_NE(nullptr, board.GetPages());
    EXPECT_EQ(1, std::count(mContext.events.begin(), mContext.events.end(), "help"));
    ASSERT_FALSE(mContext.bubbles.empty());
    // The top edge of the find-text bubble sits at half the board height.
    EXPECT_EQ(board.mHeight / 2, mContext.bubbles.back()->top) << "top edge on the middle";
    EXPECT_EQ(page, board.GetPages()->GetPageFile());
    EXPECT_TRUE(skip->mVisible);

    // The pages run on their own time: the salute's timer, long over, does not cut them.
    for (int i = 0; i < 600; ++i)
        board.Update();
    // Six hundred updates later the pages still show and the credits have not started.
    ASSERT_NE(nullptr, board.GetPages());
    EXPECT_FALSE(board.GetBackButton()->mVisible);
    EXPECT_EQ(nullptr, board.GetCredits());

    // Button 7 skips the pages. The credits start and the back button shows again.
    board.OnButtonClick(7);
    board.Update();
    EXPECT_EQ(nullptr, board.GetPages());
    EXPECT_FALSE(skip->mVisible);
    EXPECT_TRUE(board.GetBackButton()->mVisible);
    ASSERT_NE(nullptr, board.GetCredits());
    EXPECT_FALSE(Left());

    // The generated credits: 21 lines, 3 + 21 + 5 seconds from the first line's start.
    int updates = 0;
    for (; updates < 4000 && !Left(); ++updates)
        board.Update();
    ASSERT_TRUE(Left());
    // 3 + 21 + 5 = 29 seconds, at 100 updates a second, comes to about 2900 updates.
    EXPECT_NEAR(2900, updates, 2);
    EXPECT_EQ("board removed", mContext.events.back());
    // The level map is opened just before the board is removed.
    EXPECT_EQ("level map", mContext.events[mContext.events.size() - 2]);
}

// The bubble says how a piece is moved, and the board answers to just that: one click
// takes the piece, it follows the pointer with the buttons up or held, a release leaves it
// in the hand, and the next click sets it down.
TEST_F(PlayedBoard, PuzzleHelpSaysAClickTakesAPieceAndTheNextSetsItDown)
{
    // The board is built by hand rather than with Open, which clears the help, so that the level's
    // bubble appears.
    Close();
    Dudi::SRand(5);
    auto owned = std::make_unique<CPuzzleBoard>(mContext, "data/configs/level_15.xml");
    CPuzzleBoard& board = *owned;
    mBoard = std::move(owned);
    mBoard->Resize(0, 0, 1024, 768);
    mApp.mWidgetManager->AddWidget(mBoard.get());
    // Waits up to 300 updates for the help bubble.
    for (int i = 0; i < 300 && mContext.bubbles.empty(); ++i)
        board.Update();
    ASSERT_FALSE(mContext.bubbles.empty());
    const std::wstring help = mContext.bubbles.back()->text;
    // The text "rag" covers both "drag" and "Drag".
    EXPECT_EQ(std::wstring::npos, help.find(L"rag")) << "no piece is dragged";
    EXPECT_NE(std::wstring::npos, help.find(L"Click a piece")) << "one click takes it";
    EXPECT_NE(std::wstring::npos, help.find(L"click again")) << "the next sets it down";
    // The bubble paused the board, and play resumes here.
    board.SetPaused(false);

    const Dudi::CPuzzlePiece& piece = *board.GetPuzzle().GetPieces()[0];
    const int grabX = piece.GetImage()->GetWidth() / 2;
    const int grabY = piece.GetImage()->GetHeight() / 2;
    const int startX = int(piece.GetX());
    board.MouseDown(startX + grabX, int(piece.GetY()) + grabY, 1);
    // Dragging 30 pixels and releasing does not set the piece down.
    board.MouseDrag(startX + grabX + 30, int(piece.GetY()) + grabY);
    board.MouseUp(startX + grabX + 30, int(piece.GetY()) + grabY, 1);
    EXPECT_EQ(&piece, board.GetPuzzle().GetHeld()) << "a release keeps the piece in hand";
    board.MouseMove(startX + grabX + 50, int(piece.GetY()) + grabY);
    // Grabbed at its middle, the piece keeps that offset, so moving the pointer 50 to the right
    // puts its corner at startX + 50.
    EXPECT_EQ(startX + 50, int(piece.GetX())) << "it follows the pointer with no button held";
    board.MouseDown(startX + grabX + 50, int(piece.GetY()) + grabY, 1);
    EXPECT_EQ(nullptr, board.GetPuzzle().GetHeld());
    EXPECT_EQ(startX + 50, int(piece.GetX())) << "set down where the click was";
}

TEST_F(PlayedBoard, PausingDropsTheHeldPieceButEscapeKeepsIt)
{
    auto& board = Open<CPuzzleBoard>("data/configs/level_15.xml");
    const Dudi::CPuzzlePiece& piece = *board.GetPuzzle().GetPieces()[0];
    const int x = int(piece.GetX()) + piece.GetImage()->GetWidth() / 2;
    const int y = int(piece.GetY()) + piece.GetImage()->GetHeight() / 2;
    board.MouseDown(x, y, 1);
    ASSERT_NE(nullptr, board.GetPuzzle().GetHeld());
    // Escape opens the exit dialog and pauses the board, yet the held piece stays in hand.
    board.KeyDown(27);
    EXPECT_EQ("exit dialog", mContext.events.back());
    EXPECT_NE(nullptr, board.GetPuzzle().GetHeld());
    board.SetPaused(false);
    // A pause through SetPaused drops the held piece.
    board.SetPaused(true);
    EXPECT_EQ(nullptr, board.GetPuzzle().GetHeld());
}

} // namespace
