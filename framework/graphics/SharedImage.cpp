/*
 * Reference-counted handles to shared image entries. Each handle raises its entry's mRefCount, and
 * dropping the last count asks the global image host, when one exists, to purge shared images. A
 * handle may also hold an unshared image; GetDDImage prefers it over the shared one, and Release
 * deletes it when mOwnsUnshared is set.
 */
#include "graphics/SharedImage.h"

#include "graphics/DDImage.h"
#include "graphics/ImageHost.h"

namespace Dudi
{

SharedImageRef::SharedImageRef(const SharedImageRef& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage)
{
    if (mSharedImage)
        ++mSharedImage->mRefCount;
}

// sharedImage must not be null, since AssignShared increments through it without a check.
SharedImageRef::SharedImageRef(SharedImage* sharedImage)
{
    AssignShared(sharedImage);
}

SharedImageRef::~SharedImageRef()
{
    Release();
}

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other)
{
    AssignRef(other);
    return *this;
}

SharedImageRef& SharedImageRef::operator=(SharedImage* sharedImage)
{
    AssignShared(sharedImage);
    return *this;
}

// Only the shared entry is taken over here, whereas the copy constructor also copies the unshared
// pointer.
void SharedImageRef::AssignRef(const SharedImageRef& other)
{
    SharedImage* held = other.mSharedImage;
    // Counted before the release, so that a handle of the same entry (or the handle
    // itself) never lets its count touch 0 on the way.
    if (held)
        ++held->mRefCount;
    Release();
    mSharedImage = held;
}

void SharedImageRef::AssignShared(SharedImage* sharedImage)
{
    ++sharedImage->mRefCount;
    Release();
    mSharedImage = sharedImage;
}

// Release clears the unshared pointer too, so any assignment drops an unshared image the handle
// held.
void SharedImageRef::Release()
{
    if (mOwnsUnshared && mUnsharedImage)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    if (mSharedImage)
    {
        // Reaching 0 only requests a purge; the entry is not deleted here.
        if (--mSharedImage->mRefCount == 0 && gImageHost)
            gImageHost->RequestSharedImagePurge();
        mSharedImage = nullptr;
    }
}

DDImage* SharedImageRef::GetDDImage() const
{
    return mUnsharedImage ? mUnsharedImage : GetSharedDDImage();
}

Image* SharedImageRef::GetImage() const
{
    return GetDDImage();
}

DDImage* SharedImageRef::GetSharedDDImage() const
{
    return mSharedImage ? mSharedImage->mImage : nullptr;
}

} // namespace Dudi
