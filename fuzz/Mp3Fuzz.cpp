// Any bytes through the MP3 decoder (libmpg123, loaded by name) and into a slot's
// buffer, as the sound manager does with an ".mp3" file.
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"
#include "sound/Mpg123Decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<Dudi::Mpg123Decoder> decoder = Dudi::Mpg123Decoder::Create();
    static const auto mixer = std::make_shared<platform::Mixer>();
    if (!decoder)
        std::abort(); // the library is a package the fuzzing needs
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    if (!decoder->DecodeBytes(data, size, format, pcm))
        return 0;
    const size_t bytes = pcm.size();
    // Whatever decodes is whole frames of a format a slot can hold.
    if (!mixer->CreateBuffer(format, std::move(pcm)) || bytes % format.BlockAlign() != 0)
        std::abort();
    return 0;
}
