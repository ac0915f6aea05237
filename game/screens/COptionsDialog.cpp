// The options dialog: its controls, the live volumes with the delayed click that lets the
// player hear the new sound volume, and the settings applied on closing.
#include "COptionsDialog.h"

#include "CMySlider.h"
#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CSoundPlayer.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/window/WinCodes.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

#include <cmath>

namespace Dudi
{

namespace
{

// A sound-volume change is heard this long after the first change since the last click.
constexpr float kPreviewDelay = 0.15f;
// Profile flag: 0 shows tips and 1 disables them, while GetFlag returns -1 for a profile that
// never stored it.
constexpr const char* kTipsFlag = "disable_tips";
// Room kept between a label and the dialog's right edge, logical pixels: the body's
// border and its inner glow.
constexpr int kRightMargin = 30;

} // namespace

// Builds the four controls from the application's current settings; they are added to the manager
// only when the dialog itself is.
COptionsDialog::COptionsDialog(GameApp* app, Image* background)
    : CGameDialog(app, background, DialogId::Options, "FONT_TEXT_MAIN_MENU_SMALL", true, false)
{
    mFullscreenBox = MakeBox(kFullscreenBox);
    // The box is checked in full screen, the opposite of the windowed flag.
    mFullscreenBox->SetChecked(!app->mWindowed, false);
    // A forced full screen keeps the box hidden, and ShowChildren keeps it hidden as well.
    if (FullscreenForced())
        mFullscreenBox->SetVisible(false);

    mTipsBox = MakeBox(kTipsBox);
    CUserManager* users = app->GetUserManager();
    // A profile without the flag gets 0, so tips start enabled and the box starts checked.
    if (users->GetFlag(kTipsFlag) == -1)
        users->SetFlag(kTipsFlag, 0);
    mTipsBox->SetChecked(users->GetFlag(kTipsFlag) == 0, false);

    mMusicSlider = MakeSlider(kMusicSlider, app->GetMusicLevel());
    mSoundSlider = MakeSlider(kSoundSlider, app->GetEffectsLevel());
}

// The controls were created with new in the constructor, so the dialog deletes them.
COptionsDialog::~COptionsDialog()
{
    delete mFullscreenBox;
    delete mTipsBox;
    delete mMusicSlider;
    delete mSoundSlider;
}

// Checkboxes report to this dialog through CheckboxChecked and, like the sliders, turn off the
// hand cursor.
Checkbox* COptionsDialog::MakeBox(int id)
{
    auto* box = new Checkbox(mApp->GetResImage("IMAGE_CHECK_BOX_OFF"),
                             mApp->GetResImage("IMAGE_CHECK_BOX_ON"), id, this);
    box->mHandCursor = false;
    return box;
}

// value is the starting level, such as the current music level; the slider is drawn at the UI
// scale.
CMySlider* COptionsDialog::MakeSlider(int id, double value)
{
    auto* slider = new CMySlider(mApp->GetResImage("IMAGE_SLIDER"),
                                 mApp->GetResImage("IMAGE_SLIDER_THUMB"), id, this);
    slider->SetValue(value);
    slider->mHandCursor = false;
    slider->mScale = gUIScale;
    return slider;
}

bool COptionsDialog::FullscreenForced() const
{
    return mApp->mForceFullScreen;
}

void COptionsDialog::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    manager->AddWidget(mFullscreenBox);
    manager->AddWidget(mTipsBox);
    manager->AddWidget(mMusicSlider);
    manager->AddWidget(mSoundSlider);
}

void COptionsDialog::RemovedFromManager(WidgetManager* manager)
{
    CGameDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mFullscreenBox);
    manager->RemoveWidget(mTipsBox);
    manager->RemoveWidget(mMusicSlider);
    manager->RemoveWidget(mSoundSlider);
}

// Centres the track: a 200-pixel track at scale 1.5 is 300 wide, so in a 600-wide dialog it starts
// at 300 - 150 = 150. A missing track image counts as zero width.
int COptionsDialog::SliderX(int width) const
{
    const int track =
        mMusicSlider->mTrackImage ? int(mMusicSlider->mTrackImage->GetWidth() * gUIScale) : 0;
    return width / 2 - track / 2;
}

// Top of the music or sound slider inside the dialog: at scale 1 the fixed 68 or 127, otherwise 70
// or 128 scaled and floored, so scale 1.5 gives 105 and 192.
int COptionsDialog::SliderY(bool music) const
{
    const float s = gUIScale;
    // The full-size layout sits two pixels higher than the scaled ones.
    if (s == 1.0f)
        return music ? 68 : 127;
    return int(std::floor((music ? 70 : 128) * s));
}

// Places the controls for a dialog whose top-left corner is x, y. OK is centred 70 scaled pixels
// above the bottom, the two boxes sit 60 across and 172 or 212 down, and the sliders go where
// SliderX and SliderY put them. Sizes come from the images at the UI scale, so a missing image
// gives a zero size.
void COptionsDialog::PlaceChildren(int x, int y, int width)
{
    const float s = gUIScale;
    if (Image* ok = mOk->mButtonImage)
    {
        const int okWidth = int(ok->GetWidth() * s);
        mOk->Resize(width / 2 + x - okWidth / 2, int(y + mHeight - 70 * s), okWidth,
                    int(ok->GetHeight() * s));
    }
    Image* checked = mFullscreenBox->mCheckedImage;
    const int boxWidth = checked ? int(checked->GetWidth() * s) : 0;
    const int boxHeight = checked ? int(checked->GetHeight() * s) : 0;
    mFullscreenBox->Resize(int(60 * s + x), int(172 * s + y), boxWidth, boxHeight);
    mTipsBox->Resize(int(x + 60 * s), int(y + 212 * s), boxWidth, boxHeight);
    const int trackWidth =
        mMusicSlider->mTrackImage ? int(mMusicSlider->mTrackImage->GetWidth() * s) : 0;
    const int thumbHeight =
        mMusicSlider->mThumbImage ? int(mMusicSlider->mThumbImage->GetHeight() * s) : 0;
    // Both sliders take their sizes from the music slider's images, which are the same images as
    // the sound slider's.
    mMusicSlider->Resize(x + SliderX(width), y + SliderY(true), trackWidth, thumbHeight);
    mSoundSlider->Resize(x + SliderX(width), y + SliderY(false), trackWidth, thumbHeight);
}

void COptionsDialog::ShowChildren(bool visible)
{
    CGameDialog::ShowChildren(visible);
    // A forced full screen keeps the box hidden even while the dialog is showing.
    mFullscreenBox->SetVisible(visible && !FullscreenForced());
    mTipsBox->SetVisible(visible);
    mMusicSlider->SetVisible(visible);
    mSoundSlider->SetVisible(visible);
}

bool COptionsDialog::TipRises(DialogButton* button)
{
    // A disabled button raises no tip.
    return !button->mDisabled && CGameDialog::TipRises(button);
}

// Music follows the slider at once. The sound level also changes at once, but its click waits for
// Update, so a drag plays at most one click per delay instead of one per change.
void COptionsDialog::SliderValueChanged(int id, double value)
{
    if (id == kMusicSlider)
    {
        mApp->SetMusicLevel(value);
    }
    else if (id == kSoundSlider)
    {
        mPreviewPending = true;
        mApp->SetEffectsLevel(value);
    }
}

// Either box plays the click; its state is read only when the dialog closes.
void COptionsDialog::CheckboxChecked(int /*id*/, bool /*checked*/)
{
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
}

void COptionsDialog::SyncFullscreenBox()
{
    mFullscreenBox->SetChecked(!mApp->mWindowed, false);
}

void COptionsDialog::Update()
{
    if (mPreviewPending)
    {
        // The timer grows by a fixed step each update, so the click comes about 15 updates after
        // the first change since the last click.
        mPreviewTime += 0.01f;
        if (mPreviewTime >= kPreviewDelay)
        {
            CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
            mPreviewPending = false;
            mPreviewTime = 0;
        }
    }
    CGameDialog::Update();
}

void COptionsDialog::OnButtonClick(int id)
{
    // Only OK closes the dialog, and only once.
    if (mClosing || id != kOk)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    // The closing zoom shows the controls as they are now.
    if (mRenderContext)
        RenderImage();
    StartClose(id);
}

// Esc starts the same close as OK, but without the click sound or a fresh render; the dialog's
// timer starts again from zero.
void COptionsDialog::KeyDown(int key)
{
    if (key != platform::VirtualKey::Escape || mClosing)
        return;
    mClosing = true;
    mTimer = 0;
    ShowChildrenWhileOpen();
}

void COptionsDialog::OnClosed()
{
    // The dialog has no 3-D control: the mode switch keeps the 3-D state as it is, so that
    // closing the dialog never switches acceleration on behind the player's back (the quit
    // would then ask about a switch the player never made).
    mApp->ChangeScreenMode(!mFullscreenBox->IsChecked(), mApp->IsHardware3D(), false);
    // The volumes and the tips flag are written to the profile only here, so the controls act live
    // but are stored only on closing.
    CUserManager* users = mApp->GetUserManager();
    users->SetMusicVolume(mApp->GetMusicLevel());
    users->SetSoundVolume(mApp->GetEffectsLevel());
    users->SetFlag(kTipsFlag, mTipsBox->IsChecked() ? 0 : 1);
}

// Draws the labels relative to the dialog, since the controls' mX and mY are absolute: slider
// labels centred above their sliders, box labels to the right of each box.
void COptionsDialog::DrawBody(Graphics* g)
{
    if (!mBodyFont)
        return;
    const float s = gUIScale;
    UseBodyText(g, mBodyFont);
    // A label beside its box, in a smaller font where the label would run past the body's
    // right margin.
    auto besideBox = [&](Checkbox* box, int textId, FittedFont& fitted)
    {
        const std::wstring text = mApp->GetText(textId);
        const int x = int(box->mX - mX + 40 * s);
        // The label may use the width from its start to the right margin: in a 600-wide dialog at
        // scale 1, a label at 100 gets 600 - 100 - 30 = 470 pixels.
        Font* font = FitToWidth(mBodyFont, text, mWidth - x - int(kRightMargin * s), fitted);
        g->SetFont(font);
        g->DrawString(text, x, int(box->mY - mY - box->mHeight + 37 * s));
    };
    auto aboveSlider = [&](CMySlider* slider, int text)
    {
        const std::wstring label = mApp->GetText(text);
        g->DrawString(label, mWidth / 2 - mBodyFont->StringWidth(label) / 2,
                      int(slider->mY - mY - 7 * s));
    };
    aboveSlider(mMusicSlider, 1021);
    aboveSlider(mSoundSlider, 1022);
    besideBox(mTipsBox, 1024, mTipsLabelFont);
    // When full screen is forced, text 1025 is drawn in place of 1020 beside the hidden box.
    besideBox(mFullscreenBox, FullscreenForced() ? 1025 : 1020, mFullscreenLabelFont);
}

// Paints the dialog and its controls into the render context at the origin. The translation is
// reset again before the body, so the labels line up with the controls.
void COptionsDialog::RenderImage()
{
    mRenderContext->mTransX = 0;
    mRenderContext->mTransY = 0;
    DrawComponent(mRenderContext.get());
    RenderWidget(mOk);
    if (!FullscreenForced())
        RenderWidget(mFullscreenBox);
    RenderWidget(mTipsBox);
    RenderWidget(mMusicSlider);
    RenderWidget(mSoundSlider);
    mRenderContext->mTransX = 0;
    mRenderContext->mTransY = 0;
    DrawBody(mRenderContext.get());
}

// Every button gets the same tip, with its last value scaled by the UI scale.
CGameDialog::Tip COptionsDialog::TipOf(DialogButton* /*button*/)
{
    return Tip{1180, 40, 55, int(20 * gUIScale)};
}

} // namespace Dudi
