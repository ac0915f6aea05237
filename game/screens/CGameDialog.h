// The frame that every dialog of the game shares: a modal dialog that draws its own
// background picture and image buttons, opens by zooming out of its centre and closes by
// zooming back in (half a second each), shows a tip beside a button while the pointer
// rests on it, and does what a button means only once the closing animation is over.
#pragma once

#include "graphics/Color.h"
#include "widgets/Dialog.h"

#include <memory>
#include <string>

namespace Dudi
{

class DDImage;
class DialogButton;
class Font;
class GameApp;
class Graphics;

class CGameDialog : public Dialog
{
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr float kCloseDuration = 0.5f;

    // The dialog under its id, with the fonts of the ids and, when asked for, an OK and a
    // Cancel image button (not children of the dialog but widgets of the manager above it).
    CGameDialog(GameApp* app, Image* component, int dialogId, const char* bodyFont, bool withOk,
                bool withCancel);
    ~CGameDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    // Game dialogs are not dragged.
    void MouseDownButton(int, int, int, int) override {}
    void OnButtonClick(int id) override;
    void OnButtonEnter(int id) override;

    // The opening or closing animation: the rendered dialog, scaled and faded, at the
    // dialog's place; nothing while the dialog is open.
    virtual void DrawZoom(Graphics* g);
    // Draws the open dialog into the image that the animation scales.
    virtual void RenderImage();

    float GetTimer() const { return mTimer; }
    bool IsClosing() const { return mClosing; }
    float GetHoverAlpha(int button) const { return mHoverAlpha[button]; }
    DialogButton* GetOkButton() const { return mOk; }
    DialogButton* GetCancelButton() const { return mCancel; }

protected:
    // A button's tip: the text, the box's offset from the button (dx, logical pixels),
    // the text's (tx) and how many pixels the box is wider than the text.
    struct Tip
    {
        int textId = 0;
        int dx = 0;
        int tx = 0;
        int padding = 20;
    };
    // What the dialog does once it has closed after OK or Cancel.
    virtual void OnClosed() = 0;
    // The dialog's texts, in its own coordinates.
    virtual void DrawBody(Graphics* /*g*/) {}
    virtual Tip TipOf(DialogButton* button) = 0;
    // The buttons' places inside a dialog of the width (and, for the name field of the
    // create dialog, further widgets); the frame moves them there.
    virtual void PlaceChildren(int x, int y, int width);
    // Whether the timer stands still while the window is inactive. Most dialogs count on,
    // so that one opened behind another window (the close request) is open when seen.
    virtual bool WaitsWhileInactive() const { return false; }
    // While opening or closing: the create and delete dialogs draw their own zoom.
    virtual void DrawWhileAnimating(Graphics* /*g*/) {}
    // The widgets that show while the dialog is open; hidden while it animates.
    virtual void ShowChildren(bool visible);
    // Shows the widgets while the dialog is open and hides them while it animates. Called
    // where the timer or the closing flag change, never from a draw: when the screen
    // happens to be drawn must not decide whether a click reaches a button.
    void ShowChildrenWhileOpen();
    // Whether a button's tip fades in; a disabled one's only fades out where a dialog
    // says so.
    virtual bool TipRises(DialogButton* button);
    // Whether the pointer's last place lies on the widget's picture, edges included.
    bool PointerOver(const Widget* widget, Image* image) const;
    // Starts the close after a click on OK or Cancel; the rest of the id's meaning waits.
    void StartClose(int id);
    // Space chooses Cancel, with the click's sound, unless the dialog is closing already.
    void CancelOnSpace(int key);
    // The one-button dialogs' OK: centred, 70 logical pixels above the dialog's bottom.
    void PlaceOkAtBottom(int x, int y, int width);
    void UpdateHoverAlphas();
    // The tip beside a widget at the opacity, in the dialog's own coordinates.
    void DrawTip(Graphics* g, Widget* beside, const Tip& tip, float hoverAlpha);
    // Draws the widget into the render context at (x, y) of the dialog, or at its place.
    void RenderWidgetAt(Widget* widget, int x, int y);
    void RenderWidget(Widget* widget);
    void DrawComponent(Graphics* g);
    // Text on the dialog's body, black unless the dialog names another colour.
    void UseBodyText(Graphics* g, Font* font, const Color& colour = Color(0, 0, 0)) const;
    DialogButton* MakeButton(int id, const char* images);

    GameApp* mApp;
    Font* mBodyFont;
    Font* mHintFont;
    DialogButton* mOk = nullptr;
    DialogButton* mCancel = nullptr;
    float mHoverAlpha[2] = {0, 0};
    float mTimer = 0;
    bool mClosing = false;
    bool mOkChosen = false;
    bool mCancelChosen = false;
    std::unique_ptr<DDImage> mRendered;
    std::unique_ptr<Graphics> mRenderContext;
};

} // namespace Dudi
