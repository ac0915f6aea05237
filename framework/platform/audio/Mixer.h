// The program's software mixer. Sound buffers and streams made by it play as voices,
// and Mix adds every playing voice into 16-bit stereo at the output rate, scaled by the
// process's wave-output level and kept below full scale by a peak limiter. The sound
// device calls Mix from its audio thread, so every voice change and every mix takes the mixer's lock; nothing is decoded under it:
// streams are decoded ahead by FeedStreams, on another thread. Make mixers with
// std::make_shared: their buffers and streams keep them alive.
#pragma once

#include "PcmFormat.h"
#include "PeakLimiter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform
{

class SoundBuffer;
class SoundSource;
class SoundStream;

class Mixer : public std::enable_shared_from_this<Mixer>
{
public:
    static constexpr uint32_t kOutputRate = 44100; // stereo frames per second
    static constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;
    static constexpr uint32_t kMaxMasterLevel = 65535;

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A silent buffer of byteCount bytes; null when the format is not 8- or 16-bit PCM
    // of one or two channels at a playable frequency, or the size holds no whole frame
    // or exceeds kMaxBufferBytes.
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t byteCount);
    // A buffer that takes these samples over, without a copy; null as above, or when
    // they do not hold whole frames.
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format,
                                              std::vector<uint8_t>&& samples);
    // A stopped stream at frame 0, its first stretch decoded; null without a source or
    // when its channels or rate cannot be played.
    std::unique_ptr<SoundStream> CreateStream(std::unique_ptr<SoundSource> source);

    // Overwrites 2 × frames samples (left, right, ...) with the mix of every playing
    // voice. Voices that reach their end stop.
    void Mix(int16_t* out, size_t frames);
    // Decodes every stream ahead as far as its ring holds. The audio device's feeder
    // thread calls it; the owner of a plain device calls it between its mixes.
    void FeedStreams();
    // Mixes in which a playing stream had fewer frames decoded than it needed, since
    // the mixer was made.
    uint64_t Underruns() const { return mUnderruns.load(); }

    // The wave-output level of the whole process, 0..kMaxMasterLevel (linear), applied
    // to the output of every mixer: the system volume. Full at start.
    static void SetMasterLevel(uint32_t level);
    static uint32_t GetMasterLevel();

private:
    friend class SoundBuffer;
    friend class SoundStream;

    // Under mLock.
    void AddVoice(SoundBuffer* buffer);
    void RemoveVoice(SoundBuffer* buffer);
    void AddVoice(SoundStream* stream);
    void RemoveVoice(SoundStream* stream);
    // Waits for a feeding pass that may be decoding the stream.
    void RemoveStream(SoundStream* stream);
    // Adds every voice of the list into mSum.
    template <typename Voice>
    void MixVoices(std::vector<Voice*>& voices, size_t frames);

    std::mutex mLock;
    std::vector<SoundBuffer*> mPlayingBuffers;
    std::vector<SoundStream*> mPlayingStreams;
    std::vector<int32_t> mSum;
    std::vector<int64_t> mScaled;
    PeakLimiter mLimiter;
    std::atomic<uint64_t> mUnderruns{0};

    // Every stream, fed or not; taken before any stream's feed lock.
    std::mutex mStreamsLock;
    std::vector<SoundStream*> mStreams;
};

} // namespace platform
