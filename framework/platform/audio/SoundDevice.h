// Where the mixer's sound goes. A plain SoundDevice has no output: its owner pulls the
// mix and feeds the streams itself (tests, offline rendering). OpenSoundDevice gives
// the process's audio output, whose audio thread pulls the mix as it plays while a
// feeder thread decodes the streams ahead.
#pragma once

#include "Mixer.h"

#include <memory>

namespace platform
{

class SoundDevice
{
public:
    SoundDevice();
    virtual ~SoundDevice() = default;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    Mixer& GetMixer() { return *mMixer; }

protected:
    explicit SoundDevice(std::shared_ptr<Mixer> mixer) : mMixer(std::move(mixer)) {}

private:
    std::shared_ptr<Mixer> mMixer;
};

// The default audio output at the mixer's rate, 16-bit stereo, shared by every caller
// while anyone holds it. Null when no audio device opens; the program then runs silent.
std::shared_ptr<SoundDevice> OpenSoundDevice();

} // namespace platform
