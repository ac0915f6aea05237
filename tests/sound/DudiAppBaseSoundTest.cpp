/*
 * Checks how the application base feeds levels and effects into a sound manager, and how it builds
 * its manager and music player from its settings. The fixture gives the app its own manager on the
 * test device. The tests then read that manager's fields, the buffer's pan and the MixLeft output.
 * Further tests cover an app without a manager, sound switched off, MP3 effects with and without a
 * codec library, and a full run through the real audio output.
 */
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
        // A second manager on the base's device, assigned as the app's manager so the tests can
        // read its fields directly.
        mAppManager = new Dudi::DSoundManager(mDevice, nullptr);
        mApp.mSoundManager = mAppManager;
        mApp.mSfxVolume = 0.6;
    }

    Dudi::DudiAppBase mApp;
    Dudi::DSoundManager* mAppManager = nullptr;
};

TEST_F(DudiAppBaseSoundTest, TheSystemVolumeIsStoredAsTheEffectsLevelOnly)
{
    mApp.SetSystemVolume(0.5);
    // The system volume is kept as the effects level and leaves the manager's own volume at 1.0.
    EXPECT_EQ(mApp.GetEffectsLevel(), 0.5);
    EXPECT_EQ(mAppManager->mVolume, 1.0);
    // Reading it back gives the master level's rounding, 32767/65535, as in the manager's master
    // volume test.
    EXPECT_DOUBLE_EQ(mApp.GetSystemVolume(), 32767 / 65535.0);
}

TEST_F(DudiAppBaseSoundTest, TheLevelsReadBackAlsoWhileSilenced)
{
    mApp.SetMusicLevel(0.3);
    mApp.SetEffectsLevel(0.4);
    // Silence(false) sets the manager's volume to 0 without losing the stored levels.
    mApp.Silence(false);
    EXPECT_EQ(mApp.GetMusicLevel(), 0.3);
    EXPECT_EQ(mApp.GetEffectsLevel(), 0.4);
    EXPECT_EQ(mAppManager->mVolume, 0.0);
}

TEST_F(DudiAppBaseSoundTest, AnEffectPlaysOnceWithItsPanAndIsReclaimed)
{
    mFolder.Write("tone.wav", Wav(1, 44100, 16, Pcm16(std::vector<int16_t>(10, 1000))));
    // The file is a 10-sample tone loaded into slot 5.
    ASSERT_TRUE(mAppManager->LoadSound(5, "tone"));
    mApp.PlayEffect(5, -10000);
    // The effect takes the first free channel, 0.
    auto* instance = mAppManager->mPlayingSounds[0].get();
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(instance->mSoundBuffer->GetPan(), -10000);
    // Effects start with auto-release set and without looping.
    EXPECT_TRUE(instance->mAutoRelease);
    EXPECT_FALSE(instance->mSoundBuffer->IsLooping());
    mApp.PlayEffect(5);
    // Without a pan argument the second effect is centred at 0 and takes channel 1.
    EXPECT_EQ(mAppManager->mPlayingSounds[1]->mSoundBuffer->GetPan(), 0);
    MixLeft(20);
    // 20 mixed frames outlast the 10-sample tone, so the finished effect counts as released.
    EXPECT_TRUE(mAppManager->mPlayingSounds[0]->IsReleased());
    mApp.PlayEffect(77); // an empty slot: nothing plays
    // No channel is taken for an empty slot.
    EXPECT_FALSE(mAppManager->mPlayingSounds[2]);
}

TEST(DudiAppBaseWithoutSoundTest, NothingPlaysWithoutAManager)
{
    Dudi::DudiAppBase app;
    app.PlayEffect(0, 100);
    app.PlayEffect(0);
    // With no manager the system volume reads 0.
    EXPECT_EQ(app.GetSystemVolume(), 0.0);
}

TEST(DudiAppBaseSoundMakingTest, SoundOffGivesADevicelessManagerAndASilentPlayer)
{
    Dudi::DudiAppBase app;
    app.mNoSound = true;
    // With mNoSound set, the manager made has no device, so it reports not initialised.
    std::unique_ptr<Dudi::SoundManager> manager(app.CreateSoundManager());
    std::unique_ptr<Dudi::MusicInterface> music(app.CreateMusicPlayer(nullptr));
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->Initialized());
    ASSERT_TRUE(music);
    // The player is not the Audiere one, and it refuses to load music.
    EXPECT_FALSE(dynamic_cast<Dudi::AudiereMusicInterface*>(music.get()));
    EXPECT_FALSE(music->LoadMusic(1, FixturePath("music.ogg")));
}

TEST(DudiAppBaseSoundMakingTest, Mp3EffectsAreDecodedOnlyWhenTheSettingIsOn)
{
    Dudi::DudiAppBase app;
    std::unique_ptr<Dudi::SoundManager> plain(app.CreateSoundManager());
    // No decoder is made unless mMp3Sounds is set.
    EXPECT_FALSE(static_cast<Dudi::DSoundManager*>(plain.get())->mMp3Decoder);
    app.mMp3Sounds = true;
    std::unique_ptr<Dudi::SoundManager> withMp3(app.CreateSoundManager());
    EXPECT_TRUE(static_cast<Dudi::DSoundManager*>(withMp3.get())->mMp3Decoder);
    app.mNoSound = true;
    std::unique_ptr<Dudi::SoundManager> silent(app.CreateSoundManager());
    // mNoSound overrides mMp3Sounds: no decoder is made.
    EXPECT_FALSE(static_cast<Dudi::DSoundManager*>(silent.get())->mMp3Decoder);
}

struct MissingCodecCase
{
    // Label for the generated test name.
    const char* name;
    const char* library;
    const char* box; // the headless box's line, as a pattern
};

void PrintTo(const MissingCodecCase& c, std::ostream* out)
{
    *out << c.name;
}

class Mp3CodecMissingTest : public testing::TestWithParam<MissingCodecCase>
{
};

// MP3 effects switched on need their codec: without it the start-up fails with a box.
TEST_P(Mp3CodecMissingTest, EndsTheStartWithABoxNamingTheLibrary)
{
    Dudi::DudiAppBase app;
    app.mMp3Sounds = true;
    app.mMp3Library = GetParam().library;
    // A death test: CreateSoundManager runs in a child process that must exit with code 1 and
    // print a line matching box.
    EXPECT_EXIT(delete app.CreateSoundManager(), testing::ExitedWithCode(1), GetParam().box);
}

// The name generator turns each case's name into the test name, NotThere or WithoutTheEntryPoints.
INSTANTIATE_TEST_SUITE_P(
    Libraries, Mp3CodecMissingTest,
    testing::Values(
        MissingCodecCase{"NotThere", "/no/such/folder/libmpg123.so.0",
                         "\\[message box\\] Error: Can't find /no/such/folder/libmpg123\\.so\\.0\\."},
        // A library that is there but is not libmpg123 lacks its first entry point.
        MissingCodecCase{"WithoutTheEntryPoints", "libz.so.1",
                         "\\[message box\\] Error: \"mpg123_init\" function not found in "
                         "libz\\.so\\.1"}),
    [](const testing::TestParamInfo<MissingCodecCase>& info)
    { return std::string(info.param.name); });

// Under the tests' dummy audio driver the real output opens and plays into nothing:
// effects and music run and end on the device's own thread, silently.
TEST(DudiAppBaseSoundMakingTest, SoundAndMusicPlayThroughTheAudioDevice)
{
    testing_support::TempFolder folder;
    ScopedWorkingFolder working(folder.Path());
    // The effect file sits in a subfolder of the working folder and is loaded below by that
    // relative name.
    folder.Write("fx/tone.ogg", ReadFile(FixturePath("tone.ogg")));
    // An app data folder inside the temporary folder, cleared again at the end.
    Dudi::SetAppDataFolder(folder.Path() + "appdata");
    Dudi::DudiAppBase app;
    app.mSoundManager = app.CreateSoundManager();
    app.mMusicInterface = app.CreateMusicPlayer(nullptr);
    ASSERT_TRUE(app.mSoundManager->Initialized());
    const int effect = app.mSoundManager->LoadSoundByName("fx/tone");
    // The first sound loaded by name takes slot 255.
    ASSERT_EQ(effect, 255);
    ASSERT_TRUE(app.mMusicInterface->LoadMusic(1, FixturePath("music.ogg")));
    app.mMusicInterface->FadeIn(1, 0, 0.5, true);
    app.mMusicInterface->Update();
    app.PlayEffect(effect);
    Dudi::SoundInstance* instance =
        static_cast<Dudi::DSoundManager*>(app.mSoundManager)->mPlayingSounds[0].get();
    ASSERT_TRUE(instance);
    // Polls every 10 ms until both the effect and the music have ended, giving up after 10 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((instance->IsPlaying() || app.mMusicInterface->IsPlaying(1)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The effect was started with auto-release, so once it has ended it counts as released.
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_FALSE(app.mMusicInterface->IsPlaying(1));
    Dudi::SetAppDataFolder("");
}

} // namespace
