#include "SoundStream.h"

#include "Mixer.h"
#include "VoiceMix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform
{

namespace
{
constexpr size_t kNoWrap = size_t(-1);
}

SoundStream::SoundStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<SoundSource> source)
    : mMixer(std::move(mixer)), mSource(std::move(source)),
      mStep(StepForRate(mSource->SamplesPerSecond())), mWrapAt(kNoWrap)
{
}

SoundStream::~SoundStream()
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mMixer->RemoveVoice(this);
}

void SoundStream::Play()
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mPlaying = true;
    mMixer->AddVoice(this);
}

void SoundStream::Stop()
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mPlaying = false;
    mMixer->RemoveVoice(this);
}

bool SoundStream::IsPlaying() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mPlaying;
}

void SoundStream::SetRepeat(bool repeat)
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mRepeat = repeat;
}

bool SoundStream::GetRepeat() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mRepeat;
}

void SoundStream::SetVolume(float volume)
{
    // Written so that NaN lands on silence.
    const float held = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mVolume = held;
    mGain = int32_t(std::lround(double(held) * 65536.0));
}

float SoundStream::GetVolume() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    return mVolume;
}

void SoundStream::SetPosition(int32_t frame)
{
    const uint64_t start = uint64_t(std::max(frame, 0));
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    mFrameCount = 0;
    mPosition = 0;
    mWrapAt = kNoWrap;
    mFirstFrame = start;
    mEnded = !mSource->Seek(start);
}

int32_t SoundStream::GetPosition() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    const size_t index = size_t(mPosition >> 32);
    const uint64_t frame =
        mWrapAt != kNoWrap && index >= mWrapAt ? index - mWrapAt : mFirstFrame + index;
    return int32_t(std::min<uint64_t>(frame, INT32_MAX));
}

void SoundStream::Fill(size_t count)
{
    const size_t channels = mSource->Channels();
    if (mFrames.size() < count * channels)
        mFrames.resize(count * channels);
    bool justWrapped = false;
    while (mFrameCount < count && !mEnded)
    {
        const size_t read = mSource->Read(&mFrames[mFrameCount * channels], count - mFrameCount);
        if (read > 0)
        {
            mFrameCount += read;
            justWrapped = false;
            continue;
        }
        // An empty source, or one that cannot go back, ends even when it repeats.
        if (!mRepeat || justWrapped || !mSource->Seek(0))
        {
            mEnded = true;
            break;
        }
        mWrapAt = mFrameCount;
        justWrapped = true;
    }
}

void SoundStream::Discard()
{
    const size_t passed = std::min(size_t(mPosition >> 32), mFrameCount);
    if (passed == 0)
        return;
    const size_t channels = mSource->Channels();
    std::memmove(mFrames.data(), mFrames.data() + passed * channels,
                 (mFrameCount - passed) * channels * sizeof(int16_t));
    mFrameCount -= passed;
    mPosition -= uint64_t(passed) << 32;
    if (mWrapAt == kNoWrap)
        mFirstFrame += passed;
    else if (passed >= mWrapAt)
    {
        mFirstFrame = passed - mWrapAt;
        mWrapAt = kNoWrap;
    }
    else
        mWrapAt -= passed;
}

bool SoundStream::MixInto(int32_t* sum, size_t frames)
{
    // The last output frame reads the frame after the one it lands on.
    const uint64_t last = mPosition + mStep * (frames == 0 ? 0 : frames - 1);
    Fill(size_t(last >> 32) + 2);

    VoiceRun run;
    run.samples = mFrames.data();
    run.frames = uint32_t(mFrameCount);
    run.channels = mSource->Channels();
    run.gainLeft = mGain;
    run.gainRight = mGain;
    const size_t produced = MixVoice(run, mPosition, mStep, sum, frames);
    Discard();
    if (produced == frames && !(mEnded && mFrameCount == 0))
        return true;
    mPlaying = false;
    return false;
}

} // namespace platform
