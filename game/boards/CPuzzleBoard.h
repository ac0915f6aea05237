// The puzzle board: picture pieces dragged onto their places. There is no oxygen, no
// score and no way to lose; when every piece is in place the level is won with gold,
// and three chest pictures are revealed one after the other, followed by a salute, the
// level's find text, its closing comic pages and the credits, before the way back to the
// level map.
#pragma once

#include "game/boards/CCreditsRoll.h"
#include "game/boards/CGridlessBoard.h"
#include "game/boards/CPuzzle.h"
#include "game/boards/CWinCaption.h"

#include "widgets/ButtonListener.h"

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class ButtonWidget;
class CComicsPages;

enum class PuzzleBoardState
{
    Playing = 0,
    EndComic = 1,
    ChestReveal = 3,
    Won = 4,
};

struct ChestImage
{
    Image* image = nullptr;
    float alpha = 0;
    // +1 while fading in, -1 once faded in.
    int direction = 1;
    bool active = false;
};

class CPuzzleBoard : public CGridlessBoard<PuzzleHost>, public ButtonListener
{
public:
    CPuzzleBoard(BoardContext& context, const std::string& levelFile);
    ~CPuzzleBoard() override;

    // The salute plays once per run of the program; this starts the run again.
    static void ResetSalute();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseDown(int x, int y, int clickCode) override;
    void OnButtonClick(int id) override;
    void OnButtonEnter(int id) override;

    void RestartLevel() override {}
    void SetPaused(bool paused) override;
    bool IsLevelWon() override { return mState == PuzzleBoardState::Won; }

    // PuzzleHost: what the pieces ask of the board.
    Image* GetImage(const std::string& path) override { return mContext.GetImage(path); }

    void CheckWin();
    void UpdateChests();
    void FinishLevel();

    PuzzleBoardState GetState() const { return mState; }
    CPuzzle& GetPuzzle() { return *mPuzzle; }
    const std::vector<ChestImage>& GetChests() const { return mChests; }
    bool AreChestsDone() const { return mChestsDone; }
    ButtonWidget* GetBackButton() const { return mBackButton.get(); }
    ButtonWidget* GetSkipButton() const { return mSkipButton.get(); }
    CComicsPages* GetPages() const { return mPages.get(); }
    CCreditsRoll* GetCredits() const { return mCredits.get(); }

protected:
    void ShowExitDialog();
    void DrawChests(Graphics* g);
    // The closing pages: the skip hint, and the end of the pages.
    void UpdatePages();
    // The chests, the salute after them and the timers that lead on.
    void UpdateEnd();

    PuzzleBoardState mState = PuzzleBoardState::Playing;
    // The closing comic pages, played once the chests have been shown.
    std::string mEndPages;
    std::unique_ptr<CComicsPages> mPages;
    std::unique_ptr<ButtonWidget> mBackButton;
    std::unique_ptr<CPuzzle> mPuzzle;
    std::vector<ChestImage> mChests;
    bool mChestsDone = false;
    std::wstring mFindText;
    std::unique_ptr<CWinCaption> mWinCaption;
    std::unique_ptr<CCreditsRoll> mCredits;
};

} // namespace Dudi
