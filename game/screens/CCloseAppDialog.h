// Asks whether to quit the game; opened when the window is closed while a level is
// played. OK quits, Cancel (or Space) goes back to the level.
#pragma once

#include "CGameDialog.h"

namespace Dudi
{

class CCloseAppDialog : public CGameDialog
{
public:
    CCloseAppDialog(GameApp* app, Image* component);

    void KeyDown(int key) override;
    // Over another game dialog it stands open at once, without the zoom, and after a
    // click acts at the next update; decided by the update, never by a draw.
    void Update() override;

protected:
    void OnClosed() override;
    void DrawBody(Graphics* g) override;
    Tip TipOf(DialogButton* button) override;
};

} // namespace Dudi
