// The built program on an X server (run under Xvfb), played as a player plays it, with
// xdotool's keys and clicks only: a first start creates a profile, Play leads into the
// tutorial, which is left for the level map, and the map opens level 1. The test reads
// the grid from the screen like a player's eye, swaps two cells that line up three, and
// keeps pictures of the level before the swap and of the settled board after it under
// "artefacts/" of the build folder.
#include "E2eSupport.h"
#include "GameProgram.h"
#include "XScreen.h"

#include "platform/files/Folders.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using e2e::Slurp;
using e2e::WithinAMinute;
using testing_support::ChildProcess;

const platform::Rect kWhole{0, 0, 1024, 768};
// The centre of the main menu's Play button.
constexpr int kPlayX = 878;
constexpr int kPlayY = 97;

std::string GameFolder()
{
    return std::filesystem::path(GAME_PROGRAM).parent_path().string() + "/";
}

// The integer value of an attribute in the first element of the file that has it.
int AttributeIn(const std::string& text, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

// Where level 1 lies on the screen, from the level files.
struct Grid
{
    int left = 0;
    int top = 0;
    int cellSize = 0;
    int columns = 0;
    int rows = 0;

    platform::Rect Area() const { return {left, top, columns * cellSize, rows * cellSize}; }
    int CentreX(int column) const { return left + column * cellSize + cellSize / 2; }
    int CentreY(int row) const { return top + row * cellSize + cellSize / 2; }
};

Grid LevelOneGrid()
{
    const std::string level = Slurp(GameFolder() + "data/configs/level_1.xml");
    return {AttributeIn(level, "game_arey_x_start"), AttributeIn(level, "game_arey_y_start"),
            AttributeIn(level, "cell_size"), AttributeIn(level, "x_cells_count"),
            AttributeIn(level, "y_cells_count")};
}

// What a cell looks like: the mean colour of its middle half, where the creature is.
using Look = std::array<float, 3>;

float Distance(const Look& a, const Look& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Two cells hold the same kind when their middles look nearly alike. The bound is tight:
// it may take one kind for two (a kind over a darker part of the background), which
// only hides some moves, but never two kinds for one.
bool SameKind(const Look& a, const Look& b)
{
    return Distance(a, b) < 20;
}

class BoardReading
{
public:
    BoardReading(const Grid& grid, const std::vector<uint32_t>& pixels)
        : mGrid(grid), mLooks(size_t(grid.columns * grid.rows))
    {
        const platform::Rect area = grid.Area();
        if (pixels.size() != size_t(area.width) * size_t(area.height))
        {
            mLooks.clear();
            return;
        }
        const int quarter = grid.cellSize / 4;
        for (int row = 0; row < grid.rows; ++row)
        {
            for (int column = 0; column < grid.columns; ++column)
            {
                Look sum{0, 0, 0};
                int count = 0;
                for (int y = row * grid.cellSize + quarter; y < (row + 1) * grid.cellSize - quarter;
                     y += 2)
                {
                    for (int x = column * grid.cellSize + quarter;
                         x < (column + 1) * grid.cellSize - quarter; x += 2)
                    {
                        const uint32_t rgb = pixels[size_t(y) * size_t(area.width) + size_t(x)];
                        sum[0] += float((rgb >> 16) & 0xFF);
                        sum[1] += float((rgb >> 8) & 0xFF);
                        sum[2] += float(rgb & 0xFF);
                        ++count;
                    }
                }
                for (float& channel : sum)
                    channel /= float(count);
                mLooks[Index(column, row)] = sum;
            }
        }
    }

    bool IsRead() const { return !mLooks.empty(); }

    // A board of a match level shows several kinds, each of them more than once; the
    // loading screen, the map or a picture over the grid do not.
    bool ShowsCells() const
    {
        if (!IsRead())
            return false;
        std::vector<Look> kinds;
        for (const Look& look : mLooks)
        {
            bool known = false;
            for (const Look& kind : kinds)
                known = known || SameKind(look, kind);
            if (!known)
                kinds.push_back(look);
        }
        return kinds.size() >= 4 && kinds.size() * 3 <= mLooks.size();
    }

    // How many cells look different in the other reading.
    int ChangedCells(const BoardReading& other) const
    {
        int changed = 0;
        for (size_t i = 0; i < mLooks.size() && i < other.mLooks.size(); ++i)
            changed += SameKind(mLooks[i], other.mLooks[i]) ? 0 : 1;
        return changed;
    }

    struct Swap
    {
        int column = 0;
        int row = 0;
        int toColumn = 0;
        int toRow = 0;
    };

    // The first swap of two neighbours after which three cells of a kind stand in a line.
    std::optional<Swap> FindSwap() const
    {
        for (int row = 0; row < mGrid.rows; ++row)
        {
            for (int column = 0; column < mGrid.columns; ++column)
            {
                for (const Swap swap :
                     {Swap{column, row, column + 1, row}, Swap{column, row, column, row + 1}})
                {
                    if (swap.toColumn < mGrid.columns && swap.toRow < mGrid.rows &&
                        LinesUpAfter(swap))
                        return swap;
                }
            }
        }
        return std::nullopt;
    }

private:
    size_t Index(int column, int row) const { return size_t(row * mGrid.columns + column); }

    bool LinesUpAfter(const Swap& swap) const
    {
        std::vector<Look> looks = mLooks;
        std::swap(looks[Index(swap.column, swap.row)], looks[Index(swap.toColumn, swap.toRow)]);
        const auto inside = [&](int column, int row)
        { return column >= 0 && row >= 0 && column < mGrid.columns && row < mGrid.rows; };
        for (const auto& [column, row] :
             {std::pair{swap.column, swap.row}, std::pair{swap.toColumn, swap.toRow}})
        {
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}})
            {
                // Every line of three through the moved cell along this direction.
                for (int start = -2; start <= 0; ++start)
                {
                    const int c0 = column + start * dx;
                    const int r0 = row + start * dy;
                    if (!inside(c0, r0) || !inside(c0 + 2 * dx, r0 + 2 * dy))
                        continue;
                    const Look& a = looks[Index(c0, r0)];
                    const Look& b = looks[Index(c0 + dx, r0 + dy)];
                    const Look& c = looks[Index(c0 + 2 * dx, r0 + 2 * dy)];
                    if (SameKind(a, b) && SameKind(b, c) && SameKind(a, c))
                        return true;
                }
            }
        }
        return false;
    }

    Grid mGrid;
    std::vector<Look> mLooks;
};

class LevelPlay : public testing::Test
{
protected:
    void TearDown() override
    {
        if (mGame)
            mGame->Terminate();
    }

    void Xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{XDOTOOL_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess xdotool(command, mFolder.Path() + "xdotool.txt");
        ASSERT_TRUE(xdotool.Started());
        EXPECT_EQ(xdotool.Wait(10000), 0) << Slurp(mFolder.Path() + "xdotool.txt");
    }

    // Screens fade their buttons while the mouse rests; a move brings them back within
    // about a second, and only then do they take clicks.
    void ClickAt(int x, int y)
    {
        Xdotool({"mousemove", std::to_string(x + 3), std::to_string(y + 3)});
        Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Xdotool({"click", "1"});
    }

    // Whether the screen shows the game's picture at (x, y): most of its opaque pixels
    // are there in nearly their own colour.
    bool Shows(const std::string& picture, int x, int y)
    {
        const auto image = Dudi::ImageLib::ReadPNGImage(GameFolder() + picture);
        if (!image)
        {
            ADD_FAILURE() << picture;
            return false;
        }
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        const std::vector<uint32_t> shown = mScreen.Read({x, y, width, height});
        if (shown.size() != size_t(width) * size_t(height))
            return false;
        int opaque = 0;
        int alike = 0;
        for (int i = 0; i < width * height; i += 7)
        {
            const uint32_t argb = image->mBits[i];
            if ((argb >> 24) != 0xFF)
                continue;
            ++opaque;
            int difference = 0;
            for (int shift : {0, 8, 16})
                difference +=
                    std::abs(int((argb >> shift) & 0xFF) - int((shown[i] >> shift) & 0xFF));
            alike += difference < 24 ? 1 : 0;
        }
        return opaque > 0 && alike * 10 >= opaque * 7;
    }

    std::pair<int, int> PictureSize(const std::string& picture)
    {
        const auto image = Dudi::ImageLib::ReadPNGImage(GameFolder() + picture);
        return image ? std::pair{image->GetWidth(), image->GetHeight()} : std::pair{0, 0};
    }

    BoardReading ReadBoard(const Grid& grid)
    {
        return BoardReading(grid, mScreen.Read(grid.Area()));
    }

    // The grid stands still: two readings half a second apart look alike.
    std::optional<BoardReading> SettledBoard(const Grid& grid)
    {
        BoardReading first = ReadBoard(grid);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        BoardReading second = ReadBoard(grid);
        if (!first.ShowsCells() || !second.ShowsCells() || first.ChangedCells(second) != 0)
            return std::nullopt;
        return second;
    }

    void KeepScreen(const std::string& name)
    {
        const std::string folder = ARTEFACT_FOLDER;
        std::filesystem::create_directories(folder);
        e2e::KeepScreenshot(mScreen.Read(kWhole), kWhole.width, kWhole.height,
                            folder + "/" + name + ".png");
    }

    XScreen mScreen;
    testing_support::TempFolder mFolder;
    std::unique_ptr<ChildProcess> mGame;
};

TEST_F(LevelPlay, FirstLevelOpensFromTheMapAndASwapOfTheMouseLinesUpCells)
{
    ASSERT_TRUE(mScreen.IsOpen()) << "no X server: run under xvfb-run";
    const Grid grid = LevelOneGrid();
    ASSERT_GT(grid.cellSize, 0);
    const std::string levels = Slurp(GameFolder() + "data/levels.xml");
    const int levelOneX = AttributeIn(levels, "x");
    const int levelOneY = AttributeIn(levels, "y");
    ASSERT_GE(levelOneX, 0);

    const std::string output = mFolder.Path() + "output.txt";
    mGame = std::make_unique<ChildProcess>(std::vector<std::string>{GAME_PROGRAM}, output,
                                           e2e::kGameEnvironment);
    ASSERT_TRUE(mGame->Started());
    ASSERT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);

    // The first start asks for a name once the logos have played: the dialog hangs from
    // the middle of the screen.
    const int dialogWidth = PictureSize("images/dialogs/create_user.png").first;
    ASSERT_TRUE(WithinAMinute(
        [&] { return Shows("images/dialogs/create_user.png", 512 - dialogWidth / 2, 384); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Xdotool({"type", "--delay", "60", "Mira"});
    Xdotool({"key", "Return"});
    // The profile is kept as soon as the dialog closes, in UTF-16.
    const std::string profiles =
        platform::AppDataRoot("Quillbrook", "Azure_shoal_bazaar") + "data.dat";
    const std::string name{'M', '\0', 'i', '\0', 'r', '\0', 'a', '\0'};
    ASSERT_TRUE(WithinAMinute([&] { return Slurp(profiles).find(name) != std::string::npos; }))
        << Slurp(output);

    // Play: a fresh profile goes straight into the tutorial. Escape there asks whether to
    // leave it; yes leads to the level map.
    ClickAt(kPlayX, kPlayY);
    const auto [exitWidth, exitHeight] = PictureSize("images/dialogs/exit.png");
    const int exitX = 512 - exitWidth / 2;
    const int exitY = 384 - exitHeight / 2;
    ASSERT_TRUE(WithinAMinute(
        [&]
        {
            Xdotool({"key", "Escape"});
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            return Shows("images/dialogs/exit.png", exitX, exitY);
        }))
        << Slurp(output);
    // OK hangs from the awning's right end, 61 pixels in from the dialog's right edge.
    const auto [okWidth, okHeight] = PictureSize("images/dialogs/dialog_button_ok.png");
    ClickAt(exitX + exitWidth - 61 + okWidth / 2, exitY + 10 + okHeight / 2);
    ASSERT_TRUE(WithinAMinute([&] { return Shows("images/menu/selectlevel.png", 0, 0); }))
        << Slurp(output);

    // The level has faded in and slid into place once its Back button stands in full
    // colour at the top right. A comic strip that opens the level is skipped, as a
    // player in a hurry does.
    ClickAt(levelOneX, levelOneY);
    // A tip may open over the board and hold it until it is closed: Space closes it, as
    // a player would (the board itself takes no keys).
    const auto closeTips = [&]
    {
        Xdotool({"key", "space"});
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    };
    const int backWidth = PictureSize("images/menu/back_to_menu_button.png").first;
    const std::pair<int, int> skip = PictureSize("images/hud/skip_dialog_button.png");
    std::optional<BoardReading> before;
    ASSERT_TRUE(WithinAMinute(
        [&]
        {
            if (Shows("images/hud/skip_dialog_button.png", 940, 10))
                ClickAt(940 + skip.first / 2, 10 + skip.second / 2);
            closeTips();
            return Shows("images/menu/back_to_menu_button.png", 1024 - backWidth, 0) &&
                   (before = SettledBoard(grid)).has_value();
        }))
        << Slurp(output);
    KeepScreen("level_1_start");
    closeTips();
    before = SettledBoard(grid);
    ASSERT_TRUE(before.has_value()) << "the board moved on its own";

    const std::optional<BoardReading::Swap> swap = before->FindSwap();
    ASSERT_TRUE(swap.has_value()) << "no swap that lines up three cells read on the screen";
    ClickAt(grid.CentreX(swap->column), grid.CentreY(swap->row));
    ClickAt(grid.CentreX(swap->toColumn), grid.CentreY(swap->toRow));

    // The run goes, cells fall and new ones come in; then the grid rests again.
    std::optional<BoardReading> after;
    EXPECT_TRUE(WithinAMinute(
        [&]
        {
            after = SettledBoard(grid);
            return after && after->ChangedCells(*before) >= 3;
        }))
        << "the swap of (" << swap->column << ", " << swap->row << ") and (" << swap->toColumn
        << ", " << swap->toRow << ") took no cells away";
    // The cell under the pointer glows; the pointer goes aside for the picture.
    Xdotool({"mousemove", "1000", "740"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    KeepScreen("level_1_after_swap");

    // A session's end closes the game at once, with what it holds saved.
    mGame->Terminate();
    EXPECT_EQ(mGame->Wait(20000), 0) << Slurp(output);
    mGame.reset();
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
