// Music and effects levels and the nested silences (the user's mute, a minimised
// window, a demo fast-forward) that hold them at 0.
#include "DudiAppBase.h"

#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"

namespace Dudi
{

bool DudiAppBase::IsSilenced()
{
    return mMuteCount > 0;
}

void DudiAppBase::SetMusicLevel(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(IsSilenced() ? 0.0 : volume);
}

void DudiAppBase::SetEffectsLevel(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(IsSilenced() ? 0.0 : volume);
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
        // An automatic end of the user's own silence must not count below none: the
        // silences left would pass for the user's and be saved as "Muted".
        if (automatic && mAutoMuteCount > 0)
            --mAutoMuteCount;
    }
    SetMusicLevel(mMusicVolume);
    SetEffectsLevel(mSfxVolume);
}

} // namespace Dudi
