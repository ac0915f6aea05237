/*
 * Checks the cache of particle definitions keyed by path. PreloadParticles reads each .psi file in
 * the particles folder of the working folder, matching the extension in any case, and skips other
 * files and sub-folders. Lookups return the stored entry without reading the file again. A path
 * not yet cached is read at its first lookup and stored, even when the file is missing. Damaged
 * files are logged once each, with their fault.
 */
#include "game/particles/ParticleDefCache.h"

#include "ParticleWriter.h"
#include "platform/system/DebugOutput.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

// A clip polygon is included so that tagged records follow the parameter block.
ParticleDescription WithRate(int rate, bool additive)
{
    ParticleDescription d;
    d.rate = rate;
    d.additive = additive;
    d.clipPolygon = {{0, 0}, {1, 0}, {1, 1}};
    return d;
}

TEST(ParticleDefCache, PreloadsEveryDefinitionOfTheParticlesFolderOnce)
{
    testing_support::TempFolder folder;
    folder.Write("particles/spark.psi", EncodeParticleFile(WithRate(40, true)));
    folder.Write("particles/BUBBLE.PSI", EncodeParticleFile(WithRate(12, false)));
    folder.Write("particles/notes.txt", "not a definition");
    // A folder whose name ends in .psi: neither it nor the file inside it is counted.
    folder.Write("particles/inner.psi/x.psi", EncodeParticleFile(WithRate(1, false)));
    // Makes the relative particles/ paths resolve inside the temporary folder.
    testing_support::ScopedWorkingFolder here(folder.Path());
    ParticleDefCache cache;
    cache.PreloadParticles();
    // Only spark.psi and BUBBLE.PSI qualify.
    EXPECT_EQ(cache.GetCount(), 2u);

    // Cached: a changed file is not read again.
    folder.Write("particles/spark.psi", EncodeParticleFile(WithRate(99, false)));
    const ParticleDef& spark = cache.GetParticleDef("particles/spark.psi");
    EXPECT_EQ(spark.mParams.mRate, 40);
    EXPECT_TRUE(spark.mAdditive);
    EXPECT_EQ(cache.GetParticleDef("particles/BUBBLE.PSI").mParams.mRate, 12);
    // Same address: lookups hand out a reference to the stored entry, not a copy.
    EXPECT_EQ(&cache.GetParticleDef("particles/spark.psi"), &spark);
}

TEST(ParticleDefCache, AMissingFileGivesAnAllZeroDefinitionReadAtFirstUse)
{
    testing_support::TempFolder folder;
    testing_support::ScopedWorkingFolder here(folder.Path());
    ParticleDefCache cache;
    cache.PreloadParticles();
    EXPECT_EQ(cache.GetCount(), 0u);
    const ParticleDef& missing = cache.GetParticleDef("particles/none.psi");
    EXPECT_EQ(missing.mParams.mRate, 0);
    EXPECT_EQ(missing.mParams.mEmitterLife, 0);
    EXPECT_FALSE(missing.mAdditive);
    // Written after the preload, so it is read at its first lookup.
    folder.Write("particles/late.psi", EncodeParticleFile(WithRate(5, true)));
    EXPECT_EQ(cache.GetParticleDef("particles/late.psi").mParams.mRate, 5);
    // Two entries, none.psi and late.psi: the missing file is stored too.
    EXPECT_EQ(cache.GetCount(), 2u);
}

TEST(ParticleDefCache, TheLogNamesEachDamagedFileOnceWithItsFault)
{
    testing_support::TempFolder folder;
    folder.Write("particles/empty.psi", "");
    // 100 of the 128 block bytes, so the file is cut inside the block.
    folder.Write("particles/cut.psi", EncodeParticleFile(WithRate(40, true)).substr(0, 100));
    folder.Write("particles/sound.psi", EncodeParticleFile(WithRate(12, false)));
    testing_support::ScopedWorkingFolder here(folder.Path());
    std::string log;
    // Collects all debug output so the exact log text can be compared.
    platform::SetDebugSink([&log](const std::string& text) { log += text; });
    ParticleDefCache cache;
    cache.PreloadParticles();
    // A second request for an already logged file must add nothing to the log.
    cache.GetParticleDef("particles/empty.psi");
    // The sink is reset before checking, so nothing written later lands in log.
    platform::SetDebugSink({});
    const std::string cut = "Particle file particles/cut.psi ends after 100 bytes, inside its "
                            "128-byte parameter block; its particles are not shown\n";
    const std::string empty =
        "Particle file particles/empty.psi is empty; its particles are not shown\n";
    // The files are listed in no particular order.
    EXPECT_TRUE(log == cut + empty || log == empty + cut) << log;
}

} // namespace
