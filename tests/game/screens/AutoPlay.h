// A player for the game run in this process: the first move the move search finds,
// clicked with the mouse as a person would, and the dialogs of a level answered as they
// come, until the match board leaves play.
#pragma once

#include "GameRun.h"

#include "game/boards/CSimpleBoard.h"
#include "game/rules/CCellManager.h"

#include "core/Point.h"

#include <array>

namespace game_testing
{

// Where to click for the first move the move search finds: the two cells' centres on the
// screen; false while the grid does not wait for the player or has no move.
inline bool FindMoveClicks(Dudi::CSimpleBoard* board, std::array<Dudi::Point, 2>& clicks)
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
    const Vector2 first = move.first->GetCenter();
    const Vector2 second = move.second->GetCenter();
    clicks[0] = Point{board->mX + int(first.x), board->mY + int(first.y)};
    clicks[1] = Point{board->mX + int(second.x), board->mY + int(second.y)};
    return true;
}

// The first move the move search finds, clicked with the mouse; false while the grid
// does not wait for the player.
inline bool ClickAMove(GameRun& run, Dudi::CSimpleBoard* board)
{
    std::array<Dudi::Point, 2> clicks;
    if (!FindMoveClicks(board, clicks))
        return false;
    for (const Dudi::Point& click : clicks)
        run.Click(click.mX, click.mY);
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
