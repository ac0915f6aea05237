/*
 * Runs a pairs level from its comics through play to its ending. Each update drains oxygen,
 * refills it from collected pairs a tenth at a time, and checks for a win or a loss. The state
 * moves from Playing to SceneView and back through the eye button, and the slide offset pushes the
 * HUD and the back button off screen while the scene is viewed. After a win, FinishLevel is called
 * again and again. Each call steps through an end comic, the found-object picture or the scene
 * change, and at last either returns to the level map or starts the included level with the result
 * carried over.
 */
#include "game/boards/CPairBoard.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/boards/DrawHelpers.h"
#include "game/boards/TintedImage.h"
#include "game/comics/CComicsPlayer.h"
#include "game/effects/CFadeOverlay.h"
#include "game/particles/CParticleManager.h"
#include "game/profiles/CUser.h"
#include "game/profiles/CUserManager.h"
#include "game/profiles/ProfileNumbers.h"

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ImageFont.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <cstdio>

namespace Dudi
{

namespace
{

// These ids are given to the buttons and come back through OnButtonClick.
enum ButtonId
{
    kEye = 5,
    kBack = 6,
};

constexpr int kKeyEscape = 27;
const Color kHudYellow(234, 226, 15);

// The pointer over the button's picture at its own size, edges included.
bool PointerOnButton(const ButtonWidget* button, int x, int y)
{
    // A missing button or picture counts as off the button. The edges count as on it, because the
    // comparisons are inclusive.
    if (button == nullptr || button->mButtonImage == nullptr)
        return false;
    return x >= button->mX && x <= button->mX + button->mButtonImage->mWidth && y >= button->mY &&
           y <= button->mY + button->mButtonImage->mHeight;
}

std::wstring Format(const char* format, int a, int b = 0)
{
    char text[64];
    // Output longer than 63 characters is cut short. Both ints are always passed, so a format with
    // a single %d ignores b. Each char is widened alone, so only ASCII text comes through as
    // written.
    std::snprintf(text, sizeof text, format, a, b);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

} // namespace

CPairBoard::CPairBoard(BoardContext& context, const std::string& levelFile)
    : CGridlessBoard(context, levelFile)
{
    mDecOxygenSpeed = mLevel.decOxygenSpeed;
    if (!mLevel.findImage.empty())
    {
        mFindImage = mContext.GetImage(mLevel.findImage);
        if (mLevel.findImageTextId)
            mFindText = mContext.GetText(*mLevel.findImageTextId);
    }
    CUserManager* users = mContext.GetUserManager();
    // With tips disabled the text is cleared, so FinishLevel never opens the found-object bubble.
    if (users != nullptr && users->GetFlag("disable_tips") == 1)
        mFindText.clear();
    mDialogFont = mContext.GetResourceFont("FONT_TEXT_DIALOGS");
    if (auto* imageFont = dynamic_cast<ImageFont*>(mDialogFont))
        imageFont->SetScale(gUIScale);
    // The pictures follow the level's background objects one for one.
    for (size_t i = 0; i < mLevel.backgroundObjects.size() && i < mPictures.size(); ++i)
    {
        const std::string& change = mLevel.backgroundObjects[i].nameChange;
        if (change.empty())
            continue;
        mPictures[i].changed = mContext.GetImage(change);
        mPictureChangeAvailable = true;
    }
    // Play starts with a full tank. The cell manager is built last and gets a reference to this
    // board.
    mOxygen = float(mMaxOxygen);
    mCells = std::make_unique<CPairCellManager>(*this, mLevelFile);
    mContext.PlayLevelMusic(false);
}

CPairBoard::~CPairBoard()
{
    // The caption and the cells are released here, while the rest of the board still exists,
    // because the cell manager holds a reference to it.
    mWinCaption.reset();
    mCells.reset();
}

void CPairBoard::AddedToManager(WidgetManager* manager)
{
    CBaseBoard::AddedToManager(manager);
    const float s = gUIScale;
    mEyeButton = std::make_unique<ButtonWidget>(kEye, this);
    mEyeButton->SetFont(mDialogFont);
    mEyeButton->mButtonImage = mContext.GetResourceImage("IMAGE_AYE");
    mEyeButton->mOverImage = mContext.GetResourceImage("IMAGE_AYE_OVER");
    if (const Image* image = mEyeButton->mButtonImage)
        mEyeButton->Resize(int(165 * s), int(50 * s), int(float(image->mWidth) * s),
                           int(float(image->mHeight) * s));
    // The eye button starts hidden; UpdateSlide shows it only once the board has fully slid in.
    mEyeButton->SetVisible(false);
    manager->AddWidget(mEyeButton.get());

    mBackButton = std::make_unique<ButtonWidget>(kBack, this);
    if (auto* font =
            dynamic_cast<ImageFont*>(mContext.GetResourceFont("FONT_TEXT_MAIN_MENU_SMALL")))
    {
        font->SetScale(s);
        mBackButton->SetFont(font);
    }
    mBackButton->mLabel = mContext.GetText(1041);
    mBackButton->mButtonImage = mContext.GetResourceImage("IMAGE_BACK_TO_MENU_BUTTON");
    mBackButton->mOverImage = mContext.GetResourceImage("IMAGE_BACK_TO_MENU_BUTTON_OVER");
    mBackButton->mDownImage = mContext.GetResourceImage("IMAGE_BACK_TO_MENU_BUTTON_CLICKED");
    mBackButton->SetColor(ButtonColor::Label, Color(0, 0, 0));
    mBackButton->SetColor(ButtonColor::LabelHilite, Color(0, 50, 255));
    manager->AddWidget(mBackButton.get());
    if (mComic)
        mBackButton->SetVisible(false);
    // Called once here so the back button gets its place right away, not only on the first update.
    UpdateSlide();
}

void CPairBoard::RemovedFromManager(WidgetManager* manager)
{
    CBaseBoard::RemovedFromManager(manager);
    for (ButtonWidget* button : {mEyeButton.get(), mBackButton.get()})
        if (button != nullptr)
            manager->RemoveWidget(button);
}

void CPairBoard::OnButtonClick(int id)
{
    mContext.PlaySound("SOUND_BUTTON_CLICK", 0);
    // The eye works only during play. Any later MouseDown in SceneView goes back to Playing.
    if (id == kEye && mState == PairBoardState::Playing)
    {
        mState = PairBoardState::SceneView;
        mSwimmersMoving = true;
    }
    else if (id == kBack)
    {
        ShowExitDialog();
    }
}

void CPairBoard::KeyDown(int key)
{
    // While paused, Escape does nothing, so a second dialog never opens over the first.
    if (key == kKeyEscape && !mPaused)
        ShowExitDialog();
}

void CPairBoard::MouseDown(int x, int y, int clickCode)
{
    if (mComic)
    {
        // While a comic runs, a click only ends its wait and never reaches the board.
        mComic->EndWait();
        return;
    }
    const float s = gUIScale;
    switch (mState)
    {
    case PairBoardState::Playing:
        // Clicks reach the cells only when the board has fully slid in. They are divided by the
        // scale to get layout coordinates.
        if (mSlideOffset == 0)
            mCells->OnClick(int(float(x) / s), int(float(y) / s), clickCode);
        break;
    case PairBoardState::SceneView:
        mState = PairBoardState::Playing;
        break;
    case PairBoardState::Won:
    case PairBoardState::FindImage:
        FinishLevel();
        break;
    case PairBoardState::SceneChange:
        // During a scene change, a click skips ahead only once the picture change has started.
        if (mPictureChangeTime > 0)
            FinishLevel();
        break;
    default:
        break;
    }
}

void CPairBoard::ShowLoseDialog()
{
    SetPaused(true);
    mContext.ShowLoseDialog(0);
}

void CPairBoard::ShowExitDialog()
{
    SetPaused(true);
    mContext.ShowExitDialog(false);
}

void CPairBoard::UpdateSlide()
{
    // A comic holds the board where it is.
    if (!mComic)
    {
        const bool away =
            mState == PairBoardState::SceneView || mState == PairBoardState::SceneChange;
        // The offset moves 5 per update toward 1024 while the scene is viewed and back toward 0
        // otherwise, so a full slide takes about 205 updates.
        mSlideOffset += away ? 5.0f : -5.0f;
        mSlideDirection = away ? 1 : -1;
        mSlideOffset = Clamp(mSlideOffset, 0, 1024);
    }
    const float s = gUIScale;
    if (mBackButton && mBackButton->mButtonImage != nullptr)
    {
        const Image* image = mBackButton->mButtonImage;
        // The back button sits at the right edge and rises off the top as the offset grows.
        mBackButton->Resize(int(float(1024 - image->mWidth) * s), int(-mSlideOffset * s),
                            int(float(image->mWidth) * s), int(float(image->mHeight) * s));
    }
    if (mEyeButton)
        mEyeButton->SetVisible(mSlideOffset == 0);

    PulseSceneHint();
    int mouseX = 0;
    int mouseY = 0;
    CBaseBoard::GetMousePosition(mouseX, mouseY);
    const bool onEye = !mPaused && mState == PairBoardState::Playing && mSlideOffset == 0 &&
                       PointerOnButton(mEyeButton.get(), mouseX, mouseY);
    // The second hint fades 4.5 per update while the pointer is on the eye, so going from 0 to 255
    // takes 57 updates.
    mHint2Alpha = Clamp(mHint2Alpha + (onEye ? 4.5f : -4.5f), 0, 255);
}

void CPairBoard::Update()
{
    CBaseBoard::Update();
    // The base update always runs, but the board freezes while the app is inactive or the close
    // dialog is open.
    if (!mContext.IsActive() || mContext.IsDialogOpen(DIALOG_CLOSE_APP))
        return;
    UpdateSlide();
    if (mWinCaption)
        mWinCaption->Update();
    if (mState == PairBoardState::Won && !mContext.IsDialogOpen(DIALOG_STATS))
    {
        mWinTimer += 0.01f;
        // After a win, the board waits 8.5 seconds' worth of updates (850) while no stats dialog
        // is open before moving on.
        if (mWinTimer > 8.5f)
        {
            FinishLevel();
            return;
        }
    }
    if (mState == PairBoardState::FindImage && !mPaused && !mContext.IsDialogOpen(DIALOG_STATS))
    {
        mFindTimer += 0.01f;
        // FinishLevel sets this timer to 3 after opening the found-object bubble. The bubble
        // pauses the board, so the next step waits until the player closes it. Then the timer
        // passes 3 and FinishLevel runs again with the text gone.
        if (mFindTimer > 3.0f)
        {
            FinishLevel();
            return;
        }
    }
    if (mState == PairBoardState::SceneChange && mPictureChangeTime > 5.0f)
    {
        FinishLevel();
        return;
    }
    // In scene view the cells, the oxygen and the play time all stand still.
    if (mPaused || mState == PairBoardState::SceneView)
        return;
    if (mComic)
    {
        if (mEyeButton)
            mEyeButton->SetVisible(false);
        if (mComic->Update())
        {
            CFadeOverlay::GetInstance()->Restart();
            for (ButtonWidget* button : {mEyeButton.get(), mBackButton.get()})
            {
                if (button)
                    button->SetVisible(true);
            }
            mComic.reset();
            // An end comic that finishes leaves the state at EndComic. None of the Won steps then
            // apply, so FinishLevel banks the score and leaves.
            if (mState == PairBoardState::EndComic)
                FinishLevel();
        }
        return;
    }
    mCells->Update();
    CheckWinLose();
    if (mState == PairBoardState::Playing)
    {
        // Play time and oxygen count only in Playing, so the medal time stops at the win.
        mPlayTime += 0.01f;
        UpdateOxygen();
    }
}

void CPairBoard::UpdateOxygen()
{
    // Pending oxygen flows in 0.1 per update. For example, 0.25 pending adds 0.1, 0.1 and then
    // 0.05 over three updates.
    mOxygen -= mDecOxygenSpeed / 100;
    if (mPendingOxygen > 0)
    {
        if (mPendingOxygen > 0.1f)
        {
            mOxygen += 0.1f;
            mPendingOxygen -= 0.1f;
        }
        else
        {
            mOxygen += mPendingOxygen;
            mPendingOxygen = 0;
        }
    }
    mOxygen = std::min(mOxygen, float(mMaxOxygen));
    // The factor is a float, and the product is compared without rounding it back.
    if (double(mOxygen) < double(0.3f) * double(mMaxOxygen))
    {
        if (mUpdateCount % 30 == 0)
            mOxygenBarVisible = !mOxygenBarVisible;
    }
    else
    {
        mOxygenBarVisible = true;
    }
}

void CPairBoard::OnPairCollected(const CPairCell& cell)
{
    const float x = cell.GetCenterX();
    const float y = cell.GetCenterY();
    if (cell.GetFaceImage() != nullptr)
        AddEffect(cell.GetFaceImage(), x, y, cell.GetFrameRect());
    AddEmitter("particles/pair_collect.psi", mContext.GetImage("images/particles/pair_collect"), x,
               y);
    const PairCellConfig& config = cell.GetConfig();
    if (config.oxygen > 0)
    {
        // The cell's oxygen is a percent of the maximum, so 10 with a maximum of 200 queues 20.
        // The queue is cut back so the tank plus the queue never exceeds the maximum.
        mPendingOxygen += config.oxygen * float(mMaxOxygen) / 100;
        if (mOxygen + mPendingOxygen > float(mMaxOxygen))
            mPendingOxygen = float(mMaxOxygen) - mOxygen;
    }
    if (config.scores > 0)
        mScore = AddToProfileTotal(mScore, config.scores);
}

void CPairBoard::CheckWinLose()
{
    if (mState != PairBoardState::Playing)
        return;
    // The win is checked before the loss, so a pair that clears the board wins even with the tank
    // at zero.
    if (NoPairsLeft())
    {
        mWinCaption.reset();
        mWinCaption =
            std::make_unique<CWinCaption>(mContext, *mParticles, mContext.GetWinLetters());
        mState = PairBoardState::Won;
        // Without a profile there is nobody to record the score or the rank for.
        if (ActiveUser() == nullptr)
            return;
        BankScore();
        // A level that leads on to another records no rank here; the chain's last level records it
        // from the carried result.
        if (!mLevel.includeLevel.empty())
            return;
        CUserManager* users = mContext.GetUserManager();
        if (mIncluded)
            users->SetLevelRank(mParentLevel, mCarriedRank.empty() ? GetMedal() : mCarriedRank);
        else
            users->SetLevelRank(mLevelFile, GetMedal());
        return;
    }
    if (mOxygen <= 0)
    {
        mState = PairBoardState::Lost;
        ShowLoseDialog();
    }
}

std::wstring CPairBoard::GetMedal() const
{
    std::wstring medal = L"none";
    // Both comparisons are strict, and gold overrides silver. With silver at 120, gold at 60 and a
    // play time of 90, the medal is silver.
    if (mSilverTime > mPlayTime)
        medal = L"silver";
    if (mGoldTime > mPlayTime)
        medal = L"gold";
    return medal;
}

void CPairBoard::FinishLevel()
{
    // Each call is one step; the steps that return are reached again later from Update or
    // MouseDown. A won level goes to its end comic if it has one. Otherwise it goes to the
    // found-object picture, or else to the scene change, and only then is the score banked.
    ClearFlights();
    mParticles->Clear();
    mWinCaption.reset();
    if (mState == PairBoardState::FindImage && !mFindText.empty())
    {
        ShowFoundObjectText(mFindText);
        mFindText.clear();
        mFindTimer = 3.0f;
        return;
    }
    if (mState == PairBoardState::Won && StartComic(L"EndComics"))
    {
        CFadeOverlay::GetInstance()->Restart();
        if (mEyeButton)
            mEyeButton->SetVisible(false);
        mState = PairBoardState::EndComic;
        return;
    }
    if (mState == PairBoardState::Won && mFindImage != nullptr)
    {
        mState = PairBoardState::FindImage;
        return;
    }
    if (mState == PairBoardState::Won && mPictureChangeAvailable)
    {
        mState = PairBoardState::SceneChange;
        mPictureChanging = true;
        return;
    }
    BankScore();
    if (mLevel.includeLevel.empty())
    {
        LeaveBoard();
        mContext.GoSelectLevel();
        return;
    }
    // The follow-up level records the chain's rank; it must know what this one earned.
    mContext.SetCarriedResult(mPlayTime, mScore,
                              mIncluded && !mCarriedRank.empty() ? mCarriedRank : GetMedal());
    mContext.StartLevelWithParent(mLevel.includeLevel, mIncluded ? mParentLevel : mLevelFile);
    LeaveBoard();
}

void CPairBoard::RestartLevel()
{
    CBaseBoard::RestartLevel();
    ClearFlights();
    mEffects.clear();
    mCells.reset();
    mCells = std::make_unique<CPairCellManager>(*this, mLevelFile);
    mPendingOxygen = 0;
    mScore = 0;
    mPlayTime = 0;
    mState = PairBoardState::Playing;
}

void CPairBoard::Draw(Graphics* g)
{
    // While a comic runs, it covers the whole board; only the win caption is drawn over it.
    DeferOverlay(0);
    PrewarmOnFirstDraw(g);
    if (mComic)
    {
        mComic->Draw(g);
        if (mWinCaption)
            mWinCaption->Draw(g);
        return;
    }
    CBaseBoard::Draw(g);
    DrawEffects(g);
    mCells->Draw(g);
    DrawHud(g);
    const float s = gUIScale;
    const float offset = mSlideOffset;
    if (offset != 0 && mEyeButton)
    {
        // While sliding, a copy of the eye button is drawn shifted left by the offset: its over
        // picture when sliding away, its plain one when coming back.
        Image* image = mSlideDirection == 1 ? mEyeButton->mOverImage : mEyeButton->mButtonImage;
        if (image != nullptr)
            DrawStretched(g, image, int((float(mEyeButton->mX) - offset) * s), mEyeButton->mY,
                          int(float(image->mWidth) * s), int(float(image->mHeight) * s));
    }
    if (mState == PairBoardState::FindImage && mFindImage != nullptr)
    {
        // The picture is fully opaque when the timer reaches 1. It grows from 0.3 to 1.3 times its
        // size by 3, so at 1.5 it is 0.8 times its size, centred on layout 512,200.
        const float a = Clamp(mFindTimer * 255, 0, 255);
        const float k = Clamp(mFindTimer / 3 + 0.3f, 0, 1);
        const float w = float(mFindImage->mWidth) * k;
        const float h = float(mFindImage->mHeight) * k;
        DrawImageTinted(
            g, mFindImage, Rect(0, 0, mFindImage->mWidth, mFindImage->mHeight),
            Rect(int((512 - w / 2) * s), int((200 - h / 2) * s), int(w * s), int(h * s)),
            Color(255, 255, 255, int(a)));
    }
    if (mWinCaption)
        mWinCaption->Draw(g);
}

void CPairBoard::DrawHud(Graphics* g)
{
    const float s = gUIScale;
    const float offset = mSlideOffset;
    Image* bar = mContext.GetImage("images/hud/oxygen");
    if (bar != nullptr && mOxygen > 0 && mOxygenBarVisible)
    {
        // The bar shows a slice in proportion to the oxygen. A 200-wide bar holding 30 of 120
        // draws its left 50 pixels.
        const int w = int(float(bar->mWidth) * mOxygen / float(mMaxOxygen));
        const Rect dest(int((36 - offset) * s), int(484 * s), int(float(w) * s),
                        int(float(bar->mHeight) * s));
        DrawPartStretched(g, bar, dest, Rect(0, 0, w, bar->mHeight));
        DrawOxygenBubbles(g, dest.mX, dest.mY, dest);
    }
    // Before the numbers, so that a wide number lies over its label's plate, not under it.
    DrawHudPlates(g);
    if (mHudFont == nullptr)
        return;
    g->SetFont(mHudFont);
    g->SetColor(kHudYellow);
    // The numbers are centred on layout x 150 and shift left with the slide offset, like the bar.
    const auto centred = [g, s, offset](const std::wstring& text, float baseline)
    {
        const int width = g->GetFont()->StringWidth(text);
        g->DrawString(text, int(150 * s - offset * s) - width / 2, int(baseline * s));
    };
    centred(Format("%d/%d", int(mOxygen), mMaxOxygen), 465);
    centred(Format("%d", GetHudScore()), 422);
    DrawHudLabels(g);
    // The timer is drawn in the HUD yellow, whatever colour the labels left set.
    g->SetColor(kHudYellow);
    DrawTimer(g, false);
}

} // namespace Dudi
