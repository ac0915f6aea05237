// Screen-mode changes of the game: the options dialog follows a mode switched by any means.
#include "COptionsDialog.h"
#include "GameApp.h"

namespace Dudi
{

void GameApp::ChangeScreenMode(bool windowed, bool is3D, bool force)
{
    DudiAppBase::ChangeScreenMode(windowed, is3D, force);
    if (auto* options = dynamic_cast<COptionsDialog*>(FindDialog(DialogId::Options)))
        options->SyncFullscreenBox();
}

} // namespace Dudi
