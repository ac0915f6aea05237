// A match board on the generated data set, with an active profile, a memory screen and
// an auto-player that always makes the first move the move search finds.
#pragma once

#include "TestBoardContext.h"

#include "game/board/CSimpleBoard.h"

#include "app/DudiAppBase.h"
#include "support/ScopedWorkingFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace board_testing
{

class BoardFixture : public testing::Test
{
protected:
    BoardFixture();
    ~BoardFixture() override;

    // A new board for the level; the random stream starts again from seed.
    Dudi::CSimpleBoard& Open(const std::string& levelFile, unsigned seed = 7);
    // Updates until the board has slid in.
    void SlideIn();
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
    Dudi::DudiAppBase mApp;
    TestBoardContext mContext;
    std::unique_ptr<Dudi::CSimpleBoard> mBoard;
};

} // namespace board_testing
