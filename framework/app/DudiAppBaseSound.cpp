// The application's sound effects and volume levels: effects started by id through
// the sound manager, and the music and effects levels passed on through one count of
// active silences.
#include "DudiAppBase.h"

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

bool DudiAppBase::IsSilenced()
{
    return mMuteCount > 0;
}

void DudiAppBase::SetSystemVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

void DudiAppBase::SetMusicLevel(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void DudiAppBase::SetEffectsLevel(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void DudiAppBase::Silence(bool automatic)
{
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    SetEffectsLevel(mSfxVolume);
    if (mMusicInterface)
        mMusicInterface->SetVolume(0.0);
}

void DudiAppBase::Unsilence(bool automatic)
{
    if (mMuteCount > 0)
    {
        --mMuteCount;
        if (automatic)
            --mAutoMuteCount;
    }
    SetMusicLevel(mMusicVolume);
    SetEffectsLevel(mSfxVolume);
}

} // namespace Dudi
