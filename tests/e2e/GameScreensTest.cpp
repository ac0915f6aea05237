// The game in this process in its own window on an X server (run under Xvfb): the first
// level's comic strip and the results sheet after a win, read back from the server,
// checked for what they must show and kept as pictures under "artefacts/" of the build
// folder.
#include "XScreen.h"

#include "../game/screens/GameRun.h"

#include "game/base/UIScale.h"
#include "game/boards/CSimpleBoard.h"
#include "game/comics/CComicsPlayer.h"
#include "game/effects/CFadeOverlay.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CStatsDialog.h"
#include "game/screens/GameBoardContext.h"
#include "game/screens/GameFlow.h"

#include "resources/ImageLib.h"
#include "support/PrivateFolders.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace
{

constexpr const char* kTitle = "Azure Shoal Bazaar";

class GameScreens : public testing::Test
{
protected:
    GameScreens() : mRun(SharedRun()) {}

    // Never destroyed: at the program's exit the desktop's libraries that the game would
    // shut down are going already.
    static game_testing::GameRun& SharedRun()
    {
        static game_testing::GameRun& run = *new game_testing::GameRun(DUDI_GAME_FOLDER);
        return run;
    }

    bool WindowShown()
    {
        for (int i = 0; i < 500; ++i)
        {
            mRun.app.Settle();
            if (mScreen.ShownWindows(kTitle).size() == 1)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Draws the game, waits for the server to show it, and keeps the picture.
    std::vector<uint32_t> Screenshot(const std::string& name)
    {
        const std::vector<platform::Rect> windows = mScreen.ShownWindows(kTitle);
        if (windows.size() != 1)
            return {};
        for (int i = 0; i < 20; ++i)
        {
            mRun.Draw();
            mRun.app.Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::vector<uint32_t> pixels = mScreen.Read(windows[0]);
        if (pixels.size() != 1024u * 768u)
            return {};
        Dudi::ImageLib::Image picture;
        picture.Create(windows[0].width, windows[0].height);
        for (size_t i = 0; i < pixels.size(); ++i)
            picture.mBits[i] = pixels[i] | 0xFF000000u;
        std::filesystem::create_directories(ARTEFACT_FOLDER);
        EXPECT_TRUE(Dudi::ImageLib::WritePNGImage(
            std::string(ARTEFACT_FOLDER) + "/" + name + ".png", picture));
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[size_t(x) + size_t(y) * 1024];
    }
    // Pixels of the area whose every channel passes the test.
    template <typename Test>
    static int PixelsWhere(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1,
                           Test channelTest)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint32_t p = At(pixels, x, y);
                count += channelTest(p >> 16 & 0xFF) && channelTest(p >> 8 & 0xFF) &&
                         channelTest(p & 0xFF);
            }
        return count;
    }
    // Pixels of the area darker than the value in every channel.
    static int DarkPixels(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1,
                          uint32_t below)
    {
        return PixelsWhere(pixels, x0, y0, x1, y1, [below](uint32_t c) { return c < below; });
    }

    XScreen mScreen;
    game_testing::GameRun& mRun;
};

TEST_F(GameScreens, TheFirstLevelsComicAndTheResultsSheet)
{
    ASSERT_TRUE(mScreen.IsOpen()) << "no X server: run under xvfb-run";
    Dudi::GameApp& app = mRun.app;
    ASSERT_TRUE(mRun.StartWithProfile(L"Ann"));
    app.ShowMainWindow();
    ASSERT_TRUE(WindowShown());

    ASSERT_NE(mRun.OpenLevel("data/configs/level_1.xml", true), nullptr);
    auto* board = dynamic_cast<Dudi::CSimpleBoard*>(app.GetBoard());
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetComic(), nullptr);
    // The first phrase is typed out, and the fade of the start is over.
    ASSERT_TRUE(mRun.UpdateUntil([&] { return board->GetComic()->IsWaiting(); }, 1000))
        << "active " << app.mActive << " minimised " << app.mMinimized << " phrase "
        << board->GetComic()->GetPhraseIndex();
    mRun.Updates(100);
    ASSERT_NE(board->GetComic(), nullptr);

    const std::vector<uint32_t> comic = Screenshot("comic_strip");
    ASSERT_EQ(1024u * 768u, comic.size());
    // Dark letters of the phrase on the light speech bubble, and the skip button's gold.
    EXPECT_GT(DarkPixels(comic, 310, 90, 710, 118, 80), 200);
    const uint32_t skip = At(comic, 975, 40);
    EXPECT_GT(skip >> 16 & 0xFF, 180u);
    EXPECT_LT(skip & 0xFF, 120u);

    board->GetComic()->Skip();
    mRun.Updates(2);
    app.GetBoardContext().ShowStatsDialog(83.4f, 12480, L"gold");
    auto* stats = dynamic_cast<Dudi::CStatsDialog*>(app.FindDialog(Dudi::DialogId::Stats));
    ASSERT_NE(stats, nullptr);
    mRun.Updates(60);
    stats->MouseDown(10, 10, 1);
    mRun.Updates(100);
    for (int i = 0; i < 300; ++i)
        Dudi::CFadeOverlay::GetInstance()->Update();

    const std::vector<uint32_t> results = Screenshot("statistics_dialog");
    ASSERT_EQ(1024u * 768u, results.size());
    // The gold medal in the middle of the sheet, and the sheet's values in black letters on
    // its light body.
    const uint32_t medal =
        At(results, stats->mX + stats->mWidth / 2 - 30, stats->mY + int(284 * Dudi::gUIScale));
    EXPECT_GT(medal >> 16 & 0xFF, 180u);
    EXPECT_GT(medal >> 8 & 0xFF, 120u);
    EXPECT_GT(DarkPixels(results, stats->mX + 450, stats->mY + 145, stats->mX + 560,
                         stats->mY + 225, 60),
              50);
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
