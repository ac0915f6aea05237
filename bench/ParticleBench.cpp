// 2,000 live particles, four emitters of 500 each, updated and drawn per frame onto the
// 1024 x 768 32-bit screen image of a headless display: normal particles go through the
// transform (rotated and scaled by the rasteriser), additive ones are stretched. Each
// figure is timed in the same iterations beside a memcpy of the frame's bytes:
// "x_memcpy" is how many frame copies it costs.
#include "BenchOwner.h"
#include "FrameCopyTiming.h"

#include "game/particles/CParticleManager.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/Window.h"
#include "raster/SWTriTable.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

using Dudi::CParticleManager;
using Dudi::Graphics;
using Dudi::MemoryImage;

using bench::BenchOwner;
using bench::kScreenHeight;
using bench::kScreenWidth;

// A round 16 x 16 sprite, opaque in the middle and fading at its rim.
std::unique_ptr<MemoryImage> Sprite()
{
    constexpr int kSize = 16;
    std::vector<uint32_t> words(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const int dx = 2 * x - kSize + 1, dy = 2 * y - kSize + 1;
            const int r2 = dx * dx + dy * dy, outer = kSize * kSize;
            const uint32_t a = r2 >= outer ? 0 : uint32_t(255 * (outer - r2) / outer);
            words[size_t(y * kSize + x)] = a << 24 | 0xC0E0FFu;
        }
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->SetBits(words.data(), kSize, kSize, true);
    return image;
}

// A fountain that keeps 500 particles alive: a new one for each that dies.
Dudi::ParticleParams Fountain()
{
    Dudi::ParticleParams p;
    p.mRate = 60000;
    p.mEmitterLife = -1;
    p.mLifeMin = 0.5f;
    p.mLifeMax = 1.5f;
    p.mSpread = 6.28f;
    p.mSpeedMin = 0.5f;
    p.mSpeedMax = 2.5f;
    p.mGravityMin = 0.5f;
    p.mGravityMax = 2;
    p.mSizeStart = 1.2f;
    p.mSizeEnd = 0.3f;
    p.mSizeVariation = 0.5f;
    p.mSpinStart = -2;
    p.mSpinEnd = 2;
    p.mSpinVariation = 1;
    for (int c = 0; c < 4; ++c)
    {
        p.mStartColor[c] = 1;
        p.mEndColor[c] = c == 3 ? 0 : 0.6f;
    }
    p.mColorVariation = 0.3f;
    return p;
}

class Scene
{
public:
    explicit Scene(bool additive)
        : mHost(bench::Desktop()),
          mWindow(platform::Window::Create("bench", kScreenWidth, kScreenHeight, 0, 0, false)),
          mDisplay(mOwner, nullptr, mHost), mSprite(Sprite()), mParticles(60)
    {
        Dudi::SWTri_InitTable();
        mDisplay.Init(mWindow.get(), true);
        for (int i = 0; i < 4; ++i)
            if (auto* emitter = mParticles.AddEmitter(Fountain(), mSprite.get(),
                                                      float(200 + 200 * i), float(300 + 60 * i)))
                emitter->mAdditive = additive;
        // Let the fountains fill up.
        for (int i = 0; i < 150; ++i)
            mParticles.Update(0.01f);
    }

    Dudi::DDImage& Screen() { return *mDisplay.GetScreenImage(); }
    int LiveParticles() const
    {
        int live = 0;
        for (int i = 0; i < mParticles.GetEmitterCount(); ++i)
            live += mParticles.GetEmitter(i)->GetLiveCount();
        return live;
    }

    CParticleManager& Particles() { return mParticles; }

private:
    platform::HeadlessDisplayHost mHost;
    std::unique_ptr<platform::Window> mWindow;
    BenchOwner mOwner;
    Dudi::DDInterface mDisplay;
    std::unique_ptr<MemoryImage> mSprite;
    CParticleManager mParticles;
};

enum Work
{
    kUpdate = 1,
    kDraw = 2,
};

// Times the work and a memcpy of the frame's bytes in the same iterations; the work is
// the iteration time.
void RunFrame(benchmark::State& state, int work, bool additive)
{
    Scene scene(additive);
    Graphics g(&scene.Screen());
    int live = 0;
    bench::TimeBesideFrameCopy(
        state,
        [&]
        {
            if (work & kUpdate)
                scene.Particles().Update(0.01f);
            if (work & kDraw)
                scene.Particles().Draw(&g);
        },
        [&] { live += scene.LiveParticles(); });
    state.counters["particles"] = live / double(state.iterations());
}

void Configure(benchmark::internal::Benchmark* bench)
{
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(RunFrame, Update2000, kUpdate, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunFrame, DrawNormal2000, kDraw, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunFrame, DrawAdditive2000, kDraw, true)->Apply(Configure);
BENCHMARK_CAPTURE(RunFrame, UpdateAndDrawNormal2000, kUpdate | kDraw, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunFrame, UpdateAndDrawAdditive2000, kUpdate | kDraw, true)->Apply(Configure);

} // namespace
