// Every text the dialogs write in their own colours reads on the picture behind it: in
// the band where the text stands, each opaque pixel of the picture differs from the
// text colour by a contrast ratio of 4.5:1 or more (relative luminance of sRGB, as the
// web's accessibility guidelines measure it).
#include "resources/ImageLib.h"
#include "support/Contrast.h"
#include "support/ScopedWorkingFolder.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace
{

struct TextOnArt
{
    const char* name;
    const char* picture;          // without ".png"
    uint32_t text;                // 0xRRGGBB
    int left, top, right, bottom; // the text's band, in the picture's pixels
};

class TextContrast : public testing::TestWithParam<TextOnArt>
{
protected:
    testing_support::ScopedWorkingFolder mWorking{DUDI_DATA_ROOT};
};

TEST_P(TextContrast, ReadsOnThePictureBehindIt)
{
    const TextOnArt& c = GetParam();
    const auto picture = Dudi::ImageLib::GetImage(c.picture, false);
    ASSERT_TRUE(picture) << c.picture;
    ASSERT_LE(c.right, picture->GetWidth());
    ASSERT_LE(c.bottom, picture->GetHeight());
    double worst = 100;
    int opaque = 0;
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x)
        {
            const uint32_t pixel = picture->GetBits()[y * picture->GetWidth() + x];
            if ((pixel >> 24) < 250)
                continue;
            ++opaque;
            worst = std::min(worst, testing_support::Contrast(pixel & 0xFFFFFF, c.text));
        }
    EXPECT_GT(opaque, (c.right - c.left) * (c.bottom - c.top) / 2) << "the band is not on the art";
    EXPECT_GE(worst, 4.5);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TextContrast,
    testing::Values(
        // The close and exit questions, and the delete question's two lines.
        TextOnArt{"ExitBody", "images/dialogs/exit", 0x000000, 25, 95, 415, 170},
        // The create dialog's name field, its prompt and the name-taken line.
        TextOnArt{"CreateBody", "images/dialogs/create_user", 0x000000, 30, 85, 410, 205},
        TextOnArt{"LoseBody", "images/dialogs/lose", 0x000000, 30, 60, 410, 225},
        TextOnArt{"StatsTitle", "images/dialogs/stats", 0x2D19E6, 120, 75, 480, 118},
        TextOnArt{"StatsRows", "images/dialogs/stats", 0x000000, 60, 140, 540, 225},
        // The names in the profile list.
        TextOnArt{"ProfileNames", "images/dialogs/profiles", 0x000000, 35, 70, 405, 266},
        TextOnArt{"OptionLabels", "images/dialogs/settings", 0x000000, 40, 60, 400, 300},
        // The selected profile's name, in the list's white on the selection line.
        TextOnArt{"SelectedProfile", "images/dialogs/selection_line", 0xFFFFFF, 20, 6, 280, 24},
        // The boards' score and oxygen labels on their plate.
        TextOnArt{"HudLabel", "images/hud/plate", 0x0017A5, 10, 6, 76, 24}),
    [](const testing::TestParamInfo<TextOnArt>& info) { return info.param.name; });

} // namespace
