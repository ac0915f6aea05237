#include "platform/window/Clipboard.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace
{

TEST(Clipboard, GivesBackTheTextItWasGiven)
{
    // The clipboard belongs to the video system, which a window starts.
    auto window = platform::Window::Create("Clipboard", 64, 48, 0, 0, false);
    ASSERT_NE(window, nullptr);
    for (const std::string text : {"plain", "Caf\xC3\xA9 \xE2\x98\x83", ""})
    {
        ASSERT_TRUE(platform::SetClipboardText(text));
        EXPECT_EQ(platform::GetClipboardText(), text);
    }
}

} // namespace
