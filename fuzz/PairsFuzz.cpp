// Any bytes as a pairs level file: the grid is built from it and filled from its pool,
// then clicked cell by cell, updated and drawn, so that whatever size and holes the
// reader lets through are safe to play.
#include "GameDataInput.h"

#include "game/boards/CPairCellManager.h"
#include "graphics/Graphics.h"

#include <cstddef>
#include <cstdint>

namespace
{

class Host : public Dudi::PairCellHost
{
public:
    Dudi::Image* GetResourceImage(const std::string&) override { return fuzzing::StandInPicture(); }
    void PlaySound(const std::string&, float) override {}
    void OnPairCollected(const Dudi::CPairCell&) override {}
    int GetUpdateCount() override { return ++mUpdates; }
    Dudi::Point GetSlideOffset(int, int) override { return {}; }
    float GetUIScale() override { return 1.0f; }

private:
    int mUpdates = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::GameDataInput input(".xml", data, size);
    Host host;
    Dudi::CPairCellManager cells(host, input.Path());
    const int side = cells.GetCellSize();
    for (int row = 0; row < cells.GetRows(); ++row)
        for (int col = 0; col < cells.GetCols(); ++col)
            cells.OnClick(cells.GetAreaX() + col * side + side / 2,
                          cells.GetAreaY() + row * side + side / 2, 1);
    cells.Update();
    cells.NoPairsLeft();
    Dudi::Graphics g(fuzzing::SmallScreen());
    cells.Draw(&g);
    return 0;
}
