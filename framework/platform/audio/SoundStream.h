// A voice fed while it plays by a SoundSource (streamed music): decoded a little ahead
// of the mix on the audio thread, never held whole. Volume is a linear factor 0..1;
// positions count frames of the source.
#pragma once

#include "SoundSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{

class Mixer;

class SoundStream
{
public:
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Plays from the current position.
    void Play();
    // Keeps the position.
    void Stop();
    bool IsPlaying() const;
    // A repeating stream starts again at frame 0 when its source ends; otherwise it stops.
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

    SoundStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<SoundSource> source);
    // Decodes until the held frames reach count or the source ends.
    void Fill(size_t count);
    // Drops the frames the mix has passed.
    void Discard();
    // Adds this voice into the stereo sum; false once it has ended. Under the mixer's
    // lock.
    bool MixInto(int32_t* sum, size_t frames);

    std::shared_ptr<Mixer> mMixer;
    std::unique_ptr<SoundSource> mSource;
    uint64_t mStep = 0; // source frames per output frame, 32.32

    // Guarded by the mixer's lock.
    std::vector<int16_t> mFrames; // decoded, not yet passed
    size_t mFrameCount = 0;
    uint64_t mPosition = 0;   // within mFrames, 32.32
    uint64_t mFirstFrame = 0; // the source frame of mFrames[0]
    // Where the source started again within mFrames; kNoWrap when it did not.
    size_t mWrapAt;
    bool mEnded = false;
    bool mPlaying = false;
    bool mRepeat = false;
    float mVolume = 1.0f;
    int32_t mGain = 65536; // 16.16
};

} // namespace platform
