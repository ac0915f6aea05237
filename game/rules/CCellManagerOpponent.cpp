// The computer opponent: its choice between a shot and a swap, by the kinds it is short
// of, and the move carried out once it has thought long enough.
#include "game/rules/CCellManager.h"

#include "game/rules/BoardHost.h"
#include "game/rules/PresentationSink.h"

#include "core/MersenneTwister.h"

namespace Dudi
{

namespace
{

// Picks and then plays the computer opponent's move. ChooseAiMove resets the opponent's state and
// builds an ordered list of cell kinds to aim at: oxygen when it runs low, then the goal kinds the
// host reports, then "any". With that list it either aims a shot at the first kind that has a cell
// on the grid, or it searches for a swap. CarryOutAiMove then fires the stored shot or starts the
// stored swap. In either case it moves the manager to Resolving. The two methods share
// mOpponentPair, mOpponentShot and mOpponentShoots.
constexpr float kOpponentSwapSpeed = 200;

} // namespace

bool CCellManager::ChooseAiMove()
{
    mPresentation.SetCursorImage("images/cursors/ai_turn.png");
    mOpponentPair = CellPair();
    mThinkTimer = 0;
    mOpponentShoots = false;
    mOpponentShot.clear();

    std::vector<std::string> candidates;
    // A shot is chosen only when the host allows one and the draw is above 70.
    const bool shoot = mHost.AiCanShoot() && Rand(100u) > 70;
    const float oxygen = mHost.GetOpponentOxygen();
    // Oxygen gets a lower bar when shooting. With oxygen at 30, a shot adds no "oxygen" entry
    // because 30 is not below 10, but a swap adds it first because 30 is below 50.
    if ((shoot && oxygen < 10) || (!shoot && oxygen < 50))
        candidates.push_back("oxygen");
    // Every shot looks at the goal kinds. A swap looks at them only when seeCoeff reaches the
    // draw.
    if (mSettings.seeCoeff >= static_cast<float>(Rand(100u)) || shoot)
        mHost.AiGoalKindsLeft(candidates);
    // "any" comes last, so it is used only after the kinds before it have found nothing.
    candidates.push_back("any");

    if (shoot)
    {
        for (const std::string& kind : candidates)
        {
            const CCell* target = FindCellOfKind(kind);
            // A kind with no cell on the grid is skipped. If no kind has a cell, control falls
            // through to the swap search with mOpponentShoots still false.
            if (target == nullptr)
                continue;
            const Vector2 centre = target->GetCenter();
            mOpponentShot = GetShotCells(static_cast<int>(centre.x), static_cast<int>(centre.y),
                                         mHost.GetAiShotLevel());
            mOpponentShoots = true;
            return true;
        }
    }
    for (const std::string& kind : candidates)
    {
        // A four-cell move is tried only when the draw is at or below seeFourCoeff, and always
        // before the ordinary move for the same kind.
        if (static_cast<float>(Rand(100u)) <= mSettings.seeFourCoeff &&
            (FindHorizontalFourMove(kind, mOpponentPair) ||
             FindVerticalFourMove(kind, mOpponentPair)))
            return true;
        if (FindHorizontalMove(kind, mOpponentPair) || FindVerticalMove(kind, mOpponentPair))
            return true;
    }
    return false;
}

void CCellManager::CarryOutAiMove()
{
    mLastMoverOpponent = true;
    if (mOpponentShoots)
    {
        if (!mOpponentShot.empty())
        {
            DestroyCells(mOpponentShot);
            mOpponentShot.clear();
            mPresentation.PlaySound("SOUND_SHOOT", 0);
            mHost.ClearAiShotCharge();
        }
    }
    else if (mOpponentPair.IsComplete())
    {
        StartSwap(mOpponentPair.first, mOpponentPair.second, kOpponentSwapSpeed);
    }
    // After a shot mOpponentPair is empty, so mMovePair is cleared as well.
    mMovePair = mOpponentPair;
    mOpponentPair = CellPair();
    mState = CellManagerState::Resolving;
}

} // namespace Dudi
