// Properties of the game's levels over many seeds: a new grid has no run and has a
// move, the move count agrees with the searches it stands for, every game of random
// swaps goes on to the next move, and a settled grid has no run.
#include "FakeBoardHost.h"

#include "core/MersenneTwister.h"
#include "game/rules/CCellManager.h"
#include "game/rules/NullPresentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

using namespace Dudi;
using namespace board_testing;

namespace
{

// Seeds per level, in parts that each run as a test of their own.
constexpr unsigned kSeeds = 1000;
constexpr unsigned kParts = 8;
// A move, its cascades and an opponent's answer end well within this.
constexpr int kUpdatesPerMove = 5000;

bool HasAnyMove(const CCellManager& manager)
{
    CellPair move;
    return manager.FindHorizontalMove("any", move) || manager.FindVerticalMove("any", move);
}

// The move count as the move search defines it: per kind on the grid, one for each
// direction that has a move.
int CountMovesBySearch(const CCellManager& manager)
{
    std::set<std::string> kinds;
    for (int col = 0; col < manager.GetSettings().cols; ++col)
    {
        for (int row = 0; row < manager.GetSettings().rows; ++row)
        {
            if (const CCell* cell = manager.GetCell(col, row))
                kinds.insert(cell->GetConfig().name);
        }
    }
    int count = 0;
    for (const std::string& kind : kinds)
    {
        CellPair move;
        count += manager.FindHorizontalMove(kind, move) ? 1 : 0;
        count += manager.FindVerticalMove(kind, move) ? 1 : 0;
    }
    return count;
}

class Game
{
public:
    Game(const CellManagerSettings& settings, unsigned seed)
    {
        SRand(seed);
        manager = std::make_unique<CCellManager>(host, presentation, settings, "sample");
        host.manager = manager.get();
    }

    bool PlayerWaits() const
    {
        return manager->GetState() == CellManagerState::Waiting && manager->IsPlayerTurn() &&
               manager->AllSettled();
    }

    // Updates until the player may move; a grid without moves is reshuffled as the
    // board does once the player confirms. False when the cap came first.
    bool RunToPlayersTurn()
    {
        for (int update = 0; update < kUpdatesPerMove; ++update)
        {
            if (PlayerWaits())
                return true;
            manager->Update();
            ++host.updateCount;
            if (host.noTurnsDialogs > 0)
            {
                host.noTurnsDialogs = 0;
                manager->Reshuffle();
            }
        }
        return false;
    }

    // Half the time the hint, else two random neighbours.
    void SwapSomething()
    {
        const CellManagerSettings& settings = manager->GetSettings();
        CCell* first = manager->GetHintAny().first;
        CCell* second = manager->GetHintAny().second;
        if (Rand(2u) == 0 || first == nullptr)
        {
            const int col = static_cast<int>(Rand(static_cast<unsigned>(settings.cols - 1)));
            const int row = static_cast<int>(Rand(static_cast<unsigned>(settings.rows - 1)));
            first = manager->GetCell(col, row);
            second =
                Rand(2u) == 0 ? manager->GetCell(col + 1, row) : manager->GetCell(col, row + 1);
        }
        Click(first);
        Click(second);
    }

    FakeBoardHost host;
    NullPresentation presentation;
    std::unique_ptr<CCellManager> manager;

private:
    void Click(const CCell* cell)
    {
        if (cell == nullptr)
            return;
        const Vector2 centre = cell->GetCenter();
        manager->OnClick(static_cast<int>(centre.x), static_cast<int>(centre.y), 1);
        manager->MouseUp(0, 0, 1);
    }
};

class SampleLevelTest : public testing::TestWithParam<std::tuple<const char*, unsigned>>
{
protected:
    // The level files name their cell files from the game's own folder.
    void SetUp() override
    {
        mFolder = std::filesystem::current_path();
        std::filesystem::current_path(DUDI_SOURCE_DIR);
    }
    void TearDown() override { std::filesystem::current_path(mFolder); }

    CellManagerSettings Settings() const
    {
        return CCellManager::LoadSettings(std::string("data/configs/") + std::get<0>(GetParam()) +
                                          ".xml");
    }
    unsigned FirstSeed() const { return 1 + std::get<1>(GetParam()) * (kSeeds / kParts); }
    unsigned EndSeed() const { return FirstSeed() + kSeeds / kParts; }

private:
    std::filesystem::path mFolder;
};

} // namespace

TEST_P(SampleLevelTest, ANewGridHasAMoveAndEveryGameOfRandomSwapsSettlesWithoutARun)
{
    const CellManagerSettings settings = Settings();
    for (unsigned seed = FirstSeed(); seed < EndSeed(); ++seed)
    {
        Game game(settings, seed);
        // Stones of the bottom row turned into oxygen can line up; those runs go first.
        std::vector<CCell*> kills;
        if (game.manager->FindKills(kills))
        {
            ASSERT_EQ(game.manager->GetState(), CellManagerState::Resolving) << "seed " << seed;
        }
        ASSERT_TRUE(HasAnyMove(*game.manager)) << "seed " << seed;
        for (int move = 0; move < 2; ++move)
        {
            ASSERT_TRUE(game.RunToPlayersTurn()) << "seed " << seed << " move " << move;
            ASSERT_FALSE(game.manager->FindKills(kills)) << "seed " << seed << " move " << move;
            ASSERT_EQ(game.manager->CountMoves(), CountMovesBySearch(*game.manager))
                << "seed " << seed << " move " << move;
            game.SwapSomething();
        }
        ASSERT_TRUE(game.RunToPlayersTurn()) << "seed " << seed;
    }
}

// Every first level, and the easiest and the hardest opponent on the grid all
// competitions share.
INSTANTIATE_TEST_SUITE_P(Levels, SampleLevelTest,
                         testing::Combine(testing::Values("level_0", "level_1", "level_2",
                                                          "level_3", "level_4", "level_5",
                                                          "level_5b", "level_6", "competition/1",
                                                          "competition/shark"),
                                          testing::Range(0u, kParts)),
                         [](const testing::TestParamInfo<std::tuple<const char*, unsigned>>& info)
                         {
                             std::string name = std::get<0>(info.param);
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name + "_" + std::to_string(std::get<1>(info.param));
                         });
