// The application's sound effects, the level getters, the program's wave-output
// volume, and the sound manager and music player it makes at start-up.
#include "DudiAppBase.h"

#include "platform/audio/SoundDevice.h"
#include "sound/AudiereMusicInterface.h"
#include "sound/DSoundManager.h"
#include "sound/Mpg123Decoder.h"

namespace Dudi
{

void DudiAppBase::PlayEffect(int soundId, int pan)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(soundId))
    {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

void DudiAppBase::PlayEffect(int soundId)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(soundId))
        instance->Play(false, true);
}

double DudiAppBase::GetSystemVolume()
{
    return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0;
}

double DudiAppBase::GetMusicLevel()
{
    return mMusicVolume;
}

double DudiAppBase::GetEffectsLevel()
{
    return mSfxVolume;
}

void DudiAppBase::SetSystemVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

SoundManager* DudiAppBase::CreateSoundManager()
{
    if (mNoSound)
        return new DSoundManager(nullptr, nullptr);
    // Without the library MP3 effects are simply off.
    return new DSoundManager(platform::OpenSoundDevice(),
                             mMp3Sounds ? Mpg123Decoder::Create() : nullptr);
}

MusicInterface* DudiAppBase::CreateMusicPlayer(platform::Window* /*window*/)
{
    if (mNoSound)
        return new MusicInterface();
    return new AudiereMusicInterface(platform::OpenSoundDevice());
}

} // namespace Dudi
