// Any bytes as a particle definition file: read with its records, then played for a
// second and drawn now and then, so that whatever the reader lets through is safe to
// emit, move and draw. (A few draws only: stretching the largest particles is slow
// under the sanitizers.)
#include "game/particles/CParticleEmitter.h"
#include "game/particles/ParticleFile.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Dudi::MemoryImage* const sprite = []
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(4, 4);
        std::fill_n(image->GetBits(), 16, 0xFFFFFFFFu);
        return image;
    }();
    static Dudi::MemoryImage* const screen = []
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(64, 48);
        return image;
    }();

    Dudi::ParticleFileContents contents;
    Dudi::DecodeParticleFile(std::string(reinterpret_cast<const char*>(data), size), true,
                             contents);
    Dudi::SeedParticleRandom(1);
    Dudi::CParticleEmitter emitter(contents.mParams, sprite);
    emitter.mAdditive = contents.mAdditive;
    emitter.mClipPolygon = contents.mClipPolygon;
    emitter.StartAt(32, 24);
    Dudi::Graphics g(screen);
    for (int step = 0; step < 100; ++step)
    {
        emitter.Update(0.01f);
        if (step % 33 == 0)
            emitter.Draw(&g);
    }
    return 0;
}
