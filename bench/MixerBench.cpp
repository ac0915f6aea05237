// What one audio callback of mixing costs: 32 looping voices (a full set of effect
// channels) resampled from 22050 Hz into 1024 stereo frames, beside a copy of the
// same source bytes.
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace
{

constexpr size_t kFrames = 1024;
constexpr int kVoices = 32;
constexpr uint32_t kSourceFrames = 22050;

void BM_Mix32Voices(benchmark::State& state)
{
    auto mixer = std::make_shared<platform::Mixer>();
    std::vector<std::unique_ptr<platform::SoundBuffer>> voices;
    for (int i = 0; i < kVoices; ++i)
    {
        voices.push_back(mixer->CreateBuffer(platform::PcmFormat{1, 22050, 16}, kSourceFrames * 2));
        int16_t* samples = reinterpret_cast<int16_t*>(voices.back()->Samples());
        for (uint32_t n = 0; n < kSourceFrames; ++n)
            samples[n] = int16_t((n * 37 + i * 101) & 0x3FFF);
        voices.back()->SetVolume(-600);
        voices.back()->SetPan((i - 16) * 500);
        voices.back()->Play(true);
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state)
    {
        mixer->Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kVoices * (kFrames / 2) * 2);
}
BENCHMARK(BM_Mix32Voices);

// Baseline: copying the source bytes those voices read in one callback.
void BM_MemcpySourceBytes(benchmark::State& state)
{
    const size_t bytes = size_t(kVoices) * (kFrames / 2) * 2;
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpySourceBytes);

} // namespace

BENCHMARK_MAIN();
