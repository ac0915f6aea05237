// Everything on screen: a rectangle in its parent's coordinates that updates once per
// update tick, draws itself, takes the focus and hears keys and the mouse, with a table
// of colours whose entries each kind of widget gives its own meaning.
#pragma once

#include "Insets.h"
#include "WidgetContainer.h"
#include "graphics/Color.h"

#include <string>
#include <vector>

namespace Dudi
{

class Image;

class Widget : public WidgetContainer
{
public:
    Widget() = default;

    void Update() override;

    // After the widget was moved in its parent's list.
    virtual void OrderInManagerChanged() {}
    virtual void SetVisible(bool visible);
    // Tables of {red, green, blue, alpha} and of {red, green, blue} (opaque); each entry
    // goes through SetColor.
    virtual void SetColorsRGBA(const int (*colors)[4], int count);
    virtual void SetColors(const int (*colors)[3], int count);
    // Grows the table with opaque black as far as needed.
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColorOr(int index, const Color& fallback);
    // Opaque black past the end of the table.
    virtual const Color& GetColor(int index);
    // A disabled widget takes no input and blocks the mouse for what lies below it.
    virtual void SetDisabled(bool disabled);
    virtual void ShowHandCursor(bool show);
    virtual void ResizeToRect(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool WantsFocus() { return mWantsFocus; }
    // Drawn later in the same draw when asked for with DeferOverlay.
    virtual void DrawOverlayWithPriority(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* /*g*/) {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t /*character*/) {}
    // Tab moves the focus to mTabNext, Shift+Tab to mTabPrev.
    virtual void KeyDown(int key);
    virtual void KeyUp(int /*key*/) {}

    // The mouse, in the widget's own coordinates. Buttons are 0 left, 1 right, 2 middle.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int /*x*/, int /*y*/) {}
    virtual void MouseDownButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) {}
    // Click codes: 3 middle; n > 0 left with n clicks; n < 0 right with -n clicks.
    virtual void MouseDown(int x, int y, int clickCode);
    virtual void MouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) {}
    virtual void MouseUp(int x, int y, int clickCode);
    virtual void MouseUpAnyButton(int /*x*/, int /*y*/) {}
    // The mouse moved while the widget holds it (a button went down on it).
    virtual void MouseDrag(int /*x*/, int /*y*/) {}
    virtual void MouseWheel(int /*delta*/) {}
    // The last test of hit testing, in the widget's own coordinates.
    virtual bool IsPointVisible(int /*x*/, int /*y*/) { return true; }

    // Text in the context's current font; y is the baseline. A centred line is centred
    // in the widget's width; the rectangle returned is what it covers.
    virtual Rect WriteCenteredLineShadowed(Graphics* g, int y, const std::wstring& text,
                                           const Color& textColor, const Color& shadowColor,
                                           const Point& offset);
    virtual Rect WriteCenteredLine(Graphics* g, int y, const std::wstring& text);
    // With colour tags ("^oldclr^" goes back to the context's colour); the width.
    virtual int WriteColoredString(Graphics* g, const std::wstring& text, int x, int y, int width,
                                   int justification, bool draw, int offset, int length);
    // With colour tags; the height used.
    virtual int WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text,
                                 int lineSpacing, int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text,
                                     int lineSpacing);
    // The number of decimal digits; 1 for numbers below 10, negative ones included.
    virtual int GetNumDigits(int number);
    // Draws the digits of a number from a strip holding the cells 0 to 9 side by side,
    // spacing pixels apart; a negative number or no strip draws nothing.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip,
                                      int spacing);

    // In parent coordinates; the right and bottom edges are outside.
    virtual bool Contains(int x, int y);
    // The rectangle less mHitInsets, in parent coordinates.
    virtual Rect GetInsetRect();

    void DeferOverlay(int priority);

    bool mVisible = true;
    bool mHittable = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false; // does not fill its rectangle opaquely
    std::vector<Color> mColors;
    Insets mHitInsets;
    bool mHandCursor = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
};

} // namespace Dudi
