#include "graphics/SoftwareCursor.h"

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "platform/video/Surface.h"

namespace Dudi
{

namespace
{
using platform::BltFlags::Wait;

platform::Rect ToPlatform(const Rect& rect)
{
    return platform::Rect{rect.mX, rect.mY, rect.mWidth, rect.mHeight};
}

// Where the cursor square around (x, y) shows: its part inside the presentation
// rectangle, and that part's place inside the square (and so inside the work areas).
struct CursorArea
{
    Rect visible;
    Rect inSquare;
};

CursorArea AreaAt(const DDInterface& display, int x, int y)
{
    const Rect square(x - display.mCursorWidth / 2, y - display.mCursorHeight / 2,
                      display.mCursorWidth, display.mCursorHeight);
    CursorArea area;
    area.visible = square.Intersection(display.mPresentationRect);
    area.inSquare = Rect(area.visible.mX - square.mX, area.visible.mY - square.mY,
                         area.visible.mWidth, area.visible.mHeight);
    return area;
}

Rect Moved(const Rect& rect, const platform::Point& by)
{
    return Rect(rect.mX + by.x, rect.mY + by.y, rect.mWidth, rect.mHeight);
}

// Copies area.visible of the surface into area.inSquare of the work area; when that is
// refused (the square reaches past the surface), once more with the part inside the
// screen. The area keeps what was saved.
bool SaveBackground(platform::Surface& workArea, platform::Surface& surface, CursorArea& area,
                    const Rect& screen)
{
    platform::Rect from = ToPlatform(area.visible);
    platform::Rect to = ToPlatform(area.inSquare);
    if (workArea.Blt(&to, &surface, &from, Wait) == platform::DisplayResult::Ok)
        return true;
    const Rect inside = area.visible.Intersection(screen);
    area.inSquare =
        Rect(area.inSquare.mX + inside.mX - area.visible.mX,
             area.inSquare.mY + inside.mY - area.visible.mY, inside.mWidth, inside.mHeight);
    area.visible = inside;
    from = ToPlatform(area.visible);
    to = ToPlatform(area.inSquare);
    return workArea.Blt(&to, &surface, &from, Wait) == platform::DisplayResult::Ok;
}

void Copy(platform::Surface& dest, const Rect& to, platform::Surface& source, const Rect& from)
{
    const platform::Rect destArea = ToPlatform(to);
    const platform::Rect sourceArea = ToPlatform(from);
    dest.Blt(&destArea, &source, &sourceArea, Wait);
}

// Draws the cursor image into a work area's image with its corner at (x, y).
void DrawInto(DDImage& workArea, Image* cursor, int x, int y)
{
    // The work area's surface is written by blits behind the image's back: whatever the
    // image kept in memory is stale.
    workArea.DeleteAllNonSurfaceData();
    Graphics g(&workArea);
    g.DrawImage(cursor, x, y);
}

Rect Screen(const platform::Surface& primary)
{
    return Rect(0, 0, primary.Width(), primary.Height());
}
} // namespace

void SoftwareCursor::DrawCursorTo(DDInterface& display, platform::Surface* surface, bool toScreen)
{
    Image* cursor = display.mCursorImage;
    if (!cursor || !display.mPrimarySurface || !display.mOldCursorArea || !surface)
    {
        display.mHasOldCursorArea = false;
        return;
    }
    const int cw = display.mCursorWidth;
    const int ch = display.mCursorHeight;
    const int cursorX = display.mCursorX;
    const int cursorY = display.mCursorY;
    CursorArea area = AreaAt(display, cursorX, cursorY);
    if (toScreen)
        area.visible = Moved(area.visible, display.ScreenOrigin());
    display.mHasOldCursorArea =
        SaveBackground(*display.mOldCursorArea, *surface, area, Screen(*display.mPrimarySurface));

    const int cornerX = (cw - cursor->mWidth) / 2;
    const int cornerY = (ch - cursor->mHeight) / 2;
    if (surface == display.mDrawSurface.get() && !display.mIs3D && display.GetScreenImage())
    {
        Graphics g(display.GetScreenImage());
        g.DrawImage(cursor, cornerX - cw / 2 + cursorX, cornerY - ch / 2 + cursorY);
        return;
    }
    if (!display.mNewCursorArea || !display.mNewCursorAreaImage)
        return;
    Copy(*display.mNewCursorArea, area.inSquare, *display.mOldCursorArea, area.inSquare);
    DrawInto(*display.mNewCursorAreaImage, cursor, cornerX, cornerY);
    Copy(*surface, area.visible, *display.mNewCursorArea, area.inSquare);
}

void SoftwareCursor::MoveCursorTo(DDInterface& display, platform::Surface* surface, int x, int y)
{
    Image* cursor = display.mCursorImage;
    if (!cursor || !display.mPrimarySurface || !surface || !display.mOldCursorArea ||
        !display.mNewCursorArea || !display.mOldCursorAreaImage || !display.mNewCursorAreaImage)
    {
        display.mHasOldCursorArea = false;
        return;
    }
    const int cw = display.mCursorWidth;
    const int ch = display.mCursorHeight;
    const int oldX = display.mCursorX;
    const int oldY = display.mCursorY;
    const platform::Point origin = display.ScreenOrigin();
    const CursorArea oldArea = AreaAt(display, oldX, oldY);
    const Rect oldScreen = Moved(oldArea.visible, origin);
    CursorArea newArea = AreaAt(display, x, y);
    newArea.visible = Moved(newArea.visible, origin);

    platform::Surface& oldSave = *display.mOldCursorArea;
    platform::Surface& newSave = *display.mNewCursorArea;
    SaveBackground(newSave, *surface, newArea, Screen(*display.mPrimarySurface));

    const int cornerX = (cw - cursor->mWidth) / 2;
    const int cornerY = (ch - cursor->mHeight) / 2;
    // Where the old cursor covered the new square, the new save takes the true background
    // from the old save, and the old save shows the cursor at its new place.
    const Rect overlap = Rect(0, 0, cw, ch).Intersection(Rect(x - oldX, y - oldY, cw, ch));
    if (overlap.mWidth > 0 && overlap.mHeight > 0)
    {
        Copy(newSave,
             Rect(overlap.mX + oldX - x, overlap.mY + oldY - y, overlap.mWidth, overlap.mHeight),
             oldSave, overlap);
        DrawInto(*display.mOldCursorAreaImage, cursor, cornerX + x - oldX, cornerY + y - oldY);
    }
    Copy(*surface, oldScreen, oldSave, oldArea.inSquare);
    Copy(oldSave, Rect(0, 0, cw, ch), newSave, Rect(0, 0, cw, ch));
    DrawInto(*display.mNewCursorAreaImage, cursor, cornerX, cornerY);
    Copy(*surface, newArea.visible, newSave, newArea.inSquare);
    display.mCursorX = x;
    display.mCursorY = y;
}

void SoftwareCursor::RestoreOldCursorArea(DDInterface& display, platform::Surface* surface)
{
    if (!display.mHasOldCursorArea || !display.mPrimarySurface || !surface ||
        !display.mOldCursorArea)
        return;
    const Rect square(display.mCursorX - display.mCursorWidth / 2,
                      display.mCursorY - display.mCursorHeight / 2, display.mCursorWidth,
                      display.mCursorHeight);
    const Rect shown = square.Intersection(Rect(0, 0, display.mWidth, display.mHeight));
    Copy(*surface, shown, *display.mOldCursorArea,
         Rect(shown.mX - square.mX, shown.mY - square.mY, shown.mWidth, shown.mHeight));
    display.mHasOldCursorArea = false;
}

} // namespace Dudi
