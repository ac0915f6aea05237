/*
 * Tests of the match board's rules, each driven through BoardFixture: Open loads a board from a
 * level file or from text written by WriteLevel, SlideIn brings it into place, and the test then
 * calls Update, UpdateOxygen, clicks or key presses before checking getters and public fields.
 * They cover tool charge and tool buttons, medals, the slide-out direction, goal icon places,
 * oxygen flow and the blinking gauge, and flying cells with their trails. They also cover
 * restarts, the level end, profile totals at their limit, swaps and coins during motion, pausing,
 * inactivity and follow-up levels. Several tests set fields such as mPlayerCharge, mOxygen or
 * mState directly to reach a case without playing to it.
 */
#include "BoardFixture.h"

#include "game/particles/CParticleManager.h"
#include "game/profiles/CUserManager.h"
#include "game/profiles/ProfileNumbers.h"
#include "game/rules/CCellManager.h"
#include "game/text/TestText.h"

#include "core/AppDataFolder.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/ButtonWidget.h"

#include <fstream>
#include <gtest/gtest.h>

namespace board_testing
{
namespace
{

using Dudi::MatchBoardState;
using Dudi::Vector2;

using MatchBoardRules = BoardFixture;

TEST_F(MatchBoardRules, OnlyRunsOfFourOrMoreChargeTheToolsUpToTheCap)
{
    OpenBoard& board = Open(WriteLevel("shoot_swaps=\"8\" max_shoot_swaps=\"2\"", ""));
    // A run of three adds nothing and a run of four adds one, giving a charge of 1; five further
    // runs of six would pass the cap, yet the charge is held at 2, the value of max_shoot_swaps.
    board.AddPlayerShotCharge(3);
    EXPECT_EQ(board.GetPlayerCharge(), 0);
    board.AddPlayerShotCharge(4);
    EXPECT_EQ(board.GetPlayerCharge(), 1);
    for (int run = 0; run < 5; ++run)
        board.AddPlayerShotCharge(6);
    EXPECT_EQ(board.GetPlayerCharge(), 2);
}

// A band of light sweeps over a charged tool button; a pause (a dialog over the board)
// stops it, and the button then rests on its plain picture rather than on the band halfway
// across it.
TEST_F(MatchBoardRules, APauseStopsTheToolBlinkOnTheButtonsPlainPicture)
{
    OpenBoard& board = Open(WriteLevel("shoot_swaps=\"8\" max_shoot_swaps=\"2\"", ""));
    SlideIn();
    // The charge is set directly, so the tool is charged without any play.
    board.mPlayerCharge = 2;
    Dudi::Image* plain = mContext.GetResourceImage("IMAGE_SHOOT_BUTTON_ACTIVE");
    ASSERT_NE(plain, nullptr);
    Dudi::ButtonWidget* shot = board.GetToolButton(1);
    ASSERT_NE(shot, nullptr);
    int updates = 0;
    // Waits until the shot button is enabled and shows something other than its plain picture,
    // which is the band, giving up after 200 updates.
    while ((shot->mDisabled || shot->mButtonImage == plain) && updates < 200)
    {
        board.Update();
        ++updates;
    }
    ASSERT_FALSE(shot->mDisabled);
    ASSERT_NE(shot->mButtonImage, plain) << "the band never came";
    // One more update leaves the band under way when the pause comes.
    board.Update();
    board.SetPaused(true);
    // The pause puts the plain picture back at once, and the 50 updates that follow do not bring
    // the band back.
    EXPECT_EQ(shot->mButtonImage, plain);
    for (int i = 0; i < 50; ++i)
        board.Update();
    EXPECT_EQ(shot->mButtonImage, plain);
}

TEST_F(MatchBoardRules, TheOpponentsToolFollowsItsChargeInQuarters)
{
    OpenBoard& board = Open("data/configs/competition/1.xml");
    // Pairs of charge and expected level: each 2 of charge raises the level by one, and 9 still
    // gives 4, the top level.
    const std::pair<float, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}, {9, 4}};
    for (const auto& [charge, level] : cases)
    {
        board.mAiCharge = charge;
        EXPECT_EQ(board.GetAiShotLevel(), level) << "charge " << charge;
    }
    // Shooting needs a charge of 2, the point where the level first reaches 1.
    board.mAiCharge = 1;
    EXPECT_FALSE(board.AiCanShoot());
    board.mAiCharge = 2;
    EXPECT_TRUE(board.AiCanShoot());
}

// One slide case: the picture's top-left corner and the direction it is expected to move in.
struct SlideCase
{
    const char* name;
    int x, y;
    int dx, dy; // in units of the offset
};

class SlideOffset : public BoardFixture, public testing::WithParamInterface<SlideCase>
{
};

// A picture slides off towards its nearer edge, judged from its top-left corner.
TEST_P(SlideOffset, MovesTowardsTheNearerEdge)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    // With an offset of 300, each expected shift is the case's direction multiplied by 300.
    board.mSlideOffset = 300;
    const Dudi::Point shift = board.GetSlideOffset(GetParam().x, GetParam().y);
    EXPECT_EQ(shift.mX, GetParam().dx * 300);
    EXPECT_EQ(shift.mY, GetParam().dy * 300);
}

// TopLeft at 100, 100 is as far from the left edge as from the top, and the case expects it to
// move up.
INSTANTIATE_TEST_SUITE_P(
    Corners, SlideOffset,
    testing::Values(SlideCase{"LeftMiddle", 100, 300, -1, 0}, SlideCase{"TopLeft", 100, 100, 0, -1},
                    SlideCase{"TopCentre", 500, 50, 0, -1}, SlideCase{"Bottom", 300, 700, 0, 1},
                    SlideCase{"TopRight", 900, 100, 1, 0},
                    SlideCase{"BottomRight", 900, 700, 1, 0}),
    [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

// One medal case: the level's time attributes, the play time set on the board and the medal
// expected.
struct MedalCase
{
    const char* name;
    const char* times;
    float playTime;
    const wchar_t* medal;
};

class Medal : public BoardFixture, public testing::WithParamInterface<MedalCase>
{
};

TEST_P(Medal, ComesFromTheMedalTimes)
{
    // The case's time attributes go into a level of its own with no goals.
    OpenBoard& board = Open(WriteLevel(GetParam().times, ""));
    board.mPlayTime = GetParam().playTime;
    EXPECT_EQ(board.GetMedal(), GetParam().medal);
}

// With gold 30 and silver 60, a time of 20 is gold, 45 falls between and is silver, and 75 is past
// both and gets none.
INSTANTIATE_TEST_SUITE_P(
    Times, Medal,
    testing::Values(
        MedalCase{"GoldBeforeGoldTime", "gold_time=\"30\" silver_time=\"60\"", 20, L"gold"},
        MedalCase{"SilverBetween", "gold_time=\"30\" silver_time=\"60\"", 45, L"silver"},
        MedalCase{"NoneAfter", "gold_time=\"30\" silver_time=\"60\"", 75, L"none"},
        // The defaults (gold 60, silver 20) never give silver.
        MedalCase{"DefaultsGold", "", 50, L"gold"}, MedalCase{"DefaultsNone", "", 61, L"none"}),
    [](const testing::TestParamInfo<MedalCase>& info) { return info.param.name; });

TEST_F(MatchBoardRules, AnyWinAgainstAnOpponentThatIsNoOxygenRaceIsGold)
{
    OpenBoard& board = Open("data/configs/competition/1.xml");
    // A play time of 10000 would pass any medal time, yet against an opponent that is no oxygen
    // race the medal is gold.
    board.mPlayTime = 10000;
    EXPECT_EQ(board.GetMedal(), L"gold");
    EXPECT_FALSE(board.IsOxygenRace());
    // The second competition level is the oxygen race these rules leave out.
    EXPECT_TRUE(Open("data/configs/competition/2.xml").IsOxygenRace());
}

// Icons follow the byte order of the kind names; a seventh goal shares the overflow
// place.
TEST_F(MatchBoardRules, GoalIconsFollowTheNamesByteOrder)
{
    // In byte order "Yellow" with its capital Y comes before "rak", so Yellow takes the first
    // place at x 24 and rak the second at x 83.
    OpenBoard& board = Open(WriteLevel(
        "",
        "<LevelGoals><Collect><Cell name=\"rak\" count=\"3\"/><Cell name=\"Yellow\" count=\"3\"/>"
        "</Collect></LevelGoals>"));
    EXPECT_EQ(board.GetGoalIconPos("Yellow").x, 24);
    EXPECT_EQ(board.GetGoalIconPos("rak").x, 83);
    // "blue" has no goal here, so it takes the third place.
    EXPECT_EQ(board.GetGoalIconPos("blue").y, 285) << "an absent kind takes the next place";
    // Places are counted from 0, and place 5 lies at 141, 339.
    EXPECT_EQ(Dudi::CSimpleBoard::GoalIconPosition(5).x, 141);
    EXPECT_EQ(Dudi::CSimpleBoard::GoalIconPosition(5).y, 339);
    // Indices 6, 7 and 20 all share one overflow place at 24, 306.
    for (int index : {6, 7, 20})
    {
        EXPECT_EQ(Dudi::CSimpleBoard::GoalIconPosition(index).x, 24);
        EXPECT_EQ(Dudi::CSimpleBoard::GoalIconPosition(index).y, 306);
    }
}

TEST_F(MatchBoardRules, PendingOxygenFlowsInATenthPerUpdate)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    // 0.25 pending oxygen flows in as 0.1, 0.1, 0.05 and then 0, while each update also drains
    // 0.01; the first step therefore gains 0.09 and the last loses 0.01.
    board.mOxygen = 50;
    board.mPendingOxygen = 0.25f;
    const float drain = 1.0f / 100;
    const float expected[] = {0.1f, 0.1f, 0.05f, 0};
    for (float gain : expected)
    {
        const float before = board.GetOxygen();
        board.UpdateOxygen();
        EXPECT_NEAR(board.GetOxygen() - before, gain - drain, 1e-4);
    }
}

// Below 30 percent the gauge blinks in turns of 30 updates.
TEST_F(MatchBoardRules, TheGaugeBlinksOnLowOxygen)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    // 20 is below 30 percent of this level's full oxygen.
    board.mOxygen = 20;
    int toggles = 0;
    bool shown = board.IsGaugeShown();
    // Over 300 updates, turns of 30 give 10 switches between shown and hidden.
    for (int i = 0; i < 300; ++i)
    {
        board.Update();
        if (board.IsGaugeShown() != shown)
            ++toggles;
        shown = board.IsGaugeShown();
    }
    EXPECT_EQ(toggles, 10);
    // Above the threshold, a single UpdateOxygen shows the gauge again.
    board.mOxygen = 80;
    board.UpdateOxygen();
    EXPECT_TRUE(board.IsGaugeShown());
}

TEST_F(MatchBoardRules, AFlightToTheRightCountsForTheOpponent)
{
    OpenBoard& board = Open("data/configs/competition/1.xml");
    // A target at x 838, on the right, counts for the opponent; the target at x 49 counts for the
    // player.
    board.LaunchFlyingCell(Vector2(500, 300), Vector2(838, 310), "blue");
    board.LaunchFlyingCell(Vector2(500, 300), Vector2(49, 310), "yellow");
    // Steps the flights until every one has landed, at most 1000 times.
    for (int i = 0; i < 1000 && !board.GetFlyingCells().empty(); ++i)
        board.UpdateFlyingCells();
    EXPECT_TRUE(board.GetFlyingCells().empty());
    EXPECT_EQ(board.GetAiCollected().at("blue"), 1);
    EXPECT_EQ(board.GetPlayerCollected().at("yellow"), 1);
    // A flight counts for one side only, so yellow is absent from the opponent's counts.
    EXPECT_EQ(board.GetAiCollected().count("yellow"), 0u);
}

// Flights of a lost attempt are dropped with their trails: nothing counts into the new
// attempt, and nothing is left pointing at a deleted emitter.
TEST_F(MatchBoardRules, FlightsInTheAirDoNotCountAfterARestart)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    board.LaunchFlyingCell(Vector2(500, 300), Vector2(49, 310), "yellow");
    // The restart drops the flight at once; the 500 updates that follow make sure it credits
    // nothing later.
    board.RestartLevel();
    EXPECT_TRUE(board.GetFlyingCells().empty());
    for (int i = 0; i < 500; ++i)
        board.Update();
    EXPECT_TRUE(board.GetPlayerCollected().empty());
}

TEST_F(MatchBoardRules, TheLevelEndDropsFlightsBeforeItClearsTheParticles)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    board.LaunchFlyingCell(Vector2(500, 300), Vector2(49, 310), "yellow");
    // Each flight carries a trail emitter in the particle manager.
    ASSERT_NE(board.GetFlyingCells().front()->trail, nullptr);
    // The state is forced to Won, so that FinishLevel goes on to the results.
    board.mState = MatchBoardState::Won;
    board.FinishLevel();
    EXPECT_TRUE(board.GetFlyingCells().empty());
    // FinishLevel leaves neither flights nor emitters behind.
    EXPECT_EQ(board.GetParticleManager()->GetEmitterCount(), 0);
    EXPECT_EQ(board.GetState(), MatchBoardState::Results);
    // The results first report the statistics; only confirming them leads to the level map.
    EXPECT_EQ(mContext.events.back(), "statistics");
    board.ResultsConfirmed();
    EXPECT_EQ(mContext.events.back(), "level map");
}

// A particle manager that drops a finished trail leaves the flight without one.
TEST_F(MatchBoardRules, AFlightOutlivingItsTrailFliesOn)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    Dudi::FlyingCell* flight =
        board.LaunchFlyingCell(Vector2(500, 300), Vector2(49, 310), "yellow");
    ASSERT_NE(flight->trail, nullptr);
    // Clearing the particle manager sets the flight's trail to null while the flight stays in the
    // air.
    board.GetParticleManager()->Clear();
    EXPECT_EQ(flight->trail, nullptr);
    for (int i = 0; i < 1000 && !board.GetFlyingCells().empty(); ++i)
        board.UpdateFlyingCells();
    // Without its trail, the flight still lands and counts for the player.
    EXPECT_EQ(board.GetPlayerCollected().at("yellow"), 1);
}

TEST_F(MatchBoardRules, AWinWithoutAProfileRecordsNothing)
{
    // Deleting the only profile leaves no active user.
    mContext.users.DeleteUser(L"tester");
    ASSERT_EQ(mContext.users.GetActiveUser(), nullptr);
    Open("data/configs/level_1.xml");
    SlideIn();
    PlayUntilDecided(60000);
    ASSERT_EQ(mBoard->GetState(), MatchBoardState::Won);
    // A count of 0 shows that the win did not create a profile.
    EXPECT_EQ(mContext.users.GetUserCount(), 0);
}

// A profile whose file holds totals far beyond any play is paid for a coin and wins a
// level: the totals, and the score the HUD shows, stay at the limit of a profile's
// numbers instead of passing the range of an int.
TEST_F(MatchBoardRules, AProfileAtTheLimitIsPaidAndWinsWithoutPassingIt)
{
    mContext.users.DeleteUser(L"tester");
    // The profiles file is written in UTF-16LE with a score and money of fourteen nines; the
    // asserts below expect Load to bring both down to kProfileNumberLimit.
    std::ofstream(Dudi::GetAppDataFolder() + "data.dat", std::ios::binary)
        << game_test::Utf16Le(u"active user\ntester\nusers info\nname\ntester\n"
                              u"scores\n99999999999999\nmoney\n99999999999999\nuser end\n");
    mContext.users.Load();
    Dudi::CUser* user = mContext.users.GetActiveUser();
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->mScores, Dudi::kProfileNumberLimit);
    ASSERT_EQ(user->mMoney, Dudi::kProfileNumberLimit);

    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    Settle();
    Dudi::CCellManager* cells = board.GetCellManager();
    // Makes one coin of the kind at 4, 4; the scan then takes a timed cell as that coin, the last
    // one found if there are several.
    cells->SpawnCoins(cells->GetCell(4, 4)->GetConfig().name, 1);
    Dudi::CCell* coin = nullptr;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            if (cells->GetCell(col, row)->GetConfig().timed)
                coin = cells->GetCell(col, row);
    ASSERT_NE(coin, nullptr);
    // Taking the coin credits it to the board while the money stays at the limit.
    Click(*coin);
    board.Update();
    ASSERT_EQ(board.mPlayerCredited["coin"], 1);
    EXPECT_EQ(user->mMoney, Dudi::kProfileNumberLimit);

    // Plays on until the level is decided; on every update the HUD score must stay at the limit.
    for (int update = 0; update < 60000 && board.GetState() == MatchBoardState::Playing; ++update)
    {
        Step();
        ASSERT_EQ(board.GetHudScore(), Dudi::kProfileNumberLimit) << "update " << update;
    }
    ASSERT_EQ(board.GetState(), MatchBoardState::Won);
    // The board's own score grows while the profile's score stays at the limit.
    EXPECT_GT(board.GetScore(), 0);
    EXPECT_EQ(user->mScores, Dudi::kProfileNumberLimit);
    EXPECT_EQ(board.GetHudScore(), Dudi::kProfileNumberLimit);
}

// While a swap runs, the grid still takes clicks, but a second swap would be resolved
// together with the first one.
TEST_F(MatchBoardRules, NoSecondSwapWhileCellsMove)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    Settle();
    Dudi::CCellManager* cells = board.GetCellManager();
    Dudi::CellPair move;
    // Clicking both cells of any offered move starts a swap, so the manager leaves Waiting.
    ASSERT_TRUE(cells->FindHorizontalMove("any", move) || cells->FindVerticalMove("any", move));
    Click(*move.first);
    Click(*move.second);
    ASSERT_NE(cells->GetState(), Dudi::CellManagerState::Waiting);
    // Row 0 is used only when one of the swapped cells lies in row 8; otherwise row 8, so the
    // second pair never touches the swap.
    const int row = move.first->GetRow() == 8 || move.second->GetRow() == 8 ? 0 : 8;
    Dudi::CCell* left = cells->GetCell(3, row);
    Dudi::CCell* right = cells->GetCell(4, row);
    Click(*left);
    EXPECT_EQ(cells->GetSelected(), left) << "a click selects while cells move";
    // The second click makes no swap: both cells stay settled, and the left one is still at column
    // 3.
    Click(*right);
    EXPECT_TRUE(left->IsSettled());
    EXPECT_TRUE(right->IsSettled());
    EXPECT_EQ(cells->GetCell(3, row), left);
}

// A coin clicked while cells still fall is taken at once, before its time runs out.
TEST_F(MatchBoardRules, CoinsAreTakenAtOnceWhileCellsStillFall)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    Settle();
    Dudi::CCellManager* cells = board.GetCellManager();
    Dudi::CCell* coin = cells->GetCell(4, 4);
    // 81 coins of the kind at 4, 4; the assert that follows expects that cell to be timed.
    cells->SpawnCoins(coin->GetConfig().name, 81);
    ASSERT_TRUE(coin->GetConfig().timed);
    // Makes cell 0, 0 fall, so the grid is not settled when the click comes.
    cells->GetCell(0, 0)->FallTo(0, 0, 500, true, true);
    ASSERT_FALSE(cells->AllSettled());
    Click(*coin);
    // A time left of 0 with the timer started means the coin was taken on the click.
    EXPECT_FLOAT_EQ(coin->GetTimeLeft(), 0);
    EXPECT_TRUE(coin->GetConfig().timerStarted);
}

TEST_F(MatchBoardRules, NothingMovesWhileTheGameIsInactive)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    // 50 updates take the board part of the way through its slide before the flight is launched.
    for (int i = 0; i < 50; ++i)
        board.Update();
    board.LaunchFlyingCell(Vector2(500, 300), Vector2(49, 310), "yellow");
    const float offset = board.GetSlideOffsetValue();
    const float x = board.GetFlyingCells().front()->x;
    // With the game inactive, the slide offset, the flight's x and the play time all stay as they
    // were.
    mContext.active = false;
    for (int i = 0; i < 100; ++i)
        board.Update();
    EXPECT_EQ(board.GetSlideOffsetValue(), offset);
    EXPECT_EQ(board.GetFlyingCells().front()->x, x);
    EXPECT_EQ(board.GetPlayTime(), 0);
}

TEST_F(MatchBoardRules, ToolButtonsArmAndDisarmAndARightClickDisarms)
{
    OpenBoard& board = Open("data/configs/level_3.xml");
    SlideIn();
    // Arming another tool switches to it, and toggling the armed tool again disarms it, giving 0.
    board.ToggleTool(2);
    EXPECT_EQ(board.GetArmedTool(), 2);
    board.ToggleTool(3);
    EXPECT_EQ(board.GetArmedTool(), 3);
    board.ToggleTool(3);
    EXPECT_EQ(board.GetArmedTool(), 0);
    board.ToggleTool(1);
    // A click with -1 disarms the tool, and the grid stays Waiting, with no move started.
    board.MouseDown(400, 300, -1);
    EXPECT_EQ(board.GetArmedTool(), 0);
    EXPECT_EQ(board.GetCellManager()->GetState(), Dudi::CellManagerState::Waiting);
}

TEST_F(MatchBoardRules, TheOpponentsCursorIsCutIntoThirtySixFramesOnce)
{
    Open("data/configs/competition/1.xml");
    Dudi::Image* sheet = mContext.GetImage("images/cursors/ai_turn.png");
    ASSERT_NE(sheet, nullptr);
    Dudi::Image* first = mContext.GetImage("image_ai_cursor_0");
    ASSERT_NE(first, nullptr);
    // The sheet is cut into 6 by 6 frames, 36 in all, numbered 0 to 35, so no frame 36 exists.
    EXPECT_EQ(first->mWidth, sheet->mWidth / 6);
    EXPECT_EQ(first->mHeight, sheet->mHeight / 6);
    EXPECT_NE(mContext.GetImage("image_ai_cursor_35"), nullptr);
    EXPECT_EQ(mContext.GetImage("image_ai_cursor_36"), nullptr);
    // Opening a second board reuses the same first frame, so the sheet is cut only once.
    Open("data/configs/competition/1.xml");
    EXPECT_EQ(mContext.GetImage("image_ai_cursor_0"), first);
}

TEST_F(MatchBoardRules, EscapeOpensTheExitDialogUnlessPaused)
{
    OpenBoard& board = Open("data/configs/competition/1.xml");
    board.SetPaused(true);
    // Key 27 is Escape; while paused it raises no event.
    board.KeyDown(27);
    EXPECT_TRUE(mContext.events.empty());
    board.SetPaused(false);
    // Unpaused, Escape opens the exit dialog marked as a competition and pauses the board.
    board.KeyDown(27);
    ASSERT_FALSE(mContext.events.empty());
    EXPECT_EQ(mContext.events.back(), "exit dialog (competition)");
    EXPECT_TRUE(board.IsPaused());
}

// The picture view slides the board out while play stands still; a click brings it back.
TEST_F(MatchBoardRules, ThePictureViewSlidesOutAndBack)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    SlideIn();
    board.ShowPicture();
    ASSERT_TRUE(board.IsPictureView());
    // 600 updates slide the board out to 1024; the 100 that follow leave the play time and the
    // oxygen unchanged.
    for (int i = 0; i < 600; ++i)
        board.Update();
    EXPECT_EQ(board.GetSlideOffsetValue(), 1024);
    const float time = board.GetPlayTime();
    const float oxygen = board.GetOxygen();
    for (int i = 0; i < 100; ++i)
        board.Update();
    EXPECT_EQ(board.GetPlayTime(), time);
    EXPECT_EQ(board.GetOxygen(), oxygen);
    // A click ends the picture view, and once the board has slid back in, the play time runs
    // again.
    board.MouseDown(500, 400, 1);
    EXPECT_EQ(board.GetState(), MatchBoardState::Playing);
    SlideIn();
    board.Update();
    EXPECT_GT(board.GetPlayTime(), time);

    // After a win, ShowPicture leaves the state as it is.
    board.mState = MatchBoardState::Won;
    board.ShowPicture();
    EXPECT_EQ(board.GetState(), MatchBoardState::Won);
}

// A level with a follow-up records nothing itself and hands its medal on to the next.
TEST_F(MatchBoardRules, AWonLevelWithAFollowUpStartsIt)
{
    OpenBoard& board = Open("data/configs/level_5.xml");
    SlideIn();
    PlayUntilDecided(60000);
    ASSERT_EQ(board.GetState(), MatchBoardState::Won);
    // Three clicks in turn: the found object, then help, then the start of the follow-up level,
    // which is given the medal to carry on.
    board.MouseDown(500, 400, 1);
    EXPECT_EQ(board.GetState(), MatchBoardState::FoundObject) << "the found object shows first";
    board.MouseDown(500, 400, 1);
    EXPECT_EQ(mContext.events.back(), "help");
    board.MouseDown(500, 400, 1);
    EXPECT_EQ(mContext.events.back(),
              "start data/configs/level_5b.xml after data/configs/level_5.xml");
    EXPECT_EQ(mContext.carriedRank, board.GetMedal());

    OpenBoard& next = Open("data/configs/level_5b.xml");
    // Opened as included under level_5, the follow-up records its medal as level_5's rank and
    // nothing under its own name.
    next.SetIncluded();
    next.SetParentLevel("data/configs/level_5.xml");
    SlideIn();
    PlayUntilDecided(60000);
    ASSERT_EQ(next.GetState(), MatchBoardState::Won);
    EXPECT_EQ(mContext.users.GetLevelRank("data/configs/level_5.xml"), next.GetMedal());
    EXPECT_EQ(mContext.users.GetLevelRank("data/configs/level_5b.xml"), L"");
}

} // namespace
} // namespace board_testing

namespace board_testing
{
namespace
{

// A tool appears once its quarter of the full charge fits under the cap, and can be
// used once the charge reaches it.
TEST_F(MatchBoardRules, ToolButtonsAppearByTheCapAndWakeByTheCharge)
{
    // With a full charge of 100 and a cap of 30, the test expects tools 1 and 2 to be shown, 3 and
    // 4 hidden, and all four disabled at charge 0.
    OpenBoard& board = Open(WriteLevel("shoot_swaps=\"100\" max_shoot_swaps=\"30\"",
                                       "<LevelGoals><Collect><Cell name=\"rak\" count=\"90\"/>"
                                       "</Collect></LevelGoals>"));
    SlideIn();
    board.Update();
    const bool visible[4] = {true, true, false, false};
    for (int tool = 1; tool <= 4; ++tool)
    {
        ASSERT_NE(board.GetToolButton(tool), nullptr);
        EXPECT_EQ(board.GetToolButton(tool)->mVisible, visible[tool - 1]) << "tool " << tool;
        EXPECT_TRUE(board.GetToolButton(tool)->mDisabled) << "tool " << tool;
    }
    // A charge of 25 wakes tool 1; tool 2 stays disabled, showing its inactive picture, and at 40
    // it shows the half-active one.
    board.mPlayerCharge = 25;
    board.Update();
    EXPECT_FALSE(board.GetToolButton(1)->mDisabled);
    EXPECT_TRUE(board.GetToolButton(2)->mDisabled);
    EXPECT_EQ(board.GetToolButton(2)->mDisabledImage,
              mContext.GetResourceImage("IMAGE_BIGSHOOT_BUTTON_UNACTIVE"));
    board.mPlayerCharge = 40;
    board.Update();
    EXPECT_EQ(board.GetToolButton(2)->mDisabledImage,
              mContext.GetResourceImage("IMAGE_BIGSHOOT_BUTTON_HALF_ACTIVE"));

    // Button id 1 arms tool 1, and id 5 opens the picture view.
    board.OnButtonClick(1);
    EXPECT_EQ(board.GetArmedTool(), 1);
    board.OnButtonClick(5);
    EXPECT_TRUE(board.IsPictureView());
}

// A level without shots offers no tool at any time, not only once the board has drawn:
// with no charge to reach, every tool would count as charged.
TEST_F(MatchBoardRules, ALevelWithoutShotsOffersNoToolEvenBeforeADraw)
{
    // The level has no shoot_swaps, and a single update without any Draw already hides and
    // disables all four tools.
    OpenBoard& board = Open(WriteLevel("", "<LevelGoals><Collect><Cell name=\"rak\" count=\"90\"/>"
                                           "</Collect></LevelGoals>"));
    SlideIn();
    board.Update();
    for (int tool = 1; tool <= 4; ++tool)
    {
        ASSERT_NE(board.GetToolButton(tool), nullptr);
        EXPECT_FALSE(board.GetToolButton(tool)->mVisible) << "tool " << tool;
        EXPECT_TRUE(board.GetToolButton(tool)->mDisabled) << "tool " << tool;
    }
}

// The tool buttons and the way back move with the slide; the real picture button
// shows only with the board in place.
TEST_F(MatchBoardRules, ButtonsFollowTheSlide)
{
    // After 100 updates without the slide-in, the way back is still above -100 and the picture
    // button is hidden.
    OpenBoard& board = Open("data/configs/level_3.xml");
    for (int i = 0; i < 100; ++i)
        board.Update();
    EXPECT_LT(board.GetBackButton()->mY, -100);
    EXPECT_FALSE(board.GetPictureButton()->mVisible);
    // Once in place, the way back is at y 0, and drawing the board shows the picture button and
    // the first tool.
    SlideIn();
    EXPECT_EQ(board.GetBackButton()->mY, 0);
    Dudi::MemoryImage screen(nullptr);
    screen.Create(1024, 768);
    Dudi::Graphics g(&screen);
    board.Draw(&g);
    EXPECT_TRUE(board.GetPictureButton()->mVisible);
    EXPECT_TRUE(board.GetToolButton(1)->mVisible);
}

} // namespace
} // namespace board_testing
