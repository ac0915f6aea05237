// The push button of the game's menu screens: the framework's image button with an
// overall alpha, so that a screen can fade its buttons in and out.
#pragma once

#include "widgets/ButtonWidget.h"

namespace Dudi
{

class CButton : public ButtonWidget
{
public:
    CButton(int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

    void Draw(Graphics* g) override;

    // Below this alpha the menu screens let a click go by, so the button does not show
    // the hovered or pressed look there either.
    static constexpr float kClickableAlpha = 200;
    bool IsClickable() const { return mAlpha >= kClickableAlpha; }

    // 0 transparent .. 255 opaque; multiplies the images and the label.
    float mAlpha = 255;
};

} // namespace Dudi
