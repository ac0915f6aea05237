// A button drawn from one component image stretched as a nine-slice box (the whole
// image, or cells of it for each look), with a centred label in white by default.
// Dialogs use it for their yes and no buttons.
#pragma once

#include "ButtonWidget.h"

namespace Dudi
{

class DialogButton : public ButtonWidget
{
public:
    // Without a component image it draws as a plain button.
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* mComponentImage; // not owned
    int mPressOffsetX = 1;  // shift of the pressed look
    int mPressOffsetY = 1;
    int mTextOffsetX = 0; // extra label offset
    int mTextOffsetY = 0;

private:
    // The look of the button's state from the cells of the component image.
    void DrawCells(Graphics* g, const Rect& dest);
};

} // namespace Dudi
