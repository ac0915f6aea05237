// The root of the widget tree and the toolkit's connection to the application: it
// takes the input the application hands it, keeps the focus and the key states, runs
// one update per update tick and draws the dirty top-level widgets into the screen
// image, with the overlays they defer.
#pragma once

#include "WidgetContainer.h"
#include "graphics/Rect.h"

#include <vector>

namespace Dudi
{

class DudiAppBase;
class MemoryImage;

class WidgetManager : public WidgetContainer
{
public:
    static constexpr int kKeyCount = 255;

    explicit WidgetManager(DudiAppBase* app);
    // Widgets still in the tree are neither removed nor deleted.
    ~WidgetManager() override;

    // Window coordinates map from source into the logical screen's dest; the manager's
    // size covers dest centred in it.
    void SetScreenMapping(const Rect& source, const Rect& dest);
    void RemapMouse(int& x, int& y);

    bool KeyDown(int key);
    bool KeyUp(int key);
    bool KeyChar(wchar_t character);
    void AppGotFocus();
    // Held keys are released to the focus widget first.
    void AppLostFocus();

    void SetFocus(Widget* widget) override;
    void DropWidgetReferences(Widget* widget) override;

    // One update tick over the tree; whether anything has been marked dirty.
    bool UpdateFrame();
    // Draws the dirty top-level widgets and the deferred overlays; whether any
    // top-level widget was drawn.
    bool DrawScreen();

    void AddDeferredOverlay(Widget* widget, int priority);
    // Draws the pending overlays in rising priority while they lie below maxPriority.
    void FlushDeferredOverlayWidgets(int maxPriority);

    int GetWidgetFlags();
    void InitModalFlags(ModalFlags* flags);

    struct Overlay
    {
        Widget* mWidget;
        int mPriority;
        bool mDrawn;
    };

    Widget* mDefaultTabWidget = nullptr; // takes Ctrl+Tab characters
    Graphics* mDrawGraphics = nullptr;   // the screen's context while DrawScreen runs
    DudiAppBase* mApp;
    MemoryImage* mScreenImage = nullptr;
    std::vector<Overlay> mOverlays;
    int mMinOverlayPriority;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagsMod mLostFocusFlagsMod;
    FlagsMod mBelowModalFlagsMod;
    Rect mScreenDestRect;
    Rect mMouseSourceRect;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    bool mKeyDown[kKeyCount] = {};
    int mWidgetFlags;
};

} // namespace Dudi
