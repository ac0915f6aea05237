// The developer keys of a headless application: screenshots numbered in the application
// data, the overlay switches, slow motion and single steps, the image report, and keys
// that reach the widgets as ordinary keys while the developer keys are off.
#include "DesktopEvents.h"
#include "support/InputWidget.h"
#include "support/TempFolder.h"
#include "support/WindowTestApp.h"

#include "core/AppDataFolder.h"
#include "core/NumberText.h"
#include "core/Profiler.h"
#include "core/StringHelpers.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/TextureData.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"
#include "resources/ImageLib.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;
using Journal = std::vector<std::string>;
namespace Key = platform::VirtualKey;

// The F-key codes are taken as consecutive from F1: F2 is F1 + 1 and F11 is F1 + 10.
constexpr int kF2 = Key::F1 + 1;
constexpr int kF3 = Key::F1 + 2;
constexpr int kF10 = Key::F1 + 9;
constexpr int kF11 = Key::F1 + 10;

// Fixture for the developer keys. A full-screen InputWidget has focus and writes each key it
// receives to `journal`, so a test can tell whether a key reached the widgets.
class DebugKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        app.Initialize();
        // A private application-data folder for what the keys write.
        Dudi::SetAppDataFolder(folder.Path());
        widget.Resize(0, 0, 640, 480);
        app.mWidgetManager->AddWidget(&widget);
        app.mWidgetManager->SetFocus(&widget);
        // Settles the events from adding and focusing the widget before the journal is cleared, so
        // each test sees only its own entries.
        app.Settle();
        journal.clear();
    }
    void TearDown() override
    {
        // The widget is removed before the members are destroyed, so the manager holds no pointer
        // to it afterwards.
        app.mWidgetManager->RemoveWidget(&widget);
        platform::SetClock(nullptr);
    }
    // Sends a press and a release, then settles, so both pass through the app's key handling
    // before the test checks anything.
    void Press(SDL_Keycode sym, SDL_Scancode code)
    {
        PushKey(app.Window(), true, sym, code);
        PushKey(app.Window(), false, sym, code);
        app.Settle();
    }
    // Writes the manager's key-down table directly. HandleDebugKey then sees Shift, Control or Alt
    // held without any key event being sent.
    void Hold(int key, bool down) { app.mWidgetManager->mKeyDown[key] = down; }

    platform::FakeClock clock{30000};
    TempFolder folder;
    // Declared before `app` and `widget`, which both take a reference to it at construction.
    Journal journal;
    WindowTestApp app{journal};
    InputWidget widget{journal};
};

TEST_F(DebugKeysTest, F11WritesTheScreenAsTheFirstNumberedPicture)
{
    app.mDebugKeysEnabled = true;
    Press(SDLK_F11, SDL_SCANCODE_F11);
    const std::string path = folder.Path() + "_screenshots/image1.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    // The screenshot must read back as a PNG the size of the 640x480 screen.
    const auto picture = Dudi::ImageLib::ReadPNGImage(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->mWidth, 640);
    EXPECT_EQ(picture->mHeight, 480);
    // The key was the developer's: the widgets saw its release only.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "key down " + std::to_string(kF11)), 0);

    Press(SDLK_F11, SDL_SCANCODE_F11);
    // The second screenshot takes the next number after the existing image1.png.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "_screenshots/image2.png"));
}

TEST_F(DebugKeysTest, WithoutTheSettingF11IsAnOrdinaryKey)
{
    Press(SDLK_F11, SDL_SCANCODE_F11);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "_screenshots"));
    // With mDebugKeysEnabled left off, nothing is written and the widget sees exactly one key down
    // for F11.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "key down " + std::to_string(kF11)), 1);
}

TEST(ScreenshotNumberTest, FollowsTheLargestNumberAndIgnoresOtherNames)
{
    TempFolder folder;
    for (const char* name : {"image3.png", "image12.png", "shot40.png", "image50.jpg"})
        std::ofstream(folder.Path() + name) << "x";
    // The next number is one past the largest N of the files named imageN.png: image3 and image12
    // give 13. shot40.png and image50.jpg don't match the pattern. An empty folder gives 1.
    EXPECT_EQ(Dudi::DudiAppBase::NextScreenshotNumber(folder.Path()), 13);
    TempFolder empty;
    EXPECT_EQ(Dudi::DudiAppBase::NextScreenshotNumber(empty.Path()), 1);
}

TEST_F(DebugKeysTest, OverlayAndTimingKeys)
{
    app.mDebugKeysEnabled = true;
    // HandleDebugKey returns false for F3, F2, R and a plain letter, and true for F10 in each form
    // tried. A plain F3 flips mShowOverlay.
    EXPECT_FALSE(app.HandleDebugKey(kF3));
    EXPECT_TRUE(app.mShowOverlay);
    EXPECT_FALSE(app.HandleDebugKey(kF3));
    EXPECT_FALSE(app.mShowOverlay);

    // Shift+F3 twice from mode 0 comes back to mode 0, with the overlay on.
    app.mOverlayMode = 0;
    Hold(Key::Shift, true);
    app.HandleDebugKey(kF3);
    EXPECT_EQ(app.mOverlayMode, 1);
    app.HandleDebugKey(kF3);
    EXPECT_EQ(app.mOverlayMode, 0);
    EXPECT_TRUE(app.mShowOverlay);

    // F10 asks for one update and a hold; Shift+F10 runs freely again.
    Hold(Key::Shift, false);
    // A plain F10 sets mPauseState to 1. With Shift held, F10 sets it back to 0.
    EXPECT_TRUE(app.HandleDebugKey(kF10));
    EXPECT_EQ(app.mPauseState, 1);
    Hold(Key::Shift, true);
    EXPECT_TRUE(app.HandleDebugKey(kF10));
    EXPECT_EQ(app.mPauseState, 0);

    // Control wins over Shift: slow motion, and back to full speed.
    Hold(Key::Control, true);
    app.HandleDebugKey(kF10);
    EXPECT_DOUBLE_EQ(app.mSpeed, 0.25);
    app.HandleDebugKey(kF10);
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.0);
    EXPECT_EQ(app.mPauseState, 0);

    EXPECT_FALSE(app.HandleDebugKey('A'));
}

// mDebugKeysEnabled is never set in this test, yet F2 and Alt+R still act.
TEST_F(DebugKeysTest, F2ProfilesAndAltRReadsTheTunedConstants)
{
    platform::HeadlessMessageBoxes boxes;
    // Registers a recorder for message boxes, so the reports are kept in History() and can be
    // checked; it is unregistered at the end.
    platform::SetMessageBoxes(&boxes);

    EXPECT_FALSE(app.HandleDebugKey(kF2));
    EXPECT_TRUE(Dudi::Profiler::IsRunning());
    EXPECT_FALSE(app.HandleDebugKey(kF2));
    EXPECT_FALSE(Dudi::Profiler::IsRunning());
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].caption, "Perf Results");
    // rfind(text, 0) == 0 tests only that the text begins with "Total Time: ".
    EXPECT_EQ(boxes.History()[0].text.rfind("Total Time: ", 0), 0u);

    // R alone is an ordinary key; with Alt it reparses, and as no constant of this
    // program has been used, nothing changed: the warning, and the held keys let go.
    Hold(Key::Shift, true);
    EXPECT_FALSE(app.HandleDebugKey('R'));
    EXPECT_EQ(boxes.History().size(), 1u);
    Hold(Key::Menu, true);
    EXPECT_FALSE(app.HandleDebugKey('R'));
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[1].caption, "MODVAL WARNING!");
    EXPECT_EQ(boxes.History()[1].text,
              "WARNING: No file changes detected.  Files parsed: \r\n  none");
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[Key::Shift]);
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[Key::Menu]);
    platform::SetMessageBoxes(nullptr);
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which the
// callers' ASSERT_FALSE(html.empty()) catches.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// WriteImageReport empties the "_dump" folder and writes imagelist.html. Each image gets a row
// with a linked PNG and a JPEG thumbnail, and the rows run from the most bytes to the fewest.
TEST_F(DebugKeysTest, TheImageReportListsTheLargestImageFirst)
{
    // Totals 400, 1600 and 400 bytes of 32-bit pixels.
    Dudi::MemoryImage small(&app);
    small.Create(10, 10);
    Dudi::MemoryImage large(&app);
    large.Create(20, 20);
    large.mFilePath = "images/large";
    Dudi::MemoryImage wide(&app);
    wide.Create(100, 1);
    // GetBits makes each image's pixel memory; at 4 bytes a pixel, 20 x 20 x 4 = 1600 and 10 x 10
    // x 4 = 100 x 1 x 4 = 400.
    for (Dudi::MemoryImage* image : {&small, &large, &wide})
        image->GetBits();

    // A stale file of an earlier report goes with the folder.
    std::filesystem::create_directories(folder.Path() + "_dump");
    std::ofstream(folder.Path() + "_dump/old.txt") << "x";
    app.WriteImageReport();
    const std::string html = Slurp(folder.Path() + "_dump/imagelist.html");
    ASSERT_FALSE(html.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "_dump/old.txt"));
    const size_t large16 = html.find("<TD ALIGN=RIGHT>20 x 20<BR>1,600 bytes</TD>");
    ASSERT_NE(large16, std::string::npos) << html;
    EXPECT_LT(large16, html.find("<TD ALIGN=RIGHT>10 x 10<BR>400 bytes</TD>"));
    EXPECT_LT(large16, html.find("<TD ALIGN=RIGHT>100 x 1<BR>400 bytes</TD>"));
    EXPECT_NE(html.find("<TD>images/large</TD>"), std::string::npos);
    EXPECT_EQ(html.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
    EXPECT_NE(html.find("</TABLE></CENTER></BODY></HTML>"), std::string::npos);

    // The row's picture and thumbnail are in the folder under the names it links.
    const size_t link = html.rfind("<A HREF=", large16) + 8;
    const std::string number = html.substr(link + 3, 4);
    const auto picture =
        Dudi::ImageLib::ReadPNGImage(folder.Path() + "_dump/img" + number + ".png");
    ASSERT_TRUE(picture) << number;
    EXPECT_EQ(picture->mWidth, 20);
    const auto thumbnail =
        Dudi::ImageLib::ReadJPEGImage(folder.Path() + "_dump/thumb" + number + ".jpg");
    ASSERT_TRUE(thumbnail);
    // The 20x20 picture's thumbnail comes out 64 by 64.
    EXPECT_EQ(thumbnail->mWidth, 64);
    EXPECT_EQ(thumbnail->mHeight, 64);
}

// Lines of the video box: the text after "name: " up to its line end.
std::string BoxLine(const std::string& text, const std::string& name)
{
    const size_t start = text.find(name + ": ");
    if (start == std::string::npos)
        return std::string();
    // + 2 skips the ": " after the name.
    const size_t from = start + name.size() + 2;
    return text.substr(from, text.find("\r\n", from) - from);
}

TEST_F(DebugKeysTest, TheReportsCountTheSurfacesAndTexturesOfTheImages)
{
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    // Turns on the 3-D layer; only with it does drawing the image below give it mD3DData and a
    // texture size.
    app.SetHardware3D(true, true);
    ASSERT_TRUE(app.IsHardware3D());
    // The first report is taken before either image exists, so report 0 is the baseline that the
    // later counts are compared with.
    app.ShowVideoReport();

    // An image drawn through the 3-D layer is held as a texture; a surface image on a
    // display surface.
    Dudi::MemoryImage drawn(&app);
    drawn.Create(20, 20);
    drawn.GetBits();
    drawn.mFilePath = "images/drawn";
    Dudi::Graphics(app.mWidgetManager->mScreenImage).DrawImage(&drawn, 0, 0);
    ASSERT_NE(drawn.mD3DData, nullptr);
    const int64_t textureBytes = drawn.mD3DData->mTextureBytes;
    ASSERT_GT(textureBytes, 0);
    ASSERT_EQ(drawn.mD3DData->mPixelFormat, Dudi::PIXELFORMAT_A8R8G8B8);
    Dudi::DDImage surface;
    surface.Create(30, 10);
    surface.mFilePath = "images/surface";
    // GenerateDDSurface gives the 30x10 image a display surface: 30 x 10 x 4 = 1200 bytes, the
    // figure its report row shows.
    ASSERT_TRUE(surface.GenerateDDSurface());
    app.ShowVideoReport();
    platform::SetMessageBoxes(nullptr);

    const auto reports = boxes.History();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].caption, "Video Stats");
    // atoi reads only the leading count, so "1 - 16 KB" gives 1.
    const auto count = [](const std::string& line) { return std::atoi(line.c_str()); };
    // Takes the figure after " - " and drops the commas; atoi stops at " KB". For example, "3 -
    // 1,024 KB" gives 1024. A line with no dash is read from its start.
    const auto kilobytes = [](const std::string& line)
    {
        const size_t dash = line.find(" - ");
        std::string digits = line.substr(dash == std::string::npos ? 0 : dash + 3);
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
        return std::atoi(digits.c_str());
    };
    const std::string before = BoxLine(reports[0].text, "A8R8G8B8");
    const std::string after = BoxLine(reports[1].text, "A8R8G8B8");
    ASSERT_FALSE(after.empty()) << reports[1].text;
    EXPECT_EQ(count(after), count(before) + 1);
    // The report's kilobytes are compared with the texture's bytes divided by 1024, rounded down
    // by integer division.
    EXPECT_EQ(kilobytes(after) - kilobytes(before), int(textureBytes / 1024));
    EXPECT_EQ(kilobytes(BoxLine(reports[1].text, "Texture Memory")) -
                  kilobytes(BoxLine(reports[0].text, "Texture Memory")),
              int(textureBytes / 1024));
    // No image uses these formats, so each shows zero images and zero kilobytes.
    for (const char* format : {"A4R4G4B4", "R5G6B5", "Palette8"})
        EXPECT_EQ(BoxLine(reports[1].text, format), "0 - 0 KB");

    app.WriteImageReport();
    const std::string html = Slurp(folder.Path() + "_dump/imagelist.html");
    // Returns the text from the last "<TR>" before the cell with the path up to that cell, or an
    // empty string when the path is missing.
    const auto rowOf = [&html](const std::string& path)
    {
        const size_t end = html.find("<TD>" + path + "</TD>");
        const size_t start = html.rfind("<TR>", end);
        return end == std::string::npos ? std::string() : html.substr(start, end - start);
    };
    const std::string drawnRow = rowOf("images/drawn");
    // The drawn image's row lists its 1,600 bytes of bits, its texture bytes, and in the size cell
    // the sum, 1600 plus the texture bytes.
    EXPECT_NE(drawnRow.find("<TD>mBits<BR>1,600</TD>"), std::string::npos) << drawnRow;
    // Formats the byte count with the report's own comma separation.
    const auto commas = [](int64_t value)
    { return Dudi::WStringToString(Dudi::CommaSeparate(int(value))); };
    EXPECT_NE(drawnRow.find("<TD>Texture<BR>A8R8G8B8<BR>" + commas(textureBytes) + "</TD>"),
              std::string::npos)
        << drawnRow;
    EXPECT_NE(
        drawnRow.find("<TD ALIGN=RIGHT>20 x 20<BR>" + commas(1600 + textureBytes) + " bytes</TD>"),
        std::string::npos)
        << drawnRow;
    const std::string surfaceRow = rowOf("images/surface");
    EXPECT_NE(surfaceRow.find("<TD>DDSurface<BR>1,200</TD>"), std::string::npos) << surfaceRow;
}

} // namespace
