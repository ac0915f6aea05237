// One playing copy of a loaded sound effect. Instances come only from
// SoundManager::GetSoundInstance and belong to the manager: a caller plays, stops and
// adjusts one, then lets go of it with Release or by playing it with auto-release, and
// never deletes it. Volumes are linear factors (1 as recorded, 0 silent); pans run
// from -10000 (full left) through 0 to 10000 (full right).
#pragma once

namespace Dudi
{

class SoundInstance
{
public:
    virtual ~SoundInstance() = default;

    // Stops the sound; the manager deletes the instance at its next reap or channel
    // search, so the caller must not use it any more.
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Plays the sound higher or lower by this many semitones than its own rate; calls do
    // not add up.
    virtual void AdjustPitch(double semitones) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // Starts from the beginning. An auto-release instance is reclaimed once it ends.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Stops and rewinds; also clears auto-release.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    // The value last given to SetVolume.
    virtual double GetVolume() = 0;
};

} // namespace Dudi
