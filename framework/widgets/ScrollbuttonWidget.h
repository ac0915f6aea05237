// The arrow button at either end of a scroll bar: a grey bevelled box with a small
// triangle that points up or down (or left or right on a horizontal bar), toward 0 for
// id 0 and toward the maximum for any other id.
#pragma once

#include "ButtonWidget.h"

#include "graphics/Color.h"

namespace Dudi
{

class ScrollbuttonWidget : public ButtonWidget
{
public:
    ScrollbuttonWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    bool mHorizontal = false;
    // 0 and 2: layout from mHorizontal, direction from the id; 1: up on a vertical
    // layout; 3: horizontal, pointing left; 4: horizontal, direction from the id.
    int mArrowKind = 0;
};

// The raised edges of the scroll bar's thumb and released arrows: white at the top and
// left inside, black at the bottom and right, grey inside those.
// The face of the thumb and of the arrows.
extern const Color kScrollFace;
void DrawScrollBevel(Graphics* g, int x, int y, int width, int height);

} // namespace Dudi
