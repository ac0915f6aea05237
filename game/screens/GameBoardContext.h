// The game as a board sees it: the application's resources, caches, profiles, sounds,
// cursors, dialogs and screen flow, handed to the board that is played.
#pragma once

#include "game/boards/BoardContext.h"

#include <map>
#include <string>

namespace Dudi
{

class GameApp;
class SoundInstance;

class GameBoardContext : public BoardContext
{
public:
    explicit GameBoardContext(GameApp& app);
    ~GameBoardContext() override;

    DudiAppBase* GetApp() override;
    bool IsActive() override;
    Image* GetResourceImage(const std::string& id) override;
    Font* GetResourceFont(const std::string& id) override;
    Image* GetImage(const std::string& path) override;
    void PrewarmImages(Graphics* g) override;
    void StoreImage(const std::string& name, Image* image) override;
    const ParticleDef& GetParticleDef(const std::string& path) override;
    std::wstring GetText(int id) override;
    CUserManager* GetUserManager() override;
    ComboThresholds GetComboThresholds() override;
    std::vector<WinLetter> GetWinLetters() override;
    std::string GetPreviousLevelPath() override;

    void PlaySound(const std::string& id, float cooldown) override;
    void SetLoopingSound(const std::string& id, bool playing) override;
    void PlayLevelMusic(bool contest) override;
    void ShowArrowCursor() override;
    void SelectArrowCursor() override;
    void SetArrowCursorImage(Image* image) override;
    void ShowToolCursor(Image* image) override;

    void ShowExitDialog(bool competition) override;
    void ShowLoseDialog(int messageTextId) override;
    void ShowNoTurnsDialog() override;
    void ShowStatsDialog(float playTime, int score, const std::wstring& medal) override;
    HelpBubble* ShowHelpDialog(Image* image, const std::wstring& text) override;
    void ShowComicsHelpDialog(Image* image, const std::wstring& text, int top,
                              bool menuFont) override;
    bool IsDialogOpen(int dialogId) override;
    void DrawDialogs(Graphics* g) override;

    void RemoveBoard(Widget* board) override;
    void GoSelectLevel() override;
    void GoCompetition() override;
    void SetCarriedResult(float playTime, int score, const std::wstring& rank) override;
    void StartLevelWithParent(const std::string& levelFile, const std::string& parent) override;

    // Stops and lets go of the looping sounds; their ids belong to the resources of the
    // level, which go with it.
    void ReleaseLoopingSounds();

private:
    // Sizes the dialog to its picture (or 300 x 130 without one), centres it on the board
    // or the screen, registers it under its id and gives it the focus.
    void OpenDialog(int dialogId, class CGameDialog* dialog, Image* component);

    GameApp& mApp;
    std::map<std::string, SoundInstance*> mLoopingSounds;
};

} // namespace Dudi
