// The program's sound effects: 256 numbered slots of decoded sounds (ids 0..255, -1
// for none) and the playing instances handed out from them. The resource manager fills
// slots while a group loads; the application plays effects by id and passes the
// volumes on.
#pragma once

#include "SoundInstance.h"

#include <string>

namespace platform
{
class Window;
}

namespace Dudi
{

class SoundManager
{
public:
    virtual ~SoundManager() = default;

    // Whether the manager has a sound device; without one everything works silently.
    virtual bool Initialized() = 0;
    // The id of the slot loaded from this name, loading it into a free slot first; -1
    // when the name is empty, the sound cannot be loaded or every slot is taken.
    virtual int LoadSoundByName(const std::string& fileName) = 0;
    // Loads the sound named without its extension into the slot.
    virtual bool LoadSound(int id, const std::string& fileName) = 0;
    virtual void ReleaseSound(int id) = 0;
    // The effects volume, 0..1, applied to every instance at once.
    virtual void SetVolume(double volume) = 0;
    // The slot's own volume and pan, given to instances made from then on.
    virtual bool SetBaseVolume(int id, double volume) = 0;
    virtual bool SetBasePan(int id, int pan) = 0;
    // A new instance of the slot's sound, or null when there is none or every channel
    // is in use.
    virtual SoundInstance* GetSoundInstance(int id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    // The wave-output volume of the whole program, 0..1.
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    // The main window after a display-mode change.
    virtual void SetCooperativeWindow(platform::Window* window, bool windowed) = 0;
    // Stops every instance; auto-release ones are still reclaimed later.
    virtual void StopAllSounds() = 0;
    // The lowest empty slot, or -1.
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
};

} // namespace Dudi
