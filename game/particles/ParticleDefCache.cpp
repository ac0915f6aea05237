#include "ParticleDefCache.h"

#include "CParticleEmitter.h"

#include "platform/files/FileFind.h"

#include <memory>

namespace Dudi
{

const ParticleDef& ParticleDefCache::GetParticleDef(const std::string& path)
{
    const auto found = mDefs.find(path);
    if (found != mDefs.end())
        return found->second;
    const auto reader = std::make_unique<CParticleEmitter>(path, nullptr, 0.0f, true);
    ParticleDef& def = mDefs[path];
    def.mParams = reader->CopyParams();
    def.mAdditive = reader->mAdditive;
    return def;
}

void ParticleDefCache::PreloadParticles()
{
    for (const platform::FoundFile& file : platform::FindFiles("particles/*.psi"))
        if (!file.folder)
            GetParticleDef("particles/" + file.name);
}

} // namespace Dudi
