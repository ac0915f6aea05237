// The optional MP3 decoder. MP3 sound effects are off unless the application turns
// them on; it then gives the sound manager a decoder, which the manager tries on
// "<name>.mp3" after the WAV sources and before the Ogg Vorbis one. The decoded PCM is
// cached like every decoded sound.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dudi
{

class Mp3Decoder
{
public:
    virtual ~Mp3Decoder() = default;
    // The whole file as PCM in format; false when it cannot be read or decoded. The
    // path is a plain file-system path.
    virtual bool Decode(const std::string& path, platform::PcmFormat& format,
                        std::vector<uint8_t>& pcm) = 0;
};

} // namespace Dudi
