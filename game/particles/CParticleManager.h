// The particle effects of one board or screen: up to 100 emitters, updated and drawn in
// table order. The manager owns its emitters and deletes each once it has stopped and
// its last particle is gone.
#pragma once

#include "CParticleEmitter.h"

#include <memory>
#include <vector>

namespace Dudi
{

class CParticleManager
{
public:
    static constexpr int kMaxEmitters = 100;

    explicit CParticleManager(float updateRate);

    // A running emitter of the block at (x, y), or null when the table is full. The
    // pointer stays valid until the manager deletes the emitter.
    CParticleEmitter* AddEmitter(const ParticleParams& params, Image* image, float x, float y);
    void Update(float dt);
    void Draw(Graphics* g);
    // Nothing when the emitter is not in the table.
    void RemoveEmitter(CParticleEmitter* emitter);
    void Clear();

    int GetEmitterCount() const { return int(mEmitters.size()); }
    CParticleEmitter* GetEmitter(int index) const { return mEmitters[size_t(index)].get(); }

    float mUpdateRate;
    float mOffsetX = 0; // copied into each new emitter's draw offset
    float mOffsetY = 0;

private:
    void RemoveAt(size_t index);

    std::vector<std::unique_ptr<CParticleEmitter>> mEmitters;
};

} // namespace Dudi
