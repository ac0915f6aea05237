// The delete-profile dialog.
#include "CDeleteUserDialog.h"

#include "CCreateUserDialog.h"
#include "CUserManagerDialog.h"
#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/DialogButton.h"

namespace Dudi
{

std::wstring FillPlaceholder(const std::wstring& text, const std::wstring& value)
{
    // "%ls" is tried first, and only the first match of the first pattern found is replaced. For
    // example, "Delete %s?" with "Ann" gives "Delete Ann?".
    for (const wchar_t* placeholder : {L"%ls", L"%s"})
    {
        const size_t at = text.find(placeholder);
        if (at != std::wstring::npos)
            return text.substr(0, at) + value + text.substr(at + wcslen(placeholder));
    }
    return text;
}

CDeleteUserDialog::CDeleteUserDialog(GameApp* app, const std::wstring& name, Image* component)
    : CGameDialog(app, component, DialogId::DeleteUser, "FONT_TEXT_MAIN_MENU_SMALL", true, true),
      mName(name), mMessage(FillPlaceholder(app->GetText(1094), name))
{
    ShowChildren(false);
}

void CDeleteUserDialog::OnClosed()
{
    // Cancel deletes nothing.
    if (!mOkChosen)
        return;
    mApp->GetUserManager()->DeleteUser(mName);
    // The user manager's list is refreshed only if that dialog is open.
    if (auto* manager = dynamic_cast<CUserManagerDialog*>(mApp->FindDialog(DialogId::UserManager)))
        manager->RefreshList();
}

void CDeleteUserDialog::DrawBody(Graphics* g)
{
    if (!mBodyFont)
        return;
    const float s = gUIScale;
    UseBodyText(g, mBodyFont);
    const std::wstring title = mApp->GetText(1093);
    // The title sits on baseline 140 and the message on 160, each centred across the dialog.
    g->DrawString(title, mWidth / 2 - mBodyFont->StringWidth(title) / 2, int(140 * s));
    g->DrawString(mMessage, mWidth / 2 - mBodyFont->StringWidth(mMessage) / 2, int(160 * s));
}

CGameDialog::Tip CDeleteUserDialog::TipOf(DialogButton* button)
{
    // The padding is scaled, unlike the frame's default of 20. At scale 1.5 the boxes are 30
    // pixels wider than their text.
    const int padding = int(20 * gUIScale);
    return button == mOk ? Tip{1150, 40, 55, padding} : Tip{1151, 40, 55, padding};
}

void CDeleteUserDialog::DrawWhileAnimating(Graphics* g)
{
    // Zooms from its own draw, like the create dialog.
    DrawOwnZoom(this, g, mApp->mWidth, mApp->mHeight);
}

} // namespace Dudi
