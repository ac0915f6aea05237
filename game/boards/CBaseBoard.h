// The common base of the playing boards: a full-screen widget that reads the level's
// shared settings, slides in and out, draws the level's background pictures (blurred
// while the board is in place) and the swimmers behind the play, keeps both sides' shot
// charges, flies collected cells to their panels, fades removed cells, runs the board's
// particles and oxygen-gauge bubbles, draws the play timer with the medal times and the
// hint texts, and lays the open game dialogs over everything. It is the board the cell
// manager talks to and where the rules' sounds, bursts and cursors go.
#pragma once

#include "game/boards/BoardContext.h"
#include "game/boards/HelpBoard.h"
#include "game/rules/BoardHost.h"
#include "game/rules/LevelSettings.h"
#include "game/rules/PresentationSink.h"

#include "core/Rect.h"
#include "core/Vector2.h"
#include "widgets/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class BoardComicsHost;
class CCell;
class CCellManager;
class CComicsPlayer;
class CParticleEmitter;
class CParticleManager;
class CSwimmer;
class CWanderMotion;
class ButtonWidget;
class Font;
class HelpBubble;
class Image;
class MemoryImage;

// One cell icon flying from the grid to a goal panel or a gauge.
struct FlyingCell
{
    float x = 0;
    float y = 0;
    // Hundredths of a unit per update.
    float speed = 300;
    float targetX = 0;
    float targetY = 0;
    Image* image = nullptr;
    float age = 0;
    // Pulls the flight downwards for its first second.
    float downwardBias = 1.0f;
    float angle = 0;
    bool slow = false;
    // Belongs to the particle manager, which clears this pointer when it deletes it.
    CParticleEmitter* trail = nullptr;
    std::string kindName;
    bool counts = true;
    bool completionEffect = false;
    float completionX = 0;
    float completionY = 0;
};

// A picture that swells out and fades: a removed cell that counts for nothing.
struct BoardEffect
{
    Image* image = nullptr;
    float age = 0;
    float x = 0;
    float y = 0;
    Rect source;
};

// A bubble riding along the oxygen gauge.
struct OxygenBubble
{
    float x = 0;
    float y = 0;
    float speed = 0;
    std::unique_ptr<CWanderMotion> wander;
    OxygenBubble();
    ~OxygenBubble();
};

// A background picture as the board draws it.
struct BoardPicture
{
    Image* image = nullptr;
    // Null without a blur.
    Image* blurred = nullptr;
    float blur = 0;
    int blurredAlpha = 255;
    bool afterFish = false;
    float x = 0;
    float y = 0;
    // The picture it fades into while the scene changes; null for none.
    Image* changed = nullptr;
    float changedAlpha = 0;
};

class CBaseBoard : public Widget, public BoardHost, public PresentationSink, public HelpBoard
{
public:
    CBaseBoard(BoardContext& context, const std::string& levelFile);
    ~CBaseBoard() override;

    // The gauge bubbles' clock and the pointer's last position are one for every board
    // of a run; this starts them again as at the start of the run.
    static void ResetSharedMotion();

    const std::string& GetLevelFile() const { return mLevelFile; }
    BoardContext& GetContext() { return mContext; }
    void SetParentLevel(const std::string& parent) { mParentLevel = parent; }
    void SetIncluded() { mIncluded = true; }
    void SetCarriedResult(float playTime, int score, const std::wstring& rank);
    CParticleManager* GetParticleManager() { return mParticles.get(); }
    // The comic strip playing over the board; null when none plays.
    CComicsPlayer* GetComic() const { return mComic.get(); }
    // A comic's burst where a gift lands, among the board's particles.
    void AddComicsBurst(const std::string& particleFile, Image* image, float x, float y);
    // The bubble that ends a strip; the board stands still until it has closed.
    void ShowComicsHelp(Image* image, const std::wstring& text, int top, bool menuFont);

    virtual void RestartLevel();
    virtual void LeaveBoard();
    void SetPaused(bool paused) override;
    bool IsPaused() const { return mPaused; }
    virtual bool IsLevelWon() = 0;
    // Whether help bubbles may open: not once the level is decided.
    virtual bool IsInPlay() { return !IsLevelWon(); }
    virtual bool IsIdle() { return true; }
    virtual CCellManager* GetCellManager() = 0;
    // The cell a help bubble about the kind points at; null when there is none.
    virtual CCell* FindCellOfKind(const std::string& /*kind*/) { return nullptr; }
    virtual void ResultsConfirmed() {}
    virtual void ReshuffleCells() {}
    virtual void CountCollected(const std::string& /*kind*/, bool /*opponent*/) {}
    virtual void DrawTimer(Graphics* g, bool withMedals);

    // The found object's text in a bubble whose top edge lies on the middle of the board.
    void ShowFoundObjectText(const std::wstring& text);
    // Pauses the board and opens a help bubble over it with the arrow cursor.
    HelpBubble* ShowHelpDialog(Image* image, const std::wstring& text,
                               const std::vector<HelpPicture>& pictures = {});
    // The tutorial's steps: "start_oxygen_help", "start_sample_move", "sample_move_step_2"
    // and "sample_move_step_2_end"; any other name does nothing.
    void RunHelpStep(const std::string& step) override;
    // Drops every bubble still waiting.
    void ClearHelp() override;
    const std::vector<HelpDialogRecord>& GetTimedHelp() const { return mTimedHelp; }
    const std::vector<DynamicHelpRecord>& GetDynamicHelp() const { return mDynamicHelp; }
    bool IsMouseInputLocked() const { return mMouseInputLocked; }
    CCell* GetSampleMoveCell(int index) const { return mSampleMove[index]; }

    // The vector by which a picture whose top-left corner is (x, y) moves while the board
    // is slid out: towards the screen edge nearer to it.
    Point GetSlideOffset(int x, int y) const;

    void AddEffect(Image* image, float x, float y, const Rect& source) override;
    FlyingCell* LaunchFlyingCell(const Vector2& from, const Vector2& to, const std::string& kind);
    void DrawEffects(Graphics* g);
    void DrawOxygenBubbles(Graphics* g, int x, int y, const Rect& fill);
    void DrawFlyingCells(Graphics* g);

    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseMove(int x, int y) override;

    // BoardHost: what the cell manager asks of every board.
    bool CellDestroyed(CCell* /*cell*/, bool /*credit*/) override { return false; }
    void CellRemoved(CCell* cell) override;
    int GetArmedTool() override { return mArmedTool; }
    void SetArmedTool(int tool) override { mArmedTool = tool; }
    void AddPlayerShotCharge(int runLength) override;
    void AddAiShotCharge(int runLength) override;
    void ClearPlayerShotCharge() override { mPlayerCharge = 0; }
    void ClearAiShotCharge() override { mAiCharge = 0; }
    void ShotRefused() override;
    bool AiCanShoot() override { return mAiCharge >= 2; }
    int GetAiShotLevel() override;
    ComboThresholds GetComboThresholds() override { return mContext.GetComboThresholds(); }
    float GetUIScale() override;
    void GetMousePosition(int& x, int& y) override;
    int GetUpdateCount() override { return mUpdateCount; }
    Image* GetResourceImage(const std::string& id) override
    {
        return mContext.GetResourceImage(id);
    }
    Image* GetMirroredImage(const std::string& kindName, Image* image) override;
    CelSheet GetCelSheet(const Image& image) override;

    // PresentationSink: what the rules show and play.
    void PlaySound(const std::string& id, float cooldown) override;
    void SetLoopingSound(const std::string& id, bool playing) override;
    void StartEmitter(const std::string& particleFile, const std::string& image, ImageFrom from,
                      float x, float y) override;
    void SetCursorImage(const std::string& name) override;

    // Read by tests and by the boards' drawing.
    float GetPlayTime() const { return mPlayTime; }
    float GetOxygen() const { return mOxygen; }
    int GetMaxOxygen() const { return mMaxOxygen; }
    int GetScore() const { return mScore; }
    // The profile's total with this level's score counted once: what the profile has
    // not been given yet is added, up to the limit of a profile's numbers.
    int GetHudScore();
    float GetSlideOffsetValue() const { return mSlideOffset; }
    bool IsPictureChanging() const { return mPictureChanging; }
    float GetPictureChangeTime() const { return mPictureChangeTime; }
    const std::vector<BoardPicture>& GetPictures() const { return mPictures; }
    float GetPlayerCharge() const { return mPlayerCharge; }
    float GetAiCharge() const { return mAiCharge; }
    const std::vector<std::unique_ptr<FlyingCell>>& GetFlyingCells() const { return mFlyingCells; }
    const std::vector<BoardEffect>& GetEffects() const { return mEffects; }

protected:
    // A particle burst from a definition file with its picture, at a logical point;
    // null when the particle manager is full.
    CParticleEmitter* AddEmitter(const std::string& particleFile, Image* image, float x, float y);
    void UpdateOxygenBubbles();
    // The "click to return" hint pulses while the board is slid all the way out and fades
    // while it is in.
    void PulseSceneHint();
    void UpdateFlyingCells();
    void UpdateEffects();
    // Flights in the air and the trails they hold, without counting them.
    void ClearFlights();
    void DrawSwimmers(Graphics* g, bool layer);
    // The first frame of a board pays for every picture's drawing data at once.
    void PrewarmOnFirstDraw(Graphics* g);
    void DrawPicture(Graphics* g, Image* image, float x, float y);
    // The light plates on which the score and oxygen labels stand; they slide with the
    // rest of the HUD.
    void DrawHudPlates(Graphics* g);
    // The score and oxygen labels on their plates, in the font set already.
    void DrawHudLabels(Graphics* g);
    void LoadBackground(const std::vector<BackgroundObject>& objects);
    Image* BlurredCopy(const std::string& path, Image* image, float radius);
    // The active profile, null when there is none.
    class CUser* ActiveUser();
    // Gives the active profile's total what the level scored since the last time and
    // saves it: at the win, and at the level's end for the cells that fell after it.
    void BankScore();
    // Whether the active profile has switched tips off.
    bool TipsDisabled();
    // The general cell tips that the active profile has not been shown yet.
    void LoadCellHelp();
    // Opens the first timed bubble that is due, then the first cell-pointing bubble that
    // can be shown.
    void UpdateHelp();
    bool ShowDynamicHelp(const DynamicHelpRecord& record);
    // Clicks the cell for the player, as a press at its centre.
    void ClickSampleCell(CCell* cell);
    // The strip of the level file's section becomes the board's comic; false, with no
    // comic held, when the section has no phrases.
    bool StartComic(const std::wstring& section);
    // Before a level: the strip for a player coming from a lost competition when the
    // previous level records one, else the usual one.
    std::wstring StartComicSection();
    void ResumeAfterComicsHelp();

    BoardContext& mContext;
    std::string mLevelFile;
    LevelSettings mLevel;
    bool mPaused = false;
    float mPlayTime = 0;
    std::unique_ptr<CParticleManager> mParticles;
    // Shown while a comic plays; this board is its one owner.
    std::unique_ptr<ButtonWidget> mSkipButton;
    int mArmedTool = 0;
    int mPlayerShootSwaps = 0;
    float mPlayerCharge = 0;
    float mPlayerMaxShootSwaps = 100;
    Font* mDialogFont = nullptr;
    Font* mHudFont = nullptr;
    Font* mHintFont = nullptr;
    int mAiShootSwaps = 0;
    float mAiCharge = 0;
    float mAiMaxShootSwaps = 100;
    float mSlideOffset = 1023;
    float mSlideSpeed = 0;
    float mOxygen = 100;
    int mMaxOxygen = 100;
    float mWinTimer = 0;
    std::vector<std::unique_ptr<FlyingCell>> mFlyingCells;
    std::vector<BoardEffect> mEffects;
    std::vector<BoardPicture> mPictures;
    std::vector<std::unique_ptr<CSwimmer>> mSwimmers;
    bool mSwimmersMoving = false;
    int mSlideDirection = -1;
    // Held within the limit of a profile's numbers, like the total it is added to.
    int mScore = 0;
    // The part of the score the active profile's total holds already.
    int mBankedScore = 0;
    bool mIncluded = false;
    std::string mParentLevel;
    bool mFirstDraw = true;
    float mGoldAlpha = 255;
    float mSilverAlpha = 0;
    float mGoldTime = 60;
    float mSilverTime = 20;
    std::vector<std::unique_ptr<OxygenBubble>> mOxygenBubbles;
    bool mMouseInputLocked = false;
    // The swap the scripted help shows; cleared when either cell leaves the grid.
    CCell* mSampleMove[2] = {nullptr, nullptr};
    float mCarriedTime = 0;
    float mCarriedScore = 0;
    std::wstring mCarriedRank;
    float mHint1Alpha = 0;
    float mHint2Alpha = 0;
    float mHint3Alpha = 0;
    // Alpha of the note that a shot met only cells standing up to it; above 255 it holds.
    float mRefusedShotAlpha = 0;
    int mHint3Direction = 1;
    float mDynamicHelpWait = 5.0f;
    // Some background picture has one to change into (the pairs board's level reader
    // sets it); the change runs once the flag is set, and its time counts while a
    // changed picture is fully shown.
    bool mPictureChangeAvailable = false;
    bool mPictureChanging = false;
    float mPictureChangeTime = 0;
    std::vector<HelpDialogRecord> mTimedHelp;
    std::vector<DynamicHelpRecord> mDynamicHelp;
    std::unique_ptr<BoardComicsHost> mComicsHost;
    std::unique_ptr<CComicsPlayer> mComic;
    bool mWaitingForComicsHelp = false;
};

} // namespace Dudi
