// What a memory image needs of the application: the registry of live images (so that
// they can drop and rebuild display-dependent data when the display changes), the
// display's pixel layout, the display that surface images belong to, the 3-D side that
// may hold an image's only pixels, and the purge of unreferenced shared images. The
// application implements it; an image without a host registers nowhere, has no display
// and draws in software.
#pragma once

namespace Dudi
{

class DDInterface;
class MemoryImage;
class NativeDisplay;

class ImageHost
{
public:
    virtual ~ImageHost() = default;

    virtual void RegisterImage(MemoryImage* image) = 0;
    virtual void UnregisterImage(MemoryImage* image) = 0;
    // Drops the image's textures.
    virtual void ReleaseImage3D(MemoryImage* image) = 0;
    virtual bool IsHardware3D() const = 0;
    // The display's pixel layout, or null while there is no display.
    virtual const NativeDisplay* GetNativeDisplay() = 0;
    // The display on which new surface images are made; null while there is none.
    virtual DDInterface* GetDDInterface() { return nullptr; }
    // Reads the image's textures back into its ARGB words (which exist when this is
    // called); false when the textures do not hold the current pixels.
    virtual bool RecoverBits(MemoryImage* image) = 0;
    // A shared image lost its last reference: the next purge deletes what is still
    // unreferenced then.
    virtual void RequestSharedImagePurge() = 0;
};

// The application of the process as images see it; null while there is none.
extern ImageHost* gImageHost;

} // namespace Dudi
