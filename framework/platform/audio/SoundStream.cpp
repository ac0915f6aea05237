/*
 * Carries frames from the source to the mix through a ring. The decoding side holds mFeedLock and
 * runs the source outside the mixer's lock. It takes that lock only to read the room or to Publish
 * a finished piece. MixInto holds the mixer's lock alone: it copies what it needs into mWindow,
 * resamples it with MixVoice and advances mRead.
 */
#include "SoundStream.h"

#include "Mixer.h"
#include "VoiceMix.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace platform
{

namespace
{
constexpr size_t kFeedPiece = 4096;
// Masking by kRingFrames - 1 only works for a power of two: count 40000 lands at 40000 & 32767 =
// 7232.
static_assert((SoundStream::kRingFrames & (SoundStream::kRingFrames - 1)) == 0,
              "the ring wraps by a mask");
} // namespace

// Members start in declaration order, so mChannels and mStep read the source before mSource takes
// it.
SoundStream::SoundStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<SoundSource> source)
    : mMixer(std::move(mixer)), mChannels(source->Channels()),
      mStep(StepForRate(source->SamplesPerSecond())), mSource(std::move(source)),
      mDecoded(kFeedPiece * mChannels), mRing(kRingFrames * mChannels), mLength(kUnknown)
{
}

SoundStream::~SoundStream()
{
    mMixer->RemoveStream(this);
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
    std::lock_guard<std::mutex> feed(mFeedLock);
    {
        std::lock_guard<std::mutex> hold(mMixer->mLock);
        if (repeat == mRepeat)
            return;
        mRepeat = repeat;
        if (!repeat)
        {
            // Frames decoded past the source's next end go: the stream ends there.
            if (mLength == kUnknown || mLength == 0)
                return;
            // played counts source frames across rounds, and its round ends at the next multiple
            // of the length. Length 1000, mStart 300 and mRead 1500 give played 1800, rounds 2 and
            // endAt 1700. If more than that is written it is cut back to 1700; otherwise the
            // decoder, no longer repeating, stops there itself.
            const uint64_t played = mStart + mRead;
            const uint64_t rounds = std::max<uint64_t>(1, (played + mLength - 1) / mLength);
            const uint64_t endAt = rounds * mLength - mStart;
            if (endAt <= mWritten)
            {
                mWritten = endAt;
                mSourceEnded = true;
                mEndedAtEnd = true;
            }
            return;
        }
        // An empty source or a failed seek leaves the stream ended; only one whose source ran out
        // goes on.
        if (!mSourceEnded || !mEndedAtEnd)
            return;
    }
    // What was decoded ends with the source's last frame: go on with its first, at once.
    if (!mSource->Seek(0))
        return;
    mDecodeFrame = 0;
    {
        std::lock_guard<std::mutex> hold(mMixer->mLock);
        mSourceEnded = false;
    }
    Feed(kPrefillFrames);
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
    std::lock_guard<std::mutex> feed(mFeedLock);
    Piece first;
    // A failed seek publishes an empty ended piece, so a playing stream ends at its next mix.
    first.ended = !mSource->Seek(start);
    mDecodeFrame = start;
    if (!first.ended)
        first = DecodePiece(kFeedPiece);
    {
        // The old frames give way to the first new ones at once, so that a playing
        // stream never finds its ring empty in between.
        std::lock_guard<std::mutex> hold(mMixer->mLock);
        mWritten = 0;
        mRead = 0;
        mFraction = 0;
        mStart = start;
        mSourceEnded = false;
        mEndedAtEnd = false;
        Publish(first);
    }
    Feed(kPrefillFrames - first.count);
}

int32_t SoundStream::GetPosition() const
{
    std::lock_guard<std::mutex> hold(mMixer->mLock);
    // With length 1000, a count of 2300 reports 300. A count of 1000 reports 0 once the next round
    // is in the ring, and 1000 when the stream stopped at its end.
    uint64_t frame = mStart + mRead;
    // Past the source's end the frames are those of its next round.
    if (mLength != kUnknown && mLength > 0 &&
        (frame > mLength || (frame == mLength && mWritten > mRead)))
        frame %= mLength;
    return int32_t(std::min<uint64_t>(frame, INT32_MAX));
}

SoundStream::Piece SoundStream::DecodePiece(size_t frames)
{
    Piece piece;
    while (piece.count < frames)
    {
        const size_t read = mSource->Read(&mDecoded[piece.count * mChannels], frames - piece.count);
        if (read > 0)
        {
            piece.count += read;
            mDecodeFrame += read;
            continue;
        }
        // The source's end (or an error): its length is known now. An empty source does
        // not go round, even when it repeats.
        piece.length = mDecodeFrame;
        // mDecodeFrame is the source frame reached, which is the length when the source ran out.
        // The piece keeps that length even when decoding goes round, so Publish records it.
        if (mRepeat && piece.length > 0 && mSource->Seek(0))
        {
            mDecodeFrame = 0;
            continue;
        }
        piece.ended = true;
        break;
    }
    return piece;
}

void SoundStream::Publish(const Piece& piece)
{
    for (size_t done = 0; done < piece.count;)
    {
        // Callers keep the piece within the free room, so it goes in as at most two copies: at
        // mWritten 32000, 4096 frames go as 768 at 32000 and 3328 at 0.
        const size_t at = size_t(mWritten) & (kRingFrames - 1);
        const size_t run = std::min(piece.count - done, kRingFrames - at);
        std::memcpy(&mRing[at * mChannels], &mDecoded[done * mChannels],
                    run * mChannels * sizeof(int16_t));
        mWritten += run;
        done += run;
    }
    if (piece.length != kUnknown)
        mLength = piece.length;
    if (piece.ended)
    {
        mSourceEnded = true;
        mEndedAtEnd = piece.length != kUnknown && piece.length > 0;
    }
}

size_t SoundStream::Feed(size_t limit)
{
    size_t room = 0;
    {
        std::lock_guard<std::mutex> hold(mMixer->mLock);
        if (mSourceEnded)
            return 0;
        // The room is read once. Until the Publish calls only the mix moves, and it only raises
        // mRead, so the room can only grow. mWritten changes only under mFeedLock, which the
        // caller holds.
        room = std::min<size_t>(limit, kRingFrames - size_t(mWritten - mRead));
    }
    size_t added = 0;
    bool ended = false;
    while (added < room && !ended)
    {
        const Piece piece = DecodePiece(std::min(room - added, kFeedPiece));
        std::lock_guard<std::mutex> hold(mMixer->mLock);
        Publish(piece);
        added += piece.count;
        ended = piece.ended;
    }
    return added;
}

bool SoundStream::MixInto(int32_t* sum, size_t frames)
{
    // The last output frame reads the frame after the one it lands on.
    const uint64_t last = mFraction + mStep * (frames == 0 ? 0 : frames - 1);
    // Output frame i reads frame floor(mFraction + i × step) and the one after it. Step 0.5 (1 <<
    // 31), mFraction 0 and 1024 frames give last 511.5, so 513 frames are needed.
    const size_t needed = size_t(last >> 32) + 2;
    const size_t taken = std::min(needed, size_t(mWritten - mRead));
    if (mWindow.size() < needed * mChannels)
        mWindow.resize(needed * mChannels);
    for (size_t done = 0; done < taken;)
    {
        const size_t at = size_t(mRead + done) & (kRingFrames - 1);
        const size_t run = std::min(taken - done, kRingFrames - at);
        std::memcpy(&mWindow[done * mChannels], &mRing[at * mChannels],
                    run * mChannels * sizeof(int16_t));
        done += run;
    }

    VoiceRun run;
    run.samples = mWindow.data();
    run.frames = uint32_t(taken);
    run.channels = mChannels;
    run.gainLeft = mGain;
    run.gainRight = mGain;
    uint64_t position = mFraction;
    const size_t produced = MixVoice(run, position, mStep, sum, frames);
    // Frames stepped over leave the ring, while a frame read only as a neighbour stays. In the
    // example above the position ends at 512, so frame 512 stays for the next mix.
    const uint64_t passed = std::min<uint64_t>(position >> 32, taken);
    mRead += passed;
    mFraction = produced == frames ? position - (passed << 32) : 0;

    // Only the source's end stops the stream. A ring that runs dry before it counts an underrun,
    // and this voice adds nothing to the frames it missed.
    if (mSourceEnded && mRead == mWritten)
    {
        mPlaying = false;
        return false;
    }
    if (produced < frames)
        mMixer->mUnderruns.fetch_add(1, std::memory_order_relaxed);
    return true;
}

} // namespace platform
