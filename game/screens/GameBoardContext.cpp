// The board's view of the game.
#include "GameBoardContext.h"

#include "CExitDialog.h"
#include "CHelpDialog.h"
#include "CLoseDialog.h"
#include "CStatsDialog.h"
#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/screens/CSoundPlayer.h"

#include "graphics/MemoryImage.h"
#include "resources/ResourceManager.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// The pointer picture that ShowArrowCursor puts back on the arrow cursor, loaded by path through
// the application.
constexpr const char* kPointerImage = "images/cursors/pointer.png";
// The application's cursors the boards give pictures of their own.
constexpr int kArrowCursor = 0;
constexpr int kToolCursor = 4;

} // namespace

// The context holds the application by reference, so it must not outlive the GameApp it was built
// with.
GameBoardContext::GameBoardContext(GameApp& app) : mApp(app) {}

GameBoardContext::~GameBoardContext()
{
    // Looping sounds still held when the context goes are released, so none is left in the map's
    // care.
    ReleaseLoopingSounds();
}

DudiAppBase* GameBoardContext::GetApp()
{
    return &mApp;
}

bool GameBoardContext::IsActive()
{
    // A minimised window counts as inactive even while mActive is set.
    return mApp.mActive && !mApp.mMinimized;
}

Image* GameBoardContext::GetResourceImage(const std::string& id)
{
    return mApp.GetResImage(id);
}

Font* GameBoardContext::GetResourceFont(const std::string& id)
{
    return mApp.GetScaledFont(id);
}

Image* GameBoardContext::GetImage(const std::string& path)
{
    return mApp.GetImage(path);
}

void GameBoardContext::PrewarmImages(Graphics* g)
{
    mApp.PrewarmImages(g);
}

void GameBoardContext::StoreImage(const std::string& name, Image* image)
{
    // The call always takes the image: only a MemoryImage can go to the application, and any other
    // kind is deleted here.
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    if (memoryImage == nullptr)
    {
        delete image;
        return;
    }
    // The board gives the image away; one made twice lives on with the application.
    if (!mApp.AddImageToCache(memoryImage, name))
        mApp.AdoptImage(memoryImage);
}

const ParticleDef& GameBoardContext::GetParticleDef(const std::string& path)
{
    return mApp.GetParticleDef(path);
}

std::wstring GameBoardContext::GetText(int id)
{
    return mApp.GetText(id);
}

CUserManager* GameBoardContext::GetUserManager()
{
    return mApp.GetUserManager();
}

ComboThresholds GameBoardContext::GetComboThresholds()
{
    // The thresholds are copied from the globals as they stand at the moment of the call.
    return {gCoolThreshold1, gCoolThreshold2, gCoolThreshold3};
}

std::vector<WinLetter> GameBoardContext::GetWinLetters()
{
    std::vector<WinLetter> letters;
    for (const WinImage& image : gWinImages)
        letters.push_back({image.mName, image.mWidth});
    return letters;
}

std::string GameBoardContext::GetPreviousLevelPath()
{
    return mApp.GetPreviousLevelPath();
}

void GameBoardContext::PlaySound(const std::string& id, float cooldown)
{
    // These sounds go through the shared player, not the map, so ReleaseLoopingSounds never stops
    // them.
    CSoundPlayer::GetInstance()->Play(id, cooldown);
}

void GameBoardContext::SetLoopingSound(const std::string& id, bool playing)
{
    // The reference creates an empty entry for a new id; when no sound can be had, the entry stays
    // null and a later call with playing true tries again.
    SoundInstance*& instance = mLoopingSounds[id];
    if (instance == nullptr)
    {
        SoundManager* sounds = mApp.GetSoundManager();
        ResourceManager* resources = mApp.mResourceManager;
        // Stopping a sound that was never started loads nothing: SetLoopingSound with false as its
        // first call for an id leaves a null entry.
        if (!playing || sounds == nullptr || resources == nullptr)
            return;
        const int soundId = resources->GetSound(id);
        if (soundId < 0)
            return;
        instance = sounds->GetSoundInstance(soundId);
        if (instance == nullptr)
            return;
    }
    // Both branches check IsPlaying, so repeating a call with the same flag leaves the sound
    // running or stopped as it is.
    if (playing && !instance->IsPlaying())
        instance->Play(true, false);
    else if (!playing && instance->IsPlaying())
        instance->Stop();
}

void GameBoardContext::ReleaseLoopingSounds()
{
    for (auto& entry : mLoopingSounds)
    {
        // Null entries left by failed lookups are skipped.
        if (entry.second)
            entry.second->Release();
    }
    // With the map cleared, the next SetLoopingSound looks its sound up again in the resources
    // loaded at that time.
    mLoopingSounds.clear();
}

void GameBoardContext::PlayLevelMusic(bool contest)
{
    mApp.PlayMusic(contest ? MusicTrack::Contests : MusicTrack::Level);
}

void GameBoardContext::ShowArrowCursor()
{
    // The pointer picture goes back on the arrow slot, which SetArrowCursorImage may have changed,
    // before that slot is selected.
    SetArrowCursorImage(mApp.GetImage(kPointerImage));
    SelectArrowCursor();
}

void GameBoardContext::SelectArrowCursor()
{
    mApp.SelectCursor(kArrowCursor);
}

void GameBoardContext::SetArrowCursorImage(Image* image)
{
    // A null image leaves the arrow picture as it was.
    if (image != nullptr)
        mApp.SetCursorBitmap(kArrowCursor, image);
}

void GameBoardContext::ShowToolCursor(Image* image)
{
    // Without a picture the current cursor stays; the tool slot is neither filled nor selected.
    if (image == nullptr)
        return;
    mApp.SetCursorBitmap(kToolCursor, image);
    mApp.SelectCursor(kToolCursor);
}

void GameBoardContext::OpenDialog(int dialogId, CGameDialog* dialog, Image* component)
{
    const float s = gUIScale;
    // The picture's size is multiplied by the UI scale; the fallback size without a picture is not
    // scaled.
    const int width = component ? int(component->GetWidth() * s) : 300;
    const int height = component ? int(component->GetHeight() * s) : 130;
    // The dialog is centred on the board when one is held, else on the whole screen. Example: an
    // 800 x 600 board and a 300 x 130 dialog give left 400 - 150 = 250 and top 300 - 65 = 235.
    Widget* owner = mApp.GetBoard();
    const int ownerWidth = owner ? owner->mWidth : mApp.mWidth;
    const int ownerHeight = owner ? owner->mHeight : mApp.mHeight;
    dialog->Resize(int(ownerWidth / 2 - width * 0.5), int(ownerHeight / 2 - height * 0.5), width,
                   height);
    // From here on IsDialogOpen finds the dialog by this id.
    mApp.RegisterDialog(dialogId, dialog);
    mApp.mWidgetManager->SetFocus(dialog);
}

void GameBoardContext::ShowExitDialog(bool competition)
{
    Image* component = mApp.GetResImage("IMAGE_EXIT_DIALOG");
    OpenDialog(DialogId::ExitLevel, new CExitDialog(&mApp, component, competition), component);
}

void GameBoardContext::ShowLoseDialog(int messageTextId)
{
    auto* dialog = new CLoseDialog(&mApp);
    // An id of 0 sets no message here.
    if (messageTextId != 0)
        dialog->SetMessage(mApp.GetText(messageTextId));
    OpenDialog(DialogId::Lose, dialog, mApp.GetResImage("IMAGE_LOSE_DIALOG"));
}

void GameBoardContext::ShowNoTurnsDialog()
{
    OpenDialog(DialogId::NoTurns, new CNoTurnsDialog(&mApp), mApp.GetResImage("IMAGE_LOSE_DIALOG"));
}

void GameBoardContext::ShowStatsDialog(float playTime, int score, const std::wstring& medal)
{
    Image* component = mApp.GetResImage("IMAGE_STATSSCREEN");
    auto* dialog = new CStatsDialog(&mApp, component);
    dialog->SetResults(playTime, score, medal);
    OpenDialog(DialogId::Stats, dialog, component);
}

HelpBubble* GameBoardContext::ShowHelpDialog(Image* image, const std::wstring& text)
{
    auto* dialog = new CHelpDialog(&mApp, image, text);
    OpenDialog(DialogId::Help, dialog, image);
    // The dialog is returned so that the board can reach the bubble it opened.
    return dialog;
}

void GameBoardContext::ShowComicsHelpDialog(Image* image, const std::wstring& text, int top,
                                            bool menuFont)
{
    auto* dialog = new CHelpDialog(&mApp, image, text);
    OpenDialog(DialogId::Help, dialog, image);
    // Any value but -1 moves the dialog's top after OpenDialog has centred it.
    if (top != -1)
        dialog->SetTop(top);
    if (menuFont)
        dialog->SetFont(mApp.GetScaledFont("FONT_TEXT_MAIN_MENU"));
}

bool GameBoardContext::IsDialogOpen(int dialogId)
{
    return mApp.FindDialog(dialogId) != nullptr;
}

void GameBoardContext::DrawDialogs(Graphics* g)
{
    // Dialogs are drawn in this fixed order, so when two are open the later one in the list draws
    // over the earlier; an open dialog that is not a CGameDialog is not drawn.
    for (int id : {DialogId::Help, DialogId::Lose, DialogId::ExitLevel, DialogId::Stats,
                   DialogId::NoTurns, DialogId::CloseApp})
    {
        if (auto* dialog = dynamic_cast<CGameDialog*>(mApp.FindDialog(id)))
            dialog->DrawZoom(g);
    }
}

void GameBoardContext::RemoveBoard(Widget* board)
{
    // The sounds are released before the application removes the board and defers its deletion, so
    // no looping sound goes on after the board is gone.
    ReleaseLoopingSounds();
    mApp.RemoveBoard(board);
}

void GameBoardContext::GoSelectLevel()
{
    mApp.GoSelectLevel();
}

void GameBoardContext::GoCompetition()
{
    mApp.GoCompetition();
}

void GameBoardContext::SetCarriedResult(float playTime, int score, const std::wstring& rank)
{
    // The score is held as a float and turned back into an int when CreateBoard hands it on; a
    // result with an empty rank is held but never handed on.
    mApp.SetCarriedResult(playTime, float(score), rank);
}

void GameBoardContext::StartLevelWithParent(const std::string& levelFile, const std::string& parent)
{
    // A level started this way is never from the level map, so ShowBoard marks its board as
    // included and gives it this parent, unless the file name contains "competition".
    mApp.StartLevelWithParent(levelFile, false, parent);
}

} // namespace Dudi
