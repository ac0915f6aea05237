// One kind of cell of the match board as its file under "data/cells/" describes it.
// Every cell holds its own copy, so the flags set while playing (collected, timed, a
// broken lock, coins) belong to that cell alone; the cached copy never changes.
#pragma once

#include <cstdint>
#include <string>

namespace Dudi
{

struct CellConfig
{
    // The path it was read from, such as "data/cells/oxygen.xml"; also its cache key.
    std::string file;
    // Cells whose configs share a name match each other and count as one goal kind.
    std::string name;
    int32_t kindId = -1;
    int32_t fileId = -1;
    // Percent of the level's maximum oxygen credited when the cell is collected.
    float oxygen = 0;
    int32_t scores = 0;
    // Coins that collecting this cell by a click spawns.
    int32_t birthCoins = 0;
    // Set while playing, never read from a file.
    bool collected = false;
    bool timed = false;
    bool timerStarted = false;
    // Never matches, immune to tools and explosions, leaves through the bottom.
    bool stone = false;
    // Swapped into a successful move, it blows up its 3 x 3 neighbourhood.
    bool explosion = false;
    // Kept by reshuffles and redraws, never made a coin bearer.
    bool bonus = false;
    // Cannot be selected or moved; the first removal only breaks the lock.
    bool locked = false;
    bool canMirror = false;
    // Brought down and out through the bottom to be credited; never matches.
    bool collectPart = false;
};

} // namespace Dudi
