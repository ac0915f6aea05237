/*
 * Exercises DSoundManager's readers for WAV, AU and Ogg Vorbis files and the slots they fill in
 * mSourceSounds. Well-formed files check the format and sample bytes that land in a slot. Tables
 * of malformed files check that each reader returns false and leaves the slot null. LoadSound's
 * fallback from a refused WAV to another source is covered, and so is reading through a mounted
 * pak archive, including the cache file that load leaves.
 */
#include "PakWriter.h"
#include "SoundManagerTestBase.h"
#include "core/PakInterface.h"
#include "platform/files/FileOpen.h"

#include <cstring>

namespace
{

using namespace sound_testing;
using namespace std::string_literals;

class SoundFilesTest : public SoundManagerTestBase
{
protected:
    // Needs a filled slot.
    const platform::SoundBuffer& Slot(int id) { return *mManager.mSourceSounds[id]; }

    std::vector<int16_t> Samples16(int id)
    {
        // Size is in bytes, so there are half as many 16-bit values; memcpy avoids reading through
        // a possibly unaligned pointer.
        std::vector<int16_t> samples(Slot(id).Size() / 2);
        std::memcpy(samples.data(), Slot(id).Samples(), samples.size() * 2);
        return samples;
    }
};

TEST_F(SoundFilesTest, AWavWithOtherChunksBeforeItsDataLoads)
{
    // The LIST and fact chunks before data are skipped. The format is 1, with 2 channels, 11025
    // per second and 8 bits.
    mFolder.Write("chunky.wav", Riff(FmtChunk(1, 2, 11025, 8) + Chunk("LIST", "INFOsomething") +
                                     Chunk("fact", Le32(2)) + Chunk("data", "\x01\x02\x03\x04")));
    ASSERT_TRUE(mManager.LoadWAVSound(4, "chunky.wav"));
    const platform::PcmFormat& format = Slot(4).Format();
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSecond, 11025u);
    EXPECT_EQ(format.bitsPerSample, 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Slot(4).Samples()), 4), "\x01\x02\x03\x04");
}

TEST_F(SoundFilesTest, DataBeforeItsFormatLoadsAsMono22050SixteenBit)
{
    // The data chunk comes before fmt, so the samples take the default format and the later fmt
    // chunk has no effect on them.
    mFolder.Write("early.wav", Riff(Chunk("data", Pcm16({5, -5})) + FmtChunk(1, 2, 8000, 8)));
    ASSERT_TRUE(mManager.LoadWAVSound(0, "early.wav"));
    EXPECT_EQ(Slot(0).Format().channels, 1);
    EXPECT_EQ(Slot(0).Format().samplesPerSecond, 22050u);
    EXPECT_EQ(Slot(0).Format().bitsPerSample, 16);
    EXPECT_EQ(Samples16(0), (std::vector<int16_t>{5, -5}));
}

TEST_F(SoundFilesTest, AnXorChunkUnscramblesTheData)
{
    // Each byte is XORed with 0x3C, and the xor chunk gives the loader that key so it can undo it.
    std::string scrambled = Pcm16({0x1234, -2});
    for (char& c : scrambled)
        c ^= 0x3C;
    mFolder.Write("x.wav", Riff(FmtChunk(1, 1, 22050, 16) + Chunk("xor ", "\x3C") +
                                Chunk("data", scrambled)));
    ASSERT_TRUE(mManager.LoadWAVSound(0, "x.wav"));
    EXPECT_EQ(Samples16(0), (std::vector<int16_t>{0x1234, -2}));
}

// A named malformed file for the parameter tables.
struct BadFile
{
    const char* name;
    std::string bytes;
};

void PrintTo(const BadFile& file, std::ostream* out)
{
    *out << file.name;
}

class BadWavTest : public SoundFilesTest, public testing::WithParamInterface<BadFile>
{
};

TEST_P(BadWavTest, FailsAndLeavesTheSlotEmpty)
{
    mFolder.Write("bad.wav", GetParam().bytes);
    EXPECT_FALSE(mManager.LoadWAVSound(9, "bad.wav"));
    // Slot 9 must stay null after the failure.
    EXPECT_FALSE(mManager.mSourceSounds[9]);
}

// A valid fmt chunk and a 6-byte data chunk, shared by the table cases.
const std::string kFmt = FmtChunk(1, 1, 22050, 16);
const std::string kData = Chunk("data", Pcm16({1, 2, 3}));

// Rejected cases: wrong RIFF or WAVE tags, float format 3, 3 channels, 24 bits, missing or empty
// data, a cut at 30 bytes inside fmt, and sizes that reach past the end of the file, including
// 0xFFFFFFFE.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWavTest,
    testing::Values(
        BadFile{"Empty", ""}, BadFile{"NotRiff", "RIFX" + Le32(4) + "WAVE" + kFmt + kData},
        BadFile{"NotWave", "RIFF" + Le32(4) + "AVI " + kFmt + kData},
        BadFile{"FloatingPoint", Riff(FmtChunk(3, 1, 22050, 32) + kData)},
        BadFile{"ThreeChannels", Riff(FmtChunk(1, 3, 22050, 16) + Chunk("data", Pcm16({1, 2, 3})))},
        BadFile{"TwentyFourBits", Riff(FmtChunk(1, 1, 22050, 24) + Chunk("data", "abc"))},
        BadFile{"NoData", Riff(kFmt + Chunk("LIST", "x"))},
        BadFile{"TruncatedFormat", Riff(kFmt).substr(0, 30)},
        BadFile{"EmptyData", Riff(kFmt + Chunk("data", ""))},
        BadFile{"DataPastTheEnd", Riff(kFmt + ChunkWithSize("data", 1000, Pcm16({1, 2})))},
        BadFile{"DataSizeNearTwoToThe32",
                Riff(kFmt + ChunkWithSize("data", 0xFFFFFFFE, Pcm16({1, 2})))},
        // Added to the chunk start in 32 bits, this size would lead back to the chunk
        // header again and again.
        BadFile{"ChunkSizeNearTwoToThe32",
                Riff(kFmt + ChunkWithSize("junk", 0xFFFFFFF8, "") + kData)},
        BadFile{"ChunkPastTheEnd", Riff(kFmt + ChunkWithSize("junk", 100, "abc"))}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SoundFilesTest, AFormatTheReaderRefusesSendsTheSearchOnToTheOtherSources)
{
    mFolder.Write("fx/tone.wav", Riff(FmtChunk(3, 1, 22050, 32) + kData));
    mFolder.Write("fx/tone.ogg", ReadFile(FixturePath("tone.ogg")));
    // The WAV reader refuses format 3, so LoadSound goes on to tone.ogg and gets 2205 16-bit
    // samples.
    ASSERT_TRUE(mManager.LoadSound(0, "fx\\tone"));
    EXPECT_EQ(Slot(0).Size(), 2205u * 2);
}

TEST_F(SoundFilesTest, MuLawAuDecodesToSixteenBitsOfTwiceTheSize)
{
    // The header gives offset 24, 4 bytes, encoding 1, 8000 per second and 1 channel. The four
    // bytes become four 16-bit samples, 8 bytes in all.
    mFolder.Write("mu.au", Au(24, 4, 1, 8000, 1, "\xFF\x7F\x80\x00"s));
    ASSERT_TRUE(mManager.LoadAUSound(0, "mu.au"));
    EXPECT_EQ(Slot(0).Format().bitsPerSample, 16);
    EXPECT_EQ(Slot(0).Format().samplesPerSecond, 8000u);
    EXPECT_EQ(Samples16(0), (std::vector<int16_t>{0, 0, 31616, -31616}));
}

TEST_F(SoundFilesTest, SignedEightBitAuBecomesTheBuffersUnsignedSamples)
{
    // A data offset past the header: the gap is skipped.
    mFolder.Write("lin.au", Au(32, 4, 2, 11025, 2, "\x00\x7F\x80\xFF"s));
    ASSERT_TRUE(mManager.LoadAUSound(0, "lin.au"));
    EXPECT_EQ(Slot(0).Format().bitsPerSample, 8);
    EXPECT_EQ(Slot(0).Format().channels, 2);
    // Encoding 2 is signed 8-bit. Each byte gets 128 added modulo 256: 0x00 becomes 0x80, 0x7F
    // becomes 0xFF, 0x80 becomes 0x00, and 0xFF becomes 0x7F.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Slot(0).Samples()), 4),
              "\x80\xFF\x00\x7F"s);
}

class BadAuTest : public SoundFilesTest, public testing::WithParamInterface<BadFile>
{
};

TEST_P(BadAuTest, FailsAndLeavesTheSlotEmpty)
{
    mFolder.Write("bad.au", GetParam().bytes);
    EXPECT_FALSE(mManager.LoadAUSound(9, "bad.au"));
    EXPECT_FALSE(mManager.mSourceSounds[9]);
}

// Rejected cases: wrong magic, encoding 3, a 20-byte header, a count of 100 beyond the 2 data
// bytes, offset 1000, a channel count above 0xFFFF, and zero data bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAuTest,
    testing::Values(BadFile{"NotSnd", "snd." + Au(24, 2, 1, 8000, 1, "ab").substr(4)},
                    BadFile{"OtherEncoding", Au(24, 2, 3, 8000, 1, "ab")},
                    BadFile{"TruncatedHeader", Au(24, 2, 1, 8000, 1, "ab").substr(0, 20)},
                    BadFile{"DataPastTheEnd", Au(24, 100, 1, 8000, 1, "ab")},
                    BadFile{"OffsetPastTheEnd",
                            ".snd" + Be32(1000) + Be32(2) + Be32(1) + Be32(8000) + Be32(1) + "ab"},
                    // Twice this byte count wraps in 32 bits.
                    BadFile{"ByteCountThatWraps", Au(24, 0x80000001, 1, 8000, 1, "ab")},
                    BadFile{"ChannelsBeyondSixteenBits", Au(24, 2, 2, 8000, 0x10001, "ab")},
                    BadFile{"NoData", Au(24, 0, 1, 8000, 1, "")}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SoundFilesTest, OggVorbisDecodesTheWholeStream)
{
    ASSERT_TRUE(mManager.LoadOGGSound(0, FixturePath("tone.ogg")));
    EXPECT_EQ(Slot(0).Format().channels, 1);
    EXPECT_EQ(Slot(0).Format().samplesPerSecond, 22050u);
    EXPECT_EQ(Slot(0).Format().bitsPerSample, 16);
    const std::vector<int16_t> samples = Samples16(0);
    // 2205 mono samples at 22050 per second is a tenth of a second.
    ASSERT_EQ(samples.size(), 2205u);
    int peak = 0;
    for (const int16_t sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    EXPECT_GT(peak, 9000); // a sine of amplitude 12000, lossily coded
    EXPECT_LT(peak, 15000);
}

TEST_F(SoundFilesTest, BrokenOggStreamsFail)
{
    const std::string whole = ReadFile(FixturePath("tone.ogg"));
    // Keeping two thirds of the file cuts the stream short.
    mFolder.Write("cut.ogg", whole.substr(0, whole.size() * 2 / 3));
    // A damaged byte in the audio page: the page fails its checksum and is lost.
    std::string damaged = whole;
    damaged[damaged.size() - 80] ^= 0xFF;
    mFolder.Write("damaged.ogg", damaged);
    mFolder.Write("garbage.ogg", std::string(4000, 'x'));
    mFolder.Write("empty.ogg", "");
    // Slot 0 is reused, so each case checks that its failure left the slot null. missing.ogg is
    // never written.
    for (const char* name : {"cut.ogg", "damaged.ogg", "garbage.ogg", "empty.ogg", "missing.ogg"})
    {
        EXPECT_FALSE(mManager.LoadOGGSound(0, name)) << name;
        EXPECT_FALSE(mManager.mSourceSounds[0]) << name;
    }
}

// Sounds in the mounted archive load as plain files do.
TEST_F(SoundFilesTest, SoundsAreReadThroughThePakLayer)
{
    Dudi::PakInterface* pak = Dudi::LookupPakInterface();
    ASSERT_TRUE(pak);
    mFolder.Write("content/packed/fx/boom.wav", Wav(1, 22050, 16, Pcm16({7, 8, 9})));
    mFolder.Write("content/packed/fx/tone.ogg", ReadFile(FixturePath("tone.ogg")));
    std::string error;
    // Packs the content folder into sounds.pak, with the files under packed/fx inside it.
    ASSERT_TRUE(
        Dudi::WritePakArchive(mFolder.Path() + "content", mFolder.Path() + "sounds.pak", error))
        << error;
    ASSERT_TRUE(pak->MountPakFile("sounds.pak"));
    // Backslash and slash names both resolve inside the archive.
    ASSERT_TRUE(mManager.LoadSound(0, "packed\\fx\\boom"));
    EXPECT_EQ(Samples16(0), (std::vector<int16_t>{7, 8, 9}));
    ASSERT_TRUE(mManager.LoadSound(1, "packed/fx/tone"));
    EXPECT_EQ(Slot(1).Size(), 2205u * 2);
    // The source exists only in the archive, so its cached copy records time 0 and is
    // taken as long as the cache file is there.
    const std::string cached =
        ReadFile(platform::ResolvePath(Dudi::SoundCachePath("packed/fx/tone")));
    ASSERT_GT(cached.size(), 71u);
    const std::string source = "packed/fx/tone.ogg";
    // The source name sits at offset 46 and is followed by its 8-byte time, here all zero.
    EXPECT_EQ(cached.substr(46, source.size()), source);
    EXPECT_EQ(cached.substr(46 + source.size(), 8), std::string(8, '\0'));
    // Changing the loose copy does not change what slot 2 gets.
    mFolder.Write("content/packed/fx/tone.ogg", "not read again");
    ASSERT_TRUE(mManager.LoadSound(2, "packed/fx/tone"));
    EXPECT_EQ(Slot(2).Size(), 2205u * 2);
}

} // namespace
