// What feeds a sound stream: a decoder that hands out 16-bit frames in order and can
// start again anywhere. It is called by one thread at a time, never by the audio thread
// and never under the mixer's lock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{

class SoundSource
{
public:
    virtual ~SoundSource() = default;
    // Fixed for the life of the source.
    virtual uint16_t Channels() const = 0;
    virtual uint32_t SamplesPerSecond() const = 0;
    // Up to frameCount frames of interleaved signed 16-bit samples; 0 at the end or on an
    // error.
    virtual size_t Read(int16_t* frames, size_t frameCount) = 0;
    // The next Read starts at this frame; false when the source cannot go there.
    virtual bool Seek(uint64_t frame) = 0;
};

} // namespace platform
