// The exit-level dialog.
#include "CExitDialog.h"

#include "GameApp.h"

#include "game/app/UIScale.h"
#include "game/board/CBaseBoard.h"

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/DialogButton.h"

namespace Dudi
{

CExitDialog::CExitDialog(GameApp* app, Image* component, bool toCompetition)
    : CGameDialog(app, component, DialogId::ExitLevel, "FONT_TEXT_DIALOGS", true, true),
      mToCompetition(toCompetition)
{
}

void CExitDialog::KeyDown(int key)
{
    CancelOnSpace(key);
}

void CExitDialog::OnClosed()
{
    auto* board = dynamic_cast<CBaseBoard*>(mApp->GetBoard());
    if (!mOkChosen)
    {
        if (board)
            board->SetPaused(false);
        return;
    }
    if (board)
        board->LeaveBoard();
    if (mToCompetition)
        mApp->GoCompetition();
    else
        mApp->GoSelectLevel();
}

void CExitDialog::DrawBody(Graphics* g)
{
    const std::wstring text = mApp->GetText(1050);
    g->SetColor(Color(0, 0, 0));
    g->SetFont(mBodyFont);
    const int width = mBodyFont ? mBodyFont->StringWidth(text) : 0;
    g->DrawString(text, (mWidth - width) / 2, int(mHeight / 2 + 20 * gUIScale));
}

CGameDialog::Tip CExitDialog::TipOf(DialogButton* button)
{
    return button == mOk ? Tip{1111, 20, 35} : Tip{1110, 35, 50};
}

} // namespace Dudi
