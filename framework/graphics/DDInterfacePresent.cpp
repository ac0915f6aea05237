// The display's present: the finished frame reaches the screen by a blit into the
// window (windowed), a flip of the back buffer, or a blit onto the full-screen primary,
// with the software cursor drawn into it on the way.
#include "graphics/DDInterface.h"

#include "core/CritSectLock.h"
#include "graphics/Display3D.h"
#include "graphics/DisplayOwner.h"
#include "platform/video/DisplayHost.h"
#include "platform/video/Surface.h"

namespace Dudi
{

bool DDInterface::Redraw(const Rect* rect)
{
    CritSectLock hold(mCritSect);
    if (!mInitialized)
        return false;
    mInRedraw = true;
    if (mIs3D)
    {
        // A failed 3-D call since the last present: 3-D goes off and the application
        // sets the display up again.
        if (!mD3DInterface || !mD3DInterface->ErrorText().empty())
        {
            mInRedraw = false;
            mIs3D = false;
            return false;
        }
        mD3DInterface->Flush();
    }

    const Rect& to = rect && !mLetterbox ? *rect : mPresentationRect;
    const Rect& from = rect && !mLetterbox ? *rect : Rect(0, 0, mWidth, mHeight);
    platform::Rect dest{to.mX, to.mY, to.mWidth, to.mHeight};
    const platform::Rect source{from.mX, from.mY, from.mWidth, from.mHeight};
    const unsigned flags =
        platform::BltFlags::Wait | (mLetterbox ? platform::BltFlags::ArithStretchY : 0u);
    const platform::Point origin = ScreenOrigin();
    dest.x += origin.x;
    dest.y += origin.y;
    // What the screen image drew into.
    platform::Surface* frame = mVideoOnlyDraw ? mSecondarySurface.get() : mDrawSurface.get();

    bool failed = false;
    if (mIsWindowed)
    {
        mCursorX = mNextCursorX.load();
        mCursorY = mNextCursorY.load();
        DrawCursorTo(frame, mVideoOnlyDraw);
        failed =
            CheckDXError("Redraw Windowed", mPrimarySurface->Blt(&dest, frame, &source, flags));
        // The cursor now lives on the screen only: the frame gets its background back,
        // and the saved background describes the screen under the cursor.
        if (mHasOldCursorArea)
        {
            RestoreOldCursorArea(frame);
            mHasOldCursorArea = true;
        }
    }
    else if (mAllowPageFlip && !mOwner.IsInModalPopup())
    {
        platform::HResult result = platform::DisplayResult::Ok;
        if (!mVideoOnlyDraw)
            result = mSecondarySurface->Blt(&dest, mDrawSurface.get(), &source, flags);
        mCursorX = mNextCursorX.load();
        mCursorY = mNextCursorY.load();
        DrawCursorTo(mSecondarySurface.get(), true);
        if (result == platform::DisplayResult::Ok)
            result = mPrimarySurface->Flip();
        failed = CheckDXError("Redraw FullScreen Flip", result);
    }
    else
    {
        failed = CheckDXError("Redraw FullScreen Blt",
                              mPrimarySurface->Blt(&dest, frame, &source, flags));
    }
    mInRedraw = false;
    return !failed;
}

} // namespace Dudi
