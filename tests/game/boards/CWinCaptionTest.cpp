/*
 * Tests of the win caption: it releases letters one at a time on a 0.2 second timer and lays them
 * out centred by their widths. A fanfare plays with the fourth letter, and after a pause all
 * letters leave together with particle trails. The board keeps its caption until the level ends.
 * The fixture's helpers copy the context's first letters and count recorded win sounds, and the
 * particle manager it owns holds the captions' trails.
 */
#include "BoardFixture.h"

#include "game/boards/CWinCaption.h"
#include "game/particles/CParticleManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace board_testing
{
namespace
{

using Dudi::CWinCaption;

class WinCaption : public BoardFixture
{
protected:
    std::vector<Dudi::WinLetter> Letters(int count)
    {
        // Precondition: count must not exceed the size of winLetters; the first test asserts there
        // are at least four.
        std::vector<Dudi::WinLetter> letters(mContext.winLetters.begin(),
                                             mContext.winLetters.begin() + count);
        return letters;
    }
    int Fanfares() const
    {
        // Each recorded win sound counts once, so a repeated fanfare shows as a count above one.
        return int(std::count(mContext.sounds.begin(), mContext.sounds.end(), "SOUND_LEVEL_WIN"));
    }
    // Shared by each caption under test, which adds its letters' trails here as emitters; the
    // emitter counts below read it.
    Dudi::CParticleManager mParticles{60};
};

TEST_F(WinCaption, LettersComeEveryFifthOfASecondSpacedByTheirRoom)
{
    ASSERT_GE(mContext.winLetters.size(), 4u);
    std::vector<Dudi::WinLetter> letters = Letters(3);
    letters[0].width = 50;
    letters[1].width = 120;
    CWinCaption caption(mContext, mParticles, letters);
    std::vector<int> releases;
    for (int update = 1; update <= 100; ++update)
    {
        const size_t before = caption.GetLetters().size();
        caption.Update();
        if (caption.GetLetters().size() != before)
            releases.push_back(update);
    }
    // The timer must pass 0.2 (twenty hundredths in single precision do) and starts
    // again from 0 at each release.
    EXPECT_EQ(releases, (std::vector<int>{20, 40, 60}));
    // The row is centred on 512 by half its total width; with widths 50, 120 and w it starts at
    // 512 - (170 + w) / 2, and each letter is offset by the widths before it.
    const float start = 512 - (50 + 120 + letters[2].width) / 2;
    EXPECT_FLOAT_EQ(caption.GetLetters()[0]->target.x, start);
    EXPECT_FLOAT_EQ(caption.GetLetters()[1]->target.x, start + 50);
    EXPECT_FLOAT_EQ(caption.GetLetters()[2]->target.x, start + 170);
    EXPECT_EQ(Fanfares(), 0) << "three letters play no fanfare";
}

TEST_F(WinCaption, TheFanfarePlaysOnceWithTheFourthLetter)
{
    CWinCaption caption(mContext, mParticles, mContext.winLetters);
    // 84 updates pass the fourth release at update 80.
    for (int update = 0; update < 84; ++update)
        caption.Update();
    EXPECT_EQ(caption.GetLetters().size(), 4u);
    EXPECT_EQ(Fanfares(), 1);
    // 300 more updates show the fanfare does not play again.
    for (int update = 0; update < 300; ++update)
        caption.Update();
    EXPECT_EQ(Fanfares(), 1);
}

// The letters settle near their places, then all leave in one update with trails.
TEST_F(WinCaption, LettersSettleThenAllLeaveTogether)
{
    CWinCaption caption(mContext, mParticles, Letters(4));
    for (int update = 0; update < 500; ++update)
        caption.Update();
    for (const auto& letter : caption.GetLetters())
    {
        EXPECT_FALSE(letter->leaving);
        EXPECT_NEAR(letter->position.y, letter->target.y, 8);
        EXPECT_EQ(letter->alpha, 255);
    }
    int update = 500;
    // Capped at 1000 updates so a caption that never leaves ends the loop instead of hanging.
    while (!caption.GetLetters().front()->leaving && update < 1000)
    {
        caption.Update();
        ++update;
    }
    // 4.5 seconds after the last letter came, at update 80.
    EXPECT_NEAR(update, 80 + 450, 2);
    for (const auto& letter : caption.GetLetters())
    {
        EXPECT_TRUE(letter->leaving);
        EXPECT_NE(letter->trail, nullptr);
        EXPECT_TRUE(letter->target.y == -150 || letter->target.y == 850);
    }
    EXPECT_EQ(mParticles.GetEmitterCount(), 4);
}

// Trails the particle manager already dropped are not handed back to it.
TEST_F(WinCaption, TrailsClearedByTheParticlesAreForgotten)
{
    auto caption = std::make_unique<CWinCaption>(mContext, mParticles, Letters(4));
    for (int update = 0; update < 600; ++update)
        caption->Update();
    // Clearing drops the trails inside the manager; the letters must forget them so the next
    // Update and the caption's destruction do not hand them back.
    mParticles.Clear();
    for (const auto& letter : caption->GetLetters())
        EXPECT_EQ(letter->trail, nullptr);
    caption->Update();
    caption.reset();
    EXPECT_EQ(mParticles.GetEmitterCount(), 0);
}

TEST_F(WinCaption, AWinOnTheBoardShowsItUntilTheLevelEnds)
{
    Open("data/configs/level_1.xml");
    SlideIn();
    // Plays for up to 60000 updates until the match is decided; the assert stops the test unless
    // it was won.
    PlayUntilDecided(60000);
    ASSERT_EQ(mBoard->GetState(), Dudi::MatchBoardState::Won);
    ASSERT_NE(mBoard->GetWinCaption(), nullptr);
    for (int update = 0; update < 100; ++update)
        mBoard->Update();
    EXPECT_FALSE(mBoard->GetWinCaption()->GetLetters().empty());
    mBoard->FinishLevel();
    EXPECT_EQ(mBoard->GetWinCaption(), nullptr);
}

} // namespace
} // namespace board_testing
