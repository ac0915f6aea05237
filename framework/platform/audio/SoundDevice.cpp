#include "SoundDevice.h"

#include "platform/system/DebugOutput.h"

#include <SDL.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform
{

namespace
{
// How often the feeder looks for room in the streams' rings: far less than a ring holds.
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);

// SDL plays the mix from its audio thread; closing the device waits for that thread.
// A feeder thread of the device's own decodes the streams ahead.
class SdlSoundDevice : public SoundDevice
{
public:
    SdlSoundDevice(std::shared_ptr<Mixer> mixer, SDL_AudioDeviceID device)
        : SoundDevice(std::move(mixer)), mDevice(device), mFeeder([this] { Feed(); })
    {
    }
    ~SdlSoundDevice() override
    {
        {
            std::lock_guard<std::mutex> hold(mFeederLock);
            mStopFeeding = true;
        }
        mFeederWake.notify_one();
        mFeeder.join();
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Feed()
    {
        std::unique_lock<std::mutex> hold(mFeederLock);
        while (!mStopFeeding)
        {
            hold.unlock();
            GetMixer().FeedStreams();
            hold.lock();
            mFeederWake.wait_for(hold, kFeedPeriod, [this] { return mStopFeeding; });
        }
    }

    static void Pull(void* mixer, Uint8* stream, int length)
    {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                        size_t(length) / (2 * sizeof(int16_t)));
    }

    SDL_AudioDeviceID mDevice;
    std::mutex mFeederLock;
    std::condition_variable mFeederWake;
    bool mStopFeeding = false; // under mFeederLock
    std::thread mFeeder;       // last, so that it starts once the rest is made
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
