// The close-application dialog.
#include "CCloseAppDialog.h"

#include "GameApp.h"

#include "game/base/UIScale.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/DialogButton.h"

namespace Dudi
{

CCloseAppDialog::CCloseAppDialog(GameApp* app, Image* component)
    : CGameDialog(app, component, DialogId::CloseApp, "FONT_TEXT_DIALOGS", true, true)
{
}

void CCloseAppDialog::KeyDown(int key)
{
    CancelOnSpace(key);
}

void CCloseAppDialog::OnClosed()
{
    // Quitting waits until the dialog has closed, and only when OK was the choice.
    if (mOkChosen)
        mApp->Quit();
}

void CCloseAppDialog::DrawBody(Graphics* g)
{
    const float s = gUIScale;
    UseBodyText(g, mBodyFont);
    g->DrawStringWordWrapped(mApp->GetText(1051), int(25 * s), int(125 * s), int(mWidth - 50 * s),
                             -1, -1, nullptr);
}

CGameDialog::Tip CCloseAppDialog::TipOf(DialogButton* button)
{
    return button == mOk ? Tip{1052, 20, 35} : Tip{1053, 35, 50};
}

void CCloseAppDialog::Update()
{
    // Checked on every update, so a dialog that opens later still counts; the loop stops at the
    // first one found.
    for (int id :
         {DialogId::Help, DialogId::Lose, DialogId::ExitLevel, DialogId::Stats, DialogId::NoTurns})
    {
        if (mApp->FindDialog(id))
        {
            mTimer = kCloseDuration + 1.0f;
            break;
        }
    }
    // The base update runs after the timer is set, so it sees the changed timer in the same frame.
    CGameDialog::Update();
}

} // namespace Dudi
