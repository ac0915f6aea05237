// The blur of a level background (1024 x 768, a quarter of it transparent) at radii 2, 5
// and 10, beside a memcpy of the same bytes timed in the same iterations: "memcpy_us" is
// the copy's time and "x_memcpy" how many copies one blur costs. The blur's time should
// hardly depend on the radius.
#include "game/effects/PixelHelpers.h"
#include "graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Dudi::MemoryImage;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void FillBackground(MemoryImage& image)
{
    std::vector<uint32_t> words(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t alpha = (x / 64 + y / 64) % 4 == 0 ? 0 : 255;
            words[size_t(y) * kWidth + size_t(x)] =
                alpha << 24 | uint32_t((x * 7 + y * 13) & 0xFFFFFF);
        }
    image.SetBits(words.data(), kWidth, kHeight, true);
}

void Blur(benchmark::State& state)
{
    const int radius = int(state.range(0));
    MemoryImage source(nullptr);
    MemoryImage destination(nullptr);
    FillBackground(source);
    FillBackground(destination);
    const size_t bytes = size_t(kWidth) * kHeight * sizeof(uint32_t);
    std::vector<uint32_t> from(bytes / 4, 0x12345678);
    std::vector<uint32_t> to(bytes / 4);
    double blurSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Dudi::BlurImage(&destination, &source, radius);
        benchmark::DoNotOptimize(destination.GetBits());
        const auto middle = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double blurTime = std::chrono::duration<double>(middle - start).count();
        state.SetIterationTime(blurTime);
        blurSeconds += blurTime;
        copySeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["memcpy_us"] = copySeconds * 1e6 / double(state.iterations());
    state.counters["x_memcpy"] = copySeconds > 0 ? blurSeconds / copySeconds : 0;
}

BENCHMARK(Blur)->Arg(2)->Arg(5)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
