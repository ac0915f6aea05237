// One whole frame of the match board at 1024 x 768 from the software renderer: the
// blurred background, 100 cells of a 10 x 10 grid with a selection, the HUD and goal
// panel, six cells flying to the panel with their trails and a few bursts of particles.
// Each figure is timed in the same iterations beside a memcpy of the frame's bytes:
// "x_memcpy" is how many frame copies it costs. The pictures are the generated data set
// of the build folder.
#include "BenchOwner.h"
#include "FrameCopyTiming.h"
#include "TestBoardContext.h"

#include "game/base/UIScale.h"
#include "game/boards/CSimpleBoard.h"
#include "game/effects/CFadeOverlay.h"
#include "game/rules/CCellManager.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/Window.h"
#include "raster/SWTriTable.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace
{

using namespace Dudi;

std::string WriteTenByTenLevel()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_level_10x10.xml").string();
    std::ofstream out(path);
    out << "<Root_Element shoot_swaps=\"8\" max_shoot_swaps=\"8\">"
           "<LevelGoals><Collect><Cell name=\"rak\" count=\"500\"/><Cell name=\"blue\" "
           "count=\"500\"/></Collect></LevelGoals>"
           "<CellManagerSettings x_cells_count=\"10\" y_cells_count=\"10\" cell_size=\"60\" "
           "game_arey_x_start=\"220\" game_arey_y_start=\"90\"><CellsConfigs>";
    for (const char* kind : {"yellow", "yellow_tang", "rak", "blue", "crab", "shell", "oxygen"})
        out << "<Cell config=\"data/cells/" << kind << ".xml\" prob=\"1\"/>";
    out << "</CellsConfigs></CellManagerSettings><BackgroundObjects>"
           "<BackgroundObject name=\"images/backgrounds/reef.png\" pos=\"0 0\" blur=\"4\"/>"
           "</BackgroundObjects></Root_Element>";
    return path;
}

void BM_MatchBoardFrame(benchmark::State& state)
{
    std::filesystem::current_path(DUDI_DATA_ROOT);
    SWTri_InitTable();
    gUIScale = 1.0f;
    DudiAppBase app;
    board_testing::TestBoardContext context(app);
    SRand(3);
    CSimpleBoard board(context, WriteTenByTenLevel());
    board.Resize(0, 0, 1024, 768);
    CCellManager* cells = board.GetCellManager();
    for (int i = 0; i < 3000 && !(board.GetSlideOffsetValue() == 0 && cells->AllSettled() &&
                                  cells->GetState() == CellManagerState::Waiting);
         ++i)
        board.Update();
    for (int i = 0; i < 300; ++i)
        CFadeOverlay::GetInstance()->Update();
    const Vector2 selected = cells->GetCell(4, 4)->GetCenter();
    cells->OnClick(int(selected.x), int(selected.y), 1);
    for (int i = 0; i < 6; ++i)
        board.LaunchFlyingCell(cells->GetCell(i, 9)->GetCenter(), Vector2(49, 310), "rak");
    for (int i = 0; i < 4; ++i)
        board.StartEmitter("particles/four.psi", "IMAGE_PARTICLE_FOUR", ImageFrom::Resource,
                           300 + 100 * float(i), 300);
    for (int i = 0; i < 20; ++i)
        board.Update();

    // The screen image of a headless display, as the game draws into it.
    platform::HeadlessDisplayHost host(bench::Desktop());
    std::unique_ptr<platform::Window> window(
        platform::Window::Create("bench", bench::kScreenWidth, bench::kScreenHeight, 0, 0, false));
    bench::BenchOwner owner;
    DDInterface display(owner, nullptr, host);
    display.Init(window.get(), true);
    Graphics g(display.GetScreenImage());
    bench::TimeBesideFrameCopy(
        state,
        [&]
        {
            board.Draw(&g);
            board.DrawOverlay(&g);
        },
        [] {});
    state.counters["flights"] = double(board.GetFlyingCells().size());
}
BENCHMARK(BM_MatchBoardFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
