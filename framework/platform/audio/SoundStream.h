// A voice fed while it plays by a SoundSource (streamed music), never held whole. The
// source is decoded ahead into a ring of frames by whoever feeds the mixer's streams
// (the audio device's feeder thread, or the owner of a plain device), never on the
// audio thread: the mix only copies frames out of the ring. A change of position seeks
// on the calling thread, outside the mixer's lock, and decodes a first stretch at once
// so that playing starts without a gap. When the ring runs dry before the source's end
// the missing frames play as silence and the mixer counts an underrun. Volume is a
// linear factor 0..1; positions count frames of the source.
#pragma once

#include "SoundSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform
{

class Mixer;

class SoundStream
{
public:
    // Frames decoded ahead at most (about 0.74 s at 44100 Hz).
    static constexpr size_t kRingFrames = 32768;
    // Frames decoded at once by a change of position.
    static constexpr size_t kPrefillFrames = 8192;

    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Plays from the current position.
    void Play();
    // Keeps the position.
    void Stop();
    bool IsPlaying() const;
    // A repeating stream starts again at frame 0 when its source ends; otherwise it stops.
    // The change reaches frames already decoded ahead.
    void SetRepeat(bool repeat);
    bool GetRepeat() const;
    // Held within 0..1.
    void SetVolume(float volume);
    float GetVolume() const;
    // The frame that plays next.
    void SetPosition(int32_t frame);
    int32_t GetPosition() const;

private:
    friend class Mixer;

    static constexpr uint64_t kUnknown = UINT64_MAX;

    // Frames decoded and on their way into the ring.
    struct Piece
    {
        size_t count = 0;
        uint64_t length = kUnknown; // the source's length, when its end was met
        bool ended = false;         // the source gives no more
    };

    SoundStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<SoundSource> source);
    // Decodes at most limit frames into the ring's free room, in pieces that each
    // become playable at once; the frames added. Under mFeedLock.
    size_t Feed(size_t limit);
    // Up to frames frames into mDecoded, going round when the stream repeats. Under
    // mFeedLock.
    Piece DecodePiece(size_t frames);
    // Puts the piece in mDecoded into the ring. Under both locks.
    void Publish(const Piece& piece);
    // Adds this voice into the stereo sum; false once it has ended. Under the mixer's
    // lock.
    bool MixInto(int32_t* sum, size_t frames);

    std::shared_ptr<Mixer> mMixer;
    const uint16_t mChannels;
    const uint64_t mStep; // source frames per output frame, 32.32

    // Taken before the mixer's lock, and never by the audio thread: the decoder's state.
    mutable std::mutex mFeedLock;
    std::unique_ptr<SoundSource> mSource;
    uint64_t mDecodeFrame = 0;     // the source frame the next read gives
    std::vector<int16_t> mDecoded; // one piece, on its way into the ring

    // Guarded by the mixer's lock. Counts run from the last change of position; what
    // the feeder decides (the ring's end, the source's length and end) changes only
    // while mFeedLock is held as well.
    std::vector<int16_t> mRing; // kRingFrames frames
    uint64_t mWritten = 0;      // frames put into the ring
    uint64_t mRead = 0;         // frames the mix has passed
    uint64_t mFraction = 0;     // the mix's position beyond mRead, 32.32
    uint64_t mStart = 0;        // the source frame at mRead 0
    uint64_t mLength;           // the source's frames, once its end has been met
    bool mSourceEnded = false;  // nothing more comes into the ring
    bool mEndedAtEnd = false;   // ... because the source ran out, so a repeat can go on
    bool mPlaying = false;
    bool mRepeat = false;
    float mVolume = 1.0f;
    int32_t mGain = 65536;        // 16.16
    std::vector<int16_t> mWindow; // the frames of one mix, copied out of the ring
};

} // namespace platform
