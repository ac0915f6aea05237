// The particle effects of the game, described in words and numbers and written with
// the particle file writer.
#include "Generator.h"

#include "ParticleWriter.h"

#include <cmath>

namespace datagen
{

namespace
{

using Dudi::ParticleDescription;

constexpr float kFullCircle = float(2 * M_PI);

// A short burst in every direction that fades out: the shape of most effects.
ParticleDescription Burst(int rate, float speedMax, float lifeMax, float size,
                          ParticleDescription::Colour colour, bool additive)
{
    ParticleDescription d;
    d.rate = rate;
    d.emitterLife = 0.1f;
    d.particleLife = {lifeMax * 0.5f, lifeMax};
    d.spread = kFullCircle;
    d.speed = {speedMax * 0.25f, speedMax};
    d.gravity = {0, 2};
    d.size = {size, size * 0.2f, 0.3f};
    d.spin = {0, 4, 1};
    d.startColour = colour;
    d.endColour = {colour.red, colour.green, colour.blue, 0};
    d.colourVariation = 0.2f;
    d.additive = additive;
    return d;
}

} // namespace

std::vector<std::pair<std::string, ParticleDescription>> ParticleInventory()
{
    const ParticleDescription::Colour white{1, 1, 1, 1};
    const ParticleDescription::Colour light{0.75f, 0.94f, 1, 1};
    const ParticleDescription::Colour gold{0.96f, 0.73f, 0.26f, 1};
    const ParticleDescription::Colour coral{1, 0.44f, 0.38f, 1};

    // Bubbles from a moving pointer: a few, rising and wobbling, drawn normally.
    ParticleDescription bubble;
    bubble.rate = 40;
    bubble.emitterLife = 0.1f;
    bubble.particleLife = {0.6f, 1.2f};
    bubble.spread = 1.2f;
    bubble.speed = {0.3f, 1.2f};
    bubble.gravity = {-2.5f, -1.0f};
    bubble.tangential = {-1.5f, 1.5f};
    bubble.size = {0.4f, 1.0f, 0.6f};
    bubble.startColour = {1, 1, 1, 0.9f};
    bubble.endColour = {1, 1, 1, 0};

    // The trail behind a flying cell or a leaving letter: endless, since the holder
    // keeps the emitter and moves it.
    ParticleDescription trail;
    trail.rate = 80;
    trail.emitterLife = -1;
    trail.particleLife = {0.25f, 0.5f};
    trail.spread = kFullCircle;
    trail.speed = {0, 0.3f};
    trail.size = {0.9f, 0.1f, 0.3f};
    trail.startColour = light;
    trail.endColour = {light.red, light.green, light.blue, 0};
    trail.additive = true;

    ParticleDescription scat = Burst(220, 4, 0.9f, 0.9f, {0.89f, 0.77f, 0.54f, 1}, false);
    scat.gravity = {2, 4};

    // Celebration: a fountain upward that falls back.
    ParticleDescription fountain;
    fountain.rate = 160;
    fountain.emitterLife = 0.5f;
    fountain.particleLife = {0.8f, 1.6f};
    fountain.spread = 0.7f;
    fountain.speed = {3, 6};
    fountain.gravity = {6, 9};
    fountain.size = {1.0f, 0.4f, 0.4f};
    fountain.spin = {-3, 3, 1};
    fountain.startColour = gold;
    fountain.endColour = {1, 1, 1, 0};
    fountain.colourVariation = 0.5f;
    fountain.additive = true;

    return {
        {"particles/bubble.psi", bubble},
        {"particles/trail.psi", trail},
        {"particles/complete_collect.psi", Burst(200, 4, 1.0f, 1.0f, gold, true)},
        {"particles/cool_1.psi", Burst(120, 3, 0.7f, 0.8f, light, true)},
        {"particles/cool_2.psi", Burst(180, 4, 0.9f, 1.0f, gold, true)},
        {"particles/cool_3.psi", Burst(260, 5, 1.1f, 1.2f, coral, true)},
        {"particles/four.psi", Burst(150, 3, 0.7f, 0.9f, light, true)},
        {"particles/five.psi", Burst(220, 4, 0.9f, 1.1f, gold, true)},
        {"particles/six.psi", Burst(300, 5.5f, 1.1f, 1.3f, coral, true)},
        {"particles/scat.psi", scat},
        {"particles/pair_collect.psi", Burst(160, 3, 0.8f, 1.0f, white, true)},
        {"particles/win_competition.psi", fountain},
    };
}

} // namespace datagen
