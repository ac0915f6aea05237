// The pairs board: a grid of face-down cells turned over two at a time, with oxygen
// that drains all the time and is refilled by oxygen cells, a score, the picture view
// of the scene, and the level's end: no pair left wins, no oxygen left loses and a new
// grid follows.
#pragma once

#include "game/boards/CGridlessBoard.h"
#include "game/boards/CPairCellManager.h"
#include "game/boards/CWinCaption.h"

#include "widgets/ButtonListener.h"

#include <memory>
#include <string>

namespace Dudi
{

class ButtonWidget;

enum class PairBoardState
{
    Playing = 0,
    EndComic = 1,
    SceneView = 2,
    Won = 3,
    FindImage = 4,
    SceneChange = 5,
    Lost = 6,
};

class CPairBoard : public CGridlessBoard<PairCellHost>, public ButtonListener
{
public:
    CPairBoard(BoardContext& context, const std::string& levelFile);
    ~CPairBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDown(int x, int y, int clickCode) override;
    void OnButtonClick(int id) override;

    void RestartLevel() override;
    bool IsLevelWon() override { return false; }

    // PairCellHost: what the grid asks of the board.
    Image* GetResourceImage(const std::string& id) override
    {
        return mContext.GetResourceImage(id);
    }
    void OnPairCollected(const CPairCell& cell) override;
    int GetUpdateCount() override { return mUpdateCount; }
    Point GetSlideOffset(int x, int y) override { return CBaseBoard::GetSlideOffset(x, y); }

    bool NoPairsLeft() const { return mCells->NoPairsLeft(); }
    void CheckWinLose();
    void UpdateOxygen();
    std::wstring GetMedal() const;
    void FinishLevel();

    PairBoardState GetState() const { return mState; }
    CPairCellManager& GetCells() { return *mCells; }
    float GetPendingOxygen() const { return mPendingOxygen; }
    bool IsOxygenBarVisible() const { return mOxygenBarVisible; }
    ButtonWidget* GetEyeButton() const { return mEyeButton.get(); }
    ButtonWidget* GetBackButton() const { return mBackButton.get(); }

protected:
    void ShowLoseDialog();
    void ShowExitDialog();
    void UpdateSlide();
    void DrawHud(Graphics* g);

    std::unique_ptr<ButtonWidget> mEyeButton;
    std::unique_ptr<ButtonWidget> mBackButton;
    float mPendingOxygen = 0;
    float mDecOxygenSpeed = 1.0f;
    bool mOxygenBarVisible = true;
    PairBoardState mState = PairBoardState::Playing;
    std::unique_ptr<CPairCellManager> mCells;
    Image* mFindImage = nullptr;
    std::wstring mFindText;
    float mFindTimer = 0;
    std::unique_ptr<CWinCaption> mWinCaption;
};

} // namespace Dudi
