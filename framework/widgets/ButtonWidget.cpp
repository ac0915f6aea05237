/*
 * Turns mouse events into listener calls and redraws. It draws either a bevelled frame, when
 * neither mButtonImage nor mDownImage is set, or image looks, each a cell of mButtonImage or a
 * whole image. MouseEnter and MouseLeave set where the over look's fade starts. Update then moves
 * mOverAlpha toward 1 while the pointer is over, and toward 0 once the pointer has gone and the
 * button is released.
 */
#include "ButtonWidget.h"

#include "WidgetManager.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/ImageHost.h"
#include "resources/SysFont.h"

#include <algorithm>

namespace Dudi
{

namespace
{
// Rows follow ButtonColor order: black labels and dark edge, a white light edge, a grey medium
// edge and a light grey face.
constexpr int kDefaultColors[ButtonColor::Count][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
} // namespace

Font* MakeDefaultWidgetFont(int pointSize, int charSet)
{
    return new SysFont("Arial Unicode MS", gImageHost, pointSize, charSet);
}

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener)
{
    mHasAlpha = true;
    SetColors(kDefaultColors, ButtonColor::Count);
}

ButtonWidget::~ButtonWidget()
{
    delete mFont;
}

void ButtonWidget::SetFont(Font* font)
{
    delete mFont;
    // A null font lets Draw make the default font again whenever there is a label.
    mFont = font ? font->Duplicate() : nullptr;
}

bool ButtonWidget::IsButtonDown()
{
    // A button held down but dragged off draws released.
    return mIsDown && mIsOver && !mDisabled;
}

bool ButtonWidget::HaveButtonImage(Image* image, const Rect& cell) const
{
    // A cell with a width counts even when there is no image.
    return image != nullptr || cell.mWidth != 0;
}

bool ButtonWidget::LabelColorsDiffer()
{
    return GetColor(ButtonColor::Label) != GetColor(ButtonColor::LabelHilite);
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    // Only a disabled image changes a disabled button's look, so without one nothing needs
    // redrawing.
    if (HaveButtonImage(mDisabledImage, mDisabledRect))
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in the over look shows at once, not through the fade.
    if (mOverAlphaFadeInSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    // Redraw only when entering changes the look: a held button shows pressed again, the over look
    // appears, or the label takes its highlight colour.
    if (mIsDown || HasOverLook() || LabelColorsDiffer())
        MarkDirty();
    if (mListener)
        mListener->OnButtonEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    // With a fade-out speed of 0.25, Update then lowers the strength from 1 to 0.75, 0.5, 0.25 and
    // 0.
    if (mOverAlphaFadeOutSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    else if (mOverAlphaFadeOutSpeed > 0.0 && mOverAlpha == 0.0)
        mOverAlpha = 1.0; // the fade-out starts from the full over look
    if (mIsDown || HasOverLook() || LabelColorsDiffer())
        MarkDirty();
    if (mListener)
        mListener->OnButtonLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    if (mListener)
        mListener->OnButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDownButton(int /*x*/, int /*y*/, int /*button*/, int clickCount)
{
    if (mListener)
        mListener->OnButtonDown(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    // The releases forced by a loss of the application's focus click nothing.
    if (mIsOver && mWidgetManager && mWidgetManager->mAppHasFocus && mListener)
        mListener->OnButtonClick(mId);
    MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver && mListener)
        mListener->OnButtonHeld(mId);
    if (mIsOver)
    {
        if (mOverAlphaFadeInSpeed > 0.0 && mOverAlpha < 1.0)
        {
            // A fade-in speed of 0.1 starting from 0 reaches 1 in ten updates.
            mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
            MarkDirty();
        }
    }
    else if (!mIsDown && mOverAlpha > 0.0)
    {
        // Reached only once the pointer is off and the button released, so a held button keeps its
        // over strength until release.
        if (mOverAlphaFadeOutSpeed > 0.0)
            mOverAlpha = std::max(0.0, mOverAlpha - mOverAlphaFadeOutSpeed);
        else
            mOverAlpha = 0.0;
        MarkDirty();
    }
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y)
{
    if (cell.mWidth != 0)
    {
        // Cells always come from mButtonImage, so without it a cell look draws nothing.
        if (mButtonImage)
            g->DrawImagePartStretched(mButtonImage, Rect(0, 0, cell.mWidth, cell.mHeight), cell);
    }
    else if (image)
    {
        // The size stays the button's, so an offset of (1, 1) reaches one pixel past the right and
        // bottom edges.
        g->DrawImageStretched(image, x, y, mWidth, mHeight);
    }
}

Point ButtonWidget::LabelPosition()
{
    if (!mFont)
        return Point{0, 0};
    const int width = mFont->StringWidth(mLabel);
    int x = 0;
    if (mLabelJustify == 0)
        x = (mWidth - width) / 2;
    else if (mLabelJustify == 1)
        x = mWidth - width;
    const int ascent = mFont->GetAscent();
    // Take a button 24 high with ascent 12: the baseline is (24 + 12 - 2 - 1) / 2 = 16. A label 60
    // wide on a button 100 wide starts at 20 when centred and 40 when right-aligned.
    return Point{x, (mHeight + ascent - ascent / 6 - 1) / 2};
}

void ButtonWidget::SetOverFadeColor(Graphics* g) const
{
    g->SetColorizeImages(true);
    // At strength 0.5 the alpha is int(127.5) = 127.
    g->SetColor(Color(255, 255, 255, int(mOverAlpha * 255)));
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    // The font made here is owned and deleted like a set font.
    if (!mFont && !mLabel.empty())
        mFont = MakeDefaultWidgetFont(10, 0);
    bool pressed = IsButtonDown();
    if (mInverted)
        pressed = !pressed;
    const Point label = LabelPosition();
    g->SetFont(mFont);

    if (!mButtonImage && !mDownImage)
    {
        DrawFrame(g, pressed);
        // The pressed label moves one pixel right and down along with the sunken frame.
        const Point at = pressed ? Point{label.mX + 1, label.mY + 1} : label;
        g->SetColor(GetColor(mIsOver ? ButtonColor::LabelHilite : ButtonColor::Label));
        g->DrawString(mLabel, at.mX, at.mY);
        return;
    }

    if (!pressed)
    {
        DrawReleasedImages(g);
        g->SetColor(GetColor(mIsOver ? ButtonColor::LabelHilite : ButtonColor::Label));
        g->DrawString(mLabel, label.mX, label.mY);
        return;
    }

    // Whole images are stretched from the offset, so only they show it.
    if (HaveButtonImage(mDownImage, mDownRect))
        DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    else if (HasOverLook())
        DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    else if (HaveButtonImage(mButtonImage, mNormalRect))
        DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
    g->SetColor(GetColor(ButtonColor::LabelHilite));
    g->DrawString(mLabel, label.mX + 1, label.mY + 1);
}

void ButtonWidget::DrawReleasedImages(Graphics* g)
{
    // The looks are tried in this order: disabled, the fading over look (drawn on the normal look
    // while below full strength), the full over look, then normal.
    const bool haveNormal = HaveButtonImage(mButtonImage, mNormalRect);
    if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect))
    {
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    }
    else if (mOverAlpha > 0.0 && HasOverLook())
    {
        // The over look fades in over the normal one.
        if (haveNormal && mOverAlpha < 1.0)
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        SetOverFadeColor(g);
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        g->SetColorizeImages(false);
    }
    else if ((mIsOver || mIsDown) && HasOverLook())
    {
        // Reached only at strength 0, and a held button keeps the over look even with the pointer
        // off.
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    }
    else if (haveNormal)
    {
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    }
}

void ButtonWidget::DrawFrame(Graphics* g, bool pressed)
{
    if (mFrameNoDraw)
        return;
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(GetColor(ButtonColor::Face));
    g->FillRect(0, 0, w, h);
    // When pressed, the light and dark edges swap so the button looks sunk.
    const int topLeft = pressed ? ButtonColor::DarkEdge : ButtonColor::LightEdge;
    const int bottomRight = pressed ? ButtonColor::LightEdge : ButtonColor::DarkEdge;
    g->SetColor(GetColor(topLeft));
    g->FillRect(0, 0, w - 1, 1);
    g->FillRect(0, 0, 1, h - 1);
    g->SetColor(GetColor(bottomRight));
    g->FillRect(0, h - 1, w, 1);
    g->FillRect(w - 1, 0, 1, h);
    g->SetColor(GetColor(ButtonColor::MediumEdge));
    // The medium line lies just inside the dark edges.
    if (pressed)
    {
        g->FillRect(1, 1, w - 3, 1);
        g->FillRect(1, 1, 1, h - 3);
    }
    else
    {
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
}

} // namespace Dudi
