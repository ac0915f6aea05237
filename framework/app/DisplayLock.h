// The display lock while there is a display: the loader thread makes and drops images
// while the primary thread draws and changes the screen mode. Before the display exists
// only the primary thread has images.
#pragma once

#include "core/CritSectLock.h"
#include "graphics/DDInterface.h"

#include <optional>

namespace Dudi
{

class DisplayLock
{
public:
    explicit DisplayLock(DDInterface* display)
    {
        if (display)
            mHold.emplace(display->GetCritSect());
    }

private:
    std::optional<CritSectLock> mHold;
};

} // namespace Dudi
