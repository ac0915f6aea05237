// Starting levels: the level file and where it was started from, the board built for it
// when the "Game" group has loaded, showing it, taking it away, and the results a level
// hands to the level it leads on to.
#include "GameApp.h"

#include "GameBoardContext.h"

#include "game/boards/CPairBoard.h"
#include "game/boards/CPuzzleBoard.h"
#include "game/boards/CSimpleBoard.h"

#include "core/StringFormat.h"
#include "widgets/WidgetManager.h"

#include <cstdlib>

namespace Dudi
{

void GameApp::StartLevel(const std::string& levelFile, bool fromLevelMap)
{
    mSelectLevel = nullptr;
    mCompetition = nullptr;
    mFlowState = GameFlowState::Level;
    mLevelFile = levelFile;
    mFromLevelMap = fromLevelMap;
    mParentLevel.clear();
    ChangeResourceGroup("Game");
}

void GameApp::StartLevelWithParent(const std::string& levelFile, bool fromLevelMap,
                                   const std::string& parent)
{
    mFlowState = GameFlowState::Level;
    mLevelFile = levelFile;
    mFromLevelMap = fromLevelMap;
    mParentLevel = parent;
    ChangeResourceGroup("Game");
}

void GameApp::SetCarriedResult(float playTime, float score, const std::wstring& rank)
{
    mCarriedTime = playTime;
    mCarriedScore = score;
    mCarriedRank = rank;
}

void GameApp::CreateBoard()
{
    CBaseBoard* board = nullptr;
    switch (GetLevelBoardKind(mLevelFile))
    {
    case BoardKind::Pairs:
        board = new CPairBoard(*mBoardContext, mLevelFile);
        break;
    case BoardKind::Puzzle:
        board = new CPuzzleBoard(*mBoardContext, mLevelFile);
        break;
    default:
        board = new CSimpleBoard(*mBoardContext, mLevelFile);
        break;
    }
    // The board before has left by itself and is no longer held (RemoveBoard).
    mBoard = board;
    if (!mCarriedRank.empty())
    {
        board->SetCarriedResult(mCarriedTime, int(mCarriedScore), mCarriedRank);
        mCarriedRank.clear();
    }
}

void GameApp::ShowBoard(const std::string& levelFile, bool fromLevelMap)
{
    auto* current = dynamic_cast<CBaseBoard*>(mBoard);
    if (!current || current->GetLevelFile() != levelFile)
        CreateBoard();
    auto* board = static_cast<CBaseBoard*>(mBoard);
    mMainMenu = nullptr;
    mSelectLevel = nullptr;
    board->Resize(0, 0, mWidth, mHeight);
    if (!fromLevelMap && levelFile.find("competition") == std::string::npos)
    {
        board->SetIncluded();
        board->SetParentLevel(mParentLevel);
    }
    if (!mWidgetManager->HasWidget(board))
        mWidgetManager->AddWidget(board);
    mWidgetManager->SetFocus(board);
}

void GameApp::RemoveBoard(Widget* board)
{
    mWidgetManager->RemoveWidget(board);
    DeferDelete(board);
    // A board on its way out is never shown again: asking for its level builds a new one.
    if (board == mBoard)
        mBoard = nullptr;
}

std::string PreviousLevelFile(const std::string& levelFile)
{
    std::string name = levelFile;
    const size_t underscore = name.rfind('_');
    if (underscore != std::string::npos)
        name.erase(0, underscore + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot, 4);
    return StrFormat("data/configs/level_%i.xml", std::atoi(name.c_str()) - 1);
}

std::string GameApp::GetPreviousLevelPath()
{
    const std::string previous = PreviousLevelFile(mLevelFile);
    return PakFileExists(previous) ? previous : std::string();
}

} // namespace Dudi
