// The match grid and its rules: it owns the cells, turns the player's clicks and the
// computer opponent's choices into swaps and shots, and runs once per update the state
// machine that resolves a move: remove runs of three or more, let cells fall, bring new
// cells in from the level's weighted pool, make sure a move is left, pass the turn.
// The board it plays on answers through BoardHost; what is seen and heard goes to a
// PresentationSink. Positions are logical units of the 1024 x 768 screen.
#pragma once

#include "game/rules/CCell.h"
#include "game/rules/CellConfig.h"
#include "game/rules/CellManagerSettings.h"
#include "game/rules/CellManagerState.h"
#include "game/rules/CellPair.h"

#include "game/rules/CRandomPool.h"
#include "core/Vector2.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Dudi
{

class BoardHost;
class PresentationSink;

class CCellManager
{
public:
    // Reads the grid's settings from the level file and builds the grid.
    CCellManager(BoardHost& host, PresentationSink& presentation, const std::string& levelFile);
    // Builds the grid from settings already read; levelFile names them in messages.
    CCellManager(BoardHost& host, PresentationSink& presentation,
                 const CellManagerSettings& settings, const std::string& levelFile);
    ~CCellManager();
    CCellManager(const CCellManager&) = delete;
    CCellManager& operator=(const CCellManager&) = delete;

    // Settings and cell kinds.
    // The level file's grid sections; a file that cannot be read gives the defaults.
    static CellManagerSettings LoadSettings(const std::string& levelFile);
    // One cell file, ids left at -1; a file that cannot be read gives the defaults.
    static CellConfig LoadCellConfig(const std::string& path);
    // The cached config of a path, read and given its ids on first use.
    const CellConfig& GetConfig(const std::string& path);
    // Names and paths share one numbering; a new text gets the next number.
    int GetKindId(const std::string& text);
    // Cells on the grid read from that path.
    int CountKind(const std::string& path);
    // Raises the pool weights of the dynamic-difficulty configs for a restarted level.
    void ScaleDynamicDifficulty(int restarts);
    const CellManagerSettings& GetSettings() const { return mSettings; }

    // The grid. Slots outside it read as empty and ignore writes.
    CCell* GetCell(int col, int row) const;
    // Puts a cell into a slot; a cell already there is removed first.
    void SetCell(int col, int row, std::unique_ptr<CCell> cell);
    // The first cell, columns outer and rows inner, strictly containing the point.
    CCell* CellAt(int x, int y) const;
    bool AllSettled() const;
    bool IsFreeCell(int col, int row) const;
    CellManagerState GetState() const { return mState; }
    void SetState(CellManagerState state) { mState = state; }
    CCell* GetSelected() const { return mSelected; }
    const CellPair& GetHintAny() const { return mHintAny; }
    const CellPair& GetHintOxygen() const { return mHintOxygen; }
    const std::vector<CCell*>& GetToolPreview() const { return mToolPreview; }
    // Cells falling out through the bottom, still drawn until they are gone.
    const std::vector<std::unique_ptr<CCell>>& GetDyingCells() const { return mDyingCells; }

    // Once per update while the board shows play.
    void Update();
    // After the player confirmed the no-moves dialog: new kinds until a move exists.
    void Reshuffle();

    // Input, in screen pixels; click codes 1 and 2 left, -1 right, 3 middle.
    void OnClick(int x, int y, int clickCode);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y, int clickCode);
    // The cells the tool would hit around the cell under the logical point.
    std::vector<CCell*> GetShotCells(int x, int y, int tool) const;

    // Move search: a swap of two neighbours that lines up cells of the kind ("any" for
    // every kind); the gap cell first, its partner second. Outputs stay untouched when
    // nothing is found.
    bool FindHorizontalMove(const std::string& kind, CellPair& move) const;
    bool FindVerticalMove(const std::string& kind, CellPair& move) const;
    bool FindHorizontalFourMove(const std::string& kind, CellPair& move) const;
    bool FindVerticalFourMove(const std::string& kind, CellPair& move) const;
    // Kind-and-direction combinations that still have a line-of-three move.
    int CountMoves() const;

    // Matches.
    // The cells to remove now, column by column, top to bottom.
    bool FindKills(std::vector<CCell*>& cells) const;
    bool HasSomethingToKill() const;
    // Reports every run and cross on the grid to its effects; the longest run.
    int ScanRuns();
    // The lengths across and down of a cross through the cell, (0, 0) when either is
    // below 3; skip is the number of equal cells to its right.
    std::pair<int, int> MeasureRuns(int col, int row, int& skip) const;
    // "any", a kind name, "locked" or "birth_coin"; null when no cell fits.
    CCell* FindCellOfKind(const std::string& kind) const;
    // Every cell of the grid fades away: the level is won and its found object shows.
    void FadeOutCells();
    // Turns up to count cells of the kind into coins that live six seconds.
    void SpawnCoins(const std::string& name, int count);

    // The computer opponent's choice of a shot or a swap; false when it found neither.
    bool ChooseAiMove();
    const CellPair& GetOpponentPair() const { return mOpponentPair; }
    const std::vector<CCell*>& GetOpponentShot() const { return mOpponentShot; }
    bool IsOpponentShooting() const { return mOpponentShoots; }

    bool IsPlayerMove() const { return !mLastMoverOpponent; }
    bool IsPlayerTurn() const { return !mOpponentTurn; }
    bool HasAi() const { return mSettings.hasOpponent; }
    // Every cell of the kind was placed by the level: neither the pool nor a bonus brings
    // one, so those left stand in view on the grid.
    bool OnlyPlacedCellsOfKind(const std::string& kind);
    float GetIdleTime() const { return mIdleTime; }
    // A hint already shown stays unless forced.
    void ResetIdleTimer(bool force);
    int GetCombo() const { return mCombo; }
    // Where the end-of-move effect shows: the board sets the centre of each cell the
    // player collects.
    void SetEffectPos(const Vector2& position) { mEffectPos = position; }

    // For the cells.
    BoardHost& GetHost() { return mHost; }
    PresentationSink& GetPresentation() { return mPresentation; }
    // A part to be brought down has passed out of the grid: it is credited.
    void CollectPartLeft(CCell* cell);

private:
    enum class Direction
    {
        Across,
        Down,
    };

    void CheckGridSettings();
    void BuildPool();
    int Index(int col, int row) const { return col + row * mSettings.cols; }
    // The grid slot holding the cell; null when the grid does not hold it.
    std::unique_ptr<CCell>* Slot(CCell* cell);
    std::unique_ptr<CCell> NewCell(const std::string& path, int col, int row);

    // The one way a cell leaves the grid: every pointer to it is cleared, the slot
    // emptied. Null when the grid does not hold the cell.
    std::unique_ptr<CCell> TakeOut(CCell* cell);
    void ForgetCell(CCell* cell);
    // Taken out and deleted.
    void RemoveCell(CCell* cell);
    // Taken out to fall out of the screen, and deleted once it arrives.
    void SendOut(CCell* cell);
    // Board credit for each cell in turn; removed unless only a lock broke. A copy of
    // the list, since removing a cell takes it out of the manager's own lists.
    void DestroyCells(std::vector<CCell*> cells);

    std::string NextConfig(bool bonusAllowed);
    void RerollCells(const std::vector<CCell*>& cells);
    void RemoveInitialRuns(int& rerolls);
    void Refill(bool initial);
    void MaybeMakeCoinBearer(CCell* cell, const std::string& path);
    bool ApplyGravity();
    int LowestEmptyRow(int col, int row) const;
    // New kinds for the cells still coming in from above; keepPlaced spares the cells the
    // level file places.
    void RedrawIncomingCells(bool keepPlaced = false);
    bool IsPlaced(const CCell& cell) const;
    bool HasMovingTriple() const;
    bool FindAnyMove(CellPair& move) const;
    void FindOxygenMove();
    void StartSwap(CCell* first, CCell* second, float speed);
    // The player's swap is taken only on a grid that waits for a move and lies still.
    bool CanSwap() const;
    void SweepCells();
    void UpdateWaiting();
    // False when the update ends here: no move could be made and the dialog opened.
    bool UpdateRefilling();
    void ShowEndOfMoveEffect();
    void AdvanceOpponentCursor();
    void PassTurnToPlayer();
    void CarryOutAiMove();

    // Move search over windows of length cells along one direction; kindId -1 is any.
    bool FindMove(Direction direction, int length, int kindId, CellPair* move) const;
    // The run kind of the window at the anchor when a swap completes it, else -1.
    int WindowMove(Direction direction, int length, int col, int row, CellPair* move) const;
    int KindFilter(const std::string& kind) const;

    bool ScanKills(std::vector<CCell*>* cells) const;
    bool IsDue(const CCell& cell) const;
    void Resolve();
    void RunEffects(int length, const std::string& name, int col, int row);
    void PlayKillSounds(const std::vector<CCell*>& cells);
    std::vector<CCell*> GetExplosionCells(int col, int row) const;
    void Explode(int col, int row);
    void ApplyTurnRule(int longest);

    BoardHost& mHost;
    PresentationSink& mPresentation;
    std::string mLevelFile;
    CellManagerSettings mSettings;
    CRandomPool mPool;
    std::map<std::string, CellConfig> mConfigs;
    std::unordered_map<std::string, int> mKindIds;

    Vector2 mEffectPos{-100, -100};
    std::vector<std::unique_ptr<CCell>> mGrid;
    CCell* mSelected = nullptr;
    CellManagerState mState = CellManagerState::Waiting;
    std::deque<std::string> mBonusQueue;
    CellPair mMovePair;
    CellPair mHintAny;
    CellPair mHintOxygen;
    float mIdleTime = 0;
    std::vector<CCell*> mToolPreview;
    std::vector<CCell*> mOpponentShot;
    bool mScatSoundPlaying = false;
    bool mMoveDecisionPending = false;
    bool mOpponentTurn = false;
    CellPair mOpponentPair;
    bool mOpponentShoots = false;
    float mThinkTimer = 0;
    bool mLastMoverOpponent = false;
    int mClickX = 0;
    int mClickY = 0;
    bool mMouseDown = false;
    int mCombo = 0;
    std::vector<std::unique_ptr<CCell>> mDyingCells;
    float mOpponentCursorFrame = 0;
};

} // namespace Dudi
