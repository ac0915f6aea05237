// Move search: windows of three or four cells along a row or a column with one odd cell
// and a neighbour that can be swapped into its place. Column by column, top to bottom,
// the first move found is the answer.
#include "game/rules/CCellManager.h"

#include <vector>

namespace Dudi
{

namespace
{

constexpr int kAnyKind = -1;

} // namespace

int CCellManager::WindowMove(Direction direction, int length, int col, int row,
                             CellPair* move) const
{
    const int dx = direction == Direction::Across ? 1 : 0;
    const int dy = 1 - dx;
    CCell* cells[4];
    for (int i = 0; i < length; ++i)
    {
        cells[i] = GetCell(col + dx * i, row + dy * i);
        if (cells[i] == nullptr || cells[i]->GetConfig().stone || cells[i]->GetConfig().collectPart)
            return -1;
    }
    // The gap is tried at the last position, the first, then the inner ones.
    int gap = -1;
    int runKind = -1;
    for (int tried = 0; tried < length && gap < 0; ++tried)
    {
        const int position = tried == 0 ? length - 1 : tried - 1;
        const int kind = cells[position == 0 ? 1 : 0]->GetConfig().kindId;
        bool rest = cells[position]->GetConfig().kindId != kind;
        for (int i = 0; i < length && rest; ++i)
            rest = i == position || cells[i]->GetConfig().kindId == kind;
        if (rest)
        {
            gap = position;
            runKind = kind;
        }
    }
    if (gap < 0 || cells[gap]->GetConfig().locked)
        return -1;

    const int gapCol = col + dx * gap;
    const int gapRow = row + dy * gap;
    // Beside the line first, then beyond the end the gap sits at.
    int candidates[4][2];
    int count = 0;
    const auto add = [&](int c, int r)
    {
        candidates[count][0] = c;
        candidates[count][1] = r;
        ++count;
    };
    add(gapCol + dy * 1, gapRow - dx * 1);
    add(gapCol - dy * 1, gapRow + dx * 1);
    if (gap == 0)
        add(gapCol - dx, gapRow - dy);
    if (gap == length - 1)
        add(gapCol + dx, gapRow + dy);
    for (int i = 0; i < count; ++i)
    {
        CCell* partner = GetCell(candidates[i][0], candidates[i][1]);
        if (partner != nullptr && partner->GetConfig().kindId == runKind &&
            !partner->GetConfig().locked)
        {
            if (move != nullptr)
            {
                move->first = cells[gap];
                move->second = partner;
            }
            return runKind;
        }
    }
    return -1;
}

bool CCellManager::FindMove(Direction direction, int length, int kindId, CellPair* move) const
{
    for (int col = 0; col < mSettings.cols; ++col)
    {
        for (int row = 0; row < mSettings.rows; ++row)
        {
            CellPair found;
            const int kind = WindowMove(direction, length, col, row, &found);
            if (kind >= 0 && (kindId == kAnyKind || kind == kindId))
            {
                *move = found;
                return true;
            }
        }
    }
    return false;
}

bool CCellManager::FindHorizontalMove(const std::string& kind, CellPair& move) const
{
    return FindMove(Direction::Across, 3, KindFilter(kind), &move);
}

bool CCellManager::FindVerticalMove(const std::string& kind, CellPair& move) const
{
    return FindMove(Direction::Down, 3, KindFilter(kind), &move);
}

bool CCellManager::FindHorizontalFourMove(const std::string& kind, CellPair& move) const
{
    return FindMove(Direction::Across, 4, KindFilter(kind), &move);
}

bool CCellManager::FindVerticalFourMove(const std::string& kind, CellPair& move) const
{
    return FindMove(Direction::Down, 4, KindFilter(kind), &move);
}

int CCellManager::CountMoves() const
{
    // One pass per direction marks every kind that has a move, instead of two searches
    // per kind on the grid.
    std::vector<unsigned char> found(mKindIds.size() * 2, 0);
    int count = 0;
    for (int col = 0; col < mSettings.cols; ++col)
    {
        for (int row = 0; row < mSettings.rows; ++row)
        {
            const int across = WindowMove(Direction::Across, 3, col, row, nullptr);
            if (across >= 0 && !found[across * 2])
            {
                found[across * 2] = 1;
                ++count;
            }
            const int down = WindowMove(Direction::Down, 3, col, row, nullptr);
            if (down >= 0 && !found[down * 2 + 1])
            {
                found[down * 2 + 1] = 1;
                ++count;
            }
        }
    }
    return count;
}

} // namespace Dudi
