// A click on a framed window that does not have the focus, on a desktop whose window
// manager (openbox) gives a window the focus when it is clicked: the window takes the
// focus and the click too, press and release, as a window of the desktop the framework
// was made for does. The focus and the press reach the program in one breath, since the
// window manager passes the press on only once it has moved the focus.
#include "E2eSupport.h"
#include "WindowManagerDesktop.h"
#include "XScreen.h"

#include "platform/window/MessageSource.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

namespace Msg = platform::WindowMessage;

class FocusClick : public WindowManagerDesktop
{
protected:
    // Takes in every message that waits; which of them were the window's left-button
    // messages.
    void TakeMessages(const platform::Window& window, std::vector<uint32_t>& buttons)
    {
        platform::Message message;
        while (mMessages.Next(message))
        {
            if (message.window == &window &&
                (message.message == Msg::LButtonDown || message.message == Msg::LButtonUp))
                buttons.push_back(message.message);
        }
    }

    platform::MessageSource mMessages;
};

TEST_F(FocusClick, AClickThatGivesAWindowTheFocusReachesIt)
{
    const auto clicked = platform::Window::Create("Clicked", 300, 200, 100, 100, true);
    const auto other = platform::Window::Create("Other", 300, 200, 600, 100, true);
    ASSERT_NE(clicked, nullptr);
    ASSERT_NE(other, nullptr);
    const unsigned long clickedId = ShownFramedWindow("Clicked");
    const unsigned long otherId = ShownFramedWindow("Other");
    ASSERT_NE(clickedId, 0u);
    ASSERT_NE(otherId, 0u);
    Xdotool({"windowactivate", std::to_string(otherId)});
    std::vector<uint32_t> buttons;
    ASSERT_TRUE(e2e::Within10Seconds(
        [&]
        {
            TakeMessages(*clicked, buttons);
            return screen.FocusedWindow() == otherId;
        }));

    Xdotool({"mousemove", "250", "200", "click", "1"});
    EXPECT_TRUE(e2e::Within10Seconds(
        [&]
        {
            TakeMessages(*clicked, buttons);
            return buttons.size() >= 2;
        }))
        << buttons.size() << " button messages";
    EXPECT_EQ(buttons, (std::vector<uint32_t>{Msg::LButtonDown, Msg::LButtonUp}));
    EXPECT_EQ(screen.FocusedWindow(), clickedId);
}

} // namespace
