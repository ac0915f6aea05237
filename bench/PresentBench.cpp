// The present path of a windowed 1024 x 768 frame: the blit of the finished frame onto
// the primary surface, its conversion to ARGB, the search for what changed, and the
// window's showing of it, for a frame that changed all over and for one that changed in
// a 256 x 256 block, each timed beside a memcpy of one frame in the same iterations; the
// same in a 1280 x 1024 window, which scales the frame to 1280 x 960. The conversion
// alone is timed the same way. On the headless drivers SDL has no renderer on a graphics
// card, so the window shows its frames through its surface; DUDI_BENCH_DISPLAY=1 takes
// the desktop's.
#include "FrameCopyTiming.h"

#include "platform/system/Clock.h"
#include "platform/video/DisplayDevice.h"
#include "platform/video/SdlDisplayHost.h"
#include "platform/video/Surface.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A window of the client size given showing the frames that a draw surface of the
// display's format presents.
class PresentPath
{
public:
    explicit PresentPath(int clientWidth = kWidth, int clientHeight = kHeight)
    {
        platform::SetClock(&mClock);
        mWindow =
            platform::Window::Create("present bench", clientWidth, clientHeight, 0, 0, true);
        if (!mWindow || platform::DisplayDevice::Create(mHost, mDevice) != 0 ||
            mDevice->SetCooperativeLevel(mWindow.get(), platform::CooperativeLevel::Normal) != 0 ||
            mDevice->CreateSurface({platform::SurfaceCaps::Primary, 0, 0, 0, {}}, mPrimary) != 0 ||
            mDevice->CreateSurface({platform::SurfaceCaps::OffscreenPlain, kWidth, kHeight, 0, {}},
                                   mDraw) != 0)
            mDraw.reset();
    }
    ~PresentPath() { platform::SetClock(nullptr); }

    bool Ready() const { return mDraw != nullptr; }

    // Writes a new value into every pixel of the area of the draw surface.
    void Change(const platform::Rect& area)
    {
        ++mStamp;
        platform::LockedArea locked;
        if (mDraw->Lock(&area, platform::LockFlags::WriteOnly, locked) != 0)
            return;
        for (int y = 0; y < locked.height; ++y)
        {
            auto* row = reinterpret_cast<uint32_t*>(locked.bits + size_t(y) * size_t(locked.pitch));
            for (int x = 0; x < locked.width; ++x)
                row[x] = uint32_t(x * 131 + y * 977) ^ (mStamp * 0x010203u);
        }
        mDraw->Unlock();
    }

    // The frame goes to the window; the clock moves on, so that no frame waits.
    void Present()
    {
        mClock.Advance(1000);
        const platform::Rect client = mWindow->ClientRect();
        const platform::Rect dest{client.x, client.y, kWidth, kHeight};
        mPrimary->Blt(&dest, mDraw.get(), nullptr, 0);
    }

    platform::Surface& Draw() { return *mDraw; }

private:
    platform::FakeClock mClock{1};
    platform::SdlDisplayHost mHost;
    std::unique_ptr<platform::Window> mWindow;
    std::shared_ptr<platform::DisplayDevice> mDevice;
    std::shared_ptr<platform::Surface> mPrimary;
    std::shared_ptr<platform::Surface> mDraw;
    uint32_t mStamp = 0;
};

void PresentChanged(benchmark::State& state, const platform::Rect& area,
                    int clientWidth = kWidth, int clientHeight = kHeight)
{
    PresentPath path(clientWidth, clientHeight);
    if (!path.Ready())
    {
        state.SkipWithError("no window to present into");
        return;
    }
    path.Change(platform::Rect{0, 0, kWidth, kHeight});
    path.Present();
    bench::TimeBesideFrameCopy(
        state, [&] { path.Present(); }, [&] { path.Change(area); });
}

void BM_PresentFullFrame(benchmark::State& state)
{
    PresentChanged(state, platform::Rect{0, 0, kWidth, kHeight});
}
BENCHMARK(BM_PresentFullFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PresentDirty256(benchmark::State& state)
{
    PresentChanged(state, platform::Rect{384, 256, 256, 256});
}
BENCHMARK(BM_PresentDirty256)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The game's frame on a 1280 x 1024 desktop.
constexpr int kScaledWidth = 1280;
constexpr int kScaledHeight = 1024;

void BM_PresentScaledFullFrame(benchmark::State& state)
{
    PresentChanged(state, platform::Rect{0, 0, kWidth, kHeight}, kScaledWidth, kScaledHeight);
}
BENCHMARK(BM_PresentScaledFullFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PresentScaledDirty256(benchmark::State& state)
{
    PresentChanged(state, platform::Rect{384, 256, 256, 256}, kScaledWidth, kScaledHeight);
}
BENCHMARK(BM_PresentScaledDirty256)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The conversion of a whole frame of the 32-bit screen to ARGB.
void BM_ReadArgbFullFrame(benchmark::State& state)
{
    PresentPath path;
    if (!path.Ready())
    {
        state.SkipWithError("no window to present into");
        return;
    }
    path.Change(platform::Rect{0, 0, kWidth, kHeight});
    std::vector<uint32_t> argb(size_t(kWidth) * kHeight);
    bench::TimeBesideFrameCopy(
        state,
        [&]
        {
            path.Draw().ReadArgb(platform::Rect{0, 0, kWidth, kHeight}, argb.data(), kWidth);
            benchmark::DoNotOptimize(argb.data());
        },
        [] {});
}
BENCHMARK(BM_ReadArgbFullFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
