// The layout of plain PCM samples: what a sound buffer holds and what sound files
// declare. Samples of 8 bits are unsigned (silence 128), of 16 bits signed; the
// channels of one frame lie side by side.
#pragma once

#include <cstdint>

namespace platform
{

struct PcmFormat
{
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 22050;
    uint16_t bitsPerSample = 16;

    // Bytes per frame.
    uint16_t BlockAlign() const { return uint16_t(channels * bitsPerSample / 8); }
    uint32_t AverageBytesPerSecond() const { return uint32_t(BlockAlign()) * samplesPerSecond; }
};

} // namespace platform
