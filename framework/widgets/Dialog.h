// A box with a header line, word-wrapped lines, a footer line and up to two buttons
// (yes/no, OK/cancel or one footer button) along its bottom edge. It can be dragged by
// any point outside its buttons, is usually modal, reports its buttons 1000 and 1001 to
// the application and remembers which one was clicked. The buttons are top-level
// widgets lying just above the dialog in the widget manager.
#pragma once

#include "ButtonListener.h"
#include "Widget.h"

#include <climits>
#include <memory>
#include <string>

namespace Dudi
{

class DialogButton;
class DialogListener;
class Font;
class Image;

namespace DialogButtonId
{
constexpr int Yes = 1000; // yes, OK or the footer button
constexpr int No = 1001;  // no or cancel
} // namespace DialogButtonId

namespace DialogButtonMode
{
constexpr int YesNo = 1;
constexpr int OkCancel = 2;
constexpr int FooterButton = 3; // one button labelled with the footer text
} // namespace DialogButtonMode

// A dialog's result while no button has been clicked.
constexpr int kDialogResultOpen = INT_MAX;

namespace DialogColor
{
constexpr int Header = 0;
constexpr int Lines = 1;
constexpr int Footer = 2;
constexpr int ButtonLabel = 3; // also the buttons' label colours
constexpr int ButtonLabelHilite = 4;
constexpr int Face = 5;
constexpr int Outline = 6;
constexpr int Count = 7;
} // namespace DialogColor

class Dialog : public Widget, public ButtonListener
{
public:
    // Without a component image the dialog draws a framed box with a shadow; without a
    // button image its buttons are drawn frames with black labels. The listener is the
    // application's (gDialogHost).
    Dialog(Image* componentImage, Image* buttonImage, int id, bool modal,
           const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
           int buttonMode);
    ~Dialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void SetColor(int index, const Color& color) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // Each button keeps its own copy; the dialog keeps copies of its fonts.
    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    // The height that fits the header, the wrapped lines, the footer and the buttons.
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal() { return mIsModal; }
    // Runs the main loop until a button is clicked, the dialog leaves the widget
    // manager or is deleted, or the program quits; with autoKill the dialog is then
    // closed. The clicked button's id, or kDialogResultOpen.
    virtual int WaitForResult(bool autoKill);

    void OnButtonPress(int id) override;
    void OnButtonClick(int id) override;

    DialogListener* mDialogListener;
    Image* mComponentImage; // not owned
    DialogButton* mYesButton = nullptr;
    DialogButton* mNoButton = nullptr;
    std::wstring mHeader;
    std::wstring mFooter;
    std::wstring mLines;
    int mButtonMode;
    Font* mHeaderFont = nullptr; // the dialog's own copies, made on first use
    Font* mLinesFont = nullptr;
    int mLinesJustify = 0; // 0 centred, 1 right, -1 left
    int mLineSpacingOffset = 0;
    int mButtonHeight;
    Insets mBackgroundInsets;
    Insets mContentInsets = MakeDialogContentInsets();
    int mHeaderGap = 10;
    bool mDragging = false;
    int mDragX = 0; // the drag's anchor in the dialog's coordinates
    int mDragY = 0;
    int mId;
    bool mIsModal;
    int mResult = kDialogResultOpen;
    int mButtonGap = 8;
    int mButtonMargin = 0; // left of the first and right of the second of two buttons

protected:
    void EnsureFonts();
    // The width the lines wrap in.
    int LinesWidth(int width) const;
    int LineSpacing();

private:
    // Tells a wait in progress that the dialog is gone, and with which result.
    struct Life
    {
        bool mAlive = true;
        int mLastResult = kDialogResultOpen;
    };
    std::shared_ptr<Life> mLife = std::make_shared<Life>();
};

} // namespace Dudi
