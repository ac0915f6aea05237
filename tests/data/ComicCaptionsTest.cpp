// The captions of the comic pages read: the pages write them in black over a black
// screen, so each must stand whole on its own panel's picture, on pixels that contrast
// with black by 4.5:1 or more; and the panels lie on the screen, apart and clear of the
// skip button, so that no caption runs into another or off the screen.
#include "GameTextTable.h"

#include "app/DudiAppBase.h"
#include "core/Rect.h"
#include "platform/system/MessageBoxes.h"
#include "resources/ImageFont.h"
#include "resources/ImageLib.h"
#include "support/Contrast.h"
#include "support/ScopedWorkingFolder.h"

#include <tinyxml.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The numbers of an attribute, separated by spaces.
std::vector<int> Numbers(const TiXmlElement& element, const char* name)
{
    // Reads the attribute's space-separated integers in order and stops at the first token that is
    // not a number. A missing attribute reads as an empty string and gives an empty vector, so the
    // callers' size checks catch both a missing attribute and a short one.
    std::vector<int> numbers;
    std::istringstream in(element.Attribute(name) ? element.Attribute(name) : "");
    for (int n; in >> n;)
        numbers.push_back(n);
    return numbers;
}

// Edges count as inside, so a rectangle equal to its container passes. A panel may therefore fill
// the whole 1024 by 768 screen exactly.
bool Inside(const Dudi::Rect& inner, const Dudi::Rect& outer)
{
    return inner.mX >= outer.mX && inner.mY >= outer.mY &&
           inner.mX + inner.mWidth <= outer.mX + outer.mWidth &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: a at x 0 with
// width 10 and b at x 10 give 10 < 10, which is false.
bool Overlap(const Dudi::Rect& a, const Dudi::Rect& b)
{
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
           b.mY < a.mY + a.mHeight;
}

class ComicCaptions : public testing::Test
{
protected:
    // Installs headless message boxes so any box the loaders raise is recorded rather than shown.
    // The test turns each recorded box into a failure at its end.
    void SetUp() override { platform::SetMessageBoxes(&mBoxes); }
    void TearDown() override { platform::SetMessageBoxes(nullptr); }

    // Built with the fixture, before SetUp runs, so relative paths such as "data/comics" are taken
    // from the data root throughout the test.
    testing_support::ScopedWorkingFolder mWorking{DUDI_DATA_ROOT};
    platform::HeadlessMessageBoxes mBoxes;
};

TEST_F(ComicCaptions, StandWholeOnTheirPanelsWhereTheyRead)
{
    // The font is constructed against an app instance, so one is created first; a zero ascent
    // would mean the font file did not load.
    Dudi::DudiAppBase app;
    // The pages' font, "FONT_TEXT_START_COMICS".
    Dudi::ImageFont font(&app, "fonts/start_comics.txt");
    ASSERT_GT(font.GetAscent(), 0);
    const auto texts = data_testing::ReadGameTexts();
    ASSERT_FALSE(texts.empty());
    const Dudi::Rect screen(0, 0, 1024, 768);
    // The boards show their skip button over the pages.
    const Dudi::Rect skipButton(940, 10, 76, 44);
    int captions = 0;
    // Each page is an XML file whose root holds image panels, and each panel holds its text
    // captions.
    for (const auto& entry : fs::directory_iterator("data/comics"))
    {
        const std::string page = entry.path().generic_string();
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(page.c_str()) && document.RootElement()) << page;
        std::vector<Dudi::Rect> panels;
        for (const TiXmlElement* image = document.RootElement()->FirstChildElement("image"); image;
             image = image->NextSiblingElement("image"))
        {
            const std::string file = image->Attribute("image") ? image->Attribute("image") : "";
            // The panel's picture must decode before its rectangles can be checked against its
            // size.
            const auto picture = Dudi::ImageLib::GetImage(file, false);
            ASSERT_TRUE(picture) << page << ": " << file;
            const std::vector<int> rect = Numbers(*image, "image_rect");
            const std::vector<int> pos = Numbers(*image, "pos");
            ASSERT_EQ(rect.size(), 4u) << page << ": " << file;
            ASSERT_EQ(pos.size(), 2u) << page << ": " << file;
            // image_rect holds left, top, right and bottom within the picture, so "10 20 310 220"
            // gives a 300 by 200 source at (10, 20). The panel is that source moved to pos on the
            // screen.
            const Dudi::Rect source(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
            ASSERT_TRUE(Inside(source, Dudi::Rect(0, 0, picture->GetWidth(), picture->GetHeight())))
                << page << ": " << file;
            const Dudi::Rect panel(pos[0], pos[1], source.mWidth, source.mHeight);
            EXPECT_TRUE(Inside(panel, screen)) << page << ": " << file << " leaves the screen";
            EXPECT_FALSE(Overlap(panel, skipButton)) << page << ": " << file;
            // Each panel is checked against the panels already collected on this page, so every
            // pair is compared once.
            for (const Dudi::Rect& other : panels)
                EXPECT_FALSE(Overlap(panel, other)) << page << ": " << file << " covers a panel";
            panels.push_back(panel);

            for (const TiXmlElement* caption = image->FirstChildElement("text"); caption;
                 caption = caption->NextSiblingElement("text"))
            {
                // Counted before any check that may skip the caption, so every text element on
                // every page adds to the total.
                ++captions;
                const int id =
                    std::atoi(caption->Attribute("text") ? caption->Attribute("text") : "0");
                ASSERT_TRUE(texts.count(id)) << page << ": text " << id;
                const std::string& text = texts.at(id);
                const std::vector<int> at = Numbers(*caption, "pos");
                ASSERT_EQ(at.size(), 2u) << page << ": text " << id;
                // The band runs from the top of the ascent above the baseline at pos down to the
                // bottom of the descent, and is as wide as the drawn string. The text is widened
                // byte by byte into a wide string for measuring.
                const Dudi::Rect band(at[0], at[1] - font.GetAscent(),
                                      font.StringWidth(std::wstring(text.begin(), text.end())),
                                      font.GetAscent() + font.GetDescent());
                // Checking containment first keeps the pixel reads below inside the source
                // rectangle, which has itself been checked to lie inside the picture.
                if (!Inside(band, panel))
                {
                    ADD_FAILURE() << page << ": text " << id << " does not stand whole on " << file;
                    continue;
                }
                double worst = 100;
                int clear = 0;
                for (int y = band.mY; y < band.mY + band.mHeight; ++y)
                    for (int x = band.mX; x < band.mX + band.mWidth; ++x)
                    {
                        // Maps a screen point back to the picture by subtracting the panel's
                        // screen origin and adding the source's origin. Screen x 150 on a panel at
                        // 100 with source x 10 reads picture column 60.
                        const uint32_t pixel =
                            picture->GetBits()[(y - panel.mY + source.mY) * picture->GetWidth() +
                                               x - panel.mX + source.mX];
                        // A pixel with alpha under 250 lets the black page show through, where
                        // black text would vanish. Each opaque pixel feeds the worst contrast
                        // ratio of its colour against black.
                        if ((pixel >> 24) < 250)
                            ++clear;
                        else
                            worst = std::min(worst, testing_support::Contrast(pixel & 0xFFFFFF, 0));
                    }
                EXPECT_EQ(clear, 0) << page << ": text " << id << " over the black page";
                EXPECT_GE(worst, 4.5) << page << ": text " << id;
            }
        }
    }
    // Keeps the test from passing vacuously when the folder or its captions go missing.
    EXPECT_GE(captions, 6);
    for (const auto& shown : mBoxes.History())
        ADD_FAILURE() << shown.text;
}

} // namespace
