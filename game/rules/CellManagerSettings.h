// What a level file says about its match grid: size and place, the weighted cell files
// new cells are drawn from, fixed cells and holes, per-file limits, bonus rules, the
// computer opponent's tuning and the dynamic difficulty. Paths are kept exactly as
// written: the pool, the limits and the cell cache must agree character for character.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Dudi
{

// A grid slot, with the cell file placed there (empty for a hole).
struct CellPlacement
{
    int x = 0;
    int y = 0;
    std::string config;
};

// A run of exactly count cells of collectName ("any" for every kind) queues a bonus cell.
struct BonusRule
{
    std::string collectName;
    int count = 0;
    std::string bonusConfig;
};

struct PoolEntry
{
    std::string config;
    float prob = 1.0f;
};

struct CellManagerSettings
{
    int cols = 10;
    int rows = 10;
    int cellSize = 60;
    int areaX = 100;
    int areaY = 100;
    std::vector<CellPlacement> collectCells;
    std::vector<CellPlacement> freeCells;
    std::vector<PoolEntry> pool;
    std::map<std::string, int> maxEquals;
    std::vector<BonusRule> bonuses;
    float seeCoeff = 0;
    float thinkTime = 1.5f;
    float seeFourCoeff = 0;
    bool hasOpponent = false;
    std::map<std::string, float> dynamicDifficulty;
};

} // namespace Dudi
