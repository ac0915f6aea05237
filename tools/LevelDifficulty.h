// How hard the levels are for the auto-player: each level is played over a row of seeds
// on the generated data set and its wins, moves and play time are summed up. The table it
// writes is kept in data/README.md, so that the order of the levels follows their
// measured difficulty rather than a guess.
#pragma once

#include <string>
#include <vector>

namespace board_testing
{
class TestBoardContext;
}

namespace autoplay
{

enum class BoardKind
{
    Match,
    Competition,
    Pairs,
    Puzzle,
};

// The board a level file asks for, as the game chooses it: a puzzle, else pairs, else a
// match board, against the computer when the file has opponent settings.
BoardKind KindOfLevel(const std::string& levelFile);
const char* KindName(BoardKind kind);

// The map's levels in map order, with the follow-up levels right after the level that
// starts them, then the competitions; paths relative to the build folder. The tutorial is
// left out: the board takes no clicks there while its script plays.
std::vector<std::string> GameLevels();

struct LevelReport
{
    std::string level;
    BoardKind kind = BoardKind::Match;
    int runs = 0;
    int wins = 0;
    // Over the won runs only; zero when none was won.
    double meanMoves = 0;
    int fewestMoves = 0;
    int mostMoves = 0;
    double meanSeconds = 0;
    // Whether the auto-player can play this board at all (match boards only).
    bool played = false;
};

// Plays a match level once per seed, from firstSeed on, each run until the level is won
// or lost or maxUpdates have passed (a run that is undecided counts as lost). Each run
// plays on a fresh profile "auto" with tips off, which replaces any profile of that name. Pairs and
// puzzle levels are not played and come back with played false.
LevelReport MeasureLevel(board_testing::TestBoardContext& context, const std::string& levelFile,
                         unsigned firstSeed, int seeds, int maxUpdates);

// A Markdown table, one row per level.
std::string FormatTable(const std::vector<LevelReport>& reports);

} // namespace autoplay
