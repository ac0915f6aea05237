// The match board: a level played on a grid of cells run by its own cell manager, the
// player's HUD on the left (oxygen gauge, score, goal panel, play timer and tools), the
// opponent's on the right in a competition, a slide-out view of the background picture,
// and the level's end: win or loss, medal, rank in the profile, follow-up level or
// statistics. The rules of the grid live in the cell manager; this board keeps the
// goals and oxygen of both sides and draws what the manager holds.
#pragma once

#include "game/board/CBaseBoard.h"
#include "game/board/CWinCaption.h"
#include "game/board/CellGridPainter.h"
#include "game/boards/CellConfig.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

enum class MatchBoardState
{
    Playing = 0,
    EndComic = 1,
    PictureView = 2,
    Won = 3,
    Lost = 4,
    FoundObject = 5,
    Results = 6,
};

class CSimpleBoard : public CBaseBoard
{
public:
    using CollectGoals = std::map<std::string, int>;

    CSimpleBoard(BoardContext& context, const std::string& levelFile);
    ~CSimpleBoard() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDown(int x, int y, int clickCode) override;
    void MouseUp(int x, int y, int clickCode) override;
    void MouseDrag(int x, int y) override;

    // The picture button: the board slides out to show the background picture.
    void ShowPicture();
    // A tool button: arms that tool, or disarms it when it is armed.
    void ToggleTool(int tool);

    bool CellDestroyed(CCell* cell, bool credit) override;
    void CountCollected(const std::string& kind, bool opponent) override;
    void RestartLevel() override;
    void LeaveBoard() override;
    bool IsLevelWon() override { return mState == MatchBoardState::Won; }
    bool PlayerGoalsReached() override;
    bool AiGoalsReached() override;
    bool PlayerNeedsKind(const std::string& kind) override;
    bool AiNeedsKind(const std::string& kind) override;
    void AiGoalKindsLeft(std::vector<std::string>& kinds) override;
    float GetOpponentOxygen() override { return mAiOxygen; }
    bool IsIdle() override;
    CCellManager* GetCellManager() override { return mCells.get(); }
    void ResultsConfirmed() override;
    void ReshuffleCells() override;
    void ShowNoTurnsDialog() override;
    void AddScatParticles(CCell* cell) override;
    virtual void DrawToolPanel(Graphics* g);

    bool IsPictureView() const { return mState == MatchBoardState::PictureView; }
    MatchBoardState GetState() const { return mState; }
    bool PlayerCollectedAll() const;
    bool AiCollectedAll() const;
    bool IsOxygenRace() const;
    bool IsCompetition() const { return mCompetition; }
    std::wstring GetMedal() const;
    static Vector2 GoalIconPosition(int index);
    Vector2 GetGoalIconPos(const std::string& kind) const;
    const CollectGoals& GetPlayerCollected() const { return mPlayerCollected; }
    const CollectGoals& GetAiCollected() const { return mAiCollected; }
    float GetPendingOxygen() const { return mPendingOxygen; }
    bool IsGaugeShown() const { return mGaugeShown; }
    CWinCaption* GetWinCaption() const { return mWinCaption.get(); }

    void UpdateOxygen();
    void CheckWinLose();
    void FinishLevel();
    void UpdateCursor();

private:
    void NewCellManager();
    void UpdateSlide();
    void UpdatePlay();
    // Oxygen flows from pending into the gauge at 0.1 per call.
    static void TransferOxygen(float& oxygen, float& pending);
    void OpenLoseDialog(int messageTextId);
    void CreditPlayer(CCell* cell, const CellConfig& config, const Vector2& centre,
                      bool clickedTimed);
    void CreditOpponent(CCell* cell, const CellConfig& config, const Vector2& centre);
    void AddFadingCopy(CCell* cell, const Vector2& centre);
    void DrawHud(Graphics* g);
    void DrawPlayerGoals(Graphics* g);
    void DrawOpponentHud(Graphics* g);
    void DrawGoalPanel(Graphics* g, const CollectGoals& goals, const CollectGoals& collected,
                       bool opponent);
    void DrawGauge(Graphics* g, float oxygen, float x, bool bubbles);
    void DrawToolStrip(Graphics* g, float charge, int shootSwaps, float maxShootSwaps, float x,
                       float offset);

protected:
    std::unique_ptr<CCellManager> mCells;
    CellGridPainter mPainter;
    float mPendingOxygen = 0;
    float mAiOxygen = 100;
    float mAiPendingOxygen = 0;
    CollectGoals mPlayerGoals;
    CollectGoals mPlayerCollected;
    CollectGoals mPlayerCredited;
    CollectGoals mAiGoals;
    CollectGoals mAiCollected;
    CollectGoals mAiCredited;
    int mRestartCount = 0;
    MatchBoardState mState = MatchBoardState::Playing;
    bool mGaugeShown = true;
    Image* mFoundImage = nullptr;
    std::wstring mFoundText;
    float mFoundTimer = 0;
    bool mCompetition = false;
    bool mPictureButtonShown = false;
    std::unique_ptr<CWinCaption> mWinCaption;
};

} // namespace Dudi
