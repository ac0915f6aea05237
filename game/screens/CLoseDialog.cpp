// The lose and no-moves dialogs.
#include "CLoseDialog.h"

#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/boards/CBaseBoard.h"
#include "game/screens/CSoundPlayer.h"
#include "game/text/TextLayout.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/window/WinCodes.h"
#include "widgets/DialogButton.h"

namespace Dudi
{

// The message comes from a text id. SetMessage sizes the width from the dialog picture and counts
// lines.
CMessageDialog::CMessageDialog(GameApp* app, int dialogId, int textId)
    : CGameDialog(app, app->GetResImage("IMAGE_LOSE_DIALOG"), dialogId, "FONT_TEXT_DIALOGS", true,
                  false),
      mMessage(app->GetText(textId))
{
    SetMessage(mMessage);
}

int CMessageDialog::SetMessage(const std::wstring& message)
{
    mMessage = message;
    // The width is set before measuring, because the line count depends on it.
    if (mComponentImage)
        mWidth = int(mComponentImage->GetWidth() * gUIScale);
    mLineCount = MeasureLines();
    return mLineCount;
}

int CMessageDialog::MeasureLines()
{
    const float s = gUIScale;
    // The same left edge, line height and width argument as DrawBody, so the counted lines match
    // the drawn ones.
    return DrawJustifiedText(nullptr, mMessage, int(30 * s), 0, int(20 * s), int(mWidth - 65 * s),
                             mBodyFont);
}

void CMessageDialog::KeyDown(int key)
{
    if (key != platform::VirtualKey::Space && key != platform::VirtualKey::Escape)
        return;
    // A key pressed while already closing is ignored, so no second close starts.
    if (mClosing)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    StartClose(kOkId);
}

void CMessageDialog::OnButtonClick(int id)
{
    // Only the OK id reaches the base class.
    if (id != kOkId)
        return;
    CGameDialog::OnButtonClick(id);
}

void CMessageDialog::PlaceChildren(int x, int y, int width)
{
    PlaceOkAtBottom(x, y, width);
}

void CMessageDialog::DrawBody(Graphics* g)
{
    const float s = gUIScale;
    const int lineHeight = int(20 * s);
    const int fontHeight = mBodyFont ? mBodyFont->GetHeight() : 0;
    UseBodyText(g, mBodyFont);
    // The block is centred vertically. At scale 1, with height 200, font height 20 and three
    // lines, the top is 100 - 40 = 60.
    DrawJustifiedText(g, mMessage, int(30 * s),
                      mHeight / 2 - (fontHeight + lineHeight * mLineCount) / 2, lineHeight,
                      int(mWidth - 65 * s), mBodyFont);
}

CGameDialog::Tip CMessageDialog::TipOf(DialogButton* /*button*/)
{
    return Tip{1130, 40, 55};
}

CLoseDialog::CLoseDialog(GameApp* app) : CMessageDialog(app, DialogId::Lose, 1030)
{
    CSoundPlayer::GetInstance()->Play("SOUND_LEVEL_LOSE", 0);
}

void CLoseDialog::OnClosed()
{
    // This only acts when the current board is a CBaseBoard.
    if (auto* board = dynamic_cast<CBaseBoard*>(mApp->GetBoard()))
        board->RestartLevel();
}

CNoTurnsDialog::CNoTurnsDialog(GameApp* app) : CMessageDialog(app, DialogId::NoTurns, 1033) {}

void CNoTurnsDialog::OnClosed()
{
    if (auto* board = dynamic_cast<CBaseBoard*>(mApp->GetBoard()))
    {
        // The cells are reshuffled before the board is unpaused, so play resumes with the new
        // layout.
        board->ReshuffleCells();
        board->SetPaused(false);
    }
}

} // namespace Dudi
