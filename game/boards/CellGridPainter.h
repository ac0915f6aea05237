// Draws what the match grid holds: each cell in its current cel with its lock and
// glitter, the selection frames, the cells falling out, the holes and, after five idle
// seconds, the two arrows that point out a possible swap. It keeps only what belongs
// to the picture (the arrows' bob); the grid's state is read from the cell manager.
#pragma once

#include "core/Point.h"

namespace Dudi
{

class BoardHost;
class CCell;
class CCellManager;
class Graphics;
class Image;

class CellGridPainter
{
public:
    // offset: the board's slide of the grid's origin, in logical units.
    void Draw(Graphics* g, const CCellManager& cells, BoardHost& host, const Point& offset);

private:
    void DrawCell(Graphics* g, const CCell& cell, BoardHost& host, const Point& offset) const;
    void DrawSelection(Graphics* g, const CCell& cell, BoardHost& host, const Point& offset) const;
    void DrawHoles(Graphics* g, const CCellManager& cells, BoardHost& host,
                   const Point& offset) const;
    void DrawHintArrows(Graphics* g, const CCellManager& cells, BoardHost& host,
                        const Point& offset);

    float mArrowBob = 0;
    float mArrowBobDirection = 1;
};

} // namespace Dudi
