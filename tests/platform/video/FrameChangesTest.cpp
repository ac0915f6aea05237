#include "platform/video/FrameChanges.h"

#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

namespace
{

using platform::Rect;

struct ChangeCase
{
    const char* name;
    // Pixels (x, y) that differ between the two frames.
    std::vector<std::pair<int, int>> changed;
    Rect expected;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameChangesTest : public testing::TestWithParam<ChangeCase>
{
};

constexpr int kWidth = 37;
constexpr int kHeight = 11;

// The area covers exactly the changed pixels, whether they sit at the frame's edges, in
// one row, or scattered so that no single row spans the area.
TEST_P(FrameChangesTest, CoversExactlyTheChangedPixels)
{
    std::vector<uint32_t> before(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    std::vector<uint32_t> after = before;
    for (const auto& [x, y] : GetParam().changed)
        after[size_t(y) * kWidth + size_t(x)] ^= 0x00010000u;
    EXPECT_EQ(platform::ChangedArea(before.data(), after.data(), kWidth, kHeight),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameChangesTest,
    testing::Values(ChangeCase{"Alike", {}, Rect{}},
                    ChangeCase{"TopLeftPixel", {{0, 0}}, Rect{0, 0, 1, 1}},
                    ChangeCase{"BottomRightPixel", {{36, 10}}, Rect{36, 10, 1, 1}},
                    ChangeCase{"WholeRow", {{0, 4}, {36, 4}}, Rect{0, 4, 37, 1}},
                    ChangeCase{"Scattered", {{30, 1}, {5, 6}, {12, 9}}, Rect{5, 1, 26, 9}},
                    ChangeCase{"Corners", {{0, 0}, {36, 10}}, Rect{0, 0, 37, 11}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Only the alpha byte differing is a change too: the window shows what the frame holds.
TEST(FrameChanges, AnAlphaChangeCounts)
{
    const std::vector<uint32_t> before = {0xFF102030, 0xFF405060};
    const std::vector<uint32_t> after = {0xFF102030, 0x7F405060};
    EXPECT_EQ(platform::ChangedArea(before.data(), after.data(), 2, 1), (Rect{1, 0, 1, 1}));
}

} // namespace
