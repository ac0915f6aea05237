// A pairs level and a puzzle level in play in a real window on an X server (run under
// Xvfb): what the window shows is read back from the server, checked for the cells and
// pieces the board holds, and kept as a picture under "artefacts/" of the build folder.
#include "XScreen.h"

#include "TestBoardContext.h"

#include "game/base/UIScale.h"
#include "game/boards/CPairBoard.h"
#include "game/boards/CPuzzleBoard.h"
#include "game/effects/CFadeOverlay.h"

#include "core/MersenneTwister.h"
#include "raster/SWTriTable.h"
#include "resources/ImageLib.h"
#include "support/PrivateFolders.h"
#include "support/ScopedWorkingFolder.h"
#include "support/WindowTestApp.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr const char* kTitle = "Board screens";

class ScreenshotApp : public testing_support::WindowTestApp
{
public:
    explicit ScreenshotApp(std::vector<std::string>& journal) : WindowTestApp(journal)
    {
        mWidth = 1024;
        mHeight = 768;
        mTitle = L"Board screens";
    }
};

class BoardScreens : public testing::Test
{
protected:
    BoardScreens() : mFolder(DUDI_DATA_ROOT), mApp(SharedApp())
    {
        Dudi::gUIScale = 1.0f;
        // The game fills the rasteriser's routines at start-up; scaled tinted pictures need them.
        Dudi::SWTri_InitTable();
        mContext = std::make_unique<board_testing::TestBoardContext>(mApp);
        mContext->users.AddUser(L"tester");
        mContext->users.SetActiveUser(L"tester", true);
    }

    ~BoardScreens() override
    {
        if (mBoard)
            mApp.mWidgetManager->RemoveWidget(mBoard.get());
        mBoard.reset();
    }

    // One window for the whole run: the fade overlay over every board keeps a picture of
    // the application's display for as long as the program runs. Never destroyed: at the
    // program's exit the desktop's libraries it would shut down are going already.
    static ScreenshotApp& SharedApp()
    {
        static std::vector<std::string> journal;
        static ScreenshotApp& app = *new ScreenshotApp(journal);
        static const bool initialized = (app.Initialize(), true);
        (void)initialized;
        return app;
    }

    static XScreen& SharedScreen()
    {
        static XScreen screen;
        return screen;
    }

    void Show(Dudi::CBaseBoard* board)
    {
        mBoard.reset(board);
        // A level's bubble would pause the play the pictures show.
        mBoard->ClearHelp();
        mBoard->Resize(0, 0, 1024, 768);
        mApp.mWidgetManager->AddWidget(mBoard.get());
        mApp.ShowMainWindow();
        ASSERT_TRUE(PumpUntil([] { return !SharedScreen().ShownWindows(kTitle).empty(); }));
    }

    bool PumpUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500; ++i)
        {
            mApp.Settle();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Draws the board, waits for the server to show it, and keeps the picture.
    std::vector<uint32_t> Screenshot(const std::string& name)
    {
        const std::vector<platform::Rect> windows = SharedScreen().ShownWindows(kTitle);
        if (windows.size() != 1)
            return {};
        // The fade from black that starts every board is over by then.
        for (int i = 0; i < 300; ++i)
            Dudi::CFadeOverlay::GetInstance()->Update();
        std::vector<uint32_t> pixels;
        for (int i = 0; i < 20; ++i)
        {
            mBoard->MarkDirty();
            mApp.DrawIfNeeded();
            mApp.Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        pixels = SharedScreen().Read(windows[0]);
        if (pixels.size() != size_t(windows[0].width) * size_t(windows[0].height))
            return {};
        Dudi::ImageLib::Image picture;
        picture.Create(windows[0].width, windows[0].height);
        for (size_t i = 0; i < pixels.size(); ++i)
            picture.mBits[i] = pixels[i] | 0xFF000000u;
        const std::string folder = std::string(DUDI_DATA_ROOT) + "/artefacts";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(Dudi::ImageLib::WritePNGImage(folder + "/" + name + ".png", picture));
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        return pixels[size_t(int(x)) + size_t(int(y)) * 1024];
    }

    testing_support::ScopedWorkingFolder mFolder;
    ScreenshotApp& mApp;
    std::unique_ptr<board_testing::TestBoardContext> mContext;
    std::unique_ptr<Dudi::CBaseBoard> mBoard;
};

TEST_F(BoardScreens, PairsLevelInPlay)
{
    ASSERT_TRUE(SharedScreen().IsOpen()) << "no X server: run under xvfb-run";
    Dudi::SRand(3);
    auto* board = new Dudi::CPairBoard(*mContext, "data/configs/level_13.xml");
    Show(board);
    for (int i = 0; i < 260; ++i)
        board->Update();
    ASSERT_EQ(0, board->GetSlideOffsetValue());

    // Two cells of different kinds turned face up; they stay so until the next click.
    Dudi::CPairCellManager& cells = board->GetCells();
    const Dudi::CPairCell* first = cells.GetCell(0, 0);
    const Dudi::CPairCell* second = nullptr;
    for (int col = 0; col < cells.GetCols() && second == nullptr; ++col)
        for (int row = 0; row < cells.GetRows() && second == nullptr; ++row)
            if (cells.GetCell(col, row)->GetConfig().name != first->GetConfig().name)
                second = cells.GetCell(col, row);
    ASSERT_NE(nullptr, second);
    board->MouseDown(int(first->GetCenterX()), int(first->GetCenterY()), 1);
    board->MouseDown(int(second->GetCenterX()), int(second->GetCenterY()), 1);
    for (int i = 0; i < 60; ++i)
        board->Update();
    ASSERT_TRUE(second->IsUncovered());

    const std::vector<uint32_t> pixels = Screenshot("pairs_level");
    ASSERT_EQ(1024u * 768u, pixels.size());
    // Face-down cells all show the same cover; the turned ones show their faces.
    const Dudi::CPairCell* downA = cells.GetCell(5, 4);
    const Dudi::CPairCell* downB = cells.GetCell(4, 3);
    ASSERT_TRUE(downA != first && downA != second && downB != first && downB != second);
    const uint32_t cover = At(pixels, downA->GetCenterX(), downA->GetCenterY());
    EXPECT_EQ(cover, At(pixels, downB->GetCenterX(), downB->GetCenterY()));
    EXPECT_NE(cover, At(pixels, first->GetX() + 40, first->GetY() + 40));
    EXPECT_NE(cover, At(pixels, second->GetX() + 40, second->GetY() + 40));
}

TEST_F(BoardScreens, PuzzleLevelInPlay)
{
    ASSERT_TRUE(SharedScreen().IsOpen()) << "no X server: run under xvfb-run";
    auto* board = new Dudi::CPuzzleBoard(*mContext, "data/configs/level_15.xml");
    Show(board);
    for (int i = 0; i < 50; ++i)
        board->Update();
    // One piece put on its place, another carried half way there.
    const auto& pieces = board->GetPuzzle().GetPieces();
    const Dudi::CPuzzlePiece* placed = pieces[0].get();
    board->MouseDown(int(placed->GetX()) + 114, int(placed->GetY()) + 124, 1);
    board->MouseMove(238 + 114, 166 + 124);
    board->MouseDown(238 + 114, 166 + 124, 1);
    ASSERT_TRUE(placed->IsPlaced());
    const Dudi::CPuzzlePiece* carried = board->GetPuzzle().GetPieces()[0].get();
    board->MouseDown(int(carried->GetX()) + 114, int(carried->GetY()) + 124, 1);
    board->MouseMove(450, 420);
    ASSERT_EQ(carried, board->GetPuzzle().GetHeld());
    board->Update();

    const std::vector<uint32_t> pixels = Screenshot("puzzle_level");
    ASSERT_EQ(1024u * 768u, pixels.size());
    // The placed piece in its own colours is brighter than the same picture greyed.
    auto brightness = [](uint32_t rgb)
    { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); };
    const uint32_t placedPixel = At(pixels, 238 + 114, 166 + 124);
    const uint32_t carriedPixel = At(pixels, carried->GetX() + 114, carried->GetY() + 124);
    EXPECT_GT(brightness(placedPixel), 0u);
    EXPECT_NE(placedPixel, carriedPixel);
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
