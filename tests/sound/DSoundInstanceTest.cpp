/*
 * Checks the sound instance on its own: first VolumeToDecibels against a table, then instances of
 * a 100-frame constant tone that the fixture loads into slot 0. Each instance setter is read back
 * through the instance's mSoundBuffer. MixLeft from the shared base advances playback, which is
 * how the tests reach the play position, the end of a sound and auto-release. The last test builds
 * a manager and an instance with no device, to show that values are still stored while Play fails.
 */
#include "sound/DSoundInstance.h"
#include "SoundManagerTestBase.h"

#include <cmath>

namespace
{

using Dudi::DSoundInstance;
using Dudi::VolumeToDecibels;

// One table row: a linear volume and the value VolumeToDecibels must return for it.
struct DecibelCase
{
    double volume;
    int32_t decibels;
};

// Googletest calls this to label a parameter in its output, so only the volume is printed.
void PrintTo(const DecibelCase& c, std::ostream* out)
{
    *out << "volume " << c.volume;
}

class VolumeToDecibelsTest : public testing::TestWithParam<DecibelCase>
{
};

TEST_P(VolumeToDecibelsTest, GivesTheAttenuationInHundredths)
{
    EXPECT_EQ(VolumeToDecibels(GetParam().volume), GetParam().decibels)
        << "volume " << GetParam().volume;
}

// 0.05 still maps to -1956 while 0.04 already gives the floor of -10000, so the cutoff lies
// between them; zero, negative and NaN volumes reach the same floor.
INSTANTIATE_TEST_SUITE_P(Table, VolumeToDecibelsTest,
                         testing::Values(DecibelCase{1.0, 0}, DecibelCase{0.75, -258},
                                         DecibelCase{0.5, -605}, DecibelCase{0.25, -1138},
                                         DecibelCase{0.1, -1682}, DecibelCase{0.05, -1956},
                                         DecibelCase{0.04, -10000}, DecibelCase{0.0, -10000},
                                         DecibelCase{-1.0, -10000},
                                         DecibelCase{std::nan(""), -10000}));

TEST(VolumeToDecibelsOutsideTest, AVolumeAboveOneIsPositiveAndRefusedByTheBuffer)
{
    EXPECT_GT(VolumeToDecibels(2.0), 0);
    EXPECT_GT(VolumeToDecibels(1e300), 0);
}

class DSoundInstanceTest : public sound_testing::SoundManagerTestBase
{
protected:
    void SetUp() override
    {
        SoundManagerTestBase::SetUp();
        // 100 samples, all 10000, so any mixed sample reads 10000 while the tone plays and 0 after
        // it ends.
        LoadTone(0, "tone", std::vector<int16_t>(100, 10000));
    }

    DSoundInstance* Instance()
    {
        // Each call hands out another instance of slot 0; the cast gives access to mSoundBuffer.
        return static_cast<DSoundInstance*>(mManager.GetSoundInstance(0));
    }
};

TEST_F(DSoundInstanceTest, TheBufferGetsTheProductOfTheThreeVolumes)
{
    ASSERT_TRUE(mManager.SetBaseVolume(0, 0.5));
    mManager.SetVolume(0.5);
    DSoundInstance* instance = Instance();
    ASSERT_TRUE(instance);
    // Base volume 0.5 times manager volume 0.5 gives 0.25, which the table maps to -1138.
    EXPECT_EQ(instance->mSoundBuffer->GetVolume(), -1138);
    instance->SetVolume(0.5);
    // The instance's own 0.5 multiplies in: 0.5 × 0.5 × 0.5 = 0.125.
    EXPECT_EQ(instance->mSoundBuffer->GetVolume(), VolumeToDecibels(0.125));
    // GetVolume reports the instance's own factor, not the product sent to the buffer.
    EXPECT_EQ(instance->GetVolume(), 0.5);
    // Above 1 the buffer refuses the value and keeps the last one.
    instance->SetVolume(8.0);
    // 0.5 × 0.5 × 8.0 = 2.0 gives a positive value, so the level for 0.125 stays.
    EXPECT_EQ(instance->mSoundBuffer->GetVolume(), VolumeToDecibels(0.125));
}

TEST_F(DSoundInstanceTest, PanIsTheSumOfPanAndBasePanWhenInRange)
{
    ASSERT_TRUE(mManager.SetBasePan(0, 3000));
    DSoundInstance* instance = Instance();
    EXPECT_EQ(instance->mSoundBuffer->GetPan(), 3000);
    instance->SetPan(-5000);
    // The pan is added to the base pan, not to the last pan: -5000 + 3000 = -2000.
    EXPECT_EQ(instance->mSoundBuffer->GetPan(), -2000);
    instance->SetPan(8000); // 11000: refused
    EXPECT_EQ(instance->mSoundBuffer->GetPan(), -2000);
    instance->SetPan(INT32_MAX);
    EXPECT_EQ(instance->mSoundBuffer->GetPan(), -2000);
}

struct PitchCase
{
    double semitones;
    uint32_t frequency;
};

void PrintTo(const PitchCase& c, std::ostream* out)
{
    *out << c.semitones << " semitones";
}

class DSoundInstancePitchTest : public DSoundInstanceTest,
                                public testing::WithParamInterface<PitchCase>
{
};

TEST_P(DSoundInstancePitchTest, IsTakenFromTheSoundsOwnRate)
{
    DSoundInstance* instance = Instance();
    instance->AdjustPitch(7); // never accumulates
    instance->AdjustPitch(GetParam().semitones);
    EXPECT_EQ(instance->mSoundBuffer->GetFrequency(), GetParam().frequency);
}

// The sound's own rate is 44100, so 12 semitones double it to 88200 and -60 divides it by 32 to
// 1378. Results are cut off, not rounded (-100 gives 136.7, read as 136), and held to 100..100000,
// which catches 24 semitones, -120 and NaN.
INSTANTIATE_TEST_SUITE_P(Table, DSoundInstancePitchTest,
                         testing::Values(PitchCase{0, 44100}, PitchCase{12, 88200},
                                         PitchCase{24, 100000}, PitchCase{-60, 1378},
                                         PitchCase{-100, 136}, PitchCase{-120, 100},
                                         PitchCase{std::nan(""), 100}));

TEST_F(DSoundInstanceTest, PlayRestartsFromTheBeginning)
{
    DSoundInstance* instance = Instance();
    EXPECT_FALSE(instance->IsPlaying());
    ASSERT_TRUE(instance->Play(false, false));
    EXPECT_TRUE(instance->IsPlaying());
    MixLeft(60);
    // 60 mixed frames move the position by 120, two per frame.
    EXPECT_EQ(instance->mSoundBuffer->GetCurrentPosition(), 120u);
    ASSERT_TRUE(instance->Play(false, false));
    // A second Play rewinds to 0 rather than resuming from 120.
    EXPECT_EQ(instance->mSoundBuffer->GetCurrentPosition(), 0u);
    // 100 frames from the start: a second restart shows in the length of the mix.
    const std::vector<int> left = MixLeft(101);
    // Had Play resumed at frame 60, silence would begin at index 40 instead of 100.
    EXPECT_EQ(left[99], 10000);
    EXPECT_EQ(left[100], 0);
}

// Both instances come from slot 0 and reach their end within 200 frames; only the one started with
// auto-release counts as released afterwards.
TEST_F(DSoundInstanceTest, OnlyAnAutoReleaseInstanceThatEndedIsReleased)
{
    DSoundInstance* held = Instance();
    DSoundInstance* automatic = Instance();
    ASSERT_TRUE(held->Play(false, false));
    ASSERT_TRUE(automatic->Play(false, true));
    EXPECT_FALSE(automatic->IsReleased()); // still playing
    MixLeft(200);
    EXPECT_TRUE(automatic->IsReleased());
    EXPECT_FALSE(held->IsReleased());
    // An instance played without auto-release is released only by Release, which also stops it.
    held->Release();
    EXPECT_TRUE(held->IsReleased());
    EXPECT_FALSE(held->IsPlaying());
}

TEST_F(DSoundInstanceTest, StopClearsAutoRelease)
{
    DSoundInstance* instance = Instance();
    // Play(true, true) loops with auto-release set.
    ASSERT_TRUE(instance->Play(true, true));
    instance->Stop();
    EXPECT_FALSE(instance->IsPlaying());
    // Stop clears auto-release, so a stopped instance is not counted as released and keeps its
    // channel.
    EXPECT_FALSE(instance->IsReleased());
    EXPECT_EQ(instance->mSoundBuffer->GetCurrentPosition(), 0u);
}

TEST_F(DSoundInstanceTest, ALoopingInstancePlaysUntilStopped)
{
    DSoundInstance* instance = Instance();
    ASSERT_TRUE(instance->Play(true, false));
    // 1000 frames is ten passes through the 100-frame tone.
    MixLeft(1000);
    EXPECT_TRUE(instance->IsPlaying());
    instance->Stop();
    EXPECT_EQ(MixLeft(1)[0], 0);
}

TEST(DSoundInstanceWithoutDeviceTest, KeepsItsValuesAndPlaysNothing)
{
    Dudi::DSoundManager manager(nullptr, nullptr);
    // Made directly from a deviceless manager and a null second argument; its setters still keep
    // their values, as GetVolume shows.
    DSoundInstance instance(&manager, nullptr);
    instance.SetVolume(0.3);
    instance.SetPan(100);
    instance.AdjustPitch(3);
    EXPECT_EQ(instance.GetVolume(), 0.3);
    EXPECT_FALSE(instance.Play(false, true));
    EXPECT_FALSE(instance.IsPlaying());
    // It counts as played and not playing, so it is reclaimed all the same.
    EXPECT_TRUE(instance.IsReleased());
}

} // namespace
