// A background sea creature: an animated picture that swims across the screen from one
// side to the other, turning its nose along its path, swerving away from the mouse
// pointer and starting a new crossing when it arrives. Boards, the main menu, the
// competition screen and the credits own swimmers. Positions are in layout units.
#pragma once

#include "core/Vector2.h"

#include <memory>

namespace Dudi
{

class DDImage;
class DudiAppBase;
class Graphics;
class Image;

class CSwimmer
{
public:
    // image: a cel grid, not owned; the swimmer draws from a copy of its own.
    CSwimmer(DudiAppBase* app, Image* image);
    ~CSwimmer();
    CSwimmer(const CSwimmer&) = delete;
    CSwimmer& operator=(const CSwimmer&) = delete;

    void SetScaleRange(float minimum, float maximum, bool layer);
    bool GetLayer() const { return mLayer; }
    bool IsMoving() const;
    // A new crossing from a random side at a random height.
    void PickTarget();
    // One update; timeFactor speeds the swim up, and without repick a swimmer that
    // arrives stays where it is.
    void Update(float timeFactor, bool repick);
    void Draw(Graphics* g);
    // Frees the own copy of the picture.
    void Release();

    DudiAppBase* mApp;
    std::unique_ptr<DDImage> mOwnImage; // mirrored while crossing from right to left
    Image* mSourceImage;
    Vector2 mPosition;
    Vector2 mTarget;
    Vector2 mDodge; // only y moves, within -100..100
    float mHeading = 0;
    float mSpeed = 0; // layout units per 100 updates
    int mStartCel = 0;
    float mSpeedFactor = 1;
    float mAnimPosition = 0; // in cels
    bool mMirrored = false;
    float mScale = 1;
    bool mLayer = true;
    float mScaleMin = 0.8f;
    float mScaleMax = 1.0f;

private:
    int CelCount() const;
    float FrameDelay() const;
};

} // namespace Dudi
