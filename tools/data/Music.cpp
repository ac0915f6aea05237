#include "Music.h"

#include "Audio.h"

#include <cmath>
#include <map>
#include <tuple>

namespace datagen
{

std::vector<MusicSpec> MusicInventory()
{
    return {
        {"music/menu_music.ogg", 84, 22, 60, false, 11, 0},
        {"music/level_music.ogg", 92, 24, 62, false, 23, 1},
        {"music/contests.ogg", 100, 26, 57, true, 37, 2},
    };
}

namespace
{

// Scale degree (any integer, octaves wrap) to a MIDI note of the pentatonic scale.
int Degree(const MusicSpec& spec, int degree)
{
    static const int major[] = {0, 2, 4, 7, 9};
    static const int minor[] = {0, 3, 5, 7, 10};
    const int* steps = spec.minor ? minor : major;
    const int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    const int index = degree - octave * 5;
    return spec.root + 12 * octave + steps[index];
}

struct Voice
{
    Samples left;
    Samples right;

    void Add(const Samples& sound, size_t at, float gain, float pan)
    {
        MixInto(left, sound, at, gain * (1 - pan), true);
        MixInto(right, sound, at, gain * (1 + pan), true);
    }
};

// Voices repeat through a loop: each pitch and length of a voice is made once.
class VoiceCache
{
public:
    const Samples& Get(Samples (*voice)(double, double), double frequency, double seconds)
    {
        auto key = std::make_tuple(reinterpret_cast<const void*>(voice), frequency, seconds);
        auto found = mVoices.find(key);
        if (found == mVoices.end())
            found = mVoices.emplace(key, voice(frequency, seconds)).first;
        return found->second;
    }

private:
    std::map<std::tuple<const void*, double, double>, Samples> mVoices;
};

} // namespace

Samples RenderMusic(const MusicSpec& spec)
{
    const double beat = 60.0 / spec.bpm;
    const int beats = spec.bars * 4;
    const size_t length = size_t(std::llround(beats * beat * kSoundRate));
    Voice mix{Samples(length, 0.0f), Samples(length, 0.0f)};
    auto at = [&](double beats)
    { return size_t(std::llround(beats * beat * kSoundRate)) % length; };
    Random random(spec.seed);
    VoiceCache cache;
    std::map<int, Samples> pads; // a soft pad per chord

    // A progression over the scale's roots, one chord a bar: I, vi, ii, V-like degrees.
    const int progression[] = {0, 4, 1, 3};
    // A four-bar phrase of melody, varied on its repeats (A A' B A').
    std::vector<std::pair<double, int>> phrase; // (beat within phrase, degree)
    int degree = 5;
    for (double b = 0; b < 16; b += random.Below(3) == 0 ? 1.0 : 0.5)
    {
        if (random.Below(5) == 0)
            continue; // a rest
        degree += random.Below(5) - 2;
        degree = std::max(3, std::min(11, degree));
        phrase.emplace_back(b, degree);
    }

    for (int bar = 0; bar < spec.bars; ++bar)
    {
        const int chord = progression[bar % 4];
        const double start = bar * 4.0;
        // Bass on the chord's root.
        const int bass = Degree(spec, chord - 5);
        for (int k = 0; k < (spec.drive > 0 ? 2 : 1); ++k)
            mix.Add(Pluck(NoteFrequency(bass), beat * 2, spec.seed + uint32_t(bar * 4 + k)),
                    at(start + k * 2), 0.55f, 0.0f);
        // A soft pad of the chord's notes.
        auto pad = pads.find(chord);
        if (pad == pads.end())
            pad = pads.emplace(chord, Pad({NoteFrequency(Degree(spec, chord)),
                                           NoteFrequency(Degree(spec, chord + 2)),
                                           NoteFrequency(Degree(spec, chord + 3))},
                                          beat * 4.2))
                      .first;
        mix.Add(pad->second, at(start), 0.12f, -0.2f);
        // Kalimba arpeggio on eighths.
        for (int e = 0; e < 8; ++e)
        {
            if (spec.drive == 0 && e % 2 == 1)
                continue;
            const int d = chord + 5 + (e % 4 == 3 ? 2 : e % 4);
            mix.Add(cache.Get(Kalimba, NoteFrequency(Degree(spec, d)), beat * 1.5),
                    at(start + e * 0.5), 0.16f, e % 2 ? 0.35f : -0.35f);
        }
        // Percussion: shaker on the off-beats, a soft thump on one.
        for (int e = 0; e < 8; ++e)
        {
            if (spec.drive >= 1 && e % 2 == 1)
                mix.Add(Shaker(0.12, spec.seed * 31 + uint32_t(bar * 8 + e)), at(start + e * 0.5),
                        0.18f, 0.3f);
            if (spec.drive == 2 && e % 4 == 2)
                mix.Add(Shaker(0.2, spec.seed * 17 + uint32_t(bar * 8 + e)), at(start + e * 0.5),
                        0.25f, -0.3f);
        }
        if (spec.drive >= 1)
            mix.Add(cache.Get(Thud, 60, 0.3), at(start), 0.35f, 0.0f);
        if (spec.drive == 2)
            mix.Add(cache.Get(Thud, 60, 0.3), at(start + 2), 0.3f, 0.0f);
    }
    // The melody on marimba: phrases A A' B A' over every 16 bars.
    for (int bar = 0; bar < spec.bars; bar += 4)
    {
        const int section = (bar / 4) % 4;
        if (spec.drive == 0 && section == 2)
            continue; // the calm loop lets the arpeggio carry a phrase alone
        for (const auto& [b, d] : phrase)
        {
            const int note =
                Degree(spec, d + (section == 2 ? 2 : 0) + (section % 2 == 1 && b >= 12 ? -1 : 0));
            mix.Add(cache.Get(Marimba, NoteFrequency(note), beat * 1.2), at(bar * 4.0 + b), 0.35f,
                    0.1f);
        }
    }

    Samples interleaved(length * 2);
    for (size_t i = 0; i < length; ++i)
    {
        interleaved[2 * i] = mix.left[i];
        interleaved[2 * i + 1] = mix.right[i];
    }
    // About -16 LUFS for music of this kind: an RMS of -18 dBFS, peaks under -1 dBFS.
    NormaliseLoudness(interleaved, -18, -1);
    return interleaved;
}

} // namespace datagen
