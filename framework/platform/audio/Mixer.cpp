/*
 * Creates buffers and streams once their format passes the checks, then keeps them in voice lists
 * and mixes them. Each buffer and stream holds a shared pointer to the mixer. Mix works under
 * mLock: it sums every playing voice into a 32-bit stereo accumulator, scales that by the
 * process-wide level and passes it to the limiter. FeedStreams walks the stream list under
 * mStreamsLock and takes each stream's feed lock before decoding. The AddVoice and RemoveVoice
 * functions expect the caller to hold mLock already.
 */
#include "Mixer.h"

#include "SoundBuffer.h"
#include "SoundSource.h"
#include "SoundStream.h"

#include <algorithm>
#include <atomic>

namespace platform
{

namespace
{
// Read once per mix without mLock, so a level set from any thread takes effect at the next Mix.
std::atomic<uint32_t> gMasterLevel{Mixer::kMaxMasterLevel};

bool PlayableRate(uint32_t samplesPerSecond)
{
    return samplesPerSecond >= SoundBuffer::kFrequencyMin &&
           samplesPerSecond <= SoundBuffer::kFrequencyMax;
}

bool PlayableBuffer(const PcmFormat& format, size_t byteCount)
{
    // At least one whole frame: 16-bit stereo, for example, needs 4 bytes or more.
    return format.channels >= 1 && format.channels <= 2 &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           PlayableRate(format.samplesPerSecond) && byteCount >= format.BlockAlign() &&
           byteCount <= Mixer::kMaxBufferBytes;
}

template <typename Voice>
void Erase(std::vector<Voice*>& voices, Voice* voice)
{
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
}
} // namespace

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(const PcmFormat& format, uint32_t byteCount)
{
    if (!PlayableBuffer(format, byteCount))
        return nullptr;
    // 8-bit PCM is unsigned, so its silence is 128; 16-bit silence is 0.
    const uint8_t silence = format.bitsPerSample == 8 ? 128 : 0;
    auto samples = std::make_shared<std::vector<uint8_t>>(byteCount, silence);
    return std::unique_ptr<SoundBuffer>(
        new SoundBuffer(shared_from_this(), format, std::move(samples)));
}

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(const PcmFormat& format,
                                                 std::vector<uint8_t>&& samples)
{
    // The size must hold whole frames: 10 bytes of 16-bit stereo fail, since 10 % 4 = 2.
    if (!PlayableBuffer(format, samples.size()) || samples.size() % format.BlockAlign() != 0)
        return nullptr;
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(
        shared_from_this(), format, std::make_shared<std::vector<uint8_t>>(std::move(samples))));
}

std::unique_ptr<SoundStream> Mixer::CreateStream(std::unique_ptr<SoundSource> source)
{
    if (!source || source->Channels() < 1 || source->Channels() > 2 ||
        !PlayableRate(source->SamplesPerSecond()))
        return nullptr;
    std::unique_ptr<SoundStream> stream(new SoundStream(shared_from_this(), std::move(source)));
    {
        std::lock_guard<std::mutex> feed(stream->mFeedLock);
        // The first stretch is decoded under the feed lock, as in FeedStreams, before the stream
        // joins mStreams.
        stream->Feed(SoundStream::kPrefillFrames);
    }
    std::lock_guard<std::mutex> hold(mStreamsLock);
    mStreams.push_back(stream.get());
    return stream;
}

void Mixer::Mix(int16_t* out, size_t frames)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Zeroed on every call; each voice adds its frames on top.
    mSum.assign(frames * 2, 0);
    MixVoices(mPlayingBuffers, frames);
    MixVoices(mPlayingStreams, frames);

    const int64_t level = gMasterLevel.load();
    mScaled.resize(frames * 2);
    for (size_t i = 0; i < frames * 2; ++i)
        mScaled[i] = int64_t(mSum[i]) * level / kMaxMasterLevel;
    mLimiter.Apply(mScaled.data(), out, frames);
}

void Mixer::FeedStreams()
{
    std::lock_guard<std::mutex> hold(mStreamsLock);
    for (SoundStream* stream : mStreams)
    {
        // Lock order is mStreamsLock first, then the stream's feed lock.
        std::lock_guard<std::mutex> feed(stream->mFeedLock);
        stream->Feed(SoundStream::kRingFrames);
    }
}

template <typename Voice>
void Mixer::MixVoices(std::vector<Voice*>& voices, size_t frames)
{
    // A voice that ends leaves the list.
    size_t kept = 0;
    // Compacts the list in place and keeps order, dropping voices whose MixInto returned false.
    for (Voice* voice : voices)
        if (voice->MixInto(mSum.data(), frames))
            voices[kept++] = voice;
    voices.resize(kept);
}

void Mixer::SetMasterLevel(uint32_t level)
{
    // Values above the maximum clamp, so 70000 becomes 65535.
    gMasterLevel.store(std::min(level, kMaxMasterLevel));
}

uint32_t Mixer::GetMasterLevel()
{
    return gMasterLevel.load();
}

void Mixer::AddVoice(SoundBuffer* buffer)
{
    // Adding a voice that is already playing does nothing.
    if (std::find(mPlayingBuffers.begin(), mPlayingBuffers.end(), buffer) == mPlayingBuffers.end())
        mPlayingBuffers.push_back(buffer);
}

void Mixer::RemoveVoice(SoundBuffer* buffer)
{
    Erase(mPlayingBuffers, buffer);
}

void Mixer::AddVoice(SoundStream* stream)
{
    if (std::find(mPlayingStreams.begin(), mPlayingStreams.end(), stream) == mPlayingStreams.end())
        mPlayingStreams.push_back(stream);
}

void Mixer::RemoveVoice(SoundStream* stream)
{
    Erase(mPlayingStreams, stream);
}

void Mixer::RemoveStream(SoundStream* stream)
{
    // Blocks until any FeedStreams pass holding the list has finished.
    std::lock_guard<std::mutex> hold(mStreamsLock);
    Erase(mStreams, stream);
}

} // namespace platform
