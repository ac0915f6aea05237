// The display owner of the benchmarks' displays: a 1024 x 768 logical screen, never in a
// modal box; and the headless desktop they run on.
#pragma once

#include "graphics/DisplayOwner.h"
#include "platform/video/HeadlessDisplayHost.h"

namespace bench
{

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class BenchOwner : public Dudi::DisplayOwner
{
public:
    Dudi::DisplaySettings GetDisplaySettings() override
    {
        Dudi::DisplaySettings settings;
        settings.width = kScreenWidth;
        settings.height = kScreenHeight;
        return settings;
    }
    bool IsInModalPopup() override { return false; }
    void SetScreenBounds(const Dudi::Rect&) override {}
    void On3DTestFinished() override {}
};

// A 1280 x 1024 32-bit desktop that keeps only the last frame presented.
inline platform::HeadlessDisplayHost::Settings Desktop()
{
    platform::HeadlessDisplayHost::Settings settings;
    settings.desktopWidth = 1280;
    settings.desktopHeight = 1024;
    settings.desktopFormat = platform::PixelFormat::Xrgb8888();
    settings.framesKept = 1;
    return settings;
}

} // namespace bench
