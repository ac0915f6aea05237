// Any bytes as a music track, streamed as the music player streams it: read in the
// mixer's chunks, sought back to the start and past the end, and read again. Reading
// stops after a few seconds of sound, which a small input may well declare.
#include "InputFile.h"

#include "sound/OggStreamSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

constexpr size_t kChunkFrames = 1024;
constexpr size_t kMostFrames = 1 << 18;

void ReadSome(Dudi::OggStreamSource& source, std::vector<int16_t>& buffer)
{
    for (size_t frames = 0; frames < kMostFrames;)
    {
        const size_t got = source.Read(buffer.data(), kChunkFrames);
        if (got == 0)
            return;
        if (got > kChunkFrames)
            std::abort();
        frames += got;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::InputFile input("fuzz-music-", ".ogg", data, size);
    const std::unique_ptr<Dudi::OggStreamSource> source = Dudi::OggStreamSource::Open(input.Path());
    if (!source)
        return 0;
    std::vector<int16_t> buffer(kChunkFrames * source->Channels());
    ReadSome(*source, buffer);
    source->Seek(0);
    ReadSome(*source, buffer);
    source->Seek(uint64_t(1) << 40);
    source->Read(buffer.data(), kChunkFrames);
    return 0;
}
