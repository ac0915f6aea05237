// The application's image services: loading an image file into a surface image, the
// map of images shared by file name and variant with their purge, and copying and
// mirroring images.
#include "DudiAppBase.h"

#include "DisplayLock.h"

#include "core/StringHelpers.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "resources/ImageLib.h"

#include <algorithm>

namespace Dudi
{

void DudiAppBase::DeleteExtraImageData()
{
    DisplayLock hold(mDisplay);
    for (MemoryImage* image : mImageSet)
        image->DeleteExtraBuffers();
}

DDImage* DudiAppBase::LoadImageFile(const std::string& fileName, bool commitBits)
{
    // A file that fails to decode gives nullptr.
    const std::unique_ptr<ImageLib::Image> decoded = ImageLib::GetImage(fileName, true);
    if (!decoded)
        return nullptr;
    auto* image = new DDImage();
    image->mFilePath = fileName;
    image->SetBits(decoded->GetBits(), decoded->GetWidth(), decoded->GetHeight(), commitBits);
    return image;
}

SharedImageRef DudiAppBase::AcquireSharedImage(const std::string& fileName,
                                               const std::string& variant, bool* isNew)
{
    // Names and variants are uppercased, so they match regardless of case.
    const std::pair<std::string, std::string> key(StringToUpper(fileName), StringToUpper(variant));
    SharedImageRef ref;
    bool inserted = false;
    {
        DisplayLock hold(mDisplay);
        auto [entry, added] = mSharedImages.try_emplace(key);
        ref = &entry->second;
        inserted = added;
    }
    if (isNew)
        *isNew = inserted;
    if (inserted)
    {
        // Loaded outside the lock; the entry is ours until a later acquisition sees it.
        DDImage* image =
            fileName.empty() || fileName[0] != '!' ? LoadImageFile(fileName, false) : new DDImage();
        DisplayLock hold(mDisplay);
        ref.mSharedImage->mImage = image;
    }
    return ref;
}

void DudiAppBase::RequestSharedImagePurge()
{
    mPurgeSharedImages = true;
}

void DudiAppBase::PurgeSharedImages()
{
    DisplayLock hold(mDisplay);
    // Nothing happens unless a purge was requested. The request is cleared afterwards, so each
    // purge needs a new request.
    if (!mPurgeSharedImages)
        return;
    for (auto entry = mSharedImages.begin(); entry != mSharedImages.end();)
    {
        // Only entries with no references are deleted; images still in use stay.
        if (entry->second.mRefCount == 0)
        {
            delete entry->second.mImage;
            entry = mSharedImages.erase(entry);
        }
        else
        {
            ++entry;
        }
    }
    mPurgeSharedImages = false;
}

// The copy has the rect's size, and the source is drawn shifted so the rect's top-left lands at
// 0,0. A null source gives an image of that size with nothing drawn into it and no attributes
// copied.
DDImage* DudiAppBase::CopyImageRect(const Rect& rect, Image* source)
{
    auto* copy = new DDImage();
    copy->Create(rect.mWidth, rect.mHeight);
    if (!source)
        return copy;
    Graphics g(copy);
    g.DrawImage(source, -rect.mX, -rect.mY);
    copy->CopyAttributes(*source);
    return copy;
}

DDImage* DudiAppBase::DuplicateImage(Image* source)
{
    return CopyImageRect(source ? Rect(0, 0, source->mWidth, source->mHeight) : Rect(), source);
}

void DudiAppBase::FlipImageHorizontally(Image* image)
{
    // Only memory images that have pixel bits are flipped; anything else is left unchanged.
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    if (!memoryImage)
        return;
    uint32_t* bits = memoryImage->GetBits();
    if (!bits)
        return;
    const size_t width = size_t(memoryImage->mWidth);
    for (int32_t y = 0; y < memoryImage->mHeight; ++y)
        std::reverse(bits + size_t(y) * width, bits + size_t(y) * width + width);
    // Tells the image that its pixels changed after the flip.
    memoryImage->BitsChanged();
}

void DudiAppBase::DeleteSharedImages()
{
    DisplayLock hold(mDisplay);
    // The images are deleted, but the entries stay with a null image, unlike in PurgeSharedImages.
    for (auto& [key, entry] : mSharedImages)
    {
        delete entry.mImage;
        entry.mImage = nullptr;
    }
}

} // namespace Dudi
