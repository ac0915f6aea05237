/*
 * The first request for a path reads the file with records, logs any fault and caches the block
 * and additive flag. Later requests return the cached entry, even one made from a faulty file.
 */
#include "ParticleDefCache.h"

#include "ParticleFile.h"

#include "platform/files/FileFind.h"
#include "platform/system/DebugOutput.h"

namespace Dudi
{

const ParticleDef& ParticleDefCache::GetParticleDef(const std::string& path)
{
    const auto found = mDefs.find(path);
    if (found != mDefs.end())
        return found->second;
    ParticleFileContents contents;
    ReadParticleFile(path, true, contents);
    if (!contents.mFault.empty())
        platform::DebugOutput("Particle file " + path + " " + contents.mFault + "\n");
    ParticleDef& def = mDefs[path];
    def.mParams = contents.mParams;
    def.mAdditive = contents.mAdditive;
    return def;
}

void ParticleDefCache::PreloadParticles()
{
    // Folder entries are skipped, and each file is cached under its particles/ path, so later
    // lookups must use that same string.
    for (const platform::FoundFile& file : platform::FindFiles("particles/*.psi"))
        if (!file.folder)
            GetParticleDef("particles/" + file.name);
}

} // namespace Dudi
