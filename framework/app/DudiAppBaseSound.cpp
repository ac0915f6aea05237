// The application's sound effects, the level getters, the program's wave-output
// volume, and the sound manager and music player it makes at start-up.
#include "DudiAppBase.h"

#include "platform/audio/SoundDevice.h"
#include "platform/window/WinCodes.h"
#include "sound/AudiereMusicInterface.h"
#include "sound/DSoundManager.h"
#include "sound/Mpg123Decoder.h"

namespace Dudi
{

namespace
{
// The exit code of every failed start-up.
constexpr int kStartupFailed = 1;
} // namespace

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
    std::unique_ptr<Mp3Decoder> mp3;
    if (mMp3Sounds)
    {
        std::string failure;
        mp3 = Mpg123Decoder::Create(mMp3Library.empty() ? Mpg123Decoder::kLibraryName
                                                        : mMp3Library,
                                    &failure);
        // The effects asked for would be missing: the start-up fails, naming the library.
        if (!failure.empty())
        {
            ShowMessageBox(failure, "Error", platform::BoxType::Ok | platform::BoxType::IconError);
            QuitProcess(kStartupFailed);
        }
    }
    return new DSoundManager(platform::OpenSoundDevice(), std::move(mp3));
}

MusicInterface* DudiAppBase::CreateMusicPlayer(platform::Window* /*window*/)
{
    if (mNoSound)
        return new MusicInterface();
    return new AudiereMusicInterface(platform::OpenSoundDevice());
}

} // namespace Dudi
