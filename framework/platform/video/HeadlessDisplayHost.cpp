/*
 * Implements the headless host: most answers come straight from its Settings, and it records the
 * mode set. Each Present copies the given area of the screen surface into an ARGB frame kept in a
 * bounded deque. One mutex guards the mode, the frames and the present count, since Present may
 * run on any thread. WritePng turns a frame into packed RGB rows and hands them to libpng.
 */
#include "HeadlessDisplayHost.h"

#include "Surface.h"
#include "platform/files/FileOpen.h"
#include "platform/window/Window.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace platform
{

DesktopInfo HeadlessDisplayHost::Desktop() const
{
    return DesktopInfo{mSettings.desktopWidth, mSettings.desktopHeight, mSettings.desktopFormat,
                       mSettings.refreshRate, mSettings.workArea};
}

Point HeadlessDisplayHost::ClientOrigin(const Window& window) const
{
    // A full-screen window's client area starts at the desktop's corner.
    return window.IsFullScreen() ? Point{} : mSettings.windowOrigin;
}

bool HeadlessDisplayHost::SetDisplayMode(const DisplayMode& mode)
{
    // A refused change leaves the recorded mode untouched.
    if (!mSettings.allowsModeChange)
        return false;
    std::lock_guard<std::mutex> hold(mLock);
    mMode = mode;
    return true;
}

void HeadlessDisplayHost::RestoreDisplayMode()
{
    std::lock_guard<std::mutex> hold(mLock);
    mMode.reset();
}

std::optional<DisplayMode> HeadlessDisplayHost::CurrentMode() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mMode;
}

void HeadlessDisplayHost::Present(const Window*, const Surface& screen, const Rect& area)
{
    DisplayFrame frame;
    frame.width = area.width;
    frame.height = area.height;
    frame.pixels.resize(size_t(area.width) * size_t(area.height));
    // A failed read drops the frame and does not count the present.
    if (screen.ReadArgb(area, frame.pixels.data(), area.width) != DisplayResult::Ok)
        return;
    std::lock_guard<std::mutex> hold(mLock);
    mFrames.push_back(std::move(frame));
    // With framesKept 16, the 17th frame pushes out the oldest; with 0, no frames are kept but
    // presents are still counted.
    while (mFrames.size() > mSettings.framesKept)
        mFrames.pop_front();
    ++mPresents;
}

size_t HeadlessDisplayHost::PresentCount() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mPresents;
}

DisplayFrame HeadlessDisplayHost::LastFrame() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mFrames.empty() ? DisplayFrame{} : mFrames.back();
}

std::deque<DisplayFrame> HeadlessDisplayHost::Frames() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mFrames;
}

namespace
{
// libpng reports errors by jumping back here; nothing between the jump and its target
// owns memory, so nothing is skipped on the way.
bool WriteRows(FILE* file, png_bytep* rows, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any later error; the struct is destroyed whether or not info was
    // created.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool HeadlessDisplayHost::WritePng(const DisplayFrame& frame, const std::string& path)
{
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    // 3 bytes per pixel: a 640-pixel row takes 1920 bytes.
    const size_t rowBytes = size_t(frame.width) * 3;
    std::vector<png_byte> rgb(rowBytes * size_t(frame.height));
    std::vector<png_bytep> rows(size_t(frame.height));
    for (int y = 0; y < frame.height; ++y)
    {
        rows[size_t(y)] = rgb.data() + rowBytes * size_t(y);
        for (int x = 0; x < frame.width; ++x)
        {
            const uint32_t pixel = frame.At(x, y);
            png_bytep out = rows[size_t(y)] + size_t(x) * 3;
            // The alpha byte is dropped: 0xFF112233 becomes the bytes 11 22 33.
            out[0] = png_byte(pixel >> 16);
            out[1] = png_byte(pixel >> 8);
            out[2] = png_byte(pixel);
        }
    }
    FILE* file = OpenFile(path, "wb");
    if (!file)
        return false;
    const bool written = WriteRows(file, rows.data(), frame.width, frame.height);
    // The file is closed even when writing failed, and a failed close also reports false.
    return std::fclose(file) == 0 && written;
}

} // namespace platform
