// A help bubble over the tutorial's board in the game's real window on an X server (run
// under Xvfb): the game runs in this process, the screen is read back from the server,
// the bubble's picture is found where the bubble stands, and the screen is kept as a
// picture under "artefacts/" of the build folder.
#include "E2eSupport.h"
#include "XScreen.h"

#include "../game/screens/GameRun.h"

#include "game/boards/CSimpleBoard.h"
#include "game/screens/CHelpDialog.h"

#include "core/AppDataFolder.h"
#include "graphics/MemoryImage.h"
#include "resources/ImageLib.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Dudi;
using testing_support::ChildProcess;

constexpr const char* kTitle = "Azure Shoal Bazaar";

// Channels within a few steps of each other: the window's pixels went through the
// display's conversion.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
    {
        const int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (difference > 4 || difference < -4)
            return false;
    }
    return true;
}

// The bubble picture's opaque pixels where the bubble stands on the screen, and how many
// of them show unchanged there.
struct BubbleOnScreen
{
    int opaque = 0;
    int shown = 0;
    // Most show unchanged; the bubble's text covers the rest.
    bool FullyShown() const { return opaque > 0 && shown > opaque / 2; }
};

BubbleOnScreen Seen(MemoryImage& image, int left, int top, const std::vector<uint32_t>& pixels,
                    const platform::Rect& window)
{
    BubbleOnScreen seen;
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const uint32_t source = bits[y * image.GetWidth() + x];
            const int sx = left + x;
            const int sy = top + y;
            if ((source >> 24) != 0xFF || sx < 0 || sy < 0 || sx >= window.width ||
                sy >= window.height)
                continue;
            ++seen.opaque;
            if (Near(source, pixels[size_t(sy) * size_t(window.width) + size_t(sx)]))
                ++seen.shown;
        }
    }
    return seen;
}

TEST(HelpBubbleScreen, TheTutorialsFirstBubbleStandsOverTheBoard)
{
    XScreen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    std::filesystem::remove(GetAppDataFolder() + "data.dat");
    game_testing::GameRun run;
    ASSERT_TRUE(run.StartWithProfileDuringLogos(L"Ann"));
    // Without a window manager nobody hands the window the focus; the game plays only
    // with it.
    testing_support::TempFolder scratch;
    ChildProcess focus(
        {XDOTOOL_PROGRAM, "search", "--sync", "--name", kTitle, "windowfocus", "--sync"},
        scratch.Path() + "xdotool.txt");
    ASSERT_TRUE(focus.Started());
    ASSERT_EQ(focus.Wait(10000), 0) << e2e::Slurp(scratch.Path() + "xdotool.txt");
    for (int i = 0; i < 300 && !run.app.mActive; ++i)
    {
        // The window's messages, which the test's updates leave waiting.
        while (run.app.InputPass())
        {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(run.app.mActive);
    auto* board = dynamic_cast<CSimpleBoard*>(run.OpenLevel("data/configs/level_0.xml", true));
    ASSERT_NE(board, nullptr);
    // The tutorial's pages come first.
    ASSERT_TRUE(run.ClickThroughPages([&] { return board->GetPages() != nullptr; }) >= 0);
    CHelpDialog* bubble = nullptr;
    ASSERT_TRUE(run.UpdateUntil(
        [&]
        {
            bubble = dynamic_cast<CHelpDialog*>(run.app.FindDialog(DialogId::Help));
            return bubble != nullptr;
        },
        2000))
        << "active " << run.app.mActive << " play time " << board->GetPlayTime() << " slide "
        << board->GetSlideOffsetValue();
    // Past its opening zoom the bubble draws itself.
    ASSERT_TRUE(run.UpdateUntil([&] { return bubble->GetTimer() > CGameDialog::kCloseDuration; },
                                200));
    auto* image = dynamic_cast<MemoryImage*>(bubble->mComponentImage);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(bubble->mWidth, image->GetWidth()) << "drawn at the window's own scale";

    // A frame drawn sooner after the last one than the display refreshes reaches the
    // window at the loop's next input pass; so the screen is read until it shows the
    // bubble as a player sees it, for ten seconds at most.
    std::vector<platform::Rect> windows;
    std::vector<uint32_t> pixels;
    BubbleOnScreen seen;
    for (int i = 0; i < 250 && !seen.FullyShown(); ++i)
    {
        run.Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        run.app.Settle();
        windows = screen.ShownWindows(kTitle);
        if (windows.size() != 1)
            continue;
        pixels = screen.Read(windows[0]);
        if (pixels.size() == size_t(windows[0].width) * size_t(windows[0].height))
            seen = Seen(*image, bubble->mX, bubble->mY, pixels, windows[0]);
    }
    ASSERT_EQ(windows.size(), 1u);
    const platform::Rect window = windows[0];
    ASSERT_EQ(pixels.size(), size_t(window.width) * size_t(window.height));

    ImageLib::Image picture;
    ASSERT_TRUE(picture.Create(window.width, window.height));
    for (size_t i = 0; i < pixels.size(); ++i)
        picture.mBits[i] = pixels[i] | 0xFF000000u;
    const std::string folder = std::string(DUDI_GAME_FOLDER) + "artefacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(ImageLib::WritePNGImage(folder + "/help_bubble.png", picture));

    ASSERT_GT(seen.opaque, 1000);
    EXPECT_TRUE(seen.FullyShown()) << seen.shown << " of " << seen.opaque;
    EXPECT_TRUE(board->IsPaused());
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
