/*
 * Implements a scrolling list of text lines, each with its own colour. A list can be chained to
 * others through mParentList and mChildList so that their rows line up. Adding, removing,
 * recolouring, selecting, hiliting and sorting act on every list that LinkedLists finds, and a
 * line added to one list puts a filler line in the others at the same index. The scrollbar, when
 * set, tracks the line count and page size. Its position reaches mPosition and is passed down the
 * chain; Draw and MouseMove use it as a fractional line offset.
 */
#include "ListWidget.h"

#include "ScrollbarWidget.h"
#include "WidgetHost.h"
#include "WidgetManager.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>
#include <utility>

namespace Dudi
{

namespace
{
// Space between the list's edges and its lines.
constexpr int kInset = 4;
// The line that the other linked lists get when one list gets a line.
constexpr const wchar_t* kFillerLine = L"-";
// Optimal width of an empty list, and the room added to the widest line.
constexpr int kWidthMargin = 16;
// Lines the wheel scrolls a turn.
constexpr int kWheelLines = 5;

// Sorted insertion looks only as far as the shorter text reaches: a line that the new
// text begins with, or that begins with it, counts as equal and is passed over.
bool GreaterOverShorter(const std::wstring& line, const std::wstring& text)
{
    const size_t length = std::min(line.size(), text.size());
    for (size_t i = 0; i < length; ++i)
    {
        // Code units compare as unsigned values, so the result does not depend on whether wchar_t
        // is signed.
        if (line[i] != text[i])
            return uint16_t(line[i]) > uint16_t(text[i]);
    }
    return false;
}
} // namespace

// mItemHeight -1 means that the font's height is used; with no font it stays -1 and ItemHeight
// gives 0.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListener(listener), mItemHeight(font ? font->GetHeight() : -1)
{
    static const int kColors[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                     {0, 192, 0},     {0, 0, 128},     {255, 255, 255}};
    SetColors(kColors, 6);
}

std::vector<ListWidget*> ListWidget::LinkedLists()
{
    ListWidget* head = this;
    // Climbs the parents to the head of the chain; stopping on reaching this list again keeps a
    // parent ring from looping forever.
    while (head->mParentList && head->mParentList != this)
        head = head->mParentList;
    std::vector<ListWidget*> lists;
    // A chain closed into a ring by mistake is walked once.
    for (ListWidget* list = head;
         list && std::find(lists.begin(), lists.end(), list) == lists.end();
         list = list->mChildList)
        lists.push_back(list);
    return lists;
}

int ListWidget::ItemHeight() const
{
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont ? mFont->GetHeight() : 0;
}

int ListWidget::GetLineCount()
{
    return int(mLines.size());
}

std::wstring ListWidget::GetStringAt(int index)
{
    if (index < 0 || index >= GetLineCount())
        return std::wstring();
    return mLines[size_t(index)];
}

void ListWidget::SetLine(int index, const std::wstring& text)
{
    if (index < 0 || index >= GetLineCount())
        return;
    mLines[size_t(index)] = text;
    MarkDirty();
}

int ListWidget::GetLineIdx(const std::wstring& text)
{
    const auto found = std::find(mLines.begin(), mLines.end(), text);
    return found == mLines.end() ? -1 : int(found - mLines.begin());
}

int ListWidget::AddLine(const std::wstring& text, bool sorted)
{
    // Unsorted lines go at the end, and sorted ones before the first line that compares greater.
    // Adding "b" to "a","c" gives index 1, and so does adding "ab", since "a" counts as equal and
    // is passed over.
    int index = GetLineCount();
    if (sorted)
    {
        for (int i = 0; i < GetLineCount(); ++i)
        {
            if (GreaterOverShorter(mLines[size_t(i)], text))
            {
                index = i;
                break;
            }
        }
    }
    const Color color = GetColor(ListColor::Text);
    for (ListWidget* list : LinkedLists())
    {
        // Each linked list inserts at the same index, or at its end if it is shorter. Lists other
        // than this one get the filler line, and every new line takes this list's text colour.
        const size_t at = std::min(size_t(index), list->mLines.size());
        list->mLines.insert(list->mLines.begin() + long(at), list == this ? text : kFillerLine);
        const size_t colorAt = std::min(size_t(index), list->mLineColors.size());
        list->mLineColors.insert(list->mLineColors.begin() + long(colorAt), color);
        list->MarkDirty();
    }
    if (mScrollbar)
        mScrollbar->SetMaxValue(GetLineCount());
    return index;
}

void ListWidget::SetLineColorByText(const std::wstring& text, const Color& color)
{
    SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(int index, const Color& color)
{
    // The index is checked against this list only; a linked list that is shorter than the index
    // keeps its colours.
    if (index < 0 || index >= GetLineCount())
        return;
    for (ListWidget* list : LinkedLists())
    {
        if (size_t(index) < list->mLineColors.size())
            list->mLineColors[size_t(index)] = color;
        list->MarkDirty();
    }
}

void ListWidget::RemoveLine(int index)
{
    if (index >= 0 && index < GetLineCount())
    {
        for (ListWidget* list : LinkedLists())
        {
            if (size_t(index) < list->mLines.size())
                list->mLines.erase(list->mLines.begin() + index);
            if (size_t(index) < list->mLineColors.size())
                list->mLineColors.erase(list->mLineColors.begin() + index);
            list->MarkDirty();
        }
    }
    // The scrollbar range follows the line count, even when the index was out of range and nothing
    // was removed.
    if (mScrollbar)
        mScrollbar->SetMaxValue(GetLineCount());
}

void ListWidget::RemoveAll()
{
    for (ListWidget* list : LinkedLists())
    {
        list->mLines.clear();
        list->mLineColors.clear();
        // Selection and hilite are reset so that neither points past the empty list; the hilite is
        // set directly, so the listener hears nothing.
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->MarkDirty();
    }
    if (mScrollbar)
        mScrollbar->SetMaxValue(0);
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont)
    {
        for (const std::wstring& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    }
    // An empty list, or one without a font, gets just the margin.
    return widest + kWidthMargin;
}

int ListWidget::GetOptimalHeight()
{
    // Five lines of 20 pixels give 100 + 8 = 108.
    return ItemHeight() * GetLineCount() + 2 * kInset;
}

void ListWidget::SetSelect(int index)
{
    for (ListWidget* list : LinkedLists())
    {
        list->mSelectIdx = index;
        list->MarkDirty();
    }
}

void ListWidget::SetHilite(int index)
{
    const int old = mHiliteIdx;
    mHiliteIdx = index;
    // Only an actual change is reported to the listener.
    if (old != index && mListener)
        mListener->ListHiliteChanged(mId, old, index);
}

std::wstring ListWidget::GetSortKey(int index)
{
    std::wstring key = GetStringAt(index);
    if (int(key.size()) < mSortPadWidth)
        key.insert(0, size_t(mSortPadWidth) - key.size(), L'0');
    if (!mChildList)
        return key;
    // The child's key goes before or after this one as mChildKeyFirst says, recursing down the
    // chain, so later lists either break ties or lead the order.
    return mChildKeyFirst ? mChildList->GetSortKey(index) + key
                          : key + mChildList->GetSortKey(index);
}

void ListWidget::Sort(bool ascending)
{
    const int count = GetLineCount();
    std::vector<std::wstring> keys;
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
    {
        keys.push_back(GetSortKey(i));
        order.push_back(i);
    }
    // Code units compare as unsigned 16-bit values; a proper prefix comes first.
    for (int pass = 0; pass < count - 1; ++pass)
    {
        // A bubble sort that swaps only on a strict difference, so equal keys keep their original
        // order.
        for (int i = 0; i < count - 1 - pass; ++i)
        {
            const int compared = keys[size_t(i)].compare(keys[size_t(i) + 1]);
            if (ascending ? compared > 0 : compared < 0)
            {
                std::swap(keys[size_t(i)], keys[size_t(i) + 1]);
                std::swap(order[size_t(i)], order[size_t(i) + 1]);
            }
        }
    }
    // order maps each new position to its old index, and every linked list is reordered by it, so
    // rows stay together.
    for (ListWidget* list : LinkedLists())
    {
        // A linked list that lost step with this one keeps its order.
        if (list->mLines.size() != size_t(count) || list->mLineColors.size() != size_t(count))
            continue;
        std::vector<std::wstring> lines;
        std::vector<Color> colors;
        for (int from : order)
        {
            lines.push_back(list->mLines[size_t(from)]);
            colors.push_back(list->mLineColors[size_t(from)]);
        }
        list->mLines = std::move(lines);
        list->mLineColors = std::move(colors);
        list->MarkDirty();
    }
}

void ListWidget::ScrollPositionChanged(int id, double position)
{
    // The position is passed down the chain so that linked lists scroll together.
    if (mChildList)
        static_cast<ScrollListener*>(mChildList)->ScrollPositionChanged(id, position);
    mPosition = position;
    MarkDirty();
}

void ListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int itemHeight = ItemHeight();
    // The page size is the number of lines that fit between the insets, kept fractional: a height
    // of 108 with 20-pixel lines gives 5.0, and a list too short for one line gets 1.
    if (itemHeight > 0 && mHeight > itemHeight + 2 * kInset)
        mPageSize = double(mHeight - 2 * kInset) / itemHeight;
    else
        mPageSize = 1;
    if (mScrollbar)
        mScrollbar->SetPageSize(mPageSize);
}

void ListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mListener)
        mListener->ListClosed(mId);
}

void ListWidget::OrderInManagerChanged()
{
    if (!mWidgetManager)
        return;
    // Whenever this list's order changes, the child list and the scrollbar are put in front of it.
    if (mChildList)
        mWidgetManager->PutInFront(mChildList, this);
    if (mScrollbar)
        mWidgetManager->PutInFront(mScrollbar, this);
}

void ListWidget::MouseMove(int /*x*/, int y)
{
    const int itemHeight = ItemHeight();
    // Truncated toward zero, so the top margin belongs to the first line.
    int line = itemHeight > 0 ? int(double(y - kInset) / itemHeight + mPosition) : -1;
    if (line < 0 || line >= GetLineCount())
        line = -1;
    if (line == mHiliteIdx)
        return;
    // Every linked list hilites the same row.
    for (ListWidget* list : LinkedLists())
    {
        list->SetHilite(line);
        list->MarkDirty();
    }
}

void ListWidget::MouseLeave()
{
    for (ListWidget* list : LinkedLists())
    {
        list->SetHilite(-1);
        list->MarkDirty();
    }
    if (mWidgetManager && mWidgetManager->mApp)
        mWidgetManager->mApp->SelectCursor(CursorId::Pointer);
}

void ListWidget::MouseDownButton(int /*x*/, int /*y*/, int /*button*/, int clickCount)
{
    // A click reports the line last tracked by MouseMove, not the click position.
    if (mHiliteIdx != -1 && mListener)
        mListener->ListClicked(mId, mHiliteIdx, clickCount);
}

void ListWidget::MouseWheel(int delta)
{
    if (!mScrollbar || delta == 0)
        return;
    // A positive delta scrolls back 5 lines and a negative one forward 5.
    mScrollbar->SetValue(mScrollbar->mValue + (delta > 0 ? -kWheelLines : kWheelLines));
}

void ListWidget::Draw(Graphics* g)
{
    if (mFont)
    {
        // Text is clipped inside all the insets, while backgrounds are clipped only vertically, so
        // selection bars reach the side edges.
        Graphics text(*g);
        text.ClipRect(kInset, kInset, mWidth - 2 * kInset, mHeight - 2 * kInset);
        text.SetFont(mFont);
        Graphics background(*g);
        background.ClipRect(0, kInset, mWidth, mHeight - 2 * kInset);

        const int first = int(mPosition);
        // Draws from the first partly visible line through one line past a page, stopping at the
        // last line.
        const int last = std::min(int(mPageSize) + first + 1, GetLineCount() - 1);
        const int itemHeight = mItemHeight != -1 ? mItemHeight : mFont->GetHeight();
        // With a set item height, the text is centred in its row.
        const int textOffset = mItemHeight != -1 ? (mItemHeight - mFont->GetHeight()) / 2 : 0;
        for (int i = std::max(0, first); i <= last; ++i)
        {
            const int y = int((i - mPosition) * itemHeight) + kInset;
            // mHiliteShowsSelection makes the hilited row look selected as well.
            if (i == mSelectIdx || (i == mHiliteIdx && mHiliteShowsSelection))
            {
                if (mSelectImage)
                {
                    text.DrawImageStretched(mSelectImage, 0, y,
                                            int(mSelectImage->GetWidth() * mSelectImageScale),
                                            int(mSelectImage->GetHeight() * mSelectImageScale));
                }
                else
                {
                    background.SetColor(GetColor(ListColor::SelectBackground));
                    background.FillRect(0, y, mWidth, itemHeight);
                }
            }
            // The hilite colour comes first, then the select colour when the table has that slot,
            // then the line's own colour; if none applies, the previous colour carries over.
            if (i == mHiliteIdx)
                text.SetColor(GetColor(ListColor::HiliteText));
            else if (i == mSelectIdx && mColors.size() > size_t(ListColor::SelectText))
                text.SetColor(GetColor(ListColor::SelectText));
            else if (size_t(i) < mLineColors.size())
                text.SetColor(mLineColors[size_t(i)]);
            const std::wstring& line = mLines[size_t(i)];
            int x = kInset;
            // mJustify 0 is left-aligned, 1 is centred and any other value is right-aligned.
            if (mJustify == 1)
                x = (mWidth - mFont->StringWidth(line)) / 2;
            else if (mJustify != 0)
                x = mWidth - mFont->StringWidth(line) - kInset;
            text.DrawString(line, x, y + mFont->GetAscent() + textOffset);
        }
    }
    if (mDrawOutline)
    {
        // The outline is drawn on the original graphics, outside the clipped copies.
        g->SetColor(GetColor(ListColor::Outline));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Dudi
