// The match board: a level played on a grid of cells run by its own cell manager, the
// player's HUD on the left (oxygen gauge, score, goal panel, play timer and tools), the
// opponent's on the right in a competition, a slide-out view of the background picture,
// and the level's end: win or loss, medal, rank in the profile, follow-up level or
// statistics. The rules of the grid live in the cell manager; this board keeps the
// goals and oxygen of both sides and draws what the manager holds.
#pragma once

#include "game/boards/CBaseBoard.h"
#include "game/boards/CWinCaption.h"
#include "game/boards/CellGridPainter.h"
#include "game/rules/CellConfig.h"

#include "widgets/ButtonListener.h"

#include <array>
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

class ButtonWidget;
class CComicsPages;
class MemoryImage;

// The shooting tools' picture ids without their look ("_ACTIVE", "_OVER", ...), and the
// rows of their buttons on either side's tool panel, in tool order.
inline constexpr const char* kToolImageIds[4] = {"IMAGE_SHOOT_BUTTON", "IMAGE_BIGSHOOT_BUTTON",
                                                 "IMAGE_LINESHOOT_BUTTON",
                                                 "IMAGE_BOMBSHOOT_BUTTON"};
inline constexpr float kToolRows[4] = {553, 603, 653, 703};

class CSimpleBoard : public CBaseBoard, public ButtonListener
{
public:
    using CollectGoals = std::map<std::string, int>;

    CSimpleBoard(BoardContext& context, const std::string& levelFile);
    ~CSimpleBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void OnButtonClick(int id) override;
    void OnButtonEnter(int id) override;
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
    // A pause stops the blink: the tool buttons rest on their plain pictures meanwhile.
    void SetPaused(bool paused) override;
    bool IsLevelWon() override { return mState == MatchBoardState::Won; }
    bool IsInPlay() override { return mState == MatchBoardState::Playing; }
    bool PlayerGoalsReached() override;
    bool AiGoalsReached() override;
    bool PlayerNeedsKind(const std::string& kind) override;
    bool AiNeedsKind(const std::string& kind) override;
    void AiGoalKindsLeft(std::vector<std::string>& kinds) override;
    float GetOpponentOxygen() override { return mAiOxygen; }
    bool IsIdle() override;
    CCellManager* GetCellManager() override { return mCells.get(); }
    CCell* FindCellOfKind(const std::string& kind) override;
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
    // The full-screen pages before the level; null when none show.
    CComicsPages* GetPages() const { return mPages.get(); }

    // Null until the board is on the screen.
    ButtonWidget* GetToolButton(int tool) const { return mToolButtons[size_t(tool - 1)].get(); }
    ButtonWidget* GetPictureButton() const { return mPictureButton.get(); }
    ButtonWidget* GetBackButton() const { return mBackButton.get(); }
    ButtonWidget* GetSkipButton() const { return mSkipButton.get(); }

    void UpdateOxygen();
    void CheckWinLose();
    void FinishLevel();
    void UpdateCursor();

private:
    void NewCellManager();
    // The 36 frames of the cursor shown while the opponent thinks, cut from one sheet
    // into the game's image cache.
    void MakeOpponentCursorFrames();
    void UpdateSlide();
    void UpdatePlay();
    // The intro pages are over: the back button comes back unless a start comic follows.
    void EndPagesShown();
    // The comic strip is over: the play's buttons come back, and a won level goes on.
    void EndComicShown();
    // The buttons while the board slides or shows its picture, and the win caption.
    void DrawStripAndCaption(Graphics* g);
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
    void DrawOpponentToolStrip(Graphics* g);
    // The buttons drawn by hand while the board slides.
    void DrawToolStrip(Graphics* g);
    void UpdateToolButtons();
    void UpdateBlink();
    void RestBlink();
    void MakeBlinkFrames();
    void PlaceButton(ButtonWidget* button, float x, float y);
    // The pointer rests on the button's normal picture, edges included.
    bool PointerOn(const ButtonWidget* button);

protected:
    std::unique_ptr<CCellManager> mCells;
    std::unique_ptr<CComicsPages> mPages;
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
    std::unique_ptr<CWinCaption> mWinCaption;
    std::array<std::unique_ptr<ButtonWidget>, 4> mToolButtons;
    std::unique_ptr<ButtonWidget> mPictureButton;
    std::unique_ptr<ButtonWidget> mBackButton;
    // The light sweeping over each charged tool button, in tool order.
    std::array<std::vector<std::unique_ptr<MemoryImage>>, 4> mBlinkFrames;
    float mBlinkCounter = 0;
};

} // namespace Dudi
