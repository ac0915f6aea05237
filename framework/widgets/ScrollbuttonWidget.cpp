/*
 * Draws the scroll bar's arrow buttons and the raised bevel they share with the thumb: a grey
 * face, a bevel while released or a flat grey outline while pressed, and a small triangle whose
 * direction comes from the id, mHorizontal and mArrowKind.
 */
#include "ScrollbuttonWidget.h"

#include "graphics/Color.h"
#include "graphics/Graphics.h"

namespace Dudi
{

const Color kScrollFace(212, 212, 212);

namespace
{
const Color kShade(132, 132, 132);
} // namespace

void DrawScrollBevel(Graphics* g, int x, int y, int width, int height)
{
    g->SetColor(Color::White);
    g->FillRect(x + 1, y + 1, width - 2, 1);
    g->FillRect(x + 1, y + 1, 1, height - 2);
    g->SetColor(Color::Black);
    g->FillRect(x, y + height - 1, width, 1);
    g->FillRect(x + width - 1, y, 1, height);
    g->SetColor(kShade);
    g->FillRect(x + 1, y + height - 2, width - 2, 1);
    g->FillRect(x + width - 2, y + 1, 1, height - 2);
}

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener)
    : ButtonWidget(id, listener)
{
}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    g->SetColor(kScrollFace);
    g->FillRect(0, 0, mWidth, mHeight);
    int pressOffset = 0;
    // The pressed look needs the mouse still over the button; the triangle then shifts one pixel
    // down and right.
    if (mIsDown && mIsOver && !mDisabled)
    {
        g->SetColor(kShade);
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
        pressOffset = 1;
    }
    else
    {
        DrawScrollBevel(g, 0, 0, mWidth, mHeight);
    }

    g->SetColor(mDisabled ? kShade : Color::Black);
    const bool horizontal = mHorizontal || mArrowKind == 3 || mArrowKind == 4;
    for (int i = 0; i < 4; ++i)
    {
        // Rows of 1, 3, 5 and 7 pixels centred on one column; on a 16 by 16 up arrow the rows lie
        // at y 6 to 9 with the widest last, and on a down arrow they lie at y 9 down to 6, putting
        // the point at the bottom.
        const int length = 2 * i + 1;
        if (!horizontal)
        {
            const bool down = mId != 0 && mArrowKind != 1;
            const int x = mWidth / 2 - i + pressOffset - 1;
            const int y = down ? (mHeight - 4) / 2 - i + pressOffset + 3
                               : (mHeight - 4) / 2 + i + pressOffset;
            g->FillRect(x, y, length, 1);
        }
        else
        {
            const bool right = mId != 0 && mArrowKind != 3;
            const int y = mHeight / 2 - i + pressOffset - 1;
            const int x =
                right ? (mWidth - 4) / 2 - i + pressOffset + 3 : (mWidth - 4) / 2 + i + pressOffset;
            g->FillRect(x, y, 1, length);
        }
    }
}

} // namespace Dudi
