/*
 * Helpers behind the board tests, each acting on the single board held in mBoard. Open always
 * closes the previous board first, then builds a 1024 x 768 board from a fresh random seed and
 * shared motion, so each test starts from a known state. SlideIn, Settle, Step and
 * PlayUntilDecided advance that board one update at a time, each bounded by a count. Describe
 * turns the board's goals and grid into text for failure messages.
 */
#include "BoardFixture.h"

#include "AutoPlayer.h"

#include "game/base/UIScale.h"
#include "game/comics/CComicsPlayer.h"
#include "game/rules/CCellManager.h"

#include "core/MersenneTwister.h"
#include "widgets/WidgetManager.h"

namespace board_testing
{

BoardFixture::BoardFixture() : mFolder(DUDI_DATA_ROOT), mContext(mApp)
{
    Dudi::gUIScale = 1.0f;
    mContext.users.AddUser(L"tester");
    mContext.users.SetActiveUser(L"tester", true);
}

BoardFixture::~BoardFixture()
{
    Close();
}

void BoardFixture::Close()
{
    // The widget leaves the manager before reset deletes it, so the manager never holds a freed
    // board; with no board open, Close does nothing.
    if (mBoard)
        mApp.mWidgetManager->RemoveWidget(mBoard.get());
    mBoard.reset();
}

OpenBoard& BoardFixture::Open(const std::string& levelFile, unsigned seed)
{
    // Any reference returned by an earlier Open points at the deleted board from here on, so tests
    // must use the new return value or mBoard.
    Close();
    // With the default seed of 7, the same level file yields the same grid on every run.
    Dudi::SRand(seed);
    // The motion shared by the boards of a run starts again too, so that a board plays
    // alike whatever ran before it.
    Dudi::CBaseBoard::ResetSharedMotion();
    mBoard = std::make_unique<OpenBoard>(mContext, levelFile);
    mBoard->Resize(0, 0, 1024, 768);
    mApp.mWidgetManager->AddWidget(mBoard.get());
    // A bubble would pause the play until a player closed it.
    if (!mKeepHelp)
        mBoard->ClearHelp();
    return *mBoard;
}

std::string BoardFixture::WriteLevel(const std::string& rootAttributes, const std::string& inner)
{
    // The counter is shared by every fixture in the run, so each call writes a new name
    // (level_1.xml, level_2.xml, ...) and never overwrites an earlier level.
    static int count = 0;
    return mTemp.Write(
        "level_" + std::to_string(++count) + ".xml",
        "<Root_Element " + rootAttributes + ">" + inner +
            "<CellManagerSettings x_cells_count=\"9\" y_cells_count=\"9\" cell_size=\"60\" "
            "game_arey_x_start=\"230\" game_arey_y_start=\"120\"><CellsConfigs>"
            "<Cell config=\"data/cells/yellow.xml\" prob=\"1\"/>"
            "<Cell config=\"data/cells/rak.xml\" prob=\"1\"/>"
            "<Cell config=\"data/cells/blue.xml\" prob=\"1\"/>"
            "<Cell config=\"data/cells/crab.xml\" prob=\"1\"/>"
            "<Cell config=\"data/cells/oxygen.xml\" prob=\"0.3\"/>"
            "</CellsConfigs></CellManagerSettings></Root_Element>");
}

void BoardFixture::SlideIn()
{
    // A comic before the level holds the board out of the screen until it is skipped.
    if (Dudi::CComicsPlayer* comic = mBoard->GetComic())
        comic->Skip();
    // Gives up after 2000 updates, and the assertion then fails the test.
    for (int i = 0; i < 2000 && mBoard->GetSlideOffsetValue() != 0; ++i)
        mBoard->Update();
    ASSERT_EQ(mBoard->GetSlideOffsetValue(), 0);
}

void BoardFixture::Settle()
{
    const Dudi::CCellManager* cells = mBoard->GetCellManager();
    for (int i = 0; i < 2000; ++i)
    {
        // Returns at the first update where the grid waits and no cell is moving; otherwise it
        // fails after 2000 updates and prints the grid.
        if (cells->GetState() == Dudi::CellManagerState::Waiting && cells->AllSettled())
            return;
        mBoard->Update();
    }
    FAIL() << "the grid did not settle" << Describe();
}

void BoardFixture::Click(const Dudi::CCell& cell)
{
    autoplay::Click(*mBoard, cell);
}

bool BoardFixture::Step()
{
    // erase returns 1 when a no-turns dialog was open and also removes it, so the auto-player
    // learns whether it had to confirm one.
    return autoplay::Step(*mBoard, mContext.openDialogs.erase(Dudi::DIALOG_NO_TURNS) != 0);
}

int BoardFixture::PlayUntilDecided(int maxUpdates)
{
    int updates = 0;
    // Each Step is one update, so the return value counts updates as well as steps.
    while (updates < maxUpdates && mBoard->GetState() == Dudi::MatchBoardState::Playing)
    {
        Step();
        ++updates;
    }
    return updates;
}

std::string BoardFixture::Describe() const
{
    std::string text = "; collected:";
    for (const auto& count : mBoard->GetPlayerCollected())
        text += " " + count.first + " " + std::to_string(count.second);
    const Dudi::CCellManager* cells = mBoard->GetCellManager();
    text += "; grid state " + std::to_string(int(cells->GetState())) + ", settled " +
            std::to_string(cells->AllSettled()) + ", player's turn " +
            std::to_string(cells->IsPlayerTurn()) + ", paused " +
            std::to_string(mBoard->IsPaused()) + ", events " +
            std::to_string(mContext.events.size()) +
            (mContext.events.empty() ? std::string() : " last " + mContext.events.back()) + "\n";
    const Dudi::CellManagerSettings& settings = cells->GetSettings();
    for (int row = 0; row < settings.rows; ++row)
    {
        for (int col = 0; col < settings.cols; ++col)
        {
            const Dudi::CCell* cell = cells->GetCell(col, row);
            // Each cell shows the first four letters of its kind, so "yellow" prints as "yell",
            // and an empty slot prints as "....".
            text += cell != nullptr ? cell->GetConfig().name.substr(0, 4) : std::string("....");
            if (cell != nullptr && !cell->IsSettled())
                text += "(moving " + std::to_string(cell->GetPosition().x) + "," +
                        std::to_string(cell->GetPosition().y) + " birth " +
                        std::to_string(cell->GetBirthDelay()) + ")";
            text += ' ';
        }
        text += "\n";
    }
    return text;
}

} // namespace board_testing
