/*
 * Resamples one voice into the stereo sum in fixed point. Positions are 32.32 frames and gains are
 * 16.16, and the top 16 bits of the fraction weight the interpolation.
 */
#include "VoiceMix.h"

#include "Mixer.h"

#include <cmath>

namespace platform
{

namespace
{
int32_t ToSigned16(uint8_t sample)
{
    // 0 gives -32768, 128 gives 0, and 255 gives 32512.
    return (int32_t(sample) - 128) * 256;
}

int32_t ToSigned16(int16_t sample)
{
    return sample;
}

int32_t Scaled(int32_t sample, int32_t gain)
{
    return int32_t((int64_t(sample) * gain) >> 16);
}

template <typename Sample, int Channels>
size_t MixFrames(const VoiceRun& run, uint64_t& position, uint64_t step, int32_t* sum,
                 size_t frames)
{
    const Sample* samples = static_cast<const Sample*>(run.samples);
    const uint64_t length = uint64_t(run.frames) << 32;
    for (size_t i = 0; i < frames; ++i)
    {
        if (position >= length)
        {
            if (!run.loop)
                return i;
            position %= length;
        }
        const uint32_t index = uint32_t(position >> 32);
        // At the last frame the neighbour is the first frame when looping, otherwise the frame
        // itself, so nothing past the samples is read.
        const uint32_t next = index + 1 < run.frames ? index + 1 : (run.loop ? 0 : index);
        // A fraction of 0x80000000 gives 0x8000, taking half of each neighbour.
        const int32_t fraction = int32_t((position >> 16) & 0xFFFF);
        int32_t side[2];
        for (int c = 0; c < Channels; ++c)
        {
            const int32_t a = ToSigned16(samples[size_t(index) * Channels + c]);
            const int32_t b = ToSigned16(samples[size_t(next) * Channels + c]);
            side[c] = a + Scaled(b - a, fraction);
        }
        sum[2 * i] += Scaled(side[0], run.gainLeft);
        // A mono run gives its one channel to both sides.
        sum[2 * i + 1] += Scaled(side[Channels - 1], run.gainRight);
        position += step;
    }
    // A looping run leaves its position inside the run.
    if (run.loop && position >= length)
        position %= length;
    return frames;
}
} // namespace

size_t MixVoice(const VoiceRun& run, uint64_t& position, uint64_t step, int32_t* sum, size_t frames)
{
    // A zero length would make the modulo in MixFrames divide by zero.
    if (run.frames == 0)
        return 0;
    if (run.bitsPerSample == 8)
        return run.channels == 1 ? MixFrames<uint8_t, 1>(run, position, step, sum, frames)
                                 : MixFrames<uint8_t, 2>(run, position, step, sum, frames);
    return run.channels == 1 ? MixFrames<int16_t, 1>(run, position, step, sum, frames)
                             : MixFrames<int16_t, 2>(run, position, step, sum, frames);
}

uint64_t StepForRate(uint32_t samplesPerSecond)
{
    return (uint64_t(samplesPerSecond) << 32) / Mixer::kOutputRate;
}

int32_t GainOfAttenuation(int32_t hundredths)
{
    if (hundredths <= -10000)
        return 0;
    if (hundredths >= 0)
        return 65536;
    // Hundredths over 2000 are decibels over 20: -600 gives 65536 × 10^-0.3 = 32846.
    return int32_t(std::lround(65536.0 * std::pow(10.0, hundredths / 2000.0)));
}

} // namespace platform
