// A busy frame drawn through the drawing context onto the 1024 x 768 32-bit screen image
// of a headless display: a full-screen opaque background, 64 alpha sprites of 80 x 80, 200
// additive particles of 16 x 16, 20 rotated 64 x 64 sprites and a 300 x 200 filtered
// stretch ("BusyFrame"), then 100 cells of 60 x 60 placed through transforms as a match
// board places them ("BusyFrameWithCells"), then a screen of text from a glyph atlas
// ("WholeFrame"). Each part and each frame is timed in the same iterations beside a memcpy
// of the frame's bytes: "x_memcpy" is how many frame copies the drawing costs. The "3D"
// runs draw the same frame through the 3-D layer (SDL's software renderer headless; with
// DUDI_BENCH_DISPLAY set, the renderer of a window on the X display, OpenGL where there is
// one) and include the copy of the finished frame into the draw buffer that every present
// makes.
#include "BenchOwner.h"

#include "graphics/D3DInterface.h"
#include "platform/video/Device3D.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/DrawMode.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Transform.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Dudi::Color;
using Dudi::Graphics;
using Dudi::MemoryImage;
using Dudi::Rect;
using Clock = std::chrono::steady_clock;

using bench::BenchOwner;
using bench::kScreenHeight;
using bench::kScreenWidth;

// Pixels whose colour varies across the image; alpha: rising from the left edge, round
// sprites, or opaque.
enum class Alpha
{
    Opaque,
    Round,
    Glyph,
};

std::unique_ptr<MemoryImage> Picture(int width, int height, Alpha alpha)
{
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t colour = uint32_t((x * 7 + y * 13) * 0x010305) & 0xFFFFFF;
            uint32_t a = 255;
            if (alpha == Alpha::Round)
            {
                const int dx = 2 * x - width + 1;
                const int dy = 2 * y - height + 1;
                const int r2 = dx * dx + dy * dy;
                const int outer = width * width;
                a = r2 >= outer           ? 0
                    : r2 * 10 < outer * 7 ? 255
                                          : uint32_t(255 * (outer - r2) * 10 / (outer * 3));
            }
            else if (alpha == Alpha::Glyph)
            {
                // Each 8 x 12 glyph cell has a stroke pattern of its own.
                a = ((x % 8 + y % 12 + x / 8) % 3 == 0 && x % 8 != 7 && y % 12 < 10) ? 255 : 0;
            }
            words[size_t(y) * size_t(width) + size_t(x)] = a << 24 | colour;
        }
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->SetBits(words.data(), width, height);
    return image;
}

// A font of 8 x 12 glyphs cut from an atlas of 16 x 8 cells, as image fonts draw them.
class AtlasFont : public Dudi::Font
{
public:
    AtlasFont() : mAtlas(Picture(128, 96, Alpha::Glyph))
    {
        mAscent = 10;
        mHeight = 12;
        mLineSpacingOffset = 2;
    }
    int StringWidth(const std::wstring& text) override { return int(text.size()) * 8; }
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const Rect&) override
    {
        g->PushState();
        g->SetColor(color);
        g->SetColorizeImages(true);
        for (size_t i = 0; i < text.size(); ++i)
        {
            const int cell = int(text[i]) & 127;
            g->DrawImagePart(mAtlas.get(), x + int(i) * 8, y - mAscent,
                             Rect(cell % 16 * 8, cell / 16 * 12, 8, 12));
        }
        g->PopState();
    }
    Dudi::Font* Duplicate() const override { return new AtlasFont(); }

private:
    std::unique_ptr<MemoryImage> mAtlas;
};

// The display, the frame's images and the drawing of each part.
class Frame
{
public:
    explicit Frame(bool use3D)
        : mHost(bench::Desktop()),
          mWindow(platform::Window::Create("bench", kScreenWidth, kScreenHeight, 0, 0, false)),
          mDisplay(mOwner, nullptr, mHost)
    {
        if (use3D)
        {
            auto layer = std::make_unique<Dudi::D3DInterface>(mOwner);
            mLayer = layer.get();
            mDisplay.mD3DInterface = std::move(layer);
            mDisplay.mIs3D = true;
        }
        mDisplay.Init(mWindow.get(), true);
        mBackground = Picture(kScreenWidth, kScreenHeight, Alpha::Opaque);
        mSprite = Picture(80, 80, Alpha::Round);
        mParticle = Picture(16, 16, Alpha::Round);
        mRotated = Picture(64, 64, Alpha::Round);
        mPanel = Picture(150, 100, Alpha::Opaque);
        mCell = Picture(60, 60, Alpha::Round);
        for (int i = 0; i < 120; ++i)
            mLine += wchar_t(L'!' + i % 90);
    }

    Dudi::DDImage& Screen() { return *mDisplay.GetScreenImage(); }
    // The frame is finished once the 3-D layer's scene has ended.
    void Finish()
    {
        if (mLayer)
            mLayer->Flush();
    }

    void Background(Graphics& g) { g.DrawImage(mBackground.get(), 0, 0); }
    void Sprites(Graphics& g)
    {
        for (int i = 0; i < 64; ++i)
            g.DrawImage(mSprite.get(), (i * 137) % (kScreenWidth - 40) - 20,
                        (i * 89) % (kScreenHeight - 40) - 20);
    }
    void Particles(Graphics& g)
    {
        g.PushState();
        g.SetDrawMode(Dudi::DRAWMODE_ADDITIVE);
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 200, 120, 200));
        for (int i = 0; i < 200; ++i)
            g.DrawImage(mParticle.get(), (i * 211) % kScreenWidth, (i * 157) % kScreenHeight);
        g.PopState();
    }
    void Rotated(Graphics& g)
    {
        for (int i = 0; i < 20; ++i)
            g.DrawImageRotatedF(mRotated.get(), float((i * 173) % 960), float((i * 97) % 700),
                                0.15 * i, 32, 32);
    }
    void Stretch(Graphics& g)
    {
        g.PushState();
        g.SetFastStretch(false);
        g.DrawImageStretched(mPanel.get(), 362, 284, 300, 200);
        g.PopState();
    }
    void Cells(Graphics& g)
    {
        // A 10 x 10 board: each cell about its centre, some mid-swap between places.
        for (int i = 0; i < 100; ++i)
        {
            Dudi::Transform transform;
            const float shift = i % 7 == 0 ? 17.5f : 0.0f;
            transform.mTransX2 = float(212 + (i % 10) * 60) + shift;
            transform.mTransY2 = float(84 + (i / 10) * 60) + 0.25f;
            g.DrawImageTransformF(mCell.get(), transform, 0, 0);
        }
    }
    void Text(Graphics& g)
    {
        g.PushState();
        g.SetFont(&mFont);
        g.SetColor(Color(240, 250, 255));
        for (int row = 0; row < kScreenHeight / 14; ++row)
            g.WriteString(mLine, 16, 12 + row * 14);
        g.PopState();
    }
    // The background, the sprites, the particles, the rotated sprites and the stretch.
    void Busy(Graphics& g)
    {
        Background(g);
        Sprites(g);
        Particles(g);
        Rotated(g);
        Stretch(g);
    }
    void BusyWithCells(Graphics& g)
    {
        Busy(g);
        Cells(g);
    }
    void Whole(Graphics& g)
    {
        BusyWithCells(g);
        Text(g);
    }

private:
    platform::HeadlessDisplayHost mHost;
    std::unique_ptr<platform::Window> mWindow;
    BenchOwner mOwner;
    Dudi::DDInterface mDisplay;
    Dudi::D3DInterface* mLayer = nullptr;
    std::unique_ptr<MemoryImage> mBackground;
    std::unique_ptr<MemoryImage> mSprite;
    std::unique_ptr<MemoryImage> mParticle;
    std::unique_ptr<MemoryImage> mRotated;
    std::unique_ptr<MemoryImage> mPanel;
    std::unique_ptr<MemoryImage> mCell;
    AtlasFont mFont;
    std::wstring mLine;
};

// Times the part and a memcpy of the frame's bytes in the same iterations; the part is
// the iteration time.
void RunPart(benchmark::State& state, void (Frame::*part)(Graphics&), bool use3D)
{
    Frame frame(use3D);
    Graphics g(&frame.Screen());
    const size_t bytes = size_t(kScreenWidth) * size_t(kScreenHeight) * 4;
    std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes);
    double drawSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        (frame.*part)(g);
        frame.Finish();
        const auto drawn = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        const double drawTime = std::chrono::duration<double>(drawn - start).count();
        state.SetIterationTime(drawTime);
        drawSeconds += drawTime;
        copySeconds += std::chrono::duration<double>(copied - drawn).count();
    }
    const double iterations = double(state.iterations());
    state.counters["memcpy_us"] = copySeconds * 1e6 / iterations;
    state.counters["x_memcpy"] = copySeconds > 0 ? drawSeconds / copySeconds : 0;
}

void Configure(benchmark::internal::Benchmark* bench)
{
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(RunPart, Background, &Frame::Background, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, AlphaSprites64, &Frame::Sprites, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, AdditiveParticles200, &Frame::Particles, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, Rotated20, &Frame::Rotated, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, FilteredStretch300x200, &Frame::Stretch, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, BoardCells100, &Frame::Cells, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, ScreenOfText, &Frame::Text, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, BusyFrame, &Frame::Busy, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, BusyFrameWithCells, &Frame::BusyWithCells, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, WholeFrame, &Frame::Whole, false)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, WholeFrame3D, &Frame::Whole, true)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, AlphaSprites64_3D, &Frame::Sprites, true)->Apply(Configure);
BENCHMARK_CAPTURE(RunPart, BoardCells100_3D, &Frame::Cells, true)->Apply(Configure);

} // namespace
