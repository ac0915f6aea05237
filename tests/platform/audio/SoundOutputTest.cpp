// The mix as it leaves the process: SDL's "disk" audio driver writes what the device
// plays to a file, read back here sample by sample.
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/system/Headless.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace
{

using platform::Mixer;
using platform::PcmFormat;
using platform::SoundBuffer;

struct Frame
{
    int left;
    int right;
};

class DiskOutputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mFile = mFolder.Path() + "out.raw";
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
        setenv("SDL_DISKAUDIOFILE", mFile.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SDL_DISKAUDIOFILE");
        platform::UseHeadlessDrivers();
    }

    // What the device wrote, as 16-bit little-endian stereo frames.
    std::vector<Frame> Written()
    {
        std::ifstream in(mFile, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<Frame> frames;
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
            frames.push_back(
                {int16_t(bytes[i] | bytes[i + 1] << 8), int16_t(bytes[i + 2] | bytes[i + 3] << 8)});
        return frames;
    }

    static void WaitUntilPlayed(const SoundBuffer& buffer)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (buffer.IsPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(buffer.IsPlaying());
    }

    testing_support::TempFolder mFolder;
    std::string mFile;
};

// A sample scaled by an attenuation in hundredths of a decibel.
double Attenuated(double sample, int hundredths)
{
    return sample * std::pow(10.0, hundredths / 2000.0);
}

TEST_F(DiskOutputTest, TheDevicePlays16BitStereoAt44100WithVolumeAndPanInDecibels)
{
    std::shared_ptr<platform::SoundDevice> device = platform::OpenSoundDevice();
    ASSERT_TRUE(device);
    {
        // Mono at half the output rate, 6 dB down and panned 10 dB to the right.
        auto mono = device->GetMixer().CreateBuffer(PcmFormat{1, 22050, 16}, 2 * 441);
        ASSERT_TRUE(mono);
        for (size_t i = 0; i < 441; ++i)
        {
            const int16_t sample = 16000;
            std::memcpy(mono->Samples() + 2 * i, &sample, 2);
        }
        ASSERT_TRUE(mono->SetVolume(-600));
        ASSERT_TRUE(mono->SetPan(1000));
        ASSERT_TRUE(mono->Play(false));
        WaitUntilPlayed(*mono);

        // Stereo at the output rate: its sides stay where they are.
        auto stereo =
            device->GetMixer().CreateBuffer(PcmFormat{2, Mixer::kOutputRate, 16}, 4 * 100);
        ASSERT_TRUE(stereo);
        for (size_t i = 0; i < 100; ++i)
        {
            const int16_t sides[2] = {-9000, 5000};
            std::memcpy(stereo->Samples() + 4 * i, sides, 4);
        }
        ASSERT_TRUE(stereo->Play(false));
        WaitUntilPlayed(*stereo);
    }
    device.reset(); // closes the device, which writes out the file

    const std::vector<Frame> frames = Written();
    size_t at = 0;
    while (at < frames.size() && frames[at].left == 0 && frames[at].right == 0)
        ++at;
    ASSERT_LT(at, frames.size()) << "nothing was played";
    // 441 frames at 22050 Hz last 882 frames of output.
    const double left = Attenuated(16000, -1600);
    const double right = Attenuated(16000, -600);
    for (size_t i = 0; i < 882; ++i)
    {
        ASSERT_NEAR(frames[at + i].left, left, 1.0) << "frame " << i;
        ASSERT_NEAR(frames[at + i].right, right, 1.0) << "frame " << i;
    }
    ASSERT_LT(at + 882, frames.size());
    EXPECT_EQ(frames[at + 882].left, 0);

    at += 882;
    while (at < frames.size() && frames[at].left == 0 && frames[at].right == 0)
        ++at;
    ASSERT_LE(at + 100, frames.size()) << "the stereo sound is missing";
    for (size_t i = 0; i < 100; ++i)
    {
        ASSERT_EQ(frames[at + i].left, -9000) << "frame " << i;
        ASSERT_EQ(frames[at + i].right, 5000) << "frame " << i;
    }
}

} // namespace
