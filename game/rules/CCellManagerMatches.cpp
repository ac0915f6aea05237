// Finding and removing the cells of a move: runs of three or more, clicked and expired
// cells; the measured runs with their effects, shot charges and bonus cells; removal
// sounds, explosions, the combo and the turn rule; the searches for a cell of a kind and
// the coins a clicked bearer spawns.
#include "game/rules/CCellManager.h"

#include "game/rules/BoardHost.h"
#include "game/rules/PresentationSink.h"

#include "core/MersenneTwister.h"

#include <algorithm>
#include <map>

namespace Dudi
{

namespace
{

// Speed of the swap that undoes a move which removes nothing.
constexpr float kSwapBackSpeed = 500;
// Number of random slots SpawnCoins tries; slots can repeat, so fewer than count coins may come
// out.
constexpr int kSpawnCoinTries = 501;
const char* const kCoinConfig = "data/cells/coin.xml";
// Cursor shown while the player holds the turn.
const char* const kPointerCursor = "images/cursors/pointer.png";

// Empty slots, stones and parts never take part in a run.
bool TakesPartInRuns(const CCell* cell)
{
    return cell != nullptr && !cell->GetConfig().stone && !cell->GetConfig().collectPart;
}

// Kinds compare by id; an empty or off-grid slot matches nothing, which ends a run at the grid's
// edge.
bool SameKind(const CCell* first, const CCell* second)
{
    return first != nullptr && second != nullptr &&
           first->GetConfig().kindId == second->GetConfig().kindId;
}

// Windows overlap, so the same cell is met many times, and the linear search keeps each one only
// once.
void AppendOnce(std::vector<CCell*>& cells, CCell* cell)
{
    if (std::find(cells.begin(), cells.end(), cell) == cells.end())
        cells.push_back(cell);
}

} // namespace

// Collected cells, and timed cells whose time has run out, are removed even when they are in no
// run.
bool CCellManager::IsDue(const CCell& cell) const
{
    return cell.GetConfig().collected || (cell.GetConfig().timed && cell.GetTimeLeft() <= 0);
}

// One scan serves both callers: without an output list it stops at the first cell to remove. Every
// slot starts one window of three across and one down; a window running off the grid holds nulls
// and never matches.
bool CCellManager::ScanKills(std::vector<CCell*>* cells) const
{
    if (cells != nullptr)
        cells->clear();
    for (int col = 0; col < mSettings.cols; ++col)
    {
        for (int row = 0; row < mSettings.rows; ++row)
        {
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}})
            {
                CCell* window[3];
                for (int i = 0; i < 3; ++i)
                {
                    window[i] = GetCell(col + dx * i, row + dy * i);
                    // A due cell counts in any window that holds it, whether or not that window is
                    // a run.
                    if (window[i] != nullptr && IsDue(*window[i]))
                    {
                        if (cells == nullptr)
                            return true;
                        AppendOnce(*cells, window[i]);
                    }
                }
                if (TakesPartInRuns(window[0]) && TakesPartInRuns(window[1]) &&
                    TakesPartInRuns(window[2]) && SameKind(window[0], window[1]) &&
                    SameKind(window[1], window[2]))
                {
                    if (cells == nullptr)
                        return true;
                    for (CCell* cell : window)
                        AppendOnce(*cells, cell);
                }
            }
        }
    }
    return cells != nullptr && !cells->empty();
}

bool CCellManager::FindKills(std::vector<CCell*>& cells) const
{
    return ScanKills(&cells);
}

bool CCellManager::HasSomethingToKill() const
{
    return ScanKills(nullptr);
}

// With nothing to remove, a complete swap is undone and the grid settles. Otherwise runs are
// measured first, while every cell still stands on the grid, and exploding swap cells are noted by
// position before the cells are removed.
void CCellManager::Resolve()
{
    std::vector<CCell*> kills;
    if (!FindKills(kills))
    {
        if (mMovePair.IsComplete())
            StartSwap(mMovePair.first, mMovePair.second, kSwapBackSpeed);
        mMovePair = CellPair();
        mState = CellManagerState::Settling;
        return;
    }
    const int longest = ScanRuns();
    PlayKillSounds(kills);
    std::vector<std::pair<int, int>> explosions;
    for (CCell* cell : {mMovePair.first, mMovePair.second})
    {
        if (cell != nullptr && cell->GetConfig().explosion)
        {
            explosions.emplace_back(cell->GetCol(), cell->GetRow());
            mPresentation.PlaySound("SOUND_SCAT_KILLED", 0);
        }
    }
    DestroyCells(kills);
    for (const auto& [col, row] : explosions)
        Explode(col, row);
    // The combo grows by one for each three cells a player's resolve removes, so 7 cells add 2.
    if (!mOpponentTurn)
        mCombo += static_cast<int>(kills.size()) / 3;
    if (mSettings.hasOpponent)
        ApplyTurnRule(longest);
    mMovePair = CellPair();
    mState = CellManagerState::Settling;
}

// While a move's decision is pending, its first resolve passes the turn when the longest run is 3
// or less. A longer run, in that resolve or in any cascade after it, gives the turn to whoever
// moved last: a player's swap that makes a run of 4 keeps the player's turn.
void CCellManager::ApplyTurnRule(int longest)
{
    if (mMoveDecisionPending)
    {
        if (longest <= 3)
            mOpponentTurn = !mOpponentTurn;
        mMoveDecisionPending = false;
        if (!mOpponentTurn)
            mPresentation.SetCursorImage(kPointerCursor);
    }
    if (longest <= 3)
        return;
    if (mLastMoverOpponent)
    {
        mOpponentTurn = true;
        // The opponent's cursor image is chosen by the whole-number part of mOpponentCursorFrame.
        mPresentation.SetCursorImage("image_ai_cursor_" +
                                     std::to_string(static_cast<int>(mOpponentCursorFrame)));
    }
    else
    {
        mOpponentCursorFrame = 0;
        mOpponentTurn = false;
        mPresentation.SetCursorImage(kPointerCursor);
    }
}

// Each run is reported at its last cell, first down every column and then across every row;
// RunEffects drops runs of one. name holds the kind of the last run that grew past one, and each
// finishing run is reported with it.
int CCellManager::ScanRuns()
{
    int longest = 1;
    const auto report = [this, &longest](int length, const std::string& name, int col, int row)
    {
        longest = std::max(longest, length);
        RunEffects(length, name, col, row);
    };
    std::string name;
    for (int col = 0; col < mSettings.cols; ++col)
    {
        int length = 1;
        for (int row = 0; row < mSettings.rows; ++row)
        {
            CCell* cell = GetCell(col, row);
            if (SameKind(cell, GetCell(col, row - 1)))
            {
                ++length;
                name = cell->GetConfig().name;
                continue;
            }
            report(length, name, col, row - 1);
            length = 1;
        }
        report(length, name, col, mSettings.rows - 1);
    }
    for (int row = 0; row < mSettings.rows; ++row)
    {
        int length = 1;
        CCell* previous = nullptr;
        for (int col = 0; col < mSettings.cols; ++col)
        {
            CCell* cell = GetCell(col, row);
            if (cell == nullptr)
            {
                report(length, name, col - 1, row);
                length = 1;
                previous = nullptr;
                continue;
            }
            // Each cell is tried as the centre of a cross: three across and three down through it
            // report one run of 5 at that cell.
            int skip = 0;
            const auto [across, down] = MeasureRuns(col, row, skip);
            if (across >= 3 && down >= 3)
            {
                // A cross of an L, T or plus: its cells across are not counted again.
                report(across + down - 1, cell->GetConfig().name, col, row);
                col += skip;
                continue;
            }
            if (SameKind(previous, cell))
            {
                ++length;
                name = cell->GetConfig().name;
            }
            else
            {
                report(length, name, col - 1, row);
                length = 1;
            }
            previous = cell;
        }
        report(length, name, mSettings.cols - 1, row);
    }
    return longest;
}

// Counts equal kinds outward from the cell on each side; the vertical count is skipped once the
// horizontal one falls short of 3.
std::pair<int, int> CCellManager::MeasureRuns(int col, int row, int& skip) const
{
    const CCell* cell = GetCell(col, row);
    const auto count = [this, cell, col, row](int dx, int dy)
    {
        int equal = 0;
        while (SameKind(cell, GetCell(col + dx * (equal + 1), row + dy * (equal + 1))))
            ++equal;
        return equal;
    };
    skip = count(1, 0);
    const int across = 1 + skip + count(-1, 0);
    if (across < 3)
        return {0, 0};
    const int down = 1 + count(0, 1) + count(0, -1);
    if (down < 3)
        return {0, 0};
    return {across, down};
}

// Emitters start at areaX plus col times cellSize, and likewise for y. Every reported run longer
// than one charges the shot of whoever moved last. It also queues the bonus config of each rule
// whose count equals the length and whose name is the run's or any.
void CCellManager::RunEffects(int length, const std::string& name, int col, int row)
{
    if (length <= 1)
        return;
    const float x = static_cast<float>(mSettings.areaX + col * mSettings.cellSize);
    const float y = static_cast<float>(mSettings.areaY + row * mSettings.cellSize);
    if (length == 4)
        mPresentation.StartEmitter("particles/four.psi", "IMAGE_PARTICLE_FOUR", ImageFrom::Resource,
                                   x, y);
    else if (length == 5)
        mPresentation.StartEmitter("particles/five.psi", "IMAGE_PARTICLE_FIVE", ImageFrom::Resource,
                                   x, y);
    else if (length >= 6)
        mPresentation.StartEmitter("particles/six.psi", "IMAGE_PARTICLE_SIX", ImageFrom::Resource,
                                   x, y);
    if (mLastMoverOpponent)
        mHost.AddAiShotCharge(length);
    else
        mHost.AddPlayerShotCharge(length);
    for (const BonusRule& rule : mSettings.bonuses)
    {
        if (rule.count == length && (rule.collectName == name || rule.collectName == "any"))
            mBonusQueue.push_back(rule.bonusConfig);
    }
}

// Sounds follow the removed cells per kind, not per run: two runs of three of one kind count 6 and
// play the six sound. Oxygen also gets its own sound, and three or fewer cells of another kind
// choose a sound by whether the side holding the turn still needs that kind.
void CCellManager::PlayKillSounds(const std::vector<CCell*>& cells)
{
    std::map<std::string, int> counts;
    for (const CCell* cell : cells)
        ++counts[cell->GetConfig().name];
    for (const auto& [name, count] : counts)
    {
        if (name == "oxygen")
            mPresentation.PlaySound("SOUND_KILL_OXYGEN", 0);
        if (count == 4)
            mPresentation.PlaySound("SOUND_KILL_FOUR", 0);
        else if (count == 5)
            mPresentation.PlaySound("SOUND_KILL_FIVE", 0);
        else if (count > 5)
            mPresentation.PlaySound("SOUND_KILL_SIX", 0);
        else if (name != "oxygen")
        {
            const bool needed =
                mOpponentTurn ? mHost.AiNeedsKind(name) : mHost.PlayerNeedsKind(name);
            if (needed)
                mPresentation.PlaySound("SOUND_KILL_NEED", 0.2f);
            else
                mPresentation.PlaySound("SOUND_KILL_ANY", 0);
        }
    }
}

// Returns the 3 x 3 block around the slot, the slot itself included; off-grid and empty slots are
// left out.
std::vector<CCell*> CCellManager::GetExplosionCells(int col, int row) const
{
    static const int kAround[9][2] = {{1, 0},  {-1, 0}, {1, -1}, {-1, -1}, {1, 1},
                                      {-1, 1}, {0, 1},  {0, -1}, {0, 0}};
    std::vector<CCell*> cells;
    for (const auto& offset : kAround)
    {
        if (CCell* cell = GetCell(col + offset[0], row + offset[1]))
            cells.push_back(cell);
    }
    return cells;
}

void CCellManager::Explode(int col, int row)
{
    for (CCell* cell : GetExplosionCells(col, row))
    {
        // Stones and parts withstand a blast, as does any cell for which the host's CellDestroyed
        // returns false.
        if (cell->GetConfig().collectPart || cell->GetConfig().stone ||
            !mHost.CellDestroyed(cell, false))
            continue;
        const Vector2 centre = cell->GetCenter();
        // The effect is drawn from the cell before RemoveCell deletes it.
        mPresentation.AddEffect(cell->GetImage(), centre.x, centre.y, cell->GetFrameRect());
        mHost.AddScatParticles(cell);
        RemoveCell(cell);
    }
}

// Searches column by column, top to bottom, so any returns the first cell found in that order.
CCell* CCellManager::FindCellOfKind(const std::string& kind) const
{
    for (int col = 0; col < mSettings.cols; ++col)
    {
        for (int row = 0; row < mSettings.rows; ++row)
        {
            CCell* cell = GetCell(col, row);
            if (cell == nullptr)
                continue;
            const CellConfig& config = cell->GetConfig();
            if (config.name == kind || kind == "any" || (kind == "locked" && config.locked) ||
                (kind == "birth_coin" && config.birthCoins != 0))
                return cell;
        }
    }
    return nullptr;
}

void CCellManager::SpawnCoins(const std::string& name, int count)
{
    if (count < 1)
        return;
    int converted = 0;
    for (int attempt = 0; attempt < kSpawnCoinTries && converted < count; ++attempt)
    {
        // A random slot may repeat or be empty; coin bearers, locked cells and cells of other
        // kinds are passed over.
        const int col = static_cast<int>(Rand(static_cast<unsigned>(mSettings.cols)));
        const int row = static_cast<int>(Rand(static_cast<unsigned>(mSettings.rows)));
        CCell* cell = GetCell(col, row);
        if (cell == nullptr || cell->GetConfig().name != name ||
            cell->GetConfig().birthCoins != 0 || cell->GetConfig().locked)
            continue;
        // A copy of the cached coin config, made timed, replaces the cell's kind where it stands.
        CellConfig coin = GetConfig(kCoinConfig);
        coin.timed = true;
        cell->SetConfig(coin);
        ++converted;
    }
}

} // namespace Dudi
