// The game application's parts that need no running window: the screen size it picks,
// the board kind of a level file, the image cache, "data/win_images.xml" and the
// placeholder of data texts.
#include "game/screens/CDeleteUserDialog.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/GameApp.h"

#include "graphics/MemoryImage.h"
#include "resources/ImageLib.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;

// Creates the parent folders first, because the stream does not make them, and writes in binary
// mode so the text reaches the file byte for byte. Paths are relative, so they land in whatever
// the working folder is at the time.
void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Fills every pixel with the one ARGB value: opaque by default, or faint where a test needs to see
// how alpha is treated. An ASSERT failing in here returns only from this helper, and the calling
// test goes on.
void WritePicture(const std::string& path, int width, int height, uint32_t argb = 0xFF336699u)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ImageLib::Image image;
    ASSERT_TRUE(image.Create(width, height));
    std::fill(image.mBits, image.mBits + width * height, argb);
    ASSERT_TRUE(ImageLib::WritePNGImage(path, image));
}

// A desktop size goes in and the expected screen size comes out. The name becomes the suffix of
// the test's name.
struct ScreenCase
{
    const char* name;
    int desktopWidth;
    int desktopHeight;
    int width;
    int height;
};

class ScreenSize : public testing::TestWithParam<ScreenCase>
{
};

// The steps the cases show are 1024x768, 800x600, 640x480 and 320x240, and a step must fit both
// sides. So 1280x700 gives 800x600 because 768 > 700, and 600x400 gives 320x240 because 640 > 600.
// Below the smallest step the result is still 320x240, and a 0x0 desktop gets the largest.
TEST_P(ScreenSize, IsTheLargestStepThatFitsTheDesktop)
{
    int width = 0;
    int height = 0;
    PickScreenSize(GetParam().desktopWidth, GetParam().desktopHeight, width, height);
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenSize,
                         testing::Values(ScreenCase{"Large", 1280, 1024, 1024, 768},
                                         ScreenCase{"Exact", 1024, 768, 1024, 768},
                                         ScreenCase{"NarrowerThanLogical", 1000, 700, 800, 600},
                                         ScreenCase{"ShortOnly", 1280, 700, 800, 600},
                                         ScreenCase{"ExactlyMiddle", 800, 600, 800, 600},
                                         ScreenCase{"Small", 700, 500, 640, 480},
                                         ScreenCase{"Tiny", 600, 400, 320, 240},
                                         ScreenCase{"SmallerThanSmallest", 200, 100, 320, 240},
                                         ScreenCase{"Unknown", 0, 0, 1024, 768}),
                         [](const testing::TestParamInfo<ScreenCase>& info)
                         { return info.param.name; });

struct KindCase
{
    const char* name;
    const char* children;
    int kind;
};

class LevelBoardKind : public testing::TestWithParam<KindCase>
{
};

// Wraps the case's children in a Root_Element and asks for the kind. The cases show that
// PuzzleConfig wins over PairsConfig when both are present. A PuzzleConfig nested inside another
// element is not seen, so that file reads as Simple.
TEST_P(LevelBoardKind, FollowsTheConfigurationChildren)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Path() + "level.xml";
    WriteText(path, std::string("<Root_Element>") + GetParam().children + "</Root_Element>");
    EXPECT_EQ(GetLevelBoardKind(path), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LevelBoardKind,
    testing::Values(KindCase{"Plain", "<CellManagerSettings/>", BoardKind::Simple},
                    KindCase{"Pairs", "<PairsConfig/>", BoardKind::Pairs},
                    KindCase{"Puzzle", "<PuzzleConfig/>", BoardKind::Puzzle},
                    KindCase{"Both", "<PairsConfig/><PuzzleConfig/>", BoardKind::Puzzle},
                    KindCase{"Nested", "<Level><PuzzleConfig/></Level>", BoardKind::Simple}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// Neither a file that does not exist nor unclosed XML fails the call: both read as the match
// board, Simple.
TEST(LevelBoardKindFile, MissingOrBrokenFilesPlayOnTheMatchBoard)
{
    testing_support::TempFolder folder;
    EXPECT_EQ(GetLevelBoardKind(folder.Path() + "missing.xml"), BoardKind::Simple);
    WriteText(folder.Path() + "broken.xml", "<Root_Element><PuzzleConfig>");
    EXPECT_EQ(GetLevelBoardKind(folder.Path() + "broken.xml"), BoardKind::Simple);
}

// The application as the tests reach into it, never started.
class CacheApp : public GameApp
{
public:
    using GameApp::LoadWinImages;
};

class GameAppCache : public testing::Test
{
protected:
    // gWinImages and the three thresholds belong to the whole process, and LoadWinImages writes
    // them. Without this reset one test's letters and values would carry into the next. Three
    // distinct defaults let each test see which attribute changed.
    void SetUp() override
    {
        gWinImages.clear();
        gCoolThreshold1 = 2.0f;
        gCoolThreshold2 = 3.5f;
        gCoolThreshold3 = 5.0f;
    }

    // Members are built in order: the folder first, then the switch of the working folder into it,
    // then the app. They are destroyed in reverse, so the old working folder comes back before the
    // temporary one is removed.
    testing_support::TempFolder folder;
    testing_support::ScopedWorkingFolder inside{folder.Path()};
    CacheApp app;
};

// The same pointer comes back after the file is deleted, so the image is kept by its path.
// PreloadImage then succeeds from the cache alone.
TEST_F(GameAppCache, ReadsAnImageOnceAndKeepsIt)
{
    WritePicture("images/a.png", 4, 2);
    MemoryImage* first = app.GetImage("images/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 4);
    std::filesystem::remove("images/a.png");
    EXPECT_EQ(app.GetImage("images/a.png"), first);
    EXPECT_TRUE(app.PreloadImage("images/a.png"));
}

// A failed load is not remembered, so the next request finds the file written after it. The
// request without ".png" finds late.png.
TEST_F(GameAppCache, AMissingImageIsTriedAgainAtTheNextRequest)
{
    EXPECT_EQ(app.GetImage("images/late"), nullptr);
    EXPECT_FALSE(app.PreloadImage("images/late"));
    WritePicture("images/late.png", 3, 3);
    MemoryImage* image = app.GetImage("images/late");
    ASSERT_NE(image, nullptr);
    // Drawn in full colour, also as a texture.
    EXPECT_FALSE(image->mWantPal);
}

// A second image under a path already cached is not served. The test deletes that rejected image
// itself. It does not delete made, which comes back under its own new key.
TEST_F(GameAppCache, AnImageAddedUnderACachedPathLeavesTheFirst)
{
    WritePicture("images/b.png", 2, 2);
    MemoryImage* first = app.GetImage("images/b.png");
    auto* other = new MemoryImage();
    app.AddImageToCache(other, "images/b.png");
    EXPECT_EQ(app.GetImage("images/b.png"), first);
    delete other;
    auto* made = new MemoryImage();
    app.AddImageToCache(made, "made/elsewhere");
    EXPECT_EQ(app.GetImage("made/elsewhere"), made);
}

// Only cool_2 is given, so 4.25 replaces 3.5 and the other two thresholds keep their SetUp values.
// Letters stay in file order even when incomplete: a missing name reads as an empty string and a
// missing width as 0.
TEST_F(GameAppCache, WinImagesGiveTheThresholdsAndTheLettersInOrder)
{
    WritePicture("images/win/w.png", 30, 40);
    WriteText("data/win_images.xml", "<WinImages cool_2=\"4.25\">"
                                     "<Letter name=\"images/win/w.png\" width=\"31.5\"/>"
                                     "<Letter width=\"12\"/>"
                                     "<Letter name=\"images/win/missing\"/>"
                                     "</WinImages>");
    app.LoadWinImages();
    EXPECT_FLOAT_EQ(gCoolThreshold1, 2.0f);
    EXPECT_FLOAT_EQ(gCoolThreshold2, 4.25f);
    EXPECT_FLOAT_EQ(gCoolThreshold3, 5.0f);
    ASSERT_EQ(gWinImages.size(), 3u);
    EXPECT_EQ(gWinImages[0].mName, "images/win/w.png");
    EXPECT_FLOAT_EQ(gWinImages[0].mWidth, 31.5f);
    EXPECT_EQ(gWinImages[1].mName, "");
    EXPECT_FLOAT_EQ(gWinImages[1].mWidth, 12.0f);
    EXPECT_FLOAT_EQ(gWinImages[2].mWidth, 0.0f);
    // Read again, by a second game started in the same process, the letters come once.
    app.LoadWinImages();
    // The second load leaves three letters, not six.
    EXPECT_EQ(gWinImages.size(), 3u);
    // The letters' pictures are read at once.
    std::filesystem::remove("images/win/w.png");
    // The picture was read during the load, so the cache still answers after the file is gone.
    EXPECT_NE(app.GetImage("images/win/w.png"), nullptr);
}

TEST_F(GameAppCache, AMissingOrBrokenWinImagesFileChangesNothing)
{
    // The first call runs with no file at all. The second runs on unclosed XML that sets cool_1 to
    // 9, and afterwards threshold 1 is still 2.0 and there are no letters.
    app.LoadWinImages();
    WriteText("data/win_images.xml", "<WinImages cool_1=\"9\"><Letter name=\"x\">");
    app.LoadWinImages();
    EXPECT_TRUE(gWinImages.empty());
    EXPECT_FLOAT_EQ(gCoolThreshold1, 2.0f);
}

TEST_F(GameAppCache, TheMenuFileGivesPicturesPlacesAndTheTextColour)
{
    // Pixels of a full-screen background are made opaque, those of others not.
    WritePicture("images/faint.png", 1024, 768, 0x10336699u);
    WritePicture("images/front.png", 20, 10, 0x10336699u);
    WritePicture("images/back.png", 1024, 768);
    WriteText("data/mainMenu.xml", "<Menu text_color=\"1 2 3\"><BackgroundObjects>"
                                   "<A name=\"images/faint.png\" pos=\"0 0\"/>"
                                   "<B name=\"images/front.png\" pos=\"10.5 548\" afterFish=\"1\"/>"
                                   "<C name=\"images/back.png\" pos=\"5\" afterFish=\"0\"/>"
                                   "</BackgroundObjects></Menu>");
    Color colour(255, 0, 0);
    // text_color "1 2 3" overwrites the red passed in. pos "10.5 548" is read as floats. afterFish
    // is true for "1" and false for "0" or when absent.
    const std::vector<MenuPicture> objects = ReadMenuBackground(&app, "data/mainMenu.xml", &colour);
    EXPECT_EQ(colour, Color(1, 2, 3));
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].mImage, app.GetImage("images/faint.png"));
    EXPECT_EQ(static_cast<MemoryImage*>(objects[0].mImage)->GetBits()[0] >> 24, 0xFFu);
    EXPECT_FALSE(objects[0].mAfterFish);
    EXPECT_TRUE(objects[1].mAfterFish);
    EXPECT_FLOAT_EQ(objects[1].mX, 10.5f);
    EXPECT_FLOAT_EQ(objects[1].mY, 548.0f);
    EXPECT_EQ(static_cast<MemoryImage*>(objects[1].mImage)->GetBits()[0] >> 24, 0x10u);
    // A place of one number is no place.
    EXPECT_FLOAT_EQ(objects[2].mX, 0.0f);
    EXPECT_FALSE(objects[2].mAfterFish);
}

TEST_F(GameAppCache, AMenuTextColourOfOtherThanThreeNumbersIsIgnored)
{
    // With two, four or no numbers in text_color, the colour passed in stays red. A Menu with no
    // BackgroundObjects gives an empty list, and so does a missing file.
    for (const char* value : {"1 2", "1 2 3 4", ""})
    {
        WriteText("data/mainMenu.xml", std::string("<Menu text_color=\"") + value + "\"/>");
        Color colour(255, 0, 0);
        EXPECT_TRUE(ReadMenuBackground(&app, "data/mainMenu.xml", &colour).empty());
        EXPECT_EQ(colour, Color(255, 0, 0)) << value;
    }
    Color colour(255, 0, 0);
    EXPECT_TRUE(ReadMenuBackground(&app, "data/missing.xml", &colour).empty());
}

struct PlaceholderCase
{
    const char* name;
    const wchar_t* text;
    const wchar_t* filled;
};

class Placeholder : public testing::TestWithParam<PlaceholderCase>
{
};

// Only the first %s or %ls takes the name. A later %s, and %d, %% or %n, stay as written, and text
// with no placeholder is returned unchanged.
TEST_P(Placeholder, TakesTheNameOnceAndNothingElse)
{
    EXPECT_EQ(FillPlaceholder(GetParam().text, L"Ann"), GetParam().filled);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Placeholder,
    testing::Values(PlaceholderCase{"Narrow", L"Delete %s?", L"Delete Ann?"},
                    PlaceholderCase{"Wide", L"Delete %ls now", L"Delete Ann now"},
                    PlaceholderCase{"OnlyTheFirst", L"%s and %s", L"Ann and %s"},
                    PlaceholderCase{"OtherConversionsStay", L"%d%% %n %s", L"%d%% %n Ann"},
                    PlaceholderCase{"None", L"Delete?", L"Delete?"}),
    [](const testing::TestParamInfo<PlaceholderCase>& info) { return info.param.name; });

} // namespace
