// The sound manager over the program's mixer: each slot holds one decoded sound in a
// sound buffer, each of the 32 channels one playing instance. Loading looks for a
// sound's cached decoded copy, then its ".wav", ".mp3" (when an MP3 decoder is given),
// ".ogg" and ".au" files, read through the pak layer; decoded sources are cached as WAV
// files under the application-data folder. Without a device everything succeeds
// silently and nothing is stored.
#pragma once

#include "DSoundInstance.h"
#include "Mp3Decoder.h"
#include "SoundManager.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Dudi
{

struct PakFile;

class DSoundManager : public SoundManager
{
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxChannels = 32;

    // A null device gives the silent manager (sound switched off, or no audio device).
    // A null decoder leaves MP3 files alone.
    DSoundManager(std::shared_ptr<platform::SoundDevice> device,
                  std::unique_ptr<Mp3Decoder> mp3Decoder);
    ~DSoundManager() override;
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool Initialized() override;
    int LoadSoundByName(const std::string& fileName) override;
    bool LoadSound(int id, const std::string& fileName) override;
    void ReleaseSound(int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(int id, double volume) override;
    bool SetBasePan(int id, int pan) override;
    SoundInstance* GetSoundInstance(int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void SetCooperativeWindow(platform::Window* window, bool windowed) override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // The readers: each fills the slot from one file and reports whether it did; on
    // failure the slot is left as it was. A reader given an open file (or null) closes
    // it.
    bool LoadWAVSound(int id, const std::string& path);
    bool LoadWAVSound(int id, PakFile* file);
    bool LoadOGGSound(int id, const std::string& path);
    bool LoadOGGSound(int id, PakFile* file);
    bool LoadAUSound(int id, const std::string& path);
    bool LoadAUSound(int id, PakFile* file);
    bool LoadFMODSound(int id, const std::string& path);
    // Writes the slot's sound to the cache file, recording the source's path and time.
    bool WriteCachedWAV(const std::string& cachePath, int id, const std::string& sourcePath);

    // The first free channel, reclaiming released instances on the way; -1 when none.
    int FindFreeChannel();
    void ReapFinishedChannels();

    // Declared first, so that it outlives every buffer below.
    std::shared_ptr<platform::SoundDevice> mDevice;
    std::array<std::unique_ptr<platform::SoundBuffer>, kMaxSounds> mSourceSounds;
    std::array<std::string, kMaxSounds> mSourceFileNames;
    std::array<double, kMaxSounds> mBaseVolumes;
    std::array<int, kMaxSounds> mBasePans;
    std::array<std::unique_ptr<DSoundInstance>, kMaxChannels> mPlayingSounds;
    double mVolume = 1.0; // the effects volume
    uint32_t mLastReapTime = 0;
    std::unique_ptr<Mp3Decoder> mMp3Decoder;

private:
    // A silent buffer for a reader to fill; null without a device or when the mixer
    // refuses the format or the size.
    std::unique_ptr<platform::SoundBuffer> CreateSlotBuffer(const platform::PcmFormat& format,
                                                            uint64_t byteCount);
};

// Where the decoded copy of the sound named name is cached: the application-data
// folder, "cached\", the name and ".wav". Empty, so nothing is cached, when there is no
// application-data folder (HasAppDataFolder), and for a name of two characters or fewer,
// one that starts at a root ('\', '/' or a drive) or one with a ".." component: the cache
// never reaches outside its folder.
std::string SoundCachePath(const std::string& name);

} // namespace Dudi
