/*
 * Drives the manager through its sound slots, ids 0 to 255, its name-based loading, its pool of
 * kMaxChannels instances and the reaping of finished auto-release instances, which mClock from the
 * test base times. The fixture tests write WAV files into mFolder and mix through the base's
 * device. The volume tests read the mixer's process-wide master level. The last test builds a
 * manager with no device to show which calls still answer and which do nothing.
 */
#include "SoundManagerTestBase.h"

namespace
{

using Dudi::DSoundManager;
using Dudi::SoundInstance;

class DSoundManagerTest : public sound_testing::SoundManagerTestBase
{
};

TEST_F(DSoundManagerTest, IdsOutsideTheSlotsAreRefused)
{
    EXPECT_TRUE(mManager.Initialized());
    // A mono 22050 Hz 16-bit WAV of two samples; LoadSound is given the name without its
    // extension.
    mFolder.Write("tone.wav", sound_testing::Wav(1, 22050, 16, sound_testing::Pcm16({1, 2})));
    EXPECT_FALSE(mManager.LoadSound(256, "tone"));
    EXPECT_FALSE(mManager.LoadSound(-1, "tone"));
    // Refused ids load nothing, so the count stays 0.
    EXPECT_EQ(mManager.GetNumSounds(), 0);
    EXPECT_TRUE(mManager.LoadSound(255, "tone"));
    EXPECT_EQ(mManager.GetNumSounds(), 1);
    EXPECT_FALSE(mManager.GetSoundInstance(256));
    EXPECT_FALSE(mManager.GetSoundInstance(-1));
    // An id in range whose slot holds no sound gives no instance either.
    EXPECT_FALSE(mManager.GetSoundInstance(0)); // empty slot
    EXPECT_TRUE(mManager.GetSoundInstance(255));
    EXPECT_FALSE(mManager.SetBaseVolume(300, 0.5));
    EXPECT_FALSE(mManager.SetBasePan(-1, 0));
    // The base volume and pan setters check the id the same way.
    EXPECT_TRUE(mManager.SetBaseVolume(255, 0.5));
}

TEST_F(DSoundManagerTest, LoadingByNameFillsSlotsFromTheTopAndReusesLoadedNames)
{
    mFolder.Write("a.wav", sound_testing::Wav(1, 22050, 16, sound_testing::Pcm16({1})));
    mFolder.Write("b.wav", sound_testing::Wav(1, 22050, 16, sound_testing::Pcm16({2})));
    // By name, the first sound takes the top slot 255 and the next one 254.
    EXPECT_EQ(mManager.LoadSoundByName("a"), 255);
    EXPECT_EQ(mManager.LoadSoundByName("b"), 254);
    // A name already loaded returns its slot again and takes no new one.
    EXPECT_EQ(mManager.LoadSoundByName("a"), 255);
    // GetFreeSoundId reports slot 0, which loading by name left empty.
    EXPECT_EQ(mManager.GetFreeSoundId(), 0);
    EXPECT_EQ(mManager.GetNumSounds(), 2);
}

TEST_F(DSoundManagerTest, AFailedOrEmptyNameGivesNoId)
{
    // An empty name yields -1 and records nothing.
    EXPECT_EQ(mManager.LoadSoundByName(""), -1);
    EXPECT_EQ(mManager.LoadSoundByName("missing"), -1);
    // The failed name stays recorded but answers for nothing, so it is tried again.
    EXPECT_EQ(mManager.mSourceFileNames[255], "missing");
    EXPECT_EQ(mManager.LoadSoundByName("missing"), -1);
    mFolder.Write("missing.wav", sound_testing::Wav(1, 22050, 16, sound_testing::Pcm16({1})));
    // Once the file exists, the same slot 255 is filled and the count becomes 1.
    EXPECT_EQ(mManager.LoadSoundByName("missing"), 255);
    EXPECT_EQ(mManager.GetNumSounds(), 1);
}

TEST_F(DSoundManagerTest, ReleasingASlotEmptiesIt)
{
    LoadTone(3, "tone", {1, 2, 3});
    EXPECT_EQ(mManager.mSourceFileNames[3], "tone");
    // ReleaseSound clears both the buffer and the recorded name.
    mManager.ReleaseSound(3);
    EXPECT_FALSE(mManager.mSourceSounds[3]);
    EXPECT_EQ(mManager.mSourceFileNames[3], "");
    EXPECT_EQ(mManager.GetFreeSoundId(), 0);
    LoadTone(0, "tone", {1});
    LoadTone(1, "tone", {1});
    // ReleaseSounds empties every slot at once.
    mManager.ReleaseSounds();
    EXPECT_EQ(mManager.GetNumSounds(), 0);
    mManager.ReleaseSound(300); // nothing to do
}

TEST_F(DSoundManagerTest, ThirtyTwoHeldInstancesFillTheChannelsUntilOneIsReleased)
{
    LoadTone(0, "tone", std::vector<int16_t>(10, 1));
    std::vector<SoundInstance*> held;
    // Each call takes another channel for the same slot, up to kMaxChannels.
    for (int i = 0; i < DSoundManager::kMaxChannels; ++i)
    {
        held.push_back(mManager.GetSoundInstance(0));
        ASSERT_TRUE(held.back());
    }
    // With every channel held, the next request gets null.
    EXPECT_FALSE(mManager.GetSoundInstance(0));
    held[17]->Release();
    // No reaping pass is due: the channel search itself reclaims the channel.
    SoundInstance* next = mManager.GetSoundInstance(0);
    ASSERT_TRUE(next);
    // The new instance sits in channel 17, the one just released.
    EXPECT_EQ(mManager.mPlayingSounds[17].get(), next);
}

TEST_F(DSoundManagerTest, FinishedAutoReleaseInstancesAreReapedOncePerSecond)
{
    LoadTone(0, "tone", std::vector<int16_t>(10, 1));
    SoundInstance* first = mManager.GetSoundInstance(0); // reaps at 50000 ms
    // Channels fill in order: first takes 0, effect 1, held 2.
    SoundInstance* effect = mManager.GetSoundInstance(0);
    SoundInstance* held = mManager.GetSoundInstance(0);
    ASSERT_TRUE(effect->Play(false, true));
    ASSERT_TRUE(held->Play(false, false));
    // The 10-sample tone ends well within 20 mixed frames.
    MixLeft(20);
    EXPECT_FALSE(effect->IsPlaying());

    // Not more than 1000 ms later there is no pass, and the search stops at the
    // channel released first: the finished effect keeps its channel.
    first->Release();
    mClock.Advance(1000);
    ASSERT_TRUE(mManager.GetSoundInstance(0));
    EXPECT_EQ(mManager.mPlayingSounds[1].get(), effect);

    // A millisecond later the pass frees it, and the search takes its channel.
    mClock.Advance(1);
    ASSERT_TRUE(mManager.GetSoundInstance(0));
    // A fresh instance reports mHasPlayed false, showing that channel 1 now holds a new instance
    // and not the finished effect.
    EXPECT_FALSE(mManager.mPlayingSounds[1]->mHasPlayed);
    // held keeps channel 2 and channel 3 stays empty, so the search filled the reaped channel
    // first.
    EXPECT_EQ(mManager.mPlayingSounds[2].get(), held);
    EXPECT_FALSE(mManager.mPlayingSounds[3]);
}

TEST_F(DSoundManagerTest, StopAllSoundsKeepsAutoReleaseSoStoppedEffectsAreReclaimed)
{
    LoadTone(0, "tone", std::vector<int16_t>(1000, 1));
    SoundInstance* effect = mManager.GetSoundInstance(0);
    SoundInstance* held = mManager.GetSoundInstance(0);
    ASSERT_TRUE(effect->Play(false, true));
    ASSERT_TRUE(held->Play(true, false));
    // StopAllSounds stops the effect and the looping instance alike.
    mManager.StopAllSounds();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(held->IsPlaying());
    mClock.Advance(5000);
    // After 5000 ms the pass is due; it frees the effect, whose auto-release survived the stop,
    // and keeps the looping instance, which never had it.
    mManager.ReapFinishedChannels();
    EXPECT_FALSE(mManager.mPlayingSounds[0]);
    EXPECT_EQ(mManager.mPlayingSounds[1].get(), held);
}

TEST_F(DSoundManagerTest, TheEffectsVolumeReachesPlayingInstancesAtOnce)
{
    LoadTone(0, "tone", std::vector<int16_t>(100, 8000));
    SoundInstance* instance = mManager.GetSoundInstance(0);
    ASSERT_TRUE(instance->Play(true, false));
    // One mixed sample of the playing tone reads its full 8000.
    EXPECT_EQ(MixLeft(1)[0], 8000);
    // The manager's volume reaches the instance that is already playing, with no further call.
    mManager.SetVolume(0);
    EXPECT_EQ(MixLeft(1)[0], 0);
    mManager.SetVolume(1.0);
    EXPECT_EQ(MixLeft(1)[0], 8000);
}

TEST_F(DSoundManagerTest, InstancesStartWithTheSlotsBaseVolumeAndPan)
{
    LoadTone(0, "tone", std::vector<int16_t>(100, 8000));
    ASSERT_TRUE(mManager.SetBasePan(0, -10000));
    ASSERT_TRUE(mManager.SetBaseVolume(0, 0.5));
    auto* instance = static_cast<Dudi::DSoundInstance*>(mManager.GetSoundInstance(0));
    // The base pan and 0.5 volume are copied into the buffer when the instance is made; 0.5 maps
    // to -605.
    EXPECT_EQ(instance->mSoundBuffer->GetPan(), -10000);
    EXPECT_EQ(instance->mSoundBuffer->GetVolume(), -605);
    // Instances already handed out keep what they were given.
    ASSERT_TRUE(mManager.SetBaseVolume(0, 1.0));
    EXPECT_EQ(instance->mSoundBuffer->GetVolume(), -605);
}

TEST_F(DSoundManagerTest, TheMasterVolumeIsTheMixersLevel)
{
    mManager.SetMasterVolume(0.5);
    // 0.5 of a 65535 maximum is 32767.5, kept as 32767.
    EXPECT_EQ(platform::Mixer::GetMasterLevel(), 32767u);
    // Reading back divides the level, so 0.5 returns as 32767/65535 and not as 0.5.
    EXPECT_DOUBLE_EQ(mManager.GetMasterVolume(), 32767 / 65535.0);
    mManager.SetMasterVolume(-3);
    // A negative volume is held at level 0.
    EXPECT_EQ(platform::Mixer::GetMasterLevel(), 0u);
    mManager.SetMasterVolume(2);
    // Above 1 the level is held at its maximum, which reads back as exactly 1.0.
    EXPECT_EQ(mManager.GetMasterVolume(), 1.0);
}

TEST_F(DSoundManagerTest, DeletingTheManagerSilencesItsInstances)
{
    // A second manager on the fixture's device, so its sound is mixed with the fixture's own.
    auto manager = std::make_unique<DSoundManager>(mDevice, nullptr);
    mFolder.Write("loud.wav",
                  sound_testing::Wav(1, 44100, 16, sound_testing::Pcm16({9000, 9000, 9000})));
    ASSERT_TRUE(manager->LoadSound(0, "loud"));
    ASSERT_TRUE(manager->GetSoundInstance(0)->Play(true, false));
    EXPECT_EQ(MixLeft(1)[0], 9000);
    // Destroying the manager stops its looping instance.
    manager.reset();
    EXPECT_EQ(MixLeft(1)[0], 0);
}

TEST(DSoundManagerWithoutDeviceTest, EverythingSucceedsSilently)
{
    testing_support::TempFolder folder;
    // Loads resolve against the temporary folder while this guard lives.
    sound_testing::ScopedWorkingFolder working(folder.Path());
    folder.Write("tone.wav", sound_testing::Wav(1, 22050, 16, sound_testing::Pcm16({1})));
    DSoundManager manager(nullptr, nullptr);
    EXPECT_FALSE(manager.Initialized());
    EXPECT_TRUE(manager.LoadSound(7, "tone"));
    // With no device even a missing file reports success; nothing is stored, as the next lines
    // show.
    EXPECT_TRUE(manager.LoadSound(8, "missing"));
    // The id range is still checked.
    EXPECT_FALSE(manager.LoadSound(256, "tone"));
    EXPECT_EQ(manager.mSourceFileNames[7], "");
    EXPECT_EQ(manager.GetNumSounds(), 0);
    EXPECT_EQ(manager.GetFreeSoundId(), 0);
    // Loading by name still answers 255, and again for the same name, since nothing was recorded
    // in that slot.
    EXPECT_EQ(manager.LoadSoundByName("tone"), 255);
    EXPECT_EQ(manager.LoadSoundByName("tone"), 255);
    EXPECT_EQ(manager.LoadSoundByName(""), -1);
    // Instances are still handed out, but they cannot play.
    SoundInstance* instance = manager.GetSoundInstance(7);
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->Play(false, true));
    manager.SetMasterVolume(0.25);
    // The master level is still set: 0.25 × 65535 = 16383.75, kept as 16383.
    EXPECT_EQ(platform::Mixer::GetMasterLevel(), 16383u);
    // The mixer level is process-wide, so it is put back to the maximum for the tests that follow.
    platform::Mixer::SetMasterLevel(platform::Mixer::kMaxMasterLevel);
}

} // namespace
