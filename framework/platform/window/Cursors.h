// The mouse cursor over the program's windows: one of the desktop's own cursors, a
// monochrome cursor the program draws, or none. On a desktop these are SDL's cursors
// (a desktop that has no such cursor keeps its current one); headless runs only note
// what would show.
//
// Primary thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct SDL_Cursor;

namespace platform
{

enum class SystemCursor
{
    Arrow,
    IBeam,
    No, // a circle with a slash
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait
};

// A monochrome cursor picture: width x height pixels row by row, each a Pixel; the
// width is a multiple of 8. The hot spot is the pixel that points.
struct CursorPicture
{
    enum Pixel : uint8_t
    {
        Clear = 0,
        White = 1,
        Black = 2
    };
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint8_t> pixels;
};

// A picture as monochrome bit masks, rows of width / 8 bytes with the leftmost pixel in
// the high bit: a mask bit for each pixel drawn, a data bit for each black one. Empty
// when the picture's size does not hold.
struct CursorMasks
{
    std::vector<uint8_t> data;
    std::vector<uint8_t> mask;
};
CursorMasks PackCursorMasks(const CursorPicture& picture);

// A cursor made from a picture; it lives until it is deleted.
class Cursor
{
public:
    virtual ~Cursor() = default;
};

class Cursors
{
public:
    virtual ~Cursors() = default;
    // Null when the desktop cannot make it.
    virtual std::unique_ptr<Cursor> Make(const CursorPicture& picture) = 0;
    virtual void ShowSystem(SystemCursor cursor) = 0;
    // A made cursor; null shows the arrow.
    virtual void Show(const Cursor* cursor) = 0;
    virtual void Hide() = 0;
    // Lets go of the desktop's cursors kept for ShowSystem. The desktop frees every
    // cursor when its last window closes: this, and the deletion of the made cursors,
    // come before that.
    virtual void ReleaseSystemCursors() {}
};

class DesktopCursors : public Cursors
{
public:
    std::unique_ptr<Cursor> Make(const CursorPicture& picture) override;
    void ShowSystem(SystemCursor cursor) override;
    void Show(const Cursor* cursor) override;
    void Hide() override;
    void ReleaseSystemCursors() override;

private:
    std::map<SystemCursor, SDL_Cursor*> mSystemCursors;
};

// Keeps what would show, for runs without a desktop and for tests.
class HeadlessCursors : public Cursors
{
public:
    enum class Kind
    {
        System,
        Made,
        Hidden
    };
    struct Shown
    {
        Kind kind = Kind::System;
        SystemCursor system = SystemCursor::Arrow; // for Kind::System
        const Cursor* made = nullptr;              // for Kind::Made
    };

    std::unique_ptr<Cursor> Make(const CursorPicture& picture) override;
    void ShowSystem(SystemCursor cursor) override;
    void Show(const Cursor* cursor) override;
    void Hide() override;

    Shown Current() const { return mShown; }
    // The pictures of the cursors made so far, in order.
    const std::vector<CursorPicture>& Made() const { return mMade; }

private:
    Shown mShown;
    std::vector<CursorPicture> mMade;
};

// The process's cursors: the desktop's, or headless ones when IsHeadless().
Cursors& GetCursors();
// Installs other cursors (not owned); null restores the default choice.
void SetCursors(Cursors* cursors);

} // namespace platform
