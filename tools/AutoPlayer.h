// The simplest player a match board can have: it always makes the first move the move
// search offers, across before down, and confirms the no-moves dialog at once. The board
// tests win levels with it and level_difficulty measures the levels by it.
#pragma once

namespace Dudi
{
class CCell;
class CSimpleBoard;
} // namespace Dudi

namespace autoplay
{

// Clicks the centre of a cell, as the mouse would.
void Click(Dudi::CSimpleBoard& board, const Dudi::CCell& cell);

// One update of the board. When noMovesDialogOpen, the player first confirms that dialog
// as its OK button does: the grid is reshuffled and play goes on. After the update, when
// the grid waits for the player's move, makes the first move found. True when it moved.
bool Step(Dudi::CSimpleBoard& board, bool noMovesDialogOpen);

} // namespace autoplay
