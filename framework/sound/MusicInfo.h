// One loaded music track of the player: its stream (shared by copies of the record),
// its volumes and its fade and pause state.
#pragma once

#include "platform/audio/SoundStream.h"

#include <memory>
#include <string>

namespace Dudi
{

struct MusicInfo
{
    std::string mFileName;
    double mVolume = 0.0;    // the track's current volume
    double mMaxVolume = 1.0; // where a fade-in stops
    int mFadeState = 0;      // 1 fading in, -1 fading out, 0 not fading
    double mVolumeStep = 0.0;
    bool mStopOnFade = true; // a fade-out stops the stream at silence
    std::shared_ptr<platform::SoundStream> mStream;
    double mPausedPosition = 0.0;
    bool mPaused = false;
};

} // namespace Dudi
