// What the match rules cost per update and per level start: the move count on a 10 x 10
// grid of 8 kinds beside one pass over its cells, a full refill of 100 cells beside
// making 100 cells, a worst-case refill that spends its redraw budget, the building of a
// grid over many seeds beside reading the level's settings, and the opponent's choice
// beside a single move search.
#include "FakeBoardHost.h"

#include "core/MersenneTwister.h"
#include "game/rules/CCellManager.h"
#include "game/rules/NullPresentation.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace
{

using namespace Dudi;
using board_testing::FakeBoardHost;

// The game's own cell and level files.
void UseGameFiles()
{
    std::filesystem::current_path(DUDI_SOURCE_DIR);
}

CellManagerSettings EightKinds()
{
    CellManagerSettings settings;
    for (const char* kind :
         {"blue", "crab", "oxygen", "rak", "seahorse", "shell", "yellow", "yellow_tang"})
        settings.pool.push_back({std::string("data/cells/") + kind + ".xml", 1.0f});
    return settings;
}

struct Rules
{
    explicit Rules(const CellManagerSettings& settings, unsigned seed = 1)
    {
        SRand(seed);
        manager = std::make_unique<CCellManager>(host, presentation, settings, "bench");
        host.manager = manager.get();
    }

    FakeBoardHost host;
    NullPresentation presentation;
    std::unique_ptr<CCellManager> manager;
};

void BM_CountMoves10x10Kinds8(benchmark::State& state)
{
    UseGameFiles();
    Rules rules(EightKinds());
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.manager->CountMoves());
}
BENCHMARK(BM_CountMoves10x10Kinds8);

// Baseline: one pass over the same grid reading every cell's kind.
void BM_ReadGridKinds10x10(benchmark::State& state)
{
    UseGameFiles();
    Rules rules(EightKinds());
    for (auto _ : state)
    {
        int sum = 0;
        for (int col = 0; col < 10; ++col)
        {
            for (int row = 0; row < 10; ++row)
                sum += rules.manager->GetCell(col, row)->GetConfig().kindId;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadGridKinds10x10);

// One update of the refill state on an empty 10 x 10 grid: 100 new cells, each with the
// coin-bearer test, the redraw of new cells that would land in runs and the search for
// a move.
void BM_RefillUpdate100Cells(benchmark::State& state)
{
    UseGameFiles();
    Rules rules(EightKinds());
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int col = 0; col < 10; ++col)
        {
            for (int row = 0; row < 10; ++row)
                rules.manager->SetCell(col, row, nullptr);
        }
        rules.manager->SetState(CellManagerState::Refilling);
        state.ResumeTiming();
        rules.manager->Update();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_RefillUpdate100Cells)->Unit(benchmark::kMicrosecond);

// Baseline: making the same 100 cells without the rules around them.
void BM_Make100Cells(benchmark::State& state)
{
    UseGameFiles();
    Rules rules(EightKinds());
    const CellConfig config = rules.manager->GetConfig("data/cells/rak.xml");
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<CCell>> cells;
        cells.reserve(100);
        for (int i = 0; i < 100; ++i)
            cells.push_back(std::make_unique<CCell>(rules.manager.get(), config));
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_Make100Cells)->Unit(benchmark::kMicrosecond);

// The worst refill: a pool of almost one kind keeps new cells in runs, so the redraw
// runs until its cap; items are redraw passes.
void BM_RefillRedrawAtItsCap(benchmark::State& state)
{
    UseGameFiles();
    CellManagerSettings settings;
    settings.pool = {{"data/cells/rak.xml", 1000}, {"data/cells/blue.xml", 0.001f}};
    FakeBoardHost host;
    NullPresentation presentation;
    CCellManager manager(host, presentation, settings, "bench");
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int col = 0; col < 10; ++col)
        {
            for (int row = 0; row < 10; ++row)
                manager.SetCell(col, row, nullptr);
        }
        manager.SetState(CellManagerState::Refilling);
        state.ResumeTiming();
        manager.Update();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 50);
}
BENCHMARK(BM_RefillRedrawAtItsCap)->Unit(benchmark::kMillisecond);

// A level start: the grid of the first level built for a new seed each time.
void BM_BuildSampleGrid(benchmark::State& state)
{
    UseGameFiles();
    const CellManagerSettings settings = CCellManager::LoadSettings("data/configs/level_1.xml");
    unsigned seed = 1;
    for (auto _ : state)
    {
        Rules rules(settings, seed++);
        benchmark::DoNotOptimize(rules.manager.get());
    }
}
BENCHMARK(BM_BuildSampleGrid)->Unit(benchmark::kMicrosecond);

// Baseline: reading that level's grid settings from its file.
void BM_ReadSampleSettings(benchmark::State& state)
{
    UseGameFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(CCellManager::LoadSettings("data/configs/level_1.xml"));
}
BENCHMARK(BM_ReadSampleSettings)->Unit(benchmark::kMicrosecond);

void BM_ChooseAiMove(benchmark::State& state)
{
    UseGameFiles();
    CellManagerSettings settings = CCellManager::LoadSettings("data/configs/competition/1.xml");
    Rules rules(settings);
    rules.host.opponentOxygen = 40;
    rules.host.aiKindsLeft = {"blue", "crab"};
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.manager->ChooseAiMove());
}
BENCHMARK(BM_ChooseAiMove);

// Baseline: the single search for any move that the choice ends with.
void BM_FindAnyMove(benchmark::State& state)
{
    UseGameFiles();
    Rules rules(CCellManager::LoadSettings("data/configs/competition/1.xml"));
    for (auto _ : state)
    {
        CellPair move;
        benchmark::DoNotOptimize(rules.manager->FindHorizontalMove("any", move));
    }
}
BENCHMARK(BM_FindAnyMove);

} // namespace

BENCHMARK_MAIN();
