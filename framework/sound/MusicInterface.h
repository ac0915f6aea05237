// The music player: streamed tracks kept by the caller's ids, played, paused, faded
// and mixed under one overall volume. This base class is the silent player used when
// sound is off: every operation does nothing and every question answers false.
#pragma once

#include <string>

namespace Dudi
{

class MusicInterface
{
public:
    virtual ~MusicInterface() = default;

    virtual bool LoadMusic(int /*id*/, const std::string& /*fileName*/) { return false; }
    virtual bool IsMusicLoaded(int /*id*/) { return false; }
    // Position in frames of the track; a track that does not loop stops at its end.
    virtual void PlayMusic(int /*id*/, int /*position*/, bool /*noLoop*/) {}
    virtual void StopMusic(int /*id*/) {}
    virtual void PauseMusic(int /*id*/) {}
    virtual void ResumeMusic(int /*id*/) {}
    virtual void StopAllMusic() {}
    virtual void UnloadMusic(int /*id*/) {}
    virtual void UnloadAllMusic() {}
    virtual void PauseAllMusic() {}
    virtual void ResumeAllMusic() {}
    // Plays the track and raises its volume by step on every update up to its maximum.
    virtual void FadeIn(int /*id*/, int /*position*/, double /*step*/, bool /*noLoop*/) {}
    // Lowers the track's volume by step on every update down to silence.
    virtual void FadeOut(int /*id*/, bool /*stopAtSilence*/, double /*step*/) {}
    virtual void FadeOutAll(bool /*stopAtSilence*/, double /*step*/) {}
    virtual void SetSongVolume(int /*id*/, double /*volume*/) {}
    virtual void SetSongMaxVolume(int /*id*/, double /*maxVolume*/) {}
    virtual bool IsPlaying(int /*id*/) { return false; }
    // The overall volume that scales every track.
    virtual void SetVolume(double /*volume*/) {}
    // Once per logic update: advances the fades.
    virtual void Update() {}
};

} // namespace Dudi
