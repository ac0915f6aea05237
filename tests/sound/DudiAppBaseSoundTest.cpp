#include "SoundManagerTestBase.h"
#include "app/DudiAppBase.h"
#include "sound/AudiereMusicInterface.h"

#include <chrono>
#include <thread>

namespace
{

using namespace sound_testing;

// The application's effects and levels over a real manager and music player.
class DudiAppBaseSoundTest : public SoundManagerTestBase
{
protected:
    void SetUp() override
    {
        SoundManagerTestBase::SetUp();
        auto manager = std::make_unique<Dudi::DSoundManager>(mDevice, nullptr);
        auto music = std::make_unique<Dudi::AudiereMusicInterface>(mDevice);
        mAppManager = manager.get();
        mMusic = music.get();
        ASSERT_TRUE(mMusic->LoadMusic(1, FixturePath("music.ogg")));
        mMusic->SetSongVolume(1, 1.0);
        mMusic->PlayMusic(1, 0, false);
        mApp.mSoundManager = std::move(manager);
        mApp.mMusicInterface = std::move(music);
        mApp.mMusicVolume = 0.8;
        mApp.mSfxVolume = 0.6;
    }

    double MusicVolume() { return mMusic->mVolume; }

    Dudi::DudiAppBase mApp;
    Dudi::DSoundManager* mAppManager = nullptr;
    Dudi::AudiereMusicInterface* mMusic = nullptr;
};

TEST_F(DudiAppBaseSoundTest, SilencesCountAndUndoOneAtATime)
{
    mApp.Silence(false);
    mApp.Silence(true);
    EXPECT_TRUE(mApp.IsSilenced());
    EXPECT_EQ(mAppManager->mVolume, 0.0);
    EXPECT_EQ(MusicVolume(), 0.0);
    EXPECT_EQ(mApp.mAutoMuteCount, 1);
    mApp.Unsilence(true);
    EXPECT_TRUE(mApp.IsSilenced());
    EXPECT_EQ(mAppManager->mVolume, 0.0);
    EXPECT_EQ(MusicVolume(), 0.0);
    mApp.Unsilence(false);
    EXPECT_FALSE(mApp.IsSilenced());
    EXPECT_EQ(mAppManager->mVolume, 0.6);
    EXPECT_EQ(MusicVolume(), 0.8f);
    EXPECT_EQ(mApp.mMuteCount, 0);
    EXPECT_EQ(mApp.mAutoMuteCount, 0);
}

TEST_F(DudiAppBaseSoundTest, LevelsSetWhileSilencedWaitForTheLastUnsilence)
{
    mApp.Silence(false);
    mApp.SetMusicLevel(0.5);
    mApp.SetEffectsLevel(0.4);
    EXPECT_EQ(mApp.GetMusicLevel(), 0.5);
    EXPECT_EQ(mApp.GetEffectsLevel(), 0.4);
    EXPECT_EQ(MusicVolume(), 0.0);
    EXPECT_EQ(mAppManager->mVolume, 0.0);
    mApp.Unsilence(false);
    EXPECT_EQ(MusicVolume(), 0.5f);
    EXPECT_EQ(mAppManager->mVolume, 0.4);
}

TEST_F(DudiAppBaseSoundTest, UnsilenceWithoutASilenceReappliesTheLevels)
{
    mApp.Unsilence(true);
    EXPECT_EQ(mApp.mMuteCount, 0);
    EXPECT_EQ(mApp.mAutoMuteCount, 0);
    EXPECT_EQ(MusicVolume(), 0.8f);
    EXPECT_EQ(mAppManager->mVolume, 0.6);
}

TEST_F(DudiAppBaseSoundTest, TheSystemVolumeIsStoredAsTheEffectsLevelOnly)
{
    mApp.SetSystemVolume(0.5);
    EXPECT_EQ(mApp.GetEffectsLevel(), 0.5);
    EXPECT_EQ(mAppManager->mVolume, 1.0);
    EXPECT_DOUBLE_EQ(mApp.GetSystemVolume(), 32767 / 65535.0);
}

TEST_F(DudiAppBaseSoundTest, AnEffectPlaysOnceWithItsPanAndIsReclaimed)
{
    mFolder.Write("tone.wav", Wav(1, 44100, 16, Pcm16(std::vector<int16_t>(10, 1000))));
    ASSERT_TRUE(mAppManager->LoadSound(5, "tone"));
    mApp.PlayEffect(5, -10000);
    auto* instance = mAppManager->mPlayingSounds[0].get();
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(instance->mSoundBuffer->GetPan(), -10000);
    EXPECT_TRUE(instance->mAutoRelease);
    EXPECT_FALSE(instance->mSoundBuffer->IsLooping());
    mApp.PlayEffect(5);
    EXPECT_EQ(mAppManager->mPlayingSounds[1]->mSoundBuffer->GetPan(), 0);
    MixLeft(20);
    EXPECT_TRUE(mAppManager->mPlayingSounds[0]->IsReleased());
    mApp.PlayEffect(77); // an empty slot: nothing plays
    EXPECT_FALSE(mAppManager->mPlayingSounds[2]);
}

TEST(DudiAppBaseWithoutSoundTest, NothingHappensWithoutAManagerOrPlayer)
{
    Dudi::DudiAppBase app;
    app.PlayEffect(0, 100);
    app.PlayEffect(0);
    app.Silence(true);
    app.SetMusicLevel(0.3);
    EXPECT_TRUE(app.IsSilenced());
    EXPECT_EQ(app.GetMusicLevel(), 0.3);
    EXPECT_EQ(app.GetSystemVolume(), 0.0);
}

// Under the tests' dummy audio driver the real output opens and plays into nothing:
// effects and music run and end on the device's own thread, silently.
TEST(DudiAppBaseOnTheAudioDeviceTest, SoundAndMusicPlayThroughTheDevice)
{
    std::shared_ptr<platform::SoundDevice> device = platform::OpenSoundDevice();
    ASSERT_TRUE(device);
    testing_support::TempFolder folder;
    ScopedWorkingFolder working(folder.Path());
    folder.Write("fx/tone.ogg", ReadFile(FixturePath("tone.ogg")));
    Dudi::SetAppDataFolder(folder.Path() + "appdata");
    Dudi::DudiAppBase app;
    app.mSoundManager = std::make_unique<Dudi::DSoundManager>(device, nullptr);
    app.mMusicInterface = std::make_unique<Dudi::AudiereMusicInterface>(device);
    const int effect = app.mSoundManager->LoadSoundByName("fx/tone");
    ASSERT_EQ(effect, 255);
    ASSERT_TRUE(app.mMusicInterface->LoadMusic(1, FixturePath("music.ogg")));
    app.mMusicInterface->FadeIn(1, 0, 0.5, true);
    app.mMusicInterface->Update();
    app.PlayEffect(effect);
    Dudi::SoundInstance* instance =
        static_cast<Dudi::DSoundManager*>(app.mSoundManager.get())->mPlayingSounds[0].get();
    ASSERT_TRUE(instance);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((instance->IsPlaying() || app.mMusicInterface->IsPlaying(1)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_FALSE(app.mMusicInterface->IsPlaying(1));
    Dudi::SetAppDataFolder("");
}

} // namespace
