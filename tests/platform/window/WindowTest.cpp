#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace
{

TEST(Window, KeepsItsPlaceSizeAndStateAsItIsChanged)
{
    auto window = platform::Window::Create("First", 120, 90, 40, 30, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::Window::FromId(window->Id()), window.get());
    EXPECT_EQ(window->ClientRect(), (platform::Rect{40, 30, 120, 90}));
    EXPECT_FALSE(window->IsVisible());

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

    ASSERT_TRUE(window->SetFullScreen(true));
    EXPECT_TRUE(window->IsFullScreen());
    ASSERT_TRUE(window->SetFullScreen(false));
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->ClientRect().width, 120);

    const uint32_t id = window->Id();
    window.reset();
    EXPECT_EQ(platform::Window::FromId(id), nullptr);
}

} // namespace
