// A player for the game run in this process: the first move the move search finds,
// clicked with the mouse as a person would, and the dialogs of a level answered as they
// come, until the match board leaves play.
#pragma once

#include "GameRun.h"

#include "game/board/CSimpleBoard.h"
#include "game/boards/CCellManager.h"

namespace game_testing
{

// The first move the move search finds, clicked with the mouse; false while the grid
// does not wait for the player.
inline bool ClickAMove(GameRun& run, Dudi::CSimpleBoard* board)
{
    using namespace Dudi;
    CCellManager* cells = board->GetCellManager();
    if (board->GetState() != MatchBoardState::Playing || board->IsPaused() ||
        cells->GetState() != CellManagerState::Waiting || !cells->AllSettled() ||
        !cells->IsPlayerTurn())
        return false;
    CellPair move;
    if (!cells->FindHorizontalMove("any", move) && !cells->FindVerticalMove("any", move))
        return false;
    for (CCell* cell : {move.first, move.second})
    {
        const Vector2 centre = cell->GetCenter();
        run.Click(board->mX + int(centre.x), board->mY + int(centre.y));
    }
    return true;
}

// Plays until the board leaves Playing, closing the help bubbles and the no-moves
// dialog on the way; false when the updates run out first.
inline bool PlayOut(GameRun& run, Dudi::CSimpleBoard* board, int maxUpdates)
{
    using namespace Dudi;
    for (int i = 0; i < maxUpdates && board->GetState() == MatchBoardState::Playing; ++i)
    {
        if (run.app.FindDialog(DialogId::NoTurns) || run.app.FindDialog(DialogId::Help))
            run.Key(platform::VirtualKey::Space);
        ClickAMove(run, board);
        run.Updates(1);
    }
    return board->GetState() != MatchBoardState::Playing;
}

} // namespace game_testing
