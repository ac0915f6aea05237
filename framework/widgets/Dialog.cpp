/*
 * Makes the dialog's buttons from its button mode and keeps them in the same widget manager, just
 * in front of the dialog. It places them along the dialog's bottom in the manager's coordinates.
 * GetPreferredHeight and Draw walk the header, wrapped lines and footer in the same order, so the
 * measured height fits the drawing. A single-click press starts a drag that is clamped near the
 * screen. A click sets mResult, which WaitForResult polls while stepping the main loop, and a
 * shared life token carries the result out if the dialog is deleted during a step.
 */
#include "Dialog.h"

#include "DialogButton.h"
#include "DialogHost.h"
#include "WidgetHost.h"
#include "WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>

namespace Dudi
{

// Every dialog takes this host as its listener when constructed, and WaitForResult steps and
// closes dialogs through it.
DialogHost* gDialogHost = nullptr;

namespace
{
const std::wstring kYesLabel = L"YES";
const std::wstring kNoLabel = L"NO";
const std::wstring kOkLabel = L"OK";
const std::wstring kCancelLabel = L"CANCEL";

constexpr int kDefaultButtonHeight = 24;
// Space between the header, the lines, the footer and the buttons.
constexpr int kSectionGap = 8;
// How far a dragged dialog may leave the screen, and how far inside its edges the
// pointer's anchor stays.
constexpr int kDragOverhang = 8;
constexpr int kShadowWidth = 12;

const Color kDefaultOutline = Color::White;
const Color kDefaultFace(80, 80, 80);
const Color kShadow(0, 0, 0, 128);

void RemoveFromManager(Widget* widget)
{
    // A button that is already out of a manager is left alone.
    if (widget && widget->mWidgetManager)
        widget->mWidgetManager->RemoveWidget(widget);
}
} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonImage, int id, bool modal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
               int buttonMode)
    : mDialogListener(gDialogHost), mComponentImage(componentImage), mHeader(header),
      mFooter(footer), mLines(lines), mButtonMode(buttonMode),
      mButtonHeight(buttonImage ? buttonImage->GetHeight() : kDefaultButtonHeight), mId(id),
      mIsModal(modal)
{
    // Other modes make no buttons; in FooterButton mode the footer becomes the button's label and
    // is not drawn as text.
    if (buttonMode == DialogButtonMode::YesNo || buttonMode == DialogButtonMode::OkCancel)
    {
        const bool yesNo = buttonMode == DialogButtonMode::YesNo;
        mYesButton = new DialogButton(buttonImage, DialogButtonId::Yes, this);
        mYesButton->mLabel = yesNo ? kYesLabel : kOkLabel;
        mNoButton = new DialogButton(buttonImage, DialogButtonId::No, this);
        mNoButton->mLabel = yesNo ? kNoLabel : kCancelLabel;
    }
    else if (buttonMode == DialogButtonMode::FooterButton)
    {
        mYesButton = new DialogButton(buttonImage, DialogButtonId::Yes, this);
        mYesButton->mLabel = mFooter;
    }

    mHasTransparencies = true;
    mHasAlpha = true;
    mPriority = 1;

    // Rows follow DialogColor order; the label colours are white over a button image and black
    // otherwise.
    const int label = buttonImage ? 255 : 0;
    const int colors[DialogColor::Count][3] = {
        {255, 255, 255},       {255, 255, 0}, {255, 255, 255}, {label, label, label},
        {label, label, label}, {80, 80, 80},  {255, 255, 255}};
    SetColors(colors, DialogColor::Count);
}

Dialog::~Dialog()
{
    // Set first, so a WaitForResult running below this call, which holds its own pointer to the
    // token, sees that the dialog is gone and finds the result.
    mLife->mAlive = false;
    mLife->mLastResult = mResult;
    RemoveFromManager(mYesButton);
    RemoveFromManager(mNoButton);
    delete mYesButton;
    delete mNoButton;
    delete mHeaderFont;
    delete mLinesFont;
}

void Dialog::EnsureFonts()
{
    if (!mHeaderFont)
        mHeaderFont = MakeDefaultWidgetFont(14, 0);
    if (!mLinesFont)
        mLinesFont = MakeDefaultWidgetFont(12, 0);
}

void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton)
        mYesButton->SetFont(font);
    if (mNoButton)
        mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font)
{
    delete mHeaderFont;
    mHeaderFont = font ? font->Duplicate() : nullptr;
}

void Dialog::SetLinesFont(Font* font)
{
    delete mLinesFont;
    mLinesFont = font ? font->Duplicate() : nullptr;
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    if (mYesButton)
        manager->AddWidget(mYesButton);
    if (mNoButton)
        manager->AddWidget(mNoButton);
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mYesButton)
        manager->RemoveWidget(mYesButton);
    if (mNoButton)
        manager->RemoveWidget(mNoButton);
}

void Dialog::OrderInManagerChanged()
{
    if (!mWidgetManager)
        return;
    // Runs after the dialog's place in the order changes, and puts each button back just above the
    // dialog.
    if (mYesButton)
        mWidgetManager->PutInFront(mYesButton, this);
    if (mNoButton)
        mWidgetManager->PutInFront(mNoButton, this);
}

void Dialog::Update()
{
    Widget::Update();
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    // Only the two label entries pass on to the buttons, under the buttons' own indices.
    const int buttonIndex = index == DialogColor::ButtonLabel         ? ButtonColor::Label
                            : index == DialogColor::ButtonLabelHilite ? ButtonColor::LabelHilite
                                                                      : -1;
    if (buttonIndex < 0)
        return;
    if (mYesButton)
        mYesButton->SetColor(buttonIndex, color);
    if (mNoButton)
        mNoButton->SetColor(buttonIndex, color);
}

int Dialog::LinesWidth(int width) const
{
    // Four pixels narrower than the content area, because Draw starts the lines two pixels in.
    return width - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets.mLeft -
           mBackgroundInsets.mRight - 4;
}

int Dialog::LineSpacing()
{
    return mLinesFont->GetLineSpacing() + mLineSpacingOffset;
}

void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    // The buttons are the manager's widgets: they are placed in its coordinates.
    const int left = mContentInsets.mLeft + mBackgroundInsets.mLeft;
    const int across = mContentInsets.mLeft + mContentInsets.mRight + mBackgroundInsets.mLeft +
                       mBackgroundInsets.mRight;
    const int buttonY =
        mY + mHeight - mContentInsets.mBottom - mBackgroundInsets.mBottom - mButtonHeight;
    if (mYesButton && mNoButton)
    {
        // Two buttons share the width left after margins, insets and gap. A dialog 300 wide with
        // 40 of insets and a gap of 8 gives (300 - 0 - 40 - 8) / 2 = 126 each, with the second
        // starting 134 right of the first.
        const int buttonWidth = (mWidth - 2 * mButtonMargin - across - mButtonGap) / 2;
        const int yesX = mX + left + mButtonMargin;
        mYesButton->Resize(yesX, buttonY, buttonWidth, mButtonHeight);
        mNoButton->Resize(yesX + buttonWidth + mButtonGap, buttonY, buttonWidth, mButtonHeight);
    }
    else if (mYesButton)
    {
        mYesButton->Resize(mX + left, buttonY, mWidth - across, mButtonHeight);
    }
}

int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    int height = mContentInsets.mTop + mContentInsets.mBottom + mBackgroundInsets.mTop +
                 mBackgroundInsets.mBottom;
    // A gap is added before a section only when something lies above it.
    bool above = false;
    if (!mHeader.empty())
    {
        // The header counts without its ascent padding, which matches where Draw places it.
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        above = true;
    }
    if (!mLines.empty())
    {
        if (above)
            height += mHeaderGap;
        // A scratch Graphics only carries the lines font so the wrap can be measured.
        Graphics g;
        g.SetFont(mLinesFont);
        height += GetWordWrappedHeight(&g, LinesWidth(width), mLines, LineSpacing());
        above = true;
    }
    if (!mFooter.empty() && mButtonMode != DialogButtonMode::FooterButton)
    {
        if (above)
            height += kSectionGap;
        height += mHeaderFont->GetLineSpacing();
        above = true;
    }
    if (mYesButton)
    {
        if (above)
            height += kSectionGap;
        height += mButtonHeight + kSectionGap;
    }
    return height;
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const Insets& back = mBackgroundInsets;
    if (mComponentImage)
    {
        g->DrawImageBox(Rect(back.mLeft, back.mTop, mWidth - back.mLeft - back.mRight,
                             mHeight - back.mTop - back.mBottom),
                        mComponentImage);
    }
    else
    {
        g->SetColor(GetColorOr(DialogColor::Outline, kDefaultOutline));
        // The drawn box sits 12 pixels in from each edge. A half-transparent shadow band runs
        // along the right and bottom, starting 24 pixels in.
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColorOr(DialogColor::Face, kDefaultFace));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        g->SetColor(kShadow);
        g->FillRect(mWidth - kShadowWidth, 24, kShadowWidth, mHeight - 36);
        g->FillRect(24, mHeight - kShadowWidth, mWidth - 24, kShadowWidth);
    }

    int y = mContentInsets.mTop + back.mTop;
    if (!mHeader.empty())
    {
        // y is the top of the header's text, and the baseline lies an ascent below it, less the
        // padding above the glyphs.
        const int baseline = y - mHeaderFont->GetAscentPadding() + mHeaderFont->GetAscent();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(DialogColor::Header));
        WriteCenteredLine(g, baseline, mHeader);
        // Equals y plus the header's height less its padding, plus the gap, as GetPreferredHeight
        // counts them.
        y = baseline - mHeaderFont->GetAscent() + mHeaderFont->GetHeight() + mHeaderGap;
    }
    if (!mLines.empty())
    {
        g->SetFont(mLinesFont);
        g->SetColor(GetColor(DialogColor::Lines));
        // WriteWordWrapped returns the height it used, so y moves past the lines.
        y += WriteWordWrapped(g,
                              Rect(back.mLeft + mContentInsets.mLeft + 2, y, LinesWidth(mWidth), 0),
                              mLines, LineSpacing(), mLinesJustify);
    }
    if (!mFooter.empty() && mButtonMode != DialogButtonMode::FooterButton)
    {
        // The footer's baseline lies one header line spacing and a gap past the lines.
        y += mHeaderFont->GetLineSpacing() + kSectionGap;
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(DialogColor::Footer));
        WriteCenteredLine(g, y, mFooter);
    }
}

void Dialog::MouseDownButton(int x, int y, int /*button*/, int clickCount)
{
    if (clickCount != 1)
        return;
    if (mWidgetManager && mWidgetManager->mApp)
        mWidgetManager->mApp->SelectCursor(CursorId::Dragging);
    mDragging = true;
    mDragX = x;
    mDragY = y;
}

void Dialog::MouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    if (!mDragging)
        return;
    if (mWidgetManager && mWidgetManager->mApp)
        mWidgetManager->mApp->SelectCursor(CursorId::Pointer);
    mDragging = false;
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || !mWidgetManager)
        return;
    // The dialog may hang over the screen's edges by a few pixels, no more; the anchor
    // stays inside the dialog, so that a clamped dialog only follows the pointer again
    // once the pointer is back over it.
    const auto place = [](int position, int size, int limit)
    {
        if (position < -kDragOverhang)
            return -kDragOverhang;
        if (position + size > limit + kDragOverhang)
            return limit - size + kDragOverhang;
        return position;
    };
    const auto anchor = [](int value, int size)
    { return std::max(kDragOverhang, std::min(value, size - kDragOverhang - 1)); };
    // Take a screen 800 wide and a dialog 200 wide at 600 with anchor 50: a pointer at 80 gives
    // 630, clamped to 608. The anchor then becomes 80 + 600 - 608 = 72.
    const int newX = place(mX + x - mDragX, mWidth, mWidgetManager->mWidth);
    const int newY = place(mY + y - mDragY, mHeight, mWidgetManager->mHeight);
    mDragX = anchor(x + mX - newX, mWidth);
    mDragY = anchor(y + mY - newY, mHeight);
    Move(newX, newY);
}

void Dialog::OnButtonPress(int id)
{
    // Only the dialog's own two buttons are forwarded to the listener, on the press.
    if ((id == DialogButtonId::Yes || id == DialogButtonId::No) && mDialogListener)
        mDialogListener->OnDialogButtonDown(mId, id);
}

void Dialog::OnButtonClick(int id)
{
    if (id != DialogButtonId::Yes && id != DialogButtonId::No)
        return;
    mResult = id;
    if (mDialogListener)
        mDialogListener->OnDialogButtonClick(mId, id);
}

int Dialog::WaitForResult(bool autoKill)
{
    // The host is read once; a null host ends the wait at once with the current result.
    DialogHost* host = gDialogHost;
    // The dialog may be deleted by any step; its life token outlives it.
    const std::shared_ptr<Life> life = mLife;
    // The body is empty because each test of the condition steps the main loop once. mAlive is
    // tested before any member is read, and StepOnce returning false ends the wait.
    while (host && host->StepOnce() && life->mAlive && mWidgetManager &&
           mResult == kDialogResultOpen)
    {
    }
    // If the dialog was deleted during a step, the result recorded by the destructor is returned
    // without touching the dialog.
    if (!life->mAlive)
        return life->mLastResult;
    // The dialog is closed through the host only when asked and still alive, even if no button has
    // been clicked.
    if (autoKill && host)
        host->CloseDialog(this);
    return mResult;
}

} // namespace Dudi
