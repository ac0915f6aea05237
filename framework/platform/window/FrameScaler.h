// Scales a frame into a window's client area the way SDL's renderer shows it with a
// logical size: as large as fits with the frame's proportions, centred, each window
// pixel taking the frame pixel under its centre. A changed part of the frame is scaled
// alone into exactly the window pixels that the whole frame would give them, so that
// partial updates never leave a seam.
#pragma once

#include "platform/video/Rect.h"

#include <cstdint>
#include <vector>

namespace platform
{

class FrameScaler
{
public:
    // A frame of frameWidth x frameHeight in a client area of clientWidth x clientHeight.
    void Fit(int frameWidth, int frameHeight, int clientWidth, int clientHeight);

    // Where the frame lies in the client area; the rest of it is bars.
    Rect Placement() const { return mPlacement; }
    // The client pixels that show the part of the frame; empty when none does (a
    // shrunken frame leaves some of its pixels out).
    Rect ClientArea(const Rect& frameArea) const;
    // Writes the client pixels of area (client coordinates, inside the placement) from
    // the ARGB frame (its width pixels a row) as 32-bit pixels, or'ing alpha into each,
    // to out: area's top-left pixel, pitch bytes a row.
    void Scale(const uint32_t* frame, const Rect& area, uint8_t* out, int pitch,
               uint32_t alpha) const;

private:
    int mFrameWidth = 0;
    Rect mPlacement;
    // The frame column and row under each client column and row of the placement.
    std::vector<int> mColumns;
    std::vector<int> mRows;
};

} // namespace platform
