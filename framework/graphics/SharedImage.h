// Images loaded once and shared by name: the entry of the application's shared-image
// map owns the image and counts the handles that hold it; a SharedImageRef is such a
// counted handle, or holds an image kept outside the map. The counts are plain integers:
// the handles of one entry are copied and released on one thread at a time.
#pragma once

#include <cstdint>

namespace Dudi
{

class DDImage;
class Image;

struct SharedImage
{
    DDImage* mImage = nullptr; // owned by the entry; null until loaded
    int32_t mRefCount = 0;
};

class SharedImageRef
{
public:
    SharedImageRef() = default;
    // Holds the same entry and the same unshared image, never owning the latter.
    SharedImageRef(const SharedImageRef& other);
    // Holds the entry; it must not be null.
    explicit SharedImageRef(SharedImage* sharedImage);
    ~SharedImageRef();

    // Takes the other handle's entry but not its unshared image.
    SharedImageRef& operator=(const SharedImageRef& other);
    SharedImageRef& operator=(SharedImage* sharedImage);
    void AssignRef(const SharedImageRef& other);
    void AssignShared(SharedImage* sharedImage);

    // Deletes an owned unshared image and lets the entry go; an entry left without
    // handles is deleted by the application's next purge unless taken again first.
    void Release();

    // The unshared image when there is one, else the entry's.
    DDImage* GetDDImage() const;
    Image* GetImage() const;
    DDImage* GetSharedDDImage() const;

    SharedImage* mSharedImage = nullptr;
    DDImage* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;
};

} // namespace Dudi
