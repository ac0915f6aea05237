// The exit-level dialog.
#include "CExitDialog.h"

#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/boards/CBaseBoard.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/DialogButton.h"

namespace Dudi
{

namespace
{

// The body's margin on either side of the text, logical pixels: clear of the border and
// its inner glow.
constexpr int kTextMargin = 40;

} // namespace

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
    if (!mBodyFont)
        return;
    const float s = gUIScale;
    const std::wstring text = mApp->GetText(1050);
    UseBodyText(g, mBodyFont);
    // Centred lines inside the body's margins, the block centred where one line would stand.
    const int margin = int(kTextMargin * s);
    const int wrapWidth = mWidth - 2 * margin;
    const int height = g->GetWordWrappedHeight(wrapWidth, text);
    const int firstBaseline =
        int(mHeight / 2 + 20 * s) - (height - mBodyFont->GetLineSpacing()) / 2;
    g->DrawStringWordWrapped(text, margin, firstBaseline, wrapWidth, -1, 0);
}

CGameDialog::Tip CExitDialog::TipOf(DialogButton* button)
{
    return button == mOk ? Tip{1111, 20, 35} : Tip{1110, 35, 50};
}

} // namespace Dudi
