// Speed of the software triangle rasteriser: the fill rate of a full-screen textured quad in
// the main texture modes on both 32-bit layouts, and the set-up cost per triangle of
// particle-sized quads. Each figure has a memcpy of the same bytes beside it as a baseline.
#include "raster/SWTriStrip.h"
#include "raster/SWTriTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using namespace Dudi;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr size_t kScreenBytes = size_t(kScreenWidth) * kScreenHeight * 4;
constexpr int kParticleQuads = 10000;
constexpr int kParticleSize = 8;
constexpr size_t kParticleBytes = size_t(kParticleQuads) * kParticleSize * kParticleSize * 4;

struct Scene
{
    std::vector<uint32_t> screen = std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight);
    std::vector<uint32_t> texels;
    SWTriTexture texture;

    // A texture with soft alpha, or an opaque one.
    Scene(int width, int height, bool alpha) : texels(size_t(width) * size_t(height))
    {
        for (size_t i = 0; i < texels.size(); ++i)
        {
            const uint32_t a = alpha ? uint32_t(i * 7) & 0xFF : 0xFF;
            texels[i] = a << 24 | (uint32_t(i * 2654435761u) & 0xFFFFFF);
        }
        texture = {texels.data(), width, height, alpha, false};
        for (size_t i = 0; i < screen.size(); ++i)
        {
            screen[i] = 0xFF000000 | uint32_t(i * 40503u);
        }
    }

    void Quad(float x, float y, float w, float h, const SWTriTint& tint, int format, bool linear)
    {
        const SWTriVertex quad[4] = {
            {x, y, 0, 0, 0}, {x + w, y, 1, 0, 0}, {x, y + h, 0, 1, 0}, {x + w, y + h, 1, 1, 0}};
        SWTri_DrawStrip({0, 0, kScreenWidth, kScreenHeight}, tint, quad, 4, &texture, screen.data(),
                        kScreenWidth * 4, format, linear, false);
    }
};

void Baseline(benchmark::State& state)
{
    const size_t bytes = size_t(state.range(0));
    std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(Baseline)->Name("memcpy/screen")->Arg(int64_t(kScreenBytes));
BENCHMARK(Baseline)->Name("memcpy/particles")->Arg(int64_t(kParticleBytes));

// state.range: format code, whether the texture has alpha and is tinted, linear blending.
void FullScreenQuad(benchmark::State& state)
{
    SWTri_InitTable();
    const int format = int(state.range(0));
    const bool alphaTint = state.range(1) != 0;
    const bool linear = state.range(2) != 0;
    Scene scene(512, 384, alphaTint);
    const SWTriTint tint =
        alphaTint ? SWTriTint{200, 255, 220, 180} : SWTriTint{255, 255, 255, 255};
    for (auto _ : state)
    {
        scene.Quad(0, 0, kScreenWidth, kScreenHeight, tint, format, linear);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenBytes));
}
BENCHMARK(FullScreenQuad)->Name("fill/ARGB/Tex")->Args({SWTRI_FORMAT_ARGB8888, 0, 0});
BENCHMARK(FullScreenQuad)->Name("fill/XRGB/Tex")->Args({SWTRI_FORMAT_XRGB8888, 0, 0});
BENCHMARK(FullScreenQuad)->Name("fill/ARGB/TexAlphaTint")->Args({SWTRI_FORMAT_ARGB8888, 1, 0});
BENCHMARK(FullScreenQuad)->Name("fill/XRGB/TexAlphaTint")->Args({SWTRI_FORMAT_XRGB8888, 1, 0});
BENCHMARK(FullScreenQuad)
    ->Name("fill/ARGB/TexAlphaTintBilinear")
    ->Args({SWTRI_FORMAT_ARGB8888, 1, 1});
BENCHMARK(FullScreenQuad)
    ->Name("fill/XRGB/TexAlphaTintBilinear")
    ->Args({SWTRI_FORMAT_XRGB8888, 1, 1});

// Ten thousand 8 x 8 quads spread over the screen, drawn as particles are: tinted, with an
// alpha texture. The per-triangle time is dominated by clipping and set-up.
void ParticleQuads(benchmark::State& state)
{
    SWTri_InitTable();
    Scene scene(16, 16, true);
    const SWTriTint tint{180, 255, 200, 120};
    std::vector<std::pair<float, float>> positions;
    for (int i = 0; i < kParticleQuads; ++i)
    {
        positions.push_back({float((i * 97) % (kScreenWidth - kParticleSize)) + 0.25f,
                             float((i * 61) % (kScreenHeight - kParticleSize)) + 0.5f});
    }
    for (auto _ : state)
    {
        for (const auto& [x, y] : positions)
        {
            scene.Quad(x, y, kParticleSize, kParticleSize, tint, SWTRI_FORMAT_ARGB8888, false);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kParticleBytes));
    state.counters["per_triangle"] =
        benchmark::Counter(double(state.iterations()) * kParticleQuads * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ParticleQuads)->Name("setup/ARGB/TexAlphaTint/8x8quads");

} // namespace

BENCHMARK_MAIN();
