/*
 * Plays one sound through its own buffer duplicated from a manager slot. The buffer's volume is
 * the product of the instance's volume, its slot's base volume and the manager's effects volume,
 * turned into an attenuation; its pan is the sum of the instance pan and the base pan. Every
 * setter stores its value and then reapplies it. Auto-release is found lazily: IsReleased marks
 * the instance released once it has played and stopped, and the manager polls it when looking for
 * a free channel.
 */
#include "DSoundInstance.h"

#include "DSoundManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Dudi
{

namespace
{
constexpr double kSemitone = 1.0594630943592953; // the twelfth root of 2
} // namespace

int32_t VolumeToDecibels(double volume)
{
    // A volume below -1/9 makes the log argument negative and the result NaN, which the check
    // below turns into silence.
    const double attenuation = (std::log10(volume * 9 + 1) - 1) * 2333;
    // Negated so that NaN and -infinity count as silence.
    if (!(attenuation >= -2000))
        return platform::SoundBuffer::kVolumeMin;
    // A volume above 1 gives a positive value, which the buffer refuses.
    return int32_t(std::min(attenuation, double(INT32_MAX)));
}

DSoundInstance::DSoundInstance(DSoundManager* manager, const platform::SoundBuffer* source)
    : mManager(manager)
{
    if (source)
    {
        mSoundBuffer = source->Duplicate();
        mDefaultFrequency = mSoundBuffer->GetFrequency();
    }
    ApplyVolume();
}

void DSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    ApplyPan();
}

void DSoundInstance::AdjustPitch(double semitones)
{
    if (!mSoundBuffer)
        return;
    // Example: 12 semitones doubles the pitch, so a default of 44100 becomes 88200 before it is
    // held within the buffer's limits.
    double frequency = std::pow(kSemitone, semitones) * mDefaultFrequency;
    if (!(frequency >= platform::SoundBuffer::kFrequencyMin))
        frequency = platform::SoundBuffer::kFrequencyMin;
    if (frequency > platform::SoundBuffer::kFrequencyMax)
        frequency = platform::SoundBuffer::kFrequencyMax;
    mSoundBuffer->SetFrequency(uint32_t(frequency));
}

void DSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan)
{
    mPan = pan;
    ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    // Stop rewinds the buffer and clears auto-release, so the flag has to be set after it.
    Stop();
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    if (!mSoundBuffer)
        return false;
    return mSoundBuffer->Play(looping);
}

void DSoundInstance::Stop()
{
    if (!mSoundBuffer)
        return;
    mSoundBuffer->Stop();
    // Rewinding makes the next Play start at the beginning instead of where the sound was stopped.
    mSoundBuffer->SetCurrentPosition(0);
    mAutoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    return mHasPlayed && mSoundBuffer && mSoundBuffer->IsPlaying();
}

bool DSoundInstance::IsReleased()
{
    // mHasPlayed keeps a fresh instance that has not yet been played from being released just
    // because it is silent.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

double DSoundInstance::GetVolume()
{
    return mVolume;
}

void DSoundInstance::ApplyVolume()
{
    if (mSoundBuffer)
        mSoundBuffer->SetVolume(VolumeToDecibels(mVolume * mBaseVolume * mManager->mVolume));
}

void DSoundInstance::ApplyPan()
{
    if (!mSoundBuffer)
        return;
    // A sum out of range is refused and the buffer keeps its pan; it is formed wide so
    // that extreme values cannot overflow.
    const int64_t pan = int64_t(mPan) + mBasePan;
    if (pan >= platform::SoundBuffer::kPanLeft && pan <= platform::SoundBuffer::kPanRight)
        mSoundBuffer->SetPan(int32_t(pan));
}

} // namespace Dudi
