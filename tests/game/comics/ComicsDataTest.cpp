// The game's own comic strips and intro pages, played to their ends on the generated data.
#include "RecordingComicsHost.h"

#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/text/CGameTexts.h"
#include "game/text/WideTextFile.h"

#include "support/ScopedWorkingFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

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

// The level file of the map's last level, as "data/levels.xml" lists it.
std::string LastLevelOfTheMap()
{
    std::ifstream in("data/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string map = text.str();
    const std::string key = "config=\"";
    const size_t start = map.rfind(key);
    if (start == std::string::npos)
        return "";
    const size_t from = start + key.size();
    return map.substr(from, map.find('"', from) - from);
}

// The lines of the credits, every line feed ending one.
std::vector<std::wstring> CreditsLines()
{
    Dudi::WideTextFile file;
    file.Open("data/credits.txt", Dudi::WideTextFile::Form::UnicodeText);
    std::vector<std::wstring> lines(1);
    for (int unit = file.Next(); unit >= 0; unit = file.Next())
    {
        if (unit == L'\n')
            lines.emplace_back();
        else
            lines.back() += wchar_t(unit);
    }
    return lines;
}

// The credits roll after every won puzzle, the first of them half way along the map, so
// they bid no farewell; the thanks for playing come where the game ends, as the last
// words of the strip after the map's last level.
TEST_F(GameComics, TheThanksForPlayingEndTheMapsLastLevelAndNotTheCredits)
{
    const std::wstring thanks = L"Thank you for playing!";
    const std::vector<std::wstring> credits = CreditsLines();
    ASSERT_GT(credits.size(), 10u);
    for (const std::wstring& line : credits)
        EXPECT_EQ(line.find(L"Thank you for playing"), std::wstring::npos);

    Dudi::CGameTexts texts;
    texts.Load();
    const std::string last = LastLevelOfTheMap();
    ASSERT_FALSE(last.empty());
    Dudi::CComicsPlayer strip(mHost, last, L"EndComics");
    ASSERT_GE(strip.GetPhraseCount(), 1u) << last;
    const std::wstring& words = strip.GetPhrases().back().text;
    ASSERT_EQ(words.rfind(L"text ", 0), 0u);
    EXPECT_EQ(texts.GetText(std::stoi(words.substr(5))), thanks);
    EXPECT_LT(PlayToEnd(strip), 10000);
    ExpectAllPicturesFound();
}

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
