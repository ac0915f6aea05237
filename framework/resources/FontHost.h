// What image fonts need of the application: the images their descriptors name, loaded
// as display images, and the fatal-error box that shows descriptor errors. The
// application implements it; tests and tools give their own.
#pragma once

#include <string>

namespace Dudi
{

class MemoryImage;

class FontHost
{
public:
    virtual ~FontHost() = default;

    // A new image read from the file, owned by the caller; null when nothing reads.
    virtual MemoryImage* LoadImageFile(const std::string& fileName, bool commitBits) = 0;
    // Shows the text and returns.
    virtual void ShowFatalError(const std::string& text) = 0;
};

} // namespace Dudi
