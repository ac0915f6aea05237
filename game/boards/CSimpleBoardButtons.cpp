// The match board's buttons: the four shooting tools with their charge looks and the
// light that sweeps over a charged one, the picture button, the way back to the menu
// and the skip button of comics.
#include "game/boards/CSimpleBoard.h"
#include "game/boards/DrawHelpers.h"

#include "game/base/UIScale.h"
#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/effects/PixelHelpers.h"
#include "game/rules/CCellManager.h"

#include "app/DudiAppBase.h"
#include "graphics/Color.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "resources/ImageFont.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// Ids double as tool numbers: the four shooting tools are 1 to 4, so OnButtonClick hands the id
// straight to ToggleTool and mToolButtons[id - 1] is that tool's button.
enum ButtonId
{
    kShot = 1,
    kBigShot = 2,
    kLineShot = 3,
    kBombShot = 4,
    kPicture = 5,
    kBackToMenu = 6,
    kSkip = 7,
};

// The number of pictures in one sweep of light across a charged tool button.
constexpr int kBlinkFrames = 20;

} // namespace

void CSimpleBoard::AddedToManager(WidgetManager* manager)
{
    CBaseBoard::AddedToManager(manager);
    // Builds one button, points it at this board as listener and puts it on the manager; an empty
    // down or disabled id leaves that picture unset. The board keeps ownership, so
    // RemovedFromManager must take each button off before it is destroyed.
    auto make = [this, manager](int id, const std::string& image, const std::string& over,
                                const std::string& down, const std::string& disabled)
    {
        auto button = std::make_unique<ButtonWidget>(id, this);
        button->mButtonImage = mContext.GetResourceImage(image);
        button->mOverImage = mContext.GetResourceImage(over);
        if (!down.empty())
            button->mDownImage = mContext.GetResourceImage(down);
        if (!disabled.empty())
            button->mDisabledImage = mContext.GetResourceImage(disabled);
        button->SetFont(mDialogFont);
        manager->AddWidget(button.get());
        return button;
    };
    // Tool k's button gets id k + 1 and starts hidden and disabled; UpdateToolButtons decides from
    // the shot counts when it shows and when it can be clicked.
    for (int k = 0; k < 4; ++k)
    {
        const std::string base = kToolImageIds[k];
        mToolButtons[size_t(k)] =
            make(k + 1, base + "_ACTIVE", base + "_OVER", "", base + "_UNACTIVE");
        PlaceButton(mToolButtons[size_t(k)].get(), 23, kToolRows[k]);
        mToolButtons[size_t(k)]->SetDisabled(true);
        mToolButtons[size_t(k)]->SetVisible(false);
    }
    mPictureButton = make(kPicture, "IMAGE_AYE", "IMAGE_AYE_OVER", "", "");
    PlaceButton(mPictureButton.get(), 165, 50);
    mPictureButton->SetVisible(false);
    mBackButton = make(kBackToMenu, "IMAGE_BACK_TO_MENU_BUTTON", "IMAGE_BACK_TO_MENU_BUTTON_OVER",
                       "IMAGE_BACK_TO_MENU_BUTTON_CLICKED", "");
    // The small menu font is scaled by the UI scale only when it turns out to be an ImageFont;
    // otherwise the button keeps the dialog font set in make.
    if (auto* font =
            dynamic_cast<ImageFont*>(mContext.GetResourceFont("FONT_TEXT_MAIN_MENU_SMALL")))
    {
        font->SetScale(gUIScale);
        mBackButton->SetFont(font);
    }
    mBackButton->mLabel = mContext.GetText(1041);
    mBackButton->SetColor(ButtonColor::Label, Color(0, 0, 0));
    mBackButton->SetColor(ButtonColor::LabelHilite, Color(0, 50, 255));
    mSkipButton = make(kSkip, "IMAGE_SKIP_DIALOG_BUTTON", "IMAGE_SKIP_DIALOG_BUTTON_OVER",
                       "IMAGE_SKIP_DIALOG_BUTTON_CLICKED", "");
    PlaceButton(mSkipButton.get(), 940, 10);
    mSkipButton->SetVisible(false);
    // Intro pages stand in for the level as a start comic does: skip them, not the level.
    if (mComic || mPages)
    {
        mBackButton->SetVisible(false);
        mSkipButton->SetVisible(true);
    }
    // The sweep pictures are copies of the _ACTIVE pictures, so they can only be cut once those
    // resources are reachable.
    MakeBlinkFrames();
}

void CSimpleBoard::RemovedFromManager(WidgetManager* manager)
{
    CBaseBoard::RemovedFromManager(manager);
    // Buttons never created are null and are skipped.
    for (ButtonWidget* button :
         {mPictureButton.get(), mToolButtons[0].get(), mToolButtons[1].get(), mToolButtons[2].get(),
          mToolButtons[3].get(), mBackButton.get(), mSkipButton.get()})
    {
        if (button != nullptr)
            manager->RemoveWidget(button);
    }
}

// Coordinates and size are given in the unscaled layout and multiplied by gUIScale; a button
// without a picture gets a zero size.
void CSimpleBoard::PlaceButton(ButtonWidget* button, float x, float y)
{
    const float s = gUIScale;
    Image* image = button->mButtonImage;
    const int width = image != nullptr ? int(float(image->mWidth) * s) : 0;
    const int height = image != nullptr ? int(float(image->mHeight) * s) : 0;
    button->Resize(int(x * s), int(y * s), width, height);
}

bool CSimpleBoard::PointerOn(const ButtonWidget* button)
{
    if (button == nullptr || button->mButtonImage == nullptr)
        return false;
    int x = 0;
    int y = 0;
    // Compared against the picture's unscaled size, and both edges count as inside.
    GetMousePosition(x, y);
    return x >= button->mX && x <= button->mX + button->mButtonImage->mWidth && y >= button->mY &&
           y <= button->mY + button->mButtonImage->mHeight;
}

void CSimpleBoard::OnButtonClick(int id)
{
    switch (id)
    {
    case kShot:
    case kBigShot:
    case kLineShot:
    case kBombShot:
        ToggleTool(id);
        break;
    case kPicture:
        ShowPicture();
        break;
    // Pausing first also puts the tool buttons back on their plain pictures (see SetPaused) before
    // the exit dialog opens.
    case kBackToMenu:
        mContext.PlaySound("SOUND_BUTTON_CLICK", 0);
        mContext.ShowArrowCursor();
        SetPaused(true);
        mContext.ShowExitDialog(mCompetition);
        break;
    case kSkip:
        mContext.PlaySound("SOUND_BUTTON_CLICK", 0);
        // Intro pages are ended before a comic is skipped, because they are drawn in front of
        // everything else.
        if (mPages)
            mPages->Finish();
        else if (mComic)
            mComic->Skip();
        break;
    default:
        mContext.PlaySound("SOUND_BUTTON_CLICK", 0);
        break;
    }
}

void CSimpleBoard::OnButtonEnter(int /*id*/)
{
    mContext.PlaySound("SOUND_OVER_BUTTON", 0);
}

// Gives each tool kBlinkFrames copies of its _ACTIVE picture with the blink image added at a
// shifting x. Example: a 100 px button gives a step of (100 + 40) / 20 = 7, so the light starts at
// -20 and ends at 113, entering and leaving off the button's edges.
void CSimpleBoard::MakeBlinkFrames()
{
    DudiAppBase* app = mContext.GetApp();
    auto* blink = dynamic_cast<MemoryImage*>(mContext.GetImage("images/menu/blink"));
    // Without the app or a blink picture, no frames are made and UpdateBlink always falls back to
    // the plain _ACTIVE picture.
    if (app == nullptr || blink == nullptr)
        return;
    for (size_t k = 0; k < 4; ++k)
    {
        Image* active = mContext.GetResourceImage(std::string(kToolImageIds[k]) + "_ACTIVE");
        if (active == nullptr)
            continue;
        mBlinkFrames[k].clear();
        for (int i = 0; i < kBlinkFrames; ++i)
        {
            std::unique_ptr<MemoryImage> frame(app->DuplicateImage(active));
            // A failed copy cuts that tool's sweep short; the frames missing at the end are then
            // shown as the plain picture.
            if (!frame)
                break;
            AddImageSaturated(frame.get(), blink, i * ((active->mWidth + 40) / kBlinkFrames) - 20,
                              0);
            mBlinkFrames[k].push_back(std::move(frame));
        }
    }
}

// Tool k needs a quarter of the shots per step. Example: with 8 shots, tool 3 shows once the
// maximum passes 8·2/4 = 4, clicks at a charge of 8·3/4 = 6, and shows half-charged from 8·2.5/4 =
// 5. In the opponent's turn every tool shows the uncharged picture.
void CSimpleBoard::UpdateToolButtons()
{
    const float swaps = float(mPlayerShootSwaps);
    const bool playerTurn = mCells->IsPlayerTurn();
    for (int k = 1; k <= 4; ++k)
    {
        ButtonWidget* button = mToolButtons[size_t(k - 1)].get();
        if (button == nullptr)
            continue;
        // Without shots every tool would count as charged: the buttons stay away here and
        // not only when the board is drawn, so that no click between two draws fires one.
        if (mPlayerShootSwaps < 1)
        {
            button->SetVisible(false);
            button->SetDisabled(true);
            continue;
        }
        const std::string base = kToolImageIds[k - 1];
        // Nothing here hides a button again, so once shown it stays visible until shots run out or
        // the board restarts it.
        if (mPlayerMaxShootSwaps > swaps * float(k - 1) / 4)
            button->SetVisible(true);
        if (playerTurn && mPlayerCharge >= swaps * float(k) / 4)
        {
            button->SetDisabled(false);
            continue;
        }
        button->SetDisabled(true);
        const bool half = playerTurn && mPlayerCharge >= swaps * (float(k) - 0.5f) / 4;
        // Only the disabled picture changes; the enabled look is left to the blink.
        button->mDisabledImage =
            mContext.GetResourceImage(base + (half ? "_HALF_ACTIVE" : "_UNACTIVE"));
    }
}

void CSimpleBoard::SetPaused(bool paused)
{
    CBaseBoard::SetPaused(paused);
    if (paused)
        RestBlink();
}

// A band of light stopped halfway across a button would stay there for as long as the
// pause lasts, over the dialog's whole stay; the sweep starts again after it.
void CSimpleBoard::RestBlink()
{
    mBlinkCounter = 0;
    for (size_t k = 0; k < 4; ++k)
    {
        ButtonWidget* button = mToolButtons[k].get();
        if (button != nullptr && !button->mDisabled)
            button->mButtonImage =
                mContext.GetResourceImage(std::string(kToolImageIds[k]) + "_ACTIVE");
    }
}

void CSimpleBoard::UpdateBlink()
{
    // The counter grows by 0.15 per call, so each picture stays for about seven calls and one
    // sweep of 20 pictures takes about 133 calls.
    mBlinkCounter += 0.15f;
    const int frame = int(mBlinkCounter);
    ButtonWidget* shot = mToolButtons[0].get();
    if (shot == nullptr)
        return;
    auto blink = [this, frame](size_t k)
    {
        ButtonWidget* button = mToolButtons[k].get();
        if (frame < int(mBlinkFrames[k].size()))
            button->mButtonImage = mBlinkFrames[k][size_t(frame)].get();
        else
            button->mButtonImage =
                mContext.GetResourceImage(std::string(kToolImageIds[k]) + "_ACTIVE");
    };
    // The first tool's button sets the pace for all four: while it is disabled the counter stays
    // at 0, so no other button sweeps either.
    if (shot->mDisabled)
    {
        mBlinkCounter = 0;
    }
    else
    {
        blink(0);
        // After the last picture the counter keeps climbing to 200, with the plain picture shown,
        // before the next sweep starts. That is a rest of about 1200 calls.
        if (frame >= kBlinkFrames && mBlinkCounter > 200)
            mBlinkCounter = 0;
    }
    for (size_t k = 1; k < 4; ++k)
    {
        // Tools 2 to 4 show the same picture number as tool 1 whenever they are charged, so their
        // sweeps stay in step.
        if (!mToolButtons[k]->mDisabled)
            blink(k);
    }
}

// Stands in for the real buttons while they are hidden. It shows the same visibility threshold and
// charge look, shifted left by the scaled slide offset.
void CSimpleBoard::DrawToolStrip(Graphics* g)
{
    const float s = gUIScale;
    const float swaps = float(mPlayerShootSwaps);
    for (int k = 1; k <= 4; ++k)
    {
        const ButtonWidget* button = mToolButtons[size_t(k - 1)].get();
        if (button == nullptr || !(mPlayerMaxShootSwaps > swaps * float(k - 1) / 4))
            continue;
        Image* image = button->mDisabled ? button->mDisabledImage : button->mButtonImage;
        if (image == nullptr)
            continue;
        DrawStretched(g, image, int(float(button->mX) - s * mSlideOffset), button->mY,
                      int(float(image->mWidth) * s), int(float(image->mHeight) * s));
    }
    const ButtonWidget* picture = mPictureButton.get();
    if (picture == nullptr)
        return;
    // The picture button shows its hover picture while the board slides outward, that is, with a
    // positive direction.
    Image* image = mSlideDirection <= 0 ? picture->mButtonImage : picture->mOverImage;
    if (image != nullptr)
        DrawStretched(g, image, int(float(picture->mX) - s * mSlideOffset), picture->mY,
                      int(float(image->mWidth) * s), int(float(image->mHeight) * s));
}

} // namespace Dudi
