/*
 * Implements the scroll bar: a value kept between 0 and the maximum minus the page size, mapped
 * onto a thumb on the track between two arrow buttons that the bar adds as its children. Every
 * path that moves the value (SetValue, the arrows, track paging, thumb dragging, GoToBottom)
 * passes through ClampValue, which also enables or disables the bar and its arrows and, when
 * asked, shows or hides them. A press on the track sets a paging mode that Update repeats while
 * the mouse stays on that side of the thumb; a press on the thumb starts a drag that MouseDrag
 * turns back into a value. All geometry takes the up button's width as the arrow length, so
 * ResizeScrollbar must have laid the buttons out.
 */
#include "ScrollbarWidget.h"

#include "ScrollbuttonWidget.h"

#include "graphics/Graphics.h"

namespace Dudi
{

namespace
{
// Updates of holding before an arrow or a press on the track repeats, and the count a
// track repeat starts again from: a page every 5 updates after the first repeat.
constexpr int kRepeatDelay = 25;
constexpr int kPageRepeatRestart = 20;
const Color kTrack(232, 232, 232);
const Color kTrackPaging(48, 48, 48);
} // namespace

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener) : mId(id), mListener(listener)
{
    // Maximum and page size both start at 0, so nothing can scroll yet; ClampValue enables the bar
    // and arrows once the maximum exceeds the page size.
    SetDisabled(true);
    mUpButton = new ScrollbuttonWidget(0, this);
    mDownButton = new ScrollbuttonWidget(1, this);
    mUpButton->SetDisabled(true);
    mDownButton->SetDisabled(true);
    AddWidget(mUpButton);
    AddWidget(mDownButton);
}

ScrollbarWidget::~ScrollbarWidget()
{
    RemoveAllWidgets(true, false);
}

void ScrollbarWidget::SetHideWhenNotScrollable(bool hide)
{
    mHideWhenNotScrollable = hide;
    if (!hide)
        return;
    // The next ClampValue, from any SetMaxValue, SetPageSize or SetValue, shows the bar again if
    // the maximum exceeds the page size.
    SetVisible(false);
    mUpButton->SetVisible(false);
    mDownButton->SetVisible(false);
}

void ScrollbarWidget::SetMaxValue(double maxValue)
{
    mMaxValue = maxValue;
    // A smaller range can pull the value back, and ClampValue then reports the new value to the
    // listener.
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    mPageSize = pageSize;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    ClampValue();
    if (mListener)
        mListener->ScrollPositionChanged(mId, mValue);
    MarkDirty();
}

void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    // The buttons use this only to choose the direction of their drawn arrows.
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

void ScrollbarWidget::ResizeScrollbar(int x, int y, int width, int height)
{
    Resize(x, y, width, height);
    if (mHorizontal)
    {
        // The arrows are squares as thick as the bar, one at each end; a vertical bar 16 wide and
        // 200 tall gets arrows at y 0 and 184, leaving a track of 168.
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    }
    else
    {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

bool ScrollbarWidget::AtBottom()
{
    // Within one unit of the end counts as the bottom: maximum 100, page 20 and value 79.5 leave
    // 0.5.
    return mMaxValue - mPageSize - mValue <= 1;
}

void ScrollbarWidget::GoToBottom()
{
    mValue = mMaxValue - mPageSize;
    ClampValue();
    // If ClampValue moved the value it has reported already, and SetValue reports it once more.
    SetValue(mValue);
}

int ScrollbarWidget::GetTrackSize()
{
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::GetThumbSize()
{
    // With no range at all there is no thumb to size.
    if (mMaxValue < mPageSize || mMaxValue <= 0)
        return 0;
    // Track 168, page 20 and maximum 100 give 168 * 0.2 + 0.5 = 34.1, so 34 pixels; the result
    // never goes below 8.
    const int size = int(GetTrackSize() * mPageSize / mMaxValue + 0.5);
    return size < 8 ? 8 : size;
}

int ScrollbarWidget::GetThumbPosition()
{
    const int buttonSize = mUpButton->mWidth;
    // Nothing to scroll: the thumb stays at the start.
    if (mMaxValue - mPageSize <= 0)
        return buttonSize;
    // Measured from the bar's own origin, so it includes the up arrow: track 168, thumb 34, value
    // 40 and range 80 give int(134 * 40 / 80 + 0.5) = 67, plus a 16-pixel button gives 83.
    return int((GetTrackSize() - GetThumbSize()) * mValue / (mMaxValue - mPageSize) + 0.5) +
           buttonSize;
}

void ScrollbarWidget::ClampValue()
{
    const double before = mValue;
    // The top is clamped first and 0 last, so a page larger than the maximum leaves the value at
    // 0.
    if (mMaxValue - mPageSize < mValue)
        mValue = mMaxValue - mPageSize;
    if (mValue < 0)
        mValue = 0;
    const bool canScroll = mMaxValue > mPageSize;
    SetDisabled(!canScroll);
    mUpButton->SetDisabled(!canScroll);
    mDownButton->SetDisabled(!canScroll);
    if (mHideWhenNotScrollable)
    {
        SetVisible(canScroll);
        mDownButton->SetVisible(canScroll);
        mUpButton->SetVisible(canScroll);
    }
    // Only a value that actually moved is reported.
    if (mValue != before && mListener)
        mListener->ScrollPositionChanged(mId, mValue);
}

void ScrollbarWidget::SetThumbPosition(int position)
{
    const int travel = GetTrackSize() - GetThumbSize();
    // A thumb that fills the track has nowhere to go.
    if (travel <= 0)
        return;
    // The inverse of GetThumbPosition: position 83 with a 16-pixel button and travel 134 gives 80
    // * 67 / 134 = 40.
    SetValue((mMaxValue - mPageSize) * (position - mUpButton->mWidth) / travel);
}

int ScrollbarWidget::CompareWithThumb(int x, int y)
{
    const int along = mHorizontal ? x : y;
    const int position = GetThumbPosition();
    if (along < position)
        return -1;
    if (along >= position + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::MouseDownButton(int x, int y, int /*button*/, int /*clickCount*/)
{
    if (!mDisabled)
    {
        const int side = CompareWithThumb(x, y);
        if (side == 0)
        {
            mThumbDragging = true;
            mDragStartThumbPos = GetThumbPosition();
            mDragStartX = x;
            mDragStartY = y;
        }
        else
        {
            // The first page happens at once; mode 1 marks paging toward 0, and the counter
            // restarts so the repeat waits the full delay.
            SetValue(mValue + side * mPageSize);
            mPagingMode = side < 0 ? 1 : 2;
            mPagingCounter = 0;
        }
    }
    // Kept even while disabled; Update compares this point with the thumb to decide when paging
    // stops.
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    if (mThumbDragging)
        SetThumbPosition(mDragStartThumbPos + (mHorizontal ? x - mDragStartX : y - mDragStartY));
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    mPagingMode = 0;
    mThumbDragging = false;
    // Repaints the track without the dark paging shade.
    MarkDirty();
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mPagingMode == 0)
        return;
    const int side = mPagingMode == 1 ? -1 : 1;
    if (CompareWithThumb(mLastMouseX, mLastMouseY) != side)
    {
        // The thumb has reached the mouse, or the mouse moved onto or past it.
        mPagingMode = 0;
        MarkDirty();
        return;
    }
    if (++mPagingCounter >= kRepeatDelay)
    {
        SetValue(mValue + side * mPageSize);
        mPagingCounter = kPageRepeatRestart;
    }
}

void ScrollbarWidget::OnButtonPress(int id)
{
    // A fresh press restarts the hold delay; each arrow step is one unit of value.
    mArrowCounter = 0;
    SetValue(mValue + (id == 0 ? -1 : 1));
}

void ScrollbarWidget::OnButtonHeld(int id)
{
    if (++mArrowCounter >= kRepeatDelay)
    {
        SetValue(mValue + (id == 0 ? -1 : 1));
        // One below the delay, so every following held update reaches the delay again and steps
        // once more.
        mArrowCounter = kRepeatDelay - 1;
    }
}

void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int width, int height)
{
    g->SetColor(kScrollFace);
    g->FillRect(x, y, width, height);
    DrawScrollBevel(g, x, y, width, height);
}

void ScrollbarWidget::Draw(Graphics* g)
{
    const int size = GetThumbSize();
    const int position = GetThumbPosition();
    const int length = mHorizontal ? mWidth : mHeight;
    // A span along the bar at its full thickness.
    auto span = [&](int from, int extent)
    {
        if (mHorizontal)
            return Rect(from, 0, extent, mHeight);
        return Rect(0, from, mWidth, extent);
    };
    // Only the track on the side being paged is drawn dark: before the thumb for mode 1, after it
    // for mode 2.
    g->SetColor(mPagingMode == 1 ? kTrackPaging : kTrack);
    g->FillRect(span(0, position));
    // A zero thumb size, when nothing can scroll, draws no thumb and the two track spans meet at
    // the thumb position.
    if (size > 0)
    {
        const Rect thumb = span(position, size);
        DrawThumb(g, thumb.mX, thumb.mY, thumb.mWidth, thumb.mHeight);
    }
    g->SetColor(mPagingMode == 2 ? kTrackPaging : kTrack);
    g->FillRect(span(position + size, length - position - size));
}

} // namespace Dudi
