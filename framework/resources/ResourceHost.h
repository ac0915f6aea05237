// What the resource manager needs of the application while it loads a group: shared
// images by file name and variant, single image files and the fatal-error box (as the
// host of image fonts), the sound manager whose slots hold the group's sounds, and
// whether drawing is 3-D (some manifest options depend on it). The application
// implements it; tests give their own.
#pragma once

#include "FontHost.h"
#include "graphics/SharedImage.h"

#include <string>

namespace Dudi
{

class SoundManager;

class ResourceHost : public FontHost
{
public:
    // The shared image of the file name and variant, loaded at its first acquisition;
    // isNew, when given, tells whether this acquisition loaded it. The reference holds
    // no image when the file does not read.
    virtual SharedImageRef AcquireSharedImage(const std::string& fileName,
                                              const std::string& variant, bool* isNew) = 0;
    // Null while there is none.
    virtual SoundManager* GetSoundManager() = 0;
    virtual bool IsHardware3D() const = 0;
};

} // namespace Dudi
