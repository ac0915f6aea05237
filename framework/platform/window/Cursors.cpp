/*
 * Puts the cursor interface onto SDL for desktop runs, and onto plain records for headless runs
 * and tests. DesktopCursors packs each picture into SDL's monochrome masks and wraps the SDL
 * cursor in an SdlCursor, which frees it on deletion. It creates each system cursor the first time
 * that kind is shown and keeps it in a map until ReleaseSystemCursors. Each desktop call that
 * reaches SDL's cursor functions is skipped while SDL's video is not started. HeadlessCursors only
 * records the last thing shown and every picture made. GetCursors hands out an installed set if
 * there is one, else the headless or desktop set by IsHeadless.
 */
#include "Cursors.h"

#include "platform/system/Headless.h"

#include <SDL.h>

namespace platform
{

namespace
{
// Set by SetCursors and not owned; while it is non-null it wins over both built-in sets.
Cursors* gInstalled = nullptr;

// Owns its SDL cursor: deleting the Cursor frees it, so made cursors must be deleted while SDL
// still holds them.
class SdlCursor : public Cursor
{
public:
    explicit SdlCursor(SDL_Cursor* cursor) : mCursor(cursor) {}
    ~SdlCursor() override { SDL_FreeCursor(mCursor); }
    SDL_Cursor* Get() const { return mCursor; }

private:
    SDL_Cursor* mCursor;
};

// Arrow, and any value not listed, falls to SDL's arrow.
SDL_SystemCursor SdlSystemCursor(SystemCursor cursor)
{
    switch (cursor)
    {
    case SystemCursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::No:
        return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::SizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::SizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::Arrow:
        break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// Each desktop method asks this first, because SDL's cursor functions need the video subsystem
// started.
bool VideoReady()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void ShowSdlCursor(SDL_Cursor* cursor)
{
    // A desktop without the cursor keeps the one it shows.
    if (cursor)
        SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}
} // namespace

// Black sets both the mask bit and the data bit, White only the mask bit, Clear neither. With
// width 16, pixel x = 9 lands in byte 1 of its row as bit 0x80 >> 1 = 0x40. A width that is not a
// multiple of 8, or a pixel count other than width x height, gives empty masks.
CursorMasks PackCursorMasks(const CursorPicture& picture)
{
    CursorMasks masks;
    if (picture.width <= 0 || picture.height <= 0 || picture.width % 8 != 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
        return masks;
    const size_t rowBytes = size_t(picture.width) / 8;
    masks.data.assign(rowBytes * size_t(picture.height), 0);
    masks.mask.assign(masks.data.size(), 0);
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t pixel = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            const size_t byte = size_t(y) * rowBytes + size_t(x) / 8;
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            if (pixel != CursorPicture::Clear)
                masks.mask[byte] |= bit;
            if (pixel == CursorPicture::Black)
                masks.data[byte] |= bit;
        }
    }
    return masks;
}

std::unique_ptr<Cursor> DesktopCursors::Make(const CursorPicture& picture)
{
    const CursorMasks masks = PackCursorMasks(picture);
    // Empty masks mean the picture's size did not hold.
    if (!VideoReady() || masks.mask.empty())
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateCursor(masks.data.data(), masks.mask.data(), picture.width,
                                          picture.height, picture.hotX, picture.hotY);
    if (!cursor)
        return nullptr;
    return std::make_unique<SdlCursor>(cursor);
}

void DesktopCursors::ShowSystem(SystemCursor cursor)
{
    if (!VideoReady())
        return;
    // A null from SDL_CreateSystemCursor is cached too, so it is not retried; showing it then only
    // makes the cursor visible.
    auto found = mSystemCursors.find(cursor);
    if (found == mSystemCursors.end())
        found =
            mSystemCursors.emplace(cursor, SDL_CreateSystemCursor(SdlSystemCursor(cursor))).first;
    ShowSdlCursor(found->second);
}

void DesktopCursors::ReleaseSystemCursors()
{
    // With video stopped nothing is freed, but the map is emptied either way, so the next
    // ShowSystem creates its cursors anew.
    if (VideoReady())
    {
        for (const auto& [which, cursor] : mSystemCursors)
        {
            if (cursor)
                SDL_FreeCursor(cursor);
        }
    }
    mSystemCursors.clear();
}

void DesktopCursors::Show(const Cursor* cursor)
{
    // Null, or a cursor this class did not make, shows the arrow.
    const auto* sdl = dynamic_cast<const SdlCursor*>(cursor);
    if (!sdl)
    {
        ShowSystem(SystemCursor::Arrow);
        return;
    }
    if (VideoReady())
        ShowSdlCursor(sdl->Get());
}

void DesktopCursors::Hide()
{
    if (VideoReady())
        SDL_ShowCursor(SDL_DISABLE);
}

std::unique_ptr<Cursor> HeadlessCursors::Make(const CursorPicture& picture)
{
    mMade.push_back(picture);
    // The plain Cursor carries nothing; only its address is recorded by Show.
    return std::make_unique<Cursor>();
}

void HeadlessCursors::ShowSystem(SystemCursor cursor)
{
    mShown = Shown{Kind::System, cursor, nullptr};
}

void HeadlessCursors::Show(const Cursor* cursor)
{
    // Null resets to the default Shown, which is the system arrow, as the desktop does.
    mShown = cursor ? Shown{Kind::Made, SystemCursor::Arrow, cursor} : Shown{};
}

void HeadlessCursors::Hide()
{
    mShown = Shown{Kind::Hidden, SystemCursor::Arrow, nullptr};
}

Cursors& GetCursors()
{
    if (gInstalled)
        return *gInstalled;
    // Never destroyed: an application object that lives until the program's exit lets go
    // of its cursors after every function-local static has gone.
    static Cursors& desktop = *new DesktopCursors;
    static Cursors& headless = *new HeadlessCursors;
    // IsHeadless is asked on every call; both built-in sets exist after the first call.
    if (IsHeadless())
        return headless;
    return desktop;
}

void SetCursors(Cursors* cursors)
{
    gInstalled = cursors;
}

} // namespace platform
