/*
 * Plays a match board through its mouse: Step updates the board, first unpausing and reshuffling
 * when the no-moves dialog is open, and moves only when the board plays unpaused and the cell
 * manager waits, settled, on the player's turn, clicking the two cells of the first horizontal
 * move, else of the first vertical one.
 */
#include "AutoPlayer.h"

#include "game/boards/CSimpleBoard.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"

namespace autoplay
{

void Click(Dudi::CSimpleBoard& board, const Dudi::CCell& cell)
{
    const Dudi::Vector2 centre = cell.GetCenter();
    board.MouseDown(int(centre.x), int(centre.y), 1);
    board.MouseUp(int(centre.x), int(centre.y), 1);
}

bool Step(Dudi::CSimpleBoard& board, bool noMovesDialogOpen)
{
    if (noMovesDialogOpen)
    {
        board.SetPaused(false);
        board.ReshuffleCells();
    }
    board.Update();
    Dudi::CCellManager* cells = board.GetCellManager();
    if (board.GetState() != Dudi::MatchBoardState::Playing || board.IsPaused() ||
        cells->GetState() != Dudi::CellManagerState::Waiting || !cells->AllSettled() ||
        !cells->IsPlayerTurn())
        return false;
    Dudi::CellPair move;
    if (!cells->FindHorizontalMove("any", move) && !cells->FindVerticalMove("any", move))
        return false;
    Click(board, *move.first);
    Click(board, *move.second);
    return true;
}

} // namespace autoplay
