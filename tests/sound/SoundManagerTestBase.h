// A sound manager on a device that the test pulls itself, with a fake clock, its own
// working and application-data folders, and helpers to load generated sounds.
#pragma once

#include "SoundTestFiles.h"
#include "core/AppDataFolder.h"
#include "platform/audio/Mixer.h"
#include "platform/system/Clock.h"
#include "sound/DSoundManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace sound_testing
{

class SoundManagerTestBase : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetClock(&mClock);
        Dudi::SetAppDataFolder(mFolder.Path() + "appdata");
        mWorking = std::make_unique<ScopedWorkingFolder>(mFolder.Path());
    }
    void TearDown() override
    {
        mWorking.reset();
        Dudi::SetAppDataFolder("");
        platform::SetClock(nullptr);
        platform::Mixer::SetMasterLevel(platform::Mixer::kMaxMasterLevel);
    }

    // Writes "<name>.wav" holding these mono 16-bit samples at the output rate and
    // loads it into the slot.
    void LoadTone(int id, const std::string& name, const std::vector<int16_t>& samples)
    {
        mFolder.Write(name + ".wav", Wav(1, platform::Mixer::kOutputRate, 16, Pcm16(samples)));
        ASSERT_TRUE(mManager.LoadSound(id, name));
    }

    // The next frames of the mix, left channel only.
    std::vector<int> MixLeft(size_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        mDevice->GetMixer().Mix(out.data(), frames);
        std::vector<int> left;
        for (size_t i = 0; i < frames; ++i)
            left.push_back(out[2 * i]);
        return left;
    }

    testing_support::TempFolder mFolder;
    std::unique_ptr<ScopedWorkingFolder> mWorking;
    platform::FakeClock mClock{50000};
    std::shared_ptr<platform::SoundDevice> mDevice = std::make_shared<platform::SoundDevice>();
    Dudi::DSoundManager mManager{mDevice, nullptr};
};

} // namespace sound_testing
