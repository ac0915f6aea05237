/*
 * Drives AudiereMusicInterface over a SoundDevice, with the fixture music.ogg loaded under ids 1
 * and 2. Fades are stepped one Update at a time, and each step is checked against the track's
 * MusicInfo in mMusicMap and its stream volume. What is actually heard is checked by feeding and
 * mixing the device's mixer directly, which is how pause, resume and the end of a non-looping
 * track are observed. Other cases cover load failures and the log lines they produce, a null
 * device, the silent base MusicInterface, and OggStreamSource read on its own.
 */
#include "SoundTestFiles.h"
#include "platform/audio/SoundDevice.h"
#include "platform/system/DebugOutput.h"
#include "sound/AudiereMusicInterface.h"
#include "sound/OggStreamSource.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using Dudi::AudiereMusicInterface;
using sound_testing::FixturePath;

// Every test starts with ids 1 and 2 loaded and stopped. Track and StreamVolume reach into the
// interface's map through at(), so they need an id that is loaded.
class MusicInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mMusic.LoadMusic(1, FixturePath("music.ogg")));
        // The same file under two ids gives two separate streams, so a test can tell a change to
        // one track from a change to all of them.
        ASSERT_TRUE(mMusic.LoadMusic(2, FixturePath("music.ogg")));
    }

    Dudi::MusicInfo& Track(int id) { return mMusic.mMusicMap.at(id); }
    // The stream volume is the overall volume times the track's mVolume. Before any SetVolume call
    // the tests see half the track volume, for example 0.5 × 0.004.
    float StreamVolume(int id) { return Track(id).mStream->GetVolume(); }

    // Each call is one fade step: every running fade moves by its rate once.
    void Update(int times)
    {
        for (int i = 0; i < times; ++i)
            mMusic.Update();
    }

    // The next frames of the mix, fed as the audio device's feeder would; returns the
    // largest magnitude on the left.
    int MixPeak(size_t frames)
    {
        int peak = 0;
        // Interleaved stereo for 1024 frames, so left samples sit at even indices.
        std::vector<int16_t> out(2 * 1024);
        for (size_t done = 0; done < frames;)
        {
            // Mixing in pieces of at most 1024 frames keeps each Mix inside the buffer; 2000
            // frames go as 1024 then 976.
            const size_t piece = std::min<size_t>(frames - done, 1024);
            // Streams are fed before each Mix. An underrun would give silence that has nothing to
            // do with the behaviour under test, hence the check after the loop.
            mDevice->GetMixer().FeedStreams();
            mDevice->GetMixer().Mix(out.data(), piece);
            for (size_t i = 0; i < piece; ++i)
                peak = std::max(peak, std::abs(int(out[2 * i])));
            done += piece;
        }
        EXPECT_EQ(mDevice->GetMixer().Underruns(), 0u);
        return peak;
    }

    // mDevice is declared before mMusic, so it is constructed first and mMusic receives a live
    // device.
    std::shared_ptr<platform::SoundDevice> mDevice = std::make_shared<platform::SoundDevice>();
    AudiereMusicInterface mMusic{mDevice};
};

TEST_F(MusicInterfaceTest, AFadeInFromSilenceReachesItsMaximumOnThe250thUpdate)
{
    // At rate 0.004 from volume 0, 250 × 0.004 = 1.0, so the fade ends on the 250th step and not
    // before. The last argument false leaves the stream repeating.
    mMusic.FadeIn(1, 0, 0.004, false);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_EQ(StreamVolume(1), 0.0f);
    EXPECT_TRUE(Track(1).mStream->GetRepeat());
    Update(1);
    EXPECT_EQ(Track(1).mVolume, 0.004);
    EXPECT_EQ(StreamVolume(1), float(0.5f * 0.004));
    Update(248);
    // mFadeState 1 marks a fade-in still running; it drops to 0 once the maximum is reached on the
    // next step.
    EXPECT_EQ(Track(1).mFadeState, 1);
    EXPECT_LT(Track(1).mVolume, 1.0);
    Update(1);
    EXPECT_EQ(Track(1).mFadeState, 0);
    EXPECT_EQ(Track(1).mVolume, 1.0);
    // Full track volume is still heard at half, the overall volume's share.
    EXPECT_EQ(StreamVolume(1), 0.5f);
    // Fading track 1 leaves track 2 stopped.
    EXPECT_FALSE(mMusic.IsPlaying(2));
}

TEST_F(MusicInterfaceTest, AFadeOutReachesSilenceOnThe125thUpdate)
{
    mMusic.SetSongVolume(1, 1.0);
    mMusic.SetSongVolume(2, 1.0);
    mMusic.PlayMusic(1, 0, false);
    mMusic.PlayMusic(2, 0, false);
    // 125 × 0.008 = 1.0, so both fades land exactly on silence at step 125. Only track 1, passed
    // true, stops there.
    mMusic.FadeOut(1, true, 0.008);
    mMusic.FadeOut(2, false, 0.008);
    Update(124);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_GT(Track(1).mVolume, 0.0);
    Update(1);
    EXPECT_EQ(Track(1).mVolume, 0.0);
    EXPECT_EQ(Track(1).mFadeState, 0);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // Without stop at silence the stream plays on, unheard.
    EXPECT_TRUE(mMusic.IsPlaying(2));
    EXPECT_EQ(StreamVolume(2), 0.0f);
}

TEST_F(MusicInterfaceTest, AFadeInContinuesFromTheTracksVolume)
{
    mMusic.SetSongVolume(1, 0.5);
    mMusic.FadeIn(1, 0, 0.1, false);
    // The fade starts from the track's 0.5, but the stream stays silent until the first step.
    EXPECT_EQ(StreamVolume(1), 0.0f); // unheard until the next update
    Update(1);
    EXPECT_DOUBLE_EQ(Track(1).mVolume, 0.6);
    // Five more steps of 0.1 from 0.6 would give 1.1, so the volume is held at 1.0 and the fade
    // ends.
    Update(5);
    EXPECT_EQ(Track(1).mVolume, 1.0);
    EXPECT_EQ(Track(1).mFadeState, 0);
    // A fade-out takes over a running fade-in.
    mMusic.FadeIn(1, 0, 0.1, false);
    // One step at 0.25 takes 1.0 to 0.75, so the fade-out, not the new fade-in, moved the volume.
    mMusic.FadeOutAll(true, 0.25);
    Update(1);
    EXPECT_EQ(Track(1).mVolume, 0.75);
}

TEST_F(MusicInterfaceTest, SongVolumesAreHeldAtTheirMaximum)
{
    mMusic.SetSongVolume(1, 0.3);
    EXPECT_EQ(Track(1).mVolume, 0.3);
    EXPECT_EQ(StreamVolume(1), float(0.5f * 0.3));
    mMusic.SetSongVolume(1, 1.5);
    // Values above 1.0 are clamped to 1.0.
    EXPECT_EQ(Track(1).mVolume, 1.0);

    mMusic.SetSongMaxVolume(1, 0.5);
    // The maximum is per track: track 2 keeps 1.0.
    EXPECT_EQ(Track(2).mMaxVolume, 1.0);
    // The last argument true turns repeat off on the stream, as the final check shows.
    mMusic.FadeIn(1, 0, 0.2, true);
    mMusic.SetSongVolume(1, 0.0);
    // The steps reach 0.2, 0.4, then 0.6, which is capped at the track's maximum of 0.5; reaching
    // it also ends the fade.
    Update(3);
    EXPECT_EQ(Track(1).mVolume, 0.5);
    EXPECT_EQ(Track(1).mFadeState, 0);
    EXPECT_FALSE(Track(1).mStream->GetRepeat());
}

TEST_F(MusicInterfaceTest, TheOverallVolumeReachesPlayingTracksAtOnce)
{
    mMusic.SetSongVolume(1, 0.5);
    mMusic.SetSongVolume(2, 0.5);
    mMusic.PlayMusic(1, 0, false);
    // SetVolume updates playing streams at once. Stopped track 2 keeps its earlier 0.5 × 0.5 until
    // PlayMusic applies the new overall volume.
    mMusic.SetVolume(0);
    EXPECT_EQ(StreamVolume(1), 0.0f);
    EXPECT_EQ(StreamVolume(2), 0.25f); // stopped: unchanged until played
    mMusic.SetVolume(0.8);
    EXPECT_EQ(StreamVolume(1), float(0.8f * 0.5));
    mMusic.PlayMusic(2, 0, false);
    EXPECT_EQ(StreamVolume(2), float(0.8f * 0.5));
}

TEST_F(MusicInterfaceTest, PauseAndResumeContinueFromTheSavedPosition)
{
    mMusic.SetVolume(1.0);
    mMusic.SetSongVolume(1, 1.0);
    mMusic.ResumeMusic(1); // not paused: nothing happens
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // Playback starts at frame 1000, and mixing 2000 frames moves it to 3000, the position
    // PauseMusic saves.
    mMusic.PlayMusic(1, 1000, false);
    MixPeak(2000);
    mMusic.PauseMusic(1);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_EQ(Track(1).mPausedPosition, 3000.0);
    // A paused track contributes nothing to the mix.
    EXPECT_EQ(MixPeak(500), 0);
    mMusic.ResumeMusic(1);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_EQ(Track(1).mStream->GetPosition(), 3000);
    // A peak over 5000 shows the sine is heard again from the saved position.
    EXPECT_GT(MixPeak(500), 5000);
    EXPECT_FALSE(Track(1).mPaused);

    // PauseAllMusic marks even the never-played track 2 as paused, and ResumeAllMusic then starts
    // both tracks.
    mMusic.PauseAllMusic();
    EXPECT_TRUE(Track(2).mPaused);
    mMusic.ResumeAllMusic();
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_TRUE(mMusic.IsPlaying(2));
}

TEST_F(MusicInterfaceTest, ATrackThatDoesNotLoopPlaysItsFramesOnceAndStops)
{
    mMusic.SetVolume(1.0);
    mMusic.SetSongVolume(1, 1.0);
    // The fixture holds 22050 frames. Mixing 22000 leaves 50, so the track is still playing at
    // position 22000, and the next 50 frames end it.
    mMusic.PlayMusic(1, 0, true);
    const int peak = MixPeak(22000);
    EXPECT_GT(peak, 9000); // a sine of amplitude 12000, lossily coded
    EXPECT_LT(peak, 15000);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_EQ(Track(1).mStream->GetPosition(), 22000);
    MixPeak(50);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // Once stopped, the non-looping track adds nothing further to the mix.
    EXPECT_EQ(MixPeak(100), 0);
}

TEST_F(MusicInterfaceTest, StoppingAndUnloadingSilenceTheTracks)
{
    mMusic.SetVolume(1.0);
    mMusic.SetSongVolume(1, 1.0);
    mMusic.PlayMusic(1, 0, false);
    mMusic.StopMusic(1);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    mMusic.PlayMusic(1, 0, false);
    mMusic.PlayMusic(2, 0, false);
    mMusic.StopAllMusic();
    EXPECT_FALSE(mMusic.IsPlaying(2));
    mMusic.PlayMusic(1, 0, false);
    // Unloading a playing track removes it and leaves the mix silent.
    mMusic.UnloadMusic(1);
    EXPECT_FALSE(mMusic.IsMusicLoaded(1));
    EXPECT_EQ(MixPeak(100), 0);
    // UnloadAllMusic empties the map, stopped track 2 included.
    mMusic.UnloadAllMusic();
    EXPECT_TRUE(mMusic.mMusicMap.empty());
}

TEST_F(MusicInterfaceTest, ReloadingAnIdStartsTheTrackAfresh)
{
    mMusic.SetSongVolume(1, 0.7);
    mMusic.FadeOut(1, false, 0.1);
    // Reloading id 1 in the middle of a fade replaces its MusicInfo: volume is back to 0 and no
    // fade is running.
    ASSERT_TRUE(mMusic.LoadMusic(1, FixturePath("music.ogg")));
    EXPECT_EQ(Track(1).mVolume, 0.0);
    EXPECT_EQ(Track(1).mFadeState, 0);
    EXPECT_EQ(Track(1).mFileName, FixturePath("music.ogg"));
}

TEST_F(MusicInterfaceTest, FilesThatAreNotOggVorbisDoNotLoad)
{
    testing_support::TempFolder folder;
    const std::string text = folder.Write("notes.ogg", "not a music file");
    // Both a text file with an .ogg name and a path that does not exist fail and leave their ids
    // unloaded.
    EXPECT_FALSE(mMusic.LoadMusic(3, text));
    EXPECT_FALSE(mMusic.LoadMusic(4, folder.Path() + "missing.ogg"));
    EXPECT_FALSE(mMusic.IsMusicLoaded(3));
    EXPECT_FALSE(mMusic.IsMusicLoaded(4));
}

// Each damaged track is named in the log with its fault. The fixture's audio is its
// last page, from byte 3932.
TEST_F(MusicInterfaceTest, ADamagedTrackIsNamedWithItsFault)
{
    testing_support::TempFolder folder;
    const std::string sound = sound_testing::ReadFile(FixturePath("music.ogg"));
    // Pins the fixture size so the cut points 2000 and 4600 and the overwrite at 4500 land where
    // the cases expect.
    ASSERT_EQ(sound.size(), 5285u);
    std::string scribbled = sound;
    scribbled.replace(4500, 16, "scribbled over!!");
    const struct
    {
        const char* name;
        std::string bytes;
        std::string log;
    } cases[] = {
        {"Sound", sound, ""},
        {"Empty", "", " is empty: it is not played\n"},
        {"Garbage", std::string(5000, 'g'),
         " holds no Ogg page: it is not an Ogg Vorbis file: it is not played\n"},
        {"CutInTheHeaders", sound.substr(0, 2000),
         " is cut short: it ends after 2000 bytes, before its stream does: it is not played\n"},
        {"CutInTheAudio", sound.substr(0, 4600),
         " is cut short: it ends after 4600 bytes, before its stream does: it "},
        {"ScribbledOver", scribbled,
         " is damaged at byte 3932: the bytes there belong to no intact Ogg page: it "},
    };
    // Ids start at 11 and each case takes a new one, so no case reloads an earlier id.
    int id = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(std::string(c.name) + ".ogg", c.bytes);
        std::string log;
        // Debug output is captured only around LoadMusic. The sink is cleared right after, so it
        // never writes to log once log has gone out of scope.
        platform::SetDebugSink([&log](const std::string& text) { log += text; });
        const bool loaded = mMusic.LoadMusic(++id, path);
        platform::SetDebugSink({});
        // A case with no expected log must load cleanly and print nothing.
        if (c.log.empty())
        {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(log, "");
            continue;
        }
        // rfind at position 0 tests that the log starts with the prefix. The last two cases stop
        // at "it ", leaving the outcome to the next check.
        EXPECT_EQ(log.rfind("Music " + path + c.log, 0), 0u) << log;
        // Whatever outcome the log names must agree with LoadMusic's return value.
        EXPECT_NE(log.find(loaded ? ": it plays what it holds\n" : ": it is not played\n"),
                  std::string::npos)
            << log;
    }
}

TEST_F(MusicInterfaceTest, IdsNeverLoadedAreIgnored)
{
    mMusic.PlayMusic(9, 0, false);
    mMusic.FadeIn(9, 0, 0.1, false);
    mMusic.FadeOut(9, true, 0.1);
    mMusic.SetSongVolume(9, 0.5);
    mMusic.SetSongMaxVolume(9, 0.5);
    mMusic.PauseMusic(9);
    mMusic.ResumeMusic(9);
    mMusic.StopMusic(9);
    mMusic.UnloadMusic(9);
    Update(1);
    EXPECT_FALSE(mMusic.IsPlaying(9));
    EXPECT_FALSE(mMusic.IsMusicLoaded(9));
    // None of the calls on unknown id 9 adds an entry; the map still holds only ids 1 and 2.
    EXPECT_EQ(mMusic.mMusicMap.size(), 2u);
}

TEST(MusicWithoutDeviceTest, NoTrackLoads)
{
    AudiereMusicInterface music(nullptr);
    // Without a device, loading fails even for a valid file.
    EXPECT_FALSE(music.LoadMusic(1, FixturePath("music.ogg")));
    EXPECT_FALSE(music.IsMusicLoaded(1));
}

TEST(SilentMusicTest, APlainPlayerAnswersFalseAndIgnoresTheRest)
{
    // The base MusicInterface loads nothing and accepts the other calls without effect.
    Dudi::MusicInterface music;
    EXPECT_FALSE(music.LoadMusic(1, FixturePath("music.ogg")));
    music.FadeIn(1, 0, 0.004, false);
    music.Update();
    EXPECT_FALSE(music.IsMusicLoaded(1));
    EXPECT_FALSE(music.IsPlaying(1));
}

TEST(OggStreamSourceTest, ReadsEveryFrameAndSeeks)
{
    std::unique_ptr<Dudi::OggStreamSource> source =
        Dudi::OggStreamSource::Open(FixturePath("music.ogg"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Channels(), 2);
    EXPECT_EQ(source->SamplesPerSecond(), 44100u);
    std::vector<int16_t> frames(2 * 4096);
    size_t total = 0;
    // Read returns 0 at the end of the stream, which ends the loop.
    while (const size_t read = source->Read(frames.data(), 4096))
        total += read;
    // 22050 frames at 44100 per second is half a second of stereo sound.
    EXPECT_EQ(total, 22050u);
    ASSERT_TRUE(source->Seek(22000));
    // From frame 22000 only 50 of the 22050 frames remain.
    EXPECT_EQ(source->Read(frames.data(), 4096), 50u);
    // The right channel is the left one negated, give or take the coding.
    ASSERT_TRUE(source->Seek(100));
    ASSERT_EQ(source->Read(frames.data(), 1000), 1000u);
    // Every 97th frame is checked, with a margin of 1500 for the lossy coding.
    for (size_t i = 0; i < 1000; i += 97)
        EXPECT_NEAR(frames[2 * i], -frames[2 * i + 1], 1500) << "frame " << 100 + i;
    // Seeking beyond the stream's end fails.
    EXPECT_FALSE(source->Seek(1000000));
}

} // namespace
