/*
 * A press on the thumb starts dragging it; a press anywhere else moves the value to the pressed
 * point.
 */
#include "CMySlider.h"

namespace Dudi
{

void CMySlider::MouseDown(int x, int y, int /*clickCode*/)
{
    const int along = mHorizontal ? x : y;
    if (OnThumb(along))
    {
        mDragging = true;
        (mHorizontal ? mGrabOffsetX : mGrabOffsetY) = along - ThumbPosition();
    }
    else if (AxisLength() > 0)
    {
        // The value is the pressed fraction of the axis: a press 50 pixels along a 200-pixel axis
        // sets 0.25.
        SetValue(double(along) / AxisLength());
    }
}

} // namespace Dudi
