// Writes particle definition files (".psi"): a 128-byte little-endian parameter block
// followed by tagged records. The data generator makes the game's effects with it, and
// tests of the reader make their files with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Dudi
{

// One particle effect, in the units the game reads: speeds in pixels per update step,
// gravity and accelerations in velocity gained per second, angles in radians (0 points
// up the screen, angles grow clockwise), colours 0..1.
struct ParticleDescription
{
    struct Range
    {
        float min = 0;
        float max = 0;
    };
    struct Colour
    {
        float red = 1, green = 1, blue = 1, alpha = 1;
    };
    // Start and end of a value over a particle's life; a new particle starts between
    // start and start + (end - start) * variation.
    struct Ramp
    {
        float start = 0;
        float end = 0;
        float variation = 0;
    };
    using Point = std::pair<int32_t, int32_t>;

    int32_t rate = 0;       // particles per second
    float emitterLife = -1; // seconds; -1 endless
    Range particleLife;     // seconds
    float direction = 0;
    float spread = 0;      // full width of the cone of directions
    bool relative = false; // direction follows the emitter's motion
    Range speed;
    Range gravity; // down the screen
    Range radial;  // away from the emitter
    Range tangential;
    Ramp size{1, 1, 0}; // scale of the particle image
    Ramp spin;          // radians per second
    Colour startColour;
    Colour endColour;
    float colourVariation = 0;
    float alphaVariation = 0;

    // Records after the block, written in this order when set.
    bool additive = false;
    std::optional<std::pair<float, float>> startPosition;
    std::optional<std::string> name;
    std::vector<Point> clipPolygon;
    std::vector<Point> path;
    std::optional<std::pair<int32_t, int32_t>> pathStepAndMode;
};

// Offsets of the parameter block, as the reader must find them.
namespace ParticleFileLayout
{
constexpr size_t kHeaderSize = 128;
constexpr uint8_t kTagAdditive = 0;
constexpr uint8_t kTagStartPosition = 1;
constexpr uint8_t kTagName = 2;
constexpr uint8_t kTagClipPolygon = 3;
constexpr uint8_t kTagPath = 4;
constexpr uint8_t kTagPathMode = 5;
} // namespace ParticleFileLayout

// The file's bytes. The first four bytes (a slot the game fills at run time) are zero.
std::string EncodeParticleFile(const ParticleDescription& description);

// Writes the bytes to path; false with the reason in error when the file cannot be
// written.
bool WriteParticleFile(const std::string& path, const ParticleDescription& description,
                       std::string& error);

} // namespace Dudi
