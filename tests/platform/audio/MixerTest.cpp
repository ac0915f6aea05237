/*
 * Exercises the software mixer end to end. Buffers are created from a PCM format and played, and
 * each call to Mix writes interleaved 16-bit stereo output frames that the tests compare with
 * hand-worked values. Buffers carry volume and pan in hundredths of a decibel, a frequency and a
 * byte position. Streams pull frames from a SoundSource into a ring that FeedStreams refills apart
 * from Mix, and each mix that finds the ring dry counts an underrun. A peak limiter keeps loud
 * sums below full scale, and the last tests mix and feed from other threads and through a sound
 * device.
 */
#include "platform/audio/Mixer.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundStream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using platform::Mixer;
using platform::PcmFormat;
using platform::SoundBuffer;
using platform::SoundStream;

struct Stereo
{
    int left;
    int right;
};

class MixerTest : public testing::Test
{
protected:
    // The master level is static and outlives this test's mixer, so it is put back for the next
    // test.
    void TearDown() override { Mixer::SetMasterLevel(Mixer::kMaxMasterLevel); }

    // A buffer holding these 16-bit samples.
    std::unique_ptr<SoundBuffer> Buffer16(uint16_t channels, uint32_t rate,
                                          const std::vector<int16_t>& samples)
    {
        // Returns null when the mixer refuses the format or the size, so callers ASSERT on the
        // result before using it.
        auto buffer = mMixer->CreateBuffer(PcmFormat{channels, rate, 16},
                                           uint32_t(samples.size() * sizeof(int16_t)));
        if (buffer)
            std::memcpy(buffer->Samples(), samples.data(), samples.size() * sizeof(int16_t));
        return buffer;
    }

    std::vector<Stereo> Mix(size_t frames)
    {
        // Prefilled with 0x5555, so a frame that Mix skipped would read 21845 and not pass as
        // silence. Tests that expect 0 thus show that Mix writes every frame.
        std::vector<int16_t> out(frames * 2, 0x5555);
        mMixer->Mix(out.data(), frames);
        std::vector<Stereo> result;
        for (size_t i = 0; i < frames; ++i)
            result.push_back({out[2 * i], out[2 * i + 1]});
        return result;
    }

    std::shared_ptr<Mixer> mMixer = std::make_shared<Mixer>();
};

// Volume and pan in hundredths of a decibel: the side away from the pan loses the pan's
// amount on top of the volume; -10000 and below is silence.
struct GainCase
{
    const char* name;
    int32_t volume;
    int32_t pan;
    double leftDecibels; // attenuation in hundredths; below -9999: silent
    double rightDecibels;
};

void PrintTo(const GainCase& gainCase, std::ostream* out)
{
    *out << gainCase.name;
}

class MixerGainTest : public MixerTest, public testing::WithParamInterface<GainCase>
{
};

double Expected(double hundredths)
{
    // Hundredths of a decibel become amplitude as 10^(h/2000) of the source level 16000. So -600
    // gives about 16000 x 0.501 = 8018, and -10000 or less is exact silence.
    return hundredths <= -10000 ? 0.0 : 16000.0 * std::pow(10.0, hundredths / 2000.0);
}

TEST_P(MixerGainTest, SidesFollowTheDecibelRules)
{
    const GainCase& c = GetParam();
    // Mono at the output rate, so the first output frame is one source sample put on both sides,
    // with nothing to interpolate.
    auto buffer = Buffer16(1, Mixer::kOutputRate, std::vector<int16_t>(64, 16000));
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(buffer->SetVolume(c.volume));
    ASSERT_TRUE(buffer->SetPan(c.pan));
    ASSERT_TRUE(buffer->Play(false));
    const Stereo frame = Mix(1)[0];
    EXPECT_NEAR(frame.left, Expected(c.leftDecibels), 1.0);
    EXPECT_NEAR(frame.right, Expected(c.rightDecibels), 1.0);
}

// In the last case the left side loses the volume's 5000 plus the pan's 6000, 11000 in all, which
// is past the silence limit of 10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerGainTest,
    testing::Values(GainCase{"Full", 0, 0, 0, 0}, GainCase{"SixDecibelsDown", -600, 0, -600, -600},
                    GainCase{"Silent", -10000, 0, -10000, -10000},
                    GainCase{"FullLeft", 0, -10000, 0, -10000},
                    GainCase{"FullRight", 0, 10000, -10000, 0},
                    GainCase{"SomewhatRight", 0, 600, -600, 0},
                    GainCase{"QuieterAndLeft", -600, -600, -600, -1200},
                    GainCase{"AttenuationsAddToSilence", -5000, 6000, -10000, -5000}),
    [](const testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

TEST_F(MixerTest, OutOfRangeSettingsAreRefusedAndKeepTheOldValue)
{
    auto buffer = Buffer16(1, 22050, std::vector<int16_t>(8, 0));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetFrequency(), 22050u);
    // Valid settings come first, so the checks below can show that each refused setting leaves
    // these values in place.
    ASSERT_TRUE(buffer->SetVolume(-300));
    ASSERT_TRUE(buffer->SetPan(200));
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_FALSE(buffer->SetPan(10001));
    EXPECT_FALSE(buffer->SetPan(-10001));
    // The frequency must lie within 100..100000; both edges are accepted at the end.
    EXPECT_FALSE(buffer->SetFrequency(99));
    EXPECT_FALSE(buffer->SetFrequency(100001));
    EXPECT_FALSE(buffer->SetCurrentPosition(16)); // 8 frames of 2 bytes: 16 is the end
    EXPECT_EQ(buffer->GetVolume(), -300);
    EXPECT_EQ(buffer->GetPan(), 200);
    EXPECT_EQ(buffer->GetFrequency(), 22050u);
    EXPECT_TRUE(buffer->SetFrequency(100));
    EXPECT_TRUE(buffer->SetFrequency(100000));
}

TEST_F(MixerTest, AHalfRateSoundIsInterpolatedBetweenItsFrames)
{
    // At half the output rate each source frame spans two output frames, and every second one lies
    // halfway between neighbours. Past the last source frame, 3000 holds.
    auto buffer = Buffer16(1, 22050, {0, 1000, 2000, 3000});
    ASSERT_TRUE(buffer->Play(false));
    const std::vector<Stereo> frames = Mix(8);
    const int expected[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(frames[i].left, expected[i]) << "frame " << i;
    // Eight output frames use up all four source frames, so the buffer has stopped.
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(MixerTest, ChangingTheFrequencyChangesTheStep)
{
    std::vector<int16_t> ramp;
    for (int i = 0; i < 16; ++i)
        ramp.push_back(int16_t(i * 100));
    auto buffer = Buffer16(1, Mixer::kOutputRate, ramp);
    // Twice the output rate steps two source frames per output frame, giving 0, 200, 400 and 600.
    ASSERT_TRUE(buffer->SetFrequency(2 * Mixer::kOutputRate));
    ASSERT_TRUE(buffer->Play(false));
    const std::vector<Stereo> frames = Mix(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frames[i].left, i * 200) << "frame " << i;
    EXPECT_EQ(buffer->GetCurrentPosition(), 16u); // frame 8
}

TEST_F(MixerTest, ASoundThatDoesNotLoopEndsAndRewinds)
{
    auto buffer = Buffer16(1, Mixer::kOutputRate, std::vector<int16_t>(10, 700));
    ASSERT_TRUE(buffer->Play(false));
    // Ten frames of sound, then six of silence, all in the same call.
    const std::vector<Stereo> frames = Mix(16);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(frames[i].left, i < 10 ? 700 : 0) << "frame " << i;
    EXPECT_FALSE(buffer->IsPlaying());
    // A buffer that ran to its end has its position set back to byte 0.
    EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
    // Played again, it starts over.
    ASSERT_TRUE(buffer->Play(false));
    EXPECT_EQ(Mix(1)[0].left, 700);
}

TEST_F(MixerTest, ALoopingSoundWrapsAroundUntilStopped)
{
    auto buffer = Buffer16(1, Mixer::kOutputRate, {1, 2, 3, 4});
    ASSERT_TRUE(buffer->Play(true));
    EXPECT_TRUE(buffer->IsLooping());
    // Ten frames over a four-frame loop read 1, 2, 3, 4, 1, 2, 3, 4, 1, 2 and stop at frame 2,
    // which is byte 4.
    const std::vector<Stereo> frames = Mix(10);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(frames[i].left, int(i % 4) + 1) << "frame " << i;
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetCurrentPosition(), 4u); // frame 2
    // Stop silences the voice but keeps its position; it does not rewind.
    buffer->Stop();
    EXPECT_EQ(Mix(1)[0].left, 0);
    EXPECT_EQ(buffer->GetCurrentPosition(), 4u);
}

TEST_F(MixerTest, StereoKeepsItsSidesAndEightBitIsUnsigned)
{
    // Interleaved stereo samples go to left and right as they are.
    auto stereo = Buffer16(2, Mixer::kOutputRate, {1000, -2000});
    ASSERT_TRUE(stereo->Play(false));
    const Stereo frame = Mix(1)[0];
    EXPECT_EQ(frame.left, 1000);
    EXPECT_EQ(frame.right, -2000);

    auto eight = mMixer->CreateBuffer(PcmFormat{1, Mixer::kOutputRate, 8}, 3);
    ASSERT_TRUE(eight);
    // Eight-bit samples are unsigned around 128 and widened by 256. So 255 becomes 127 x 256 =
    // 32512, 128 becomes 0 and 0 becomes -32768.
    const uint8_t samples[] = {255, 128, 0};
    std::memcpy(eight->Samples(), samples, 3);
    ASSERT_TRUE(eight->Play(false));
    const std::vector<Stereo> frames = Mix(3);
    EXPECT_EQ(frames[0].left, 127 * 256);
    EXPECT_EQ(frames[1].left, 0);
    EXPECT_EQ(frames[2].left, -32768);
}

TEST_F(MixerTest, ManyVoicesAddUpAndALoudSumIsTurnedDownBelowFullScale)
{
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    for (int i = 0; i < 40; ++i)
    {
        voices.push_back(Buffer16(1, Mixer::kOutputRate, std::vector<int16_t>(4, 100)));
        ASSERT_TRUE(voices.back()->Play(false));
    }
    // Forty voices of 100 sum to exactly 4000: well below full scale, the sum is left alone.
    EXPECT_EQ(Mix(1)[0].left, 4000);

    voices.clear();
    for (int i = 0; i < 3; ++i)
    {
        voices.push_back(Buffer16(1, Mixer::kOutputRate, {20000, -20000}));
        ASSERT_TRUE(voices.back()->Play(false));
    }
    // Three voices of 20000 sum to 60000, and the first frame comes out at the limiter's ceiling.
    // The second frame, -60000, is held above -32768 but stays loud.
    const std::vector<Stereo> frames = Mix(2);
    EXPECT_EQ(frames[0].left, platform::PeakLimiter::kCeiling);
    EXPECT_LT(frames[1].left, -30000);
    EXPECT_GT(frames[1].left, -32768);
}

// A level's 81 cells are born in one update, each with its sound: the sum of a loud
// sound 81 times over comes out without a single sample at full scale, still loud, and
// a quiet sound after it plays untouched again.
TEST_F(MixerTest, EightyOneSoundsStartedTogetherDoNotClip)
{
    // Half a second of a 440 Hz sine at 12000, played by 81 voices at once, sums far past the
    // 16-bit range.
    constexpr size_t kFrames = Mixer::kOutputRate / 2;
    std::vector<int16_t> tone(kFrames);
    for (size_t i = 0; i < kFrames; ++i)
        tone[i] = int16_t(12000 * std::sin(double(i) * 2 * M_PI * 440 / Mixer::kOutputRate));
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    for (int i = 0; i < 81; ++i)
    {
        voices.push_back(Buffer16(1, Mixer::kOutputRate, tone));
        ASSERT_TRUE(voices.back()->Play(false));
    }
    int clipped = 0;
    int loudest = 0;
    for (const Stereo& frame : Mix(kFrames))
    {
        for (int sample : {frame.left, frame.right})
        {
            // A sample at either end of the 16-bit range counts as clipped.
            clipped += sample >= 32767 || sample <= -32768;
            loudest = std::max(loudest, std::abs(sample));
        }
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GE(loudest, platform::PeakLimiter::kCeiling - 1);

    voices.clear();
    // A tenth of a second of a steady 500 once the loud voices are gone. The first and last frames
    // bracket how the limiter's gain recovers.
    auto quiet = Buffer16(1, Mixer::kOutputRate, std::vector<int16_t>(Mixer::kOutputRate / 10, 500));
    ASSERT_TRUE(quiet->Play(false));
    const std::vector<Stereo> after = Mix(Mixer::kOutputRate / 10);
    EXPECT_LT(after.front().left, 500) << "the gain comes back over a short while";
    EXPECT_EQ(after.back().left, 500);
    EXPECT_EQ(after.back().right, 500);
}

TEST_F(MixerTest, TheMasterLevelScalesTheWholeMix)
{
    auto buffer = Buffer16(1, Mixer::kOutputRate, std::vector<int16_t>(4, 20000));
    ASSERT_TRUE(buffer->Play(false));
    Mixer::SetMasterLevel(32767);
    EXPECT_EQ(Mixer::GetMasterLevel(), 32767u);
    // The expected value divides by 65535, which in integer arithmetic gives 9999.
    EXPECT_EQ(Mix(1)[0].left, 20000 * 32767 / 65535);
    Mixer::SetMasterLevel(0);
    EXPECT_EQ(Mix(1)[0].left, 0);
    // A level above the maximum is clamped to kMaxMasterLevel rather than refused.
    Mixer::SetMasterLevel(70000);
    EXPECT_EQ(Mixer::GetMasterLevel(), Mixer::kMaxMasterLevel);
}

TEST_F(MixerTest, DuplicatesShareSamplesButNotTheirVoice)
{
    auto original = Buffer16(1, 22050, {10, 20, 30, 40});
    ASSERT_TRUE(original->SetVolume(-10000));
    // The duplicate points at the same sample memory and starts with the original's volume and
    // frequency, but plays and changes its settings on its own.
    auto copy = original->Duplicate();
    EXPECT_EQ(copy->Samples(), original->Samples());
    EXPECT_EQ(copy->GetVolume(), -10000);
    EXPECT_EQ(copy->GetFrequency(), 22050u);
    ASSERT_TRUE(copy->SetVolume(0));
    ASSERT_TRUE(copy->SetFrequency(Mixer::kOutputRate));
    ASSERT_TRUE(copy->Play(false));
    EXPECT_FALSE(original->IsPlaying());
    // The copy runs at the output rate and full volume, so its first sample, 10, comes through
    // untouched.
    EXPECT_EQ(Mix(1)[0].left, 10);
    // A voice deleted while it plays leaves the mix.
    copy.reset();
    EXPECT_EQ(Mix(1)[0].left, 0);
}

struct FormatCase
{
    const char* name;
    PcmFormat format;
    uint32_t bytes;
};

void PrintTo(const FormatCase& formatCase, std::ostream* out)
{
    *out << formatCase.name;
}

class MixerRefusedFormatTest : public MixerTest, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(MixerRefusedFormatTest, NoBufferIsMade)
{
    EXPECT_FALSE(mMixer->CreateBuffer(GetParam().format, GetParam().bytes));
}

// Each case breaks one rule of CreateBuffer: one or two channels, 8 or 16 bits, a rate of
// 100..100000, and a size from one whole frame up to kMaxBufferBytes. Three bytes fall short of
// one 16-bit stereo frame, which takes 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerRefusedFormatTest,
    testing::Values(FormatCase{"NoChannels", {0, 22050, 16}, 100},
                    FormatCase{"ThreeChannels", {3, 22050, 16}, 120},
                    FormatCase{"TwentyFourBits", {1, 22050, 24}, 120},
                    FormatCase{"RateTooLow", {1, 99, 16}, 100},
                    FormatCase{"RateTooHigh", {1, 100001, 16}, 100},
                    FormatCase{"Empty", {1, 22050, 16}, 0},
                    FormatCase{"LessThanAFrame", {2, 22050, 16}, 3},
                    FormatCase{"TooLarge", {1, 22050, 16}, Mixer::kMaxBufferBytes + 1}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// A source counting up from frame 0: frame n holds n on every channel.
class CountingSource : public platform::SoundSource
{
public:
    // Frame n holds n, so any output sample tells which source frame it came from.
    CountingSource(uint16_t channels, uint32_t rate, uint64_t frames)
        : mChannels(channels), mRate(rate), mFrames(frames)
    {
    }
    uint16_t Channels() const override { return mChannels; }
    uint32_t SamplesPerSecond() const override { return mRate; }
    size_t Read(int16_t* frames, size_t count) override
    {
        size_t done = 0;
        // Short reads, as a decoder gives them.
        while (done < count && done < 7 && mNext < mFrames)
        {
            for (uint16_t c = 0; c < mChannels; ++c)
                frames[done * mChannels + c] = int16_t(mNext);
            ++done;
            ++mNext;
        }
        return done;
    }
    bool Seek(uint64_t frame) override
    {
        // Seeking to exactly the end succeeds and leaves nothing to read; only a seek past the end
        // fails.
        if (frame > mFrames)
            return false;
        mNext = frame;
        return true;
    }

private:
    uint16_t mChannels;
    uint32_t mRate;
    uint64_t mFrames;
    uint64_t mNext = 0;
};

TEST_F(MixerTest, AStreamPlaysItsSourceAndStopsAtTheEnd)
{
    auto stream = mMixer->CreateStream(std::make_unique<CountingSource>(2, Mixer::kOutputRate, 50));
    ASSERT_TRUE(stream);
    EXPECT_FALSE(stream->IsPlaying());
    // A stream is silent until Play.
    stream->Play();
    const std::vector<Stereo> frames = Mix(60);
    for (int i = 0; i < 60; ++i)
    {
        // Both sides carry the source frame. Frames 50..59 are silence, because the source has
        // ended.
        EXPECT_EQ(frames[i].left, i < 50 ? i : 0) << "frame " << i;
        EXPECT_EQ(frames[i].right, i < 50 ? i : 0) << "frame " << i;
    }
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(MixerTest, ARepeatingStreamStartsAgainAtFrameZero)
{
    auto stream = mMixer->CreateStream(std::make_unique<CountingSource>(1, Mixer::kOutputRate, 10));
    stream->SetRepeat(true);
    stream->Play();
    const std::vector<Stereo> frames = Mix(25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(frames[i].left, i % 10) << "frame " << i;
    EXPECT_TRUE(stream->IsPlaying());
    // 25 frames of a ten-frame source wrap twice and stop five frames in.
    EXPECT_EQ(stream->GetPosition(), 5);
}

TEST_F(MixerTest, AStreamKeepsItsPositionAcrossStopAndCanBePlacedAnywhere)
{
    auto stream =
        mMixer->CreateStream(std::make_unique<CountingSource>(1, Mixer::kOutputRate, 1000));
    // At half volume, source frame 600 is mixed as 300.
    stream->SetVolume(0.5f);
    stream->Play();
    Mix(100);
    EXPECT_EQ(stream->GetPosition(), 100);
    stream->Stop();
    EXPECT_EQ(Mix(1)[0].left, 0);
    EXPECT_EQ(stream->GetPosition(), 100);
    // SetPosition moves a stopped stream to a source frame, and the next Play resumes from there.
    stream->SetPosition(600);
    stream->Play();
    EXPECT_EQ(Mix(1)[0].left, 300);
    EXPECT_EQ(stream->GetPosition(), 601);
    // A volume above 1.0 is clamped rather than refused.
    stream->SetVolume(7.0f);
    EXPECT_EQ(stream->GetVolume(), 1.0f);
}

TEST_F(MixerTest, AStreamAtHalfRateIsInterpolated)
{
    auto stream = mMixer->CreateStream(std::make_unique<CountingSource>(1, 22050, 100));
    stream->Play();
    const std::vector<Stereo> frames = Mix(40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(frames[i].left, i / 2) << "frame " << i; // n, then halfway, ...: rounds down
    // Forty output frames at half rate use up twenty source frames.
    EXPECT_EQ(stream->GetPosition(), 20);
}

TEST_F(MixerTest, StreamsOfUnplayableSourcesAreRefused)
{
    EXPECT_FALSE(mMixer->CreateStream(nullptr));
    // Three channels and a rate of 50 are also refused for streams.
    EXPECT_FALSE(mMixer->CreateStream(std::make_unique<CountingSource>(3, 44100, 10)));
    EXPECT_FALSE(mMixer->CreateStream(std::make_unique<CountingSource>(1, 50, 10)));
}

TEST_F(MixerTest, AnEmptyRepeatingStreamEndsInsteadOfSpinning)
{
    // With repeat on, a source of zero frames would wrap forever and produce no frame. Instead the
    // stream ends and the mix stays silent.
    auto stream = mMixer->CreateStream(std::make_unique<CountingSource>(1, 44100, 0));
    stream->SetRepeat(true);
    stream->Play();
    EXPECT_EQ(Mix(4)[3].left, 0);
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(MixerTest, AStreamPlaysOnlyWhatWasDecodedAheadAndCountsTheRestAsAnUnderrun)
{
    // The source is three rings long, so the stream can run out only for lack of feeding, never
    // for lack of source frames.
    auto stream = mMixer->CreateStream(
        std::make_unique<CountingSource>(1, Mixer::kOutputRate, 3 * SoundStream::kRingFrames));
    stream->Play();
    // Made with its first stretch decoded, it plays that much without feeding.
    const size_t first = SoundStream::kPrefillFrames;
    std::vector<Stereo> frames = Mix(first);
    EXPECT_EQ(frames[first - 1].left, int16_t(first - 1));
    EXPECT_EQ(mMixer->Underruns(), 0u);
    // Unfed, it runs dry: silence, one underrun per mix, and no frame skipped.
    frames = Mix(100);
    EXPECT_EQ(frames[1].left, 0);
    Mix(100);
    // Two dry mixes count two underruns, not one per missing frame.
    EXPECT_EQ(mMixer->Underruns(), 2u);
    EXPECT_TRUE(stream->IsPlaying());
    mMixer->FeedStreams();
    // Feeding resumes at frame first, the one after the last frame played, so the dry spell
    // skipped no source frame.
    EXPECT_EQ(Mix(1)[0].left, int16_t(first));
    // Fed to the ring's size, and no further.
    frames = Mix(SoundStream::kRingFrames);
    // The Mix(1) above took frame first, so this mix plays first + 1 up to first + kRingFrames - 1
    // and then finds the ring dry on its last frame. The ring held kRingFrames frames, and one
    // more underrun is counted.
    EXPECT_EQ(frames[SoundStream::kRingFrames - 2].left,
              int16_t(first + SoundStream::kRingFrames - 1));
    EXPECT_EQ(frames[SoundStream::kRingFrames - 1].left, 0);
    EXPECT_EQ(mMixer->Underruns(), 3u);
}

TEST_F(MixerTest, TurningRepeatOffEndsAStreamAtItsSourcesEndThoughItWasDecodedPastIt)
{
    auto stream =
        mMixer->CreateStream(std::make_unique<CountingSource>(1, Mixer::kOutputRate, 100));
    stream->SetRepeat(true);
    stream->SetPosition(30); // decoded ahead round and round
    stream->Play();
    std::vector<Stereo> frames = Mix(150);
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(frames[i].left, (30 + i) % 100) << "frame " << i;
    // 150 frames from frame 30 wrap once and end at frame 80.
    EXPECT_EQ(stream->GetPosition(), 80);
    stream->SetRepeat(false);
    // The wrapped frames already decoded past the end are dropped: 80..99 play, then silence, and
    // no underrun is counted.
    frames = Mix(30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(frames[i].left, i < 20 ? 80 + i : 0) << "frame " << i;
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(mMixer->Underruns(), 0u);
}

TEST_F(MixerTest, TurningRepeatOnAtTheEndGoesOnWithTheFirstFrame)
{
    auto stream =
        mMixer->CreateStream(std::make_unique<CountingSource>(1, Mixer::kOutputRate, 100));
    stream->Play();
    Mix(90);
    // Repeat turned on ten frames before the end carries on with frame 0 and leaves no gap.
    stream->SetRepeat(true);
    const std::vector<Stereo> frames = Mix(40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(frames[i].left, (90 + i) % 100) << "frame " << i;
    EXPECT_EQ(stream->GetPosition(), 30);
    EXPECT_TRUE(stream->IsPlaying());
}

// A source that, once told to, waits in its first read after a seek until the test
// lets it go, as a slow file would.
class SlowSource : public CountingSource
{
public:
    SlowSource() : CountingSource(1, Mixer::kOutputRate, 100000) {}
    bool Seek(uint64_t frame) override
    {
        mSought = true;
        return CountingSource::Seek(frame);
    }
    size_t Read(int16_t* frames, size_t count) override
    {
        // Only the first read after a seek blocks, once the test has set mHold. Clearing mHold
        // first lets later reads through.
        if (mHold && mSought)
        {
            mHold = false;
            mReading.set_value();
            // Signals that the read has begun, then blocks until the test fulfils mRelease.
            mRelease.get_future().wait();
        }
        mSought = false;
        return CountingSource::Read(frames, count);
    }

    bool mHold = false;
    bool mSought = false;
    std::promise<void> mReading;
    std::promise<void> mRelease;
};

TEST_F(MixerTest, WhileAPlayingStreamSeeksAndDecodesTheMixGoesOnWithTheOldFrames)
{
    auto owned = std::make_unique<SlowSource>();
    SlowSource* source = owned.get();
    auto stream = mMixer->CreateStream(std::move(owned));
    stream->Play();
    source->mHold = true;
    // SetPosition runs on its own thread, because it blocks inside the source's read.
    std::thread seeker([&] { stream->SetPosition(500); });
    source->mReading.get_future().wait();
    // The decoder is busy outside the mixer's lock: the audio thread is not held up,
    // and the frames decoded before stay until the new ones are there.
    auto mixed = std::async(std::launch::async, [&] { return Mix(256); });
    // A ten-second limit, so a mix stuck behind the decoder fails the test instead of hanging it.
    const bool done = mixed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // The source is released and the seeker joined before any ASSERT can return. A failed wait
    // thus still lets the seeker thread finish, and it is not left blocked and joinable.
    source->mRelease.set_value();
    seeker.join();
    ASSERT_TRUE(done);
    // The mix went on with frames 0..255, decoded before the seek, and the first mix after the
    // seek plays frame 500.
    EXPECT_EQ(mixed.get()[255].left, 255);
    EXPECT_EQ(Mix(1)[0].left, 500);
    EXPECT_EQ(mMixer->Underruns(), 0u);
}

// Voices come and go while another thread mixes, as the audio thread does.
TEST_F(MixerTest, VoicesChangeSafelyWhileAnotherThreadMixes)
{
    // Both threads capture the test's locals by reference, so stop is set and both are joined
    // before the scope ends.
    std::atomic<bool> stop{false};
    std::thread audio(
        [&]
        {
            std::vector<int16_t> out(512);
            while (!stop)
                mMixer->Mix(out.data(), 256);
        });
    std::thread feeder(
        [&]
        {
            while (!stop)
            {
                mMixer->FeedStreams();
                std::this_thread::yield();
            }
        });
    auto music = mMixer->CreateStream(
        std::make_unique<CountingSource>(2, 44100, 4 * SoundStream::kRingFrames));
    music->Play();
    for (int i = 0; i < 300; ++i)
    {
        // Each pass deletes a buffer whose duplicate may still be playing and drops a playing
        // stream, while the other threads mix and feed. There are no expectations here: the test
        // fails only if this crashes or hangs.
        auto buffer = Buffer16(1, 22050, std::vector<int16_t>(64, 5));
        auto copy = buffer->Duplicate();
        copy->SetVolume(-100);
        copy->Play(i % 2 == 0);
        auto stream = mMixer->CreateStream(std::make_unique<CountingSource>(1, 22050, 100));
        stream->Play();
        buffer.reset();
        music->SetRepeat(i % 3 == 0);
        if (i % 10 == 0)
            music->SetPosition(i * 1000);
        music->GetPosition();
        std::this_thread::yield();
    }
    stop = true;
    audio.join();
    feeder.join();
}

TEST(SoundDeviceTest, TheAudioDevicePlaysTheMixOnItsOwnThread)
{
    // The tests run with SDL's dummy audio driver: a device opens and plays into nothing.
    std::shared_ptr<platform::SoundDevice> device = platform::OpenSoundDevice();
    ASSERT_TRUE(device);
    // A second open returns the same shared device.
    EXPECT_EQ(platform::OpenSoundDevice(), device); // one shared output
    // 441 frames of 16-bit mono at 22050 Hz make 20 ms.
    auto buffer = device->GetMixer().CreateBuffer(PcmFormat{1, 22050, 16}, 2 * 441);
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(buffer->Play(false));
    // 20 ms of sound; nothing but the device's thread can end it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline means a device that never mixes fails the test instead of hanging it.
    while (buffer->IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(SoundDeviceTest, APlainDeviceIsPulledByItsOwner)
{
    platform::SoundDevice device;
    // Two 16-bit mono frames at the output rate; mixing four frames by hand plays them out.
    auto buffer = device.GetMixer().CreateBuffer(PcmFormat{1, Mixer::kOutputRate, 16}, 4);
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(buffer->Play(false));
    std::vector<int16_t> out(8);
    device.GetMixer().Mix(out.data(), 4);
    EXPECT_FALSE(buffer->IsPlaying());
}

} // namespace
