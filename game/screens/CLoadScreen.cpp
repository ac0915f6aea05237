// The loading screen: background, the bar that follows the loader's progress, and the
// fade from black over it.
#include "CLoadScreen.h"

#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/effects/CFadeOverlay.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// Top of the progress bar in layout units. It is scaled when drawn.
constexpr int kBarY = 650;

} // namespace

// Each new load screen restarts the shared fade overlay, so it fades in from black.
CLoadScreen::CLoadScreen(GameApp* app) : mApp(app)
{
    CFadeOverlay::GetInstance()->Restart();
    mBackground = mApp->GetImage("images/menu/loadscreenBackground");
}

void CLoadScreen::Update()
{
    Widget::Update();
    MarkDirty();
    if (!mFinished)
        return;
    // After the load finishes, this counts about 100 more updates before the application shows the
    // screen for the current state.
    mProgress += 0.01f;
    if (mProgress > 1.0f)
        mApp->ShowScreenForState();
}

void CLoadScreen::Draw(Graphics* g)
{
    const float s = gUIScale;
    g->DrawImageStretched(mBackground, 0, 0, mWidth, mHeight);
    MemoryImage* empty = mApp->GetImage("images/menu/loadProgres");
    MemoryImage* full = mApp->GetImage("images/menu/loadProgresFull");
    if (empty && full)
    {
        // The bar is centred on layout x 512. The full picture is cropped to the loader's
        // fraction. A 400 px picture at progress 0.25 shows its left 100 px, scaled.
        const int x = 512 - empty->GetWidth() / 2;
        g->DrawImageStretched(empty, int(s * x), int(s * kBarY), int(s * empty->GetWidth()),
                              int(s * empty->GetHeight()));
        const double progress = mApp->LoaderProgress();
        const Rect source(0, 0, int(full->GetWidth() * progress), full->GetHeight());
        g->DrawImagePartStretched(
            full,
            Rect(int(x * s), int(kBarY * s), int(s * source.mWidth), int(s * full->GetHeight())),
            source);
    }
    DeferOverlay(0);
}

void CLoadScreen::DrawOverlay(Graphics* g)
{
    CFadeOverlay::GetInstance()->Draw(g);
}

void CLoadScreen::RemoveAndDelete()
{
    // The widget is removed first and deleted later, so it outlives the update that calls this.
    mWidgetManager->RemoveWidget(this);
    mApp->DeferDelete(this);
}

} // namespace Dudi
