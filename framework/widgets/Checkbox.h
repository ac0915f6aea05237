// A two-state box that any mouse button toggles, drawn from two images, from two cells
// of one image (when mCheckedCel has a width), or as a plain frame with a cross when it
// has no images. It owns neither its images nor its listener.
#pragma once

#include "CheckboxListener.h"
#include "Widget.h"

#include "graphics/Color.h"
#include "core/Rect.h"

namespace Dudi
{

class Image;

class Checkbox : public Widget
{
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    void Draw(Graphics* g) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;

    // With notify the listener hears of it, also when the state stays as it was.
    virtual void SetChecked(bool checked, bool notify = true);
    virtual bool IsChecked();

    CheckboxListener* mListener;
    int mId;
    bool mChecked = false;
    Image* mUncheckedImage; // in cell mode the sheet of both cells
    Image* mCheckedImage;
    Rect mCheckedCel;
    Rect mUncheckedCel;
    Color mFrameColor;
    Color mFillColor{80, 80, 80, 255};
    Color mCrossColor{255, 255, 0, 255};
};

} // namespace Dudi
