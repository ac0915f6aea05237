// A 40-character line of text drawn onto an opaque memory image with an image font
// (made by the font generator at 20 pixels: plain, and with outline and shadow layers)
// and with a system font of the same size, each beside a memcpy of the pixels the line
// covers (its measured width times the font's height), timed in the same iterations:
// "memcpy_us" is the copy's time and "x_memcpy" how many copies one line costs.
#include "FontGenerator.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/FontHost.h"
#include "resources/ImageFont.h"
#include "resources/ImageLib.h"
#include "resources/SysFont.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Dudi::Color;
using Dudi::Font;
using Dudi::Graphics;
using Dudi::MemoryImage;

#define DUDI_BENCH_LINE L"Sea stars drift past the coral bazaar!!!"
static_assert(sizeof(DUDI_BENCH_LINE) / sizeof(wchar_t) == 41, "forty characters");
const std::wstring kLine = DUDI_BENCH_LINE;

class FileFontHost : public Dudi::FontHost
{
public:
    MemoryImage* LoadImageFile(const std::string& fileName, bool commitBits) override
    {
        std::unique_ptr<Dudi::ImageLib::Image> file = Dudi::ImageLib::GetImage(fileName, true);
        if (!file)
            return nullptr;
        auto* image = new MemoryImage(nullptr);
        image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), commitBits);
        return image;
    }
    void ShowFatalError(const std::string& text) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

// The generated fonts, made once in a folder of their own and removed at exit.
class GeneratedFonts
{
public:
    GeneratedFonts()
    {
        mFolder = std::filesystem::temp_directory_path() /
                  ("dudi-bench-fonts-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(mFolder);
        Make("Plain", false);
        Make("Layered", true);
    }
    ~GeneratedFonts()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    std::string Descriptor(const char* name) const { return (mFolder / name).string() + ".txt"; }

private:
    void Make(const char* name, bool layered)
    {
        Dudi::FontGenOptions options;
        options.mFace = "DejaVu Sans";
        options.mPixelSize = 20;
        options.mOutline = layered ? 2 : 0;
        options.mShadow = layered;
        options.mOutput = (mFolder / name).string();
        std::string error;
        if (!Dudi::GenerateImageFont(options, error))
            std::fprintf(stderr, "fontgen: %s\n", error.c_str());
    }

    std::filesystem::path mFolder;
};

const GeneratedFonts& Fonts()
{
    static const GeneratedFonts fonts;
    return fonts;
}

// Times `reps` lines and `reps` copies of the covered bytes per iteration, interleaved,
// and reports the line as the iteration time.
void DrawBeside(benchmark::State& state, Font& font)
{
    MemoryImage dest(nullptr);
    std::vector<uint32_t> background(1024 * 64, 0xFF204060);
    dest.SetBits(background.data(), 1024, 64, true);
    dest.SetImageMode(false, false);
    Graphics g(&dest);
    const int width = font.StringWidth(kLine);
    const size_t bytes = size_t(width) * size_t(font.GetHeight()) * sizeof(uint32_t);
    std::vector<uint32_t> from(bytes / 4, 0x12345678);
    std::vector<uint32_t> to(bytes / 4);
    if (width <= 0 || width > 1024)
    {
        state.SkipWithError("the line does not fit");
        return;
    }
    const int reps = 16;
    double drawSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (int i = 0; i < reps; ++i)
            font.DrawString(&g, 0, font.GetAscent() + 4, kLine, Color(250, 240, 200), g.mClipRect);
        const auto middle = Clock::now();
        for (int i = 0; i < reps; ++i)
        {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        }
        const auto end = Clock::now();
        const double drawTime = std::chrono::duration<double>(middle - start).count() / reps;
        state.SetIterationTime(drawTime);
        drawSeconds += drawTime;
        copySeconds += std::chrono::duration<double>(end - middle).count() / reps;
    }
    state.counters["pixels"] = double(bytes / 4);
    state.counters["memcpy_us"] = copySeconds * 1e6 / double(state.iterations());
    state.counters["x_memcpy"] = copySeconds > 0 ? drawSeconds / copySeconds : 0;
}

void ImageFontPlain(benchmark::State& state)
{
    FileFontHost host;
    Dudi::ImageFont font(&host, Fonts().Descriptor("Plain"));
    DrawBeside(state, font);
}

void ImageFontOutlineAndShadow(benchmark::State& state)
{
    FileFontHost host;
    Dudi::ImageFont font(&host, Fonts().Descriptor("Layered"));
    DrawBeside(state, font);
}

void SystemFont(benchmark::State& state)
{
    Dudi::SysFont font("Arial", 15);
    DrawBeside(state, font);
}

} // namespace

BENCHMARK(ImageFontPlain)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ImageFontOutlineAndShadow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SystemFont)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
