// Music and effects together on the real audio device (SDL's dummy driver plays in
// real time into nothing), driven at the main loop's 100 updates per second while a
// loader thread fills sound slots: the audio thread, the feeder thread, the loader and
// the primary thread all meet.
#include "SoundManagerTestBase.h"
#include "sound/AudiereMusicInterface.h"
#include "sound/Mpg123Decoder.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using namespace sound_testing;

class SoundStressTest : public SoundManagerTestBase
{
};

TEST_F(SoundStressTest, MusicWithPausesSeeksAndFadesNeverRunsDryWhileEffectsLoadAndPlay)
{
    std::shared_ptr<platform::SoundDevice> device = platform::OpenSoundDevice();
    ASSERT_TRUE(device);
    platform::Mixer& mixer = device->GetMixer();
    const uint64_t underrunsBefore = mixer.Underruns();
    mFolder.Write("fx/a.mp3", ReadFile(FixturePath("stereo.mp3")));
    mFolder.Write("fx/b.ogg", ReadFile(FixturePath("tone.ogg")));
    mFolder.Write("fx/c.wav", Wav(1, 22050, 16, Pcm16(std::vector<int16_t>(2000, 3000))));
    Dudi::DSoundManager effects(device, Dudi::Mpg123Decoder::Create());
    Dudi::AudiereMusicInterface music(device);
    ASSERT_TRUE(music.LoadMusic(1, FixturePath("music.ogg")));
    ASSERT_TRUE(music.LoadMusic(2, FixturePath("music.ogg")));

    // The loader fills slots 0..29; the primary thread plays only slots already filled.
    std::atomic<int> loaded{0};
    std::thread loader(
        [&]
        {
            const char* names[] = {"fx/a", "fx/b", "fx/c"};
            for (int id = 0; id < 30; ++id)
            {
                if (!effects.LoadSound(id, names[id % 3]))
                    return;
                loaded = id + 1;
            }
        });

    music.SetVolume(0.8);
    music.FadeIn(1, 0, 0.05, false);
    int32_t heardAt = -1;
    constexpr int kUpdates = 60;
    auto next = std::chrono::steady_clock::now();
    for (int update = 0; update < kUpdates; ++update)
    {
        music.Update();
        // Track 1 is paused, resumed and sought in the first half and then plays on for
        // longer than one seek decodes at once; track 2 comes and fades all along.
        const int step = update % 12;
        if (step == 2 && update < kUpdates / 2)
            music.PauseMusic(1);
        if (step == 4 && update < kUpdates / 2)
            music.ResumeMusic(1);
        if (step == 10 && update < kUpdates / 2)
        {
            music.FadeIn(1, 400 * update, 0.1, false);
            heardAt = music.mMusicMap.at(1).mStream->GetPosition();
        }
        if (step == 6)
        {
            music.PlayMusic(2, 1000 * update % 20000, false);
            music.SetSongVolume(2, 1.0);
        }
        if (step == 8)
            music.FadeOut(2, true, 0.25);
        if (const int ready = loaded.load(); ready > 0)
            if (Dudi::SoundInstance* effect = effects.GetSoundInstance(update % ready))
                effect->Play(false, true);
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    loader.join();
    // The last fade-in left track 1 playing (round and round): the audio thread moves it
    // on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (music.mMusicMap.at(1).mStream->GetPosition() == heardAt &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool moved = music.mMusicMap.at(1).mStream->GetPosition() != heardAt;
    music.StopAllMusic();
    effects.StopAllSounds();

    EXPECT_EQ(loaded.load(), 30);
    EXPECT_TRUE(moved) << "the audio thread never played the music";
    EXPECT_EQ(mixer.Underruns(), underrunsBefore);
}

} // namespace
