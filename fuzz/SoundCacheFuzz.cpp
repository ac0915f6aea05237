// Any bytes as a cached decoded sound: what loads is written to the cache again and
// must read back as the same sound, sample for sample.
#include "core/PakInterface.h"
#include "sound/DSoundManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto device = std::make_shared<platform::SoundDevice>();
    static const std::string cachePath =
        (std::filesystem::temp_directory_path() /
         ("dudi-sound-cache-" + std::to_string(std::random_device{}()) + ".wav"))
            .string();
    Dudi::DSoundManager manager(device, nullptr);
    if (!manager.LoadWAVSound(0, Dudi::PakOpenMemory(data, size)))
        return 0;
    // A source that is nowhere on disk reads as time 0 both when written and when tested.
    if (!manager.WriteCachedWAV(cachePath, 0, "sounds\\no-such-source.ogg") ||
        !manager.LoadWAVSound(1, cachePath))
        std::abort();
    const platform::SoundBuffer& first = *manager.mSourceSounds[0];
    const platform::SoundBuffer& again = *manager.mSourceSounds[1];
    if (again.Size() != first.Size() || again.Format().channels != first.Format().channels ||
        again.Format().samplesPerSecond != first.Format().samplesPerSecond ||
        again.Format().bitsPerSample != first.Format().bitsPerSample ||
        std::memcmp(again.Samples(), first.Samples(), first.Size()) != 0)
        std::abort();
    return 0;
}
