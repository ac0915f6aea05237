/*
 * Emitters sit in a packed vector of owning pointers, and removal swaps the last entry into the
 * hole, so table order shifts as emitters end. Update steps each emitter and, in the same pass,
 * deletes any that is stopped with no particles left.
 */
#include "CParticleManager.h"

namespace Dudi
{

CParticleManager::CParticleManager(float updateRate) : mUpdateRate(updateRate)
{
    mEmitters.reserve(kMaxEmitters);
}

CParticleEmitter* CParticleManager::AddEmitter(const ParticleParams& params, Image* image, float x,
                                               float y)
{
    if (mEmitters.size() >= size_t(kMaxEmitters))
        return nullptr;
    auto emitter = std::make_unique<CParticleEmitter>(params, image);
    // Started at once. The offsets are copied now, so later changes to the manager's offsets reach
    // only emitters added after.
    emitter->StartAt(x, y);
    emitter->mOffsetX = mOffsetX;
    emitter->mOffsetY = mOffsetY;
    mEmitters.push_back(std::move(emitter));
    return mEmitters.back().get();
}

void CParticleManager::RemoveAt(size_t index)
{
    // The last one moves into the hole, so the table stays packed.
    std::unique_ptr<CParticleEmitter> removed = std::move(mEmitters[index]);
    // The removed emitter lives in removed until this returns, so it is deleted only after the
    // table is repacked; its destructor clears any holder.
    mEmitters[index] = std::move(mEmitters.back());
    mEmitters.pop_back();
}

void CParticleManager::Update(float dt)
{
    size_t i = 0;
    while (i < mEmitters.size())
    {
        CParticleEmitter& emitter = *mEmitters[i];
        emitter.Update(dt);
        if (emitter.IsStopped() && emitter.GetLiveCount() == 0)
        {
            // The emitter moved into this slot is updated in this same pass.
            RemoveAt(i);
            continue;
        }
        ++i;
    }
}

void CParticleManager::Draw(Graphics* g)
{
    for (const auto& emitter : mEmitters)
        emitter->Draw(g);
}

void CParticleManager::RemoveEmitter(CParticleEmitter* emitter)
{
    for (size_t i = 0; i < mEmitters.size(); ++i)
        if (mEmitters[i].get() == emitter)
        {
            RemoveAt(i);
            return;
        }
}

void CParticleManager::Clear()
{
    mEmitters.clear();
}

} // namespace Dudi
