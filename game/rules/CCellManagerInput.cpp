// The player's hand on the grid: the hit patterns of the four shooting tools, clicks
// that select, swap, collect and shoot, and the drag from a selected cell.
#include "game/rules/CCellManager.h"

#include "game/rules/BoardHost.h"
#include "game/rules/PresentationSink.h"

#include <algorithm>
#include <cstdlib>

namespace Dudi
{

namespace
{

// Speed handed to StartSwap for each swap the player starts, by click or by drag.
constexpr float kPlayerSwapSpeed = 500;
// Pixels the pointer must travel from the click before a drag swaps.
constexpr int kDragDistance = 10;

// OnClick treats codes 1 and 2 alike, as select and swap; -1 and 3 only drop the selection, and
// any other code is ignored.
enum ClickCode
{
    kRightClick = -1,
    kLeftClick = 1,
    kDoubleClick = 2,
    kMiddleClick = 3,
};

} // namespace

// Finds the cell under the logical point, then gathers the tool's pattern around it. Tool 1 hits
// that cell alone, 2 adds its left and right neighbours, 3 takes its whole row, and 4 takes the 3
// x 3 block. Empty and off-grid slots are skipped by add, so tool 2 on column 0 gives at most two
// cells.
std::vector<CCell*> CCellManager::GetShotCells(int x, int y, int tool) const
{
    std::vector<CCell*> cells;
    const CCell* target = CellAt(x, y);
    if (target == nullptr)
        return cells;
    const int col = target->GetCol();
    const int row = target->GetRow();
    const auto add = [this, &cells](int c, int r)
    {
        if (CCell* cell = GetCell(c, r))
            cells.push_back(cell);
    };
    switch (tool)
    {
    case 1:
        add(col, row);
        break;
    case 2:
        add(col, row);
        add(col - 1, row);
        add(col + 1, row);
        break;
    case 3:
        for (int c = 0; c < mSettings.cols; ++c)
            add(c, row);
        break;
    case 4:
        for (int c = col - 1; c <= col + 1; ++c)
        {
            for (int r = row - 1; r <= row + 1; ++r)
                add(c, r);
        }
        break;
    default:
        break;
    }
    // Stones and parts are never hit, so the list can be empty while a cell lies under the point,
    // which OnClick treats as a refused shot.
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [](const CCell* cell) {
                                   return cell->GetConfig().stone || cell->GetConfig().collectPart;
                               }),
                cells.end());
    return cells;
}

void CCellManager::OnClick(int x, int y, int clickCode)
{
    if (mOpponentTurn)
        return;
    if (clickCode == kRightClick || clickCode == kMiddleClick)
    {
        mSelected = nullptr;
        return;
    }
    if (clickCode != kLeftClick && clickCode != kDoubleClick)
        return;
    // Screen pixels divided by the UI scale give logical units: at scale 2, a click at x 300 reads
    // as 150.
    const float scale = mHost.GetUIScale();
    const int logicalX = static_cast<int>(x / scale);
    const int logicalY = static_cast<int>(y / scale);
    const int tool = mHost.GetArmedTool();

    // Coins are taken at once, even while cells still fall.
    if (!AllSettled() && tool == 0)
    {
        // A timed cell expires and a coin bearer is flagged right away, then the click goes on
        // through the code below.
        if (CCell* cell = CellAt(logicalX, logicalY))
        {
            if (cell->GetConfig().timed)
                cell->Expire();
            if (cell->GetConfig().birthCoins != 0)
                cell->FlagCollected();
        }
    }
    // The logical click point is kept for MouseMove, which swaps only once the pointer has moved
    // far enough from it.
    mMouseDown = true;
    mClickX = logicalX;
    mClickY = logicalY;
    CCell* clicked = CellAt(logicalX, logicalY);

    if (tool != 0)
    {
        // An armed tool shoots at the mouse position read from the host, not at the click, and the
        // shot counts as the player's move.
        mLastMoverOpponent = false;
        int mouseX = 0;
        int mouseY = 0;
        mHost.GetMousePosition(mouseX, mouseY);
        const int aimX = static_cast<int>(mouseX / scale);
        const int aimY = static_cast<int>(mouseY / scale);
        mToolPreview = GetShotCells(aimX, aimY, tool);
        // With nothing to hit, the host hears of a refused shot only when a stone or part lies
        // there, and the tool stays armed.
        if (mToolPreview.empty())
        {
            if (CellAt(aimX, aimY) != nullptr)
                mHost.ShotRefused();
            return;
        }
        // The hit cells are credited and removed, and Resolving lets the next update deal with the
        // runs and gaps they leave.
        DestroyCells(mToolPreview);
        mSelected = nullptr;
        mState = CellManagerState::Resolving;
        mHost.SetArmedTool(0);
        mPresentation.PlaySound("SOUND_SHOOT", 0);
        mHost.ClearPlayerShotCharge();
        return;
    }
    if (clicked == nullptr)
        return;
    const CellConfig& config = clicked->GetConfig();
    if (config.stone || config.locked)
        return;
    // A timed cell drops any selection, so it reaches the last branch and expires.
    if (config.timed)
        mSelected = nullptr;
    if (mSelected != nullptr)
    {
        // A neighbour is swapped when CanSwap allows it; any other cell becomes the new selection,
        // and if it bears coins it is collected as a move.
        if (clicked->IsNeighbour(*mSelected))
        {
            if (!CanSwap())
                return;
            // Resolve reads this pair to swap the cells back when the move removes nothing.
            mMovePair = {mSelected, clicked};
            mLastMoverOpponent = false;
            StartSwap(mSelected, clicked, kPlayerSwapSpeed);
            mSelected = nullptr;
        }
        else
        {
            mSelected = clicked;
            mPresentation.PlaySound("SOUND_SELECTION", 0);
            if (config.birthCoins == 0)
                return;
            clicked->FlagCollected();
            mLastMoverOpponent = false;
        }
    }
    else if (config.birthCoins != 0)
    {
        clicked->FlagCollected();
        mLastMoverOpponent = false;
    }
    else
    {
        if (config.timed)
            clicked->Expire();
        else
        {
            mSelected = clicked;
            mPresentation.PlaySound("SOUND_SELECTION", 0);
        }
        return;
    }
    // Reached after a swap or a coin collection: the move resolves on the next update, and
    // ApplyTurnRule decides whose turn follows.
    mState = CellManagerState::Resolving;
    mMoveDecisionPending = true;
}

bool CCellManager::CanSwap() const
{
    // A swap started while a move still resolves or cells still move would be
    // resolved together with the first one.
    return mState == CellManagerState::Waiting && AllSettled();
}

// Drag from the selected cell while the button is held; it starts only once |dx| + |dy| reaches 10
// logical units.
void CCellManager::MouseMove(int x, int y)
{
    if (!mMouseDown || mSelected == nullptr)
        return;
    const float scale = mHost.GetUIScale();
    const int dx = static_cast<int>(x / scale) - mClickX;
    const int dy = static_cast<int>(y / scale) - mClickY;
    if (std::abs(dx) + std::abs(dy) < kDragDistance)
        return;
    const Vector2 centre = mSelected->GetCenter();
    const int size = mSettings.cellSize;
    CCell* target = nullptr;
    // One axis must be more than three times the other: dx 12 with dy 3 swaps across, while dx 8
    // with dy 6 swaps nothing. The partner is the cell one cellSize away from the selected cell's
    // centre.
    if (3 * std::abs(dy) < std::abs(dx))
        target = CellAt(static_cast<int>(centre.x) + (dx <= 0 ? -size : size),
                        static_cast<int>(centre.y));
    else if (3 * std::abs(dx) < std::abs(dy))
        target = CellAt(static_cast<int>(centre.x),
                        static_cast<int>(centre.y) + (dy <= 0 ? -size : size));
    if (target == nullptr || target->GetConfig().locked || target->GetConfig().stone || !CanSwap())
        return;
    mMovePair = {mSelected, target};
    mLastMoverOpponent = false;
    StartSwap(mSelected, target, kPlayerSwapSpeed);
    mSelected = nullptr;
    mState = CellManagerState::Resolving;
    mMoveDecisionPending = true;
}

// Only code 1 releases the drag, so a double-click code leaves it held.
void CCellManager::MouseUp(int, int, int clickCode)
{
    if (clickCode == kLeftClick)
        mMouseDown = false;
}

} // namespace Dudi
