/*
 * Plays music tracks kept in a map from the caller's id to a MusicInfo that holds a mixer stream
 * made from an Ogg source, plus the track's volume, maximum, pause and fade state. Play, stop,
 * pause and resume act directly on that stream. Fades only set a state and a step here; Update,
 * which must be called repeatedly, moves the volume one step per call. Every volume change goes
 * through ApplyVolume, so the stream always hears the overall volume times the track's own.
 */
#include "AudiereMusicInterface.h"

#include "OggStreamSource.h"

#include "platform/system/DebugOutput.h"

namespace Dudi
{

AudiereMusicInterface::AudiereMusicInterface(std::shared_ptr<platform::SoundDevice> device)
    : mDevice(std::move(device))
{
}

MusicInfo* AudiereMusicInterface::Find(int id)
{
    const auto found = mMusicMap.find(id);
    // The pointer is into the map's node; std::map keeps it valid until that entry is erased, so
    // callers use it only within one call.
    return found == mMusicMap.end() ? nullptr : &found->second;
}

void AudiereMusicInterface::ApplyVolume(MusicInfo& track)
{
    // For example, an overall 0.5 and a track volume of 0.8 give the stream 0.4.
    track.mStream->SetVolume(float(mVolume * track.mVolume));
}

bool AudiereMusicInterface::LoadMusic(int id, const std::string& fileName)
{
    if (!mDevice)
        return false;
    std::string fault;
    std::unique_ptr<OggStreamSource> source = OggStreamSource::Open(fileName, &fault);
    // A source can come back with a fault and still be usable, so a fault only produces a warning,
    // and the source, if any, is still handed to the mixer.
    if (!fault.empty())
        platform::DebugOutput("Music " + fileName + " " + fault +
                              (source ? ": it plays what it holds\n" : ": it is not played\n"));
    std::shared_ptr<platform::SoundStream> stream =
        mDevice->GetMixer().CreateStream(std::move(source));
    // When the mixer gives no stream the load fails and any track already under the id stays as it
    // was.
    if (!stream)
        return false;
    MusicInfo track;
    track.mFileName = fileName;
    track.mStream = std::move(stream);
    // Assigning a fresh MusicInfo resets fade, pause and volume for a replaced id; the old stream
    // is dropped with the entry.
    mMusicMap[id] = std::move(track);
    return true;
}

bool AudiereMusicInterface::IsMusicLoaded(int id)
{
    return Find(id) != nullptr;
}

void AudiereMusicInterface::PlayMusic(int id, int position, bool noLoop)
{
    MusicInfo* track = Find(id);
    if (!track)
        return;
    // The repeat first, so that the stretch decoded at the seek ends where it should.
    track->mStream->SetRepeat(!noLoop);
    track->mStream->SetPosition(position);
    ApplyVolume(*track);
    track->mStream->Play();
}

void AudiereMusicInterface::StopMusic(int id)
{
    if (MusicInfo* track = Find(id))
        track->mStream->Stop();
}

void AudiereMusicInterface::PauseMusic(int id)
{
    MusicInfo* track = Find(id);
    if (!track)
        return;
    // The position is saved before Stop so that ResumeMusic can seek back to it.
    track->mPausedPosition = track->mStream->GetPosition();
    track->mStream->Stop();
    track->mPaused = true;
}

void AudiereMusicInterface::ResumeMusic(int id)
{
    MusicInfo* track = Find(id);
    // Only a track paused by PauseMusic resumes; one that was merely stopped stays stopped.
    if (!track || !track->mPaused)
        return;
    track->mStream->SetPosition(int(track->mPausedPosition));
    track->mStream->Play();
    track->mPaused = false;
}

void AudiereMusicInterface::StopAllMusic()
{
    for (auto& entry : mMusicMap)
        entry.second.mStream->Stop();
}

void AudiereMusicInterface::UnloadMusic(int id)
{
    const auto found = mMusicMap.find(id);
    if (found == mMusicMap.end())
        return;
    found->second.mStream->Stop();
    mMusicMap.erase(found);
}

void AudiereMusicInterface::UnloadAllMusic()
{
    StopAllMusic();
    mMusicMap.clear();
}

void AudiereMusicInterface::PauseAllMusic()
{
    // PauseMusic neither adds nor erases entries, so the loop's iterator stays valid.
    for (auto& entry : mMusicMap)
        PauseMusic(entry.first);
}

void AudiereMusicInterface::ResumeAllMusic()
{
    for (auto& entry : mMusicMap)
        ResumeMusic(entry.first);
}

void AudiereMusicInterface::FadeIn(int id, int position, double step, bool noLoop)
{
    MusicInfo* track = Find(id);
    if (!track)
        return;
    // Update reads 1 as rising, -1 as falling and 0 as no fade. The stream starts silent while
    // mVolume keeps its old value, so the first Update adds one step to that old volume.
    track->mFadeState = 1;
    track->mVolumeStep = step;
    track->mStream->SetRepeat(!noLoop);
    track->mStream->SetPosition(position);
    track->mStream->SetVolume(0.0f);
    track->mStream->Play();
}

void AudiereMusicInterface::FadeOut(int id, bool stopAtSilence, double step)
{
    MusicInfo* track = Find(id);
    if (!track)
        return;
    // Nothing is heard to change until the next Update.
    track->mFadeState = -1;
    track->mVolumeStep = step;
    track->mStopOnFade = stopAtSilence;
}

void AudiereMusicInterface::FadeOutAll(bool stopAtSilence, double step)
{
    for (auto& entry : mMusicMap)
        FadeOut(entry.first, stopAtSilence, step);
}

void AudiereMusicInterface::SetSongVolume(int id, double volume)
{
    MusicInfo* track = Find(id);
    if (!track)
        return;
    // Only the upper bound is held: with a maximum of 0.6, asking for 0.9 gives 0.6, while lower
    // values pass unchanged.
    track->mVolume = volume > track->mMaxVolume ? track->mMaxVolume : volume;
    ApplyVolume(*track);
}

void AudiereMusicInterface::SetSongMaxVolume(int id, double maxVolume)
{
    if (MusicInfo* track = Find(id))
        track->mMaxVolume = maxVolume;
}

bool AudiereMusicInterface::IsPlaying(int id)
{
    MusicInfo* track = Find(id);
    return track && track->mStream->IsPlaying();
}

void AudiereMusicInterface::SetVolume(double volume)
{
    mVolume = float(volume);
    // Stopped tracks are skipped; PlayMusic applies the volume again when they start.
    for (auto& entry : mMusicMap)
        if (entry.second.mStream->IsPlaying())
            ApplyVolume(entry.second);
}

void AudiereMusicInterface::Update()
{
    for (auto& entry : mMusicMap)
    {
        MusicInfo& track = entry.second;
        if (track.mFadeState == 1)
        {
            // Example: step 0.1, volume 0.55, maximum 0.6 gives 0.65, which is held at 0.6 and
            // ends the fade.
            track.mVolume += track.mVolumeStep;
            if (track.mMaxVolume < track.mVolume)
            {
                track.mVolume = track.mMaxVolume;
                track.mFadeState = 0;
            }
            ApplyVolume(track);
        }
        // Not an else: a fade-in that just ended has state 0, so one call never runs both
        // branches.
        if (track.mFadeState == -1)
        {
            track.mVolume -= track.mVolumeStep;
            // Reaching exactly 0 does not end the fade; from 0.5 with step 0.25 it takes three
            // updates (0.25, 0, then -0.25 held at 0) before the track stops.
            if (track.mVolume < 0)
            {
                track.mVolume = 0;
                track.mFadeState = 0;
                if (track.mStopOnFade)
                    track.mStream->Stop();
            }
            ApplyVolume(track);
        }
    }
}

} // namespace Dudi
