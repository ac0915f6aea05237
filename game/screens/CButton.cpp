// Drawing of the game's button: the framework's looks, each at the button's alpha.
#include "CButton.h"

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Dudi
{

void CButton::Draw(Graphics* g)
{
    // The hovered look needs the button to be clickable, so a faded button never lights up under
    // the mouse.
    const bool over = mIsOver && IsClickable();
    // mInverted flips the result, so an inverted button draws pressed while not held and plain
    // while held.
    const bool pressed = (mIsDown && over && !mDisabled) != mInverted;
    const Point label = LabelPosition();
    const int alpha = int(mAlpha);
    g->SetFont(mFont);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    const Rect none;
    // Label colours keep their hue but take the button's alpha, so the text fades with the images.
    auto labelColour = [&](int index)
    {
        Color colour = GetColor(index);
        colour.mAlpha = alpha;
        g->SetColor(colour);
    };
    if (!pressed)
    {
        // Order decides which look wins: disabled, then the over cross-fade, then hover or a held
        // press, then the normal image.
        if (mDisabled && mDisabledImage)
        {
            DrawButtonImage(g, mDisabledImage, none, 0, 0);
        }
        else if (mOverAlpha > 0 && mOverImage && IsClickable())
        {
            // The cross-fade of the over look is not multiplied by the button's alpha.
            if (mButtonImage && mOverAlpha < 1)
                DrawButtonImage(g, mButtonImage, none, 0, 0);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, int(mOverAlpha * 255)));
            DrawButtonImage(g, mOverImage, none, 0, 0);
            g->SetColorizeImages(false);
        }
        else if ((over || (mIsDown && IsClickable())) && mOverImage)
        {
            DrawButtonImage(g, mOverImage, none, 0, 0);
        }
        else if (mButtonImage)
        {
            DrawButtonImage(g, mButtonImage, none, 0, 0);
        }
        labelColour(over ? ButtonColor::LabelHilite : ButtonColor::Label);
        g->DrawString(mLabel, label.mX, label.mY);
    }
    else
    {
        // Without a down image, the pressed look reuses the over or normal image moved one pixel
        // right and down, like the label.
        if (mDownImage)
            DrawButtonImage(g, mDownImage, none, 0, 0);
        else if (mOverImage)
            DrawButtonImage(g, mOverImage, none, 1, 1);
        else
            DrawButtonImage(g, mButtonImage, none, 1, 1);
        labelColour(ButtonColor::LabelHilite);
        g->DrawString(mLabel, label.mX + 1, label.mY + 1);
    }
    g->SetColorizeImages(false);
}

} // namespace Dudi
