/*
 * Runs the puzzle board around a CPuzzle: mouse input is scaled to logical units and passed to the
 * pieces while playing, and every update checks whether all pieces are placed. Input and updates
 * go first to a running comic, then to the closing pages, and only then to the puzzle or the end
 * sequence. FinishLevel is called repeatedly and moves one step each time: from Won to the end
 * comic or the chest reveal, then the find text, the closing pages, the credits, and finally the
 * level map. The salute flag and timer are globals shared by every puzzle board in a run.
 */
#include "game/boards/CPuzzleBoard.h"

#include "game/base/CXmlNode.h"
#include "game/base/FloatHelpers.h"
#include "game/base/TextPieces.h"
#include "game/base/UIScale.h"
#include "game/boards/BoardComicsHost.h"
#include "game/boards/TintedImage.h"
#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/effects/CFadeOverlay.h"
#include "game/particles/CParticleManager.h"
#include "game/profiles/CUserManager.h"

#include "core/StringHelpers.h"
#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ImageFont.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

enum ButtonId
{
    kBack = 1,
    kSkip = 7,
};

constexpr int kKeyEscape = 27;

// Indexed by chest position; the constructor makes one ChestImage per entry, so the board always
// has three chests.
const char* const kChestImages[3] = {"images/predmet/sunduk_01", "images/predmet/sunduk_02",
                                     "images/predmet/sunduk_03"};

// The salute of a completed puzzle plays once in a run of the program, and its timer
// is never started again.
bool gSalutePlayed = false;
// Grows by 0.01 per update once the chests are done, and ResetSalute alone sets it back to zero; a
// later board in the same run therefore finds it already past 3.8.
float gSaluteTimer = 0;

// The pointer over the button's picture at its own size, edges included.
bool PointerOnButton(const ButtonWidget* button, int x, int y)
{
    // The bounds come from the unscaled image size and the button's own position, so the caller
    // must pass coordinates in the same units as mX and mY.
    if (button == nullptr || button->mButtonImage == nullptr)
        return false;
    return x >= button->mX && x <= button->mX + button->mButtonImage->mWidth && y >= button->mY &&
           y <= button->mY + button->mButtonImage->mHeight;
}

} // namespace

void CPuzzleBoard::ResetSalute()
{
    gSalutePlayed = false;
    gSaluteTimer = 0;
}

// The level file is read a second time for the two attributes this board needs; if it cannot be
// loaded, both stay empty and both end steps are skipped.
CPuzzleBoard::CPuzzleBoard(BoardContext& context, const std::string& levelFile)
    : CGridlessBoard(context, levelFile)
{
    if (const std::unique_ptr<CXmlNode> root = LoadXmlFile(levelFile))
    {
        if (const CXmlAttribute* pages = root->FindAttribute("game_comics_end"))
            mEndPages = pages->mValue;
        if (const CXmlAttribute* textId = root->FindAttribute("find_image_text_id"))
            mFindText = mContext.GetText(LeadingInt(StringToWString(textId->mValue)));
    }
    CUserManager* users = mContext.GetUserManager();
    // When the profile has tips turned off, the find text is dropped, so FinishLevel skips that
    // step.
    if (users != nullptr && users->GetFlag("disable_tips") == 1)
        mFindText.clear();
    mDialogFont = mContext.GetResourceFont("FONT_TEXT_DIALOGS");
    // The board passes itself as the PuzzleHost, so the pieces get their images and sounds through
    // mContext.
    mPuzzle = std::make_unique<CPuzzle>(*this, levelFile);
    mContext.PlayLevelMusic(false);
    for (size_t i = 0; i < 3; ++i)
    {
        ChestImage chest;
        chest.image = mContext.GetImage(kChestImages[i]);
        // Only the first chest starts active; UpdateChests activates each following chest once the
        // one before it has faded in.
        chest.active = i == 0;
        mChests.push_back(chest);
    }
}

CPuzzleBoard::~CPuzzleBoard()
{
    // The owned parts are released in a fixed order, before the base board is destroyed.
    mCredits.reset();
    mWinCaption.reset();
    mPages.reset();
    mPuzzle.reset();
}

void CPuzzleBoard::AddedToManager(WidgetManager* manager)
{
    CBaseBoard::AddedToManager(manager);
    mBackButton = std::make_unique<ButtonWidget>(kBack, this);
    mBackButton->SetFont(mContext.GetResourceFont("FONT_TEXT_MAIN_MENU_SMALL"));
    mBackButton->mLabel = mContext.GetText(1041);
    mBackButton->mButtonImage = mContext.GetResourceImage("IMAGE_BACK_TO_MENU_BUTTON");
    mBackButton->mOverImage = mContext.GetResourceImage("IMAGE_BACK_TO_MENU_BUTTON_OVER");
    mBackButton->mDownImage = mContext.GetResourceImage("IMAGE_BACK_TO_MENU_BUTTON_CLICKED");
    mBackButton->SetColor(ButtonColor::Label, Color(0, 0, 0));
    mBackButton->SetColor(ButtonColor::LabelHilite, Color(0, 50, 255));
    if (const Image* image = mBackButton->mButtonImage)
        mBackButton->Resize(1024 - image->mWidth, 0, image->mWidth, image->mHeight);
    manager->AddWidget(mBackButton.get());

    mSkipButton = std::make_unique<ButtonWidget>(kSkip, this);
    mSkipButton->mButtonImage = mContext.GetResourceImage("IMAGE_SKIP_DIALOG_BUTTON");
    mSkipButton->mOverImage = mContext.GetResourceImage("IMAGE_SKIP_DIALOG_BUTTON_OVER");
    mSkipButton->mDownImage = mContext.GetResourceImage("IMAGE_SKIP_DIALOG_BUTTON_CLICKED");
    if (const Image* image = mSkipButton->mButtonImage)
        mSkipButton->Resize(940, 10, image->mWidth, image->mHeight);
    manager->AddWidget(mSkipButton.get());
    // The skip button stays hidden until FinishLevel starts the closing pages.
    mSkipButton->SetVisible(false);
}

void CPuzzleBoard::RemovedFromManager(WidgetManager* manager)
{
    CBaseBoard::RemovedFromManager(manager);
    // Null checks let this run even if AddedToManager never created the buttons.
    for (ButtonWidget* button : {mBackButton.get(), mSkipButton.get()})
        if (button != nullptr)
            manager->RemoveWidget(button);
}

void CPuzzleBoard::SetPaused(bool paused)
{
    CBaseBoard::SetPaused(paused);
    // Pausing through here drops a held piece, and Release snaps it if it lies near its place.
    if (paused)
        mPuzzle->Release();
}

void CPuzzleBoard::OnButtonClick(int id)
{
    mContext.PlaySound("SOUND_BUTTON_CLICK", 0);
    if (id == kBack)
    {
        // The back button drops the held piece before the dialog opens, unlike Escape, which keeps
        // it in the hand.
        mPuzzle->Release();
        ShowExitDialog();
    }
    else if (id == kSkip && mPages)
    {
        // Skip does something only while closing pages exist; it is ignored otherwise.
        mPages->Finish();
    }
}

void CPuzzleBoard::OnButtonEnter(int /*id*/)
{
    mContext.PlaySound("SOUND_OVER_BUTTON", 0);
}

void CPuzzleBoard::ShowExitDialog()
{
    // Set directly: pausing through SetPaused would drop the held piece, and Escape
    // leaves it in the hand.
    mPaused = true;
    mContext.ShowExitDialog(false);
}

void CPuzzleBoard::KeyDown(int key)
{
    // Escape is ignored while the board is already paused, so a second press does not open the
    // dialog again.
    if (key == kKeyEscape && !mPaused)
        ShowExitDialog();
}

void CPuzzleBoard::MouseMove(int x, int y)
{
    CBaseBoard::MouseMove(x, y);
    if (mState == PuzzleBoardState::Playing)
    {
        const float s = gUIScale;
        // Screen pixels are divided by the UI scale before they reach the puzzle; at scale 1.5, x
        // = 768 becomes 512.
        mPuzzle->Drag(int(float(x) / s), int(float(y) / s));
    }
}

void CPuzzleBoard::MouseDrag(int x, int y)
{
    // Dragging is handled as movement, so a held piece follows the pointer whether or not a button
    // is down.
    MouseMove(x, y);
}

void CPuzzleBoard::MouseDown(int x, int y, int clickCode)
{
    // A comic takes every click, and the click is never passed on.
    if (mComic)
    {
        mComic->EndWait();
        return;
    }
    const float s = gUIScale;
    if (mPages)
        mPages->Advance();
    else if (mState == PuzzleBoardState::Playing)
        mPuzzle->Click(int(float(x) / s), int(float(y) / s), clickCode);
    else if (mState == PuzzleBoardState::Won ||
             (mState == PuzzleBoardState::ChestReveal && mChestsDone))
        FinishLevel();
}

void CPuzzleBoard::Update()
{
    CBaseBoard::Update();
    // ShowExitDialog sets mPaused directly, so an open exit dialog freezes everything below,
    // including the salute timer.
    if (!mContext.IsActive() || mPaused || mContext.IsDialogOpen(DIALOG_CLOSE_APP))
        return;
    if (mComic)
    {
        if (mComic->Update())
        {
            mComic.reset();
            CFadeOverlay::GetInstance()->Restart();
            // When a comic finishes in the EndComic state, FinishLevel goes straight to the
            // credits and skips the chests, the find text and the pages.
            if (mState == PuzzleBoardState::EndComic)
                FinishLevel();
        }
        return;
    }
    // The pages fill the screen until they end, and nothing else moves meanwhile.
    if (mPages)
    {
        UpdatePages();
        return;
    }
    // Outside the pages the skip hint fades out by 4.5 per update, from 255 to 0 in 57 updates.
    mHint1Alpha = Clamp(mHint1Alpha - 4.5f, 0, 255);
    if (mWinCaption)
        mWinCaption->Update();
    if (mState == PuzzleBoardState::Playing)
    {
        mPlayTime += 0.01f;
        mPuzzle->Update();
        CheckWin();
    }
    if (mCredits)
    {
        if (mCredits->Update())
            FinishLevel();
        // While the credits roll, UpdateEnd is skipped, so the chest and win timers stand still.
        return;
    }
    UpdateEnd();
}

void CPuzzleBoard::UpdatePages()
{
    int mouseX = 0;
    int mouseY = 0;
    CBaseBoard::GetMousePosition(mouseX, mouseY);
    const bool onSkip =
        mSkipButton && mSkipButton->mVisible && PointerOnButton(mSkipButton.get(), mouseX, mouseY);
    // The hint fades in while the pointer is on the visible skip button, and fades out otherwise.
    mHint1Alpha = Clamp(mHint1Alpha + (onSkip ? 4.5f : -4.5f), 0, 255);
    // The back button is hidden on every update while the pages run, and shown again only when
    // they end.
    if (mBackButton)
        mBackButton->SetVisible(false);
    if (!mPages->Update())
        return;
    if (mBackButton)
        mBackButton->SetVisible(true);
    if (mSkipButton)
        mSkipButton->SetVisible(false);
    CFadeOverlay::GetInstance()->Restart();
    mPages.reset();
    // Pages are started only in the ChestReveal state, after the find text has been used up, so
    // this call reaches the credits.
    FinishLevel();
}

void CPuzzleBoard::UpdateEnd()
{
    if (mState == PuzzleBoardState::ChestReveal)
    {
        UpdateChests();
        if (mChestsDone && !gSalutePlayed)
        {
            gSalutePlayed = true;
            mContext.PlaySound("SOUND_SALUTE", 0);
            Image* image = mContext.GetImage("images/particles/win_competition");
            // Three emitters are placed along the bottom edge (y = 768) of the 1024 by 768 layout.
            for (float x : {300.0f, 800.0f, 550.0f})
                AddEmitter("particles/win_competition.psi", image, x, 768);
        }
        if (mChestsDone)
        {
            gSaluteTimer += 0.01f;
            // Starting from zero, 0.01 per update passes 3.8 after about 380 updates, and
            // FinishLevel is then called again on every update until the board moves on.
            if (gSaluteTimer > 3.8f)
                FinishLevel();
        }
    }
    else if (mState == PuzzleBoardState::Won)
    {
        mWinTimer += 0.01f;
        // At 0.01 per update, the win caption stays for about 850 updates unless a click finishes
        // sooner.
        if (mWinTimer > 8.5f)
            FinishLevel();
    }
}

void CPuzzleBoard::CheckWin()
{
    if (!mPuzzle->AllPlaced())
        return;
    // The old caption is destroyed before the new one is built.
    mWinCaption.reset();
    mWinCaption = std::make_unique<CWinCaption>(mContext, *mParticles, mContext.GetWinLetters());
    mState = PuzzleBoardState::Won;
    CUserManager* users = mContext.GetUserManager();
    if (users == nullptr || ActiveUser() == nullptr)
        return;
    // A puzzle that ends a chain records the rank its first level earned.
    if (mIncluded)
        users->SetLevelRank(mParentLevel, mCarriedRank.empty() ? L"gold" : mCarriedRank);
    else
        users->SetLevelRank(mLevelFile, L"gold");
}

void CPuzzleBoard::UpdateChests()
{
    const size_t last = mChests.size() - 1;
    // The loop stops at the first inactive chest, so only the chests already reached in the chain
    // move.
    for (size_t i = 0; i < mChests.size() && mChests[i].active; ++i)
    {
        ChestImage& chest = mChests[i];
        if (chest.direction == 1)
        {
            chest.alpha += 1.9843137f;
            // At about 1.98 per update, a chest passes 255 on its 129th update; it then turns and
            // wakes the next chest.
            if (chest.alpha > 255)
            {
                chest.direction = -1;
                if (i != last)
                    mChests[i + 1].active = true;
            }
        }
        else if (i != last)
        {
            // Every chest except the last fades out at about 1.35 per update once it has faded in.
            chest.alpha -= 1.3529411f;
        }
        else if (mChests[i - 1].alpha == 0)
        {
            // The last chest stays at full alpha; the reveal ends when the chest before it has
            // faded fully out.
            mChestsDone = true;
        }
        // Clamping sets a fading chest to exactly 0, which is what makes the equality test on the
        // previous chest reachable.
        chest.alpha = Clamp(chest.alpha, 0, 255);
    }
}

void CPuzzleBoard::FinishLevel()
{
    // Every step clears the particles and the win caption, whatever comes next.
    mParticles->Clear();
    mWinCaption.reset();
    if (mState == PuzzleBoardState::ChestReveal)
    {
        if (!mFindText.empty())
        {
            ShowFoundObjectText(mFindText);
            mFindText.clear();
            // Each ChestReveal step is used once: its string is cleared, and the next call moves
            // on to the following step.
            return;
        }
        if (!mEndPages.empty())
        {
            if (mSkipButton)
                mSkipButton->SetVisible(true);
            mPages = std::make_unique<CComicsPages>(*mComicsHost, mEndPages);
            mEndPages.clear();
            return;
        }
    }
    // From Won, a successful end comic takes priority over the chests.
    if (mState == PuzzleBoardState::Won && StartComic(L"EndComics"))
    {
        mState = PuzzleBoardState::EndComic;
        return;
    }
    if (mState == PuzzleBoardState::Won && !mChests.empty() && !mChestsDone)
    {
        mState = PuzzleBoardState::ChestReveal;
        return;
    }
    // The first call that reaches here starts the credits; the call that comes when they end
    // leaves the board.
    if (!mCredits)
    {
        mCredits = std::make_unique<CCreditsRoll>(mContext);
        return;
    }
    mContext.GoSelectLevel();
    LeaveBoard();
}

void CPuzzleBoard::Draw(Graphics* g)
{
    DeferOverlay(0);
    PrewarmOnFirstDraw(g);
    if (mComic)
    {
        mComic->Draw(g);
        return;
    }
    if (mPages)
    {
        mPages->Draw(g);
    }
    else
    {
        CBaseBoard::Draw(g);
        mPuzzle->Draw(g);
        // The chests are drawn over the finished puzzle, but not while the pages cover the screen.
        if (mState == PuzzleBoardState::ChestReveal)
            DrawChests(g);
    }
    // The caption and credits are drawn even over the pages.
    if (mWinCaption)
        mWinCaption->Draw(g);
    if (mCredits)
        mCredits->Draw(g);
}

void CPuzzleBoard::DrawChests(Graphics* g)
{
    const float s = gUIScale;
    for (size_t i = 0; i < mChests.size() && mChests[i].active; ++i)
    {
        const ChestImage& chest = mChests[i];
        if (chest.image == nullptr)
            continue;
        // The first chest grows to its full size while it fades in.
        const float k = i == 0 && chest.direction == 1 ? Clamp(chest.alpha / 255 + 0.3f, 0, 1) : 1;
        // The chest is centred on (512, 384) at the UI scale; for the first chest at alpha 127.5,
        // k = 0.5 + 0.3 = 0.8, and it reaches full size at alpha 178.5.
        const float w = float(chest.image->mWidth) * s * k;
        const float h = float(chest.image->mHeight) * s * k;
        DrawImageTinted(g, chest.image, Rect(0, 0, chest.image->mWidth, chest.image->mHeight),
                        Rect(int(512 * s - w / 2), int(384 * s - h / 2), int(w), int(h)),
                        Color(255, 255, 255, int(chest.alpha)));
    }
}

} // namespace Dudi
