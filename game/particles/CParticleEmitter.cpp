/*
 * The age drives the life cycle: kStopped emits nothing, kEndless emits forever without ageing,
 * and an age from 0 counts up to the emitter life. Each Step ages and moves the live particles,
 * then emits new ones along the segment from the previous to the current position, then makes the
 * current position the previous one. Live particles fill the first mLiveCount slots, and a dying
 * one is replaced by the last. Draw saves and restores draw mode and colour, leaving colourising
 * off.
 */
#include "CParticleEmitter.h"

#include "game/base/UIScale.h"

#include "graphics/DrawMode.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsMath.h"
#include "graphics/Image.h"
#include "graphics/ImageHost.h"
#include "graphics/Transform.h"

#include <cmath>

namespace Dudi
{

namespace
{

constexpr float kPi = 3.14159265f;

bool gParticleRandomSeeded = false;

// (end - value) / life, spread over the life; a particle of no life dies at its first
// step and never uses it.
float ChangePerSecond(float value, float end, float life)
{
    // Example: a size of 10 ending at 4 over a life of 2 changes by -3 a second.
    return life > 0 ? (end - value) / life : 0;
}

} // namespace

void CParticleEmitter::SeedRandomOnce()
{
    if (gParticleRandomSeeded)
        return;
    gParticleRandomSeeded = true;
    SeedParticleRandom(0);
}

void CParticleEmitter::ForgetRandomSeed()
{
    gParticleRandomSeeded = false;
}

CParticleEmitter::CParticleEmitter(const ParticleParams& params, Image* image)
    : mParams(params), mImage(image)
{
    SeedRandomOnce();
}

CParticleEmitter::CParticleEmitter(const std::string& path, Image* image, float updateRate,
                                   bool readRecords)
    : mImage(image), mPathMode(0)
{
    SeedRandomOnce();
    if (updateRate > 0)
        mFixedStep = 1 / updateRate;
    ParticleFileContents contents;
    ReadParticleFile(path, readRecords, contents);
    mParams = contents.mParams;
    mAdditive = contents.mAdditive;
    if (contents.mStartPosition)
    {
        mX = mPreviousX = contents.mStartPosition->x;
        mY = mPreviousY = contents.mStartPosition->y;
    }
    mClipPolygon = std::move(contents.mClipPolygon);
    mPath = std::move(contents.mPath);
    mPathStep = contents.mPathStep;
    mPathMode = contents.mPathMode;
}

CParticleEmitter::~CParticleEmitter()
{
    if (mHolder)
        *mHolder = nullptr;
}

void CParticleEmitter::MoveTo(float x, float y, bool moveParticles)
{
    if (moveParticles)
    {
        // Moving the particles shifts the previous point too, so the next spawn segment moves with
        // them instead of stretching.
        const float dx = x - mX;
        const float dy = y - mY;
        for (int i = 0; i < mLiveCount; ++i)
        {
            mParticles[size_t(i)].x += dx;
            mParticles[size_t(i)].y += dy;
        }
        mPreviousX += dx;
        mPreviousY += dy;
    }
    else if (mAge == kStopped)
    {
        // A stopped emitter jumps: both points become the new one, so it starts emitting at a
        // single spot.
        mPreviousX = x;
        mPreviousY = y;
    }
    else
    {
        // While running, the old point becomes the start of the segment. Two moves between steps
        // keep only the last segment.
        mPreviousX = mX;
        mPreviousY = mY;
    }
    mX = x;
    mY = y;
}

void CParticleEmitter::Start()
{
    mAge = mParams.mEmitterLife == kEndless ? kEndless : 0;
    mLeftoverTime = 0;
}

void CParticleEmitter::Stop(bool kill)
{
    mAge = kStopped;
    if (kill)
    {
        mLiveCount = 0;
        mBounds = ParticleBounds();
    }
}

void CParticleEmitter::StartAt(float x, float y)
{
    Stop(false);
    MoveTo(x, y, false);
    Start();
}

void CParticleEmitter::Update(float dt)
{
    if (mFixedStep == 0)
    {
        Step(dt);
        return;
    }
    mLeftoverTime += dt;
    if (mLeftoverTime < mFixedStep)
        return;
    // With steps of 0.01, calls of 0.004 step on the third call. A call of 0.025 steps once and
    // keeps 0.005.
    Step(mFixedStep);
    // At most one step per call: whole steps beyond it are dropped.
    mLeftoverTime = std::fmod(mLeftoverTime, mFixedStep);
}

void CParticleEmitter::Step(float dt)
{
    // Only a finite emitter ages. It stops once its age reaches its life; that step still moves
    // particles but emits none.
    if (mAge >= 0)
    {
        mAge += dt;
        if (mParams.mEmitterLife <= mAge)
            mAge = kStopped;
    }
    if (mTrackBounds)
        mBounds = ParticleBounds();
    MoveParticles(dt);
    if (mAge != kStopped)
        Emit(dt);
    mPreviousX = mX;
    mPreviousY = mY;
}

void CParticleEmitter::MoveParticles(float dt)
{
    int i = 0;
    while (i < mLiveCount)
    {
        Particle& p = mParticles[size_t(i)];
        p.age += dt;
        if (p.life <= p.age)
        {
            // The last one fills the hole and steps in this same pass.
            p = mParticles[size_t(--mLiveCount)];
            continue;
        }
        // Radial acceleration points along the line from the emitter's current position to the
        // particle, and tangential along that line turned by a right angle. A particle exactly at
        // the emitter gets neither.
        Vector2 radial(p.x - mX, p.y - mY);
        const float squared = radial.x * radial.x + radial.y * radial.y;
        radial = squared == 0 ? Vector2() : radial * FastInvSqrt(squared);
        const Vector2 acceleration =
            radial * p.radial + Vector2(-radial.y, radial.x) * p.tangential;
        p.velocityX += acceleration.x * dt;
        p.velocityY += acceleration.y * dt + p.gravity * dt;
        // Velocity is added per step as it stands; only the accelerations and gravity are scaled
        // by dt.
        p.x += p.velocityX;
        p.y += p.velocityY;
        p.spin += p.spinChange * dt;
        p.size += p.sizeChange * dt;
        for (int c = 0; c < 4; ++c)
            p.color[c] += p.colorChange[c] * dt;
        if (mTrackBounds)
            mBounds.Extend(p.x, p.y);
        ++i;
    }
}

void CParticleEmitter::Emit(float dt)
{
    int count;
    // mAge - dt is 0 only in a finite emitter's first step after Start, when its age went from 0
    // to dt.
    if (mAge - dt == 0)
    {
        // The first step of a finite emitter always gives one particle.
        count = 1;
        mEmissionResidue = 0;
    }
    else
    {
        // At rate 30 and dt 0.05, 1.5 particles are needed: 1 comes now and 0.5 is carried, so the
        // next such step gives 2.
        const float needed = float(mParams.mRate) * dt + mEmissionResidue;
        const float whole = std::trunc(needed);
        // No more than the table holds can come of it, however long the step.
        count = whole > 0 ? int(std::fmin(whole, float(kMaxParticles))) : 0;
        mEmissionResidue = std::isfinite(needed) ? needed - whole : 0;
    }
    for (int i = 0; i < count && mLiveCount < kMaxParticles; ++i)
        Spawn();
}

void CParticleEmitter::Spawn()
{
    const ParticleParams& q = mParams;
    Particle& p = mParticles[size_t(mLiveCount)];
    p.age = 0;
    p.life = ParticleRandom(q.mLifeMin, q.mLifeMax);
    const float along = ParticleRandom(0, 1);
    // A random point on the segment moved over this step, so the step's particles spread along the
    // path.
    p.x = mPreviousX + (mX - mPreviousX) * along;
    p.y = mPreviousY + (mY - mPreviousY) * along;
    p.x += ParticleRandom(-2, 2);
    p.y += ParticleRandom(-2, 2);
    // The spread is centred on mDirection, and the quarter turn makes a direction of 0 give a
    // velocity of (0, -speed).
    float angle = q.mDirection - kPi / 2 + ParticleRandom(0, q.mSpread) - q.mSpread / 2;
    if (q.mRelative)
        angle += AngleBetween(Vector2(mPreviousX - mX, mPreviousY - mY), nullptr) + kPi / 2;
    const float speed = ParticleRandom(q.mSpeedMin, q.mSpeedMax);
    p.velocityX = std::cos(angle) * speed;
    p.velocityY = std::sin(angle) * speed;
    p.gravity = ParticleRandom(q.mGravityMin, q.mGravityMax);
    p.radial = ParticleRandom(q.mRadialMin, q.mRadialMax);
    p.tangential = ParticleRandom(q.mTangentialMin, q.mTangentialMax);
    // The start size lies between mSizeStart and the point mSizeVariation of the way to mSizeEnd,
    // and sizeChange reaches mSizeEnd at death. With start 1, end 3 and variation 0.5, a pick of
    // 1.5 over a life of 2 grows 0.75 a second.
    p.size =
        ParticleRandom(q.mSizeStart, q.mSizeStart + (q.mSizeEnd - q.mSizeStart) * q.mSizeVariation);
    p.sizeChange = ChangePerSecond(p.size, q.mSizeEnd, p.life);
    p.spin =
        ParticleRandom(q.mSpinStart, q.mSpinStart + (q.mSpinEnd - q.mSpinStart) * q.mSpinVariation);
    p.spinChange = ChangePerSecond(p.spin, q.mSpinEnd, p.life);
    for (int c = 0; c < 4; ++c)
    {
        const float variation = c == 3 ? q.mAlphaVariation : q.mColorVariation;
        const float start = q.mStartColor[c];
        p.color[c] = ParticleRandom(start, start + (q.mEndColor[c] - start) * variation);
        p.colorChange[c] = ChangePerSecond(p.color[c], q.mEndColor[c], p.life);
    }
    if (mTrackBounds)
        mBounds.Extend(p.x, p.y);
    ++mLiveCount;
}

bool CParticleEmitter::InsideClipPolygon(const std::vector<Point>& polygon,
                                         const Particle& particle) const
{
    const int64_t px = graphicsmath::Truncate(particle.x + mOffsetX);
    const int64_t py = graphicsmath::Truncate(particle.y + mOffsetY);
    int winding = 0;
    for (size_t i = 0; i + 1 < polygon.size(); ++i)
    {
        const int64_t x0 = polygon[i].mX, y0 = polygon[i].mY;
        const int64_t x1 = polygon[i + 1].mX, y1 = polygon[i + 1].mY;
        // This is a nonzero winding test, where c, a cross product, tells which side of the edge
        // the point is on. An upward edge crossing the point's row adds one on the c > 0 side, and
        // a downward one takes one away on the c < 0 side. Half-open row ranges keep a shared
        // vertex from counting twice.
        const int64_t c = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
        if (y0 <= py && py < y1 && c > 0)
            ++winding;
        else if (y1 <= py && py < y0 && c < 0)
            --winding;
    }
    return winding != 0;
}

void CParticleEmitter::Draw(Graphics* g)
{
    if (!mImage)
        return;
    const int oldMode = g->GetDrawMode();
    const Color oldColor = g->GetColor();
    g->SetDrawMode(mAdditive ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL);
    g->SetColorizeImages(true);
    std::vector<Point> polygon;
    // Fewer than three points bound no area, so clipping is off; otherwise the first point is
    // appended to close the ring for the edge loop.
    if (mClipPolygon.size() >= 3)
    {
        polygon = mClipPolygon;
        polygon.push_back(mClipPolygon.front());
    }
    const bool hardware3D = gImageHost && gImageHost->IsHardware3D();
    const float s = gUIScale;
    const float imageWidth = float(mImage->GetWidth());
    const float imageHeight = float(mImage->GetHeight());
    for (int i = 0; i < mLiveCount; ++i)
    {
        const Particle& p = mParticles[size_t(i)];
        if (!polygon.empty() && !InsideClipPolygon(polygon, p))
            continue;
        // The float channels are packed by ColorToArgb and unpacked into Color's red, green, blue,
        // alpha order.
        const uint32_t argb = ColorToArgb(p.color[0], p.color[1], p.color[2], p.color[3]);
        g->SetColor(Color(int32_t(argb >> 16 & 0xFF), int32_t(argb >> 8 & 0xFF),
                          int32_t(argb & 0xFF), int32_t(argb >> 24)));
        const float x = (p.x + mOffsetX) * s;
        const float y = (p.y + mOffsetY) * s;
        if (hardware3D || !mAdditive)
        {
            Transform transform;
            transform.RotateRad(p.age * p.spin);
            transform.Scale(p.size * s, p.size * s);
            if (hardware3D)
                g->DrawImageTransformF(mImage, transform, x, y);
            else
                g->DrawImageTransform(mImage, transform, x, y);
            continue;
        }
        // Additive in software: unrotated, stretched to size.
        using graphicsmath::Truncate32;
        // Centred by subtracting half the scaled image. With offset 0, a 32-wide image at size 0.5
        // and x 100 starts at (100 - 8) times the scale and is 16 times the scale wide.
        g->DrawImageStretched(mImage, Truncate32((p.x + mOffsetX - imageWidth * p.size / 2) * s),
                              Truncate32((p.y + mOffsetY - imageHeight * p.size / 2) * s),
                              Truncate32(imageWidth * p.size * s),
                              Truncate32(imageHeight * p.size * s));
    }
    g->SetColor(oldColor);
    g->SetColorizeImages(false);
    g->SetDrawMode(oldMode);
}

} // namespace Dudi
