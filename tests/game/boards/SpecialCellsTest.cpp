// Each special cell the game ships plays its own rule on level 29, which draws them all:
// a run breaks a lock without taking the locked cell, oxygen refills the gauge, a stone
// is immune to a shot, a puffer swapped into a run bursts, and a run of five brings a
// starfish.
#include "BoardFixture.h"

#include "game/rules/CCellManager.h"

#include "widgets/WidgetManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace board_testing
{
namespace
{

class SpecialCell : public BoardFixture
{
protected:
    void SetUp() override
    {
        Open("data/configs/level_29.xml");
        SlideIn();
        Settle();
        mCells = mBoard->GetCellManager();
        // Stones under the top row and at its end keep the runs made there to their length.
        for (int col = 0; col < 9; ++col)
            Make(col, 1, "stone");
    }

    Dudi::CCell* Make(int col, int row, const std::string& kind)
    {
        Dudi::CCell* cell = mCells->GetCell(col, row);
        cell->SetConfig(mCells->GetConfig("data/cells/" + kind + ".xml"));
        return cell;
    }

    // A run of the kind along the top row from column 0, a stone after it.
    void MakeRun(const std::string& kind, int length)
    {
        for (int col = 0; col < length; ++col)
            Make(col, 0, kind);
        Make(length, 0, "stone");
    }

    // The grid takes up the cells as a move would have left them.
    void Resolve()
    {
        mCells->SetState(Dudi::CellManagerState::Resolving);
        mBoard->Update();
    }

    bool Played(const std::string& sound) const
    {
        return std::count(mContext.sounds.begin(), mContext.sounds.end(), sound) != 0;
    }

    Dudi::CCellManager* mCells = nullptr;
};

TEST_F(SpecialCell, ALockedCellInARunLosesOnlyItsLock)
{
    MakeRun("yellow", 3);
    Dudi::CCell* locked = Make(1, 0, "yellow_locked");
    Resolve();
    EXPECT_EQ(mCells->GetCell(1, 0), locked);
    EXPECT_FALSE(locked->GetConfig().locked);
    EXPECT_TRUE(Played("SOUND_BREAK_LOCK"));
}

TEST_F(SpecialCell, ARunOfOxygenRefillsTheGauge)
{
    mBoard->mOxygen = 50;
    MakeRun("oxygen", 3);
    Resolve();
    EXPECT_GT(mBoard->mPendingOxygen, 0);
}

TEST_F(SpecialCell, AStoneIsImmuneToEveryShot)
{
    const Dudi::Vector2 centre = Make(4, 4, "stone")->GetCenter();
    for (int tool = 1; tool <= 4; ++tool)
    {
        const auto hit = mCells->GetShotCells(int(centre.x), int(centre.y), tool);
        EXPECT_EQ(std::count_if(hit.begin(), hit.end(),
                                [](const Dudi::CCell* cell) { return cell->GetConfig().stone; }),
                  0)
            << "tool " << tool;
    }
}

// A single shot at a cell that stands up to it keeps the tool and tells the player why;
// the note fades, and the same tool aimed at another cell fires.
TEST_F(SpecialCell, AShotAtAStoneOrAnAnchorKeepsTheToolAndSaysWhy)
{
    for (const char* kind : {"stone", "anchor"})
    {
        SCOPED_TRACE(kind);
        Dudi::CCell* immune = Make(4, 4, kind);
        const Dudi::Vector2 centre = immune->GetCenter();
        mBoard->mArmedTool = 1;
        mBoard->mRefusedShotAlpha = 0;
        mContext.sounds.clear();
        mApp.mWidgetManager->MouseMove(int(centre.x), int(centre.y));
        Click(*immune);
        EXPECT_EQ(mCells->GetCell(4, 4), immune);
        EXPECT_EQ(mBoard->GetArmedTool(), 1);
        EXPECT_FALSE(Played("SOUND_SHOOT"));
        EXPECT_GE(mBoard->mRefusedShotAlpha, 255) << "the note shows";
        for (int i = 0; i < 200; ++i)
            mBoard->Update();
        EXPECT_EQ(mBoard->mRefusedShotAlpha, 0) << "and fades";

        Dudi::CCell* target = Make(4, 5, "yellow");
        const Dudi::Vector2 aim = target->GetCenter();
        mApp.mWidgetManager->MouseMove(int(aim.x), int(aim.y));
        Click(*target);
        EXPECT_EQ(mBoard->GetArmedTool(), 0);
        EXPECT_TRUE(Played("SOUND_SHOOT"));
        EXPECT_EQ(mBoard->mRefusedShotAlpha, 0);
        Settle();
    }
}

TEST_F(SpecialCell, APufferSwappedIntoARunBursts)
{
    Make(0, 0, "puffer");
    Make(1, 0, "puffer");
    Make(2, 0, "blue");
    Make(3, 0, "stone");
    // The puffer comes up from below the stone row's gap.
    Make(2, 1, "puffer");
    Click(*mCells->GetCell(2, 1));
    Click(*mCells->GetCell(2, 0));
    for (int i = 0; i < 300 && !Played("SOUND_SCAT_KILLED"); ++i)
        mBoard->Update();
    EXPECT_TRUE(Played("SOUND_SCAT_KILLED")) << Describe();
}

TEST_F(SpecialCell, ARunOfFiveBringsAStarfish)
{
    ASSERT_EQ(mCells->FindCellOfKind("starfish"), nullptr);
    MakeRun("blue", 5);
    Resolve();
    for (int i = 0; i < 300 && mCells->FindCellOfKind("starfish") == nullptr; ++i)
        mBoard->Update();
    EXPECT_NE(mCells->FindCellOfKind("starfish"), nullptr) << Describe();
}

} // namespace
} // namespace board_testing
