// The per-update state machine of a move: the sweep of the cells, the player's and the
// opponent's waiting, gravity, the refill with its possible-move guarantee and the end
// of the move; swaps and reshuffles.
#include "game/rules/CCellManager.h"

#include "game/rules/BoardHost.h"
#include "game/rules/PresentationSink.h"

#include <algorithm>

namespace Dudi
{

namespace
{

// Runs the per-update state machine of a move. Update sweeps the cells, handles Waiting and
// OpponentThinking, then goes through Refilling, Settling and Resolving in that order within one
// call. So a Settling pass that ends in Resolving can resolve in the same update, while one that
// ends in Refilling waits for the next update. Refilling drops new cells, keeps them out of runs
// within a bound and makes sure a move exists. It then returns to Resolving for a cascade or to
// Waiting when the move is over. Swaps, gravity and reshuffles change mGrid at once, while the
// cells' own motion catches up over later updates.
constexpr float kUpdateSeconds = 0.01f;
constexpr float kGravitySpeed = 500;
// New cells in a column are staggered. For example, the third new cell waits 0.2.
constexpr float kBirthDelayStep = 0.1f;
// A refill redraws the new cells that would land in runs at most this often: a count, not
// a time, so that a demo's playback deals the same cells on any machine at any speed.
constexpr int kMaxRedrawsPerRefill = 50;
// Searches for a move after new runs fell in, and after the move is over.
constexpr int kCascadeMoveTries = 52;
constexpr int kEndMoveTries = 51;
constexpr int kMaxReshuffles = 100;
// Coin bearers appear only while this few kinds and directions still have a move.
constexpr int kCoinBearerMoveLimit = 2;
// A new cell becomes a coin bearer only when more than four cells of its file are on the grid and
// at most two moves remain.
constexpr int kCoinBearerKindCount = 4;

const char* const kScatSound = "SOUND_SCAT_SELECTED";

} // namespace

void CCellManager::Update()
{
    // The looping sound is switched only when the wanted state changes, not on every update.
    const bool scatWanted = mSelected != nullptr && mSelected->GetConfig().explosion;
    if (scatWanted != mScatSoundPlaying)
    {
        mPresentation.SetLoopingSound(kScatSound, scatWanted);
        mScatSoundPlaying = scatWanted;
    }
    if (mOpponentShoots)
    {
        for (CCell* cell : mOpponentShot)
            cell->Wiggle();
    }
    SweepCells();

    if (mState != CellManagerState::Waiting)
        mIdleTime = 0;
    else
    {
        // While waiting, nothing more happens once either side has reached its goals.
        if (mHost.PlayerGoalsReached() || (mSettings.hasOpponent && mHost.AiGoalsReached()))
            return;
        UpdateWaiting();
    }
    if (mState == CellManagerState::OpponentThinking)
    {
        AdvanceOpponentCursor();
        mThinkTimer += kUpdateSeconds;
        if (mThinkTimer >= mSettings.thinkTime)
            CarryOutAiMove();
    }
    // A false result means no move could be found: the no-turns dialog has been shown and this
    // update ends.
    if (mState == CellManagerState::Refilling && !UpdateRefilling())
        return;
    if (mState == CellManagerState::Settling && !ApplyGravity())
        mState = HasSomethingToKill() ? CellManagerState::Resolving : CellManagerState::Refilling;
    if (mState == CellManagerState::Resolving && AllSettled())
        Resolve();
}

void CCellManager::SweepCells()
{
    if (mSelected != nullptr)
        mSelected->SetHighlight();
    if (mOpponentPair.first != nullptr)
        mOpponentPair.first->SetHighlight();
    // A dying cell is updated until it stops moving and is then erased. erase returns the next
    // iterator, so no cell is skipped.
    for (auto dying = mDyingCells.begin(); dying != mDyingCells.end();)
    {
        (*dying)->Update();
        if ((*dying)->IsMoving())
            ++dying;
        else
            dying = mDyingCells.erase(dying);
    }
    bool timeUp = false;
    for (const auto& cell : mGrid)
    {
        if (cell == nullptr)
            continue;
        cell->Update();
        // When any grid cell's time runs out, the state is forced to Resolving, whatever the state
        // was before.
        timeUp = timeUp || cell->GetTimeLeft() <= 0;
    }
    if (!timeUp)
        return;
    if (mState == CellManagerState::OpponentThinking)
    {
        // The thought is dropped with the swap it chose: a coin running out decides no
        // turn, and the opponent chooses again once the grid has settled.
        mMoveDecisionPending = false;
        mOpponentPair = CellPair();
        mOpponentShot.clear();
        mOpponentShoots = false;
    }
    mState = CellManagerState::Resolving;
}

void CCellManager::UpdateWaiting()
{
    if (mOpponentTurn)
    {
        AdvanceOpponentCursor();
        // The opponent chooses only after every cell has settled. Until then it just animates its
        // cursor.
        if (!AllSettled())
            return;
        if (!ChooseAiMove())
        {
            PassTurnToPlayer();
            return;
        }
        // Only a swap leaves a decision pending. A shot does not.
        if (!mOpponentShoots)
            mMoveDecisionPending = true;
        mState = CellManagerState::OpponentThinking;
        return;
    }
    mIdleTime += kUpdateSeconds;
    int mouseX = 0;
    int mouseY = 0;
    mHost.GetMousePosition(mouseX, mouseY);
    const float scale = mHost.GetUIScale();
    // The mouse position is divided by the UI scale into grid-space coordinates. The preview is
    // rebuilt on every update.
    mToolPreview = GetShotCells(static_cast<int>(mouseX / scale), static_cast<int>(mouseY / scale),
                                mHost.GetArmedTool());
    for (CCell* cell : mToolPreview)
        cell->Wiggle();
}

bool CCellManager::UpdateRefilling()
{
    Refill(false);
    if (HasSomethingToKill())
    {
        // Keeps new cells from landing in runs, within a bound.
        for (int redraw = 0; redraw < kMaxRedrawsPerRefill && HasMovingTriple(); ++redraw)
            RedrawIncomingCells();
        bool found = false;
        // Each failed search redraws the entering cells and tries again, up to 52 times.
        for (int attempt = 0; attempt < kCascadeMoveTries && !found; ++attempt)
        {
            found = FindAnyMove(mHintAny);
            if (!found)
            {
                RedrawIncomingCells();
                mState = CellManagerState::Resolving;
            }
        }
        if (!found)
        {
            mHost.ShowNoTurnsDialog();
            return false;
        }
        FindOxygenMove();
        // The new runs are removed as a cascade of the same move.
        mState = CellManagerState::Resolving;
        return true;
    }

    // With no runs left, the move ends: the effect plays, the combo resets and the hints clear.
    // Each failed move search then redraws the entering cells and sets Resolving. A move found
    // after a redraw returns true with the state still Resolving, so the redrawn cells are
    // resolved first.
    ShowEndOfMoveEffect();
    mCombo = 0;
    mState = CellManagerState::Waiting;
    mHintAny = CellPair();
    mHintOxygen = CellPair();
    for (int attempt = 0; attempt < kEndMoveTries; ++attempt)
    {
        FindOxygenMove();
        if (FindAnyMove(mHintAny))
            return true;
        RedrawIncomingCells();
        mState = CellManagerState::Resolving;
    }
    mHost.ShowNoTurnsDialog();
    return false;
}

void CCellManager::ShowEndOfMoveEffect()
{
    const ComboThresholds thresholds = mHost.GetComboThresholds();
    const float combo = static_cast<float>(mCombo);
    int effect = 0;
    // Example with thresholds 2, 5 and 8: a combo of 3 gives effect 1, 5 gives 2 and 9 gives 3. A
    // combo of 2 gives nothing, because the first bound is strict.
    if (thresholds.first < combo && combo < thresholds.second)
        effect = 1;
    else if (thresholds.second <= combo && combo < thresholds.third)
        effect = 2;
    else if (combo >= thresholds.third)
        effect = 3;
    if (effect == 0)
        return;
    const std::string number = std::to_string(effect);
    mPresentation.StartEmitter("particles/cool_" + number + ".psi",
                               "images/particles/cool_" + number, ImageFrom::File, mEffectPos.x,
                               mEffectPos.y);
    mPresentation.PlaySound("SOUND_COOL_" + number, 0);
}

bool CCellManager::FindAnyMove(CellPair& move) const
{
    // Vertical moves are searched only when no horizontal move exists.
    return FindHorizontalMove("any", move) || FindVerticalMove("any", move);
}

void CCellManager::FindOxygenMove()
{
    if (!FindHorizontalMove("oxygen", mHintOxygen))
        FindVerticalMove("oxygen", mHintOxygen);
}

void CCellManager::StartSwap(CCell* first, CCell* second, float speed)
{
    const int firstCol = first->GetCol();
    const int firstRow = first->GetRow();
    const int secondCol = second->GetCol();
    const int secondRow = second->GetRow();
    first->MoveTo(secondCol, secondRow, speed);
    second->MoveTo(firstCol, firstRow, speed);
    // The grid slots swap at once, so mGrid already shows the swapped layout while the cells are
    // still moving.
    std::swap(mGrid[Index(firstCol, firstRow)], mGrid[Index(secondCol, secondRow)]);
    mPresentation.PlaySound("SOUND_MOVE", 0);
}

bool CCellManager::ApplyGravity()
{
    bool moved = false;
    // First, stone and collectPart cells in the bottom row leave the board. The second pass goes
    // from the second-lowest row upward, so lower cells fall first and open up room.
    const int bottom = mSettings.rows - 1;
    for (int col = 0; col < mSettings.cols; ++col)
    {
        CCell* cell = GetCell(col, bottom);
        if (cell != nullptr && (cell->GetConfig().stone || cell->GetConfig().collectPart))
        {
            SendOut(cell);
            moved = true;
        }
    }
    for (int col = 0; col < mSettings.cols; ++col)
    {
        for (int row = bottom - 1; row >= 0; --row)
        {
            CCell* cell = GetCell(col, row);
            // A hole below a cell stops it from falling, just as an occupied slot does.
            if (cell == nullptr || GetCell(col, row + 1) != nullptr || IsFreeCell(col, row + 1))
                continue;
            moved = true;
            const CellConfig& config = cell->GetConfig();
            // A stone or collectPart cell about to reach the bottom row leaves the board instead
            // of falling.
            if ((config.stone || config.collectPart) && row + 1 == bottom)
            {
                SendOut(cell);
                continue;
            }
            // For example: a cell at row 2, with rows 3 and 4 empty and a hole at row 5, falls to
            // row 4.
            const int target = LowestEmptyRow(col, row);
            cell->FallTo(col, target, kGravitySpeed, false, true);
            mGrid[Index(col, target)] = std::move(mGrid[Index(col, row)]);
        }
    }
    // Update stays in Settling until a pass moves nothing.
    return moved;
}

int CCellManager::LowestEmptyRow(int col, int row) const
{
    while (row + 1 < mSettings.rows && GetCell(col, row + 1) == nullptr &&
           !IsFreeCell(col, row + 1))
        ++row;
    return row;
}

void CCellManager::Refill(bool initial)
{
    for (int col = 0; col < mSettings.cols; ++col)
    {
        int newInColumn = 0;
        // The column is walked bottom-up, so the lowest gap gets no delay and the delays grow
        // upward.
        for (int row = mSettings.rows - 1; row >= 0; --row)
        {
            if (GetCell(col, row) != nullptr || IsFreeCell(col, row))
                continue;
            const std::string path = NextConfig(true);
            std::unique_ptr<CCell> cell = NewCell(path, col, row);
            cell->FallTo(col, row, kGravitySpeed, true, true);
            cell->SetBirthDelay(kBirthDelayStep * static_cast<float>(newInColumn++));
            CCell* born = cell.get();
            mGrid[Index(col, row)] = std::move(cell);
            // Coin bearers are never made during the first fill or in a game with an opponent.
            if (!initial && !mSettings.hasOpponent)
                MaybeMakeCoinBearer(born, path);
        }
    }
}

void CCellManager::MaybeMakeCoinBearer(CCell* cell, const std::string& path)
{
    // The cheap tests first: the move count is the costly one.
    const CellConfig& config = cell->GetConfig();
    if (config.oxygen != 0 || config.bonus || config.locked ||
        CountKind(path) <= kCoinBearerKindCount)
        return;
    // Any timed cell or coin-birth cell on the grid blocks a new coin bearer.
    const bool coinsAround =
        std::any_of(mGrid.begin(), mGrid.end(),
                    [](const auto& other) {
                        return other != nullptr &&
                               (other->GetConfig().timed || other->GetConfig().birthCoins != 0);
                    });
    if (!coinsAround && CountMoves() <= kCoinBearerMoveLimit)
        cell->MakeCoinBearer();
}

void CCellManager::RedrawIncomingCells(bool keepPlaced)
{
    for (const auto& cell : mGrid)
    {
        // Only cells still entering can be redrawn. Bonus cells keep their config, and so do
        // placed cells when keepPlaced is set.
        if (cell != nullptr && !cell->IsSettled() && cell->IsEntering() &&
            !cell->GetConfig().bonus && !(keepPlaced && IsPlaced(*cell)))
            cell->SetConfig(GetConfig(NextConfig(false)));
    }
}

bool CCellManager::HasMovingTriple() const
{
    // A triple counts only if all three cells are unsettled and none is a stone or collectPart
    // cell, so runs among settled cells are not counted here.
    const auto moving = [this](int col, int row, int dx, int dy)
    {
        const CCell* cells[3];
        for (int i = 0; i < 3; ++i)
        {
            cells[i] = GetCell(col + dx * i, row + dy * i);
            if (cells[i] == nullptr || cells[i]->IsSettled() || cells[i]->GetConfig().stone ||
                cells[i]->GetConfig().collectPart)
                return false;
        }
        return cells[0]->GetConfig().kindId == cells[1]->GetConfig().kindId &&
               cells[1]->GetConfig().kindId == cells[2]->GetConfig().kindId;
    };
    for (int col = 0; col < mSettings.cols; ++col)
    {
        for (int row = 0; row < mSettings.rows; ++row)
        {
            if (moving(col, row, 1, 0) || moving(col, row, 0, 1))
                return true;
        }
    }
    return false;
}

void CCellManager::Reshuffle()
{
    CellPair move;
    for (int shuffle = 0; shuffle < kMaxReshuffles; ++shuffle)
    {
        for (const auto& cell : mGrid)
        {
            if (cell == nullptr)
                continue;
            const CellConfig& config = cell->GetConfig();
            // Bonus, collectPart and stone cells keep their config. The rest draw with bonuses not
            // allowed, so the bonus queue is left untouched.
            if (!config.bonus && !config.collectPart && !config.stone)
            {
                cell->SetConfig(GetConfig(NextConfig(false)));
                cell->StartReshuffleFade();
            }
        }
        // The shuffle stops at the first layout that has a move. After 100 tries the last layout
        // stays.
        if (FindAnyMove(move))
            return;
    }
}

void CCellManager::FadeOutCells()
{
    for (const auto& cell : mGrid)
    {
        if (cell != nullptr)
            cell->StartFadeOut();
    }
}

void CCellManager::AdvanceOpponentCursor()
{
    // The frame grows by 0.1 each update and is cut to an integer for the image name. So 2.5 shows
    // frame 2, and one full cycle of 36 frames takes 360 updates.
    mOpponentCursorFrame += 0.1f;
    if (mOpponentCursorFrame >= 36)
        mOpponentCursorFrame = 0;
    mPresentation.SetCursorImage("image_ai_cursor_" +
                                 std::to_string(static_cast<int>(mOpponentCursorFrame)));
}

void CCellManager::PassTurnToPlayer()
{
    mOpponentTurn = false;
    mMoveDecisionPending = false;
    mOpponentCursorFrame = 0;
    mPresentation.SetCursorImage("images/cursors/pointer.png");
}

} // namespace Dudi
