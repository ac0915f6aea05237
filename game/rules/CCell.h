// One cell of the match grid: a kind of cell that belongs to a column and row, moves
// there by swaps and falls with a small landing bounce, waits above the grid before it
// is born, and answers hit tests. Positions are logical units, times seconds; the cell's
// update runs once per 10 ms update. Drawing reads its state; nothing here draws.
#pragma once

#include "game/rules/CellConfig.h"

#include "core/Rect.h"
#include "core/Vector2.h"

namespace Dudi
{

class Image;
class CCellManager;

class CCell
{
public:
    // The manager gives the cell its sounds, images and board; the cell starts at rest
    // on slot (0, 0) of a grid at (0, 0).
    CCell(CCellManager* manager, const CellConfig& config);
    CCell(const CCell&) = delete;
    CCell& operator=(const CCell&) = delete;

    // A new kind for the same cell; a timed config starts its six seconds again.
    void SetConfig(const CellConfig& config);
    const CellConfig& GetConfig() const { return mConfig; }
    // The clicked bearer of coins turns five cells of its kind into coins.
    void MakeCoinBearer() { mConfig.birthCoins = 5; }

    // Each places the cell on its slot at once.
    void SetSize(int size);
    void SetOrigin(int x, int y);
    void SetColRow(int col, int row);
    void SetBirthDelay(float seconds) { mBirthDelay = seconds; }

    Vector2 GetSlotPosition() const;
    // One cell above the grid's top edge.
    Vector2 GetSpawnPosition() const;
    // Speeds are hundredths of a unit per update.
    void MoveTo(int col, int row, float speed);
    void FallTo(int col, int row, float speed, bool fromAbove, bool bounce);
    // Leaves the grid downwards, out of the screen; the slot becomes (-1, -1).
    void FallOut();
    // The tail of a landing bounce already counts as settled.
    bool IsSettled() const { return !mMoving || mBouncePhase > 1; }
    bool IsMoving() const { return mMoving; }
    bool IsEntering() const { return mEntering; }

    int GetCol() const { return mCol; }
    int GetRow() const { return mRow; }
    int GetSize() const { return mSize; }
    Vector2 GetPosition() const { return {mX, mY}; }
    Vector2 GetCenter() const;
    // Strictly inside: a point on the edge belongs to neither cell.
    bool Contains(float x, float y) const;
    bool IsNeighbour(const CCell& other) const;
    float GetBirthDelay() const { return mBirthDelay; }
    // Six seconds minus the age for a timed cell, else 100.
    float GetTimeLeft() const;
    // Seconds since the cell was made, or since its timed config was set.
    float GetAge() const { return mAge; }

    Image* GetImage() const { return mImage; }
    bool IsMirrored() const { return mMirrored; }
    // The current cel of the cell's picture; the whole picture for a single cel, empty
    // without a picture.
    Rect GetFrameRect() const;

    // Highlighted for the current update only.
    void SetHighlight() { mHighlightRequested = true; }
    void Wiggle() { mWiggleRequested = true; }
    // A timed cell is taken as clicked in time and is removed at the next resolution.
    void Expire();
    void FlagCollected();
    void BreakLock();
    // A reshuffled cell fades in over a second; a won level's cells fade out over two.
    void StartReshuffleFade();
    void StartFadeOut() { mFadeOutClock = 0; }
    // The alpha a running fade draws the cell with, -1 without a fade.
    int GetFadeAlpha() const;

    void Update();
    // One step of the current movement; true when it arrived.
    bool StepMove();

    float GetSelectionAlpha() const { return mSelectionAlpha; }
    float GetSpin() const { return mSpin; }
    int GetStartFrame() const { return mStartFrame; }
    Vector2 GetWiggleOffset() const { return {mWiggleX, mWiggleY}; }

private:
    void PlaceAtSlot();
    // The picture of the config's kind.
    void FetchImage();
    // Whether a kind that may be mirrored draws this cell mirrored.
    void DrawMirroring();

    CCellManager* mManager;
    float mSelectionAlpha = 0;
    bool mHighlightRequested = false;
    int mCol = 0;
    int mRow = 0;
    int mSize = 60;
    int mOriginX = 0;
    int mOriginY = 0;
    bool mEntering = false;
    float mBirthDelay = 0;
    float mSpeed = 500;
    float mTopSpeed = 500;
    float mAge = 0;
    // 0 none, 1 to 4 the rise, drop, rise and drop of a landing.
    int mBouncePhase = 0;
    int mFallDistance = 0;
    CellConfig mConfig;
    bool mMoving = false;
    float mX = 0;
    float mY = 0;
    float mTargetX = 0;
    float mTargetY = 0;
    Image* mImage = nullptr;
    int mStartFrame = 0;
    bool mWiggleRequested = false;
    float mWiggleX = 0;
    float mWiggleY = 0;
    bool mMirrored = false;
    float mSpin = 0;
    float mFadeInProgress = 0;
    bool mFadingIn = false;
    // -1 while no fade-out runs.
    float mFadeOutClock = -1;
};

} // namespace Dudi
