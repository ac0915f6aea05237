// The memory image's hot blits at screen size and at sprite size, and its rotated blit and
// filtered stretch, each beside a memcpy of the same bytes timed in the same iterations:
// "memcpy_us" is the copy's time beside the blit's ("blit_us") and "x_memcpy" how many copies
// one blit costs.
#include "graphics/DrawMode.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Dudi::Color;
using Dudi::MemoryImage;
using Dudi::Rect;

enum class Source
{
    Opaque,      // alpha 255 everywhere
    Alpha,       // an alpha ramp with transparent and opaque stretches
    Transparent, // mostly alpha 0, an opaque block in the middle: a typical sprite
};

void FillSource(MemoryImage& image, int width, int height, Source kind)
{
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t colour = uint32_t((x * 7 + y * 13) & 0xFFFFFF);
            uint32_t alpha = 255;
            if (kind == Source::Alpha)
                alpha = uint32_t(x * 255 / (width - 1));
            else if (kind == Source::Transparent)
                alpha = x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4
                            ? 255
                            : 0;
            words[size_t(y) * size_t(width) + size_t(x)] = (alpha << 24) | colour;
        }
    image.SetBits(words.data(), width, height, true);
}

// Times `reps` blits and `reps` copies of the same bytes per iteration, interleaved, and
// reports the blits as the iteration time, so that the run stops once the blits have taken
// the minimum time; "blit_us" and "memcpy_us" are one blit and one copy.
template <typename Blit>
void RunBeside(benchmark::State& state, int width, int height, Blit blit)
{
    const size_t bytes = size_t(width) * size_t(height) * sizeof(uint32_t);
    std::vector<uint32_t> from(bytes / 4, 0x12345678);
    std::vector<uint32_t> to(bytes / 4);
    const int reps = std::max(1, (1 << 18) / (width * height));
    double blitSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (int i = 0; i < reps; ++i)
            blit();
        const auto middle = Clock::now();
        for (int i = 0; i < reps; ++i)
        {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        }
        const auto end = Clock::now();
        const double blitTime = std::chrono::duration<double>(middle - start).count();
        state.SetIterationTime(blitTime);
        blitSeconds += blitTime;
        copySeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double blits = double(state.iterations()) * reps;
    state.SetBytesProcessed(int64_t(blits) * int64_t(bytes));
    state.counters["blit_us"] = blitSeconds * 1e6 / blits;
    state.counters["memcpy_us"] = copySeconds * 1e6 / blits;
    state.counters["x_memcpy"] = copySeconds > 0 ? blitSeconds / copySeconds : 0;
}

void Blit(benchmark::State& state, Source kind, bool opaqueDest, Color color, int mode)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    MemoryImage source(nullptr);
    FillSource(source, width, height, kind);
    MemoryImage dest(nullptr);
    std::vector<uint32_t> background(size_t(width) * size_t(height),
                                     opaqueDest ? 0xFF204060 : 0x80204060);
    dest.SetBits(background.data(), width, height, true);
    // An image known to be opaque says so, and its blits skip re-scanning it.
    if (opaqueDest)
        dest.SetImageMode(false, false);
    const Rect all(0, 0, width, height);
    RunBeside(state, width, height, [&] { dest.Blt(&source, 0, 0, all, color, mode); });
}

void OpaqueCopy(benchmark::State& state)
{
    Blit(state, Source::Opaque, true, Color::White, Dudi::DRAWMODE_NORMAL);
}
void SpriteOntoOpaque(benchmark::State& state)
{
    Blit(state, Source::Transparent, true, Color::White, Dudi::DRAWMODE_NORMAL);
}
void AlphaOntoOpaque(benchmark::State& state)
{
    Blit(state, Source::Alpha, true, Color::White, Dudi::DRAWMODE_NORMAL);
}
void AlphaOntoAlpha(benchmark::State& state)
{
    Blit(state, Source::Alpha, false, Color::White, Dudi::DRAWMODE_NORMAL);
}
void Additive(benchmark::State& state)
{
    Blit(state, Source::Alpha, true, Color::White, Dudi::DRAWMODE_ADDITIVE);
}
void Tinted(benchmark::State& state)
{
    Blit(state, Source::Alpha, true, Color(255, 160, 80, 200), Dudi::DRAWMODE_NORMAL);
}
void GreyTinted(benchmark::State& state)
{
    Blit(state, Source::Alpha, true, Color(128, 128, 128, 255), Dudi::DRAWMODE_NORMAL);
}

// A sprite turned by 30 degrees about its middle onto the middle of an opaque 1024 x 768
// image, beside a copy of the sprite's bytes.
void Rotated30(benchmark::State& state)
{
    const int size = int(state.range(0));
    MemoryImage source(nullptr);
    FillSource(source, size, size, Source::Alpha);
    MemoryImage dest(nullptr);
    std::vector<uint32_t> background(1024 * 768, 0xFF204060);
    dest.SetBits(background.data(), 1024, 768, true);
    const float corner = float(512 - size / 2);
    const float middle = float(size / 2);
    RunBeside(state, size, size,
              [&]
              {
                  dest.BltRotated(&source, corner, corner - 128, Rect(0, 0, size, size),
                                  Rect(0, 0, 1024, 768), Color::White, Dudi::DRAWMODE_NORMAL,
                                  std::acos(-1.0) / 6, middle, middle);
              });
}

// A 1024 x 768 image filtered down to 800 x 600, beside a copy of the source's bytes.
void FilteredStretch(benchmark::State& state)
{
    MemoryImage source(nullptr);
    FillSource(source, 1024, 768, Source::Opaque);
    MemoryImage dest(nullptr);
    std::vector<uint32_t> background(800 * 600, 0xFF204060);
    dest.SetBits(background.data(), 800, 600, true);
    RunBeside(state, 1024, 768,
              [&]
              {
                  dest.StretchBlt(&source, Rect(0, 0, 800, 600), Rect(0, 0, 1024, 768),
                                  Rect(0, 0, 800, 600), Color::White, Dudi::DRAWMODE_NORMAL, false);
              });
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({1024, 768})->Args({64, 64})->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(OpaqueCopy)->Apply(Sizes);
BENCHMARK(SpriteOntoOpaque)->Apply(Sizes);
BENCHMARK(AlphaOntoOpaque)->Apply(Sizes);
BENCHMARK(AlphaOntoAlpha)->Apply(Sizes);
BENCHMARK(Additive)->Apply(Sizes);
BENCHMARK(Tinted)->Apply(Sizes);
BENCHMARK(GreyTinted)->Apply(Sizes);
BENCHMARK(Rotated30)->Arg(512)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FilteredStretch)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
