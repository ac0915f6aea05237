// The music player's interface. Every operation of this base does nothing (or answers
// false), so a plain MusicInterface is the silent player used when sound is off; the
// streaming player derives from it.
#pragma once

#include <string>

namespace Dudi
{

class MusicInterface
{
public:
    virtual ~MusicInterface() = default;
    virtual bool LoadMusic(int /*trackId*/, const std::string& /*fileName*/) { return false; }
    virtual bool IsMusicLoaded(int /*trackId*/) { return false; }
    virtual void PlayMusic(int /*trackId*/, int /*position*/, bool /*noLoop*/) {}
    virtual void StopMusic(int /*trackId*/) {}
    virtual void PauseMusic(int /*trackId*/) {}
    virtual void ResumeMusic(int /*trackId*/) {}
    virtual void StopAllMusic() {}
    virtual void UnloadMusic(int /*trackId*/) {}
    virtual void UnloadAllMusic() {}
    virtual void PauseAllMusic() {}
    virtual void ResumeAllMusic() {}
    virtual void FadeIn(int /*trackId*/, int /*position*/, double /*step*/, bool /*noLoop*/) {}
    virtual void FadeOut(int /*trackId*/, bool /*stopAtSilence*/, double /*step*/) {}
    virtual void FadeOutAll(bool /*stopAtSilence*/, double /*step*/) {}
    virtual void SetSongVolume(int /*trackId*/, double /*volume*/) {}
    virtual void SetSongMaxVolume(int /*trackId*/, double /*maxVolume*/) {}
    virtual bool IsPlaying(int /*trackId*/) { return false; }
    virtual void SetVolume(double /*volume*/) {}
    virtual void ReservedOperation() {}
    // Advances every fade by one step; called once per logic update.
    virtual void Update() {}
};

} // namespace Dudi
