// The display's own cursor: the cursor image centred on the mouse inside a square of the
// display's cursor size, drawn into each presented frame and moved on the screen between
// presents. Two work-area surfaces of the square's size hold the background under the
// cursor and a scratch copy in which the cursor is composed, so that a move never shows
// a frame without the cursor and never leaves a trail.
#pragma once

#include "graphics/CursorPainter.h"

namespace Dudi
{

class SoftwareCursor : public CursorPainter
{
public:
    void DrawCursorTo(DDInterface& display, platform::Surface* surface, bool toScreen) override;
    void MoveCursorTo(DDInterface& display, platform::Surface* surface, int x, int y) override;
    void RestoreOldCursorArea(DDInterface& display, platform::Surface* surface) override;
};

} // namespace Dudi
