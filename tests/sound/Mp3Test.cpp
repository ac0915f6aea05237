/*
 * Exercises the MP3 decoder built on libmpg123: it decodes the fixture files into 16-bit PCM with
 * their own channel count and rate, and refuses input that is not one consistent MP3 stream. A
 * missing or wrong library is reported on the debug sink, and the library stays loaded while any
 * decoder lives. The last tests run an MP3 effect through the manager, which decodes it once,
 * writes a cache file and can reload from that cache without a decoder. Samples and Peak turn
 * decoded bytes into 16-bit samples and measure their largest magnitude.
 */
#include "SoundManagerTestBase.h"
#include "platform/files/FileOpen.h"
#include "platform/system/DebugOutput.h"
#include "sound/Mpg123Decoder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace sound_testing;
using Dudi::Mpg123Decoder;

std::vector<int16_t> Samples(const std::vector<uint8_t>& pcm)
{
    // An odd trailing byte is dropped, since the size is halved downward; the bytes are copied in
    // host order.
    std::vector<int16_t> samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    return samples;
}

int Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (const int16_t sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

TEST(Mpg123DecoderTest, DecodesEveryFrameOfTheFixturesInTheirOwnFormat)
{
    std::unique_ptr<Mpg123Decoder> decoder = Mpg123Decoder::Create();
    ASSERT_TRUE(decoder) << "libmpg123.so.0 is a package the tests need";

    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    ASSERT_TRUE(decoder->Decode(FixturePath("stereo.mp3"), format, pcm));
    // Decode fills in the format as well as the samples.
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSecond, 44100u);
    EXPECT_EQ(format.bitsPerSample, 16);
    // The encoder's delay and padding are cut off again: the frames that went in.
    ASSERT_EQ(pcm.size(), 4410u * 4);
    const std::vector<int16_t> stereo = Samples(pcm);
    EXPECT_GT(Peak(stereo), 10000); // a sine of amplitude 12000, lossily coded
    EXPECT_LT(Peak(stereo), 14000);
    // Left first: the right channel is the left one negated.
    for (size_t frame = 100; frame < 4400; frame += 97)
        EXPECT_NEAR(stereo[2 * frame], -stereo[2 * frame + 1], 1500) << "frame " << frame;
    int rising = 0;
    for (size_t frame = 1; frame < 40; ++frame)
        rising += stereo[2 * frame] > stereo[2 * frame - 2];
    EXPECT_GT(rising, 20) << "the left channel starts on the rising sine";

    // Decoding again into the same format and pcm replaces their contents: the size below is that
    // of the mono file alone.
    ASSERT_TRUE(decoder->Decode(FixturePath("mono.mp3"), format, pcm));
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplesPerSecond, 22050u);
    // One channel of two bytes: 2205 frames, again a tenth of a second at 22050 Hz.
    ASSERT_EQ(pcm.size(), 2205u * 2);
}

struct BadBytesCase
{
    const char* name;
    std::string bytes;
};

void PrintTo(const BadBytesCase& c, std::ostream* out)
{
    *out << c.name;
}

class Mpg123BadBytesTest : public testing::TestWithParam<BadBytesCase>
{
};

TEST_P(Mpg123BadBytesTest, AreRefused)
{
    std::unique_ptr<Mpg123Decoder> decoder = Mpg123Decoder::Create();
    ASSERT_TRUE(decoder);
    // Each case feeds raw bytes, not a file path.
    const std::string& bytes = GetParam().bytes;
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    EXPECT_FALSE(decoder->DecodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                      format, pcm));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mpg123BadBytesTest,
    testing::Values(BadBytesCase{"Empty", ""}, BadBytesCase{"Text", std::string(3000, 'x')},
                    BadBytesCase{"AWavFile", Wav(1, 22050, 16, std::string(4000, '\1'))},
                    BadBytesCase{"ATagAndNoFrames",
                                 "ID3\x04\x00\x00\x00\x00\x00\x0A" + std::string(10, '\0')},
                    // One slot buffer holds one format.
                    BadBytesCase{"TheFormatChangesMidway", ReadFile(FixturePath("stereo.mp3")) +
                                                               ReadFile(FixturePath("mono.mp3"))}),
    [](const testing::TestParamInfo<BadBytesCase>& info) { return std::string(info.param.name); });

TEST(Mpg123DecoderTest, AMissingLibraryGivesNoDecoderAndOneLine)
{
    std::vector<std::string> lines;
    // The sink gathers debug lines so the test can count them.
    platform::SetDebugSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(Mpg123Decoder::Create("libno-such-mpg123.so.0"));
    // A library that is there but is not libmpg123 lacks the entry points.
    EXPECT_FALSE(Mpg123Decoder::Create("libz.so.1"));
    // The sink is reset before asserting, so a failed assertion cannot leave it writing into this
    // test's vector.
    platform::SetDebugSink(nullptr);
    // Each failed Create writes exactly one line, naming the library it tried.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("libno-such-mpg123.so.0"), std::string::npos);
    EXPECT_NE(lines[1].find("libz.so.1"), std::string::npos);
    // A library that was opened but rejected is not left counted as loaded.
    EXPECT_FALSE(Dudi::IsMpg123Loaded("libz.so.1"));
}

TEST(Mpg123DecoderTest, TheLibraryStaysLoadedWhileAnyDecoderHoldsIt)
{
    // No decoder from an earlier test may still hold the library.
    ASSERT_FALSE(Dudi::IsMpg123Loaded());
    std::unique_ptr<Mpg123Decoder> first = Mpg123Decoder::Create();
    std::unique_ptr<Mpg123Decoder> second = Mpg123Decoder::Create();
    ASSERT_TRUE(first && second);
    first.reset();
    // The second decoder still holds it after the first is gone.
    EXPECT_TRUE(Dudi::IsMpg123Loaded());
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    EXPECT_TRUE(second->Decode(FixturePath("mono.mp3"), format, pcm));
    second.reset();
    // With the last decoder gone, the library is unloaded.
    EXPECT_FALSE(Dudi::IsMpg123Loaded());
}

class Mp3SoundTest : public SoundManagerTestBase
{
};

TEST_F(Mp3SoundTest, AnMp3EffectLoadsPlaysAndIsCached)
{
    mFolder.Write("fx/tone.mp3", ReadFile(FixturePath("stereo.mp3")));
    // The manager takes ownership of the decoder.
    Dudi::DSoundManager manager(mDevice, Mpg123Decoder::Create());
    ASSERT_TRUE(manager.mMp3Decoder);
    // The name uses a backslash, yet the file written under fx/ is found.
    const int id = manager.LoadSoundByName("fx\\tone");
    ASSERT_EQ(id, 255);
    const platform::SoundBuffer& slot = *manager.mSourceSounds[id];
    EXPECT_EQ(slot.Format().channels, 2);
    EXPECT_EQ(slot.Format().samplesPerSecond, 44100u);
    // 4410 stereo frames of 4 bytes, the same as a direct decode.
    EXPECT_EQ(slot.Size(), 4410u * 4);

    // The cached copy holds the same samples, scrambled with its key.
    const std::string cached = ReadFile(platform::ResolvePath(Dudi::SoundCachePath("fx\\tone")));
    const std::string source = "fx\\tone.mp3";
    // The file's length is 71 bytes plus the source name plus the samples; the name sits at offset
    // 46, and the key byte sits 62 bytes plus the name's length in.
    ASSERT_EQ(cached.size(), 71 + source.size() + slot.Size());
    EXPECT_EQ(cached.substr(46, source.size()), source);
    const uint8_t key = uint8_t(cached[62 + source.size()]);
    // Every 331st sample byte is compared after undoing the XOR with the key.
    for (size_t i = 0; i < slot.Size(); i += 331)
        ASSERT_EQ(uint8_t(cached[71 + source.size() + i]) ^ key, slot.Samples()[i]) << i;

    Dudi::SoundInstance* instance = manager.GetSoundInstance(id);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->Play(false, true));
    EXPECT_GT(Peak(
                  [&]
                  {
                      std::vector<int16_t> out(2 * 4410);
                      // Mixing 4410 frames plays the whole effect, so it is no longer playing
                      // afterwards.
                      mDevice->GetMixer().Mix(out.data(), 4410);
                      return out;
                  }()),
              10000);
    EXPECT_FALSE(instance->IsPlaying());

    // Loaded again, it comes from the cache: no decoder is needed any more.
    manager.ReleaseSound(id);
    // Dropping the decoder shows that the reload can only come from the cache.
    manager.mMp3Decoder.reset();
    // A different slot is used; the file name alone selects the cache.
    ASSERT_TRUE(manager.LoadSound(3, "fx\\tone"));
    EXPECT_EQ(manager.mSourceSounds[3]->Size(), 4410u * 4);
}

TEST_F(Mp3SoundTest, WithoutTheLibraryAnMp3EffectFailsCleanly)
{
    mFolder.Write("fx/tone.mp3", ReadFile(FixturePath("stereo.mp3")));
    // A sink that drops its lines keeps the expected failure message out of the output.
    platform::SetDebugSink([](const std::string&) {});
    Dudi::DSoundManager manager(mDevice, Mpg123Decoder::Create("libno-such-mpg123.so.0"));
    platform::SetDebugSink(nullptr);
    EXPECT_FALSE(manager.LoadSound(0, "fx\\tone"));
    EXPECT_FALSE(manager.mSourceSounds[0]);
    EXPECT_EQ(manager.LoadSoundByName("fx\\tone"), -1);
    // A failed decode leaves no cache file behind.
    EXPECT_FALSE(std::filesystem::exists(platform::ResolvePath(Dudi::SoundCachePath("fx\\tone"))));
}

} // namespace
