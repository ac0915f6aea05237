// One particle effect in play: a point that emits particles by the rules of its
// definition block, moves them and draws them with one image. An emitter is one fixed
// block with room for 500 particles; nothing is allocated per particle.
#pragma once

#include "ParticleFile.h"
#include "ParticleMath.h"

#include <array>
#include <string>
#include <vector>

namespace Dudi
{

class Graphics;
class Image;

class CParticleEmitter
{
public:
    // The generator is seeded once per process; a second run of the game in one process
    // has it seeded again by its first emitter, as a new process would.
    static void ForgetRandomSeed();

    static constexpr int kMaxParticles = 500;
    static constexpr float kStopped = -2;
    static constexpr float kEndless = -1;

    struct Particle
    {
        float x, y;
        float velocityX, velocityY; // pixels per update step
        float gravity;
        float radial;
        float tangential;
        float spin;
        float spinChange; // per second
        float size;
        float sizeChange;
        float color[4];       // red, green, blue, alpha
        float colorChange[4]; // per second
        float age;
        float life;
    };

    // A stopped emitter of the block, drawing image (null draws nothing).
    CParticleEmitter(const ParticleParams& params, Image* image);
    // A stopped emitter read from a file through the archive layer, with records when
    // readRecords is set. With an update rate above 0, updates run in fixed steps of
    // 1 / rate.
    // A file that cannot be read or is refused leaves the block all zero.
    CParticleEmitter(const std::string& path, Image* image, float updateRate, bool readRecords);
    ~CParticleEmitter();
    CParticleEmitter(const CParticleEmitter&) = delete;
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;

    // With moveParticles, the live particles move along; otherwise the next step's new
    // particles spread along the segment moved over (none when the emitter is stopped).
    void MoveTo(float x, float y, bool moveParticles);
    void Start();
    void Stop(bool kill);
    void StartAt(float x, float y);
    void Update(float dt);
    void Draw(Graphics* g);
    ParticleParams CopyParams() const { return mParams; }

    // The holder's pointer becomes null when this emitter is deleted, so that whoever
    // keeps an emitter that its manager deletes can tell it is gone. One holder at a
    // time; null forgets it.
    void SetHolder(CParticleEmitter** holder) { mHolder = holder; }

    Image* GetImage() const { return mImage; }
    bool IsStopped() const { return mAge == kStopped; }
    int GetLiveCount() const { return mLiveCount; }
    const Particle& GetParticle(int index) const { return mParticles[size_t(index)]; }
    float GetAge() const { return mAge; }
    Vector2 GetPosition() const { return {mX, mY}; }

    ParticleParams mParams;
    Image* mImage = nullptr;
    std::vector<Point> mClipPolygon;
    std::vector<Point> mPath;
    bool mAdditive = false;
    int32_t mPathMode = -1;
    int32_t mPathStep = 0;
    float mFixedStep = 0;
    float mLeftoverTime = 0;
    float mAge = kStopped;
    float mEmissionResidue = 0;
    float mPreviousX = 0, mPreviousY = 0;
    float mX = 0, mY = 0;
    float mOffsetX = 0, mOffsetY = 0; // added to every particle when drawn
    int mLiveCount = 0;
    ParticleBounds mBounds;
    bool mTrackBounds = false;

private:
    static void SeedRandomOnce();
    void Step(float dt);
    void MoveParticles(float dt);
    void Emit(float dt);
    void Spawn();
    bool InsideClipPolygon(const std::vector<Point>& polygon, const Particle& particle) const;

    CParticleEmitter** mHolder = nullptr;
    std::array<Particle, kMaxParticles> mParticles;
};

} // namespace Dudi
