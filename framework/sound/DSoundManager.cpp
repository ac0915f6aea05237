/*
 * Keeps decoded sounds in numbered slots and the instances playing them in a fixed set of
 * channels. Loading releases a slot, then tries the WAV cache, a plain WAV and the decoded formats
 * in turn, and caches whatever had to be decoded. GetSoundInstance takes a free channel from
 * FindFreeChannel, which also reclaims instances that have released themselves, scanning all
 * channels at most once a second. Instances keep a pointer back to this manager to read its
 * effects volume, so the manager must outlive them.
 */
#include "DSoundManager.h"

#include "core/FileHelpers.h"
#include "core/PathHelpers.h"
#include "platform/audio/Mixer.h"
#include "platform/system/Clock.h"

#include <algorithm>

namespace Dudi
{

namespace
{
constexpr uint32_t kReapIntervalMs = 1000;
} // namespace

DSoundManager::DSoundManager(std::shared_ptr<platform::SoundDevice> device,
                             std::unique_ptr<Mp3Decoder> mp3Decoder)
    : mDevice(std::move(device)), mMp3Decoder(std::move(mp3Decoder))
{
    // Every slot starts at full base volume and centre pan until SetBaseVolume or SetBasePan
    // changes it.
    mBaseVolumes.fill(1.0);
    mBasePans.fill(0);
}

DSoundManager::~DSoundManager()
{
    // Channels go first: their instances hold buffers duplicated from the slots and a pointer to
    // this manager.
    ReleaseChannels();
    ReleaseSounds();
}

bool DSoundManager::Initialized()
{
    return mDevice != nullptr;
}

int DSoundManager::LoadSoundByName(const std::string& fileName)
{
    if (fileName.empty())
        return -1;
    // Only a slot that holds the sound answers for its name: a name whose load failed
    // is tried again rather than handed out as if it had loaded.
    for (int id = 0; id < kMaxSounds; ++id)
        if (mSourceSounds[id] && mSourceFileNames[id] == fileName)
            return id;
    // Free slots are taken from the top down, while GetFreeSoundId searches from the bottom.
    // Without a device LoadSound reports success yet leaves the slot empty, so the same top slot
    // is handed out on every call.
    for (int id = kMaxSounds - 1; id >= 0; --id)
        if (!mSourceSounds[id])
            return LoadSound(id, fileName) ? id : -1;
    return -1;
}

bool DSoundManager::LoadSound(int id, const std::string& fileName)
{
    if (id < 0 || id >= kMaxSounds)
        return false;
    // The old sound goes first, so a failed load leaves the slot empty rather than holding the
    // previous sound.
    ReleaseSound(id);
    if (!mDevice)
        return true;
    // The name is recorded even if the load then fails; LoadSoundByName ignores it because the
    // slot's buffer is null.
    mSourceFileNames[id] = fileName;

    const std::string cachePath = SoundCachePath(fileName);
    if (!cachePath.empty())
    {
        if (LoadWAVSound(id, cachePath))
            return true;
        // On a cache miss the folder is created so that the later WriteCachedWAV can open its
        // file.
        MkDir(GetFileDir(cachePath));
    }
    // A plain WAV needs no decoding, so it is never cached.
    if (LoadWAVSound(id, fileName + ".wav"))
        return true;

    using Reader = bool (DSoundManager::*)(int, const std::string&);
    // The extensions are tried in this order and the first reader that succeeds wins: for "boom",
    // "boom.mp3" is preferred over "boom.ogg".
    const std::pair<const char*, Reader> decoded[] = {{".mp3", &DSoundManager::LoadFMODSound},
                                                      {".ogg", &DSoundManager::LoadOGGSound},
                                                      {".au", &DSoundManager::LoadAUSound}};
    for (const auto& [extension, reader] : decoded)
    {
        const std::string source = fileName + extension;
        if ((this->*reader)(id, source))
        {
            // The sound is loaded whether or not the cache can be written.
            WriteCachedWAV(cachePath, id, source);
            return true;
        }
    }
    return false;
}

void DSoundManager::ReleaseSound(int id)
{
    if (id < 0 || id >= kMaxSounds || !mSourceSounds[id])
        return;
    mSourceSounds[id].reset();
    mSourceFileNames[id].clear();
}

void DSoundManager::SetVolume(double volume)
{
    mVolume = volume;
    // Playing instances pick up the new effects volume at once; base volume changes reach only
    // instances created afterwards.
    for (const auto& instance : mPlayingSounds)
        if (instance)
            instance->ApplyVolume();
}

bool DSoundManager::SetBaseVolume(int id, double volume)
{
    if (id < 0 || id >= kMaxSounds)
        return false;
    mBaseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(int id, int pan)
{
    if (id < 0 || id >= kMaxSounds)
        return false;
    mBasePans[id] = pan;
    return true;
}

SoundInstance* DSoundManager::GetSoundInstance(int id)
{
    if (id < 0 || id >= kMaxSounds)
        return nullptr;
    const int channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    // Without a device an instance with no source is still handed out, so callers get a silent
    // instance rather than null.
    if (mDevice && !mSourceSounds[id])
        return nullptr;
    auto instance = std::make_unique<DSoundInstance>(this, mSourceSounds[id].get());
    instance->SetBasePan(mBasePans[id]);
    instance->SetBaseVolume(mBaseVolumes[id]);
    mPlayingSounds[channel] = std::move(instance);
    return mPlayingSounds[channel].get();
}

void DSoundManager::ReleaseSounds()
{
    for (auto& buffer : mSourceSounds)
        buffer.reset();
}

void DSoundManager::ReleaseChannels()
{
    for (auto& instance : mPlayingSounds)
        instance.reset();
}

double DSoundManager::GetMasterVolume()
{
    // The mixer's level as a fraction of its maximum.
    return platform::Mixer::GetMasterLevel() / double(platform::Mixer::kMaxMasterLevel);
}

void DSoundManager::SetMasterVolume(double volume)
{
    // Held within 0..1 first (NaN as 0): the level is an unsigned number.
    const double held = volume > 0 ? std::min(volume, 1.0) : 0.0;
    // Example: 1.5 is held at 1.0 and sets the maximum level.
    platform::Mixer::SetMasterLevel(uint32_t(held * platform::Mixer::kMaxMasterLevel));
}

void DSoundManager::SetCooperativeWindow(platform::Window*, bool)
{
    // The mixer plays whichever window has the focus, so there is nothing to hand over.
}

void DSoundManager::StopAllSounds()
{
    for (const auto& instance : mPlayingSounds)
    {
        if (!instance)
            continue;
        // Stop clears auto-release; restoring it lets a stopped auto-release instance still be
        // reclaimed, since IsReleased then sees it not playing.
        const bool autoRelease = instance->mAutoRelease;
        instance->Stop();
        instance->mAutoRelease = autoRelease;
    }
}

int DSoundManager::GetFreeSoundId()
{
    for (int id = 0; id < kMaxSounds; ++id)
        if (!mSourceSounds[id])
            return id;
    return -1;
}

int DSoundManager::GetNumSounds()
{
    return int(std::count_if(mSourceSounds.begin(), mSourceSounds.end(),
                             [](const auto& buffer) { return buffer != nullptr; }));
}

int DSoundManager::FindFreeChannel()
{
    // Example: if the last reap was at 0xFFFFFF00 and now is 0x100, the unsigned difference is
    // 512, so no reap happens yet.
    const uint32_t now = platform::GetClock().TickMs();
    // Unsigned, so that the wrap of the tick count does no harm.
    if (now - mLastReapTime > kReapIntervalMs)
    {
        ReapFinishedChannels();
        mLastReapTime = now;
    }
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        auto& instance = mPlayingSounds[channel];
        if (!instance)
            return channel;
        // IsReleased may release the instance itself when it has finished auto-playing, so the
        // channel is freed on the spot.
        if (instance->IsReleased())
        {
            instance.reset();
            return channel;
        }
    }
    return -1;
}

void DSoundManager::ReapFinishedChannels()
{
    for (auto& instance : mPlayingSounds)
        if (instance && instance->IsReleased())
            instance.reset();
}

} // namespace Dudi
