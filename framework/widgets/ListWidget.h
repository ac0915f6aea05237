// The toolkit's list box: single-line texts, each in its own colour, drawn in one font
// with a fixed line height. The line under the mouse is hilited, the owner selects one,
// and a scroll bar drives the scroll position. Lists linked through mParentList and
// mChildList are the columns of one table: they hold the same number of lines and share
// the hilite, the selection, line colours, removal, sorting and scrolling.
#pragma once

#include "ListListener.h"
#include "ScrollListener.h"
#include "Widget.h"

#include "graphics/Color.h"

#include <string>
#include <vector>

namespace Dudi
{

class Font;
class Image;
class ScrollbarWidget;

// Indexes of a list's colour table.
namespace ListColor
{
constexpr int Outline = 1;
constexpr int Text = 2; // given to each new line
constexpr int HiliteText = 3;
constexpr int SelectBackground = 4;
constexpr int SelectText = 5; // used only when the table has it
} // namespace ListColor

class ListWidget : public Widget, public ScrollListener
{
public:
    // The font is not owned; it must be set before the list is resized, drawn or measured.
    ListWidget(int id, Font* font, ListListener* listener);

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    // Keeps the linked list and the scroll bar directly in front of this list.
    void OrderInManagerChanged() override;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    // Scrolls the bar by 5 lines a turn, however far the wheel turned.
    void MouseWheel(int delta) override;

    // The line's text padded with leading "0" to mSortPadWidth, joined with the keys of
    // the linked lists behind it.
    virtual std::wstring GetSortKey(int index);
    // A stable sort of every linked list by the sort keys.
    virtual void Sort(bool ascending);
    // Empty for an index outside the lines.
    virtual std::wstring GetStringAt(int index);
    // Sorted inserts before the first line that compares greater; the other linked lists
    // get "-" at the same place. The index of the new line.
    virtual int AddLine(const std::wstring& text, bool sorted);
    // Ignored for an index outside the lines.
    virtual void SetLine(int index, const std::wstring& text);
    virtual int GetLineCount();
    // The first line equal to the text; -1 when there is none.
    virtual int GetLineIdx(const std::wstring& text);
    virtual void SetLineColorByText(const std::wstring& text, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    // Removes the line from every linked list (nothing for -1 or an index outside the
    // lines); the hilite and the selection keep their numbers.
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    // Selects the line in every linked list; the listener is not told.
    virtual void SetSelect(int index);
    // Scrolls this list and the linked lists behind it.
    void ScrollPositionChanged(int id, double position) override;
    void SetHilite(int index);

    int mId;
    Font* mFont;
    ScrollbarWidget* mScrollbar = nullptr; // not owned; its range follows the lines
    int mJustify = 0;                      // 0 left, 1 centred, other values right
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0.0; // the first visible line, fractional while scrolling
    double mPageSize = 0.0; // visible lines
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListener;
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    bool mChildKeyFirst = false;
    bool mDrawOutline = true;
    int mSortPadWidth = 0;
    int mItemHeight; // -1: the font's height
    bool mHiliteShowsSelection = false;
    float mSelectImageScale = 1.0f;
    Image* mSelectImage = nullptr; // not owned

private:
    // The lists of the chain, head first.
    std::vector<ListWidget*> LinkedLists();
    int ItemHeight() const;
};

} // namespace Dudi
