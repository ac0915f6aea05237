// The application as its display sees it (the owner whose settings each set-up reads)
// and as images see it (their host): the set of live images under the display lock,
// the display's pixel layout, dropping and remaking display data around a set-up, the
// screen image that the widgets draw into, and the present of each frame.
#include "DudiAppBase.h"

#include "DisplayLock.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/MemoryImage.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

DisplaySettings DudiAppBase::GetDisplaySettings()
{
    DisplaySettings settings;
    settings.width = mWidth;
    settings.height = mHeight;
    settings.fullScreenBits = mFullScreenBitDepth;
    settings.allowPageFlip = mAllowPageFlip;
    return settings;
}

void DudiAppBase::On3DTestFinished()
{
    mNew3DVerdict = true;
}

void DudiAppBase::RegisterImage(MemoryImage* image)
{
    DisplayLock hold(mDisplay);
    mImageSet.insert(image);
}

void DudiAppBase::UnregisterImage(MemoryImage* image)
{
    DisplayLock hold(mDisplay);
    mImageSet.erase(image);
    ReleaseImage3D(image);
}

void DudiAppBase::ReleaseImage3D(MemoryImage* image)
{
    if (mDisplay)
        mDisplay->Remove3DData(image);
}

const NativeDisplay* DudiAppBase::GetNativeDisplay()
{
    return mDisplay;
}

bool DudiAppBase::RecoverBits(MemoryImage* /*image*/)
{
    // The display's 3-D layer offers no way to read its textures back.
    return false;
}

// Both walks hold the lock too: a screen-mode change may come while the loader thread
// makes images.
void DudiAppBase::ReInitImages()
{
    DisplayLock hold(mDisplay);
    for (MemoryImage* image : mImageSet)
        image->ReInit();
}

void DudiAppBase::DeleteNativeImageData()
{
    DisplayLock hold(mDisplay);
    for (MemoryImage* image : mImageSet)
        image->DeleteNativeData();
}

void DudiAppBase::TakeScreenImage()
{
    DDImage* screen = mDisplay->GetScreenImage();
    // A new surface holds whatever its memory held.
    if (screen)
        mDisplay->ClearSurface(screen->mSurface.get());
    mWidgetManager->mScreenImage = screen;
}

bool DudiAppBase::PresentDisplay(const Rect* area)
{
    return mDisplay && mDisplay->Redraw(area);
}

} // namespace Dudi
