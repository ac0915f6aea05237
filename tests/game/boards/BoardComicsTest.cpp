// Comic strips and comic pages on the match board: what holds the board while they play,
// how clicks, the skip button and an inactive game reach them, and where the level goes
// when an end strip is over.
#include "BoardFixture.h"

#include "game/boards/CPairBoard.h"
#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/rules/CCellManager.h"

#include "core/MersenneTwister.h"
#include "core/StringHelpers.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace board_testing
{
namespace
{

constexpr int kSkipButton = 7;

class BoardComics : public BoardFixture
{
protected:
    // Updates while the comic plays, at most limit; the updates it took.
    int PlayComic(int limit = 20000)
    {
        int updates = 0;
        while (mBoard->GetComic() != nullptr && updates < limit)
        {
            mBoard->Update();
            ++updates;
        }
        return updates;
    }
    bool Happened(const std::string& event) const
    {
        return std::count(mContext.events.begin(), mContext.events.end(), event) > 0;
    }
    // A level won at the first look at the play (it has no goals), with an end strip.
    OpenBoard& OpenWonLevel(const std::string& endComic)
    {
        OpenBoard& board = Open(WriteLevel("", endComic));
        SlideIn();
        for (int i = 0; i < 10 && board.GetState() != Dudi::MatchBoardState::Won; ++i)
            board.Update();
        EXPECT_EQ(board.GetState(), Dudi::MatchBoardState::Won);
        return board;
    }
};

TEST_F(BoardComics, AStartStripHoldsTheBoardOutUntilItEndsAndThenPlayBegins)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    ASSERT_NE(board.GetComic(), nullptr);
    EXPECT_TRUE(board.GetSkipButton()->mVisible);
    EXPECT_FALSE(board.GetBackButton()->mVisible);
    const float startOffset = board.GetSlideOffsetValue();

    // A click hurries the phrase on instead of reaching the grid.
    board.MouseDown(400, 300, 1);
    board.Update();
    EXPECT_TRUE(board.GetComic()->IsWaiting());
    EXPECT_EQ(board.GetCellManager()->GetSelected(), nullptr);

    int updates = 0;
    while (board.GetComic() != nullptr && updates < 20000)
    {
        ASSERT_EQ(board.GetSlideOffsetValue(), startOffset) << "update " << updates;
        ASSERT_EQ(board.GetPlayTime(), 0);
        board.Update();
        ++updates;
    }
    ASSERT_EQ(board.GetComic(), nullptr);
    // Three phrases of three seconds' wait each, less the first one's cut short.
    EXPECT_GT(updates, 600);
    EXPECT_FALSE(board.GetSkipButton()->mVisible);
    EXPECT_TRUE(board.GetBackButton()->mVisible);
    SlideIn();
    Settle();
    board.Update();
    EXPECT_GT(board.GetPlayTime(), 0);
}

TEST_F(BoardComics, TheSkipButtonEndsTheStripAtTheNextUpdate)
{
    OpenBoard& board = Open("data/configs/level_1.xml");
    ASSERT_NE(board.GetComic(), nullptr);
    board.OnButtonClick(kSkipButton);
    EXPECT_NE(board.GetComic(), nullptr);
    board.Update();
    EXPECT_EQ(board.GetComic(), nullptr);
    EXPECT_EQ(mContext.sounds.back(), "SOUND_BUTTON_CLICK");
}

struct StartCase
{
    const char* name;
    const char* previousRank; // empty: no previous level
    bool loseSection;
    unsigned phrases; // 0: no strip
};

class StartStrip : public BoardComics, public testing::WithParamInterface<StartCase>
{
};

// The usual strip has one phrase, the one after a lost competition two.
TEST_P(StartStrip, FollowsHowThePreviousLevelEnded)
{
    const std::string previous = WriteLevel("", "");
    if (*GetParam().previousRank != 0)
    {
        mContext.previousLevel = previous;
        mContext.users.SetLevelRank(previous, Dudi::StringToWString(GetParam().previousRank));
    }
    std::string sections =
        "<StartComics><Phrase text=\"2001\" draw_pos=\"10 10 400\"/></StartComics>";
    if (GetParam().loseSection)
        sections += "<StartComicsLoseCompetition><Phrase text=\"2002\" draw_pos=\"10 10 400\"/>"
                    "<Phrase text=\"2003\" draw_pos=\"10 10 400\"/></StartComicsLoseCompetition>";
    OpenBoard& board = Open(WriteLevel("", sections));
    if (GetParam().phrases == 0)
    {
        EXPECT_EQ(board.GetComic(), nullptr);
        return;
    }
    ASSERT_NE(board.GetComic(), nullptr);
    EXPECT_EQ(board.GetComic()->GetPhraseCount(), GetParam().phrases);
}

INSTANTIATE_TEST_SUITE_P(
    Previous, StartStrip,
    testing::Values(StartCase{"None", "", true, 1}, StartCase{"Won", "gold", true, 1},
                    StartCase{"LostCompetition", "not_win", true, 2},
                    // A lost competition before a level without that strip shows none.
                    StartCase{"LostWithoutItsStrip", "not_win", false, 0}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(BoardComics, AWonLevelPlaysItsEndStripAndItsBubbleBeforeTheResults)
{
    OpenBoard& board =
        OpenWonLevel("<EndComics help_text=\"2007\" help_text_pos=\"420\"><Phrase text=\"2004\" "
                     "draw_pos=\"310 110 400\" afterPhraseWait=\"0.5\"/></EndComics>");
    board.MouseDown(10, 10, 1);
    ASSERT_EQ(board.GetState(), Dudi::MatchBoardState::EndComic);
    ASSERT_NE(board.GetComic(), nullptr);
    EXPECT_TRUE(board.GetSkipButton()->mVisible);
    EXPECT_FALSE(board.GetBackButton()->mVisible);
    EXPECT_FALSE(board.GetPictureButton()->mVisible);

    for (int i = 0; i < 2000 && !Happened("comics help"); ++i)
        board.Update();
    ASSERT_TRUE(Happened("comics help"));
    EXPECT_EQ(mContext.comicsHelp.text, mContext.GetText(2007));
    EXPECT_EQ(mContext.comicsHelp.top, 420);
    EXPECT_FALSE(mContext.comicsHelp.menuFont);
    // The board waits for the bubble.
    EXPECT_TRUE(board.IsPaused());
    for (int i = 0; i < 300; ++i)
        board.Update();
    EXPECT_NE(board.GetComic(), nullptr);
    EXPECT_FALSE(Happened("statistics"));

    // Once it has closed the strip ends and the results open.
    mContext.openDialogs.erase(Dudi::DIALOG_HELP);
    board.Update();
    EXPECT_EQ(board.GetComic(), nullptr);
    EXPECT_TRUE(Happened("statistics"));
    EXPECT_EQ(board.GetState(), Dudi::MatchBoardState::Results);
}

TEST_F(BoardComics, WithTipsOffTheEndStripGoesStraightOnToTheResults)
{
    mContext.users.SetFlag("disable_tips", 1);
    OpenBoard& board =
        OpenWonLevel("<EndComics help_text=\"2007\"><Phrase text=\"2004\" "
                     "draw_pos=\"310 110 400\" afterPhraseWait=\"0.5\"/></EndComics>");
    board.MouseDown(10, 10, 1);
    ASSERT_EQ(board.GetState(), Dudi::MatchBoardState::EndComic);
    EXPECT_LT(PlayComic(), 20000);
    EXPECT_FALSE(Happened("comics help"));
    EXPECT_TRUE(Happened("statistics"));
}

TEST_F(BoardComics, AWonLevelWithoutAnEndStripGoesStraightOnToTheResults)
{
    OpenBoard& board = OpenWonLevel("");
    board.MouseDown(10, 10, 1);
    EXPECT_EQ(board.GetComic(), nullptr);
    EXPECT_EQ(board.GetState(), Dudi::MatchBoardState::Results);
}

TEST_F(BoardComics, IntroPagesShowBeforeTheLevelAndTakeClicksAndTheSkipButton)
{
    OpenBoard& board = Open("data/configs/level_0.xml");
    ASSERT_NE(board.GetPages(), nullptr);
    const std::string firstPage = board.GetPages()->GetPageFile();
    // A click shows the fading panel in full.
    board.MouseDown(500, 400, 1);
    EXPECT_EQ(board.GetPages()->GetItems()[0].alpha, 255);
    int updates = 0;
    while (board.GetPages() != nullptr && updates < 20000)
    {
        ASSERT_EQ(board.GetPlayTime(), 0);
        board.Update();
        ++updates;
    }
    ASSERT_EQ(board.GetPages(), nullptr);
    // Two pages of two panels, each fading 2.55 s and holding 5 s, and 5 s more per page;
    // the click took the first panel's fade and hold.
    EXPECT_NEAR(updates, 2 * (2 * (255 + 500) + 500) - (255 + 500), 4);

    Open("data/configs/level_0.xml");
    mBoard->OnButtonClick(kSkipButton);
    mBoard->Update();
    EXPECT_EQ(mBoard->GetPages(), nullptr);
}

// The pages stand for the level: the board's buttons stay off them but for the skip
// button, even once the board behind them has slid in, and come back when they end.
TEST_F(BoardComics, IntroPagesShowOnlyTheSkipButtonUntilTheyEnd)
{
    OpenBoard& board = Open("data/configs/level_0.xml");
    ASSERT_NE(board.GetPages(), nullptr);
    auto expectOnlySkip = [&](const char* when)
    {
        EXPECT_TRUE(board.GetSkipButton()->mVisible) << when;
        EXPECT_FALSE(board.GetBackButton()->mVisible) << when;
        EXPECT_FALSE(board.GetPictureButton()->mVisible) << when;
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(board.GetToolButton(k + 1)->mVisible) << when << ", tool " << k + 1;
    };
    expectOnlySkip("at the start");
    for (int i = 0; i < 20000 && board.GetSlideOffsetValue() != 0; ++i)
        board.Update();
    ASSERT_EQ(board.GetSlideOffsetValue(), 0);
    ASSERT_NE(board.GetPages(), nullptr);
    board.Update();
    expectOnlySkip("with the board in place behind them");

    board.OnButtonClick(kSkipButton);
    board.Update();
    ASSERT_EQ(board.GetPages(), nullptr);
    EXPECT_FALSE(board.GetSkipButton()->mVisible);
    EXPECT_TRUE(board.GetBackButton()->mVisible);
    board.Update();
    EXPECT_TRUE(board.GetPictureButton()->mVisible);
}

TEST_F(BoardComics, StripsAndPagesStandStillWhileTheGameIsInactive)
{
    mContext.active = false;
    OpenBoard& strip = Open("data/configs/level_1.xml");
    for (int i = 0; i < 1000; ++i)
        strip.Update();
    EXPECT_EQ(strip.GetComic()->GetPhraseIndex(), 0u);
    EXPECT_FALSE(strip.GetComic()->IsWaiting());
    mContext.active = true;
    for (int i = 0; i < 1000; ++i)
        strip.Update();
    EXPECT_TRUE(strip.GetComic()->IsWaiting() || strip.GetComic()->GetPhraseIndex() > 0);

    mContext.active = false;
    OpenBoard& pages = Open("data/configs/level_0.xml");
    for (int i = 0; i < 1000; ++i)
        pages.Update();
    EXPECT_EQ(pages.GetPages()->GetItems()[0].alpha, 0);
}

// The pairs level of the data set with a strip of one phrase before it.
TEST_F(BoardComics, APairsLevelWaitsForItsStripBeforeItSlidesIn)
{
    std::ifstream file("data/configs/level_13.xml");
    std::string level((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t end = level.rfind("</Root_Element>");
    ASSERT_NE(end, std::string::npos);
    level.insert(end, "<StartComics><Phrase text=\"2001\" draw_pos=\"310 110 400\" "
                      "afterPhraseWait=\"1\"/></StartComics>");
    const std::string path = mTemp.Write("pairs_with_strip.xml", level);

    Dudi::SRand(5);
    Dudi::CPairBoard board(mContext, path);
    board.Resize(0, 0, 1024, 768);
    mApp.mWidgetManager->AddWidget(&board);
    ASSERT_NE(board.GetComic(), nullptr);
    EXPECT_FALSE(board.GetBackButton()->mVisible);
    const float offset = board.GetSlideOffsetValue();
    board.MouseDown(400, 300, 1);
    int updates = 0;
    while (board.GetComic() != nullptr && updates < 2000)
    {
        ASSERT_EQ(board.GetSlideOffsetValue(), offset);
        board.Update();
        ++updates;
    }
    EXPECT_EQ(board.GetComic(), nullptr);
    // The click ended the typing; then the phrase's one second.
    EXPECT_NEAR(updates, 100, 3);
    EXPECT_TRUE(board.GetBackButton()->mVisible);
    for (int i = 0; i < 300; ++i)
        board.Update();
    EXPECT_EQ(board.GetSlideOffsetValue(), 0);
    mApp.mWidgetManager->RemoveWidget(&board);
}

} // namespace
} // namespace board_testing
