#include "game/particles/CParticleEmitter.h"
#include "game/base/UIScale.h"
#include "game/particles/CParticleManager.h"

#include "ParticleWriter.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace Dudi;

// Particles that live long, go nowhere and change nothing, unless a test says so.
ParticleParams Still(int rate, float emitterLife)
{
    ParticleParams p;
    p.mRate = rate;
    p.mEmitterLife = emitterLife;
    p.mLifeMin = p.mLifeMax = 100;
    p.mSizeStart = p.mSizeEnd = 1;
    for (int i = 0; i < 4; ++i)
        p.mStartColor[i] = p.mEndColor[i] = 1;
    return p;
}

class EmitterTest : public testing::Test
{
protected:
    EmitterTest()
    {
        // The first emitter of the process seeds from the framework; the tests then fix
        // the sequence.
        CParticleEmitter first(Still(0, 1), nullptr);
        SeedParticleRandom(12345);
    }

    // The number of particles each of steps of dt creates.
    static std::vector<int> Births(CParticleEmitter& emitter, int steps, float dt = 0.01f)
    {
        std::vector<int> births;
        for (int i = 0; i < steps; ++i)
        {
            const int before = emitter.GetLiveCount();
            emitter.Update(dt);
            births.push_back(emitter.GetLiveCount() - before);
        }
        return births;
    }
};

TEST_F(EmitterTest, AFiniteEmitterGivesOneParticleAtItsFirstStepWhateverItsRate)
{
    CParticleEmitter finite(Still(0, 1), nullptr);
    finite.StartAt(100, 100);
    EXPECT_EQ(Births(finite, 5), (std::vector<int>{1, 0, 0, 0, 0}));

    CParticleEmitter endless(Still(0, -1), nullptr);
    endless.StartAt(100, 100);
    EXPECT_EQ(Births(endless, 5), (std::vector<int>{0, 0, 0, 0, 0}));

    // A finite emitter of rate 400: one at the first step, then four a step.
    CParticleEmitter busy(Still(400, 1), nullptr);
    busy.StartAt(0, 0);
    EXPECT_EQ(Births(busy, 4), (std::vector<int>{1, 4, 4, 4}));
}

TEST_F(EmitterTest, TheFractionalParticleIsCarriedToTheNextStep)
{
    CParticleEmitter emitter(Still(150, -1), nullptr);
    emitter.StartAt(0, 0);
    EXPECT_EQ(Births(emitter, 6), (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(EmitterTest, EmissionEndsWithTheEmittersLifeWhileParticlesLiveOn)
{
    ParticleParams p = Still(1000, 0.045f);
    p.mLifeMin = p.mLifeMax = 0.195f;
    CParticleEmitter emitter(p, nullptr);
    emitter.StartAt(0, 0);
    // Steps 1 to 4 emit (1, then 10 a step); the fifth passes the life of 0.045.
    const std::vector<int> births = Births(emitter, 5);
    EXPECT_EQ(births, (std::vector<int>{1, 10, 10, 10, 0}));
    EXPECT_TRUE(emitter.IsStopped());
    EXPECT_EQ(emitter.GetLiveCount(), 31);
    // The first particle was born at step 1 and dies when its age passes 0.195: at step 21.
    int step = 5;
    while (emitter.GetLiveCount() == 31)
    {
        emitter.Update(0.01f);
        ++step;
    }
    EXPECT_EQ(step, 21);
    EXPECT_EQ(emitter.GetLiveCount(), 30);
    while (emitter.GetLiveCount() > 0)
    {
        emitter.Update(0.01f);
        ++step;
    }
    EXPECT_EQ(step, 24);
}

TEST_F(EmitterTest, AtFiveHundredLiveParticlesTheMissedOnesAreLost)
{
    CParticleEmitter emitter(Still(60000, -1), nullptr);
    emitter.StartAt(0, 0);
    emitter.Update(0.01f);
    EXPECT_EQ(emitter.GetLiveCount(), CParticleEmitter::kMaxParticles);
    emitter.Update(0.01f);
    EXPECT_EQ(emitter.GetLiveCount(), CParticleEmitter::kMaxParticles);
    // However long the step, no more than the table holds are made.
    emitter.Stop(true);
    emitter.Start();
    emitter.Update(1e30f);
    EXPECT_EQ(emitter.GetLiveCount(), CParticleEmitter::kMaxParticles);
    // Emptied and with no rate left, nothing of the missed 100 a step comes back.
    emitter.Stop(true);
    emitter.mParams.mRate = 0;
    emitter.Start();
    emitter.Update(0.01f);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
}

TEST_F(EmitterTest, AParticleDiesBeforeItMovesAndABornOneWaitsAStep)
{
    ParticleParams p = Still(100, -1);
    p.mLifeMin = p.mLifeMax = 0.02f;
    p.mSpeedMin = p.mSpeedMax = 3;
    p.mDirection = 3.14159265f / 2; // to the right
    CParticleEmitter emitter(p, nullptr);
    emitter.StartAt(50, 50);
    emitter.Update(0.01f);
    ASSERT_EQ(emitter.GetLiveCount(), 1);
    const CParticleEmitter::Particle born = emitter.GetParticle(0);
    EXPECT_NEAR(born.x, 50, 2);
    EXPECT_NEAR(born.y, 50, 2);
    EXPECT_NEAR(born.velocityX, 3, 1e-4);
    EXPECT_NEAR(born.velocityY, 0, 1e-4);
    emitter.Update(0.01f);
    ASSERT_EQ(emitter.GetLiveCount(), 2);
    EXPECT_FLOAT_EQ(emitter.GetParticle(0).x, born.x + 3) << "moved in the step after its birth";
    const CParticleEmitter::Particle second = emitter.GetParticle(1);
    emitter.Update(0.01f);
    // The first reached its life of 0.02 and went without moving; the second moved into
    // its slot and stepped in the same pass; a third was born.
    ASSERT_EQ(emitter.GetLiveCount(), 2);
    EXPECT_FLOAT_EQ(emitter.GetParticle(0).x, second.x + 3);
    EXPECT_EQ(emitter.GetParticle(1).age, 0);
}

TEST_F(EmitterTest, WithoutAccelerationParticlesMoveOneVelocityAStep)
{
    ParticleParams p = Still(300, 0.1f);
    p.mSpeedMin = 1;
    p.mSpeedMax = 4;
    p.mSpread = 6.28f;
    CParticleEmitter emitter(p, nullptr);
    emitter.StartAt(500, 400);
    emitter.Update(0.01f);
    emitter.Update(0.01f);
    std::vector<CParticleEmitter::Particle> before;
    for (int i = 0; i < emitter.GetLiveCount(); ++i)
        before.push_back(emitter.GetParticle(i));
    ASSERT_EQ(before.size(), 4u);
    emitter.Stop(false);
    for (int step = 1; step <= 10; ++step)
        emitter.Update(0.01f);
    for (size_t i = 0; i < before.size(); ++i)
    {
        const CParticleEmitter::Particle& now = emitter.GetParticle(int(i));
        const float speed = std::hypot(before[i].velocityX, before[i].velocityY);
        EXPECT_GE(speed, 1 - 1e-4) << i;
        EXPECT_LE(speed, 4 + 1e-4) << i;
        EXPECT_NEAR(now.x, before[i].x + 10 * before[i].velocityX, 1e-3) << i;
        EXPECT_NEAR(now.y, before[i].y + 10 * before[i].velocityY, 1e-3) << i;
    }
}

TEST_F(EmitterTest, GravityAndRadialAccelerationChangeTheVelocityPerSecond)
{
    ParticleParams p = Still(100, -1);
    p.mGravityMin = p.mGravityMax = 50;
    p.mRadialMin = p.mRadialMax = 100;
    CParticleEmitter emitter(p, nullptr);
    emitter.StartAt(0, 0);
    emitter.Update(0.01f);
    ASSERT_EQ(emitter.GetLiveCount(), 1);
    const CParticleEmitter::Particle born = emitter.GetParticle(0);
    emitter.Update(0.01f);
    const CParticleEmitter::Particle& now = emitter.GetParticle(0);
    // Away from the emitter by 100 * 0.01, and down by 50 * 0.01.
    const float length = std::hypot(born.x, born.y);
    EXPECT_NEAR(now.velocityX, born.x / length * 1.0f, 0.01f);
    EXPECT_NEAR(now.velocityY, born.y / length * 1.0f + 0.5f, 0.01f);
}

TEST_F(EmitterTest, ValuesRampFromTheirStartToTheirEndOverTheLife)
{
    ParticleParams p = Still(100, -1);
    p.mLifeMin = p.mLifeMax = 0.5f;
    p.mSizeStart = 2;
    p.mSizeEnd = 0;
    p.mEndColor[3] = 0;
    p.mSpinStart = 0;
    p.mSpinEnd = 10;
    CParticleEmitter emitter(p, nullptr);
    emitter.StartAt(0, 0);
    emitter.Update(0.01f);
    emitter.Stop(false);
    for (int i = 0; i < 25; ++i)
        emitter.Update(0.01f);
    ASSERT_EQ(emitter.GetLiveCount(), 1);
    const CParticleEmitter::Particle& half = emitter.GetParticle(0);
    EXPECT_NEAR(half.size, 1, 1e-3);
    EXPECT_NEAR(half.color[3], 0.5f, 1e-3);
    EXPECT_NEAR(half.color[0], 1, 1e-6);
    EXPECT_NEAR(half.spin, 5, 1e-3);
}

TEST_F(EmitterTest, AMovedRunningEmitterSpreadsItsNewParticlesAlongThePath)
{
    CParticleEmitter emitter(Still(20000, -1), nullptr);
    emitter.StartAt(0, 0);
    emitter.MoveTo(400, 0, false);
    emitter.Update(0.01f);
    ASSERT_EQ(emitter.GetLiveCount(), 200);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < emitter.GetLiveCount(); ++i)
    {
        const CParticleEmitter::Particle& particle = emitter.GetParticle(i);
        EXPECT_LE(std::fabs(particle.y), 2);
        low = std::min(low, particle.x);
        high = std::max(high, particle.x);
    }
    EXPECT_LT(low, 40);
    EXPECT_GT(high, 360);

    // Moving with the particles shifts every one of them.
    const float x = emitter.GetParticle(7).x;
    emitter.MoveTo(410, 5, true);
    EXPECT_FLOAT_EQ(emitter.GetParticle(7).x, x + 10);
    // A stopped emitter moved without them starts afresh at the new point.
    emitter.Stop(true);
    emitter.MoveTo(900, 900, false);
    emitter.Start();
    emitter.Update(0.01f);
    for (int i = 0; i < emitter.GetLiveCount(); ++i)
        EXPECT_NEAR(emitter.GetParticle(i).x, 900, 2);
}

TEST_F(EmitterTest, AFixedStepRunsAtMostOneStepPerUpdate)
{
    testing_support::TempFolder folder;
    ParticleDescription d;
    d.rate = 100;
    d.emitterLife = -1;
    d.particleLife = {100, 100};
    const std::string path = folder.Write("steady.psi", EncodeParticleFile(d));
    CParticleEmitter emitter(path, nullptr, 50, false);
    emitter.Start();
    emitter.Update(0.01f);
    EXPECT_EQ(emitter.GetLiveCount(), 0) << "half a step of 0.02";
    emitter.Update(0.01f);
    EXPECT_EQ(emitter.GetLiveCount(), 2) << "one step of 0.02 at rate 100";
    emitter.Update(0.095f);
    EXPECT_EQ(emitter.GetLiveCount(), 4) << "almost five steps' time, one step run";
    emitter.Update(0.001f);
    EXPECT_EQ(emitter.GetLiveCount(), 4) << "the dropped steps are not made up";
    emitter.Update(1e30f);
    EXPECT_EQ(emitter.GetLiveCount(), 6) << "an update of any length is one step";
}

TEST_F(EmitterTest, AnEmitterReadFromAFileTakesItsStartPositionAndRecords)
{
    testing_support::TempFolder folder;
    ParticleDescription d;
    d.rate = 1;
    d.additive = true;
    d.startPosition = std::make_pair(120.0f, 80.0f);
    d.clipPolygon = {{0, 0}, {10, 0}, {10, 10}};
    const std::string path = folder.Write("placed.psi", EncodeParticleFile(d));
    CParticleEmitter emitter(path, nullptr, 0, true);
    EXPECT_TRUE(emitter.mAdditive);
    EXPECT_EQ(emitter.GetPosition().x, 120);
    EXPECT_EQ(emitter.GetPosition().y, 80);
    EXPECT_EQ(emitter.mClipPolygon.size(), 3u);
    EXPECT_EQ(emitter.mPathMode, 0);
    EXPECT_TRUE(emitter.IsStopped());

    CParticleEmitter missing(folder.Path() + "none.psi", nullptr, 0, true);
    EXPECT_EQ(missing.mParams.mRate, 0);
    EXPECT_FALSE(missing.mAdditive);
}

// A definition as the data generator writes its bursts, played out on a fixed seed:
// the counts of every step are the same on every run, and the last particle goes
// within the longest life after emission ended.
TEST_F(EmitterTest, ABurstPlaysOutTheSameOnAFixedSeed)
{
    ParticleDescription d;
    d.rate = 200;
    d.emitterLife = 0.1f;
    d.particleLife = {0.5f, 1.0f};
    d.spread = 6.28f;
    d.speed = {1, 4};
    d.gravity = {0, 2};
    d.size = {1.0f, 0.2f, 0};
    d.endColour = {1, 1, 1, 0};
    ParticleFileContents contents;
    ASSERT_TRUE(DecodeParticleFile(EncodeParticleFile(d), true, contents));

    auto play = [&]
    {
        SeedParticleRandom(99);
        CParticleEmitter emitter(contents.mParams, nullptr);
        emitter.StartAt(512, 384);
        std::vector<int> live;
        while (!(emitter.IsStopped() && emitter.GetLiveCount() == 0) && live.size() < 500)
        {
            emitter.Update(0.01f);
            live.push_back(emitter.GetLiveCount());
        }
        return live;
    };
    const std::vector<int> first = play();
    EXPECT_EQ(play(), first);
    // 1 at the first step, then 2 a step until the summed steps pass the life of 0.1 at
    // the eleventh.
    ASSERT_GE(first.size(), 11u);
    EXPECT_EQ(first[9], 19);
    EXPECT_EQ(first[10], 19);
    // The last particle was born by 0.1 s and lives at most 1 s.
    EXPECT_GT(first.size(), 50u);
    EXPECT_LE(first.size(), 110u);
}

TEST_F(EmitterTest, ItsHolderLearnsWhenItIsDeleted)
{
    CParticleEmitter* held = new CParticleEmitter(Still(0, 1), nullptr);
    CParticleEmitter* holder = held;
    held->SetHolder(&holder);
    delete held;
    EXPECT_EQ(holder, nullptr);
}

} // namespace
