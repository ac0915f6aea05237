// The full-screen picture with a progress bar that covers the screen while a resource
// group loads on the loader thread, faded in from black. Once the load has finished it
// waits a little over a second, with the bar full, and then has the application show
// what the load was for.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Dudi
{

class GameApp;
class MemoryImage;

class CLoadScreen : public Widget, public ButtonListener
{
public:
    explicit CLoadScreen(GameApp* app);

    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;

    // Called on the primary thread once the loader thread is done.
    void SetFinished() { mFinished = true; }
    bool IsFinished() const { return mFinished; }
    float GetProgress() const { return mProgress; }
    // Leaves the widget manager; deleted once the current update is over.
    void RemoveAndDelete();

private:
    GameApp* mApp;
    MemoryImage* mBackground;
    // Counts 0.01 an update once the load has finished.
    float mProgress = 0;
    bool mFinished = false;
};

} // namespace Dudi
