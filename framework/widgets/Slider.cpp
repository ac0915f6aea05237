/*
 * Implements the slider: mValue from 0 to 1 maps to a thumb place along the axis through the
 * travel, the axis length minus the thumb length. A press on the thumb starts a drag that keeps
 * the grab offset; a press elsewhere jumps the value without telling the listener, while changes
 * during a drag and every release are reported. The cursor follows whether the mouse is over the
 * thumb, through the host application when the widget has a manager.
 */
#include "Slider.h"

#include "WidgetHost.h"
#include "WidgetManager.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

int Slider::AxisLength() const
{
    return mHorizontal ? mWidth : mHeight;
}

int Slider::ThumbLength() const
{
    // With no thumb image the length is 0, so OnThumb is never true and every press jumps the
    // value.
    if (!mThumbImage)
        return 0;
    return mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight();
}

int Slider::ThumbPosition() const
{
    // Axis 200, thumb 20 and value 0.5 give a thumb at 90.
    return int((AxisLength() - ThumbLength()) * mValue);
}

bool Slider::OnThumb(int along) const
{
    const int position = ThumbPosition();
    return along >= position && along < position + ThumbLength();
}

void Slider::SelectCursor(int cursorId)
{
    if (mWidgetManager && mWidgetManager->mApp)
        mWidgetManager->mApp->SelectCursor(cursorId);
}

void Slider::SetValue(double value)
{
    mValue = std::clamp(value, 0.0, 1.0);
    MarkDirtyFull();
}

void Slider::MouseDown(int x, int y, int /*clickCode*/)
{
    const int along = mHorizontal ? x : y;
    if (OnThumb(along))
    {
        SelectCursor(CursorId::Dragging);
        mDragging = true;
        (mHorizontal ? mGrabOffsetX : mGrabOffsetY) = along - ThumbPosition();
    }
    else if (AxisLength() > 0)
    {
        // Divides by the full axis, not the travel: a press at 100 on a 200-long slider gives 0.5;
        // the listener hears it only on the release.
        SetValue(double(along) / AxisLength());
    }
}

void Slider::MouseMove(int x, int y)
{
    SelectCursor(OnThumb(mHorizontal ? x : y) ? CursorId::Dragging : CursorId::Pointer);
}

void Slider::MouseDrag(int x, int y)
{
    // A thumb as long as the slider has nowhere to go.
    const int travel = AxisLength() - ThumbLength();
    if (!mDragging || travel <= 0)
        return;
    const int along = mHorizontal ? x - mGrabOffsetX : y - mGrabOffsetY;
    const double previous = mValue;
    // The grab offset is taken off first: travel 180 and a thumb start at 90 give 0.5.
    mValue = std::clamp(double(along) / travel, 0.0, 1.0);
    if (mValue == previous)
        return;
    if (mListener)
        mListener->SliderValueChanged(mId, mValue);
    MarkDirtyFull();
}

void Slider::MouseUpAnyButton(int /*x*/, int /*y*/)
{
    mDragging = false;
    SelectCursor(CursorId::Pointer);
    // Every release reports the current value, also when nothing was dragged.
    if (mListener)
        mListener->SliderValueChanged(mId, mValue);
}

void Slider::MouseLeave()
{
    if (!mDragging)
        SelectCursor(CursorId::Pointer);
}

void Slider::Draw(Graphics* g)
{
    if (mHorizontal)
    {
        int filled = 0;
        if (mTrackImage)
        {
            const int trackWidth = mTrackImage->GetWidth();
            const int trackHeight = mTrackImage->GetHeight();
            // The product is taken in single precision before it is floored.
            filled = int(std::floor(float(trackWidth * mScale * mValue)));
            g->DrawImagePartStretched(
                mTrackImage,
                Rect(0, (mHeight - trackHeight) / 2, filled, int(trackHeight * mScale)),
                Rect(0, 0, int(trackWidth * mValue), trackHeight));
        }
        if (!mThumbImage)
            return;
        const float thumbWidth = mThumbImage->GetWidth() * mScale;
        const float thumbHeight = mThumbImage->GetHeight() * mScale;
        // The thumb's right edge lies one pixel past the end of the fill.
        g->DrawImageStretched(mThumbImage, std::max(0, int(filled - (thumbWidth - 1))),
                              int((mHeight - thumbHeight) * 0.5), int(thumbWidth),
                              int(thumbHeight));
        return;
    }

    // The track image holds three stacked cells, so it needs at least three rows.
    if (mTrackImage && mTrackImage->GetHeight() >= 3)
    {
        const int cellWidth = mTrackImage->GetWidth();
        const int cellHeight = mTrackImage->GetHeight() / 3;
        g->DrawImagePart(mTrackImage, 0, 0, Rect(0, 0, cellWidth, cellHeight));
        // A copy of the graphics keeps this clip off the top and bottom cells.
        Graphics middle(*g);
        middle.ClipRect(0, cellHeight, cellWidth, mHeight - 2 * cellHeight);
        // Height 100 with 10-row cells gives 8 middle cells at y 10 to 80, clipped to 10..90, with
        // the bottom cell at 90.
        const int count = (mHeight - cellHeight - 1) / cellHeight;
        for (int i = 1; i <= count; ++i)
            middle.DrawImagePart(mTrackImage, 0, i * cellHeight,
                                 Rect(0, cellHeight, cellWidth, cellHeight));
        g->DrawImagePart(mTrackImage, 0, mHeight - cellHeight,
                         Rect(0, 2 * cellHeight, cellWidth, cellHeight));
    }
    if (mThumbImage)
        g->DrawImage(mThumbImage, (mWidth - mThumbImage->GetWidth()) / 2,
                     int((mHeight - mThumbImage->GetHeight()) * mValue));
}

} // namespace Dudi
