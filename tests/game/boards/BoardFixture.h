// A match board on the generated data set, with an active profile, a memory screen and
// an auto-player that always makes the first move the move search finds.
#pragma once

#include "PrivateAppDataFolder.h"
#include "TestBoardContext.h"

#include "game/boards/CSimpleBoard.h"

#include "app/DudiAppBase.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace board_testing
{

// The match board with its inner state open to the tests that set it up.
class OpenBoard : public Dudi::CSimpleBoard
{
public:
    using CSimpleBoard::CSimpleBoard;
    using CSimpleBoard::mAiCharge;
    using CSimpleBoard::mArmedTool;
    using CSimpleBoard::mGaugeShown;
    using CSimpleBoard::mHudFont;
    using CSimpleBoard::mOxygen;
    using CSimpleBoard::mPendingOxygen;
    using CSimpleBoard::mPlayerCharge;
    using CSimpleBoard::mPlayerCollected;
    using CSimpleBoard::mPlayerCredited;
    using CSimpleBoard::mPlayTime;
    using CSimpleBoard::mRefusedShotAlpha;
    using CSimpleBoard::mScore;
    using CSimpleBoard::mSlideOffset;
    using CSimpleBoard::mState;
    using CSimpleBoard::UpdateFlyingCells;
};

class BoardFixture : public testing::Test
{
protected:
    BoardFixture();
    ~BoardFixture() override;

    // A new board for the level; the random stream starts again from seed.
    OpenBoard& Open(const std::string& levelFile, unsigned seed = 7);
    // A level file of the test's own: the root's attributes and its inner elements, on
    // a 9 x 9 grid of four kinds and oxygen. Its path.
    std::string WriteLevel(const std::string& rootAttributes, const std::string& inner);
    // Takes the board off the screen and deletes it.
    void Close();
    // Updates until the board has slid in.
    void SlideIn();
    // Updates until the grid waits for the player's move.
    void Settle();
    // One update, and the auto-player's move when the grid waits for one. True when it
    // clicked.
    bool Step();
    // Steps until the board leaves Playing or the updates run out; the updates used.
    int PlayUntilDecided(int maxUpdates);
    // The goals' counts and the grid's state, for failure messages.
    std::string Describe() const;
    // Clicks the centre of a cell in screen pixels.
    void Click(const Dudi::CCell& cell);

    testing_support::ScopedWorkingFolder mFolder;
    testing_support::TempFolder mTemp;
    PrivateAppDataFolder mAppData;
    Dudi::DudiAppBase mApp;
    TestBoardContext mContext;
    std::unique_ptr<OpenBoard> mBoard;
    // Boards keep their help bubbles; otherwise they open without any.
    bool mKeepHelp = false;
};

} // namespace board_testing
