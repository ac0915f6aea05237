// The music player over the program's mixer: each track is an Ogg Vorbis file streamed
// as a mixer voice, kept by the caller's id with its own volume, maximum volume and
// fade. The stream's volume is always the overall volume times the track's.
#pragma once

#include "MusicInfo.h"
#include "MusicInterface.h"
#include "platform/audio/SoundDevice.h"

#include <map>
#include <memory>
#include <string>

namespace Dudi
{

class AudiereMusicInterface : public MusicInterface
{
public:
    // Without a device no track loads.
    explicit AudiereMusicInterface(std::shared_ptr<platform::SoundDevice> device);
    AudiereMusicInterface(const AudiereMusicInterface&) = delete;
    AudiereMusicInterface& operator=(const AudiereMusicInterface&) = delete;

    // The file is read from the plain file system; a track already under the id is
    // replaced and starts again from volume 0.
    bool LoadMusic(int id, const std::string& fileName) override;
    bool IsMusicLoaded(int id) override;
    void PlayMusic(int id, int position, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    // Continues from the track's current volume, which stays unheard until the next
    // update.
    void FadeIn(int id, int position, double step, bool noLoop) override;
    void FadeOut(int id, bool stopAtSilence, double step) override;
    void FadeOutAll(bool stopAtSilence, double step) override;
    // Held at the track's maximum.
    void SetSongVolume(int id, double volume) override;
    void SetSongMaxVolume(int id, double maxVolume) override;
    bool IsPlaying(int id) override;
    // Reaches the tracks that are playing at once, the others when next played.
    void SetVolume(double volume) override;
    void Update() override;

    std::shared_ptr<platform::SoundDevice> mDevice;
    std::map<int, MusicInfo> mMusicMap; // visited in ascending id order
    float mVolume = 0.5f;               // the overall volume

private:
    MusicInfo* Find(int id);
    void ApplyVolume(MusicInfo& track);
};

} // namespace Dudi
