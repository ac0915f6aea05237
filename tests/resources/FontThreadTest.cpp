// Fonts where threads meet: system fonts are made on the loading thread while the
// primary thread makes its own, and every image font draw shares one glyph pool.
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/FontData.h"
#include "resources/ImageFont.h"
#include "resources/SysFont.h"
#include "support/FontTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using Dudi::Color;
using Dudi::Graphics;
using Dudi::ImageFont;
using Dudi::MemoryImage;
using Dudi::Rect;

TEST(FontThreads, SystemFontsAreFoundAndMeasuredOnTwoThreadsAtOnce)
{
    // Builds four system fonts, alternating Tahoma and Arial at sizes 9 to 12, and appends each
    // measured width. Each caller passes its own vector, so the two threads share no results.
    auto measure = [](std::vector<int>& widths)
    {
        for (int i = 0; i < 4; ++i)
        {
            Dudi::SysFont font(i % 2 ? "Arial" : "Tahoma", 9 + i);
            widths.push_back(font.StringWidth(L"Loading the shoal"));
        }
    };
    std::vector<int> loader;
    std::vector<int> primary;
    // The loading thread runs the same sequence at the same time as the primary thread below.
    std::thread thread(measure, std::ref(loader));
    measure(primary);
    thread.join();
    // Equal lists show that building and measuring fonts on one thread did not change the other's
    // results.
    EXPECT_EQ(loader, primary);
    // Guards against both threads agreeing on zero widths.
    EXPECT_GT(primary[0], 0);
}

TEST(FontThreads, ImageFontDrawsOnTwoThreadsGiveWhatOneThreadGives)
{
    testing_support::TempFolder folder;
    std::vector<uint32_t> pixels(8 * 4, 0xFFFFFFFF);
    fonttest::WritePng(folder.Path() + "glyphs.png", 8, 4, pixels);
    // The copied layer Under is offset (1, 1) with base order -1, so each draw places glyphs from
    // two layers.
    const std::string descriptor =
        folder.Write("font.txt", "CreateLayer Main; LayerSetImage Main 'glyphs.png';\n"
                                 "LayerSetImageMap Main ('a' 'b') ((0 0 3 4) (3 0 5 2));\n"
                                 "LayerSetCharWidths Main ('a' 'b') (4 6); LayerSetAscent Main 4;\n"
                                 "CreateLayerFrom Under Main; LayerSetOffset Under (1 1);\n"
                                 "LayerSetBaseOrder Under -1;");
    fonttest::TestFontHost host;
    ImageFont first(&host, descriptor);
    // Two fonts from one descriptor, one per thread, each drawing a different string.
    ImageFont second(&host, descriptor);
    ASSERT_TRUE(first.mFontData->mInitialized);

    // Each round draws onto a fresh 80 x 8 canvas and keeps only the last round's pixels, so any
    // disturbance in any round up to the last shows up.
    auto draw = [](ImageFont& font, const std::wstring& text, int times)
    {
        std::vector<uint32_t> last;
        for (int i = 0; i < times; ++i)
        {
            MemoryImage canvas(nullptr);
            canvas.Create(80, 8);
            Graphics g(&canvas);
            font.DrawString(&g, 0, 4, text, Color(200, 90, 30), Rect());
            last.assign(canvas.GetBits(), canvas.GetBits() + 80 * 8);
        }
        return last;
    };
    // Single-threaded reference drawings, made before any second thread exists.
    const std::vector<uint32_t> expectedFirst = draw(first, L"abab", 1);
    const std::vector<uint32_t> expectedSecond = draw(second, L"bbaab", 1);
    std::vector<uint32_t> onThread;
    // Forty rounds on each thread overlap so that both threads use the shared glyph pool at once.
    std::thread thread([&] { onThread = draw(first, L"abab", 40); });
    const std::vector<uint32_t> onPrimary = draw(second, L"bbaab", 40);
    thread.join();
    EXPECT_EQ(onThread, expectedFirst);
    EXPECT_EQ(onPrimary, expectedSecond);
}

} // namespace
