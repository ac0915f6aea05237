// The surface drawing a frame spends most of its time in (opaque copy, alpha-blended sprite,
// additive particle, tinted blit, a 30-degree rotation and filtered and nearest 2x stretches) on
// 32-bit XRGB and 16-bit 565 surfaces, at 1024 x 768 and at sprite size, each timed in the same
// iterations beside a memcpy of the same bytes (the destination's pixels at its depth) and beside
// pixman's composite of the same operation: "x_memcpy" and "x_pixman" are how many copies or
// composites one drawing costs.
#include "BenchOwner.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/DrawMode.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <pixman.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Dudi::Color;
using Dudi::DDImage;
using Dudi::MemoryImage;
using Dudi::Rect;

using bench::BenchOwner;
using bench::kScreenHeight;
using bench::kScreenWidth;

// A windowed display on a headless desktop of the depth; its surfaces have padded rows.
class Display
{
public:
    explicit Display(int depth)
        : mHost(Settings(depth)),
          mWindow(platform::Window::Create("bench", kScreenWidth, kScreenHeight, 0, 0, false)),
          mDisplay(mOwner, nullptr, mHost)
    {
        mDisplay.Init(mWindow.get(), true);
    }

    // An opaque surface image of the size, its surface made.
    std::unique_ptr<DDImage> Surface(int width, int height)
    {
        auto image = std::make_unique<DDImage>(&mDisplay);
        const std::vector<uint32_t> background(size_t(width) * size_t(height), 0xFF204060);
        image->SetBits(background.data(), width, height);
        image->GetSurface();
        return image;
    }

private:
    static platform::HeadlessDisplayHost::Settings Settings(int depth)
    {
        platform::HeadlessDisplayHost::Settings settings;
        settings.desktopWidth = 1280;
        settings.desktopHeight = 1024;
        settings.desktopFormat = platform::PixelFormat::ForDepth(depth);
        settings.framesKept = 1;
        return settings;
    }

    platform::HeadlessDisplayHost mHost;
    std::unique_ptr<platform::Window> mWindow;
    BenchOwner mOwner;
    Dudi::DDInterface mDisplay;
};

enum class Source
{
    Opaque, // alpha 255 everywhere
    Alpha,  // alpha rising across each row from 0 to 255
};

std::vector<uint32_t> SourceWords(int width, int height, Source kind)
{
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t colour = uint32_t((x * 7 + y * 13) * 0x010305) & 0xFFFFFF;
            const uint32_t alpha = kind == Source::Alpha ? uint32_t(x * 255 / (width - 1)) : 255;
            words[size_t(y) * size_t(width) + size_t(x)] = alpha << 24 | colour;
        }
    return words;
}

// The same pixels premultiplied, as pixman composites them.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& words)
{
    std::vector<uint32_t> out;
    for (uint32_t word : words)
    {
        const uint32_t alpha = word >> 24;
        const auto channel = [&](int shift)
        { return ((word >> shift & 0xFF) * alpha / 255) << shift; };
        out.push_back(alpha << 24 | channel(16) | channel(8) | channel(0));
    }
    return out;
}

// A pixman image over its own pixels.
class PixmanImage
{
public:
    PixmanImage(pixman_format_code_t format, int width, int height, int bytesPerPixel)
        : mStride((width * bytesPerPixel + 3) / 4 * 4),
          mPixels(size_t(mStride) * size_t(height) / 4 + 1, 0xFF204060),
          mImage(pixman_image_create_bits(format, width, height, mPixels.data(), mStride))
    {
    }
    PixmanImage(const std::vector<uint32_t>& premultiplied, int width, int height)
        : mStride(width * 4), mPixels(premultiplied),
          mImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, mPixels.data(), mStride))
    {
    }
    ~PixmanImage() { pixman_image_unref(mImage); }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;

    pixman_image_t* Get() const { return mImage; }

private:
    int mStride;
    std::vector<uint32_t> mPixels;
    pixman_image_t* mImage;
};

PixmanImage PixmanDest(int depth, int width, int height)
{
    return depth == 16 ? PixmanImage(PIXMAN_r5g6b5, width, height, 2)
                       : PixmanImage(PIXMAN_x8r8g8b8, width, height, 4);
}

// Times one drawing, one copy of the same bytes and one pixman composite per iteration and
// reports the drawing as the iteration time, so that all three see the same caches and load.
template <typename Draw, typename Composite>
void RunBeside(benchmark::State& state, size_t bytes, Draw draw, Composite composite)
{
    std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes);
    double drawSeconds = 0;
    double copySeconds = 0;
    double pixmanSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        draw();
        const auto drawn = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        composite();
        const auto composited = Clock::now();
        const double drawTime = std::chrono::duration<double>(drawn - start).count();
        state.SetIterationTime(drawTime);
        drawSeconds += drawTime;
        copySeconds += std::chrono::duration<double>(copied - drawn).count();
        pixmanSeconds += std::chrono::duration<double>(composited - copied).count();
    }
    const double iterations = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["memcpy_us"] = copySeconds * 1e6 / iterations;
    state.counters["pixman_us"] = pixmanSeconds * 1e6 / iterations;
    state.counters["x_memcpy"] = copySeconds > 0 ? drawSeconds / copySeconds : 0;
    state.counters["x_pixman"] = pixmanSeconds > 0 ? drawSeconds / pixmanSeconds : 0;
}

// A blit of a whole source of the size onto a surface of the same size, beside pixman's
// composite of the premultiplied source with the operator and the mask (null: none).
void Blit(benchmark::State& state, Source kind, const Color& color, int mode, pixman_op_t op,
          pixman_image_t* mask)
{
    const int depth = int(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    Display display(depth);
    auto dest = display.Surface(width, height);
    const std::vector<uint32_t> words = SourceWords(width, height, kind);
    MemoryImage source(nullptr);
    source.SetBits(words.data(), width, height);
    const Rect all(0, 0, width, height);

    const PixmanImage pixmanSource(Premultiplied(words), width, height);
    const PixmanImage pixmanDest = PixmanDest(depth, width, height);
    RunBeside(
        state, size_t(width) * size_t(height) * size_t(depth / 8),
        [&] { dest->Blt(&source, 0, 0, all, color, mode); },
        [&]
        {
            pixman_image_composite32(op, pixmanSource.Get(), mask, pixmanDest.Get(), 0, 0, 0, 0, 0,
                                     0, width, height);
        });
}

void OpaqueCopy(benchmark::State& state)
{
    Blit(state, Source::Opaque, Color::White, Dudi::DRAWMODE_NORMAL, PIXMAN_OP_SRC, nullptr);
}

void AlphaSprite(benchmark::State& state)
{
    Blit(state, Source::Alpha, Color::White, Dudi::DRAWMODE_NORMAL, PIXMAN_OP_OVER, nullptr);
}

void AdditiveParticle(benchmark::State& state)
{
    Blit(state, Source::Alpha, Color::White, Dudi::DRAWMODE_ADDITIVE, PIXMAN_OP_ADD, nullptr);
}

// Tinted by an orange of alpha 200: pixman multiplies by the premultiplied colour as a
// component-alpha mask.
void TintedBlit(benchmark::State& state)
{
    const Color tint(255, 160, 80, 200);
    const auto scaled = [&](int channel) { return uint16_t(channel * tint.mAlpha / 255 * 257); };
    const pixman_color_t colour = {scaled(tint.mRed), scaled(tint.mGreen), scaled(tint.mBlue),
                                   uint16_t(tint.mAlpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
    pixman_image_set_component_alpha(mask, 1);
    Blit(state, Source::Alpha, tint, Dudi::DRAWMODE_NORMAL, PIXMAN_OP_OVER, mask);
    pixman_image_unref(mask);
}

// A source of the size turned by 30 degrees about its middle onto the middle of a 1024 x 768
// surface, filtered; pixman composites it with the inverse transform and its bilinear filter.
void Rotated30(benchmark::State& state)
{
    const int depth = int(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    Display display(depth);
    auto dest = display.Surface(kScreenWidth, kScreenHeight);
    const std::vector<uint32_t> words = SourceWords(width, height, Source::Alpha);
    MemoryImage source(nullptr);
    source.SetBits(words.data(), width, height);
    const double angle = std::acos(-1.0) / 6;
    const float x = float(kScreenWidth - width) / 2;
    const float y = float(kScreenHeight - height) / 2;
    const float centreX = float(width) / 2;
    const float centreY = float(height) / 2;
    const Rect screen(0, 0, kScreenWidth, kScreenHeight);

    // Destination pixel (X, Y) reads source (c (X - x - cx) - s (Y - y - cy) + cx,
    // s (X - x - cx) + c (Y - y - cy) + cy), as the surface's inverse mapping does.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    pixman_transform_t transform;
    transform.matrix[0][0] = pixman_double_to_fixed(c);
    transform.matrix[0][1] = pixman_double_to_fixed(-s);
    transform.matrix[0][2] =
        pixman_double_to_fixed(-c * (x + centreX) + s * (y + centreY) + centreX);
    transform.matrix[1][0] = pixman_double_to_fixed(s);
    transform.matrix[1][1] = pixman_double_to_fixed(c);
    transform.matrix[1][2] =
        pixman_double_to_fixed(-s * (x + centreX) - c * (y + centreY) + centreY);
    transform.matrix[2][0] = 0;
    transform.matrix[2][1] = 0;
    transform.matrix[2][2] = pixman_fixed_1;
    const PixmanImage pixmanSource(Premultiplied(words), width, height);
    pixman_image_set_transform(pixmanSource.Get(), &transform);
    pixman_image_set_filter(pixmanSource.Get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const PixmanImage pixmanDest = PixmanDest(depth, kScreenWidth, kScreenHeight);
    Dudi::DoubleRect box;
    MemoryImage::GetRotatedBounds(x, y, Rect(0, 0, width, height), screen, box, centreX, centreY,
                                  angle);
    const int left = int(box.mX);
    const int top = int(box.mY);

    RunBeside(
        state, size_t(width) * size_t(height) * size_t(depth / 8),
        [&]
        {
            dest->BltRotated(&source, x, y, Rect(0, 0, width, height), screen, Color::White,
                             Dudi::DRAWMODE_NORMAL, angle, centreX, centreY);
        },
        [&]
        {
            pixman_image_composite32(PIXMAN_OP_OVER, pixmanSource.Get(), nullptr, pixmanDest.Get(),
                                     left, top, 0, 0, left, top, int(box.mWidth), int(box.mHeight));
        });
}

// A source of half the size stretched to twice its size over a surface of the size,
// filtered or nearest-pixel; pixman composites it with the inverse scale and the filter.
void Stretch2x(benchmark::State& state, bool filtered)
{
    const int depth = int(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    Display display(depth);
    auto dest = display.Surface(width, height);
    const int sourceWidth = width / 2;
    const int sourceHeight = height / 2;
    const std::vector<uint32_t> words = SourceWords(sourceWidth, sourceHeight, Source::Alpha);
    MemoryImage source(nullptr);
    source.SetBits(words.data(), sourceWidth, sourceHeight);
    const Rect all(0, 0, width, height);

    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(0.5),
                                pixman_double_to_fixed(0.5));
    const PixmanImage pixmanSource(Premultiplied(words), sourceWidth, sourceHeight);
    pixman_image_set_transform(pixmanSource.Get(), &transform);
    pixman_image_set_filter(pixmanSource.Get(),
                            filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    const PixmanImage pixmanDest = PixmanDest(depth, width, height);
    RunBeside(
        state, size_t(width) * size_t(height) * size_t(depth / 8),
        [&]
        {
            dest->StretchBlt(&source, all, Rect(0, 0, sourceWidth, sourceHeight), all, Color::White,
                             Dudi::DRAWMODE_NORMAL, !filtered);
        },
        [&]
        {
            pixman_image_composite32(PIXMAN_OP_OVER, pixmanSource.Get(), nullptr, pixmanDest.Get(),
                                     0, 0, 0, 0, 0, 0, width, height);
        });
}

void FilteredStretch2x(benchmark::State& state)
{
    Stretch2x(state, true);
}

void NearestStretch2x(benchmark::State& state)
{
    Stretch2x(state, false);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int depth : {32, 16})
        bench->Args({depth, kScreenWidth, kScreenHeight})
            ->Args({depth, 128, 128})
            ->Args({depth, 64, 64});
    // Each iteration also copies and composites beside the drawing, up to a few times its
    // time, so the drawing's own share of a case is kept short to let every case run in
    // a few seconds at most.
    bench->ArgNames({"bits", "w", "h"})
        ->UseManualTime()
        ->MinTime(0.2)
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(OpaqueCopy)->Apply(Sizes);
BENCHMARK(AlphaSprite)->Apply(Sizes);
BENCHMARK(AdditiveParticle)->Apply(Sizes);
BENCHMARK(TintedBlit)->Apply(Sizes);
BENCHMARK(Rotated30)->Apply(Sizes);
BENCHMARK(FilteredStretch2x)->Apply(Sizes);
BENCHMARK(NearestStretch2x)->Apply(Sizes);

} // namespace
