// The drawing steps of the display's software cursor: saving the background under the
// cursor square on a surface, drawing the cursor there, moving it and putting the
// background back. The display calls them with its lock held and keeps the cursor's
// state (position, image, the two work-area surfaces) for them.
#pragma once

namespace platform
{
class Surface;
}

namespace Dudi
{

class DDInterface;

class CursorPainter
{
public:
    virtual ~CursorPainter() = default;

    // Saves the background under the cursor square at the display's cursor position and
    // draws the cursor there; toScreen: the surface is addressed in screen coordinates.
    virtual void DrawCursorTo(DDInterface& display, platform::Surface* surface, bool toScreen) = 0;
    // Moves the drawn cursor to (x, y), screen coordinates, without a frame between.
    virtual void MoveCursorTo(DDInterface& display, platform::Surface* surface, int x, int y) = 0;
    // Puts the saved background back (draw-buffer coordinates).
    virtual void RestoreOldCursorArea(DDInterface& display, platform::Surface* surface) = 0;
};

} // namespace Dudi
