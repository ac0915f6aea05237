/*
 * Checks the manager that keeps running emitters in a fixed table. AddEmitter starts each emitter
 * at the given point and copies the manager's offset into it, until the table is full. Update
 * deletes an emitter once it is stopped and has no live particle, and the emitter's holder pointer
 * is cleared. Removal moves the last emitter into the freed slot, so the table stays packed.
 */
#include "game/particles/CParticleManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

// Sets only rate, emitter life and one fixed particle life; every other field keeps its
// ParticleParams default.
ParticleParams Params(int rate, float emitterLife, float particleLife)
{
    ParticleParams p;
    p.mRate = rate;
    p.mEmitterLife = emitterLife;
    p.mLifeMin = p.mLifeMax = particleLife;
    return p;
}

TEST(ParticleManager, AddsRunningEmittersUpToAHundredWithItsOffset)
{
    CParticleManager manager(60);
    manager.mOffsetX = 7;
    manager.mOffsetY = -3;
    // The position is kept as given, 30 and not 37, while the manager's offset is copied into the
    // emitter.
    CParticleEmitter* first = manager.AddEmitter(Params(0, -1, 1), nullptr, 30, 40);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsStopped());
    EXPECT_EQ(first->GetPosition().x, 30);
    EXPECT_EQ(first->mOffsetX, 7);
    EXPECT_EQ(first->mOffsetY, -3);
    // Starts at 1 because the first emitter is already in the table; the add after the loop finds
    // the table full and gets nullptr.
    for (int i = 1; i < CParticleManager::kMaxEmitters; ++i)
        ASSERT_NE(manager.AddEmitter(Params(0, -1, 1), nullptr, 0, 0), nullptr) << i;
    EXPECT_EQ(manager.AddEmitter(Params(0, -1, 1), nullptr, 0, 0), nullptr);
    EXPECT_EQ(manager.GetEmitterCount(), CParticleManager::kMaxEmitters);
}

TEST(ParticleManager, DeletesAnEmitterInTheUpdateThatStopsItWithNoParticle)
{
    CParticleManager manager(60);
    CParticleEmitter* brief = manager.AddEmitter(Params(100, 0.005f, 1), nullptr, 0, 0);
    CParticleEmitter* endless = manager.AddEmitter(Params(100, -1, 1), nullptr, 0, 0);
    // The holder lets the test see the deletion without touching the freed emitter.
    CParticleEmitter* holder = brief;
    brief->SetHolder(&holder);
    manager.Update(0.01f);
    // Its life ran out in its first step, before it emitted anything.
    EXPECT_EQ(holder, nullptr);
    ASSERT_EQ(manager.GetEmitterCount(), 1);
    // The endless one moved into the freed slot and was updated in the same pass.
    EXPECT_EQ(manager.GetEmitter(0), endless);
    // Rate 100 over a 0.01 step gives exactly one particle.
    EXPECT_EQ(endless->GetLiveCount(), 1);
}

TEST(ParticleManager, KeepsAStoppedEmitterUntilItsParticlesAreGone)
{
    CParticleManager manager(60);
    // Rate 0 with a finite life still yields one particle at the first update; a life of 0.015
    // stops the emitter at the second update.
    CParticleEmitter* burst = manager.AddEmitter(Params(0, 0.015f, 0.035f), nullptr, 0, 0);
    int updates = 0;
    while (manager.GetEmitterCount() == 1 && updates < 100)
    {
        manager.Update(0.01f);
        ++updates;
        // The count is checked before reading burst, because burst is deleted in the update that
        // empties it.
        if (manager.GetEmitterCount() == 1)
        {
            // Trace: the particle is born at update 1, ages 0.01 at each of updates 2 to 4, and at
            // update 5 its age of 0.04 passes 0.035.
            EXPECT_EQ(burst->GetLiveCount(), 1) << updates;
        }
    }
    // Stopped at once with its one particle, which dies at the fifth update.
    EXPECT_EQ(updates, 5);
}

TEST(ParticleManager, RemovesOnlyEmittersOfItsTableAndClears)
{
    CParticleManager manager(60);
    CParticleEmitter* a = manager.AddEmitter(Params(0, -1, 1), nullptr, 0, 0);
    CParticleEmitter* b = manager.AddEmitter(Params(0, -1, 1), nullptr, 0, 0);
    CParticleEmitter* c = manager.AddEmitter(Params(0, -1, 1), nullptr, 0, 0);
    // A stack emitter outside the table; removing it, or nullptr, must leave the table alone.
    CParticleEmitter stranger(Params(0, -1, 1), nullptr);
    manager.RemoveEmitter(&stranger);
    manager.RemoveEmitter(nullptr);
    EXPECT_EQ(manager.GetEmitterCount(), 3);
    manager.RemoveEmitter(a);
    ASSERT_EQ(manager.GetEmitterCount(), 2);
    // a left slot 0, and c, the last one, moved into it.
    EXPECT_EQ(manager.GetEmitter(0), c);
    EXPECT_EQ(manager.GetEmitter(1), b);
    manager.Clear();
    EXPECT_EQ(manager.GetEmitterCount(), 0);
}

} // namespace
