/*
 * Compares a rendered frame with a stored golden image. The frame is made opaque and written at
 * full size for review, then shrunk by averaging 4x4 blocks. The small frame is then either saved
 * as the new golden image or compared channel by channel against the stored one, allowing a few
 * pixels to differ by more than 8.
 */
#include "GoldenFrame.h"

#include "resources/ImageLib.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support
{

namespace
{

constexpr int kScale = 4;

// Each channel averaged over squares of kScale pixels.
std::unique_ptr<Dudi::ImageLib::Image> Shrink(const Dudi::ImageLib::Image& frame)
{
    auto small = std::make_unique<Dudi::ImageLib::Image>();
    // Integer division drops edge rows and columns that do not fill a whole block: a 642x481 frame
    // gives 160x120.
    small->Create(frame.mWidth / kScale, frame.mHeight / kScale);
    for (int y = 0; y < small->mHeight; ++y)
    {
        for (int x = 0; x < small->mWidth; ++x)
        {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kScale; ++dy)
            {
                for (int dx = 0; dx < kScale; ++dx)
                {
                    // Reads row y*4+dy, column x*4+dx of the full frame.
                    const uint32_t pixel =
                        frame.mBits[(y * kScale + dy) * frame.mWidth + x * kScale + dx];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += pixel >> (c * 8) & 0xFF;
                }
            }
            uint32_t average = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                average |= (sum[c] / (kScale * kScale)) << (c * 8);
            small->mBits[y * small->mWidth + x] = average;
        }
    }
    return small;
}

} // namespace

void ExpectGoldenFrame(const uint32_t* bits, int width, int height, const std::string& goldenPath,
                       const std::string& reviewPath)
{
    Dudi::ImageLib::Image frame;
    frame.Create(width, height);
    for (int i = 0; i < width * height; ++i)
        frame.mBits[i] = bits[i] | 0xFF000000u;
    std::filesystem::create_directories(std::filesystem::path(reviewPath).parent_path());
    Dudi::ImageLib::WritePNGImage(reviewPath, frame);

    const auto small = Shrink(frame);
    const char* update = std::getenv("DUDI_UPDATE_GOLDEN");
    // Only the exact value "1" switches to updating; the comparison is then skipped entirely.
    if (update != nullptr && std::string(update) == "1")
    {
        ASSERT_TRUE(Dudi::ImageLib::WritePNGImage(goldenPath, *small));
        return;
    }
    const auto expected = Dudi::ImageLib::ReadPNGImage(goldenPath);
    ASSERT_NE(expected, nullptr) << goldenPath;
    // The sizes must match before the loop indexes both images by the same position.
    ASSERT_EQ(expected->mWidth, small->mWidth);
    ASSERT_EQ(expected->mHeight, small->mHeight);
    int differing = 0;
    int worst = 0;
    for (int i = 0; i < small->mWidth * small->mHeight; ++i)
    {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
        {
            const int a = int(small->mBits[i] >> (c * 8) & 0xFF);
            const int b = int(expected->mBits[i] >> (c * 8) & 0xFF);
            largest = std::max(largest, std::abs(a - b));
        }
        worst = std::max(worst, largest);
        // A pixel counts as differing when its worst channel is off by more than 8.
        differing += largest > 8 ? 1 : 0;
    }
    // One pixel in 2000 may differ, rounded down: a 160x120 small frame allows 9.
    EXPECT_LE(differing, small->mWidth * small->mHeight / 2000)
        << goldenPath << ": pixels of the quarter-size frame off by more than 8; worst " << worst;
}

} // namespace testing_support
