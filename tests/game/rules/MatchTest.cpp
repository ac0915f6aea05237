// Runs found and removed on grids drawn as text: shapes of three to six, L, T and plus,
// stones, locks, explosions in order, removal sounds, effects, bonus cells, the combo,
// the turn rule and coins, each checked against what the board and the sink were told.
#include "GridFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Dudi;
using namespace board_testing;

using testing::ElementsAre;

namespace
{

// Until the first resolution is done.
bool ResolveOnce(GridFixture& fixture)
{
    // Stops at Settling, the state one resolving step leaves behind once it has removed its runs.
    return fixture.RunUntil([&fixture]
                            { return fixture.manager->GetState() == CellManagerState::Settling; });
}

// Keeps the sounds whose names begin with SOUND_KILL, in order. Calling rfind at position 0 tests
// only the prefix.
std::vector<std::string> KillSounds(const RecordingPresentation& presentation)
{
    std::vector<std::string> sounds;
    for (const std::string& sound : presentation.Sounds())
    {
        if (sound.rfind("SOUND_KILL", 0) == 0)
            sounds.push_back(sound);
    }
    return sounds;
}

// Lists removals as (col, row) pairs, in the order the host was told.
std::vector<std::pair<int, int>> RemovedPlaces(const FakeBoardHost& host)
{
    std::vector<std::pair<int, int>> places;
    for (const Removal& removal : host.destroyed)
        places.emplace_back(removal.col, removal.row);
    return places;
}

CellManagerSettings WithOpponent()
{
    CellManagerSettings settings = GridFixture::FillerSettings();
    settings.hasOpponent = true;
    return settings;
}

// removed is in the host's order. charges lists the length of each run that was measured, as
// reported to the host.
struct RunCase
{
    const char* name;
    std::vector<std::string> picture;
    std::vector<std::pair<int, int>> removed;
    std::vector<int> charges;
    std::vector<std::string> emitters;
    std::vector<std::string> killSounds;
};

class RunShapeTest : public testing::TestWithParam<RunCase>
{
};

} // namespace

// Forcing Resolving and taking one Step resolves the picture once, with no swap involved.
TEST_P(RunShapeTest, RemovesTheRunAndReportsEveryRunItMeasured)
{
    const RunCase& c = GetParam();
    GridFixture fixture(c.picture);
    fixture.manager->SetState(CellManagerState::Resolving);
    fixture.Step();
    EXPECT_EQ(fixture.manager->GetState(), CellManagerState::Settling);
    EXPECT_EQ(RemovedPlaces(fixture.host), c.removed);
    EXPECT_EQ(fixture.host.playerCharges, c.charges);
    EXPECT_EQ(fixture.presentation.Names(PresentationEvent::Emitter), c.emitters);
    EXPECT_EQ(KillSounds(fixture.presentation), c.killSounds);
}

// A pair is charged as 2 and four stones as 4, yet neither is removed. Crossing runs share one
// cell and are charged 3 then 5, with the five effect. A hole splits "aa#a", so nothing is
// removed.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RunShapeTest,
    testing::Values(
        RunCase{"Three", {"aaab", "bcdc"}, {{0, 0}, {1, 0}, {2, 0}}, {3}, {}, {"SOUND_KILL_ANY"}},
        RunCase{"Four",
                {"aaaab", "bcdcd"},
                {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                {4},
                {"particles/four.psi"},
                {"SOUND_KILL_FOUR"}},
        RunCase{"FiveDown",
                {"ab", "ac", "ab", "ac", "ab"},
                {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
                {5},
                {"particles/five.psi"},
                {"SOUND_KILL_FIVE"}},
        RunCase{"Six",
                {"aaaaaa", "bcdcdb"},
                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}},
                {6},
                {"particles/six.psi"},
                {"SOUND_KILL_SIX"}},
        RunCase{"Plus",
                {"bab", "aaa", "bab"},
                {{0, 1}, {1, 1}, {2, 1}, {1, 0}, {1, 2}},
                {3, 5},
                {"particles/five.psi"},
                {"SOUND_KILL_FIVE"}},
        RunCase{"L",
                {"abc", "acb", "aaa"},
                {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
                {3, 5},
                {"particles/five.psi"},
                {"SOUND_KILL_FIVE"}},
        RunCase{"T",
                {"aaa", "bab", "cac"},
                {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}},
                {3, 5},
                {"particles/five.psi"},
                {"SOUND_KILL_FIVE"}},
        RunCase{"TwoRunsApart",
                {"acccc", "abdbd", "adbdb"},
                {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
                {3, 4},
                {"particles/four.psi"},
                {"SOUND_KILL_ANY", "SOUND_KILL_FOUR"}},
        RunCase{"PairsCountAsRunsOfTwo",
                {"aaab", "bcdd"},
                {{0, 0}, {1, 0}, {2, 0}},
                {3, 2},
                {},
                {"SOUND_KILL_ANY"}},
        RunCase{"StonesInARowMeasureButStay",
                {"SSSS", "aaab", "cdcd"},
                {{0, 1}, {1, 1}, {2, 1}},
                {4, 3},
                {"particles/four.psi"},
                {"SOUND_KILL_ANY"}},
        RunCase{"FiveOxygen",
                {"OOOOO", "abcab"},
                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
                {5},
                {"particles/five.psi"},
                {"SOUND_KILL_OXYGEN", "SOUND_KILL_FIVE"}},
        RunCase{"ThreeOxygen",
                {"OOOb", "abca"},
                {{0, 0}, {1, 0}, {2, 0}},
                {3},
                {},
                {"SOUND_KILL_OXYGEN"}},
        RunCase{"AHoleBreaksTheRun", {"aa#a", "bcdc"}, {}, {}, {}, {}}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// The runs of a are at columns 1 to 4. The emitter sits at x = 100 + 4 * 60 = 340 and y = 100,
// with no half-cell offset.
TEST(MatchTest, TheFourEffectStandsOnTheLastCellOfTheRun)
{
    GridFixture fixture({"baaaa", "cdcdc"});
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(ResolveOnce(fixture));
    const auto emitters = fixture.presentation.Of(PresentationEvent::Emitter);
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_FLOAT_EQ(emitters[0].x, 100 + 4 * 60);
    EXPECT_FLOAT_EQ(emitters[0].y, 100);
}

// A kind in the host's playerNeeds adds SOUND_KILL_NEED, played with a 0.2 cooldown.
TEST(MatchTest, AKindTheMoverNeedsSoundsApartWithACooldown)
{
    GridFixture fixture({"aaab", "bcdc"});
    fixture.host.playerNeeds = {"a"};
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(ResolveOnce(fixture));
    const auto sounds = fixture.presentation.Of(PresentationEvent::Sound);
    const auto need =
        std::find_if(sounds.begin(), sounds.end(),
                     [](const PresentationEvent& e) { return e.name == "SOUND_KILL_NEED"; });
    ASSERT_NE(need, sounds.end());
    EXPECT_FLOAT_EQ(need->cooldown, 0.2f);
}

// The locked cell completes the run but only loses its lock. Only the two outer a cells are
// destroyed, and the same object stays at (1, 0).
TEST(MatchTest, ALockInARunOnlyBreaksAndTheCellStays)
{
    GridFixture fixture({"aLa", "bcb"});
    CCell* locked = fixture.At(1, 0);
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(ResolveOnce(fixture));
    EXPECT_THAT(fixture.host.Destroyed(), ElementsAre("a", "a"));
    EXPECT_THAT(fixture.host.locksBroken, ElementsAre("a"));
    EXPECT_EQ(fixture.At(1, 0), locked);
    EXPECT_FALSE(locked->GetConfig().locked);
    EXPECT_THAT(fixture.presentation.Sounds(), testing::Contains("SOUND_BREAK_LOCK"));
}

TEST(MatchTest, ASwappedExplosionBlowsUpItsNeighbourhoodInOrder)
{
    // Swapping (3, 0) with (3, 1) makes row 0 read "baaac" and moves the puffer to (3, 1). The
    // puffer then hits its neighbours.
    GridFixture fixture({"baaXc", "dcLad"});
    fixture.Click(3, 0);
    fixture.Click(3, 1);
    ASSERT_TRUE(ResolveOnce(fixture));
    EXPECT_THAT(fixture.host.Destroyed(true), ElementsAre("a", "a", "a"));
    // (4, 1), (2, 1) only loses its lock, (4, 0), then the exploding cell itself.
    EXPECT_THAT(fixture.host.Destroyed(false), ElementsAre("d", "c", "puffer"));
    EXPECT_THAT(fixture.host.locksBroken, ElementsAre("a"));
    EXPECT_EQ(fixture.host.scatParticles, 3);
    EXPECT_EQ(fixture.presentation.Of(PresentationEvent::Effect).size(), 3u);
    const auto effect = fixture.presentation.Of(PresentationEvent::Effect).front();
    // The first effect is at the centre of (4, 1): 100 + 240 + 30 = 370 and 100 + 60 + 30 = 190.
    EXPECT_FLOAT_EQ(effect.x, 100 + 4 * 60 + 30);
    EXPECT_FLOAT_EQ(effect.y, 100 + 60 + 30);
    EXPECT_THAT(fixture.presentation.Sounds(), testing::Contains("SOUND_SCAT_KILLED"));
}

TEST(MatchTest, AnExplosionInACascadeDoesNotGoOff)
{
    // The puffer is not swapped here, only caught in a forced resolution, and it stays at (1, 1).
    GridFixture fixture({"aaab", "cXdc"});
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(ResolveOnce(fixture));
    EXPECT_TRUE(fixture.host.Destroyed(false).empty());
    EXPECT_EQ(fixture.At(1, 1)->GetConfig().name, "puffer");
}

TEST(MatchTest, ABonusRuleQueuesItsCellForTheNextRefill)
{
    CellManagerSettings settings = GridFixture::FillerSettings();
    // Only the "a" rule fits a run of three a, since the "any" rule needs four. The refill
    // therefore brings exactly one star.
    settings.bonuses = {{"a", 3, "data/cells/star.xml"},
                        {"b", 3, "data/cells/star.xml"},
                        {"any", 4, "data/cells/star.xml"}};
    GridFixture fixture({"aaab", "cdcd"}, settings);
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(fixture.RunMove());
    EXPECT_EQ(CountSymbol(fixture.Picture(), 'B'), 1);
}

// The three rows at the bottom keep a move, so no new cell is redrawn into a cascade.
struct ComboCase
{
    const char* name;
    std::vector<std::string> picture;
    int effect;
};

class ComboTest : public testing::TestWithParam<ComboCase>
{
};

TEST_P(ComboTest, TheEndOfTheMoveShowsTheEffectOfItsCombo)
{
    const ComboCase& c = GetParam();
    GridFixture fixture(c.picture);
    // The combo effect shows at the point set here, which is checked against the last emitter.
    fixture.manager->SetEffectPos({300, 200});
    fixture.manager->SetState(CellManagerState::Resolving);
    ASSERT_TRUE(fixture.RunMove());
    std::vector<std::string> cool;
    // Collects the combo's particle and sound by name pattern, in event order.
    for (const PresentationEvent& event : fixture.presentation.mEvents)
    {
        if (event.name.find("cool_") != std::string::npos ||
            event.name.find("_COOL_") != std::string::npos)
            cool.push_back(event.name);
    }
    if (c.effect == 0)
    {
        EXPECT_TRUE(cool.empty());
    }
    else
    {
        const std::string n = std::to_string(c.effect);
        // Effect n pairs particles/cool_n.psi with SOUND_COOL_n. In the "Two" picture, which has
        // two runs, neither appears.
        EXPECT_THAT(cool, ElementsAre("particles/cool_" + n + ".psi", "SOUND_COOL_" + n));
        const auto emitters = fixture.presentation.Of(PresentationEvent::Emitter);
        EXPECT_FLOAT_EQ(emitters.back().x, 300);
        EXPECT_FLOAT_EQ(emitters.back().y, 200);
    }
    // The combo counter is back at 0 once the move has ended.
    EXPECT_EQ(fixture.manager->GetCombo(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Combos, ComboTest,
    testing::Values(ComboCase{"Two", {"aaa", "ccc", "bda", "cbc", "bda"}, 0},
                    ComboCase{"Three", {"aaa", "bbb", "ccc", "bda", "cbc", "bda"}, 1},
                    ComboCase{"Four", {"aaaa", "bbbb", "cccc", "bdac", "cbda", "bdac"}, 2},
                    ComboCase{"Five", {"aaaaa", "bbbbb", "ccccc", "bdacd", "cbdab", "bdacd"}, 3}),
    [](const testing::TestParamInfo<ComboCase>& info) { return info.param.name; });

TEST(TurnRuleTest, ARunOfThreeHandsTheTurnOver)
{
    GridFixture fixture({"aaba", "bcdc", "cdcd"}, WithOpponent());
    // Swapping (2, 0) with (3, 0) gives "aaab", a run of three. With an opponent present, that
    // hands the turn over.
    fixture.Click(2, 0);
    fixture.Click(3, 0);
    ASSERT_TRUE(fixture.RunUntil([&] { return !fixture.manager->IsPlayerTurn(); }));
    EXPECT_THAT(fixture.host.Destroyed(), ElementsAre("a", "a", "a"));
}

TEST(TurnRuleTest, ARunOfFourKeepsTheTurn)
{
    GridFixture fixture({"aabac", "cdadc"}, WithOpponent());
    // Swapping (2, 0) with (2, 1) makes row 0 read "aaaac", a run of four. The player keeps the
    // turn, and the pointer cursor is shown last.
    fixture.Click(2, 0);
    fixture.Click(2, 1);
    ASSERT_TRUE(fixture.RunMove());
    EXPECT_TRUE(fixture.manager->IsPlayerTurn());
    EXPECT_EQ(fixture.host.Destroyed().size(), 4u);
    EXPECT_EQ(fixture.presentation.Names(PresentationEvent::Cursor).back(),
              "images/cursors/pointer.png");
}

TEST(TurnRuleTest, ASwapThatRemovesNothingGoesBackAndLeavesTheTurnUndecided)
{
    GridFixture fixture({"aaba", "bcdc", "cdcd"}, WithOpponent());
    const std::vector<std::string> before = fixture.Picture();
    // Swapping (0, 1) with (1, 1) gives "cbdc" and forms no run. The cells move out and back,
    // which gives one selection sound and two move sounds and restores the picture.
    fixture.Click(0, 1);
    fixture.Click(1, 1);
    ASSERT_TRUE(fixture.RunMove());
    EXPECT_EQ(fixture.Picture(), before);
    EXPECT_TRUE(fixture.host.destroyed.empty());
    EXPECT_THAT(fixture.presentation.Sounds(),
                ElementsAre("SOUND_SELECTION", "SOUND_MOVE", "SOUND_MOVE"));
    // The next removal decides: a run of three passes the turn.
    fixture.Click(2, 0);
    fixture.Click(3, 0);
    ASSERT_TRUE(fixture.RunUntil([&] { return !fixture.manager->IsPlayerTurn(); }));
}

TEST(CoinTest, AClickedBearerTurnsCellsOfItsKindIntoCoinsThatExpire)
{
    GridFixture fixture({"Gbaba", "cacac", "adbdb"});
    // Clicking the bearer removes it and turns the five remaining a cells into timed coins. After
    // 650 more updates, every coin has been destroyed under the name "coin".
    fixture.Click(0, 0);
    ASSERT_TRUE(fixture.RunMove());
    EXPECT_THAT(fixture.host.Destroyed(), ElementsAre("a"));
    EXPECT_EQ(CountSymbol(fixture.Picture(), 'C'), 5);
    EXPECT_EQ(CountSymbol(fixture.Picture(), 'a'), 0);
    fixture.Step(650);
    int coins = 0;
    for (const Removal& removal : fixture.host.destroyed)
        coins += removal.name == "coin" ? 1 : 0;
    EXPECT_EQ(coins, 5);
    EXPECT_EQ(CountSymbol(fixture.Picture(), 'C'), 0);
}

TEST(CoinTest, ABearerClickedWithAnOpponentPassesTheTurnWithoutALongRun)
{
    GridFixture fixture({"Gbaba", "cacac", "adbdb"}, WithOpponent());
    // Clicking the bearer removes only one cell, with no run of four, yet the turn still passes to
    // the opponent.
    fixture.Click(0, 0);
    ASSERT_TRUE(fixture.RunUntil([&] { return !fixture.manager->IsPlayerTurn(); }));
}
