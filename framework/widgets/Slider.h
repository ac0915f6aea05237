// A value between 0 and 1 chosen by dragging a thumb image along a track, horizontally
// (the track drawn as a gauge filled up to the value, both images scaled by mScale) or
// vertically (a track of three stacked cells: top, repeated middle, bottom). A press off
// the thumb moves the value to the pressed point. It owns neither its images nor its
// listener.
#pragma once

#include "SliderListener.h"
#include "Widget.h"

namespace Dudi
{

class Image;

class Slider : public Widget
{
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCode) override;
    void MouseUpAnyButton(int x, int y) override;
    void MouseDrag(int x, int y) override;

    // Clamped to 0..1; the listener is not told.
    virtual void SetValue(double value);

    SliderListener* mListener;
    double mValue = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mGrabOffsetX = 0;
    int mGrabOffsetY = 0;
    float mScale = 1.0f;
    bool mHorizontal = true;

protected:
    // Along the slider's axis: its length, the thumb's length and the thumb's place.
    int AxisLength() const;
    int ThumbLength() const;
    int ThumbPosition() const;
    bool OnThumb(int along) const;
    void SelectCursor(int cursorId);
};

} // namespace Dudi
