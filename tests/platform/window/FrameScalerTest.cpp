/*
 * Checks FrameScaler, which places a frame in a client area as large as its proportions allow and
 * centres it, then copies frame pixels into client memory by nearest sample. Fit sets the
 * placement; Placement gives it, and ClientArea maps a rectangle of the frame to the client pixels
 * it touches. Scale draws a client rectangle, reading from the whole frame and writing through a
 * byte pointer at that rectangle's top-left with a row stride in bytes; its last argument appears
 * in the top byte of each pixel written. The parameterised cases compare partial redraws of random
 * changed areas with a full redraw.
 */
#include "platform/window/FrameScaler.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <vector>

namespace
{

using platform::FrameScaler;
using platform::Rect;

struct FitCase
{
    const char* name;
    int frameWidth, frameHeight, clientWidth, clientHeight;
    // The expected placement; the same rectangle is expected from ClientArea of the whole frame.
    Rect placement;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameScalerFit : public testing::TestWithParam<FitCase>
{
protected:
    // Frame pixels that no two places share.
    std::vector<uint32_t> Frame(uint32_t stamp) const
    {
        const FitCase& c = GetParam();
        std::vector<uint32_t> frame(size_t(c.frameWidth) * size_t(c.frameHeight));
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = uint32_t(i * 2654435761u + stamp) & 0xFFFFFFu;
        return frame;
    }

    // The whole client area drawn anew from the frame.
    std::vector<uint32_t> Whole(const FrameScaler& scaler, const std::vector<uint32_t>& frame) const
    {
        const FitCase& c = GetParam();
        // The filler lies outside the placement; both redraws being compared leave it alone, so
        // the bars compare equal.
        std::vector<uint32_t> client(size_t(c.clientWidth) * size_t(c.clientHeight), 0xDEAD);
        Draw(scaler, frame, scaler.Placement(), client);
        return client;
    }

    // The pointer is moved to the area's top-left, and the stride is width × 4 bytes because each
    // client pixel is one uint32_t.
    void Draw(const FrameScaler& scaler, const std::vector<uint32_t>& frame, const Rect& area,
              std::vector<uint32_t>& client) const
    {
        const int width = GetParam().clientWidth;
        scaler.Scale(frame.data(), area,
                     reinterpret_cast<uint8_t*>(client.data() + size_t(area.y) * size_t(width) +
                                                size_t(area.x)),
                     width * 4, 0);
    }
};

// The frame is as large as fits with its proportions, centred.
TEST_P(FrameScalerFit, PlacesTheFrameCentredAtItsProportions)
{
    const FitCase& c = GetParam();
    FrameScaler scaler;
    scaler.Fit(c.frameWidth, c.frameHeight, c.clientWidth, c.clientHeight);
    EXPECT_EQ(scaler.Placement(), c.placement);
    EXPECT_EQ(scaler.ClientArea(Rect{0, 0, c.frameWidth, c.frameHeight}), c.placement);
}

// Every client pixel shows the frame pixel under its centre.
TEST_P(FrameScalerFit, EachClientPixelShowsTheFramePixelUnderItsCentre)
{
    const FitCase& c = GetParam();
    FrameScaler scaler;
    scaler.Fit(c.frameWidth, c.frameHeight, c.clientWidth, c.clientHeight);
    const std::vector<uint32_t> frame = Frame(0);
    const std::vector<uint32_t> client = Whole(scaler, frame);
    const Rect place = scaler.Placement();
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x)
        {
            // For UnevenEnlargement, 40 frame columns over 102 client ones: client x 2 gives 2.5 ×
            // 40 / 102 = 0.98, frame column 0, and x 3 gives 1.37, frame column 1.
            const double fx = (x + 0.5) * c.frameWidth / place.width;
            const double fy = (y + 0.5) * c.frameHeight / place.height;
            ASSERT_EQ(client[size_t(place.y + y) * size_t(c.clientWidth) + size_t(place.x + x)],
                      frame[size_t(fy) * size_t(c.frameWidth) + size_t(fx)])
                << "client pixel " << x << ", " << y << " of the placement";
        }
}

// A changed part scaled alone into the last picture gives what scaling the whole new
// frame gives, and touches only the client pixels that ClientArea names.
TEST_P(FrameScalerFit, AChangedPartScaledAloneLeavesNoSeam)
{
    const FitCase& c = GetParam();
    FrameScaler scaler;
    scaler.Fit(c.frameWidth, c.frameHeight, c.clientWidth, c.clientHeight);
    const std::vector<uint32_t> before = Frame(0);
    // The fixed seed makes the 40 rounds the same on each run.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round)
    {
        std::uniform_int_distribution<int> x(0, c.frameWidth - 1), y(0, c.frameHeight - 1);
        const int left = x(random), top = y(random);
        // Width and height are drawn so the changed area never runs past the frame.
        std::uniform_int_distribution<int> w(1, c.frameWidth - left), h(1, c.frameHeight - top);
        const Rect changed{left, top, w(random), h(random)};
        std::vector<uint32_t> after = before;
        for (int row = changed.y; row < changed.Bottom(); ++row)
            for (int column = changed.x; column < changed.Right(); ++column)
                after[size_t(row) * size_t(c.frameWidth) + size_t(column)] ^= 0x808080u;

        std::vector<uint32_t> client = Whole(scaler, before);
        const std::vector<uint32_t> untouched = client;
        // Redrawing only this area must match a full redraw, so ClientArea has to cover every
        // client pixel whose sample lies in the changed area.
        const Rect area = scaler.ClientArea(changed);
        Draw(scaler, after, area, client);
        ASSERT_EQ(client, Whole(scaler, after))
            << "frame area " << changed.x << ", " << changed.y << ", " << changed.width << " x "
            << changed.height;
        for (int row = 0; row < c.clientHeight; ++row)
            for (int column = 0; column < c.clientWidth; ++column)
                if (!area.Contains(Rect{column, row, 1, 1}))
                {
                    const size_t at = size_t(row) * size_t(c.clientWidth) + size_t(column);
                    ASSERT_EQ(client[at], untouched[at]) << column << ", " << row;
                }
    }
}

// UnevenEnlargement: 103 / 40 = 2.575 against 77 / 30 = 2.567, so height 77 sets the scale and the
// width is 40 × 77 / 30 = 102.7, cut to 102. Shrunk: 50 / 80 = 0.625 gives a height of 37.5, cut
// to 37 and placed at y (40 - 37) / 2 = 1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameScalerFit,
    testing::Values(FitCase{"Same", 64, 48, 64, 48, Rect{0, 0, 64, 48}},
                    FitCase{"FiveQuartersWithBarsAboveAndBelow", 64, 48, 80, 64,
                            Rect{0, 2, 80, 60}},
                    FitCase{"WideDesktopBarsAtTheSides", 64, 48, 120, 54, Rect{24, 0, 72, 54}},
                    FitCase{"UnevenEnlargement", 40, 30, 103, 77, Rect{0, 0, 102, 77}},
                    FitCase{"Shrunk", 80, 60, 50, 40, Rect{0, 1, 50, 37}},
                    FitCase{"Doubled", 20, 15, 40, 30, Rect{0, 0, 40, 30}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// 1024 x 768 on the 1280 x 1024 desktop the game is measured on: five client pixels for
// every four frame pixels, with the third frame column and row shown twice.
TEST(FrameScaler, FiveQuartersRepeatTheThirdOfEveryFourPixels)
{
    FrameScaler scaler;
    scaler.Fit(1024, 768, 1280, 1024);
    // 1280 / 1024 = 1.25 sets the scale, giving a height of 960, centred at (1024 - 960) / 2 = 32.
    EXPECT_EQ(scaler.Placement(), (Rect{0, 32, 1280, 960}));
    std::vector<uint32_t> frame(size_t(1024) * 768);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint32_t(i);
    std::vector<uint32_t> row(5);
    // Draws client columns 0 to 4 of row 32, the first placed row, into a 5-pixel buffer with a
    // 20-byte stride. Client x 2 samples 2.5 × 0.8 = 2.0, x 3 samples 2.8 and x 4 samples 3.6, so
    // frame column 2 appears twice.
    scaler.Scale(frame.data(), Rect{0, 32, 5, 1}, reinterpret_cast<uint8_t*>(row.data()), 20,
                 0xFF000000u);
    EXPECT_EQ(row, (std::vector<uint32_t>{0xFF000000u, 0xFF000001u, 0xFF000002u, 0xFF000002u,
                                          0xFF000003u}));
    // Frame pixel (2, 2) fills client columns 2 and 3 and rows 34 and 35, because both of them
    // sample it.
    EXPECT_EQ(scaler.ClientArea(Rect{2, 2, 1, 1}), (Rect{2, 34, 2, 2}));
    // Frame columns 4 to 7 become client columns 5 to 9, and frame rows 0 to 3 become client rows
    // 32 to 36.
    EXPECT_EQ(scaler.ClientArea(Rect{4, 0, 4, 4}), (Rect{5, 32, 5, 5}));
}

} // namespace
