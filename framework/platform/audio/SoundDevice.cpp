#include "SoundDevice.h"

#include "platform/system/DebugOutput.h"

#include <SDL.h>
#include <mutex>

namespace platform
{

namespace
{
// SDL plays the mix from its audio thread; closing the device waits for that thread.
class SdlSoundDevice : public SoundDevice
{
public:
    SdlSoundDevice(std::shared_ptr<Mixer> mixer, SDL_AudioDeviceID device)
        : SoundDevice(std::move(mixer)), mDevice(device)
    {
    }
    ~SdlSoundDevice() override
    {
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void Pull(void* mixer, Uint8* stream, int length)
    {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                        size_t(length) / (2 * sizeof(int16_t)));
    }

    SDL_AudioDeviceID mDevice;
};

std::shared_ptr<SoundDevice> OpenSdlDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        DebugOutput("No audio: " + std::string(SDL_GetError()) + "\n");
        return nullptr;
    }
    auto mixer = std::make_shared<Mixer>();
    SDL_AudioSpec wanted{};
    wanted.freq = int(Mixer::kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlSoundDevice::Pull;
    wanted.userdata = mixer.get();
    // No changes allowed: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0)
    {
        DebugOutput("No audio device: " + std::string(SDL_GetError()) + "\n");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto output = std::make_shared<SdlSoundDevice>(std::move(mixer), device);
    SDL_PauseAudioDevice(device, 0);
    return output;
}
} // namespace

SoundDevice::SoundDevice() : mMixer(std::make_shared<Mixer>()) {}

std::shared_ptr<SoundDevice> OpenSoundDevice()
{
    static std::mutex lock;
    static std::weak_ptr<SoundDevice> shared;
    std::lock_guard<std::mutex> hold(lock);
    std::shared_ptr<SoundDevice> device = shared.lock();
    if (!device)
    {
        device = OpenSdlDevice();
        shared = device;
    }
    return device;
}

} // namespace platform
