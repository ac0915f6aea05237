// The inner loop shared by every kind of voice: step through PCM frames at any rate,
// interpolate linearly between neighbours, and add the result into a stereo sum with a
// gain per side.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{

struct VoiceRun
{
    const void* samples = nullptr; // 8-bit unsigned or 16-bit signed, interleaved
    uint32_t frames = 0;
    uint16_t channels = 1; // 1 or 2
    uint16_t bitsPerSample = 16;
    bool loop = false;    // the frame after the last is the first
    int32_t gainLeft = 0; // 16.16, at most 1.0
    int32_t gainRight = 0;
};

// Adds up to frames output frames of the run into sum (left, right, ...), starting at
// position (frames, 32.32) and advancing it by step per output frame. Returns the
// frames produced: all of them unless a run that does not loop passed its last frame.
size_t MixVoice(const VoiceRun& run, uint64_t& position, uint64_t step, int32_t* sum,
                size_t frames);

// Source frames per output frame at this rate, 32.32.
uint64_t StepForRate(uint32_t samplesPerSecond);

// The 16.16 gain of an attenuation in hundredths of a decibel (0 or below); 0 from
// -10000 down.
int32_t GainOfAttenuation(int32_t hundredths);

} // namespace platform
