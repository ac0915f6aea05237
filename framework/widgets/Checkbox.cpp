/*
 * Any mouse button flips the state and tells the listener. Draw uses two whole images, or two
 * cells of mUncheckedImage when mCheckedCel has a width, or a framed box with a cross when neither
 * image is set. Any other mix of images draws nothing.
 */
#include "Checkbox.h"

#include "graphics/Graphics.h"

namespace Dudi
{

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage),
      mFrameColor(Color::White)
{
    mHandCursor = true;
}

void Checkbox::SetChecked(bool checked, bool notify)
{
    mChecked = checked;
    // Unlike a toggle by the mouse, this change can stay silent.
    if (notify && mListener)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

bool Checkbox::IsChecked()
{
    return mChecked;
}

void Checkbox::MouseDownButton(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    mChecked = !mChecked;
    if (mListener)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    const bool cellMode = mCheckedCel.mWidth != 0;
    if (!cellMode && mUncheckedImage && mCheckedImage)
    {
        g->DrawImageStretched(mChecked ? mCheckedImage : mUncheckedImage, 0, 0, mWidth, mHeight);
    }
    else if (cellMode && mUncheckedImage)
    {
        // Both cells come from mUncheckedImage and are drawn at the widget's origin.
        g->DrawImagePart(mUncheckedImage, 0, 0, mChecked ? mCheckedCel : mUncheckedCel);
    }
    else if (!mUncheckedImage && !mCheckedImage)
    {
        g->SetColor(mFrameColor);
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(mFillColor);
        g->FillRect(1, 1, mWidth - 2, mHeight - 2);
        if (mChecked)
        {
            g->SetColor(mCrossColor);
            g->DrawLine(1, 1, mWidth - 2, mHeight - 2);
            g->DrawLine(mWidth - 1, 1, 1, mHeight - 2);
        }
    }
}

} // namespace Dudi
