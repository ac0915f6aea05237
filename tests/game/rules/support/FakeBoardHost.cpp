/*
 * Gives the fake board its answers that need more than a field read. Removing a cell either breaks
 * a lock or records the removal, and a collected cell that carries coins spawns them through the
 * linked manager. The image lookups answer from maps the test fills in, and the recorded removals
 * can be filtered by credit.
 */
#include "FakeBoardHost.h"

#include "game/rules/CCellManager.h"

#include "graphics/AnimInfo.h"
#include "graphics/Image.h"

namespace board_testing
{

bool FakeBoardHost::CellDestroyed(Dudi::CCell* cell, bool credit)
{
    const Dudi::CellConfig config = cell->GetConfig();
    // A locked cell is not removed: only its lock breaks, and false tells the caller the cell
    // stays.
    if (config.locked)
    {
        locksBroken.push_back(config.name);
        cell->BreakLock();
        return false;
    }
    destroyed.push_back({config.name, credit, cell->GetCol(), cell->GetRow()});
    // Coins are spawned only when a test has linked a manager, so a host without one just records
    // the removal.
    if (config.collected && config.birthCoins != 0 && manager != nullptr)
        manager->SpawnCoins(config.name, config.birthCoins);
    return true;
}

void FakeBoardHost::AiGoalKindsLeft(std::vector<std::string>& kinds)
{
    kinds.insert(kinds.end(), aiKindsLeft.begin(), aiKindsLeft.end());
}

void FakeBoardHost::GetMousePosition(int& x, int& y)
{
    x = mouseX;
    y = mouseY;
}

Dudi::Image* FakeBoardHost::GetResourceImage(const std::string& id)
{
    const auto found = images.find(id);
    return found == images.end() ? nullptr : found->second;
}

Dudi::Image* FakeBoardHost::GetMirroredImage(const std::string& kindName, Dudi::Image* image)
{
    const auto found = mirroredImages.find(kindName);
    // With no mirrored picture registered for the kind, the picture passed in is handed back
    // unchanged.
    return found == mirroredImages.end() ? image : found->second;
}

Dudi::CelSheet FakeBoardHost::GetCelSheet(const Dudi::Image& image)
{
    // A picture without animation info gets a frame delay of 0.
    return {image.mWidth, image.mHeight, image.mNumCols, image.mNumRows,
            image.mAnimInfo ? image.mAnimInfo->mFrameDelay : 0};
}

std::vector<std::string> FakeBoardHost::Destroyed(bool credit) const
{
    // The removals are filtered in the order they were recorded, so repeated names stay repeated.
    std::vector<std::string> names;
    for (const Removal& removal : destroyed)
    {
        if (removal.credit == credit)
            names.push_back(removal.name);
    }
    return names;
}

} // namespace board_testing
