// What a slider reports to its owner: its value (0 to 1) as the thumb is dragged and
// when the mouse is let go of, by the id it was given.
#pragma once

namespace Dudi
{

class SliderListener
{
public:
    virtual void SliderValueChanged(int /*id*/, double /*value*/) {}

protected:
    // Listeners are never deleted through this interface.
    ~SliderListener() = default;
};

} // namespace Dudi
