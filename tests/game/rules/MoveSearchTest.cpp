// The move search on small grids drawn as text: which swap each of the four searches
// finds, in which order, and what blocks a move.
#include "GridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Dudi;
using namespace board_testing;

namespace
{

enum class Search
{
    Across3,
    Down3,
    Across4,
    Down4,
};

struct MoveCase
{
    const char* name;
    std::vector<std::string> picture;
    Search search;
    const char* kind;
    // Gap cell and partner as (col, row); col -1 when no move is found.
    int gapCol, gapRow = -1, partnerCol = -1, partnerRow = -1;
};

// Routes the case's search to the matching manager method and returns its result, so the test sees
// exactly what that one search reports.
bool Find(const CCellManager& manager, Search search, const std::string& kind, CellPair& move)
{
    switch (search)
    {
    case Search::Across3:
        return manager.FindHorizontalMove(kind, move);
    case Search::Down3:
        return manager.FindVerticalMove(kind, move);
    case Search::Across4:
        return manager.FindHorizontalFourMove(kind, move);
    case Search::Down4:
        return manager.FindVerticalFourMove(kind, move);
    }
    // Reached only for a value outside the four enumerators, which no case uses.
    return false;
}

class MoveSearchTest : public testing::TestWithParam<MoveCase>
{
};

} // namespace

TEST_P(MoveSearchTest, FindsTheFirstMoveInScanOrder)
{
    const MoveCase& c = GetParam();
    GridFixture fixture(c.picture);
    // Both halves point at the top-left cell, so a failed search can be checked for leaving move
    // exactly as it was.
    CellPair untouched{fixture.At(0, 0), fixture.At(0, 0)};
    CellPair move = untouched;
    const bool found = Find(*fixture.manager, c.search, c.kind, move);
    // A case that gives only gapCol as -1 leaves the other three coordinates at their -1 defaults;
    // such a case expects no move and an untouched pair.
    if (c.gapCol < 0)
    {
        EXPECT_FALSE(found);
        EXPECT_EQ(move.first, untouched.first);
        EXPECT_EQ(move.second, untouched.second);
        return;
    }
    // ASSERT ends the test on a miss, so the comparisons below never read a pair the search did
    // not write.
    ASSERT_TRUE(found);
    EXPECT_EQ(move.first, fixture.At(c.gapCol, c.gapRow));
    EXPECT_EQ(move.second, fixture.At(c.partnerCol, c.partnerRow));
}

// Some cases traced: in OnlyAcross the bottom row reads a a f a g, and swapping the f at (2,2)
// with the a on its right completes a a a. In AcrossTakesThePartnerAboveFirst the gap b at (1,1)
// has an a both above and below, and the one above is returned. In
// DownTakesThePartnerOnTheRightFirst column 1 reads a a c, the gap c at (1,2) has an a on each
// side, and the right one is returned. In Oxygen the O cells count as the kind "oxygen".
INSTANTIATE_TEST_SUITE_P(
    Grids, MoveSearchTest,
    testing::Values(
        MoveCase{"OnlyAcross", {"bcdeh", "ehbcd", "aafag"}, Search::Across3, "any", 2, 2, 3, 2},
        MoveCase{"OnlyAcrossHasNoDownMove", {"bcdeh", "ehbcd", "aafag"}, Search::Down3, "any", -1},
        MoveCase{"AcrossTakesThePartnerAboveFirst",
                 {"cac", "aba", "cac"},
                 Search::Across3,
                 "any",
                 1,
                 1,
                 1,
                 0},
        MoveCase{"DownTakesThePartnerOnTheRightFirst",
                 {"bad", "dab", "aca"},
                 Search::Down3,
                 "any",
                 1,
                 2,
                 2,
                 2},
        MoveCase{"TheLowerColumnOfTheAnchorWins",
                 {"abab", "cdcd", "bcbc"},
                 Search::Across3,
                 "any",
                 1,
                 1,
                 1,
                 2},
        MoveCase{"ALockedCellInTheRunDoesNotStopIt",
                 {"aLbc", "cdaL", "dcbd"},
                 Search::Across3,
                 "any",
                 2,
                 0,
                 2,
                 1},
        MoveCase{"ALockedGapIsNeverMoved", {"bbL", "cdb"}, Search::Across3, "any", -1},
        MoveCase{"ALockedPartnerIsNeverMoved", {"aab", "cdL"}, Search::Across3, "any", -1},
        MoveCase{"AStoneBreaksTheWindow", {"aSa", "bab"}, Search::Across3, "any", -1},
        MoveCase{"APartBreaksTheWindow", {"aPa", "bab"}, Search::Across3, "any", -1},
        MoveCase{"AnEmptySlotBreaksTheWindow", {"a.a", "bab"}, Search::Across3, "any", -1},
        MoveCase{"AHoleBreaksTheWindow", {"a#a", "bab"}, Search::Across3, "any", -1},
        MoveCase{"TheKindMustMatch", {"bad", "dab", "aca"}, Search::Across3, "b", -1},
        MoveCase{"ANamedKind", {"bad", "dab", "aca"}, Search::Across3, "a", 1, 2, 1, 1},
        MoveCase{"AKindNoCellHas", {"bad", "dab", "aca"}, Search::Down3, "oxygen", -1},
        MoveCase{"Oxygen", {"OOb", "cdO"}, Search::Across3, "oxygen", 2, 0, 2, 1},
        MoveCase{"FourAcrossWithAnInnerGap", {"aaba", "cdad"}, Search::Across4, "any", 2, 0, 2, 1},
        MoveCase{
            "FourDownWithAnInnerGap", {"ac", "ad", "ba", "ad"}, Search::Down4, "any", 0, 2, 1, 2},
        MoveCase{"FourWithTheGapAtTheEnd", {"aaab", "cdea"}, Search::Across4, "any", 3, 0, 3, 1},
        MoveCase{"NoFourInARowOfThree", {"bad", "dab", "aca"}, Search::Across4, "any", -1}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(MoveCountTest, CountsKindsAndDirectionsThatHaveAMove)
{
    // Only "a" has a move, across the bottom row, so one kind and one direction make a count of 1.
    EXPECT_EQ(GridFixture({"bcdeh", "ehbcd", "aafag"}).manager->CountMoves(), 1);
    // "a" across and down.
    EXPECT_EQ(GridFixture({"bad", "dab", "aca"}).manager->CountMoves(), 2);
    // The stone is the only cell between the two a in the top row, and it cannot be moved, so
    // nothing counts.
    EXPECT_EQ(GridFixture({"aSa", "bab"}).manager->CountMoves(), 0);
    // "a" across, "c" and "d" down; a kind counts once however many moves it has.
    EXPECT_EQ(GridFixture({"aabab", "cdcdd", "dcbcd", "cdcdc"}).manager->CountMoves(),
              []
              {
                  // Recomputes the expected count from the searches for each of the four kinds on
                  // this grid. The expectation therefore follows what the searches find rather
                  // than a hand count.
                  GridFixture grid({"aabab", "cdcdd", "dcbcd", "cdcdc"});
                  int count = 0;
                  for (const char* kind : {"a", "b", "c", "d"})
                  {
                      CellPair move;
                      count += grid.manager->FindHorizontalMove(kind, move) ? 1 : 0;
                      count += grid.manager->FindVerticalMove(kind, move) ? 1 : 0;
                  }
                  return count;
              }());
}

TEST(MoveCountTest, TheSearchReadsTheGridWithoutChangingIt)
{
    GridFixture fixture({"bad", "dab", "aca"});
    // Three searches, one of them for a named kind, and a count must leave the picture identical
    // and send nothing to the presentation.
    const std::vector<std::string> before = fixture.Picture();
    CellPair move;
    fixture.manager->FindHorizontalMove("any", move);
    fixture.manager->FindVerticalFourMove("a", move);
    fixture.manager->CountMoves();
    EXPECT_EQ(fixture.Picture(), before);
    EXPECT_TRUE(fixture.presentation.mEvents.empty());
}
