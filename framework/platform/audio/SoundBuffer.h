// One sound held whole in memory and played as a voice of its mixer: volume and pan
// in hundredths of a decibel, a playback frequency, looping, a play position and a
// playing status. Duplicates share the sample memory, so one loaded sound can play
// many times at once without a copy.
#pragma once

#include "PcmFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{

class Mixer;

class SoundBuffer
{
public:
    static constexpr int32_t kVolumeMax = 0;       // as recorded
    static constexpr int32_t kVolumeMin = -10000;  // silence
    static constexpr int32_t kPanLeft = -10000;    // right channel silent
    static constexpr int32_t kPanRight = 10000;    // left channel silent
    static constexpr uint32_t kFrequencyMin = 100; // samples per second
    static constexpr uint32_t kFrequencyMax = 100000;

    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& Format() const { return mFormat; }
    uint32_t Size() const { return uint32_t(mSamples->size()); }
    // The sample memory, shared with every duplicate. Fill it before any of them plays:
    // the mixer reads it from its audio thread.
    uint8_t* Samples() { return mSamples->data(); }
    const uint8_t* Samples() const { return mSamples->data(); }

    // A new buffer on the same samples with this one's volume, pan and frequency,
    // stopped at the start.
    std::unique_ptr<SoundBuffer> Duplicate() const;

    // Attenuation in hundredths of a decibel, kVolumeMin..kVolumeMax; anything else is
    // refused and the volume stays.
    bool SetVolume(int32_t volume);
    int32_t GetVolume() const;
    // kPanLeft..kPanRight: the channel away from the pan is attenuated by its amount in
    // hundredths of a decibel. Anything else is refused.
    bool SetPan(int32_t pan);
    int32_t GetPan() const;
    // kFrequencyMin..kFrequencyMax; the format's own rate at first.
    bool SetFrequency(uint32_t samplesPerSecond);
    uint32_t GetFrequency() const;

    // Starts from the current position. A buffer that does not loop stops at its end and
    // goes back to the start.
    bool Play(bool looping);
    // Keeps the position.
    void Stop();
    // In bytes; refused at or past the end.
    bool SetCurrentPosition(uint32_t byteOffset);
    uint32_t GetCurrentPosition() const;
    bool IsPlaying() const;
    bool IsLooping() const;

private:
    friend class Mixer;

    SoundBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format,
                std::shared_ptr<std::vector<uint8_t>> samples);
    void UpdateGains();
    // Adds this voice into the stereo sum; false once it has ended. Under the mixer's
    // lock.
    bool MixInto(int32_t* sum, size_t frames);

    std::shared_ptr<Mixer> mMixer;
    PcmFormat mFormat;
    std::shared_ptr<std::vector<uint8_t>> mSamples;
    uint32_t mFrames = 0;

    // Voice state, guarded by the mixer's lock.
    uint64_t mPosition = 0; // frames, 32.32
    uint32_t mFrequency = 0;
    int32_t mVolume = kVolumeMax;
    int32_t mPan = 0;
    int32_t mGainLeft = 0; // 16.16
    int32_t mGainRight = 0;
    bool mPlaying = false;
    bool mLooping = false;
};

} // namespace platform
