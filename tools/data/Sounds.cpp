// The game's sound effects, synthesised: soft, woody and watery, each short and
// normalised to a peak of -3 dBFS or quieter.
#include "Audio.h"

#include <cmath>

namespace datagen
{

namespace
{

// C major pentatonic from middle C upward, as MIDI notes.
constexpr int kPentatonic[] = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81, 84, 86, 88};

// Zero-filled buffer of seconds times kSoundRate samples, with any fraction of a sample dropped by
// the cast; sounds whose layers need more room than their first voice mix into one of these.
Samples Silence(double seconds)
{
    return Samples(size_t(seconds * kSoundRate), 0.0f);
}

// Converts a start time in seconds to the sample offset handed to MixInto, truncated the same way
// as Silence so offsets and buffer lengths agree.
size_t At(double seconds)
{
    return size_t(seconds * kSoundRate);
}

// Takes the buffer by value so a temporary can be normalised and handed straight back; every sound
// in the inventory passes through here once, after all its layers are mixed, so the peak applies
// to the sum.
Samples Leveled(Samples samples, double peakDbfs)
{
    NormalisePeak(samples, peakDbfs);
    return samples;
}

// Notes of the scale from index first, one every step seconds, on a voice.
Samples Run(int first, int count, int stride, double step, double length,
            Samples (*voice)(double, double))
{
    // The buffer spans count steps plus one note length, so the last note, starting at
    // (count-1)*step, ends with a step to spare; first + i*stride must stay below 13, and Chord(5)
    // reaches index 8.
    Samples out = Silence(step * count + length);
    for (int i = 0; i < count; ++i)
        MixInto(out, voice(NoteFrequency(kPentatonic[first + i * stride]), length), At(i * step),
                0.7f);
    return out;
}

Samples Click()
{
    // A high marimba note at MIDI 84 with a short Swish laid over it from sample 0 at weight 0.3.
    Samples out = Marimba(NoteFrequency(84), 0.08);
    MixInto(out, Swish(3000, 1500, 0.02, 3), 0, 0.3f);
    return Leveled(out, -3);
}

Samples Over()
{
    // Normalised to -9 dBFS, 6 dB below the click that shares the Both group.
    return Leveled(Blip(700, 1100, 0.07), -9);
}

Samples Pop(double pitch, double seconds)
{
    // Left unlevelled: callers mix more on top (Chord, kill_need) or level it themselves (kill_any
    // at -4).
    Samples out = Blip(pitch, pitch * 2.2, seconds);
    MixInto(out, Swish(2500, 800, 0.03, 11), 0, 0.25f);
    return out;
}

Samples Chord(int notes)
{
    // Run starts at scale index 4 (MIDI 69), 0.03 seconds after the pop; Chord(3), Chord(4) and
    // Chord(5) back the four, five and six kills, one more note each.
    Samples out = Pop(500, 0.1);
    MixInto(out, Run(4, notes, 1, 0.05, 0.45, Kalimba), At(0.03), 0.8f);
    return out;
}

Samples BreakLock()
{
    // Both bells sit off the scale, 3% above MIDI 79 and 2% below MIDI 86, and the second enters
    // 0.04 seconds later.
    Samples out = Bell(NoteFrequency(79) * 1.03, 0.35);
    MixInto(out, Swish(4000, 2000, 0.08, 5), 0, 0.5f);
    MixInto(out, Bell(NoteFrequency(86) * 0.98, 0.3), At(0.04), 0.5f);
    return Leveled(out, -3);
}

Samples OxygenBubbles()
{
    // 0.4 seconds holds all five blips: the last starts at 4 × 0.055 = 0.22 and lasts 0.09, ending
    // at 0.31.
    Samples out = Silence(0.4);
    const double pitches[] = {450, 620, 540, 760, 900};
    for (int i = 0; i < 5; ++i)
        MixInto(out, Blip(pitches[i], pitches[i] * 2, 0.09), At(i * 0.055), 0.8f);
    return Leveled(out, -3);
}

Samples ScatLoop()
{
    // One second of bubbling that loops without a seam: every bubble wraps round.
    Samples out = Silence(1.0);
    // Each bubble takes three draws in a fixed order (pitch, length, start), so adding or
    // reordering a draw changes every bubble after it.
    Random random(77);
    for (int i = 0; i < 9; ++i)
    {
        const double pitch = random.Uniform(300, 700);
        MixInto(out, Blip(pitch, pitch * 1.8, random.Uniform(0.05, 0.1)), At(random.Uniform(0, 1)),
                0.7f, true);
    }
    return Leveled(out, -6);
}

Samples ScatKilled()
{
    // Four blips rise in both frequencies, from 400 and 900 up to 670 and 1350, every 0.04 seconds
    // from 0.05.
    Samples out = Thud(70, 0.4);
    MixInto(out, Swish(3000, 300, 0.3, 9), 0, 0.7f);
    for (int i = 0; i < 4; ++i)
        MixInto(out, Blip(400 + i * 90, 900 + i * 150, 0.08), At(0.05 + i * 0.04), 0.4f);
    return Leveled(out, -3);
}

Samples Glissando()
{
    // The harp run of a win: up the scale, plucked, with a bell on top.
    Samples out = Silence(2.2);
    // All 13 scale notes, each plucked with its own seed 100+i; the last starts at 12 × 0.06 =
    // 0.72 and rings to 1.92, inside the 2.2-second buffer.
    for (int i = 0; i < 13; ++i)
        MixInto(out, Pluck(NoteFrequency(kPentatonic[i]), 1.2, 100 + uint32_t(i)), At(i * 0.06),
                0.5f);
    MixInto(out, Bell(NoteFrequency(96), 1.0), At(0.8), 0.35f);
    return Leveled(out, -3);
}

Samples Lose()
{
    // The notes fall 67, 64, 60, each dropped an octave by the -12, at 0.15, 0.37 and 0.59 seconds
    // over the thud.
    Samples out = Thud(55, 0.9);
    const int notes[] = {67, 64, 60};
    for (int i = 0; i < 3; ++i)
        MixInto(out, Marimba(NoteFrequency(notes[i] - 12), 0.6), At(0.15 + i * 0.22), 0.6f);
    return Leveled(out, -3);
}

Samples Salute()
{
    // A chord rolled upward at 0.08-second gaps, then an octave higher from 0.5 at 0.05-second
    // gaps; every layer ends by 1.7 seconds, inside the 1.8-second buffer.
    Samples out = Silence(1.8);
    const int chord[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        MixInto(out, Kalimba(NoteFrequency(chord[i]), 1.2), At(i * 0.08), 0.5f);
    for (int i = 0; i < 4; ++i)
        MixInto(out, Kalimba(NoteFrequency(chord[i] + 12), 1.0), At(0.5 + i * 0.05), 0.45f);
    MixInto(out, Bell(NoteFrequency(84), 1.2), At(0.5), 0.3f);
    return Leveled(out, -3);
}

Samples Shoot()
{
    // Unlike the other blips, this one is given a second frequency below its first.
    Samples out = Blip(1400, 280, 0.22);
    MixInto(out, Swish(5000, 600, 0.2, 13), 0, 0.5f);
    return Leveled(out, -3);
}

} // namespace

std::vector<SoundSpec> SoundInventory()
{
    // Returns a closure capturing first and count by value; cool_1 to cool_3 start at index 3
    // (MIDI 67) with three, four and five notes 0.07 seconds apart.
    auto run = [](int first, int count)
    { return [first, count] { return Leveled(Run(first, count, 1, 0.07, 0.4, Marimba), -3); }; };
    // Entries hold callables, not samples, so nothing is rendered here; Group::Both is used only
    // by the two button sounds.
    return {
        {"SOUND_BUTTON_CLICK", "sounds/button_click", Group::Both, Click},
        {"SOUND_OVER_BUTTON", "sounds/over_button", Group::Both, Over},
        {"SOUND_BIRTH", "sounds/birth", Group::Game,
         [] { return Leveled(Blip(380, 1150, 0.12), -6); }},
        {"SOUND_SELECTION", "sounds/selection", Group::Game,
         [] { return Leveled(Kalimba(NoteFrequency(81), 0.25), -6); }},
        {"SOUND_BREAK_LOCK", "sounds/break_lock", Group::Game, BreakLock},
        {"SOUND_COMPLETE_COLLECT", "sounds/complete_collect", Group::Game,
         [] { return Leveled(Run(5, 2, 2, 0.08, 0.6, Bell), -3); }},
        {"SOUND_COOL_1", "sounds/cool_1", Group::Game, run(3, 3)},
        {"SOUND_COOL_2", "sounds/cool_2", Group::Game, run(3, 4)},
        {"SOUND_COOL_3", "sounds/cool_3", Group::Game, run(3, 5)},
        {"SOUND_MOVE", "sounds/move", Group::Game,
         [] { return Leveled(Swish(500, 2500, 0.18, 21), -6); }},
        {"SOUND_SCAT_SELECTED", "sounds/scat_selected", Group::Game, ScatLoop},
        {"SOUND_SCAT_KILLED", "sounds/scat_killed", Group::Game, ScatKilled},
        {"SOUND_KILL_ANY", "sounds/kill_any", Group::Game,
         [] { return Leveled(Pop(420, 0.1), -4); }},
        {"SOUND_KILL_NEED", "sounds/kill_need", Group::Game,
         []
         {
             // Pop with a bell on MIDI 88, the top of the scale, 0.02 seconds in.
             Samples out = Pop(480, 0.1);
             MixInto(out, Bell(NoteFrequency(88), 0.3), At(0.02), 0.4f);
             return Leveled(out, -3);
         }},
        {"SOUND_KILL_FOUR", "sounds/kill_four", Group::Game, [] { return Leveled(Chord(3), -3); }},
        {"SOUND_KILL_FIVE", "sounds/kill_five", Group::Game, [] { return Leveled(Chord(4), -3); }},
        {"SOUND_KILL_SIX", "sounds/kill_six", Group::Game, [] { return Leveled(Chord(5), -3); }},
        {"SOUND_KILL_OXYGEN", "sounds/kill_oxygen", Group::Game, OxygenBubbles},
        {"SOUND_LEVEL_WIN", "sounds/level_win", Group::Game, Glissando},
        {"SOUND_LEVEL_LOSE", "sounds/level_lose", Group::Game, Lose},
        {"SOUND_SALUTE", "sounds/salute", Group::Game, Salute},
        {"SOUND_SHOOT", "sounds/shoot", Group::Game, Shoot},
        {"SOUND_STATS_SCORES", "sounds/stats_scores", Group::Game,
         [] { return Leveled(Marimba(NoteFrequency(91), 0.06), -8); }},
    };
}

} // namespace datagen
