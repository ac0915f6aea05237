// The display owner of the benchmarks' displays: a 1024 x 768 logical screen, never in a
// modal box.
#pragma once

#include "graphics/DisplayOwner.h"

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

} // namespace bench
