/*
 * Checks CComicsPlayer, which plays one named section of a level file as typed phrases over
 * background pictures. The pictures can cross-fade, move, burst into particles or fly off as
 * gifts. Each test writes a level file into a temporary folder and plays it on a recording host
 * that supplies images and the "text <id>" strings, and records font calls, bubbles, emitters and
 * sounds. Update returns true when the strip ends; EndWait stands in for a click and Skip for a
 * skip request. Timings are in updates, with 100 updates treated as one second.
 */
#include "RecordingComicsHost.h"

#include "game/comics/CComicsPlayer.h"

#include "graphics/Graphics.h"
#include "platform/system/DebugOutput.h"
#include "support/MemoryScreen.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace comics_testing
{
namespace
{

using Dudi::CComicsPlayer;

class ComicsPlayer : public ::testing::Test
{
protected:
    // A level file whose "StartComics" section holds the body.
    std::string Level(const std::string& sectionAttributes, const std::string& body)
    {
        // An EndComics section with a phrase is always written after the tested one, so a test can
        // show that a player reads only the section it is given.
        return mFolder.Write("level.xml", "<Root_Element>\n<StartComics " + sectionAttributes +
                                              ">\n" + body +
                                              "</StartComics>\n<EndComics>\n"
                                              "<Phrase text=\"99\"/>\n</EndComics>\n"
                                              "</Root_Element>\n");
    }
    std::unique_ptr<CComicsPlayer> Play(const std::string& sectionAttributes,
                                        const std::string& body)
    {
        return std::make_unique<CComicsPlayer>(mHost, Level(sectionAttributes, body),
                                               L"StartComics");
    }
    // Updates until the phrase index changes or the strip ends; the updates it took.
    static int UntilNextPhrase(CComicsPlayer& player)
    {
        // The loop stops after 9999 updates and reports -1 if neither event happened.
        const unsigned index = player.GetPhraseIndex();
        for (int update = 1; update < 10000; ++update)
        {
            if (player.Update() || player.GetPhraseIndex() != index)
                return update;
        }
        return -1;
    }

    testing_support::TempFolder mFolder;
    RecordingComicsHost mHost;
};

TEST_F(ComicsPlayer, ReadsOnlyItsOwnSection)
{
    // draw_pos is read as x, y and width, and afterPhraseWait in seconds.
    auto player = Play("", "<Phrase text=\"5\" draw_pos=\"10 20 300\" afterPhraseWait=\"1.5\"/>\n"
                           "<Phrase text=\"-1\" draw_pos=\"1 2\"/>\n");
    ASSERT_EQ(player->GetPhraseCount(), 2u);
    const Dudi::ComicsPhrase& first = player->GetPhrases()[0];
    EXPECT_EQ(first.text, L"text 5");
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.y, 20);
    EXPECT_EQ(first.width, 300);
    EXPECT_FLOAT_EQ(first.afterPhraseWait, 1.5f);
    const Dudi::ComicsPhrase& second = player->GetPhrases()[1];
    // Text id -1 gives a single space, and a missing afterPhraseWait reads as -1.
    EXPECT_EQ(second.text, L" ");
    EXPECT_EQ(second.width, 0) << "a place of two numbers is not taken";
    EXPECT_FLOAT_EQ(second.afterPhraseWait, -1);

    // The same file played from its other section yields just that section's one phrase.
    CComicsPlayer end(mHost, mFolder.Path() + "level.xml", L"EndComics");
    EXPECT_EQ(end.GetPhraseCount(), 1u);
}

TEST_F(ComicsPlayer, APictureThatCannotBeLoadedIsNamedWithTheLevelFile)
{
    mHost.AddImage("images/comics/crab", 4, 0xFFFF0000);
    std::string log;
    platform::SetDebugSink([&](const std::string& line) { log += line; });
    auto player = Play("", "<BackgroundObject name=\"images/comics/crab\" "
                           "name_change=\"images/comics/none\"/>\n"
                           "<Phrase text=\"5\"><BackgroundObject name=\"images/comics/gone\"/>"
                           "</Phrase>\n");
    platform::SetDebugSink(nullptr);
    const std::string level = mFolder.Path() + "level.xml";
    // Only the two pictures that fail are reported. crab loads, and a picture nested inside a
    // phrase is checked the same way as a top-level one.
    EXPECT_EQ(log, "Level file " + level +
                       ": the comic picture images/comics/none cannot be loaded; nothing is drawn "
                       "for it\n"
                       "Level file " +
                       level +
                       ": the comic picture images/comics/gone cannot be loaded; nothing is drawn "
                       "for it\n");
}

TEST_F(ComicsPlayer, WithoutPhrasesItEndsAtOnce)
{
    // A missing file and a missing section both give zero phrases, and the first update ends the
    // strip.
    CComicsPlayer missing(mHost, mFolder.Path() + "absent.xml", L"StartComics");
    EXPECT_EQ(missing.GetPhraseCount(), 0u);
    EXPECT_TRUE(missing.Update());
    CComicsPlayer other(mHost, Level("", ""), L"StartComicsLoseCompetition");
    EXPECT_EQ(other.GetPhraseCount(), 0u);
    EXPECT_TRUE(other.Update());
}

TEST_F(ComicsPlayer, PhrasesTypeAtFifteenLettersASecondThenWaitTheirTime)
{
    // One space; six letters waiting 2 s; six letters keeping that wait.
    auto player = Play("", "<Phrase text=\"-1\"/>\n<Phrase text=\"5\" afterPhraseWait=\"2\"/>\n"
                           "<Phrase text=\"6\"/>\n");
    EXPECT_NEAR(UntilNextPhrase(*player), 7 + 500, 2) << "the first phrase waits 5 s";
    // The default wait, 5 s, is what GetCurrentWait reports.
    EXPECT_FLOAT_EQ(player->GetCurrentWait(), 5.0f);
    // "text 5" has six letters; at 15 letters a second they take 0.4 s, or 40 updates, and then
    // the 2 s wait adds 200.
    EXPECT_NEAR(UntilNextPhrase(*player), 41 + 200, 2);
    EXPECT_NEAR(UntilNextPhrase(*player), 41 + 200, 2) << "a phrase keeps the previous wait";
    EXPECT_FLOAT_EQ(player->GetCurrentWait(), 2.0f);
    // The third phrase's wait is over, so the next update ends the strip.
    EXPECT_TRUE(player->Update());
}

TEST_F(ComicsPlayer, AClickFinishesTheTypingThenEndsTheWait)
{
    auto player = Play("", "<Phrase text=\"12345\"/>\n<Phrase text=\"6\"/>\n");
    player->Update();
    ASSERT_FALSE(player->IsWaiting());
    // The first click lands while the phrase is typing: it completes the typing, and the index
    // stays at 0 while the player waits.
    player->EndWait();
    player->Update();
    EXPECT_TRUE(player->IsWaiting());
    EXPECT_EQ(player->GetPhraseIndex(), 0u);
    // The second click ends the wait, and the next phrase starts typing.
    player->EndWait();
    player->Update();
    EXPECT_EQ(player->GetPhraseIndex(), 1u);
    EXPECT_FALSE(player->IsWaiting());
}

TEST_F(ComicsPlayer, StandsStillWhileTheGameIsInactiveAndSkipEndsIt)
{
    auto player = Play("", "<Phrase text=\"-1\" afterPhraseWait=\"0\"/>\n<Phrase text=\"6\"/>\n");
    mHost.active = false;
    // Skip is requested while the host is inactive; updates do nothing until it is active again,
    // and then the first update ends the strip.
    player->Skip();
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(player->Update());
    EXPECT_EQ(player->GetPhraseIndex(), 0u);
    EXPECT_FALSE(player->IsWaiting());
    mHost.active = true;
    EXPECT_TRUE(player->Update());
}

TEST_F(ComicsPlayer, TheEndOpensTheHelpBubbleAndEndsAtTheNextUpdate)
{
    mHost.AddImage("images/help/Help_big", 8, 0xFF00FF00);
    // The bubble takes "text 7" from help_text and its top of 120 from help_text_pos.
    auto player = Play("help_text=\"7\" help_text_pos=\"120\" help_text_win_competition=\"\"",
                       "<Phrase text=\"-1\" afterPhraseWait=\"0\"/>\n");
    bool ended = false;
    int updates = 0;
    while (!ended && updates < 100)
    {
        ended = player->Update();
        ++updates;
        if (mHost.bubbles.empty())
            continue;
        ASSERT_FALSE(ended) << "the update that opens the bubble goes on";
        ASSERT_EQ(mHost.bubbles.size(), 1u);
        EXPECT_EQ(mHost.bubbles[0].text, L"text 7");
        EXPECT_EQ(mHost.bubbles[0].top, 120);
        EXPECT_TRUE(mHost.bubbles[0].menuFont);
        EXPECT_EQ(mHost.bubbles[0].image, mHost.GetImage("images/help/Help_big"));
        // Once the bubble is checked, the loop is stopped by hand; the bubble count checked after
        // it then shows that no second bubble opened.
        EXPECT_TRUE(player->Update());
        ended = true;
    }
    EXPECT_EQ(mHost.bubbles.size(), 1u);
}

TEST_F(ComicsPlayer, TipsSwitchedOffEndTheStripWithoutABubble)
{
    // With tips off, no bubble opens, and the strip ends in the same update that passes the last
    // phrase, leaving the index equal to the phrase count.
    mHost.tipsDisabled = true;
    auto player = Play("help_text=\"7\"", "<Phrase text=\"-1\" afterPhraseWait=\"0\"/>\n");
    int updates = 1;
    while (!player->Update() && updates < 100)
        ++updates;
    EXPECT_LT(updates, 100);
    EXPECT_EQ(player->GetPhraseIndex(), 1u) << "it ends in the update that passes the last phrase";
    EXPECT_TRUE(mHost.bubbles.empty());
}

TEST_F(ComicsPlayer, PicturesCrossFadeFromTheStartOrAfterTheirPhrase)
{
    mHost.AddImage("a", 4, 0xFFFF0000);
    mHost.AddImage("b", 4, 0xFF0000FF);
    // The first picture cross-fades from the start, the second only once phrase 1 is under way,
    // and the third has no second picture.
    auto player =
        Play("", "<BackgroundObject name=\"a\" name_change=\"b\"/>\n"
                 "<BackgroundObject name=\"a\" name_change=\"b\" change_after_phrase=\"1\"/>\n"
                 "<BackgroundObject name=\"a\"/>\n"
                 "<Phrase text=\"-1\" afterPhraseWait=\"1\"/>\n"
                 "<Phrase text=\"-1\" afterPhraseWait=\"5\"/>\n");
    const auto& objects = player->GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    player->Update();
    // A full cross-fade takes 100 updates, so each update takes 255 / 100 = 2.55 off the alpha.
    EXPECT_FLOAT_EQ(objects[0].alpha, 255 - 2.55f);
    UntilNextPhrase(*player);
    EXPECT_FLOAT_EQ(objects[0].alpha, 0) << "a full cross-fade takes 100 updates";
    EXPECT_FLOAT_EQ(objects[1].alpha, 255);
    for (int i = 0; i < 190; ++i)
        player->Update();
    EXPECT_FLOAT_EQ(objects[1].alpha, 255) << "its phrase has not passed 2 s yet";
    for (int i = 0; i < 20; ++i)
        player->Update();
    EXPECT_LT(objects[1].alpha, 255);
    EXPECT_GT(objects[1].alpha, 0);
    EXPECT_FLOAT_EQ(objects[2].alpha, 255) << "no second picture, no fade";
}

TEST_F(ComicsPlayer, GiftsLeaveTheirPhraseOnePerUpdateAndVanishAtTheirTarget)
{
    mHost.AddImage("gift", 4, 0xFFFF0000);
    // The long wait keeps the phrase on screen. Each gift with a target leaves the phrase for the
    // player's objects, one per update; the gift with no target stays with the phrase.
    auto player = Play("", "<Phrase text=\"-1\" afterPhraseWait=\"9\">\n"
                           "<BackgroundObject name=\"gift\" gift=\"1\" pos=\"100 100\" "
                           "posToMove=\"160 180\" moveSpeed=\"300\"/>\n"
                           "<BackgroundObject name=\"gift\" gift=\"1\" pos=\"10 10\" "
                           "posToMove=\"20 10\"/>\n"
                           "<BackgroundObject name=\"gift\" gift=\"1\" pos=\"5 5\"/>\n"
                           "</Phrase>\n");
    player->Update();
    EXPECT_EQ(player->GetObjects().size(), 1u);
    player->Update();
    ASSERT_EQ(player->GetObjects().size(), 2u);
    EXPECT_EQ(player->GetPhrases()[0].objects.size(), 1u) << "a gift without a target stays";
    for (int i = 0; i < 400; ++i)
        player->Update();
    for (const Dudi::ComicsObject& gift : player->GetObjects())
        EXPECT_FALSE(gift.HasTarget());
    // The first gift covers 100 pixels (60 across, 80 down) at 300 a second, well within the 400
    // updates; the second, at one pixel an update, needs 10.
    EXPECT_FLOAT_EQ(player->GetObjects()[0].x, 160);
    EXPECT_FLOAT_EQ(player->GetObjects()[0].y, 180);
}

TEST_F(ComicsPlayer, AMovingPictureBurstsOnceOnArrival)
{
    mHost.AddImage("shell", 4, 0xFFFF0000);
    // From 0, 0 to 3, 4 is a distance of 5 pixels.
    auto player = Play("", "<Phrase text=\"-1\" afterPhraseWait=\"9\">\n"
                           "<BackgroundObject name=\"shell\" pos=\"0 0\" posToMove=\"3 4\">\n"
                           "<Particles name=\"particles/star.psi\" sound=\"SOUND_GIFT\" "
                           "pos=\"30 40\"/>\n"
                           "<Particles name=\"particles/dust.psi\" pos=\"1 2\"/>\n"
                           "</BackgroundObject>\n</Phrase>\n");
    // Five pixels at one a update: still on its way after three.
    for (int i = 0; i < 3; ++i)
        player->Update();
    EXPECT_TRUE(mHost.emitters.empty());
    for (int i = 0; i < 20; ++i)
        player->Update();
    // Emitters are recorded as "name x,y" in file order. Only the particle that names a sound
    // plays one, and after 20 more updates each has still fired only once.
    EXPECT_EQ(mHost.emitters,
              (std::vector<std::string>{"particles/star.psi 30,40", "particles/dust.psi 1,2"}));
    EXPECT_EQ(mHost.sounds, std::vector<std::string>{"SOUND_GIFT"});
    const Dudi::ComicsObject& shell = player->GetPhrases()[0].objects[0];
    EXPECT_FLOAT_EQ(shell.x, 3);
    EXPECT_FLOAT_EQ(shell.y, 4);
}

class ComicsText : public ComicsPlayer
{
protected:
    // The alpha is the top byte of the call's colour.
    static unsigned Alpha(const testing_support::DrawCall& call) { return call.color >> 24; }

    testing_support::MemoryScreen mScreen{64, 64};
    Dudi::Graphics mGraphics{mScreen.Image()};
};

TEST_F(ComicsText, WithoutAWidthEveryLetterStartsALine)
{
    // The two-number place is not taken, so the first letter is drawn at 0, 0 and each later
    // letter 20 pixels below the one before.
    auto player = Play("", "<Phrase text=\"5\" draw_pos=\"7 9\"/>\n");
    player->EndWait();
    player->Update();
    player->Draw(&mGraphics);
    const std::wstring text = L"text 5";
    ASSERT_EQ(mHost.font.mCalls.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        EXPECT_EQ(mHost.font.mCalls[i],
                  (testing_support::DrawCall{text.substr(i, 1), 0, int(i) * 20, 0xFF000000}));
    }
}

TEST_F(ComicsText, LettersAheadOfThePenFadeIn)
{
    // The host turns id 1234567890 into the 15 letters of "text 1234567890"; the width of 1000
    // keeps them on one line, each one advance to the right of the last.
    auto player = Play("", "<Phrase text=\"1234567890\" draw_pos=\"0 10 1000\"/>\n");
    for (int i = 0; i < 20; ++i)
        player->Update();
    player->Draw(&mGraphics);
    // 0.2 s typed three letters in full; three more fade in behind them.
    const auto& calls = mHost.font.mCalls;
    ASSERT_EQ(calls.size(), 6u);
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].x, int(i) * testing_support::FixedMetricFont::kAdvance);
    // Alphas fall from the last fully typed letter to the newest one fading in.
    EXPECT_EQ(Alpha(calls[2]), 255u);
    EXPECT_LT(Alpha(calls[3]), 255u);
    EXPECT_GT(Alpha(calls[3]), Alpha(calls[4]));
    EXPECT_GT(Alpha(calls[4]), Alpha(calls[5]));
    EXPECT_GT(Alpha(calls[5]), 0u);

    // Clearing the calls makes the second draw count only its own letters, which by then are all
    // 15.
    mHost.font.mCalls.clear();
    for (int i = 0; i < 60; ++i)
        player->Update();
    player->Draw(&mGraphics);
    EXPECT_EQ(mHost.font.mCalls.size(), 15u) << "nine typed and six fading";
}

// The closing bubble opens past the last phrase and holds the board, so the strip stays on
// the screen under it: its last phrase still reads in its speech panel.
TEST_F(ComicsText, TheLastPhraseStaysWholeUnderTheClosingBubble)
{
    mHost.AddImage("images/help/Help_big", 8, 0xFF00FF00);
    // The bubble opens only after the last phrase's half-second wait, and the draw must then show
    // that phrase in full: six letters at alpha 255.
    auto player = Play("help_text=\"7\"", "<Phrase text=\"4\" draw_pos=\"0 10 1000\"/>\n"
                                          "<Phrase text=\"5\" draw_pos=\"0 10 1000\" "
                                          "afterPhraseWait=\"0.5\"/>\n");
    for (int i = 0; i < 2000 && mHost.bubbles.empty(); ++i)
        player->Update();
    ASSERT_EQ(mHost.bubbles.size(), 1u);
    player->Draw(&mGraphics);
    const std::wstring text = L"text 5";
    const auto& calls = mHost.font.mCalls;
    ASSERT_EQ(calls.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        EXPECT_EQ(calls[i].text, text.substr(i, 1));
        EXPECT_EQ(Alpha(calls[i]), 255u);
    }
}

TEST_F(ComicsText, PicturesStandAndCrossFadeWhereTheyArePlaced)
{
    mHost.AddImage("red", 8, 0xFFFF0000);
    mHost.AddImage("blue", 8, 0xFF0000FF);
    auto player = Play("", "<BackgroundObject name=\"red\" pos=\"4 4\"/>\n"
                           "<BackgroundObject name=\"red\" name_change=\"blue\" pos=\"30 30\"/>\n"
                           "<Phrase text=\"-1\"/>\n");
    // 100 updates complete a cross-fade, so the second picture shows only blue.
    for (int i = 0; i < 100; ++i)
        player->Update();
    player->Draw(&mGraphics);
    EXPECT_EQ(mScreen.CountNear(Dudi::Rect(4, 4, 8, 8), 0xFFFF0000), 64);
    EXPECT_EQ(mScreen.CountNear(Dudi::Rect(30, 30, 8, 8), 0xFF0000FF), 64);
    // Nothing is drawn outside the pictures; unlike the comic pages, the player fills no
    // background, and the untouched pixel stays 0.
    EXPECT_EQ(mScreen.Pixel(20, 20), 0u);
}

} // namespace
} // namespace comics_testing
