// A game around a board for tests: pictures and fonts come from the generated data set
// (the game's manifest, read with the framework's image and font readers), the profiles
// from a private "data.dat", and every dialog, sound and change of screen the board asks
// for is recorded instead of shown.
#pragma once

#include "game/boards/BoardContext.h"
#include "game/boards/HelpBubble.h"

#include "game/particles/ParticleDefCache.h"
#include "game/profiles/CUserManager.h"
#include "game/text/CGameTexts.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{
// Forward declarations are enough here: the app is held by reference, and ImageFont only sits
// inside unique_ptr.
class DudiAppBase;
class ImageFont;
} // namespace Dudi

namespace board_testing
{

// A help bubble as the board placed it.
struct RecordingBubble : Dudi::HelpBubble
{
    // Each override only records its argument or sets a flag, so a test can read back how the
    // board set up the bubble.
    void SetImageName(const std::string& base) override { imageName = base; }
    void SetAnchor(float x, float y) override
    {
        anchorX = x;
        anchorY = y;
    }
    void SetTargetCell(Dudi::CCell* cell) override { target = cell; }
    // It records whether a target was set at the time of the call, so calling it before
    // SetTargetCell records false.
    void AnchorToCell() override { anchoredToCell = target != nullptr; }
    void SetLinkTo(const std::string& step) override { linkTo = step; }
    void HideOkButton() override { okHidden = true; }
    void SetPictures(const std::vector<Dudi::HelpPicture>& list) override { pictures = list; }
    void LayOutAgain() override { laidOut = true; }
    void SetTop(int y) override { top = y; }

    // The defaults of null, -1 and false mark calls the board never made.
    Dudi::Image* image = nullptr;
    std::wstring text;
    std::string imageName;
    int top = -1;
    float anchorX = -1;
    float anchorY = -1;
    Dudi::CCell* target = nullptr;
    bool anchoredToCell = false;
    std::string linkTo;
    bool okHidden = false;
    std::vector<Dudi::HelpPicture> pictures;
    bool laidOut = false;
};

class TestBoardContext : public Dudi::BoardContext
{
public:
    // The working folder must be the build folder that holds the data.
    explicit TestBoardContext(Dudi::DudiAppBase& app);
    // It is defaulted in the source file, where ImageFont is a complete type, because destroying
    // mFonts needs that.
    ~TestBoardContext() override;

    Dudi::DudiAppBase* GetApp() override { return &mApp; }
    // Tests turn active off to freeze the board; the context itself never changes it.
    bool IsActive() override { return active; }
    Dudi::Image* GetResourceImage(const std::string& id) override;
    Dudi::Font* GetResourceFont(const std::string& id) override;
    Dudi::Image* GetImage(const std::string& path) override;
    void StoreImage(const std::string& name, Dudi::Image* image) override;
    void PrewarmImages(Dudi::Graphics*) override { events.push_back("prewarm"); }
    const Dudi::ParticleDef& GetParticleDef(const std::string& path) override;
    // Text ids are looked up in the texts loaded at construction.
    std::wstring GetText(int id) override { return mTexts.GetText(id); }
    Dudi::CUserManager* GetUserManager() override { return &users; }
    // It returns default-constructed thresholds, whatever the level.
    Dudi::ComboThresholds GetComboThresholds() override { return {}; }
    // It returns a copy, so the board cannot change the list a test has filled.
    std::vector<Dudi::WinLetter> GetWinLetters() override { return winLetters; }
    std::string GetPreviousLevelPath() override { return previousLevel; }
    // The volume is dropped. Ids are appended in play order with repeats kept, and the board
    // tests' Played helper counts matches in this list.
    void PlaySound(const std::string& id, float) override { sounds.push_back(id); }
    // Looping sounds are neither played nor recorded.
    void SetLoopingSound(const std::string&, bool) override {}
    // music holds only the latest request.
    void PlayLevelMusic(bool contest) override { music = contest ? "contest" : "level"; }
    // The cursors go to the application, which keeps their pictures and the one selected.
    void ShowArrowCursor() override;
    void SelectArrowCursor() override;
    void SetArrowCursorImage(Dudi::Image* image) override;
    void ShowToolCursor(Dudi::Image* image) override;
    void ShowExitDialog(bool competition) override;
    void ShowLoseDialog(int messageTextId) override;
    void ShowNoTurnsDialog() override
    {
        events.push_back("no turns");
        openDialogs[Dudi::DIALOG_NO_TURNS] = true;
    }
    void ShowStatsDialog(float playTime, int score, const std::wstring& medal) override;
    Dudi::HelpBubble* ShowHelpDialog(Dudi::Image* image, const std::wstring& text) override;
    void ShowComicsHelpDialog(Dudi::Image*, const std::wstring& text, int top,
                              bool menuFont) override
    {
        events.push_back("comics help");
        comicsHelp = {text, top, menuFont};
        openDialogs[Dudi::DIALOG_HELP] = true;
    }
    // A key counts as open even if its value is false.
    bool IsDialogOpen(int dialogId) override { return openDialogs.count(dialogId) != 0; }
    void DrawDialogs(Dudi::Graphics*) override {}
    void RemoveBoard(Dudi::Widget*) override { events.push_back("board removed"); }
    void GoSelectLevel() override { events.push_back("level map"); }
    void GoCompetition() override { events.push_back("competition"); }
    // Play time and score are dropped here too; only the rank reaches carriedRank.
    void SetCarriedResult(float, int, const std::wstring& rank) override { carriedRank = rank; }
    void StartLevelWithParent(const std::string& level, const std::string& parent) override;

    bool active = true;
    std::vector<Dudi::WinLetter> winLetters;
    Dudi::CUserManager users;
    std::vector<std::string> sounds;
    std::vector<std::string> events;
    // It is keyed by the dialog id constants; the Show methods add entries and set them true.
    std::map<int, bool> openDialogs;
    // It stays at -1 until a lose dialog is requested.
    int loseMessage = -1;
    std::wstring medal;
    std::wstring carriedRank;
    struct ComicsHelp
    {
        std::wstring text;
        // It stays at -1 until a comics help dialog is requested.
        int top = -1;
        bool menuFont = false;
    } comicsHelp;
    std::string previousLevel;
    std::string music;
    // Every bubble opened, the last one the open one.
    std::vector<std::unique_ptr<RecordingBubble>> bubbles;

private:
    // These are the manifest values for one image; the defaults stand when the manifest omits
    // them: one row, one column and no animation.
    struct ImageEntry
    {
        std::string path;
        int rows = 1;
        int cols = 1;
        int frameDelay = 0;
    };

    Dudi::DudiAppBase& mApp;
    Dudi::CGameTexts mTexts;
    Dudi::ParticleDefCache mParticles;
    // The manifest maps are filled once in the constructor and only read afterwards.
    std::map<std::string, ImageEntry> mManifestImages;
    std::map<std::string, std::string> mManifestFonts;
    // Keys here are file paths, or "resource:" plus a manifest id.
    std::map<std::string, std::unique_ptr<Dudi::Image>> mImages;
    std::map<std::string, std::unique_ptr<Dudi::ImageFont>> mFonts;
};

} // namespace board_testing
