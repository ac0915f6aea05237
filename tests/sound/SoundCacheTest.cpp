/*
 * Checks how SoundCachePath maps sound names into the cache folder, and the cache DSoundManager
 * keeps of decoded sources. LoadSound decodes an Ogg Vorbis, AU or MP3 source and writes it as a
 * WAV in the cache folder. That file records the source's name and write time in a dep chunk and
 * holds samples scrambled with a one-byte key from an xor chunk. A later load takes the cached
 * copy while the recorded time matches the source, decodes again when it does not, and fails when
 * the source is gone. Plain WAV sources, names that could reach outside the cache, and an
 * unwritable cache folder all load without leaving a cache file.
 */
#include "SoundManagerTestBase.h"
#include "platform/files/FileFind.h"
#include "platform/files/FileOpen.h"

#include <cstring>
#include <filesystem>

namespace
{

using namespace sound_testing;
using namespace std::string_literals;
using Dudi::SoundCachePath;

// One table row: a name and whether it is given a cache path.
struct CachePathCase
{
    const char* name;
    bool cached;
};

// Prints the quoted name so a failing row can be identified.
void PrintTo(const CachePathCase& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

class SoundCachePathTest : public testing::TestWithParam<CachePathCase>
{
protected:
    // Cache paths are built under this folder. TearDown clears it so later tests do not inherit
    // it.
    void SetUp() override { Dudi::SetAppDataFolder("/home/u/.local/share/Co/Game"); }
    void TearDown() override { Dudi::SetAppDataFolder(""); }
};

TEST_P(SoundCachePathTest, StaysInsideTheCacheFolder)
{
    const std::string name = GetParam().name;
    // The path joins the app-data folder, cached and the name with backslashes and adds .wav; a
    // refused name gives an empty string.
    const std::string expected =
        GetParam().cached ? "/home/u/.local/share/Co/Game\\cached\\" + name + ".wav" : "";
    EXPECT_EQ(SoundCachePath(name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundCachePathTest,
    testing::Values(CachePathCase{"sounds\\click", true}, CachePathCase{"abc", true},
                    CachePathCase{"a..b\\c..", true}, CachePathCase{"ab", false},
                    CachePathCase{"\\sounds\\click", false}, CachePathCase{"/abs/click", false},
                    CachePathCase{"C:\\click", false}, CachePathCase{"..\\click", false},
                    CachePathCase{"sounds/../../click", false},
                    CachePathCase{"sounds\\..", false}));

// A fake MP3 decoder: every file it can open decodes to the same short sound.
class FakeMp3Decoder : public Dudi::Mp3Decoder
{
public:
    // Records every path it is asked for, including ones it cannot open, so tests can check which
    // files it was tried on.
    explicit FakeMp3Decoder(std::vector<std::string>* paths) : mPaths(paths) {}
    bool Decode(const std::string& path, platform::PcmFormat& format,
                std::vector<uint8_t>& pcm) override
    {
        mPaths->push_back(path);
        if (!platform::OpenFile(path, "rb"))
            return false;
        // Stereo, 48000 per second, 8 bits, with six bytes of samples.
        format = platform::PcmFormat{2, 48000, 8};
        pcm = {1, 2, 3, 4, 5, 6};
        return true;
    }

private:
    std::vector<std::string>* mPaths;
};

class SoundCacheTest : public SoundManagerTestBase
{
protected:
    std::string CacheFile(const std::string& name)
    {
        // Resolves the cache path so the file can be read from disk.
        return platform::ResolvePath(SoundCachePath(name));
    }

    bool CacheExists(const std::string& name) { return std::filesystem::exists(CacheFile(name)); }

    uint64_t FileTimeOf(const std::string& path)
    {
        // Stays 0 if the write time cannot be read.
        uint64_t time = 0;
        platform::GetFileWriteTime(path, &time);
        return time;
    }

    // A mu-law AU source whose bytes all decode to sample.
    void WriteAu(const std::string& path, uint8_t byte, size_t count)
    {
        // The header gives data offset 24, encoding 1, 8000 per second and one channel. With byte
        // 0x80 every sample decodes to 31616; with 0x00, to -31616.
        mFolder.Write(path, Au(24, uint32_t(count), 1, 8000, 1, std::string(count, char(byte))));
    }

    int16_t FirstSample(int id)
    {
        int16_t sample = 0;
        // Copies two bytes: the slot's first 16-bit sample.
        std::memcpy(&sample, mManager.mSourceSounds[id]->Samples(), 2);
        return sample;
    }

    // Moves the file's write time by whole seconds.
    void Touch(const std::string& path, int seconds)
    {
        const auto time = std::filesystem::last_write_time(path);
        std::filesystem::last_write_time(path, time + std::chrono::seconds(seconds));
    }
};

TEST_F(SoundCacheTest, ADecodedSourceIsCachedAsAWavWithItsSourceAndKey)
{
    mFolder.Write("abc/x.ogg", ReadFile(FixturePath("tone.ogg")));
    ASSERT_TRUE(mManager.LoadSound(0, "abc\\x"));
    const std::string cached = ReadFile(CacheFile("abc\\x"));
    const std::string source = "abc\\x.ogg"; // 9 bytes: an odd-sized chunk, not padded
    // 2205 mono 16-bit frames take 4410 bytes.
    const uint32_t dataSize = 2205 * 2;
    // The 71 fixed bytes are: RIFF header 12, fmt chunk 24, dep header 8 plus a 2-byte length and
    // an 8-byte time, xor header 8 plus the key byte, and data header 8.
    ASSERT_EQ(cached.size(), 71 + source.size() + dataSize);

    const uint64_t time = FileTimeOf(mFolder.Path() + "abc/x.ogg");
    ASSERT_NE(time, 0u);
    // The dep size is 19 = 2 + 9 + 8. The RIFF size is the total minus 8, that is 63 + 9 + 4410.
    // The time is stored low 32 bits first.
    const std::string header = "RIFF" + Le32(63 + 9 + dataSize) + "WAVE" + "fmt " + Le32(16) +
                               Le16(1) + Le16(1) + Le32(22050) + Le32(44100) + Le16(2) + Le16(16) +
                               "dep " + Le32(19) + Le16(9) + source + Le32(uint32_t(time)) +
                               Le32(uint32_t(time >> 32)) + "xor " + Le32(1);
    EXPECT_EQ(cached.substr(0, header.size()), header);
    // The key byte is the xor chunk's only content, right after its header.
    const char key = cached[header.size()];
    EXPECT_EQ(cached.substr(header.size() + 1, 8), "data" + Le32(dataSize));
    const uint8_t* plain = mManager.mSourceSounds[0]->Samples();
    size_t differing = 0;
    for (uint32_t i = 0; i < dataSize; ++i)
        differing += uint8_t(cached[71 + 9 + i] ^ key) != plain[i];
    EXPECT_EQ(differing, 0u);
    // The slot still holds the plain samples after writing.
    ASSERT_TRUE(mManager.LoadOGGSound(1, "abc/x.ogg"));
    EXPECT_EQ(std::memcmp(mManager.mSourceSounds[1]->Samples(), plain, dataSize), 0);
}

TEST_F(SoundCacheTest, TheCachedCopyIsUsedWhileTheSourceIsUnchanged)
{
    WriteAu("fx/beep.au", 0x80, 100);
    ASSERT_TRUE(mManager.LoadSound(0, "fx\\beep"));
    // Byte 0x80 decodes to 31616.
    EXPECT_EQ(FirstSample(0), 31616);

    // New bytes with the old time: only the cached copy can still give the old sound.
    const auto time = std::filesystem::last_write_time(mFolder.Path() + "fx/beep.au");
    WriteAu("fx/beep.au", 0x00, 100);
    std::filesystem::last_write_time(mFolder.Path() + "fx/beep.au", time);
    ASSERT_TRUE(mManager.LoadSound(1, "fx\\beep"));
    EXPECT_EQ(FirstSample(1), 31616);
}

TEST_F(SoundCacheTest, ATouchedSourceIsDecodedAgainAndTheCacheRewritten)
{
    WriteAu("fx/beep.au", 0x80, 100);
    ASSERT_TRUE(mManager.LoadSound(0, "fx\\beep"));
    WriteAu("fx/beep.au", 0x00, 50);
    // Moving the write time by 5 seconds makes the cached copy stale. The new 50 bytes of 0x00 are
    // decoded: -31616, in 100 bytes of 16-bit samples.
    Touch(mFolder.Path() + "fx/beep.au", 5);
    ASSERT_TRUE(mManager.LoadSound(1, "fx\\beep"));
    EXPECT_EQ(FirstSample(1), -31616);
    EXPECT_EQ(mManager.mSourceSounds[1]->Size(), 100u);

    const std::string cached = ReadFile(CacheFile("fx\\beep"));
    const uint64_t time = FileTimeOf(mFolder.Path() + "fx/beep.au");
    // The time follows the source name, which starts at offset 46.
    const size_t at = 46 + std::string("fx\\beep.au").size();
    EXPECT_EQ(cached.substr(at, 8), Le32(uint32_t(time)) + Le32(uint32_t(time >> 32)));
    // 71 fixed bytes, the 10-byte name and 100 data bytes.
    EXPECT_EQ(cached.size(), 71 + 10 + 100u);
}

TEST_F(SoundCacheTest, ACopyWhoseSourceWasDeletedIsStale)
{
    WriteAu("fx/beep.au", 0x80, 10);
    ASSERT_TRUE(mManager.LoadSound(0, "fx\\beep"));
    ASSERT_TRUE(CacheExists("fx\\beep"));
    std::filesystem::remove(mFolder.Path() + "fx/beep.au");
    // The cached file alone is not enough: the load fails and no sound is counted.
    EXPECT_FALSE(mManager.LoadSound(0, "fx\\beep"));
    EXPECT_EQ(mManager.GetNumSounds(), 0);
}

TEST_F(SoundCacheTest, APlainWavIsPreferredAndNeverCached)
{
    mFolder.Write("fx/both.wav", Wav(1, 22050, 16, Pcm16({42})));
    mFolder.Write("fx/both.ogg", ReadFile(FixturePath("tone.ogg")));
    ASSERT_TRUE(mManager.LoadSound(0, "fx/both"));
    EXPECT_EQ(FirstSample(0), 42);
    // The WAV is read as it is, so nothing is written to the cache.
    EXPECT_FALSE(CacheExists("fx/both"));
}

TEST_F(SoundCacheTest, NamesThatCouldLeaveTheCacheAreLoadedWithoutIt)
{
    std::filesystem::create_directories(mFolder.Path() + "work");
    ScopedWorkingFolder inner(mFolder.Path() + "work");
    WriteAu("outside.au", 0x80, 10);
    WriteAu("fx/abs.au", 0x80, 10);
    ASSERT_TRUE(mManager.LoadSound(0, "..\\outside"));
    ASSERT_TRUE(mManager.LoadSound(1, mFolder.Path() + "fx/abs"));
    // Relative .. names and an absolute path, loaded from a working folder one level down, all
    // load from the source files.
    ASSERT_TRUE(mManager.LoadSound(2, "./../outside"));
    // Nothing was written anywhere: not in the cache folder, not beside it.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() + "appdata"));
}

TEST_F(SoundCacheTest, ASoundLoadsEvenWhenTheCacheCannotBeWritten)
{
    // A plain file named cached blocks creating the cache folder.
    mFolder.Write("appdata/cached", "a file where the cache folder should be");
    WriteAu("fx/beep.au", 0x80, 10);
    ASSERT_TRUE(mManager.LoadSound(0, "fx\\beep"));
    EXPECT_EQ(FirstSample(0), 31616);
    // Writing fails both there and for an empty path, such as a refused name gives, while the load
    // itself succeeds.
    EXPECT_FALSE(mManager.WriteCachedWAV(SoundCachePath("fx\\beep"), 0, "fx\\beep.au"));
    EXPECT_FALSE(mManager.WriteCachedWAV("", 0, "fx\\beep.au"));
}

TEST_F(SoundCacheTest, AnMp3DecoderIsTriedOnlyWhenGivenAndItsSoundIsCached)
{
    mFolder.Write("fx/song.mp3", "whatever the decoder makes of it");
    mFolder.Write("fx/song.ogg", ReadFile(FixturePath("tone.ogg")));
    ASSERT_TRUE(mManager.LoadSound(0, "fx\\song"));
    // Without a decoder the MP3 is passed over and the Ogg Vorbis source is used: 4410 bytes.
    EXPECT_EQ(mManager.mSourceSounds[0]->Size(), 2205u * 2); // the Ogg Vorbis one

    std::vector<std::string> decoded;
    Dudi::DSoundManager withMp3(mDevice, std::make_unique<FakeMp3Decoder>(&decoded));
    // Removing the first manager's cache makes this manager decode instead of taking the cached
    // Ogg copy.
    std::filesystem::remove_all(mFolder.Path() + "appdata");
    ASSERT_TRUE(withMp3.LoadSound(0, "fx\\song"));
    // The decoder is asked exactly once, for the .mp3 path with the backslash name as given.
    EXPECT_EQ(decoded, std::vector<std::string>{"fx\\song.mp3"});
    const platform::SoundBuffer& slot = *withMp3.mSourceSounds[0];
    EXPECT_EQ(slot.Format().channels, 2);
    EXPECT_EQ(slot.Format().samplesPerSecond, 48000u);
    EXPECT_EQ(slot.Size(), 6u);
    const std::string cached = ReadFile(CacheFile("fx\\song"));
    // The dep chunk names the MP3 as the source.
    EXPECT_EQ(cached.substr(46, 11), "fx\\song.mp3");
}

} // namespace
