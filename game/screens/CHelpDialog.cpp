// The help bubble: its placements, its rendering with the tips box, the marker over the
// cell it points at, and what its closing leaves behind on the board and the profile.
#include "CHelpDialog.h"

#include "GameApp.h"
#include "GameFlow.h"
#include "game/boards/HelpBoard.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCell.h"
#include "game/screens/CSoundPlayer.h"
#include "game/text/TextLayout.h"

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Transform.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// Hover alphas of the tips change by this much each update, so a full fade between 0 and 255 takes
// about 57 updates.
constexpr float kTipFadeStep = 4.5f;
// The cell marker's alpha changes by this much each update, so it fades fully in or out in 51
// updates.
constexpr float kMarkerFadeStep = 5.0f;

// The text box inside the bubble, in layout units: its left edge and how much of the
// bubble's width lies right of it.
struct TextBox
{
    int left;
    int rightMargin;
};
// Anchored bubbles keep text 55 units from the left, and DrawJustifiedText gets the bubble width
// less 115 units. At scale 1 with a 500 px bubble, that argument is 500 - 115 = 385.
constexpr TextBox kAnchoredBox{55, 115};
constexpr TextBox kCentredBox{30, 65};

// The tips box's place inside the bubble, in layout units.
constexpr int kAnchoredTipsTop = 43;
// A centred bubble puts the tips box 16 units from its top and an anchored one 43. Both use the
// same left offset.
constexpr int kCentredTipsTop = 16;
constexpr int kTipsLeft = 359;

} // namespace

// The tips box starts ticked, so closing without touching it keeps tips on. The text font starts
// as the dialog's body font until SetFont replaces it. The line height is 20 layout units in
// pixels.
CHelpDialog::CHelpDialog(GameApp* app, Image* image, const std::wstring& text)
    : CGameDialog(app, image, DialogId::Help, "FONT_TEXT_DIALOGS", true, false),
      mTipsBox(std::make_unique<Checkbox>(app->GetResImage("IMAGE_CHECK_BOX_OFF"),
                                          app->GetResImage("IMAGE_CHECK_BOX_ON"), 0, this)),
      mText(text), mTextFont(mBodyFont), mLineHeight(int(20 * gUIScale))
{
    mTipsBox->SetChecked(true, false);
    mTipsBox->mHandCursor = false;
}

CHelpDialog::~CHelpDialog() = default;

// The tips box is a widget of its own, held by mTipsBox. It joins the manager together with the
// dialog.
void CHelpDialog::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    manager->AddWidget(mTipsBox.get());
}

// The box leaves the manager with the dialog, so the manager holds no pointer to it once the
// dialog is gone and the unique_ptr frees it.
void CHelpDialog::RemovedFromManager(WidgetManager* manager)
{
    CGameDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mTipsBox.get());
}

int CHelpDialog::TipsBoxTop() const
{
    return mAnchored ? kAnchoredTipsTop : kCentredTipsTop;
}

// OK is centred on the bubble and stands 70 units above its bottom. With x = 100, width 400 and a
// 120 px button at scale 1, its left edge is 100 + 200 - 60 = 240. The tips box uses the same
// offsets that RenderImage draws it at.
void CHelpDialog::PlaceChildren(int x, int y, int width)
{
    const float s = gUIScale;
    if (Image* ok = mOk->mButtonImage)
    {
        const int bw = int(ok->GetWidth() * s);
        mOk->Resize(width / 2 + x - bw / 2, int(y + mHeight - 70 * s), bw,
                    int(ok->GetHeight() * s));
    }
    if (Image* box = mTipsBox->mUncheckedImage)
        mTipsBox->Resize(int(kTipsLeft * s + x), int(TipsBoxTop() * s + y),
                         int(box->GetWidth() * s), int(box->GetHeight() * s));
}

// This only records the cell and switches text to the anchored box. AnchorToCell does the placing.
void CHelpDialog::SetTargetCell(CCell* cell)
{
    mTargetCell = cell;
    mAnchored = true;
}

// The split is the middle of the 1024×768 layout in pixels. At scale 1.5, x = 700 is below 768, so
// it is LEFT.
std::string CHelpDialog::GetQuadrantName(float x, float y)
{
    const float s = gUIScale;
    const bool left = x < s * 512;
    const bool up = y < s * 384;
    if (left)
        return up ? "LEFT_UP" : "LEFT_DOWN";
    return up ? "RIGHT_UP" : "RIGHT_DOWN";
}

// The picture's name is the base name, an underscore and the quadrant, so each quadrant has its
// own bubble picture.
Image* CHelpDialog::LoadCornerImage(float x, float y)
{
    return mApp->GetImage(mImageName + "_" + GetQuadrantName(x, y));
}

// The (-1, -1) check returns before anything changes. The anchor is scaled to pixels before the
// quadrant is chosen. If the picture is missing, the bubble is marked anchored but keeps its old
// rectangle.
void CHelpDialog::SetAnchor(float x, float y)
{
    if (x == -1 && y == -1)
        return;
    const float s = gUIScale;
    mAnchored = true;
    mAnchorX = x * s;
    mAnchorY = y * s;
    mComponentImage = LoadCornerImage(mAnchorX, mAnchorY);
    if (!mComponentImage)
        return;
    const float w = mComponentImage->GetWidth() * s;
    const float h = mComponentImage->GetHeight() * s;
    const std::string quadrant = GetQuadrantName(mAnchorX, mAnchorY);
    // In left quadrants the bubble's left edge sits on the anchor, in right ones its right edge.
    // In up quadrants its top edge does, in down ones its bottom. For an anchor at (800, 600) with
    // a 300×200 picture at scale 1 (RIGHT_DOWN), the bubble goes to (500, 400).
    const float px = quadrant.compare(0, 4, "LEFT") == 0 ? mAnchorX : mAnchorX - w;
    const float py = quadrant.find("UP") != std::string::npos ? mAnchorY : mAnchorY - h;
    Resize(int(px), int(py), int(w), int(h));
}

// The bubble goes diagonally off the cell toward the screen middle, half a cell from its centre,
// with a few scaled pixels of nudge per quadrant. For LEFT_UP with centre (200, 150), size 60 and
// scale 1, it goes to (230, 176).
void CHelpDialog::AnchorToCell()
{
    if (!mTargetCell)
        return;
    const float s = gUIScale;
    const Vector2 centre = mTargetCell->GetCenter() * s;
    const float z = float(mTargetCell->GetSize()) * s;
    mComponentImage = LoadCornerImage(centre.x, centre.y);
    // Without a picture the earlier placement and picture stay as they were.
    if (!mComponentImage)
        return;
    const float w = mComponentImage->GetWidth() * s;
    const float h = mComponentImage->GetHeight() * s;
    const std::string quadrant = GetQuadrantName(centre.x, centre.y);
    float px;
    float py;
    if (quadrant == "LEFT_UP")
    {
        px = centre.x + z / 2;
        py = centre.y + z / 2 - 4 * s;
    }
    else if (quadrant == "LEFT_DOWN")
    {
        px = centre.x + z / 2;
        py = centre.y - h - z / 2 + 7 * s;
    }
    else if (quadrant == "RIGHT_UP")
    {
        px = centre.x - w - z / 2 + 2 * s;
        py = centre.y + z / 2;
    }
    else
    {
        px = centre.x - w - z / 2 + s;
        py = centre.y - h - z / 2 + 6 * s;
    }
    Resize(int(px), int(py), int(w), int(h));
}

// Click-cell mode also changes ShowChildren, RenderImage, KeyDown, MouseDownButton and
// GetInsetRect.
void CHelpDialog::HideOkButton()
{
    mClickCellMode = true;
    mOk->SetVisible(false);
}

bool CHelpDialog::TipsTicked() const
{
    return mTipsBox->mChecked;
}

// The text is measured with a null Graphics only to count lines, then centred. With height 300,
// font height 20, three lines and line height 20, the top is 150 - (20 + 60) / 2 = 110.
void CHelpDialog::LayOutText()
{
    if (!mTextFont)
        return;
    const float s = gUIScale;
    const TextBox box = mAnchored ? kAnchoredBox : kCentredBox;
    // The text block stands in the bubble's vertical middle.
    mLineCount = DrawJustifiedText(nullptr, mText, int(box.left * s), 0, mLineHeight,
                                   mWidth - int(box.rightMargin * s), mTextFont);
    mTextTop = mHeight / 2 - (mTextFont->GetHeight() + mLineCount * mLineHeight) / 2;
}

void CHelpDialog::DrawContents(Graphics* g)
{
    const float s = gUIScale;
    if (mComponentImage)
        g->DrawImageStretched(mComponentImage, 0, 0, mWidth, mHeight);
    // Pictures whose resource is missing are skipped. Pictures with several cels show only the
    // first cel.
    for (const HelpPicture& picture : mPictures)
    {
        Image* image = mApp->GetResImage(picture.name);
        if (!image)
            continue;
        if (image->mNumRows * image->mNumCols <= 1)
            g->DrawImage(image, int(picture.x), int(picture.y));
        else
            g->DrawImagePart(image, int(picture.x), int(picture.y),
                             Rect(0, 0, image->GetCelWidth(), image->GetCelHeight()));
    }
    if (!mTextFont)
        return;
    // This uses the same box as LayOutText, so drawing wraps exactly as measuring did. mTextTop
    // comes from the last LayOutText call.
    const TextBox box = mAnchored ? kAnchoredBox : kCentredBox;
    g->SetFont(mTextFont);
    g->SetColor(Color(0, 0, 0, 255));
    DrawJustifiedText(g, mText, int(box.left * s), mTextTop, mLineHeight,
                      mWidth - int(box.rightMargin * s), mTextFont);
}

void CHelpDialog::DrawBody(Graphics* g)
{
    DrawContents(g);
}

// The image is drawn into the render context at the origin, after laying the text out again for
// the current size. OK and the tips box go at the same dialog-relative places PlaceChildren gives
// them.
void CHelpDialog::RenderImage()
{
    const float s = gUIScale;
    LayOutText();
    mRenderContext->mTransX = 0;
    mRenderContext->mTransY = 0;
    DrawContents(mRenderContext.get());
    if (!mClickCellMode && mOk->mButtonImage)
        RenderWidgetAt(mOk, mWidth / 2 - int(mOk->mButtonImage->GetWidth() * s) / 2,
                       int(mHeight - 70 * s));
    RenderWidgetAt(mTipsBox.get(), int(kTipsLeft * s), int(TipsBoxTop() * s));
}

void CHelpDialog::ShowChildren(bool visible)
{
    mOk->SetVisible(visible && !mClickCellMode);
    mTipsBox->SetVisible(visible);
}

void CHelpDialog::Draw(Graphics* g)
{
    // The tips and the marker show during the zoom as well.
    DeferOverlay(0);
    // Until the timer reaches kCloseDuration, and for the whole close, nothing is drawn here.
    if (mTimer < kCloseDuration || mClosing)
        return;
    LayOutText();
    DrawContents(g);
}

CGameDialog::Tip CHelpDialog::TipOf(DialogButton* /*button*/)
{
    return Tip{1100, 35, 50};
}

// The tips box tooltip uses its own hover alpha. The marker shows only over a target cell, and
// only for the two sample-move link steps.
void CHelpDialog::DrawOverlay(Graphics* g)
{
    DrawTip(g, mTipsBox.get(), Tip{1101, 20, 35}, mTipsHoverAlpha);
    CGameDialog::DrawOverlay(g);
    if (!mTargetCell || (mLinkTo != "sample_move_step_2" && mLinkTo != "sample_move_step_2_end"))
        return;
    Image* marker = mApp->GetImage("images/cells/help_marker");
    if (!marker)
        return;
    const float s = gUIScale;
    const Vector2 centre = mTargetCell->GetCenter();
    Transform transform;
    // mBob runs between about -0.1 and 0.1, so one axis scales by 0.9 to 1.1 while the other does
    // the opposite. The result is a squash-and-stretch pulse.
    transform.Scale(s * (1 - mBob), s * (1 + mBob));
    transform.RotateRad(mMarkerSpin);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(mMarkerAlpha)));
    // Cell coordinates are scaled to pixels, then made relative to the dialog by subtracting its
    // position.
    g->DrawImageTransform(marker, transform, s * centre.x - float(mX), s * centre.y - float(mY));
    g->SetColorizeImages(false);
}

// Each update counts 0.01 on the timer. After StartHelpClose reset the timer, the dialog closes
// and runs OnClosed once the timer reaches kCloseDuration again.
void CHelpDialog::Update()
{
    Widget::Update();
    MarkDirty();
    mTimer += 0.01f;
    ShowChildrenWhileOpen();
    if (mClosing && mTimer >= kCloseDuration)
    {
        mApp->CloseDialog(this);
        OnClosed();
        return;
    }
    // The bob moves 0.005 per update and turns once it passes ±0.1, so one sweep takes about 40
    // updates.
    mBob += float(mBobDirection) * 0.005f;
    if (mBob > 0.1f)
        mBobDirection = -1;
    else if (mBob < -0.1f)
        mBobDirection = 1;

    // The marker and tips fade out, and the spin stops, while closing or while the close-app
    // dialog is open.
    if (mClosing || mApp->FindDialog(DialogId::CloseApp))
    {
        mHoverAlpha[0] = Clamp(mHoverAlpha[0] - kTipFadeStep, 0, 255);
        mTipsHoverAlpha = Clamp(mTipsHoverAlpha - kTipFadeStep, 0, 255);
        mMarkerAlpha -= kMarkerFadeStep;
    }
    else
    {
        mMarkerAlpha += kMarkerFadeStep;
        mMarkerSpin += 0.02f;
        const bool overBox =
            mWidgetManager && PointerOver(mTipsBox.get(), mTipsBox->mUncheckedImage);
        // The tips hover alpha rises only while the pointer is over the box. Otherwise it sinks.
        mTipsHoverAlpha = Clamp(mTipsHoverAlpha + (overBox ? kTipFadeStep : -kTipFadeStep), 0, 255);
        UpdateHoverAlphas();
    }
    // Both branches change the marker alpha unclamped, so it is clamped once here.
    mMarkerAlpha = Clamp(mMarkerAlpha, 0, 255);
}

// The board is unpaused and the linked step runs first. Only an unticked box then sets the
// profile's disable_tips flag and clears the board's help.
void CHelpDialog::OnClosed()
{
    auto* board = dynamic_cast<HelpBoard*>(mApp->GetBoard());
    if (board)
    {
        board->SetPaused(false);
        if (!mLinkTo.empty())
            board->RunHelpStep(mLinkTo);
    }
    if (TipsTicked())
        return;
    if (CUserManager* users = mApp->GetUserManager())
        users->SetFlag("disable_tips", 1);
    if (board)
        board->ClearHelp();
}

void CHelpDialog::StartHelpClose()
{
    mClosing = true;
    // The timer restarts so the close counts from zero.
    mTimer = 0;
    ShowChildrenWhileOpen();
}

// Any button id closes the bubble. MouseDownButton also comes here with kOkId.
void CHelpDialog::OnButtonClick(int /*id*/)
{
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    // The closing zoom shows the box as the player left it.
    if (!TipsTicked() && mRenderContext)
        RenderImage();
    StartHelpClose();
}

void CHelpDialog::KeyDown(int key)
{
    // Only Space and Escape (27) close the bubble. Keys are ignored while closing, so no second
    // close starts. In click-cell mode only a click on the cell closes.
    if ((key != ' ' && key != 27) || mClosing || mClickCellMode)
        return;
    StartHelpClose();
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
}

void CHelpDialog::MouseDownButton(int x, int y, int /*button*/, int /*clickCount*/)
{
    if (!mClickCellMode || !mTargetCell)
        return;
    const float s = gUIScale;
    // Mouse coordinates are dialog-relative. Adding the dialog position gives pixels, and dividing
    // by the scale gives layout units. At scale 2, x = 10 with mX = 300 gives 155.
    if (mTargetCell->Contains(float(x + mX) / s, float(y + mY) / s))
        OnButtonClick(kOkId);
}

Rect CHelpDialog::GetInsetRect()
{
    // In click-cell mode the whole 1024×768 layout is reported instead of the base class's
    // rectangle.
    if (mClickCellMode)
        return Rect(0, 0, 1024, 768);
    return CGameDialog::GetInsetRect();
}

} // namespace Dudi
