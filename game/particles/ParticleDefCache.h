// The particle definitions of the game by file path, each file read once and kept for
// the life of the application. The application holds one cache; boards and screens
// spawn their emitters from its definitions.
#pragma once

#include "ParticleFile.h"

#include <map>
#include <string>

namespace Dudi
{

class ParticleDefCache
{
public:
    // The cached definition of the path, read at the first request. A file that cannot
    // be read or is refused gives an all-zero definition, which spawns one particle at
    // most, and is not read again.
    const ParticleDef& GetParticleDef(const std::string& path);
    // Reads every "particles/*.psi" that the plain file system lists below the working
    // folder; with none, definitions are read at their first use.
    void PreloadParticles();

    size_t GetCount() const { return mDefs.size(); }

private:
    std::map<std::string, ParticleDef> mDefs;
};

} // namespace Dudi
