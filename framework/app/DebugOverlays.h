// What the application keeps for its developer overlays and the demo playback boxes: the
// system fonts and the small images drawn over the finished frame, made on first use and
// kept until the application goes, and the frame-rate measure.
#pragma once

#include "graphics/DDImage.h"
#include "resources/SysFont.h"

#include <cstdint>
#include <memory>

namespace Dudi
{

struct DebugOverlays
{
    // One font for each overlay: frame rate, pointer position and demo time.
    std::unique_ptr<SysFont> mRateFont;
    std::unique_ptr<SysFont> mPointerFont;
    std::unique_ptr<SysFont> mDemoTimeFont;
    // The frame-rate or pointer image, and the demo time above it.
    std::unique_ptr<DDImage> mImage;
    std::unique_ptr<DDImage> mDemoTimeImage;

    // The frame-rate measure.
    uint32_t mMeasureStart = 0;
    int mFrames = 0;
    int mRate = 0;
    bool mResetRequested = true;
    // When the demo time was last drawn; the first draw comes at once.
    uint32_t mDemoTimeDrawn = 0;
    bool mDemoTimeEverDrawn = false;

    // The jump box and the marker list.
    std::unique_ptr<SysFont> mPromptFont;
};

} // namespace Dudi
