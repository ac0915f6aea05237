/*
 * Draws a button from one component image, or as the base button when there is none. With no cells
 * set up, the whole image is stretched as a box and moves with the label while pressed. Otherwise
 * DrawCells picks the cell for the disabled, pressed, fading-over, over or normal look, and only
 * the label moves. The press translation is undone at the end, so later drawing is not shifted.
 */
#include "DialogButton.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Dudi
{

namespace
{
constexpr int kDefaultColors[ButtonColor::Count][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    mHandCursor = true;
    SetColors(kDefaultColors, ButtonColor::Count);
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (!mComponentImage)
    {
        ButtonWidget::Draw(g);
        return;
    }
    if (!mFont && !mLabel.empty())
        mFont = MakeDefaultWidgetFont(12, 1);
    const bool pressed = IsButtonDown();
    const Rect dest(0, 0, mWidth, mHeight);
    // A zero-width normal cell means that no cells were set up.
    if (mNormalRect.mWidth == 0)
    {
        // One picture: it moves with the label when pressed.
        if (pressed)
            g->Translate(mPressOffsetX, mPressOffsetY);
        g->DrawImageBox(dest, mComponentImage);
    }
    else
    {
        // Cells: only the label moves when pressed.
        DrawCells(g, dest);
        if (pressed)
            g->Translate(mPressOffsetX, mPressOffsetY);
    }

    if (mFont)
    {
        g->SetFont(mFont);
        g->SetColor(GetColor(mIsOver ? ButtonColor::LabelHilite : ButtonColor::Label));
        const int ascent = mFont->GetAscent();
        const int x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mTextOffsetX;
        // The baseline sits at half of the height plus the ascent, less a sixth of the ascent and
        // the padding: height 30, ascent 12 and padding 0 give (30+12-2-0-1)/2 = 19.
        const int y =
            (mHeight + ascent - ascent / 6 - mFont->GetAscentPadding() - 1) / 2 + mTextOffsetY;
        g->DrawString(mLabel, x, y);
    }
    if (pressed)
        g->Translate(-mPressOffsetX, -mPressOffsetY);
}

void DialogButton::DrawCells(Graphics* g, const Rect& dest)
{
    // A disabled button uses its cell only when that cell has size; otherwise it falls through to
    // the other looks.
    if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
    {
        g->DrawImagePartBox(dest, mDisabledRect, mComponentImage);
    }
    else if (IsButtonDown())
    {
        g->DrawImagePartBox(dest, mDownRect, mComponentImage);
    }
    else if (mOverAlpha > 0.0)
    {
        // While fading, the over cell is drawn with the fade colour on top of the normal one;
        // colorizing is then turned off so that later images draw untinted.
        if (mOverAlpha < 1.0)
            g->DrawImagePartBox(dest, mNormalRect, mComponentImage);
        SetOverFadeColor(g);
        g->DrawImagePartBox(dest, mOverRect, mComponentImage);
        g->SetColorizeImages(false);
    }
    else if (mIsOver)
    {
        g->DrawImagePartBox(dest, mOverRect, mComponentImage);
    }
    else
    {
        g->DrawImagePartBox(dest, mNormalRect, mComponentImage);
    }
}

} // namespace Dudi
