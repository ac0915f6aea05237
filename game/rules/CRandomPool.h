// Picks a name at random with a probability proportional to its weight: the cell
// managers choose the kind of each new cell with it, and the dynamic difficulty raises
// the weights of kinds as the play goes on. The ranges on the weight line are rebuilt
// lazily, at the first pick after a change.
#pragma once

#include <string>
#include <vector>

namespace Dudi
{

struct RandomPoolEntry
{
    std::string name;
    float weight = 0;
    // The entry's half-open range [from, to) on the cumulative weight line; both 0 until
    // the ranges are computed.
    float from = 0;
    float to = 0;
};

class CRandomPool
{
public:
    // Entries keep their order of adding; a name may be added more than once.
    void Add(const std::string& name, float weight);
    // Only the first entry of that name changes; an unknown name changes nothing.
    void AddWeight(const std::string& name, float amount);
    void RecomputeRanges();
    // Draws from the program-wide generator (Rand). Empty when the pool is empty; the
    // last entry when the draw lands on no range (on the total itself, or when every
    // weight is 0), so an entry of weight 0 can come out only as the last one.
    std::string Pick();

    const std::vector<RandomPoolEntry>& GetEntries() const { return mEntries; }
    float GetTotalWeight() const { return mTotalWeight; }

private:
    std::vector<RandomPoolEntry> mEntries;
    bool mRangesValid = false;
    float mTotalWeight = 0;
};

} // namespace Dudi
