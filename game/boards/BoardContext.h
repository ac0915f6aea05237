// What a board asks of the game around it: pictures, fonts, texts and particle
// definitions, the profiles, sounds and cursors, the game dialogs it opens, and where
// the game goes when the board is left. The game application answers; tests answer
// with a recording context so that a level can be played without a window.
#pragma once

#include "game/rules/BoardHost.h"

#include <string>
#include <vector>

namespace Dudi
{

class CUserManager;
class DudiAppBase;
class Font;
class Graphics;
class HelpBubble;
class Image;
class Widget;
struct ParticleDef;

// The game's dialog ids, as the board names them; the application registers its dialogs
// under the same numbers.
enum : int
{
    DIALOG_HELP = 0,
    DIALOG_EXIT_LEVEL = 1,
    DIALOG_LOSE = 2,
    DIALOG_USER_MANAGER = 3,
    DIALOG_CREATE_USER = 4,
    DIALOG_DELETE_USER = 5,
    DIALOG_OPTIONS = 6,
    DIALOG_STATS = 7,
    DIALOG_NO_TURNS = 8,
    DIALOG_CLOSE_APP = 9,
};

// A letter of the win caption: its picture and the room it takes in the line, which
// need not be the picture's width.
struct WinLetter
{
    std::string image;
    float width = 0;
};

class BoardContext
{
public:
    virtual ~BoardContext() = default;

    // The application object: swimmers duplicate and mirror their pictures through it,
    // and the widget manager keeps the pointer's last position.
    virtual DudiAppBase* GetApp() = 0;
    // Whether the game runs: it has the focus and is not minimised.
    virtual bool IsActive() = 0;

    // Null when the current resources hold no such id.
    virtual Image* GetResourceImage(const std::string& id) = 0;
    virtual Font* GetResourceFont(const std::string& id) = 0;
    // A picture by path through the game's image cache; null when it cannot be read.
    virtual Image* GetImage(const std::string& path) = 0;
    // Keeps an image made at run time in the game's image cache under a name.
    virtual void StoreImage(const std::string& name, Image* image) = 0;
    virtual const ParticleDef& GetParticleDef(const std::string& path) = 0;
    // Draws every picture of the level once out of sight, so that the first frames of
    // play do not pay for making their drawing data.
    virtual void PrewarmImages(Graphics* g) = 0;
    virtual std::wstring GetText(int id) = 0;
    virtual CUserManager* GetUserManager() = 0;
    virtual ComboThresholds GetComboThresholds() = 0;
    // The letters of the win caption, in order.
    virtual std::vector<WinLetter> GetWinLetters() = 0;
    // The level played before this one, empty when none.
    virtual std::string GetPreviousLevelPath() = 0;

    virtual void PlaySound(const std::string& id, float cooldown) = 0;
    virtual void SetLoopingSound(const std::string& id, bool playing) = 0;
    // The contest track for a level against the computer, else the level track.
    virtual void PlayLevelMusic(bool contest) = 0;

    // The arrow cursor (the application's cursor 0), with the picture
    // "images/cursors/pointer.png".
    virtual void ShowArrowCursor() = 0;
    // The arrow cursor with whatever picture it has: the opponent's thinking frames stay
    // on it until the turn comes back to the player.
    virtual void SelectArrowCursor() = 0;
    // A new picture for the arrow cursor, selected or not; a null picture changes nothing.
    virtual void SetArrowCursorImage(Image* image) = 0;
    // The cursor of an armed tool (the application's cursor 4); a null picture keeps the
    // current cursor.
    virtual void ShowToolCursor(Image* image) = 0;

    // The game dialogs. Each pauses the board until it closes and answers through the
    // board's operations (RestartLevel, ReshuffleCells, ResultsConfirmed, LeaveBoard).
    virtual void ShowExitDialog(bool competition) = 0;
    // messageTextId 0 shows no reason.
    virtual void ShowLoseDialog(int messageTextId) = 0;
    virtual void ShowNoTurnsDialog() = 0;
    virtual void ShowStatsDialog(float playTime, int score, const std::wstring& medal) = 0;
    // A help bubble centred on the board with the picture (300 x 130 pixels without
    // one), replacing the bubble that is open; null when none can be shown.
    virtual HelpBubble* ShowHelpDialog(Image* image, const std::wstring& text) = 0;
    // The bubble at the end of a comic strip: centred, or with its top at the y given
    // (-1 keeps it centred), in the main menu's font when asked.
    virtual void ShowComicsHelpDialog(Image* image, const std::wstring& text, int top,
                                      bool menuFont) = 0;
    virtual bool IsDialogOpen(int dialogId) = 0;
    // The open game dialogs zooming over the board, in the board's overlay order.
    virtual void DrawDialogs(Graphics* g) = 0;

    // Takes the board off the screen; it is deleted after the current update.
    virtual void RemoveBoard(Widget* board) = 0;
    virtual void GoSelectLevel() = 0;
    virtual void GoCompetition() = 0;
    virtual void SetCarriedResult(float playTime, int score, const std::wstring& rank) = 0;
    virtual void StartLevelWithParent(const std::string& levelFile, const std::string& parent) = 0;
};

} // namespace Dudi
