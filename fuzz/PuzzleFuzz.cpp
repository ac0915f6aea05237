// Any bytes as a puzzle level file: its pieces are read, each taken, carried to its
// place and dropped, and the puzzle drawn.
#include "GameDataInput.h"

#include "game/boards/CPuzzle.h"
#include "graphics/Graphics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{

class Host : public Dudi::PuzzleHost
{
public:
    Dudi::Image* GetImage(const std::string&) override { return fuzzing::StandInPicture(); }
    void PlaySound(const std::string&, float) override {}
    float GetUIScale() override { return 1.0f; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::GameDataInput input(".xml", data, size);
    Host host;
    Dudi::CPuzzle puzzle(host, input.Path());
    for (size_t i = 0; i < puzzle.GetPieces().size(); ++i)
    {
        const Dudi::CPuzzlePiece& piece = *puzzle.GetPieces().back();
        // A point inside the picture, where the mouse can reach.
        const int x = int(std::clamp(piece.GetX(), -4096.0f, 4096.0f)) + 7;
        const int y = int(std::clamp(piece.GetY(), -4096.0f, 4096.0f)) + 7;
        puzzle.Click(x, y, 1);
        puzzle.Drag(x + 3, y - 3);
        puzzle.Release();
    }
    puzzle.AllPlaced();
    Dudi::Graphics g(fuzzing::SmallScreen());
    puzzle.Draw(&g);
    return 0;
}
