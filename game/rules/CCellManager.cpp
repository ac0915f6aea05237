// Building the grid, the grid accessors and the one way cells leave it.
#include "game/rules/CCellManager.h"

#include "game/rules/BoardHost.h"
#include "game/rules/ConfigFile.h"
#include "game/rules/PresentationSink.h"

#include <algorithm>

namespace Dudi
{

namespace
{

// Rerolls of cells in runs during construction, shared by the run removal and the
// search for a grid with a move.
constexpr int kMaxConstructionRerolls = 50;
// Whole new grids drawn while looking for one with a move.
constexpr int kMaxConstructionRedraws = 100;

const char* const kOxygenConfig = "data/cells/oxygen.xml";
const char* const kScatSound = "SOUND_SCAT_SELECTED";

} // namespace

// The settings are read from the level file by LoadSettings, then the main constructor builds the
// grid.
CCellManager::CCellManager(BoardHost& host, PresentationSink& presentation,
                           const std::string& levelFile)
    : CCellManager(host, presentation, LoadSettings(levelFile), levelFile)
{
}

CCellManager::CCellManager(BoardHost& host, PresentationSink& presentation,
                           const CellManagerSettings& settings, const std::string& levelFile)
    : mHost(host), mPresentation(presentation), mLevelFile(levelFile), mSettings(settings)
{
    CheckGridSettings();
    BuildPool();
    // The pool is built before Refill draws from it. The grid holds one slot per cell, e.g. 72 for
    // 8 columns and 9 rows.
    mGrid.resize(static_cast<size_t>(mSettings.cols * mSettings.rows));
    Refill(true);
    // Placed first, so that the runs and the move below are those of the grid as played.
    for (const CellPlacement& placement : mSettings.collectCells)
    {
        if (CCell* cell = GetCell(placement.x, placement.y))
            cell->SetConfig(GetConfig(placement.config));
    }

    // Shared by every call below, so the limit of 50 rerolls holds for the whole construction, not
    // for each redraw.
    int rerolls = 0;
    RemoveInitialRuns(rerolls);
    int redraws = 0;
    // Each pass draws new incoming cells and rerolls their runs again, until a move exists or 100
    // redraws are spent.
    while (!FindAnyMove(mHintAny))
    {
        if (++redraws > kMaxConstructionRedraws)
        {
            // The no-moves dialog of the first refill takes over.
            ReportFileProblem("Level file", mLevelFile, "no grid with a move could be drawn");
            break;
        }
        RedrawIncomingCells(true);
        mState = CellManagerState::Resolving;
        RemoveInitialRuns(rerolls);
    }

    // A stone in the bottom row would leave at once.
    for (int col = 0; col < mSettings.cols; ++col)
    {
        CCell* cell = GetCell(col, mSettings.rows - 1);
        if (cell != nullptr && cell->GetConfig().stone && !IsPlaced(*cell))
            cell->SetConfig(GetConfig(kOxygenConfig));
    }
    // Runs left over, such as those made only of the level's own cells, are resolved at the start
    // of play.
    if (HasSomethingToKill())
        mState = CellManagerState::Resolving;
}

CCellManager::~CCellManager()
{
    // A looping sound still playing is stopped with the manager.
    if (mScatSoundPlaying)
        mPresentation.SetLoopingSound(kScatSound, false);
}

void CCellManager::RemoveInitialRuns(int& rerolls)
{
    std::vector<CCell*> kills;
    // It stops when no run is left, when only placed cells form the runs, or when the reroll limit
    // is spent, which can leave a run on the grid. Each round counts one reroll, however many
    // cells it changes.
    while (rerolls < kMaxConstructionRerolls && FindKills(kills))
    {
        // The level's own cells stay; a run of them alone is resolved in play.
        kills.erase(std::remove_if(kills.begin(), kills.end(),
                                   [this](const CCell* cell) { return IsPlaced(*cell); }),
                    kills.end());
        if (kills.empty())
            return;
        RerollCells(kills);
        ++rerolls;
    }
}

bool CCellManager::IsPlaced(const CCell& cell) const
{
    // Matched by slot, so any cell standing on a placed slot counts as placed.
    return std::any_of(mSettings.collectCells.begin(), mSettings.collectCells.end(),
                       [&cell](const CellPlacement& placement)
                       { return placement.x == cell.GetCol() && placement.y == cell.GetRow(); });
}

void CCellManager::RerollCells(const std::vector<CCell*>& cells)
{
    // Each cell object stays; only its kind is drawn again, through NextConfig.
    for (CCell* cell : cells)
        cell->SetConfig(GetConfig(NextConfig(false)));
}

CCell* CCellManager::GetCell(int col, int row) const
{
    // Null also for an empty slot in range.
    if (col < 0 || col >= mSettings.cols || row < 0 || row >= mSettings.rows)
        return nullptr;
    return mGrid[Index(col, row)].get();
}

void CCellManager::SetCell(int col, int row, std::unique_ptr<CCell> cell)
{
    // Out of range, the cell passed in is deleted with its pointer.
    if (col < 0 || col >= mSettings.cols || row < 0 || row >= mSettings.rows)
        return;
    if (CCell* old = GetCell(col, row))
        RemoveCell(old);
    mGrid[Index(col, row)] = std::move(cell);
}

CCell* CCellManager::CellAt(int x, int y) const
{
    // The first cell holding the point, column by column. Points on an edge between cells hit
    // none.
    for (int col = 0; col < mSettings.cols; ++col)
    {
        for (int row = 0; row < mSettings.rows; ++row)
        {
            CCell* cell = GetCell(col, row);
            if (cell != nullptr && cell->Contains(static_cast<float>(x), static_cast<float>(y)))
                return cell;
        }
    }
    return nullptr;
}

bool CCellManager::AllSettled() const
{
    // Empty slots count as settled.
    return std::all_of(mGrid.begin(), mGrid.end(),
                       [](const auto& cell) { return cell == nullptr || cell->IsSettled(); });
}

bool CCellManager::IsFreeCell(int col, int row) const
{
    return std::any_of(mSettings.freeCells.begin(), mSettings.freeCells.end(),
                       [col, row](const CellPlacement& hole)
                       { return hole.x == col && hole.y == row; });
}

void CCellManager::ResetIdleTimer(bool force)
{
    // Without force, an idle time that has reached 5 is kept.
    if (force || mIdleTime < 5)
        mIdleTime = 0;
}

std::unique_ptr<CCell>* CCellManager::Slot(CCell* cell)
{
    const int col = cell->GetCol();
    const int row = cell->GetRow();
    // The slot of the cell's own column and row is tried first. Otherwise the whole grid is
    // searched; the result is null when the cell is in none of its slots.
    if (GetCell(col, row) == cell)
        return &mGrid[Index(col, row)];
    const auto found = std::find_if(mGrid.begin(), mGrid.end(),
                                    [cell](const auto& slot) { return slot.get() == cell; });
    return found == mGrid.end() ? nullptr : &*found;
}

std::unique_ptr<CCell> CCellManager::NewCell(const std::string& path, int col, int row)
{
    // The cell starts on slot (0, 0) of a grid at (0, 0), and each setter places it again, so it
    // ends at rest on its slot.
    auto cell = std::make_unique<CCell>(this, GetConfig(path));
    cell->SetColRow(col, row);
    cell->SetSize(mSettings.cellSize);
    cell->SetOrigin(mSettings.areaX, mSettings.areaY);
    return cell;
}

void CCellManager::ForgetCell(CCell* cell)
{
    if (mSelected == cell)
        mSelected = nullptr;
    // Every pointer the manager holds to the cell is cleared, then the host lets go of its own,
    // before the cell is deleted or leaves.
    for (CellPair* pair : {&mMovePair, &mHintAny, &mHintOxygen, &mOpponentPair})
    {
        if (pair->Holds(cell))
            *pair = CellPair();
    }
    for (std::vector<CCell*>* list : {&mToolPreview, &mOpponentShot})
        list->erase(std::remove(list->begin(), list->end(), cell), list->end());
    mHost.CellRemoved(cell);
}

std::unique_ptr<CCell> CCellManager::TakeOut(CCell* cell)
{
    std::unique_ptr<CCell>* slot = Slot(cell);
    // A cell not in the grid is neither forgotten nor returned.
    if (slot == nullptr)
        return nullptr;
    ForgetCell(cell);
    // The slot is left empty.
    return std::move(*slot);
}

void CCellManager::RemoveCell(CCell* cell)
{
    // The returned pointer is dropped, which deletes the cell.
    TakeOut(cell);
}

void CCellManager::SendOut(CCell* cell)
{
    std::unique_ptr<CCell> leaving = TakeOut(cell);
    if (leaving == nullptr)
        return;
    leaving->FallOut();
    // The dying cells own it while it falls off the screen.
    mDyingCells.push_back(std::move(leaving));
}

// Taken by value, so a list that ForgetCell edits, such as mToolPreview, can be passed without
// breaking the loop. A cell whose lock only broke stays on the grid.
void CCellManager::DestroyCells(std::vector<CCell*> cells)
{
    for (CCell* cell : cells)
    {
        if (mHost.CellDestroyed(cell, true))
            RemoveCell(cell);
    }
}

void CCellManager::CollectPartLeft(CCell* cell)
{
    // Only the credit is wanted here: the answer is not used, and the cell is not removed by this
    // call.
    mHost.CellDestroyed(cell, true);
}

} // namespace Dudi
