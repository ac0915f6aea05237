// Sound building blocks for the game's effects and music: plucked and struck voices,
// bubbles, swishes and bells over sample buffers, level control, and an Ogg Vorbis
// writer with a fixed stream serial so that equal samples give equal files.
#pragma once

#include "Canvas.h"
#include "Inventory.h"

#include <string>
#include <vector>

namespace datagen
{

// Adds voice samples into out starting at a sample offset; with wrap, samples past the
// end continue at the start (a seamless loop).
void MixInto(Samples& out, const Samples& voice, size_t offset, float gain, bool wrap = false);

// Voices, each a few seconds at most, already enveloped.
Samples Marimba(double frequency, double seconds);
Samples Kalimba(double frequency, double seconds);
Samples Pluck(double frequency, double seconds, uint32_t seed);
Samples Bell(double frequency, double seconds);
// A bubble: a sine whose pitch rises from start to end while it fades.
Samples Blip(double startFrequency, double endFrequency, double seconds);
// Band-limited noise whose brightness sweeps from one cutoff to another.
Samples Swish(double fromCutoff, double toCutoff, double seconds, uint32_t seed);
Samples Thud(double frequency, double seconds);
Samples Shaker(double seconds, uint32_t seed);
Samples Pad(const std::vector<double>& frequencies, double seconds);

// Frequency of a MIDI note number.
double NoteFrequency(int note);

// Scales the samples so their peak is at the given level in dBFS.
void NormalisePeak(Samples& samples, double dbfs);
// Scales to an RMS level in dBFS, then limits peaks softly below limitDbfs.
void NormaliseLoudness(Samples& samples, double rmsDbfs, double limitDbfs);
double PeakDbfs(const Samples& samples);

// Writes interleaved samples (channels 1 or 2) at kSoundRate as Ogg Vorbis.
bool WriteOggVorbis(const std::string& path, const Samples& interleaved, int channels,
                    float quality, std::string& error);

} // namespace datagen
