// The match board's construction, input and per-update order: the slide in and out,
// the hint pulses, the play steps, and the timers of the won and found-object states.
#include "game/boards/CSimpleBoard.h"
#include "game/boards/BoardComicsHost.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/effects/CFadeOverlay.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCellManager.h"

#include "app/DudiAppBase.h"
#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "resources/ImageFont.h"
#include "widgets/ButtonWidget.h"

namespace Dudi
{

namespace
{

constexpr int kKeyEscape = 27;
// The clickCode that MouseDown treats as a right click.
constexpr int kRightClick = -1;

// Indexed by mArmedTool; entry 0 is unused because tool 0 means no tool, and UpdateCursor handles
// that case before indexing.
const char* const kToolCursors[5] = {nullptr, "images/cursors/simple_shoot",
                                     "images/cursors/big_shoot", "images/cursors/line_shoot",
                                     "images/cursors/bomb_shoot"};

} // namespace

CSimpleBoard::CSimpleBoard(BoardContext& context, const std::string& levelFile)
    : CBaseBoard(context, levelFile)
{
    // A competition is detected from the level path; the flag is passed to the exit dialog.
    mCompetition = levelFile.find("competition") != std::string::npos;
    mPlayerGoals = mLevel.playerGoals;
    mAiGoals = mLevel.aiGoals;
    if (!mLevel.findImage.empty())
        mFoundImage = mContext.GetImage(mLevel.findImage);
    if (mLevel.findImageTextId && !TipsDisabled())
        mFoundText = mContext.GetText(*mLevel.findImageTextId);
    if (!mLevel.gameComics.empty())
        mPages = std::make_unique<CComicsPages>(*mComicsHost, mLevel.gameComics);
    mDialogFont = mContext.GetResourceFont("FONT_TEXT_DIALOGS");
    if (auto* imageFont = dynamic_cast<ImageFont*>(mDialogFont))
        imageFont->SetScale(gUIScale);
    mOxygen = float(mMaxOxygen);
    mAiOxygen = float(mMaxOxygen);
    NewCellManager();
    MakeOpponentCursorFrames();
    // The cell manager must exist before this line, because the music choice depends on whether
    // the level has an AI.
    mContext.PlayLevelMusic(mCells->HasAi());
}

void CSimpleBoard::MakeOpponentCursorFrames()
{
    // Made once a run: the cache keeps them for every later board.
    if (mContext.GetImage("image_ai_cursor_0") != nullptr)
        return;
    Image* sheet = mContext.GetImage("images/cursors/ai_turn.png");
    DudiAppBase* app = mContext.GetApp();
    if (sheet == nullptr || app == nullptr)
        return;
    // The sheet is cut into a 6 by 6 grid using integer division; a 600-pixel-wide sheet gives
    // 100-pixel frames.
    const int width = sheet->mWidth / 6;
    const int height = sheet->mHeight / 6;
    for (int row = 0; row < 6; ++row)
    {
        for (int col = 0; col < 6; ++col)
            mContext.StoreImage(
                "image_ai_cursor_" + std::to_string(6 * row + col),
                app->CopyImageRect(Rect(col * width, row * height, width, height), sheet));
    }
}

CSimpleBoard::~CSimpleBoard()
{
    // The caption's trails and the manager's last callbacks still reach this board.
    mWinCaption.reset();
    mCells.reset();
    mPages.reset();
}

void CSimpleBoard::NewCellManager()
{
    // The old manager is destroyed before the new one is built; the board acts as both of its
    // hosts.
    mCells.reset();
    mCells = std::make_unique<CCellManager>(*this, *this, mLevelFile);
}

bool CSimpleBoard::IsIdle()
{
    return mCells->AllSettled();
}

CCell* CSimpleBoard::FindCellOfKind(const std::string& kind)
{
    return mCells->FindCellOfKind(kind);
}

void CSimpleBoard::ReshuffleCells()
{
    mCells->Reshuffle();
}

void CSimpleBoard::ResultsConfirmed()
{
    LeaveBoard();
    mContext.GoSelectLevel();
}

void CSimpleBoard::ShowNoTurnsDialog()
{
    mArmedTool = 0;
    UpdateCursor();
    mContext.ShowArrowCursor();
    // The tool is disarmed and the cursor reset before pausing, so the dialog opens with the arrow
    // cursor; OpenLoseDialog follows the same order.
    SetPaused(true);
    mContext.ShowNoTurnsDialog();
}

void CSimpleBoard::OpenLoseDialog(int messageTextId)
{
    mArmedTool = 0;
    UpdateCursor();
    mContext.ShowArrowCursor();
    SetPaused(true);
    mContext.ShowLoseDialog(messageTextId);
}

void CSimpleBoard::AddScatParticles(CCell* cell)
{
    const Vector2 centre = cell->GetCenter();
    AddEmitter("particles/scat.psi", mContext.GetImage("images/particles/scat"), centre.x,
               centre.y);
}

void CSimpleBoard::LeaveBoard()
{
    CBaseBoard::LeaveBoard();
}

void CSimpleBoard::ShowPicture()
{
    mContext.PlaySound("SOUND_BUTTON_CLICK", 0);
    // The click sound plays even when the view does not change; only the Playing state switches,
    // and UpdateSlide then slides the board out.
    if (mState != MatchBoardState::Playing)
        return;
    mState = MatchBoardState::PictureView;
    mSwimmersMoving = true;
}

void CSimpleBoard::ToggleTool(int tool)
{
    mContext.PlaySound("SOUND_BUTTON_CLICK", 0);
    // Choosing the armed tool again disarms it: with tool 2 armed, ToggleTool(2) gives 0 and
    // ToggleTool(3) gives 3.
    mArmedTool = mArmedTool == tool ? 0 : tool;
}

void CSimpleBoard::UpdateCursor()
{
    if (mArmedTool == 0)
    {
        mContext.SelectArrowCursor();
        return;
    }
    // Values outside 1 to 4 leave the cursor as it is.
    if (mArmedTool >= 1 && mArmedTool <= 4)
        mContext.ShowToolCursor(mContext.GetImage(kToolCursors[mArmedTool]));
}

void CSimpleBoard::KeyDown(int key)
{
    if (key == kKeyEscape && !mPaused)
    {
        mContext.ShowArrowCursor();
        SetPaused(true);
        mContext.ShowExitDialog(mCompetition);
    }
}

void CSimpleBoard::MouseDown(int x, int y, int clickCode)
{
    // Unlike the puzzle board, the pages take the click before a comic does.
    if (mPages)
    {
        mPages->Advance();
        return;
    }
    if (mComic)
    {
        mComic->EndWait();
        return;
    }
    switch (mState)
    {
    case MatchBoardState::Playing:
        if (mMouseInputLocked)
            return;
        // With a tool armed, a right click only disarms it and never reaches the cells.
        if (clickCode == kRightClick && mArmedTool != 0)
        {
            mArmedTool = 0;
            return;
        }
        mCells->OnClick(x, y, clickCode);
        break;
    case MatchBoardState::PictureView:
        // Any click in the picture view returns to play, and UpdateSlide then brings the board
        // back in.
        mState = MatchBoardState::Playing;
        break;
    case MatchBoardState::Won:
    case MatchBoardState::FoundObject:
        FinishLevel();
        break;
    default:
        break;
    }
}

void CSimpleBoard::MouseUp(int x, int y, int clickCode)
{
    // Button releases reach the cells only while playing.
    if (mState == MatchBoardState::Playing)
        mCells->MouseUp(x, y, clickCode);
}

void CSimpleBoard::MouseDrag(int x, int y)
{
    if (mState == MatchBoardState::Playing && !mMouseInputLocked)
        mCells->MouseMove(x, y);
}

void CSimpleBoard::UpdateSlide()
{
    // A comic holds the board where it is.
    if (!mComic)
    {
        if (mState == MatchBoardState::PictureView)
        {
            mSlideDirection = 1;
            // Each update moves the board by a hundredth of its speed, toward 1024 in the picture
            // view and toward 0 otherwise; at speed 500 that is 5 units.
            mSlideOffset += mSlideSpeed / 100;
        }
        else
        {
            mSlideDirection = -1;
            mSlideOffset -= mSlideSpeed / 100;
        }
        // The board slides in behind the intro pages, but its picture button would take
        // it into the picture view, where the pages stand still for good.
        if (mSlideOffset == 0 && mPictureButton && !mPages)
            mPictureButton->SetVisible(true);
    }
    // The clamp applies even under a comic, and it keeps the equality tests against 0 reachable.
    mSlideOffset = Clamp(mSlideOffset, 0, 1024);

    PulseSceneHint();

    if (mBackButton && mBackButton->mButtonImage != nullptr)
    {
        const float s = gUIScale;
        const Image* image = mBackButton->mButtonImage;
        // The back button rides up with the board: its top is at minus the offset, scaled to
        // screen pixels.
        mBackButton->Resize(int(float(1024 - image->mWidth) * s), int(-mSlideOffset * s),
                            int(float(image->mWidth) * s), int(float(image->mHeight) * s));
    }

    // At rest the speed is zeroed, so every slide starts from zero speed.
    if (mSlideOffset == 0 && mState != MatchBoardState::PictureView)
    {
        mSlideSpeed = 0;
    }
    else
    {
        mSlideSpeed = Approach(mSlideSpeed, 500, 10);
        // While the board is off its rest position, the tool and picture buttons stay hidden.
        for (const std::unique_ptr<ButtonWidget>& button : mToolButtons)
        {
            if (button)
                button->SetVisible(false);
        }
        if (mPictureButton)
            mPictureButton->SetVisible(false);
    }
    // The tool buttons are refreshed only when the board is fully in place and no pages or comic
    // are showing.
    if (mSlideOffset == 0 && !mComic && !mPages)
        UpdateToolButtons();

    const bool onSkip =
        mSkipButton && mSkipButton->mVisible && !mPaused && PointerOn(mSkipButton.get());
    mHint1Alpha = Clamp(mHint1Alpha + (onSkip ? 4.5f : -4.5f), 0, 255);
    // The picture hint appears only while playing, with the board at rest, the game unpaused and
    // the pointer on the picture button.
    const bool onPicture = !mPaused && mState == MatchBoardState::Playing && mSlideOffset == 0 &&
                           PointerOn(mPictureButton.get());
    mHint2Alpha = Clamp(mHint2Alpha + (onPicture ? 4.5f : -4.5f), 0, 255);
}

void CSimpleBoard::Update()
{
    CBaseBoard::Update();
    if (!mContext.IsActive() || mContext.IsDialogOpen(DIALOG_CLOSE_APP))
        return;
    if (mWinCaption)
        mWinCaption->Update();
    // The caption and the slide keep moving while paused; only the steps after the next check
    // stop.
    UpdateSlide();
    if (mPaused || mState == MatchBoardState::PictureView)
        return;
    if (mPages)
    {
        if (mPages->Update())
            EndPagesShown();
        return;
    }
    if (mComic)
    {
        if (mComic->Update())
            EndComicShown();
        return;
    }
    UpdateBlink();
    // Play, the win timer and the found-object timer all wait until the board has slid fully in.
    if (mSlideOffset != 0)
        return;
    UpdatePlay();
}

void CSimpleBoard::EndPagesShown()
{
    CFadeOverlay::GetInstance()->Restart();
    mPages.reset();
    // A start comic still to come keeps the skip button for itself.
    if (mComic)
        return;
    if (mBackButton)
        mBackButton->SetVisible(true);
    if (mSkipButton)
        mSkipButton->SetVisible(false);
}

void CSimpleBoard::EndComicShown()
{
    for (ButtonWidget* button : {mPictureButton.get(), mBackButton.get()})
    {
        if (button)
            button->SetVisible(true);
    }
    if (mSkipButton)
        mSkipButton->SetVisible(false);
    CFadeOverlay::GetInstance()->Restart();
    mComic.reset();
    for (size_t k = 0; k < 4; ++k)
    {
        // Button k appears when mPlayerMaxShootSwaps is greater than k quarters of
        // mPlayerShootSwaps; with 8 shoot swaps and a maximum of 5, the thresholds are 0, 2, 4 and
        // 6, so buttons 0 to 2 show.
        if (mToolButtons[k] && mPlayerMaxShootSwaps > float(mPlayerShootSwaps) * float(k) / 4)
            mToolButtons[k]->SetVisible(true);
    }
    if (mState == MatchBoardState::EndComic)
        FinishLevel();
}

void CSimpleBoard::UpdatePlay()
{
    UpdateCursor();
    mCells->Update();
    // The win and lose check runs before the switch, so a new Won state starts its timer in the
    // same update.
    if (mState == MatchBoardState::Playing)
        CheckWinLose();
    switch (mState)
    {
    case MatchBoardState::Won:
        mWinTimer += 0.01f;
        if (mWinTimer > 8.5f)
            FinishLevel();
        break;
    case MatchBoardState::FoundObject:
        mCells->ResetIdleTimer(true);
        // The found-object timer stops while the statistics dialog is open; at 0.01 per update it
        // reaches 3.0 after about 300 updates.
        if (!mContext.IsDialogOpen(DIALOG_STATS))
        {
            mFoundTimer += 0.01f;
            if (mFoundTimer > 3.0f)
                FinishLevel();
        }
        break;
    case MatchBoardState::Playing:
        mPlayTime += 0.01f;
        // Between the gold and silver times, the silver medal fades in as gold fades out; after
        // the silver time both fade; before the gold time neither changes.
        if (mGoldTime < mPlayTime && mPlayTime < mSilverTime)
        {
            mSilverAlpha += 1;
            mGoldAlpha -= 1;
        }
        else if (mPlayTime > mSilverTime)
        {
            mSilverAlpha -= 1;
            mGoldAlpha -= 1;
        }
        mGoldAlpha = Clamp(mGoldAlpha, 0, 255);
        mSilverAlpha = Clamp(mSilverAlpha, 0, 255);
        UpdateOxygen();
        break;
    default:
        break;
    }
}

} // namespace Dudi
