// Asks whether to leave the level; opened by Escape on a board in play. OK leaves the
// board for the level map (or the competition screen for a competition level), Cancel
// (or Space) resumes the board.
#pragma once

#include "CGameDialog.h"

namespace Dudi
{

class CExitDialog : public CGameDialog
{
public:
    CExitDialog(GameApp* app, Image* component, bool toCompetition);

    void KeyDown(int key) override;
    bool LeadsToCompetition() const { return mToCompetition; }

protected:
    void OnClosed() override;
    void DrawBody(Graphics* g) override;
    Tip TipOf(DialogButton* button) override;

private:
    bool mToCompetition;
};

} // namespace Dudi
