// The states one move of the match grid runs through.
#pragma once

#include <cstdint>

namespace Dudi
{

enum class CellManagerState : int32_t
{
    // The player's input, or the opponent's turn waiting for the cells to settle.
    Waiting = 0,
    // Runs are found and removed once every cell has settled.
    Resolving = 1,
    // Cells fall into the empty slots below them.
    Settling = 2,
    // New cells come in; a possible move is made sure of; the move ends.
    Refilling = 3,
    OpponentThinking = 4,
};

} // namespace Dudi
