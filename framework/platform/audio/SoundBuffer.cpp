/*
 * Lets a SoundBuffer act as a mixer voice: setters check their range first, then change state
 * under the mixer's lock, and volume or pan changes recompute the 16.16 gains the mix reads.
 * MixInto runs under that lock and hands the samples, the gains and a step taken from the
 * frequency to MixVoice.
 */
#include "SoundBuffer.h"

#include "Mixer.h"
#include "VoiceMix.h"

#include <algorithm>

namespace platform
{

// mFrames rounds down to whole frames, and UpdateGains turns the default volume and pan of 0 into
// 65536 on both sides.
SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format,
                         std::shared_ptr<std::vector<uint8_t>> samples)
    : mMixer(std::move(mixer)), mFormat(format), mSamples(std::move(samples)),
      mFrames(uint32_t(mSamples->size() / format.BlockAlign())), mFrequency(format.samplesPerSecond)
{
    UpdateGains();
}

SoundBuffer::~SoundBuffer()
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mMixer->RemoveVoice(this);
}

// The copy shares only mSamples. It starts stopped, not looping, at frame 0, and its gains are
// recomputed after volume and pan are copied over the defaults.
std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    std::unique_ptr<SoundBuffer> copy(new SoundBuffer(mMixer, mFormat, mSamples));
    copy->mFrequency = mFrequency;
    copy->mVolume = mVolume;
    copy->mPan = mPan;
    copy->UpdateGains();
    return copy;
}

bool SoundBuffer::SetVolume(int32_t volume)
{
    if (volume < kVolumeMin || volume > kVolumeMax)
        return false;
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mVolume = volume;
    UpdateGains();
    return true;
}

int32_t SoundBuffer::GetVolume() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mVolume;
}

bool SoundBuffer::SetPan(int32_t pan)
{
    if (pan < kPanLeft || pan > kPanRight)
        return false;
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mPan = pan;
    UpdateGains();
    return true;
}

int32_t SoundBuffer::GetPan() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mPan;
}

bool SoundBuffer::SetFrequency(uint32_t samplesPerSecond)
{
    if (samplesPerSecond < kFrequencyMin || samplesPerSecond > kFrequencyMax)
        return false;
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mFrequency = samplesPerSecond;
    return true;
}

uint32_t SoundBuffer::GetFrequency() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mFrequency;
}

bool SoundBuffer::Play(bool looping)
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mLooping = looping;
    mPlaying = true;
    mMixer->AddVoice(this);
    return true;
}

void SoundBuffer::Stop()
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mPlaying = false;
    mMixer->RemoveVoice(this);
}

bool SoundBuffer::SetCurrentPosition(uint32_t byteOffset)
{
    // Rounds down to a frame and drops any fraction: block align 4 and offset 10 give frame 2,
    // stored as 2 << 32. mFrames never changes, so the check needs no lock.
    const uint32_t frame = byteOffset / mFormat.BlockAlign();
    if (frame >= mFrames)
        return false;
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mPosition = uint64_t(frame) << 32;
    return true;
}

uint32_t SoundBuffer::GetCurrentPosition() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return uint32_t(mPosition >> 32) * mFormat.BlockAlign();
}

bool SoundBuffer::IsPlaying() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mPlaying;
}

bool SoundBuffer::IsLooping() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mLooping;
}

void SoundBuffer::UpdateGains()
{
    // A positive pan attenuates the left side and a negative one the right: volume -600 with pan
    // -2000 gives left 32846 and right GainOfAttenuation(-2600) = 3285.
    mGainLeft = GainOfAttenuation(mVolume - std::max(0, mPan));
    mGainRight = GainOfAttenuation(mVolume - std::max(0, -mPan));
}

bool SoundBuffer::MixInto(int32_t* sum, size_t frames)
{
    VoiceRun run;
    run.samples = mSamples->data();
    run.frames = mFrames;
    run.channels = mFormat.channels;
    run.bitsPerSample = mFormat.bitsPerSample;
    run.loop = mLooping;
    run.gainLeft = mGainLeft;
    run.gainRight = mGainRight;
    // A run that does not loop ends in two cases. MixVoice may stop short, or it may fill every
    // frame but leave the position at the end. Either way the voice stops in this mix and goes
    // back to frame 0.
    if (MixVoice(run, mPosition, StepForRate(mFrequency), sum, frames) == frames &&
        (mLooping || (mPosition >> 32) < mFrames))
        return true;
    mPlaying = false;
    mPosition = 0;
    return false;
}

} // namespace platform
