// Any bytes through one of the sound manager's readers (FUZZ_READER, set by the build:
// LoadWAVSound, LoadAUSound or LoadOGGSound), from memory through the pak layer. Every
// sample of a sound that loads is read, so that a slot claiming more than it holds
// shows at once.
#include "core/PakInterface.h"
#include "sound/DSoundManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto device = std::make_shared<platform::SoundDevice>();
    Dudi::DSoundManager manager(device, nullptr);
    if (!manager.FUZZ_READER(0, Dudi::PakOpenMemory(data, size)))
        return 0;
    const platform::SoundBuffer& slot = *manager.mSourceSounds[0];
    uint32_t sum = 0;
    for (uint32_t i = 0; i < slot.Size(); ++i)
        sum += slot.Samples()[i];
    volatile uint32_t kept = sum;
    (void)kept;
    return 0;
}
