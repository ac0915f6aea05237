// The create-profile dialog.
#include "CCreateUserDialog.h"

#include "CUserManagerDialog.h"
#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/window/WinCodes.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

// Works on a copy of the caller's graphics, so the caller's translation and clip stay as they
// were. With the translation zeroed, DrawZoom's placement at mX, mY lands at the dialog's place on
// screen, and the clip is widened to the whole screen.
void DrawOwnZoom(CGameDialog* dialog, Graphics* g, int screenWidth, int screenHeight)
{
    Graphics screen(*g);
    screen.mTransX = 0;
    screen.mTransY = 0;
    screen.SetClipRect(0, 0, screenWidth, screenHeight);
    dialog->DrawZoom(&screen);
}

CCreateUserDialog::CCreateUserDialog(GameApp* app, Image* component)
    : CGameDialog(app, component, DialogId::CreateUser, "FONT_TEXT_MAIN_MENU_SMALL", true, true),
      mNameField(new EditWidget(kNameFieldId, this))
{
    // Both buttons can be disabled here, so each needs a picture for that state.
    mOk->mDisabledImage = app->GetResImage("IMAGE_DIALOG_BUTTON_OK_DISABLED");
    mCancel->mDisabledImage = app->GetResImage("IMAGE_DIALOG_BUTTON_CANCEL_DISABLED");
    mOk->SetDisabled(true);
    mCancel->SetDisabled(app->GetUserManager()->GetUserCount() == 0);
    mNameField->SetFont(mBodyFont);
    mNameField->SetText(app->GetText(1097));
    // The field and buttons stay hidden until the frame's ShowChildrenWhileOpen shows them at the
    // end of the opening zoom.
    ShowChildren(false);
    // Runs the check once for the starting name. For example, if a profile already has that name,
    // OK starts disabled and the taken message shows.
    EditTextChanged(kNameFieldId, mNameField->mText);
}

CCreateUserDialog::~CCreateUserDialog()
{
    // The dialog made the field and owns it. RemovedFromManager only takes it out of the manager.
    delete mNameField;
}

void CCreateUserDialog::PlaceChildren(int x, int y, int width)
{
    CGameDialog::PlaceChildren(x, y, width);
    const float s = gUIScale;
    // Offsets are logical pixels. At scale 2 the field sits at x + 60, y + 174, is width - 80 wide
    // and 50 tall.
    mNameField->Resize(int(30 * s + x), int(y + 87 * s), int(width - 40 * s), int(25 * s));
}

void CCreateUserDialog::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    // Like the buttons, the field is a widget of the manager beside the dialog, not a child of it,
    // so it comes and goes with the dialog.
    manager->AddWidget(mNameField);
    manager->SetFocus(mNameField);
    // The whole initial name is selected, so typing replaces it.
    mNameField->mSelectAnchor = 0;
}

void CCreateUserDialog::RemovedFromManager(WidgetManager* manager)
{
    CGameDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mNameField);
}

void CCreateUserDialog::ShowChildren(bool visible)
{
    CGameDialog::ShowChildren(visible);
    mNameField->SetVisible(visible);
}

void CCreateUserDialog::Update()
{
    CGameDialog::Update();
    // Focus is taken back on each update while the window is active, so typing keeps reaching the
    // field after a click elsewhere.
    if (mApp->mActive && mWidgetManager && !mNameField->mHasFocus)
        mWidgetManager->SetFocus(mNameField);
}

bool CCreateUserDialog::TipRises(DialogButton* button)
{
    // A disabled OK, such as for an empty or taken name, lets its tip fade out instead of rising.
    return !button->mDisabled && CGameDialog::TipRises(button);
}

bool CCreateUserDialog::EditAllowKey(int id, int keyCode)
{
    // Return counts as OK only while OK is enabled. It goes through OnButtonClick, so the closing
    // image and the click sound happen as for a mouse click. Every key is let through.
    if (id == kNameFieldId && keyCode == platform::VirtualKey::Return && !mOk->mDisabled)
        OnButtonClick(kOkId);
    return true;
}

bool CCreateUserDialog::EditTextChanged(int id, const std::wstring& text)
{
    if (id != kNameFieldId)
        return true;
    // The field's own limit would keep the first letters and drop the last, wherever the
    // new one went; refused here, a full field takes no letter and keeps what was typed.
    if (int(text.size()) > kMaxNameLength)
        return false;
    if (text.empty())
    {
        // An empty name disables OK.
        mOk->SetDisabled(true);
    }
    else if (mApp->GetUserManager()->FindUser(text))
    {
        // A name some profile already has disables OK and shows the taken message under the
        // prompt.
        mOk->SetDisabled(true);
        mNameTaken = true;
    }
    else
    {
        mOk->SetDisabled(false);
        mNameTaken = false;
    }
    return true;
}

void CCreateUserDialog::OnButtonClick(int id)
{
    // The closing zoom shows the name as typed.
    if (!mClosing && id == kOkId && mRenderContext)
        RenderImage();
    // mRenderContext exists only once the opening zoom has rendered the dialog. Rendering again
    // captures the field's current text in the image that the closing zoom scales.
    CGameDialog::OnButtonClick(id);
}

void CCreateUserDialog::OnClosed()
{
    if (!mOkChosen)
        return;
    // Adds the field's text, which was checked at its last change. The user manager's list is
    // refreshed only if that dialog is open.
    mApp->GetUserManager()->AddUser(mNameField->mText);
    if (auto* manager = dynamic_cast<CUserManagerDialog*>(mApp->FindDialog(DialogId::UserManager)))
        manager->RefreshList();
}

void CCreateUserDialog::DrawBody(Graphics* g)
{
    const float s = gUIScale;
    UseBodyText(g, mBodyFont);
    if (!mBodyFont)
        return;
    // Centres a text by half its width. With the dialog 400 wide and a text 120 wide, the text
    // starts at x 140. The baseline is given in logical pixels.
    auto centred = [&](int textId, float baseline)
    {
        const std::wstring text = mApp->GetText(textId);
        g->DrawString(text, mWidth / 2 - mBodyFont->StringWidth(text) / 2, int(baseline * s));
    };
    // The prompt sits on baseline 170. The taken message sits below it on 200.
    centred(1099, 170);
    if (mNameTaken)
        centred(1098, 200);
}

void CCreateUserDialog::RenderImage()
{
    CGameDialog::RenderImage();
    // The field is not one of the frame's buttons, so it is drawn in here. RenderWidget draws it
    // even while it is hidden.
    RenderWidget(mNameField);
}

void CCreateUserDialog::DrawWhileAnimating(Graphics* g)
{
    DrawOwnZoom(this, g, mApp->mWidth, mApp->mHeight);
}

CGameDialog::Tip CCreateUserDialog::TipOf(DialogButton* button)
{
    // Both tips use box offset 40, text offset 55 and the default padding.
    return button == mOk ? Tip{1160, 40, 55} : Tip{1161, 40, 55};
}

} // namespace Dudi
