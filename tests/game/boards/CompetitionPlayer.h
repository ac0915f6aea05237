// A scripted player strong enough to race the computer opponent: it fires its most
// charged tool where it takes the most cells it still needs, and otherwise swaps for a
// line of four of a kind it needs (which keeps the turn), then for any line of four, then
// for three of a kind it needs, then for anything. It only decides; the caller clicks.
#pragma once

#include "game/boards/CSimpleBoard.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"

#include "widgets/ButtonWidget.h"

#include <set>
#include <string>

namespace board_testing
{

struct PlannedMove
{
    // 1 to 4 to fire that tool at target, 0 to swap.
    int tool = 0;
    Dudi::CCell* target = nullptr;
    Dudi::CellPair swap;
};

// Whether the grid waits for the player's move.
inline bool PlayersMoveDue(Dudi::CSimpleBoard& board)
{
    Dudi::CCellManager* cells = board.GetCellManager();
    return board.GetState() == Dudi::MatchBoardState::Playing && !board.IsPaused() &&
           cells->GetState() == Dudi::CellManagerState::Waiting && cells->AllSettled() &&
           cells->IsPlayerTurn();
}

// The highest tool whose button is enabled, 0 when none is.
inline int ChargedTool(const Dudi::CSimpleBoard& board)
{
    for (int tool = 4; tool >= 1; --tool)
    {
        const Dudi::ButtonWidget* button = board.GetToolButton(tool);
        if (button != nullptr && button->mVisible && !button->mDisabled)
            return tool;
    }
    return 0;
}

// False when the grid does not wait for the player or offers nothing.
inline bool PlanMove(Dudi::CSimpleBoard& board, PlannedMove& plan)
{
    if (!PlayersMoveDue(board))
        return false;
    Dudi::CCellManager* cells = board.GetCellManager();
    const Dudi::CellManagerSettings& settings = cells->GetSettings();
    std::set<std::string> needed;
    for (int col = 0; col < settings.cols; ++col)
    {
        for (int row = 0; row < settings.rows; ++row)
        {
            const Dudi::CCell* cell = cells->GetCell(col, row);
            if (cell != nullptr && board.PlayerNeedsKind(cell->GetConfig().name))
                needed.insert(cell->GetConfig().name);
        }
    }

    plan = PlannedMove();
    if (const int tool = ChargedTool(board))
    {
        int best = 0;
        for (int col = 0; col < settings.cols; ++col)
        {
            for (int row = 0; row < settings.rows; ++row)
            {
                Dudi::CCell* cell = cells->GetCell(col, row);
                if (cell == nullptr)
                    continue;
                const Dudi::Vector2 centre = cell->GetCenter();
                int taken = 0;
                for (const Dudi::CCell* hit :
                     cells->GetShotCells(int(centre.x), int(centre.y), tool))
                    taken += needed.count(hit->GetConfig().name) != 0 ? 1 : 0;
                if (taken > best)
                {
                    best = taken;
                    plan.tool = tool;
                    plan.target = cell;
                }
            }
        }
        if (plan.tool != 0)
            return true;
    }

    Dudi::CellPair& swap = plan.swap;
    for (const std::string& kind : needed)
    {
        if (cells->FindHorizontalFourMove(kind, swap) || cells->FindVerticalFourMove(kind, swap))
            return true;
    }
    if (cells->FindHorizontalFourMove("any", swap) || cells->FindVerticalFourMove("any", swap))
        return true;
    for (const std::string& kind : needed)
    {
        if (cells->FindHorizontalMove(kind, swap) || cells->FindVerticalMove(kind, swap))
            return true;
    }
    return cells->FindHorizontalMove("any", swap) || cells->FindVerticalMove("any", swap);
}

} // namespace board_testing
