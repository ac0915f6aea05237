// The shared frame of the game's dialogs: opening and closing zoom, tips, the timed close
// and the click that starts it.
#include "CGameDialog.h"

#include "GameApp.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/screens/CSoundPlayer.h"
#include "game/text/TextLayout.h"

#include "graphics/Color.h"
#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/window/WinCodes.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// Tips fade by this much each update: a full fade in 57 updates.
constexpr float kTipFadeStep = 4.5f;

} // namespace

// The base Dialog is given no buttons or texts of its own. The image buttons below replace them,
// and both fonts are the app's scaled ones.
CGameDialog::CGameDialog(GameApp* app, Image* component, int dialogId, const char* bodyFont,
                         bool withOk, bool withCancel)
    : Dialog(component, nullptr, dialogId, true, L"", L"", L"", -1), mApp(app),
      mBodyFont(app->GetScaledFont(bodyFont)), mHintFont(app->GetScaledFont("FONT_TEXT_HINTS"))
{
    // Either button may be missing. It then stays null, and every loop over the pair checks for
    // that.
    if (withOk)
        mOk = MakeButton(kOkId, "IMAGE_DIALOG_BUTTON_OK");
    if (withCancel)
        mCancel = MakeButton(kCancelId, "IMAGE_DIALOG_BUTTON_CANCEL");
}

CGameDialog::~CGameDialog()
{
    // The dialog owns its buttons, since they are created here rather than by the manager.
    delete mOk;
    delete mCancel;
}

DialogButton* CGameDialog::MakeButton(int id, const char* images)
{
    // The dialog is the button's listener, so clicks reach OnButtonClick and hovering reaches
    // OnButtonEnter.
    auto* button = new DialogButton(nullptr, id, this);
    const std::string base = images;
    button->mButtonImage = mApp->GetResImage(base);
    button->mOverImage = mApp->GetResImage(base + "_OVER");
    button->mDownImage = mApp->GetResImage(base + "_CLICKED");
    button->SetFont(mBodyFont);
    button->mHandCursor = false;
    return button;
}

void CGameDialog::AddedToManager(WidgetManager* manager)
{
    Dialog::AddedToManager(manager);
    // The buttons join the manager beside the dialog.
    for (DialogButton* button : {mOk, mCancel})
    {
        if (button)
            manager->AddWidget(button);
    }
    // Done straight away so the buttons start hidden while the timer is under kCloseDuration.
    // Otherwise they could take a click before the first update.
    ShowChildrenWhileOpen();
}

void CGameDialog::RemovedFromManager(WidgetManager* manager)
{
    Dialog::RemovedFromManager(manager);
    for (DialogButton* button : {mOk, mCancel})
    {
        if (button)
            manager->RemoveWidget(button);
    }
}

void CGameDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    PlaceChildren(x, y, width);
}

void CGameDialog::PlaceChildren(int x, int y, int width)
{
    // If either button or either picture is missing, only OK is placed, centred at the bottom.
    if (!mCancel || !mCancel->mButtonImage || !mOk || !mOk->mButtonImage)
    {
        PlaceOkAtBottom(x, y, width);
        return;
    }
    // Every two-button dialog alike: both hang from the awning's right end, OK at the
    // corner and Cancel a little lower to its left.
    const float s = gUIScale;
    const auto place = [s](DialogButton* button, int left, int top)
    {
        button->Resize(left, top, int(button->mButtonImage->GetWidth() * s),
                       int(button->mButtonImage->GetHeight() * s));
    };
    // At scale 1, OK's left edge is 61 pixels in from the right edge and 10 down, and Cancel's is
    // 101 in and 23 down.
    place(mOk, int(x + width - 61 * s), int(y + 10 * s));
    place(mCancel, int(x + width - 101 * s), int(y + 23 * s));
}

void CGameDialog::Update()
{
    Widget::Update();
    // Marked dirty on every update, so the zoom and the tip fades are redrawn.
    MarkDirty();
    // Returning before the timer freezes both the animation and the tips.
    if (WaitsWhileInactive() && !mApp->mActive)
        return;
    // Each update adds 0.01, so opening or closing takes about 50 updates.
    mTimer += 0.01f;
    ShowChildrenWhileOpen();
    if (mClosing)
    {
        if (mTimer >= kCloseDuration)
        {
            // The dialog is taken away before OnClosed, so what OnClosed starts, such as another
            // dialog or leaving the board, happens with this one gone.
            mApp->CloseDialog(this);
            OnClosed();
        }
        return;
    }
    // Tips change only while the dialog is open or opening, not while it closes.
    UpdateHoverAlphas();
}

bool CGameDialog::TipRises(DialogButton* button)
{
    return PointerOver(button, button->mButtonImage);
}

bool CGameDialog::PointerOver(const Widget* widget, Image* image) const
{
    const float s = gUIScale;
    // A button with no picture never counts as under the pointer.
    if (!image)
        return false;
    const int mx = mWidgetManager->mLastMouseX;
    const int my = mWidgetManager->mLastMouseY;
    // Tests against the picture's scaled size, not the widget's.
    return widget->mX <= mx && mx <= widget->mX + int(image->GetWidth() * s) && widget->mY <= my &&
           my <= widget->mY + int(image->GetHeight() * s);
}

void CGameDialog::UpdateHoverAlphas()
{
    DialogButton* buttons[2] = {mOk, mCancel};
    for (int i = 0; i < 2; ++i)
    {
        if (!buttons[i])
            continue;
        // Index 0 is OK and 1 is Cancel, matching DrawOverlay's order.
        const float step = TipRises(buttons[i]) ? kTipFadeStep : -kTipFadeStep;
        mHoverAlpha[i] = Clamp(mHoverAlpha[i] + step, 0, 255);
    }
}

void CGameDialog::OnButtonClick(int id)
{
    // Clicks during the close are ignored, so a second click cannot change the choice.
    if (mClosing)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    StartClose(id);
}

void CGameDialog::StartClose(int id)
{
    // Any other id starts no close at all.
    if (id == kOkId)
        mOkChosen = true;
    else if (id == kCancelId)
        mCancelChosen = true;
    else
        return;
    mClosing = true;
    // The timer restarts so the close runs its own half second from zero.
    mTimer = 0;
    // The buttons are hidden at once, so nothing else reaches them during the close.
    ShowChildrenWhileOpen();
}

void CGameDialog::CancelOnSpace(int key)
{
    if (key != platform::VirtualKey::Space || mClosing)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    StartClose(kCancelId);
}

void CGameDialog::PlaceOkAtBottom(int x, int y, int width)
{
    const float s = gUIScale;
    if (!mOk || !mOk->mButtonImage)
        return;
    const int buttonWidth = int(mOk->mButtonImage->GetWidth() * s);
    // For a button 100 wide in a dialog 400 wide at x 0, OK's left edge is 150, and its top is 70
    // logical pixels above the bottom.
    mOk->Resize(x + width / 2 - buttonWidth / 2, int(y + mHeight - 70 * s), buttonWidth,
                int(mOk->mButtonImage->GetHeight() * s));
}

void CGameDialog::OnButtonEnter(int /*id*/)
{
    CSoundPlayer::GetInstance()->Play("SOUND_OVER_BUTTON", 0);
}

void CGameDialog::ShowChildren(bool visible)
{
    for (DialogButton* button : {mOk, mCancel})
    {
        if (button)
            button->SetVisible(visible);
    }
}

void CGameDialog::ShowChildrenWhileOpen()
{
    // For example, at timer 0.3 the buttons are hidden. At 0.5, while not closing, they show.
    ShowChildren(mTimer >= kCloseDuration && !mClosing);
}

void CGameDialog::DrawComponent(Graphics* g)
{
    // The background is drawn at its scaled size, from the dialog's origin.
    if (mComponentImage)
        g->DrawImageStretched(mComponentImage, 0, 0, int(mComponentImage->GetWidth() * gUIScale),
                              int(mComponentImage->GetHeight() * gUIScale));
}

void CGameDialog::UseBodyText(Graphics* g, Font* font, const Color& colour) const
{
    g->SetColor(colour);
    g->SetFont(font);
}

void CGameDialog::Draw(Graphics* g)
{
    if (mTimer < kCloseDuration || mClosing)
    {
        // DrawWhileAnimating draws nothing unless a dialog overrides it.
        DrawWhileAnimating(g);
        return;
    }
    // Asks for DrawOverlay after this draw, so the tips are drawn in the overlay pass.
    DeferOverlay(0);
    DrawComponent(g);
    DrawBody(g);
}

void CGameDialog::DrawOverlay(Graphics* g)
{
    DialogButton* buttons[2] = {mOk, mCancel};
    for (int i = 0; i < 2; ++i)
    {
        if (buttons[i])
            DrawTip(g, buttons[i], TipOf(buttons[i]), mHoverAlpha[i]);
    }
}

void CGameDialog::DrawTip(Graphics* g, Widget* beside, const Tip& tip, float hoverAlpha)
{
    // A fully faded tip is not drawn.
    if (hoverAlpha <= 0)
        return;
    const float s = gUIScale;
    const std::wstring text = mApp->GetText(tip.textId);
    // The box is the text's width plus the padding. Without a hint font it is the padding alone.
    const int boxWidth = (mHintFont ? mHintFont->StringWidth(text) : 0) + tip.padding;
    const int alpha = int(hoverAlpha);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    // The position is in logical units, truncated. A button 200 pixels right of the dialog at
    // scale 2, with dx 40, gives 140.
    DrawTipBox(g, mApp, boxWidth, float(int((beside->mX - mX) / s + tip.dx)),
               float(int((beside->mY - mY) / s)));
    g->SetColorizeImages(false);
    // The text is black at the same opacity as the box.
    g->SetColor(Color(0, 0, 0, alpha));
    g->SetFont(mHintFont);
    g->DrawString(text, int(beside->mX + tip.tx * s - mX), int(beside->mY + 15 * s - mY));
}

void CGameDialog::RenderWidget(Widget* widget)
{
    RenderWidgetAt(widget, widget->mX - mX, widget->mY - mY);
}

void CGameDialog::RenderWidgetAt(Widget* widget, int x, int y)
{
    // The translation is set per widget, turning its screen place into the dialog's coordinates.
    mRenderContext->mTransX = float(x);
    mRenderContext->mTransY = float(y);
    const bool visible = widget->mVisible;
    // The widget is made visible just for this draw, so hidden buttons still appear in the image.
    // Its own state is restored afterwards.
    widget->SetVisible(true);
    widget->Draw(mRenderContext.get());
    widget->SetVisible(visible);
}

void CGameDialog::RenderImage()
{
    // Clears any translation left by an earlier RenderWidgetAt before the background is drawn.
    mRenderContext->mTransX = 0;
    mRenderContext->mTransY = 0;
    DrawComponent(mRenderContext.get());
    DrawBody(mRenderContext.get());
    for (DialogButton* button : {mOk, mCancel})
    {
        if (button)
            RenderWidget(button);
    }
}

void CGameDialog::DrawZoom(Graphics* g)
{
    // Once fully open and not closing, nothing is drawn.
    if (mTimer > kCloseDuration && !mClosing)
        return;
    // The image is made and rendered once, on the first call. Later changes show only if
    // RenderImage runs again, as the create dialog does for its name.
    if (!mRendered)
    {
        mRendered = std::make_unique<DDImage>();
        const float s = gUIScale;
        // The image takes the background's scaled size, or the dialog's own size without a
        // background.
        const int width = mComponentImage ? int(mComponentImage->GetWidth() * s) : mWidth;
        const int height = mComponentImage ? int(mComponentImage->GetHeight() * s) : mHeight;
        mRendered->Create(width, height);
        mRenderContext = std::make_unique<Graphics>(mRendered.get());
        RenderImage();
    }
    float zoom;
    float fade;
    if (!mClosing)
    {
        zoom = ZoomInScale(mTimer, kCloseDuration);
        fade = mTimer / kCloseDuration;
    }
    else
    {
        // The close runs the opening curve backwards. The fade is linear: at timer 0.25 it is 0.5,
        // an alpha of 127.
        zoom = ZoomInScale(kCloseDuration - mTimer, kCloseDuration);
        fade = 1 - mTimer / kCloseDuration;
    }
    // Clamped because the timer can pass kCloseDuration before the dialog is taken away.
    fade = Clamp(fade, 0, 1);
    const float width = zoom * mWidth;
    const float height = zoom * mHeight;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(fade * 255)));
    // The scaled image stays centred on the dialog's centre.
    g->DrawImageStretched(mRendered.get(), int(mX + mWidth * 0.5f - width * 0.5f),
                          int(mY + mHeight * 0.5f - height * 0.5f), int(width), int(height));
    g->SetColorizeImages(false);
}

} // namespace Dudi
