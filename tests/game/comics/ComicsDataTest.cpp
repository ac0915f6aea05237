// The game's own comic strips and intro pages, played to their ends on the generated data.
#include "RecordingComicsHost.h"

#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"

#include "support/ScopedWorkingFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace comics_testing
{
namespace
{

// The picture's file: the game's image cache finds a path without an extension as PNG.
bool PictureExists(const std::string& path)
{
    return std::filesystem::exists(std::filesystem::path(path).has_extension() ? path
                                                                               : path + ".png");
}

// Every picture a comic asks for stands in as a small square once its file exists.
class DataComicsHost : public RecordingComicsHost
{
public:
    Dudi::Image* GetImage(const std::string& path) override
    {
        requested.push_back(path);
        if (!PictureExists(path))
            return nullptr;
        if (!images.count(path))
            AddImage(path, 4, 0xFF808080);
        return images[path].get();
    }
    std::vector<std::string> requested;
};

class GameComics : public ::testing::Test
{
protected:
    // The updates a strip or a page chain takes to end; the limit when it never does.
    template <typename Comic>
    static int PlayToEnd(Comic& comic, int limit = 10000)
    {
        int updates = 1;
        while (!comic.Update() && updates < limit)
            ++updates;
        return updates;
    }
    void ExpectAllPicturesFound()
    {
        EXPECT_FALSE(mHost.requested.empty());
        for (const std::string& path : mHost.requested)
            EXPECT_TRUE(PictureExists(path)) << path;
    }

    testing_support::ScopedWorkingFolder mInside{DUDI_DATA_ROOT};
    DataComicsHost mHost;
};

TEST_F(GameComics, TheFirstLevelsStartComicPlaysToItsEnd)
{
    Dudi::CComicsPlayer strip(mHost, "data/configs/level_1.xml", L"StartComics");
    EXPECT_EQ(strip.GetPhraseCount(), 3u);
    EXPECT_LT(PlayToEnd(strip), 10000);
    EXPECT_TRUE(mHost.bubbles.empty());
    ExpectAllPicturesFound();
}

TEST_F(GameComics, TheSecondLevelsEndComicGivesItsPearlAndEndsInAHelpBubble)
{
    Dudi::CComicsPlayer strip(mHost, "data/configs/level_2.xml", L"EndComics");
    EXPECT_EQ(strip.GetPhraseCount(), 3u);
    EXPECT_LT(PlayToEnd(strip), 10000);
    ASSERT_EQ(mHost.bubbles.size(), 1u);
    EXPECT_EQ(mHost.bubbles[0].text, L"text 2007");
    EXPECT_EQ(mHost.emitters.size(), 1u) << "the shell bursts as it lands";
    EXPECT_EQ(mHost.sounds, std::vector<std::string>{"SOUND_SALUTE"});
    ExpectAllPicturesFound();
}

class CompetitionEndComics : public GameComics, public testing::WithParamInterface<const char*>
{
};

// A won contest tells its result before the competition screen comes back: the strip
// cheers with a salute and ends in a bubble. The bubble keeps the dialogs' font, whose
// lines its fixed line height fits; the menu's font would run them into each other.
TEST_P(CompetitionEndComics, CheersTheWinAndEndsInTheResultBubble)
{
    Dudi::CComicsPlayer strip(mHost,
                              std::string("data/configs/competition/") + GetParam() + ".xml",
                              L"EndComics");
    ASSERT_GE(strip.GetPhraseCount(), 1u);
    EXPECT_LT(PlayToEnd(strip), 10000);
    ASSERT_EQ(mHost.bubbles.size(), 1u);
    EXPECT_EQ(mHost.bubbles[0].text, L"text 2203");
    EXPECT_FALSE(mHost.bubbles[0].menuFont);
    EXPECT_EQ(mHost.sounds, std::vector<std::string>{"SOUND_SALUTE"});
    ExpectAllPicturesFound();
}

INSTANTIATE_TEST_SUITE_P(Data, CompetitionEndComics,
                         testing::Values("1", "2", "3", "4", "5", "6", "7", "shark"));

TEST_F(GameComics, TheIntroPagesChainToTheirEnd)
{
    Dudi::CComicsPages pages(mHost, "data/comics/intro_1.xml");
    EXPECT_EQ(pages.GetItems().size(), 2u);
    const int updates = PlayToEnd(pages);
    EXPECT_EQ(pages.GetPageFile(), "data/comics/intro_2.xml");
    // Two pages of two panels: each panel fades 2.55 s and holds 5 s, each page 5 s more.
    EXPECT_NEAR(updates, 2 * (2 * (255 + 500) + 500), 4);
    ExpectAllPicturesFound();
}

} // namespace
} // namespace comics_testing
