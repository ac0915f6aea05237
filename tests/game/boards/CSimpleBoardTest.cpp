#include "BoardFixture.h"

#include "game/profiles/CUser.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCellManager.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "support/FixedMetricFont.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace board_testing
{
namespace
{

using Dudi::MatchBoardState;

struct SampleLevel
{
    const char* name;
    const char* file;
};

class AutoPlayer : public BoardFixture, public testing::WithParamInterface<SampleLevel>
{
};

// Every sample level can be won by a player who takes the first move offered, before
// the oxygen runs out; the rank is then in the profiles file.
TEST_P(AutoPlayer, WinsTheLevelAndTheRankIsSaved)
{
    const std::string file = GetParam().file;
    Open(file);
    SlideIn();
    const int updates = PlayUntilDecided(60000);
    ASSERT_EQ(mBoard->GetState(), MatchBoardState::Won)
        << "after " << updates << " updates, oxygen " << mBoard->GetOxygen() << Describe();
    EXPECT_TRUE(mBoard->PlayerCollectedAll());

    Dudi::CUserManager reread(&mApp);
    reread.Load();
    reread.SetActiveUser(L"tester", false);
    if (file.find("level_5.xml") != std::string::npos)
        EXPECT_EQ(reread.GetLevelRank(file), L"") << "a level with a follow-up records nothing";
    else
        EXPECT_EQ(reread.GetLevelRank(file), mBoard->GetMedal());
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, AutoPlayer,
                         testing::Values(SampleLevel{"Level1", "data/configs/level_1.xml"},
                                         SampleLevel{"Level2", "data/configs/level_2.xml"},
                                         SampleLevel{"Level3", "data/configs/level_3.xml"},
                                         SampleLevel{"Level4", "data/configs/level_4.xml"},
                                         SampleLevel{"Level5", "data/configs/level_5.xml"},
                                         SampleLevel{"Level5b", "data/configs/level_5b.xml"},
                                         SampleLevel{"Level6", "data/configs/level_6.xml"},
                                         SampleLevel{"Level7", "data/configs/level_7.xml"},
                                         SampleLevel{"Level8", "data/configs/level_8.xml"},
                                         SampleLevel{"Level9", "data/configs/level_9.xml"},
                                         SampleLevel{"Level10", "data/configs/level_10.xml"},
                                         SampleLevel{"Level11", "data/configs/level_11.xml"},
                                         SampleLevel{"Level12", "data/configs/level_12.xml"},
                                         SampleLevel{"OxygenRace",
                                                     "data/configs/competition/2.xml"}),
                         [](const testing::TestParamInfo<SampleLevel>& info)
                         { return info.param.name; });

using MatchBoard = BoardFixture;

struct GoalCounts
{
    const char* name;
    const char* file;
    // The "collected/goal" texts of the player's panel at the start, in kind-name order.
    std::vector<std::wstring> shown;
};

class GoalPanel : public BoardFixture, public testing::WithParamInterface<GoalCounts>
{
};

// A goal's count is left out only where the level alone brings its kind onto the board,
// so that the cells left on the grid say how many are still to go.
TEST_P(GoalPanel, ShowsTheCountOfEveryGoalTheGridDoesNotShowByItself)
{
    Open(GetParam().file);
    SlideIn();
    testing_support::FixedMetricFont font;
    mBoard->mHudFont = &font;
    Dudi::MemoryImage screen(nullptr);
    screen.Create(1024, 768);
    Dudi::Graphics g(&screen);
    mBoard->Draw(&g);
    const std::wstring oxygen = std::to_wstring(int(mBoard->GetOxygen())) + L"/" +
                                std::to_wstring(mBoard->GetMaxOxygen());
    std::vector<std::wstring> counts;
    for (const testing_support::DrawCall& call : font.mCalls)
        if (call.text.find(L'/') != std::wstring::npos && call.text != oxygen)
            counts.push_back(call.text);
    EXPECT_EQ(GetParam().shown, counts);
}

INSTANTIATE_TEST_SUITE_P(
    PlacedCells, GoalPanel,
    testing::Values(
        // Stones placed; the crabs and the yellow fish come from the pool.
        GoalCounts{"Level3", "data/configs/level_3.xml", {L"0/20", L"0/20"}},
        // Three chained yellow fish placed, yet the pool brings yellow fish as well.
        GoalCounts{"Level4", "data/configs/level_4.xml", {L"0/15", L"0/15"}},
        // Both anchors stand on the grid; the yellow tangs need their count.
        GoalCounts{"Level25b", "data/configs/level_25b.xml", {L"0/35"}},
        GoalCounts{"Level1", "data/configs/level_1.xml", {L"0/10", L"0/10"}}),
    [](const testing::TestParamInfo<GoalCounts>& info) { return info.param.name; });

// Without a single move the oxygen runs out: the lose dialog opens, and playing again
// starts the level afresh on a new grid.
TEST_F(MatchBoard, LosesByOxygenAndStartsAgain)
{
    Open("data/configs/level_1.xml");
    SlideIn();
    int updates = 0;
    while (mBoard->GetState() == MatchBoardState::Playing && updates < 20000)
    {
        mBoard->Update();
        ++updates;
    }
    ASSERT_EQ(mBoard->GetState(), MatchBoardState::Lost);
    // Oxygen 100 at one unit a second.
    EXPECT_NEAR(updates, 10000, 10);
    EXPECT_EQ(mContext.events.back(), "lose dialog");
    EXPECT_EQ(mContext.loseMessage, 0);
    EXPECT_TRUE(mBoard->IsPaused());

    // Marks on the lost grid and the level's counts, which the new start must not keep.
    Dudi::CCellManager* lost = mBoard->GetCellManager();
    lost->SpawnCoins(lost->GetCell(0, 0)->GetConfig().name, 81);
    const Dudi::Vector2 middle = lost->GetCell(4, 4)->GetCenter();
    lost->OnClick(int(middle.x), int(middle.y), 1);
    mBoard->mPlayerCollected["yellow"] = 3;
    mBoard->mPlayerCharge = 2;
    mBoard->mScore = 500;
    mBoard->mArmedTool = 1;

    mBoard->RestartLevel();
    EXPECT_EQ(mBoard->GetState(), MatchBoardState::Playing);
    EXPECT_FALSE(mBoard->IsPaused());
    EXPECT_EQ(mBoard->GetOxygen(), 100);
    EXPECT_EQ(mBoard->GetPlayTime(), 0);
    EXPECT_EQ(mBoard->GetSlideOffsetValue(), 1024);
    EXPECT_TRUE(mBoard->GetPlayerCollected().empty());
    EXPECT_EQ(mBoard->GetPlayerCharge(), 0);
    EXPECT_EQ(mBoard->GetScore(), 0);
    EXPECT_EQ(mBoard->GetArmedTool(), 0);
    const Dudi::CCellManager* fresh = mBoard->GetCellManager();
    EXPECT_EQ(fresh->GetSelected(), nullptr);
    EXPECT_EQ(fresh->GetState(), Dudi::CellManagerState::Waiting);
    int cells = 0;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            if (const Dudi::CCell* cell = fresh->GetCell(col, row))
            {
                ++cells;
                EXPECT_FALSE(cell->GetConfig().timed)
                    << "a coin of the lost grid at " << col << ", " << row;
            }
    EXPECT_EQ(cells, 81);
}

// A kind is mirrored once a run: the boards of the run share one mirrored picture.
TEST_F(MatchBoard, BoardsOfARunShareOneMirroredPictureAKind)
{
    const auto mirroredImages = [](const Dudi::CCellManager& cells)
    {
        std::map<std::string, const Dudi::Image*> images;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row)
                if (const Dudi::CCell* cell = cells.GetCell(col, row); cell && cell->IsMirrored())
                    images[cell->GetConfig().name] = cell->GetImage();
        return images;
    };
    Open("data/configs/level_1.xml", 3);
    const auto first = mirroredImages(*mBoard->GetCellManager());
    OpenBoard second(mContext, "data/configs/level_1.xml");
    const auto again = mirroredImages(*second.GetCellManager());
    int shared = 0;
    for (const auto& [kind, image] : again)
        if (first.count(kind))
        {
            EXPECT_EQ(image, first.at(kind)) << kind;
            ++shared;
        }
    EXPECT_GT(shared, 0);
}

// On level 8 a seahorse the refill made a coin bearer turns, when clicked, five other
// seahorses into coins, and the coins clicked in time are the player's.
TEST_F(MatchBoard, AClickedSeahorseBearerMakesCoinsThePlayerCollects)
{
    Open("data/configs/level_8.xml");
    SlideIn();
    Settle();
    Dudi::CCellManager* cells = mBoard->GetCellManager();
    const auto find = [cells](auto wanted) -> Dudi::CCell*
    {
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row)
                if (Dudi::CCell* cell = cells->GetCell(col, row); cell && wanted(*cell))
                    return cell;
        return nullptr;
    };
    int seahorses = 0;
    find([&seahorses](const Dudi::CCell& cell)
         { return cell.GetConfig().name == "seahorse" && ++seahorses < 0; });
    ASSERT_GE(seahorses, 6) << Describe();
    // The refill's rule picks its bearer only when few moves are left; the scripted
    // player is dealt one at once.
    Dudi::CCell* bearer =
        find([](const Dudi::CCell& cell) { return cell.GetConfig().name == "seahorse"; });
    bearer->MakeCoinBearer();
    Click(*bearer);
    const auto coin = [](const Dudi::CCell& cell) { return cell.GetConfig().timed; };
    for (int i = 0; i < 200 && find(coin) == nullptr; ++i)
        mBoard->Update();
    int coins = 0;
    for (const Dudi::CCell* next = find(coin); next != nullptr && coins < 10; next = find(coin))
    {
        Click(*next);
        ++coins;
        mBoard->Update();
    }
    EXPECT_EQ(coins, 5) << "the bearer made too few coins" << Describe();
    EXPECT_EQ(mBoard->mPlayerCredited["coin"], coins);
}

// Drawn on every update at the end of the slide-in, the blurred backgrounds fade in and
// end fully opaque once the board is in place, whatever fraction the last step started from.
TEST_F(MatchBoard, BlurredBackgroundEndsOpaqueWhenTheBoardHasSlidIn)
{
    Open("data/configs/level_1.xml");
    Dudi::MemoryImage screen(nullptr);
    screen.Create(1024, 768);
    Dudi::Graphics g(&screen);
    const auto blurredAlphas = [this]
    {
        std::vector<int> alphas;
        for (const Dudi::BoardPicture& picture : mBoard->GetPictures())
            if (picture.blurred != nullptr)
                alphas.push_back(picture.blurredAlpha);
        return alphas;
    };
    ASSERT_FALSE(blurredAlphas().empty()) << "the level has no blurred background";

    // Drawn over the last stretch only: drawing a whole board is slow in a checked build.
    for (int i = 0; i < 2000 && mBoard->GetSlideOffsetValue() > 64; ++i)
        mBoard->Update();
    bool faded = false;
    for (int i = 0; i < 2000 && mBoard->GetSlideOffsetValue() != 0; ++i)
    {
        mBoard->Update();
        mBoard->Draw(&g);
        for (int alpha : blurredAlphas())
            faded = faded || (alpha > 0 && alpha < 255);
    }
    ASSERT_EQ(mBoard->GetSlideOffsetValue(), 0);
    EXPECT_TRUE(faded) << "the slide never showed a partly blurred background";
    for (int alpha : blurredAlphas())
        EXPECT_EQ(alpha, 255);
}

// The first move offered is no match for a sharp computer opponent with a short list:
// it collects its goals first, and playing again goes back to the competition screen
// without recording a loss.
TEST_F(MatchBoard, TheOpponentCollectingItsGoalsFirstLosesACompetition)
{
    const std::string file =
        mTemp.Write("competition/sharp.xml",
                    "<Root_Element max_oxygen=\"100\" dec_oxygen_speed=\"1.0\" gold_time=\"120\" "
                    "silver_time=\"240\" shoot_swaps=\"8\" max_shoot_swaps=\"8\">"
                    "<LevelGoals><Collect><Cell name=\"yellow\" count=\"40\"/>"
                    "<Cell name=\"rak\" count=\"40\"/></Collect></LevelGoals>"
                    "<AiSettings shoot_swaps=\"8\" max_shoot_swaps=\"8\" see_coeff=\"30\" "
                    "think_time=\"2.0\" see_four_coeff=\"10\"><CollectGoals><Cell name=\"blue\" "
                    "count=\"8\"/></CollectGoals></AiSettings>"
                    "<CellManagerSettings x_cells_count=\"9\" y_cells_count=\"9\" cell_size=\"60\" "
                    "game_arey_x_start=\"245\" game_arey_y_start=\"120\"><CellsConfigs>"
                    "<Cell config=\"data/cells/yellow.xml\" prob=\"1\"/>"
                    "<Cell config=\"data/cells/yellow_tang.xml\" prob=\"1\"/>"
                    "<Cell config=\"data/cells/rak.xml\" prob=\"1\"/>"
                    "<Cell config=\"data/cells/blue.xml\" prob=\"1\"/>"
                    "<Cell config=\"data/cells/crab.xml\" prob=\"1\"/>"
                    "<Cell config=\"data/cells/shell.xml\" prob=\"1\"/>"
                    "</CellsConfigs></CellManagerSettings></Root_Element>");
    Open(file);
    EXPECT_EQ(mContext.music, "contest");
    SlideIn();
    PlayUntilDecided(60000);
    ASSERT_EQ(mBoard->GetState(), MatchBoardState::Lost) << Describe();
    EXPECT_TRUE(mBoard->AiCollectedAll());
    EXPECT_EQ(mContext.loseMessage, 1032);

    mBoard->RestartLevel();
    EXPECT_EQ(mContext.events.back(), "competition");
    EXPECT_EQ(mContext.users.GetLevelRank(file), L"");
}

} // namespace
} // namespace board_testing
