/*
 * Tests the platform window: its place, size, title and states as they are changed, its lookup by
 * id, and how it shows frames through its surface when no graphics card is used. One helper reads
 * the window's surface back as 0xRRGGBB and another builds the expected client picture by sampling
 * the frame at each pixel's centre. The two are compared pixel for pixel after each ShowFrame,
 * alongside the window's upload and draw counters.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{

TEST(Window, KeepsItsPlaceSizeAndStateAsItIsChanged)
{
    // Arguments go title, width, height, x, y, then shown; the expected ClientRect {40, 30, 120,
    // 90} pins that order.
    auto window = platform::Window::Create("First", 120, 90, 40, 30, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::Window::FromId(window->Id()), window.get());
    EXPECT_EQ(window->ClientRect(), (platform::Rect{40, 30, 120, 90}));
    EXPECT_FALSE(window->IsVisible());

    // The title is given as UTF-8 bytes and must come back byte for byte.
    window->SetTitle("Caf\xC3\xA9");
    EXPECT_EQ(window->Title(), "Caf\xC3\xA9");
    window->Move(70, 55);
    EXPECT_EQ(window->ClientOrigin(), (platform::Point{70, 55}));
    window->Show();
    EXPECT_TRUE(window->IsVisible());
    window->Minimize();
    EXPECT_TRUE(window->IsMinimized());
    window->Restore();
    EXPECT_FALSE(window->IsMinimized());

    // Leaving full screen gives back the 120-wide client area held before.
    ASSERT_TRUE(window->SetFullScreen(true));
    EXPECT_TRUE(window->IsFullScreen());
    ASSERT_TRUE(window->SetFullScreen(false));
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->ClientRect().width, 120);

    const uint32_t id = window->Id();
    // Once the window is destroyed, its id no longer finds it.
    window.reset();
    EXPECT_EQ(platform::Window::FromId(id), nullptr);
}

// What the window's surface holds, as 0xRRGGBB.
std::vector<uint32_t> SurfacePixels(const platform::Window& window)
{
    // Reads four bytes per pixel at pitch-sized row steps, so a 32-bit surface is assumed; with no
    // surface the vector comes back empty and fails any comparison.
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(window.Id()));
    std::vector<uint32_t> pixels;
    if (!surface)
        return pixels;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
        {
            Uint8 r, g, b;
            Uint32 value;
            std::memcpy(&value,
                        static_cast<const uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch +
                            x * 4,
                        4);
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            pixels.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
        }
    return pixels;
}

// A client area showing the 64 x 48 frame at place, each client pixel taking the frame
// pixel under its centre, and black around it.
std::vector<uint32_t> Scaled(const std::vector<uint32_t>& frame, int clientWidth,
                             int clientHeight, const platform::Rect& place)
{
    // Black everywhere first; only the placed rectangle is overwritten.
    std::vector<uint32_t> client(size_t(clientWidth) * size_t(clientHeight), 0);
    // With place height 60, client row 0 reads frame row 1 * 48 / 120 = 0 and row 59 reads 119 *
    // 48 / 120 = 47, the last; the 64 x 48 frame size is fixed here.
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x)
            client[size_t(place.y + y) * size_t(clientWidth) + size_t(place.x + x)] =
                frame[size_t((2 * y + 1) * 48 / (2 * place.height)) * 64 +
                      size_t((2 * x + 1) * 64 / (2 * place.width))] &
                0xFFFFFF;
    return client;
}

// Without a graphics card (here SDL's software renderer on the dummy driver), frames go
// through the window's surface: scaled into it with bars, only the changed part sent on,
// an unchanged frame not drawn, and a window of a new size drawn whole again.
TEST(Window, ShowsFramesThroughItsSurfaceWithoutAGraphicsCard)
{
    // An 80 x 64 client with a 64 x 48 frame: scale 80 / 64 = 1.25 makes the frame 80 x 60,
    // leaving bars of 2 rows above and below, hence Rect{0, 2, 80, 60}.
    auto window = platform::Window::Create("Surface", 80, 64, 10, 10, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Path(), platform::PresentPath::Surface);
    EXPECT_EQ(window->Renderer(), nullptr);

    std::vector<uint32_t> frame(64 * 48);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    // An empty change rect is passed, yet a new window gets the whole frame uploaded.
    ASSERT_TRUE(window->ShowFrame(frame.data(), 64, 48, platform::Rect{}));
    EXPECT_EQ(window->LastUpload(), (platform::Rect{0, 0, 64, 48})) << "a new window";
    EXPECT_EQ(SurfacePixels(*window), Scaled(frame, 80, 64, platform::Rect{0, 2, 80, 60}));

    for (int y = 20; y < 23; ++y)
        for (int x = 5; x < 9; ++x)
            frame[size_t(y) * 64 + size_t(x)] = 0xFF123456u;
    ASSERT_TRUE(window->ShowFrame(frame.data(), 64, 48, platform::Rect{5, 20, 4, 3}));
    // Only the rectangle marked as changed is sent on.
    EXPECT_EQ(window->LastUpload(), (platform::Rect{5, 20, 4, 3}));
    EXPECT_EQ(SurfacePixels(*window), Scaled(frame, 80, 64, platform::Rect{0, 2, 80, 60}));

    const uint64_t drawn = window->FramesDrawn();
    ASSERT_TRUE(window->ShowFrame(frame.data(), 64, 48, platform::Rect{}));
    // The same frame with an empty change rect is not drawn, so the count stays.
    EXPECT_EQ(window->FramesDrawn(), drawn);

    ASSERT_TRUE(window->SetFullScreen(true));
    const platform::Rect desktop = window->ClientRect();
    ASSERT_TRUE(window->ShowFrame(frame.data(), 64, 48, platform::Rect{}));
    // The window's new size forces a redraw although the frame did not change.
    EXPECT_EQ(window->FramesDrawn(), drawn + 1);
    // Fits the 4:3 frame: on 1920 x 1080, 1080 * 64 / 48 = 1440 fits, so the frame is 1440 x 1080
    // centred at x 240; when it does not fit, the width is the desktop's and the height follows
    // from it.
    const int width = desktop.height * 64 / 48 <= desktop.width ? desktop.height * 64 / 48
                                                                : desktop.width;
    const int height = width == desktop.width ? desktop.width * 48 / 64 : desktop.height;
    EXPECT_EQ(SurfacePixels(*window),
              Scaled(frame, desktop.width, desktop.height,
                     platform::Rect{(desktop.width - width) / 2, (desktop.height - height) / 2,
                                    width, height}));
}

} // namespace
