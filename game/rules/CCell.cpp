// The cell's placement, movement with its landing bounce, per-update state and queries.
#include "game/rules/CCell.h"

#include "game/rules/BoardHost.h"
#include "game/rules/CCellManager.h"
#include "game/rules/PresentationSink.h"

#include "core/MersenneTwister.h"
#include "core/StringHelpers.h"
#include "game/base/FloatHelpers.h"

#include <cmath>
#include <cstdlib>

namespace Dudi
{

namespace
{

// A cell falling out is let go once it is this far down, out of the screen.
constexpr float kFallOutY = 1000;
constexpr float kFallOutSpeed = 250;
// A part to be brought down is credited once it passes this height on its way out.
constexpr float kPartCreditY = 690;
// A timed cell's life in seconds. GetTimeLeft counts down from it.
constexpr float kTimedLifetime = 6;
// One update of Update and StepMove, which run once per 10 ms.
constexpr float kUpdateSeconds = 0.01f;

float Length(const Vector2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

int CelCount(const CelSheet& sheet)
{
    return sheet.cols * sheet.rows;
}

// Updates per cel; a picture of several cels without animation data shows each cel
// for one update.
int FrameDelay(const CelSheet& sheet)
{
    return sheet.frameDelay < 1 ? 1 : sheet.frameDelay;
}

int CelWidth(const CelSheet& sheet)
{
    return sheet.cols > 0 ? sheet.width / sheet.cols : sheet.width;
}

int CelHeight(const CelSheet& sheet)
{
    return sheet.rows > 0 ? sheet.height / sheet.rows : sheet.height;
}

} // namespace

// The picture is fetched before the cel count is read. A picture of several cels starts on a cel
// drawn at random, so that cells of one kind do not animate in step.
CCell::CCell(CCellManager* manager, const CellConfig& config) : mManager(manager), mConfig(config)
{
    PlaceAtSlot();
    FetchImage();
    const int cels = mImage == nullptr ? 0 : CelCount(mManager->GetHost().GetCelSheet(*mImage));
    if (cels > 1)
        mStartFrame = static_cast<int>(Rand(static_cast<unsigned>(cels)));
    DrawMirroring();
}

void CCell::SetConfig(const CellConfig& config)
{
    // FetchImage below gets the unmirrored picture again, so mirroring is drawn afresh for the new
    // kind.
    mMirrored = false;
    mConfig = config;
    FetchImage();
    if (mConfig.timed)
        mAge = 0;
    DrawMirroring();
}

void CCell::FetchImage()
{
    mImage = mManager->GetHost().GetResourceImage("IMAGE_CELL_" + StringToUpper(mConfig.name));
}

// Only a kind that may mirror, on some draws of Rand, is mirrored. The mirrored picture is the
// host's copy, shared per kind, and it replaces the cell's picture only when there is one.
void CCell::DrawMirroring()
{
    if (!mConfig.canMirror || Rand(100u) <= 50)
        return;
    mMirrored = true;
    if (mImage != nullptr)
        mImage = mManager->GetHost().GetMirroredImage(mConfig.name, mImage);
}

void CCell::SetSize(int size)
{
    mSize = size;
    PlaceAtSlot();
}

void CCell::SetOrigin(int x, int y)
{
    mOriginX = x;
    mOriginY = y;
    PlaceAtSlot();
}

void CCell::SetColRow(int col, int row)
{
    mCol = col;
    mRow = row;
    PlaceAtSlot();
}

void CCell::PlaceAtSlot()
{
    const Vector2 slot = GetSlotPosition();
    mX = slot.x;
    mY = slot.y;
}

// Size 60, origin (100, 50), column 2 and row 3 give (220, 230); the spawn position of that cell
// is (220, -10).
Vector2 CCell::GetSlotPosition() const
{
    return {static_cast<float>(mOriginX + mSize * mCol),
            static_cast<float>(mOriginY + mSize * mRow)};
}

Vector2 CCell::GetSpawnPosition() const
{
    return {static_cast<float>(mOriginX + mSize * mCol), static_cast<float>(mOriginY - mSize)};
}

// Only the target is set, so the cell travels from where it stands, at full speed and without a
// bounce.
void CCell::MoveTo(int col, int row, float speed)
{
    mSpeed = speed;
    mTopSpeed = speed;
    mCol = col;
    mRow = row;
    const Vector2 target = GetSlotPosition();
    mTargetX = target.x;
    mTargetY = target.y;
    mMoving = true;
}

// The fall starts at half speed, and StepMove brings the speed toward mTopSpeed. mFallDistance is
// the rows fallen; from above, it is the spawn-to-slot distance in cells, e.g. from y -10 to 230
// at size 60 gives 4.
void CCell::FallTo(int col, int row, float speed, bool fromAbove, bool bounce)
{
    mSpeed = speed / 2;
    mTopSpeed = speed;
    mFallDistance = std::abs(row - mRow);
    mCol = col;
    mRow = row;
    const Vector2 target = GetSlotPosition();
    mTargetX = target.x;
    mTargetY = target.y;
    if (fromAbove)
    {
        const Vector2 spawn = GetSpawnPosition();
        mX = spawn.x;
        mY = spawn.y;
        mFallDistance = static_cast<int>(Length({mTargetX - mX, mTargetY - mY}) / mSize);
        mEntering = true;
    }
    mMoving = true;
    if (bounce)
        mBouncePhase = 1;
}

void CCell::FallOut()
{
    mSpeed = kFallOutSpeed;
    mTopSpeed = kFallOutSpeed;
    mFallDistance = static_cast<int>(std::fabs(mY - kFallOutY));
    // A column below 0 is what StepMove takes as a part on its way out.
    mCol = -1;
    mRow = -1;
    mTargetX = mX;
    mTargetY = kFallOutY;
    mMoving = true;
    // A bounce left over from the landing would carry the cell back up to the slot
    // (-1, -1) once it is out of the screen.
    mBouncePhase = 0;
}

Vector2 CCell::GetCenter() const
{
    // Integer halving: a size of 61 puts the centre 30 units in.
    const float half = static_cast<float>(mSize / 2);
    return {mX + half, mY + half};
}

bool CCell::Contains(float x, float y) const
{
    return x > mX && x < mX + mSize && y > mY && y < mY + mSize;
}

bool CCell::IsNeighbour(const CCell& other) const
{
    // Only the four side neighbours count; diagonal cells are at distance 2.
    return std::abs(mCol - other.mCol) + std::abs(mRow - other.mRow) == 1;
}

float CCell::GetTimeLeft() const
{
    // The age keeps rising, so the result goes below zero after six seconds: age 7 gives -1.
    return mConfig.timed ? kTimedLifetime - mAge : 100.0f;
}

Rect CCell::GetFrameRect() const
{
    if (mImage == nullptr)
        return Rect();
    BoardHost& host = mManager->GetHost();
    const CelSheet sheet = host.GetCelSheet(*mImage);
    const int cels = CelCount(sheet);
    if (cels <= 1)
        return Rect(0, 0, sheet.width, sheet.height);
    const int updates = host.GetUpdateCount();
    // 4 columns by 2 rows, a delay of 5, 37 updates and start cel 3 give (7 + 3) % 8 = 2, so
    // column 2 of row 0. Mirrored, this becomes column 1, and with a width of 200 that is Rect(50,
    // 0, 50, height).
    const int cel = (updates / FrameDelay(sheet) + mStartFrame) % cels;
    int col = cel % sheet.cols;
    const int row = cel / sheet.cols;
    if (mMirrored)
        col = sheet.cols - col - 1;
    const int width = CelWidth(sheet);
    const int height = CelHeight(sheet);
    return Rect(col * width, row * height, width, height);
}

void CCell::Expire()
{
    if (!mConfig.timed)
        return;
    mConfig.timerStarted = true;
    // The time left becomes 0 at once.
    mAge = kTimedLifetime;
}

void CCell::FlagCollected()
{
    mConfig.collected = true;
    mManager->GetPresentation().PlaySound("SOUND_SELECTION", 0);
}

void CCell::BreakLock()
{
    mManager->GetPresentation().PlaySound("SOUND_BREAK_LOCK", 0);
    mConfig.locked = false;
}

void CCell::StartReshuffleFade()
{
    mFadingIn = true;
    mFadeInProgress = 0;
}

int CCell::GetFadeAlpha() const
{
    // A fade-in wins over a fade-out.
    if (mFadingIn)
        return static_cast<int>(Clamp(mFadeInProgress * 255, 0.0f, 255.0f));
    // The alpha falls 125 per second: 130 after one second, and 0 a little after two.
    if (mFadeOutClock >= 0)
        return static_cast<int>(Clamp(255 - mFadeOutClock * 125, 0.0f, 255.0f));
    return -1;
}

void CCell::Update()
{
    // It rises 25 per update, so it reaches 255 after 11 updates. The request is cleared each
    // update, so SetHighlight must be called every update to keep it.
    mSelectionAlpha = Clamp(mSelectionAlpha + (mHighlightRequested ? 25.0f : -25.0f), 0.0f, 255.0f);
    mHighlightRequested = false;
    if (mFadingIn)
    {
        mFadeInProgress += kUpdateSeconds;
        if (mFadeInProgress > 1)
            mFadingIn = false;
    }
    if (mFadeOutClock >= 0)
        mFadeOutClock += kUpdateSeconds;
    // The age and the fades advance even while the cell waits to be born.
    mAge += kUpdateSeconds;
    if (mBirthDelay > 0)
    {
        mBirthDelay -= kUpdateSeconds;
        if (mBirthDelay <= 0)
            mManager->GetPresentation().PlaySound("SOUND_BIRTH", 0);
        // An unborn cell neither wiggles, spins nor moves. The birth sound plays on the update the
        // delay crosses zero.
        return;
    }
    if (mWiggleRequested)
    {
        // A fresh offset is drawn for each update a wiggle is asked for; without a request, the
        // cell sits back on its place.
        mWiggleX = 2 - Rand(4.0f);
        mWiggleY = 2 - Rand(4.0f);
        mWiggleRequested = false;
    }
    else
    {
        mWiggleX = 0;
        mWiggleY = 0;
    }
    mSpin += kUpdateSeconds;
    if (mMoving && StepMove())
        mMoving = false;
}

bool CCell::StepMove()
{
    // Only on the way out: a part resting low in a tall grid is not credited.
    if (mConfig.collectPart && mY > kPartCreditY && mCol < 0)
    {
        // The part jumps to its target and its movement ends.
        mManager->CollectPartLeft(this);
        mX = mTargetX;
        mY = mTargetY;
        return true;
    }
    const Vector2 distance{mTargetX - mX, mTargetY - mY};
    // A step is a hundredth of the speed in units: at speed 500, 5 units per update.
    const Vector2 step = NormalizeVector2(distance) * (mSpeed / 100);
    // The speed is brought toward the top speed in smaller amounts while a landing bounce runs.
    mSpeed = Approach(mSpeed, mTopSpeed, mBouncePhase != 0 ? 5.0f : 20.0f);
    // Within one step of the target, the cell snaps onto it instead of overshooting.
    if (Length(distance) > Length(step))
    {
        mX += step.x;
        mY += step.y;
        return false;
    }
    mX = mTargetX;
    mY = mTargetY;
    mEntering = false;
    if (mBouncePhase == 0)
        return true;
    // The landing: up 3 (2 after a fall of one row), back to the slot, up 1, back again,
    // each from a standstill.
    mSpeed = 0;
    if (mBouncePhase == 1)
        mTargetY -= mFallDistance <= 1 ? 2 : 3;
    else if (mBouncePhase == 3)
        mTargetY -= 1;
    else
    {
        const Vector2 slot = GetSlotPosition();
        mTargetX = slot.x;
        mTargetY = slot.y;
    }
    // After phase 4 the cell is back on its slot and the phase is 0, so the next arrival ends the
    // move. From phase 2 on, IsSettled already reports settled.
    mBouncePhase = mBouncePhase == 4 ? 0 : mBouncePhase + 1;
    return false;
}

} // namespace Dudi
