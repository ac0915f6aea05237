// The display: construction and teardown, failure texts, the set of live surface images,
// and the software cursor's entry points.
#include "graphics/DDInterface.h"

#include "core/CritSectLock.h"
#include "graphics/CursorPainter.h"
#include "graphics/DDImage.h"
#include "graphics/DirectXErrors.h"
#include "graphics/Display3D.h"
#include "graphics/SoftwareCursor.h"
#include "graphics/SoftwareSurfaceRenderer.h"
#include "platform/video/DisplayDevice.h"
#include "platform/video/Surface.h"

namespace Dudi
{

// This stays false until a surface creation sets it. It is atomic so that threads other than the
// creator can read it.
std::atomic<bool> gRGBChannelOrder{false};

// The display's own software drawing and cursor are installed here; the 3-D device stays null.
DDInterface::DDInterface(DisplayOwner& owner, ImageHost* imageHost, platform::DisplayHost& host)
    : mSurfaceRenderer(std::make_unique<SoftwareSurfaceRenderer>()),
      mCursorPainter(std::make_unique<SoftwareCursor>()), mOwner(owner), mImageHost(imageHost),
      mHost(host)
{
}

DDInterface::~DDInterface()
{
    // The saturation tables are freed before Cleanup runs.
    mRedAddTable.reset();
    mGreenAddTable.reset();
    mBlueAddTable.reset();
    Cleanup();
}

bool DDInterface::CheckDXError(const char* what, platform::HResult result)
{
    // Negative results are failures. Zero and positive results count as success and leave
    // mErrorString untouched.
    if (result >= 0)
        return false;
    mErrorString = std::string(what) + ": " + GetDirectXErrorString(result);
    return true;
}

std::string DDInterface::ResultToString(int result)
{
    switch (result)
    {
    case RESULT_OK:
        return "RESULT_OK";
    case RESULT_FAIL:
        return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL:
        return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL:
        return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL:
        return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL:
        return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH:
        return "RESULT_INVALID_COLORDEPTH";
    default:
        // Any value outside the listed results gives "RESULT_UNKNOWN".
        return "RESULT_UNKNOWN";
    }
}

void DDInterface::AddDDImage(DDImage* image)
{
    CritSectLock hold(mCritSect);
    // The set is keyed by address, so adding the same image twice keeps one entry.
    mDDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image)
{
    CritSectLock hold(mCritSect);
    mDDImageSet.erase(image);
}

void DDInterface::Remove3DData(MemoryImage* image)
{
    if (mD3DInterface)
        mD3DInterface->RemoveImage(image);
}

platform::Point DDInterface::ScreenOrigin() const
{
    return mHWnd ? mHost.ClientOrigin(*mHWnd) : platform::Point{};
}

bool DDInterface::SetCursorImage(Image* image)
{
    CritSectLock hold(mCritSect);
    if (image == mCursorImage)
        return false;
    // Only the pointer is stored here.
    mCursorImage = image;
    return true;
}

void DDInterface::SetCursorPos(int x, int y)
{
    // The next position is stored before the early return, so a present that is in progress still
    // picks it up.
    mNextCursorX = x;
    mNextCursorY = y;
    // A present in progress draws the cursor at the new place; never wait for it.
    if (mInRedraw)
        return;
    CritSectLock hold(mCritSect);
    // When a background area is saved, the painter moves the cursor. Otherwise the position is
    // taken as current and the cursor is drawn afresh onto the primary surface.
    if (mHasOldCursorArea)
    {
        MoveCursorTo(mPrimarySurface.get(), x, y);
        return;
    }
    mCursorX = x;
    mCursorY = y;
    DrawCursorTo(mPrimarySurface.get(), true);
}

void DDInterface::DrawCursorTo(platform::Surface* surface, bool toScreen)
{
    if (mCursorPainter)
        mCursorPainter->DrawCursorTo(*this, surface, toScreen);
    else
        mHasOldCursorArea = false;
}

void DDInterface::MoveCursorTo(platform::Surface* surface, int x, int y)
{
    if (mCursorPainter)
        mCursorPainter->MoveCursorTo(*this, surface, x, y);
    else
        mHasOldCursorArea = false;
}

void DDInterface::RestoreOldCursorArea(platform::Surface* surface)
{
    if (mCursorPainter)
        mCursorPainter->RestoreOldCursorArea(*this, surface);
    else
        mHasOldCursorArea = false;
}

} // namespace Dudi
