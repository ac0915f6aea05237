// A sound instance playing a duplicate of its slot's buffer, so that many instances
// share one copy of the samples. Its volume is the product of its own, its base and
// the manager's effects volume, given to the buffer in hundredths of a decibel.
#pragma once

#include "SoundInstance.h"
#include "platform/audio/SoundBuffer.h"

#include <cstdint>
#include <memory>

namespace Dudi
{

class DSoundManager;

class DSoundInstance : public SoundInstance
{
public:
    // Without a source buffer (a manager without a device) the instance keeps its
    // values and plays nothing.
    DSoundInstance(DSoundManager* manager, const platform::SoundBuffer* source);
    DSoundInstance(const DSoundInstance&) = delete;
    DSoundInstance& operator=(const DSoundInstance&) = delete;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    void ApplyVolume();
    void ApplyPan();

    DSoundManager* mManager;
    std::unique_ptr<platform::SoundBuffer> mSoundBuffer; // null without a source
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
    uint32_t mDefaultFrequency = 44100;
};

// A linear volume as an attenuation in hundredths of a decibel: 1 gives 0, 0.5 gives
// -605, and everything quieter than -2000 (below about 0.043) is silence, -10000.
int32_t VolumeToDecibels(double volume);

} // namespace Dudi
