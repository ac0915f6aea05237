// A headless desktop that a test changes while the program runs, as the user or another
// program would: the display can go away, and the desktop's colour depth can change.
#pragma once

#include "platform/video/HeadlessDisplayHost.h"

namespace testing_support
{

class ChangeableDesktop : public platform::HeadlessDisplayHost
{
public:
    using HeadlessDisplayHost::HeadlessDisplayHost;

    bool HasDisplay() const override { return mHasDisplay && HeadlessDisplayHost::HasDisplay(); }
    platform::DesktopInfo Desktop() const override
    {
        platform::DesktopInfo desktop = HeadlessDisplayHost::Desktop();
        if (mDepth != 0)
            desktop.format = platform::PixelFormat::ForDepth(mDepth);
        return desktop;
    }

    bool mHasDisplay = true;
    // Bits per pixel of the desktop from now on; 0 keeps the settings' layout.
    int mDepth = 0;
};

} // namespace testing_support
