// The root of the widget tree and the toolkit's connection to the application: it
// takes the input the application hands it, keeps the focus, the key states and the
// mouse (the widget under it and the widget holding it while buttons are down), runs
// one update per update tick and draws the dirty top-level widgets into the screen
// image, with the overlays they defer.
#pragma once

#include "WidgetContainer.h"
#include "core/Rect.h"

#include <vector>

namespace Dudi
{

class MemoryImage;
class WidgetHost;

// The state a modal widget replaced, restored when it is removed.
struct PreModalInfo
{
    Widget* mBaseModalWidget = nullptr; // the widget the record belongs to
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagsMod mPrevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer
{
public:
    static constexpr int kKeyCount = 255;

    explicit WidgetManager(WidgetHost* app);
    // Widgets still in the tree are neither removed nor deleted.
    ~WidgetManager() override;

    // Window coordinates map from source into the logical screen's dest; the manager's
    // size covers dest centred in it.
    void SetScreenMapping(const Rect& source, const Rect& dest);
    void RemapMouse(int& x, int& y);

    // The mouse, in the manager's coordinates. Click codes: 1 left, 2 left double click,
    // -1 right, -2 right double click, 3 middle.
    bool MouseMove(int x, int y);
    bool MouseDown(int x, int y, int clickCode);
    bool MouseUp(int x, int y, int clickCode);
    // The mouse left the window.
    bool MouseExit();
    // To the focus widget, in notches.
    bool MouseWheel(int delta);
    // Releases every held button to the widget holding them, and forgets both.
    void FlushMouseUps();
    // The hover update: the widget under the mouse is entered (and hears the move), the
    // one it left is left.
    void MousePosition(int x, int y);
    // After the tree changed under the mouse: enters and leaves as the widget under it
    // changed.
    void RecheckMouseOver();
    // The widget under (x, y) that takes the mouse, and the point in its coordinates;
    // GetWidgetAt ignores a disabled one (it blocks what lies below it).
    Widget* GetAnyWidgetAt(int x, int y, int* widgetX, int* widgetY);
    Widget* GetWidgetAt(int x, int y, int* widgetX, int* widgetY);
    void RemovePopup();

    bool KeyDown(int key);
    bool KeyUp(int key);
    bool KeyChar(wchar_t character);
    void AppGotFocus();
    // Held keys are released to the focus widget first.
    void AppLostFocus();

    void SetFocus(Widget* widget) override;
    // The widget stops being the widget under the mouse, the one holding it (it hears
    // the releases), the focus widget and the base modal widget.
    void DropWidgetReferences(Widget* widget) override;
    // The widget leaves the tree: the modal records forget it as well.
    void ForgetModalReferences(Widget* widget);

    // The widgets before the modal widget in drawing order take the modifier (by default
    // they lose the mouse and the focus) until it is removed; the state it replaces is
    // kept on the modal stack. The focus stays where it is.
    void AddBaseModal(Widget* widget);
    void AddBaseModalWithFlags(Widget* widget, const FlagsMod& belowModal);
    // Only the modal widget on top of the stack is removed; the records of modal widgets
    // that left the tree meanwhile go with it.
    void RemoveBaseModal(Widget* widget);

    // One update tick over the tree; whether anything has been marked dirty.
    bool UpdateFrame();
    // Between ticks: the fraction of the next tick's time that has passed.
    bool UpdateFrameF(float fraction);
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

    static constexpr int kLeftButton = 1; // bits of mDownButtons
    static constexpr int kRightButton = 2;
    static constexpr int kMiddleButton = 4;

    Widget* mDefaultTabWidget = nullptr; // takes Ctrl+Tab characters
    Graphics* mDrawGraphics = nullptr;   // the screen's context while DrawScreen runs
    WidgetHost* mApp;
    MemoryImage* mScreenImage = nullptr;
    // Removed when a button goes down outside it.
    Widget* mPopupWidget = nullptr;
    std::vector<Overlay> mOverlays;
    int mMinOverlayPriority;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr; // holds the mouse while buttons are down
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagsMod mLostFocusFlagsMod;
    FlagsMod mBelowModalFlagsMod;
    FlagsMod mDefaultBelowModalFlagsMod{0, WidgetFlag::AllowMouse | WidgetFlag::AllowFocus};
    std::vector<PreModalInfo> mModalStack; // the last pushed on top
    Rect mScreenDestRect;
    Rect mMouseSourceRect;
    bool mMouseInWindow = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0; // the buttons mLastDownWidget holds
    bool mKeyDown[kKeyCount] = {};
    int mWidgetFlags;

private:
    void SetBaseModal(Widget* widget, const FlagsMod& belowModal);
    // A context on the screen made ready to draw the widget (or its overlay) at its place.
    void PrepareForWidget(Graphics& g, Widget* widget, bool hardware3D) const;
    void MouseDrag(int x, int y);
    // The hover update while buttons are held: only the widget holding them can be the
    // widget under the mouse; any other is left.
    void StoreCapturedPosition(int x, int y);
    void RecheckHolderOver(int x, int y);
    void ButtonMousePosition(int x, int y);
    void SendMouseEnter(Widget* widget);
    void SendMouseLeave(Widget* widget);
    // The widget under the mouse, if any, is left and forgotten.
    void LeaveOverWidget();
    // Releases the buttons of the bits to the widget at the last mouse position.
    void SendMouseUps(Widget* widget, int buttons);
};

} // namespace Dudi
