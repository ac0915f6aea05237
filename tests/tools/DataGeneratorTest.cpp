// The data generator: every part writes the very bytes the build wrote, the sounds keep
// their level limits, the music loops join without a seam, and texts convert exactly.
#include "Audio.h"
#include "Generator.h"
#include "Music.h"
#include "support/TempFolder.h"

#include <cairo.h>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Cairo's text keeps font caches for the process; release them at the end so the leak
// checker sees only our own memory.
class ReleaseFontCaches : public testing::Environment
{
public:
    void TearDown() override
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// Registered during static initialisation, before main runs; GoogleTest takes ownership and calls
// TearDown once after every test has finished.
const auto* const kReleaseFontCaches = testing::AddGlobalTestEnvironment(new ReleaseFontCaches);

class GeneratorPart : public testing::TestWithParam<std::string>
{
};

// A second run into a fresh folder gives the same files, byte for byte, as the run of
// the build: generation depends on nothing but the sources.
TEST_P(GeneratorPart, WritesTheSameBytesAsTheBuild)
{
    testing_support::TempFolder folder;
    std::vector<std::string> written;
    std::string error;
    // GeneratePart fills written with names relative to the output folder, so each file is read
    // from the new folder and from DUDI_DATA_ROOT under the same name.
    ASSERT_TRUE(datagen::GeneratePart(GetParam(), DUDI_DATA_SOURCE, folder.Path(), written, error))
        << error;
    ASSERT_FALSE(written.empty());
    for (const std::string& file : written)
    {
        const std::string made = folder.Read(file);
        // An empty result also catches a file listed as written that is missing, since Read gives
        // nothing for a file it cannot open.
        ASSERT_FALSE(made.empty()) << file;
        // Comparing with == inside EXPECT_TRUE keeps a failure's message to the file name instead
        // of printing both files' bytes.
        EXPECT_TRUE(made == ReadFile(std::string(DUDI_DATA_ROOT) + "/" + file))
            << file << " differs";
    }
}

// The name generator makes each part's name the test's name, so every part passes or fails on its
// own.
INSTANTIATE_TEST_SUITE_P(Parts, GeneratorPart, testing::ValuesIn(datagen::PartNames()),
                         [](const auto& info) { return info.param; });

TEST(GeneratorParts, RefuseAnUnknownPartAndAFolderThatCannotBeMade)
{
    testing_support::TempFolder folder;
    std::vector<std::string> written;
    std::string error;
    EXPECT_FALSE(datagen::GeneratePart("fonts2", DUDI_DATA_SOURCE, folder.Path(), written, error));
    EXPECT_NE(error.find("fonts2"), std::string::npos);

    // A plain file named blocked stands where the output folder has to be created, so making that
    // folder fails.
    folder.Write("blocked", "a file where a folder must go");
    EXPECT_FALSE(datagen::GeneratePart("particles", DUDI_DATA_SOURCE, folder.Path() + "blocked",
                                       written, error));
    EXPECT_FALSE(error.empty());
}

TEST(GeneratedSounds, PeakAtOrBelowMinusThreeDecibelsAndLastUnderTwoAndAHalfSeconds)
{
    for (const datagen::SoundSpec& spec : datagen::SoundInventory())
    {
        const datagen::Samples samples = spec.synth();
        ASSERT_FALSE(samples.empty()) << spec.id;
        // The 1e-3 margin lets a peak normalised to exactly -3 dBFS pass despite rounding.
        EXPECT_LE(datagen::PeakDbfs(samples), -3.0 + 1e-3) << spec.id;
        EXPECT_GT(datagen::PeakDbfs(samples), -20.0) << spec.id << " is nearly silent";
        // The bound counts one sample per frame, so it allows 2.5 seconds of single-channel sound.
        EXPECT_LT(samples.size(), size_t(2.5 * datagen::kSoundRate)) << spec.id;
    }
}

TEST(GeneratedMusic, LoopsLastAMinuteAtTheirTempoAndJoinWithoutASeam)
{
    for (const datagen::MusicSpec& spec : datagen::MusicInventory())
    {
        EXPECT_GE(spec.bpm, 80) << spec.path;
        EXPECT_LE(spec.bpm, 100) << spec.path;
        const datagen::Samples music = datagen::RenderMusic(spec);
        // Music is interleaved stereo, two samples per frame; the length must equal the bars at
        // four beats each, so 24 bars at 96 bpm give 24 * 4 * 60 / 96 = 60 seconds.
        const double seconds = double(music.size() / 2) / datagen::kSoundRate;
        EXPECT_GE(seconds, 60.0) << spec.path;
        EXPECT_NEAR(seconds, spec.bars * 4 * 60.0 / spec.bpm, 0.01) << spec.path;
        EXPECT_LT(datagen::PeakDbfs(music), -1.0 + 1e-3) << spec.path;
        // The step from the last frame to the first is no larger than the loop's own
        // steps between neighbouring frames.
        float largestStep = 0;
        // Stepping back two samples compares each sample with the same channel in the previous
        // frame.
        for (size_t i = 2; i < music.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(music[i] - music[i - 2]));
        // music[channel] is the first frame and music[size - 2 + channel] the last one, for the
        // same channel.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LE(std::fabs(music[size_t(channel)] - music[music.size() - 2 + size_t(channel)]),
                      largestStep)
                << spec.path;
    }
}

struct TextCase
{
    const char* name;
    std::string utf8;
    std::string utf16;
};

class TextConversion : public testing::TestWithParam<TextCase>
{
};

TEST_P(TextConversion, GivesLittleEndianUnitsAfterTheMarkWithCrLfLineEnds)
{
    std::string bytes;
    ASSERT_TRUE(datagen::Utf8ToUtf16File(GetParam().utf8, bytes));
    // The expected output is the little-endian byte-order mark FF FE followed by the case's units.
    EXPECT_EQ(bytes, std::string("\xFF\xFE", 2) + GetParam().utf16);
}

// Each case pairs UTF-8 input with its little-endian UTF-16 units; the line-feed cases show a lone
// LF becoming CR LF while an existing CR LF stays single, and the last case needs a surrogate pair
// of two units.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextConversion,
    testing::Values(TextCase{"Ascii", "-1 Hi",
                             std::string("-\0"
                                         "1\0 \0H\0i\0",
                                         10)},
                    TextCase{"LineFeed", "a\nb", std::string("a\0\r\0\n\0b\0", 8)},
                    TextCase{"CarriageReturnLineFeed", "a\r\nb", std::string("a\0\r\0\n\0b\0", 8)},
                    TextCase{"Latin", "\xC3\xA9", std::string("\xE9\0", 2)},
                    TextCase{"ThreeBytes", "\xE2\x82\xAC", std::string("\xAC\x20", 2)},
                    TextCase{"SurrogatePair", "\xF0\x9F\x90\x9F",
                             std::string("\x3D\xD8\x1F\xDC", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextConversion, RefusesTextThatIsNotUtf8)
{
    std::string bytes;
    EXPECT_FALSE(datagen::Utf8ToUtf16File("\xC3", bytes)) << "cut short";
    EXPECT_FALSE(datagen::Utf8ToUtf16File("\xC3\x41", bytes)) << "bad continuation";
    EXPECT_FALSE(datagen::Utf8ToUtf16File("\xFF", bytes)) << "no such lead byte";
}

} // namespace
