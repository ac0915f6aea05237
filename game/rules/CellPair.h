// Two cells of one swap: the gap cell and its partner, or the two swapped cells.
#pragma once

namespace Dudi
{

class CCell;

struct CellPair
{
    CCell* first = nullptr;
    CCell* second = nullptr;

    bool IsComplete() const { return first != nullptr && second != nullptr; }
    bool Holds(const CCell* cell) const { return first == cell || second == cell; }
};

} // namespace Dudi
