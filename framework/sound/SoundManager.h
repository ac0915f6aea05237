// The sound manager's interface: 256 numbered slots of decoded sound effects and the
// playing instances made from them.
#pragma once

#include <string>

namespace platform
{
class Window;
}

namespace Dudi
{

class SoundInstance;

class SoundManager
{
public:
    virtual ~SoundManager() = default;
    virtual bool Initialized() = 0;
    // A sound id 0..255, or -1.
    virtual int LoadSoundByName(const std::string& fileName) = 0;
    virtual bool LoadSound(int soundId, const std::string& fileName) = 0;
    virtual void ReleaseSound(int soundId) = 0;
    // The effects volume 0..1, applied to every playing and future instance.
    virtual void SetVolume(double volume) = 0;
    virtual bool SetBaseVolume(int soundId, double volume) = 0;
    virtual bool SetBasePan(int soundId, int pan) = 0;
    virtual SoundInstance* GetSoundInstance(int soundId) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void ReservedOperation() = 0;
    virtual void SetCooperativeWindow(platform::Window* window, bool windowed) = 0;
    virtual void StopAllSounds() = 0;
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
};

} // namespace Dudi
