/*
 * Moves one picture across the screen as a swimmer. Each crossing starts off one side at a random
 * height and ends off the other within 100 units of that height, with a fresh copy of the picture
 * that is flipped for leftward crossings. Update steers toward the target plus a dodge offset,
 * flees a nearby mouse by speeding up and sidestepping, and advances the animation cel. Draw
 * scales and rotates the current cel to the heading. Positions are in layout units and are scaled
 * by gUIScale only when drawing or reading the mouse.
 */
#include "CSwimmer.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "graphics/AnimInfo.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/Transform.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{

namespace
{

constexpr float kPi = 3.14159265f;

} // namespace

CSwimmer::CSwimmer(DudiAppBase* app, Image* image) : mApp(app), mSourceImage(image)
{
    PickTarget();
    mSpeed = float(Rand(50u) + 15);
    if (image && (image->mNumCols > 1 || image->mNumRows > 1))
    {
        mStartCel = int(Rand(unsigned(CelCount())));
        mAnimPosition = float(mStartCel);
    }
    mScale = mScaleMin + Rand(mScaleMax - mScaleMin);
}

CSwimmer::~CSwimmer() = default;

void CSwimmer::Release()
{
    // Frees the crossing's copy; Draw then draws nothing until PickTarget makes another.
    mOwnImage.reset();
}

void CSwimmer::SetScaleRange(float minimum, float maximum, bool layer)
{
    mScaleMin = minimum;
    mScaleMax = maximum;
    mLayer = layer;
    // The scale is rolled again at once within the new range; each crossing rolls it anew.
    mScale = mScaleMin + Rand(mScaleMax - mScaleMin);
}

bool CSwimmer::IsMoving() const
{
    const Vector2 d = mTarget - mPosition;
    // Squared distance over 5, so being within about 2.2 units counts as arrived.
    return d.x * d.x + d.y * d.y > 5;
}

int CSwimmer::CelCount() const
{
    if (!mSourceImage)
        return 1;
    return std::max(1, mSourceImage->mNumCols) * std::max(1, mSourceImage->mNumRows);
}

float CSwimmer::FrameDelay() const
{
    // A picture of several cels without animation information flaps at one cel an update.
    if (!mSourceImage || !mSourceImage->mAnimInfo || mSourceImage->mAnimInfo->mFrameDelay <= 0)
        return 1;
    return float(mSourceImage->mAnimInfo->mFrameDelay);
}

void CSwimmer::PickTarget()
{
    mScale = mScaleMin + Rand(mScaleMax - mScaleMin);
    // A fresh copy each crossing, with the old one freed, keeps flips from piling up: a mirrored
    // copy is flipped exactly once.
    mOwnImage.reset(mApp->DuplicateImage(mSourceImage));
    if (Rand(10u) < 6)
    {
        mApp->FlipImageHorizontally(mOwnImage.get());
        mMirrored = true;
        // Starts and ends 100 units beyond the 0 to 1024 layout width.
        mPosition.x = 1100;
        mTarget.x = -100;
    }
    else
    {
        mMirrored = false;
        mPosition.x = -100;
        mTarget.x = 1100;
    }
    mPosition.y = float(Rand(768u));
    mTarget.y = Clamp(float(Rand(768u)), mPosition.y - 100, mPosition.y + 100);
}

void CSwimmer::Update(float timeFactor, bool repick)
{
    const Vector2 toGoal = mTarget + mDodge - mPosition;
    const float distance = std::hypot(toGoal.x, toGoal.y);
    const Vector2 direction = NormalizeVector2(toGoal);
    // The normalised x can stray a hair past 1, where acos has no value.
    mHeading = std::acos(Clamp(direction.x, -1, 1)) + (mMirrored ? kPi : 0);
    if (direction.y > 0)
        mHeading = -mHeading;

    // The step uses the speed factor of the previous update; the factor changes below.
    const Vector2 step = direction * (mSpeedFactor * timeFactor * mSpeed / 100);
    bool mouseNear = false;
    if (const WidgetManager* widgets = mApp->mWidgetManager)
    {
        const Vector2 mouse(float(widgets->mLastMouseX) / gUIScale,
                            float(widgets->mLastMouseY) / gUIScale);
        const Vector2 away = mouse - mPosition;
        mouseNear = std::hypot(away.x, away.y) < 30;
        if (mouseNear)
            mDodge.y = Clamp(mDodge.y + (mouse.y < mPosition.y ? 10.0f : -10.0f), -100, 100);
    }
    if (mouseNear)
    {
        mSpeedFactor = Approach(mSpeedFactor, 5, 1);
    }
    else
    {
        mSpeedFactor = Approach(mSpeedFactor, 1, 0.05f);
        mDodge.y = Approach(mDodge.y, 0, 1);
    }

    // The dodge offset only bends the path; arrival lands on the plain target. Without repick the
    // swimmer then rests there, and IsMoving turns false.
    if (distance <= std::hypot(step.x, step.y))
    {
        mPosition = mTarget;
        if (repick)
            PickTarget();
    }
    else
    {
        mPosition = mPosition + step;
    }

    const float cels = float(CelCount());
    // Advances by speedFactor divided by the delay in cels: a delay of 4 at factor 1 gives a
    // quarter cel an update, and a fleeing swimmer at factor 5 flaps five times faster.
    mAnimPosition += 1 / (FrameDelay() / mSpeedFactor);
    while (mAnimPosition >= cels)
        mAnimPosition -= cels;
}

void CSwimmer::Draw(Graphics* g)
{
    if (!mOwnImage)
        return;
    const int columns = std::max(1, mOwnImage->mNumCols);
    const int cel = int(mAnimPosition);
    const int row = cel / columns;
    int column = cel - row * columns;
    if (mMirrored)
        column = columns - column - 1;
    const int width = mOwnImage->GetCelWidth();
    const int height = mOwnImage->GetCelHeight();
    const float s = gUIScale;
    Transform transform;
    transform.Scale(mScale * s, mScale * s);
    transform.RotateRad(mHeading);
    g->DrawImagePartTransformF(mOwnImage.get(), transform,
                               Rect(column * width, row * height, width, height), mPosition.x * s,
                               mPosition.y * s);
}

} // namespace Dudi
