// The slider of the game's dialogs: the framework's slider without the dragging cursor
// over its thumb, since the game draws its own pointer.
#pragma once

#include "widgets/Slider.h"

namespace Dudi
{

class CMySlider : public Slider
{
public:
    using Slider::Slider;

    void MouseMove(int /*x*/, int /*y*/) override {}
    // A press on the thumb starts a drag; elsewhere the value jumps to the pressed point
    // and the listener hears of it when the button is released.
    void MouseDown(int x, int y, int clickCode) override;
};

} // namespace Dudi
